// Shared main of the program's test binaries: a QApplication, off screen unless a test asks
// for a display.
#include "cpagetable.h"

#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Without a session bus, libdbus forks dbus-launch from Qt's bus thread, and the child of a
    // sanitized process forked beside running threads can hang: no bus unless a test starts one.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/ulp-tests-bus", 0);
    // A sanitized process among a full suite's can wait seconds for its turn on the processor,
    // past the library's 3 s for a configuration answer from the emulated device beside it. No
    // test here waits for that time-out to pass.
    setenv("OVK_TIMING", "nativeConfigMs=20000", 0);
    QApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    QApplication app(argc, argv);
    // Pages opened through the factory are the program's own.
    CPageTable::install();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
