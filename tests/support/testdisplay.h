// A private X server and a connection to it, for tests that draw into real windows: the windows
// they draw into and what the server shows in them.
#pragma once

#include "xvfbserver.h"

#include <cstdint>
#include <vector>

// Xlib's own names for its connection and windows, without its macros (None, Bool ...), which
// must come after the test framework's headers in the files that use Xlib itself.
struct _XDisplay;
using Display = _XDisplay;
using Window = unsigned long;

class TestDisplay
{
public:
    // Starts the server and connects; display() is null when either fails.
    TestDisplay();
    ~TestDisplay();
    TestDisplay(const TestDisplay&) = delete;
    TestDisplay& operator=(const TestDisplay&) = delete;

    Display* display() const { return m_display; }

    // A window on the root at x, y, mapped by the time it is returned.
    Window makeWindow(int width, int height, int x = 0, int y = 0);
    // Destroys every window made here that is left.
    void destroyWindows();
    // Stops keeping a window the test destroyed itself.
    void forget(Window w);

    // The RGB of one pixel; 0xdeadbeef when it cannot be read.
    uint32_t pixel(Window w, int x, int y) const;
    // A digest of the whole window; 0 when nothing but black shows.
    uint64_t picture(Window w) const;
    // Pixels that are not black on a grid of 16, from 4, 4.
    int litPixels(Window w) const;

private:
    XvfbServer m_server;
    Display* m_display = nullptr;
    std::vector<Window> m_windows;
};
