// Entry of the program: the application object, then the program's whole life.
#include "capplifecycle.h"
#include "mallocarenas.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    limitMallocArenas();
    // Video windows are native; their siblings need not be.
    QApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    QApplication app(argc, argv);
    return CAppLifecycle().run();
}
