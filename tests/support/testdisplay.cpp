/*
 * Draws nothing itself: it makes mapped windows on a private X server and reads their pixels back
 * with XGetImage. The connection is opened only when the server runs, and the windows made are
 * kept in a list that is destroyed before the connection closes. Digest and lit count share one
 * grid walk over the window; a single pixel is fetched as a 1 by 1 image.
 */
#include "testdisplay.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>

namespace {

// Calls visit(x, y, rgb) for the window's pixels on a grid; false when it cannot be read.
template <typename Visit>
bool visitPixels(Display* display, Window w, int from, int step, Visit visit)
{
    XWindowAttributes attributes;
    if (!display || !XGetWindowAttributes(display, w, &attributes))
        return false;
    XImage* image =
        XGetImage(display, w, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image)
        return false;
    for (int y = from; y < attributes.height; y += step)
        for (int x = from; x < attributes.width; x += step)
            visit(uint32_t(XGetPixel(image, x, y) & 0xffffff));
    XDestroyImage(image);
    return true;
}

} // namespace

TestDisplay::TestDisplay()
{
    if (m_server.running())
        m_display = XOpenDisplay(m_server.display().c_str());
}

TestDisplay::~TestDisplay()
{
    if (!m_display)
        return;
    destroyWindows();
    // Members go after this body, so the server still runs while the connection closes.
    XCloseDisplay(m_display);
}

Window TestDisplay::makeWindow(int width, int height, int x, int y)
{
    const Window w =
        XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), x, y, unsigned(width),
                            unsigned(height), 0, 0, BlackPixel(m_display, 0));
    // Selected before the map request: otherwise MapNotify could pass unreported and the loop
    // below would not end.
    XSelectInput(m_display, w, StructureNotifyMask);
    XMapWindow(m_display, w);
    XEvent event;
    do
        XWindowEvent(m_display, w, StructureNotifyMask, &event);
    while (event.type != MapNotify);
    m_windows.push_back(w);
    return w;
}

void TestDisplay::destroyWindows()
{
    if (!m_display)
        return;
    for (Window w : m_windows)
        XDestroyWindow(m_display, w);
    m_windows.clear();
    XSync(m_display, False);
}

void TestDisplay::forget(Window w)
{
    m_windows.erase(std::remove(m_windows.begin(), m_windows.end(), w), m_windows.end());
}

uint32_t TestDisplay::pixel(Window w, int x, int y) const
{
    XImage* image = XGetImage(m_display, w, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return 0xdeadbeef;
    const uint32_t value = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0xffffff;
    XDestroyImage(image);
    return value;
}

uint64_t TestDisplay::picture(Window w) const
{
    uint64_t digest = 1469598103934665603ull;
    bool lit = false;
    const bool read = visitPixels(m_display, w, 0, 1, [&](uint32_t rgb) {
        // The start value alone makes the digest of a black window nonzero, so lit decides whether
        // 0 is returned.
        lit = lit || rgb != 0;
        digest = (digest ^ rgb) * 1099511628211ull;
    });
    return read && lit ? digest : 0;
}

int TestDisplay::litPixels(Window w) const
{
    int lit = 0;
    // A window 40 wide and 40 high is sampled at 4, 20 and 36 both ways, nine pixels.
    visitPixels(m_display, w, 4, 16, [&](uint32_t rgb) { lit += rgb != 0; });
    return lit;
}
