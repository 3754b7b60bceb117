// Opens a "Yes"/"No" box over a window on the display the environment names, answers it with
// Escape and prints what showed: "compositor=<0|1> veil=<0|1> covers=<0|1> result=<n>".
#include "cmessagebox.h"
#include "compositor.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setGeometry(100, 80, 800, 600);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 2;
    bool veil = false;
    bool covers = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<CMessageBox*>(widget);
            auto* label =
                box ? box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")) : nullptr;
            if (!label || !label->window()->isVisible())
                continue;
            poll.stop();
            // The opacity is kept in 8 bits.
            veil = box->isVisible() && qAbs(box->windowOpacity() - 0.5) < 0.01;
            covers = box->geometry() == window.geometry();
            QTest::keyClick(veil ? static_cast<QWidget*>(box) : label->window(), Qt::Key_Escape);
            return;
        }
    });
    poll.start();
    const int result = CMessageBox::question(&window, "Title", "Text", "Yes", "No", "", 0, -1);
    std::printf("compositor=%d veil=%d covers=%d result=%d\n", int(compositorRuns()), int(veil),
                int(covers), result);
    return 0;
}
