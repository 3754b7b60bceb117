#include "x11surface.h"

#include "x11connection.h"

#include <X11/Xutil.h>
#include <cstdlib>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <utility>
#include <vector>

namespace playerengine {

namespace {

// Formats with an alpha byte rather than a padding byte: libswscale has fast paths for them.
AVPixelFormat formatOf(const XImage* image, const Visual* visual)
{
    const bool little = image->byte_order == LSBFirst;
    if (image->bits_per_pixel == 32 && visual->red_mask == 0xff0000 &&
        visual->green_mask == 0xff00 && visual->blue_mask == 0xff)
        return little ? AV_PIX_FMT_BGRA : AV_PIX_FMT_ARGB; // the X server ignores the 4th byte

    if (image->bits_per_pixel == 32 && visual->red_mask == 0xff && visual->green_mask == 0xff00 &&
        visual->blue_mask == 0xff0000)
        return little ? AV_PIX_FMT_RGBA : AV_PIX_FMT_ABGR;
    if (image->bits_per_pixel == 16 && visual->red_mask == 0xf800 && visual->green_mask == 0x7e0 &&
        visual->blue_mask == 0x1f)
        return little ? AV_PIX_FMT_RGB565LE : AV_PIX_FMT_RGB565BE;
    return AV_PIX_FMT_NONE;
}

// Image rows hold whole groups of sixteen pixels: libswscale's fast YUV to RGB conversion
// leaves the last few columns unwritten unless a row holds a group of eight, yet writes sixteen
// at a time, past the end of the last row of a narrower image.
int paddedWidth(int width)
{
    return (width + 15) & ~15;
}

} // namespace

X11Surface::X11Surface(unsigned long window, std::function<void()> wake)
    : m_connection(X11Connection::acquire()), m_target(std::make_unique<X11Target>()),
      m_window(window)
{
    X11Target& t = *m_target;
    t.window = window;
    t.wake = std::move(wake);
    if (!m_connection) {
        t.gone = true;
        return;
    }
    // The window's errors are the target's from its first request.
    m_connection->add(&t);
    Display* display = m_connection->display();
    // Events first, then the size: a resize between the two would otherwise never be told.
    XSelectInput(display, window, StructureNotifyMask | ExposureMask);
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes)) {
        t.gone = true;
        m_connection->wakeThread();
        return;
    }
    t.visual = attributes.visual;
    t.depth = attributes.depth;
    m_width = t.width = attributes.width;
    m_height = t.height = attributes.height;
    t.gc = XCreateGC(display, window, 0, nullptr);
    XSync(display, False);
    m_connection->wakeThread();
}

X11Surface::~X11Surface()
{
    if (!m_connection)
        return;
    X11Target& t = *m_target;
    Display* display = m_connection->display();
    freeImage(0);
    freeImage(1);
    if (t.gc)
        XFreeGC(display, t.gc);
    if (!t.gone && !m_connection->windowShared(&t))
        XSelectInput(display, m_window, NoEventMask);
    // Everything sent so far must have been answered before the window's errors stop being ours.
    XSync(display, False);
    m_connection->remove(&t);
    m_connection->wakeThread();
}

bool X11Surface::usable() const
{
    return m_connection && !m_target->gone;
}

bool X11Surface::processEvents()
{
    m_width = m_target->width;
    m_height = m_target->height;
    return m_target->redraw.exchange(false) && usable();
}

void X11Surface::freeImage(int index)
{
    X11Image& i = m_target->images[index];
    if (!i.image)
        return;
    Display* display = m_connection->display();
    m_connection->awaitIdle(m_target.get(), index);
    if (i.shmAttached) {
        XShmDetach(display, &i.shm);
        XSync(display, False);
        m_connection->wakeThread();
        i.shmAttached = false;
    }
    m_connection->removeSegment(&i);
    if (i.shm.shmaddr) {
        i.image->data = nullptr;
        shmdt(i.shm.shmaddr);
    }
    i.shm = {};
    XDestroyImage(i.image);
    i.image = nullptr;
}

