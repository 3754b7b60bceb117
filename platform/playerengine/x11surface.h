// Drawing into a foreign X11 window for one player thread, through the process's shared
// connection: MIT-SHM images when the server offers them, the window's size followed, and the
// window allowed to vanish at any time (its errors are caught, the surface goes dead).
#pragma once

extern "C" {
#include <libavutil/pixfmt.h>
}

#include <cstdint>
#include <functional>
#include <memory>

namespace playerengine {

class X11Connection;
struct X11Target;

class X11Surface
{
public:
    // Watches the window on the connection to $DISPLAY; wake is called (from the drawing
    // thread) when the window asks for its picture again. Check usable() afterwards.
    X11Surface(unsigned long window, std::function<void()> wake);
    ~X11Surface();
    X11Surface(const X11Surface&) = delete;
    X11Surface& operator=(const X11Surface&) = delete;

    // The connection is up and the window is still there.
    bool usable() const;
    unsigned long window() const { return m_window; }
    // Takes the window's new size; true when the picture must be drawn again.
    bool processEvents();

    int width() const { return m_width; }
    int height() const { return m_height; }
    // An image of the window's current size to draw into: of two, the one not put last, once
    // the server has read it; null when nothing can be drawn.
    uint8_t* image(int* stride, AVPixelFormat* format);
    // Hands the image to the drawing thread, which puts it into the window.
    bool present();

private:
    bool makeSharedImages(int index);
    void freeImage(int index);

    std::shared_ptr<X11Connection> m_connection;
    std::unique_ptr<X11Target> m_target;
    unsigned long m_window;
    int m_width = 0;
    int m_height = 0;
    AVPixelFormat m_format = AV_PIX_FMT_NONE;
    int m_written = -1;         // the image handed out by image(), until presented
    int m_last = -1;            // the image presented last
    bool m_plainImages = false; // the server cannot reach our memory
};

} // namespace playerengine
