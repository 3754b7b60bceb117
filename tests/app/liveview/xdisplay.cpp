#include "xdisplay.h"

#include <X11/Xlib.h>
#include <cstdlib>

TestDisplay& testDisplay()
{
    static TestDisplay display;
    return display;
}

namespace {

// Static initialisation runs before main() makes the QApplication. A window that is gone reads
// as an error on the tests' connection rather than ending the process.
const bool onXServer = [] {
    if (testDisplay().display())
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    return true;
}();

} // namespace