// A shared image the server reads straight from our memory, and the other image too when there
// is none yet: both are attached with one round trip. False when none can be made.
bool X11Surface::makeSharedImages(int index)
{
    X11Target& t = *m_target;
    Display* display = m_connection->display();
    std::vector<int> made;
    for (const int k : {index, 1 - index}) {
        X11Image& i = t.images[k];
        if (i.image)
            continue;
        i.image = XShmCreateImage(display, t.visual, t.depth, ZPixmap, nullptr, &i.shm,
                                  paddedWidth(m_width), m_height);
        if (!i.image)
            break;
        i.width = m_width;
        made.push_back(k);
        i.shm.shmid =
            shmget(IPC_PRIVATE, static_cast<size_t>(i.image->bytes_per_line) * i.image->height,
                   IPC_CREAT | 0600);
        void* addr = i.shm.shmid >= 0 ? shmat(i.shm.shmid, nullptr, 0) : (void*)-1;
        if (addr == (void*)-1)
            break;
        i.shm.shmaddr = i.image->data = static_cast<char*>(addr);
        i.shm.readOnly = False;
        // The segment is known before the drawing thread can read the server's answer.
        XLockDisplay(display);
        XShmAttach(display, &i.shm);
        m_connection->addSegment(&t, &i);
        XUnlockDisplay(display);
    }
    if (made.empty())
        return false;
    XSync(display, False);
    m_connection->wakeThread();
    bool refused = t.shmRefused;
    for (const int k : made) {
        X11Image& i = t.images[k];
        i.shmAttached = i.shm.shmaddr && !t.shmRefused;
        if (i.shm.shmid >= 0)
            shmctl(i.shm.shmid, IPC_RMID, nullptr); // freed once both sides let go
        refused = refused || !i.shmAttached;
    }
    if (!refused)
        return true;
    // The server cannot reach our memory (another machine): plain images from now.
    m_plainImages = true;
    for (const int k : made)
        freeImage(k);
    return false;
}

uint8_t* X11Surface::image(int* stride, AVPixelFormat* format)
{
    m_written = -1;
    if (!usable())
        return nullptr;
    X11Target& t = *m_target;
    const int index = m_connection->awaitNext(&t, m_last);
    m_width = t.width;
    m_height = t.height;
    if (!usable() || m_width <= 0 || m_height <= 0)
        return nullptr;
    X11Image& i = t.images[index];
    if (i.image && (i.width != m_width || i.image->height != m_height))
        freeImage(index);
    if (!i.image && !m_plainImages && m_connection->shmAvailable())
        makeSharedImages(index);
    if (!i.image) {
        const int bytesPerPixel = t.depth > 16 ? 4 : 2;
        char* data = static_cast<char*>(calloc(static_cast<size_t>(paddedWidth(m_width)) * m_height,
                                               static_cast<size_t>(bytesPerPixel)));
        if (!data)
            return nullptr;
        i.image = XCreateImage(m_connection->display(), t.visual, t.depth, ZPixmap, 0, data,
                               paddedWidth(m_width), m_height, bytesPerPixel * 8, 0);
        if (!i.image) {
            free(data);
            return nullptr;
        }
        i.width = m_width;
    }
    m_format = formatOf(i.image, t.visual);
    if (m_format == AV_PIX_FMT_NONE)
        return nullptr;
    m_written = index;
    *stride = i.image->bytes_per_line;
    *format = m_format;
    return reinterpret_cast<uint8_t*>(i.image->data);
}

bool X11Surface::present()
{
    if (!usable() || m_written < 0 || !m_target->images[m_written].image)
        return false;
    m_connection->queue(m_target.get(), m_written);
    m_last = std::exchange(m_written, -1);
    return true;
}

} // namespace playerengine
