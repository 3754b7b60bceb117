// Entry of the program: starts the library, shows the main window, stops the library on close.
#include "ovkclient.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    QApplication app(argc, argv);
    OVK_Client_Init(0, nullptr, 0);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("ULP"));
    window.resize(1280, 800);
    window.show();

    const int code = app.exec();
    OVK_Client_UnInit();
    return code;
}
