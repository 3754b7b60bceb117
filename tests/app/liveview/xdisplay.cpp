/*
 * Gives the tests their view of the private X server, which starts during static initialisation,
 * before any QApplication, so that Qt can be pointed at it. The helpers above the grid checks turn
 * Xlib queries into plain answers about a window's parent, place, stacking and state. The grid
 * checks build on them: they go from a grid index to the render target's X window, then poll with
 * qWaitFor, which handles events, until the server shows what is expected. All of them share the
 * one connection behind x(), and its error handler lets a query on a vanished window come back as
 * a failure.
 */
#include "xdisplay.h"

#include "cdisplaywidget.h"
#include "cvideowidget.h"
#include "cvideownd.h"
#include "qsubwidget.h"

#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QTest>
#include <QWidget>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdlib>

// Built on the first call, which may come from another static initialiser, so the order in which
// source files initialise does not matter.
TestDisplay& testDisplay()
{
    static TestDisplay display;
    return display;
}

Display* x()
{
    return testDisplay().display();
}

// The handle carries the window's number, not an address, so it is converted and must not be
// dereferenced.
Window windowOf(void* handle)
{
    return static_cast<Window>(reinterpret_cast<uintptr_t>(handle));
}

// winId() creates a native window for a widget that has none yet, so asking can change the widget.
Window windowOf(const QWidget* widget)
{
    return static_cast<Window>(widget->winId());
}

// The place is relative to the parent, so it is a screen position only for children of the root.
// On failure place and viewable keep the caller's values. IsViewable also needs every ancestor
// mapped.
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
    // Xlib allocates the list even though just the parent is wanted here.
    if (children)
        XFree(children);
    return parent;
}

Window topOf(Window w)
{
    const Window root = DefaultRootWindow(x());
    // Stops below the root. A parent of 0, from the root itself or a window that is gone, ends the
    // climb too, and the last window reached is returned.
    for (Window parent = xParent(w); parent && parent != root; parent = xParent(w))
        w = parent;
    return w;
}

bool stackedAbove(Window upper, Window lower)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(x(), DefaultRootWindow(x()), &root, &parent, &children, &count))
        return false;
    const Window up = topOf(upper);
    const Window low = topOf(lower);
    // -1 marks a window not found among the root's children, and the answer is then false. With
    // children A, B, C, C is above A since 2 > 0; two windows in one frame get equal places and
    // also give false.
    int upAt = -1;
    int lowAt = -1;
    // Bottom first.
    for (unsigned i = 0; i < count; ++i) {
        if (children[i] == up)
            upAt = int(i);
        if (children[i] == low)
            lowAt = int(i);
    }
    if (children)
        XFree(children);
    return upAt >= 0 && lowAt >= 0 && upAt > lowAt;
}

Window topAt(const QPoint& at)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(x(), DefaultRootWindow(x()), &root, &parent, &children, &count))
        return 0;
    Window found = 0;
    // The server lists them bottom first.
    for (unsigned i = count; i-- > 0 && !found;) {
        QRect place;
        bool viewable = false;
        if (xGeometry(children[i], &place, &viewable) && viewable && place.contains(at))
            found = children[i];
    }
    if (children)
        XFree(children);
    return found;
}

bool placed(const QWidget* window)
{
    const Window w = windowOf(window);
    const Window root = DefaultRootWindow(x());
    // Qt learns of a move by the window manager through events, so its idea of the place can lag
    // behind the server's; the wait handles those events between comparisons.
    return QTest::qWaitFor(
        [&] {
            int left = 0;
            int top = 0;
            Window child = 0;
            XTranslateCoordinates(x(), w, root, 0, 0, &left, &top, &child);
            return window->mapToGlobal(QPoint()) == QPoint(left, top);
        },
        20000);
}

bool framedAndPlaced(const QWidget* window)
{
    const Window w = windowOf(window);
    const Window root = DefaultRootWindow(x());
    // The frame comes first, since reparenting can still shift the window. Each wait has its own
    // 20 s, so both together can take 40 s.
    return QTest::qWaitFor([&] { return xParent(w) != root; }, 20000) && placed(window);
}

