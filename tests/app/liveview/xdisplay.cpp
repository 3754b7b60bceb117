#include "xdisplay.h"

#include <QRect>
#include <QWidget>
#include <X11/Xlib.h>
#include <cstdlib>

TestDisplay& testDisplay()
{
    static TestDisplay display;
    return display;
}

Display* x()
{
    return testDisplay().display();
}

Window windowOf(void* handle)
{
    return static_cast<Window>(reinterpret_cast<uintptr_t>(handle));
}

Window windowOf(const QWidget* widget)
{
    return static_cast<Window>(widget->winId());
}

bool xGeometry(Window w, QRect* place, bool* viewable)
{
    XWindowAttributes a;
    if (!XGetWindowAttributes(x(), w, &a))
        return false;
    *place = QRect(a.x, a.y, a.width, a.height);
    *viewable = a.map_state == IsViewable;
    return true;
}

Window xParent(Window w)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(x(), w, &root, &parent, &children, &count))
        return 0;
    if (children)
        XFree(children);
    return parent;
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
