// Drawing into a foreign X11 window from one player thread: its own Display connection, MIT-SHM
// images when the server offers them, the window's size followed through ConfigureNotify, and
// the window allowed to vanish at any time (its errors are caught, the surface goes dead).
#pragma once

extern "C" {
#include <libavutil/pixfmt.h>
}

#include <cstdint>
#include <memory>

namespace playerengine {

class X11Surface
{
public:
    // Opens a connection to $DISPLAY and watches the window; check usable() afterwards.
    explicit X11Surface(unsigned long window);
    ~X11Surface();
    X11Surface(const X11Surface&) = delete;
    X11Surface& operator=(const X11Surface&) = delete;

    // The connection is up and the window is still there.
    bool usable() const;
    unsigned long window() const { return m_window; }
    // Connection descriptor to wait on, -1 without connection.
    int fd() const;
    // Handles pending window events; true when the picture must be drawn again.
    bool processEvents();
    // Events already read from the connection but not handled (poll() would not see them).
    bool hasQueuedEvents() const;

    int width() const { return m_width; }
    int height() const { return m_height; }
    // An image of the window's current size to draw into; null when nothing can be drawn.
    uint8_t* image(int* stride, AVPixelFormat* format);
    // Puts the image into the window.
    bool present();

private:
    struct Impl;
    void checkErrors();
    void readEvents();
    void awaitCompletion();
    void freeImage();

    std::unique_ptr<Impl> d;
    unsigned long m_window;
    int m_width = 0;
    int m_height = 0;
    bool m_gone = false;
    bool m_redraw = false; // an event asked for the picture again
};

} // namespace playerengine