bool xInState(Window w, const char* name)
{
    const Atom state = XInternAtom(x(), "_NET_WM_STATE", False);
    const Atom wanted = XInternAtom(x(), name, False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    // Reads up to 64 atoms. A window without the property leaves data null, which counts as not in
    // the state.
    if (XGetWindowProperty(x(), w, state, 0, 64, False, XA_ATOM, &type, &format, &count, &left,
                           &data) != Success ||
        !data)
        return false;
    bool found = false;
    // Xlib hands out 32-bit items as an array of longs, the size of Atom, whatever the width on
    // the wire.
    for (unsigned long i = 0; i < count; ++i)
        found = found || reinterpret_cast<const Atom*>(data)[i] == wanted;
    XFree(data);
    return found;
}

Window renderTarget(const CDisplayWidget* grid, int index)
{
    const CVideoWnd* wnd = grid->videoWnd();
    return windowOf(wnd->widgetOf(wnd->windowAt(index))->renderHandle());
}

bool showsMovingPicture(const CDisplayWidget* grid, int index, int limitMs)
{
    // 0 means no picture seen yet. Readings of 0, 7, 7, 9 keep 7 as the first and succeed at 9.
    uint64_t first = 0;
    return QTest::qWaitFor(
        [&] {
            QRect place;
            bool viewable = false;
            // Looked up at each poll, so a render target replaced meanwhile is followed.
            const Window target = renderTarget(grid, index);
            if (!xGeometry(target, &place, &viewable) || !viewable)
                return false;
            const uint64_t now = testDisplay().picture(target);
            if (first == 0)
                first = now;
            return now != 0 && now != first;
        },
        limitMs);
}

bool showsIdle(const CDisplayWidget* grid, int index, int limitMs)
{
    return QTest::qWaitFor(
        [&] {
            QRect place;
            bool viewable = true;
            // A target that no longer exists fails xGeometry and so does not count as idle.
            return grid->boundValue(index) == 0 &&
                   xGeometry(renderTarget(grid, index), &place, &viewable) && !viewable;
        },
        limitMs);
}

namespace {

// The part of the surface the idle picture covers, as the server shows it and as Qt paints it,
// differ by no more than a rounding in any pixel.
bool paintedAsQtPaintsIt(QSubWidget* surface)
{
    // A rim of 4 pixels stays out of the comparison; a surface 8 pixels or less in width or height
    // leaves nothing to compare and fails.
    const QRect inner = surface->rect().adjusted(4, 4, -4, -4);
    if (inner.isEmpty() || !surface->isVisible())
        return false;
    // grab() has the widget paint itself afresh, independent of what is on the screen.
    const QImage painted = surface->grab(inner).toImage().convertToFormat(QImage::Format_RGB32);
    const QWidget* top = surface->window();
    const QPoint at = surface->mapTo(top, inner.topLeft());
    // Read through the top-level window, hence the mapped position. The server includes visible
    // child windows, so a picture left over the surface shows up as a difference.
    XImage* shown = XGetImage(x(), windowOf(top), at.x(), at.y(), unsigned(inner.width()),
                              unsigned(inner.height()), AllPlanes, ZPixmap);
    if (!shown)
        return false;
    // A device pixel ratio other than 1 makes the grabbed image another size, which fails before
    // any pixel is read.
    bool same = painted.size() == inner.size();
    for (int py = 0; same && py < inner.height(); ++py)
        for (int px = 0; same && px < inner.width(); ++px) {
            const QRgb want = painted.pixel(px, py);
            const auto got = static_cast<uint32_t>(XGetPixel(shown, px, py));
            // Each channel may be off by 2: a painted red of 200 accepts 198 to 202.
            same = qAbs(qRed(want) - int(got >> 16 & 0xff)) <= 2 &&
                   qAbs(qGreen(want) - int(got >> 8 & 0xff)) <= 2 &&
                   qAbs(qBlue(want) - int(got & 0xff)) <= 2;
        }
    XDestroyImage(shown);
    return same;
}

} // namespace

bool showsPlaceholder(const CDisplayWidget* grid, int index, int limitMs)
{
    const CVideoWnd* wnd = grid->videoWnd();
    QSubWidget* surface = wnd->widgetOf(wnd->windowAt(index))->surface();
    return QTest::qWaitFor(
        [&] {
            QRect place;
            bool viewable = true;
            // The pixel comparison comes last, as it is the costly one and means something only
            // once the render target is off screen.
            return grid->boundValue(index) == 0 && !surface->isPlaying() &&
                   xGeometry(renderTarget(grid, index), &place, &viewable) && !viewable &&
                   paintedAsQtPaintsIt(surface);
        },
        limitMs);
}

namespace {

// Static initialisation runs before main() makes the QApplication. A window that is gone reads
// as an error on the tests' connection rather than ending the process.
const bool onXServer = [] {
    // Qt reads the variable when the QApplication is built, so it has to be set by then. The call
    // to testDisplay() is also what starts the server.
    if (testDisplay().display())
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    // The handler holds for the whole process, Qt's connection included. Xlib's default one would
    // print the error and exit; with this one the failed call returns its failure value, which the
    // helpers above test for.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    return true;
}();

} // namespace
