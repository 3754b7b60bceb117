#include "x11surface.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <vector>

namespace playerengine {

namespace {

// Xlib is used from several player threads: make it thread-safe before any other Xlib call.
__attribute__((constructor)) void initXlibThreads()
{
    XInitThreads();
}

// Errors of the player's own connections are counted per connection; the rest go to the
// handler that was there before (the program's or Xlib's).
struct ErrorRegistry
{
    std::mutex mutex;
    std::vector<std::pair<Display*, std::atomic<int>*>> displays;
    XErrorHandler previous = nullptr;
    std::once_flag installed;
};

ErrorRegistry& registry()
{
    static ErrorRegistry r;
    return r;
}

int onXError(Display* display, XErrorEvent* event)
{
    ErrorRegistry& r = registry();
    {
        std::lock_guard lock(r.mutex);
        for (auto& [d, count] : r.displays)
            if (d == display) {
                count->fetch_add(1);
                return 0;
            }
    }
    return r.previous ? r.previous(display, event) : 0;
}

void registerDisplay(Display* display, std::atomic<int>* errors)
{
    ErrorRegistry& r = registry();
    std::call_once(r.installed, [&] { r.previous = XSetErrorHandler(onXError); });
    std::lock_guard lock(r.mutex);
    r.displays.emplace_back(display, errors);
}

void unregisterDisplay(Display* display)
{
    ErrorRegistry& r = registry();
    std::lock_guard lock(r.mutex);
    std::erase_if(r.displays, [&](const auto& entry) { return entry.first == display; });
}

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

} // namespace

struct X11Surface::Impl
{
    Display* display = nullptr;
    Visual* visual = nullptr;
    int depth = 0;
    GC gc = nullptr;
    bool shmAvailable = false;
    XImage* image = nullptr;
    XShmSegmentInfo shm{};
    bool shmAttached = false;
    int completionEvent = -1;       // event type telling that the server has read the image
    bool completionPending = false; // the image may not be written until it arrives
    AVPixelFormat format = AV_PIX_FMT_NONE;
    std::atomic<int> errors{0};
};

X11Surface::X11Surface(unsigned long window) : d(std::make_unique<Impl>()), m_window(window)
{
    d->display = XOpenDisplay(nullptr);
    if (!d->display) {
        m_gone = true;
        return;
    }
    registerDisplay(d->display, &d->errors);
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(d->display, window, &attributes)) {
        m_gone = true;
        return;
    }
    d->visual = attributes.visual;
    d->depth = attributes.depth;
    m_width = attributes.width;
    m_height = attributes.height;
    XSelectInput(d->display, window, StructureNotifyMask | ExposureMask);
    d->gc = XCreateGC(d->display, window, 0, nullptr);
    int major = 0, minor = 0;
    Bool pixmaps = False;
    d->shmAvailable = XShmQueryVersion(d->display, &major, &minor, &pixmaps) == True;
    if (d->shmAvailable)
        d->completionEvent = XShmGetEventBase(d->display) + ShmCompletion;
    XSync(d->display, False);
    checkErrors();
}

X11Surface::~X11Surface()
{
    if (!d->display)
        return;
    freeImage();
    if (d->gc)
        XFreeGC(d->display, d->gc);
    if (!m_gone)
        XSelectInput(d->display, m_window, NoEventMask);
    // Everything sent so far must have been answered before the errors stop being ours.
    XSync(d->display, True);
    unregisterDisplay(d->display);
    XCloseDisplay(d->display);
}

bool X11Surface::usable() const
{
    return d->display && !m_gone;
}

int X11Surface::fd() const
{
    return d->display ? ConnectionNumber(d->display) : -1;
}

bool X11Surface::hasQueuedEvents() const
{
    return d->display && XEventsQueued(d->display, QueuedAlready) > 0;
}

void X11Surface::checkErrors()
{
    // Any error on our own connection means the window (or its resources) went away.
    if (d->errors.exchange(0) > 0)
        m_gone = true;
}

bool X11Surface::processEvents()
{
    readEvents();
    const bool redraw = m_redraw && !m_gone;
    m_redraw = false;
    return redraw;
}

void X11Surface::readEvents()
{
    if (!d->display)
        return;
    while (XPending(d->display) > 0) {
        XEvent event;
        XNextEvent(d->display, &event);
        if (event.type == d->completionEvent) {
            d->completionPending = false;
            continue;
        }
        if (event.xany.window != m_window)
            continue;
        switch (event.type) {
        case ConfigureNotify:
            if (event.xconfigure.width != m_width || event.xconfigure.height != m_height) {
                m_width = event.xconfigure.width;
                m_height = event.xconfigure.height;
                m_redraw = true;
            }
            break;
        case Expose:
            if (event.xexpose.count == 0)
                m_redraw = true;
            break;
        case MapNotify:
            m_redraw = true;
            break;
        case DestroyNotify:
            m_gone = true;
            break;
        default:
            break;
        }
    }
    checkErrors();
}

void X11Surface::freeImage()
{
    if (!d->image)
        return;
    if (d->shmAttached) {
        awaitCompletion();
        XShmDetach(d->display, &d->shm);
        XSync(d->display, False);
        d->shmAttached = false;
    }
    if (d->shm.shmaddr) {
        d->image->data = nullptr;
        shmdt(d->shm.shmaddr);
        d->shm.shmaddr = nullptr;
    }
    XDestroyImage(d->image);
    d->image = nullptr;
}

uint8_t* X11Surface::image(int* stride, AVPixelFormat* format)
{
    if (!usable() || m_width <= 0 || m_height <= 0)
        return nullptr;
    awaitCompletion();
    if (!usable())
        return nullptr;
    if (d->image && (d->image->width != m_width || d->image->height != m_height))
        freeImage();
    if (!d->image && d->shmAvailable) {
        d->image = XShmCreateImage(d->display, d->visual, d->depth, ZPixmap, nullptr, &d->shm,
                                   m_width, m_height);
        if (d->image) {
            d->shm.shmid = shmget(IPC_PRIVATE,
                                  static_cast<size_t>(d->image->bytes_per_line) * d->image->height,
                                  IPC_CREAT | 0600);
            void* addr = d->shm.shmid >= 0 ? shmat(d->shm.shmid, nullptr, 0) : (void*)-1;
            if (addr != (void*)-1) {
                d->shm.shmaddr = d->image->data = static_cast<char*>(addr);
                d->shm.readOnly = False;
                XShmAttach(d->display, &d->shm);
                XSync(d->display, False);
                d->shmAttached = d->errors.exchange(0) == 0;
            }
            if (d->shm.shmid >= 0)
                shmctl(d->shm.shmid, IPC_RMID, nullptr); // freed once both sides let go
            if (!d->shmAttached) {
                // The server cannot reach our memory (another machine): plain images from now.
                d->shmAvailable = false;
                freeImage();
            }
        }
    }
    if (!d->image) {
        const int bytesPerPixel = d->depth > 16 ? 4 : 2;
        char* data = static_cast<char*>(
            calloc(static_cast<size_t>(m_width) * m_height, static_cast<size_t>(bytesPerPixel)));
        if (!data)
            return nullptr;
        d->image = XCreateImage(d->display, d->visual, d->depth, ZPixmap, 0, data, m_width,
                                m_height, bytesPerPixel * 8, 0);
        if (!d->image) {
            free(data);
            return nullptr;
        }
    }
    d->format = formatOf(d->image, d->visual);
    if (d->format == AV_PIX_FMT_NONE)
        return nullptr;
    *stride = d->image->bytes_per_line;
    *format = d->format;
    return reinterpret_cast<uint8_t*>(d->image->data);
}

// Waits until the server has read the shared image, so that it can be written again.
void X11Surface::awaitCompletion()
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (d->completionPending && !m_gone) {
        readEvents();
        if (!d->completionPending || m_gone)
            break;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break; // never let a lost event stop the drawing for good
        pollfd p{ConnectionNumber(d->display), POLLIN, 0};
        poll(&p, 1, static_cast<int>(left.count()));
    }
    d->completionPending = false;
}

bool X11Surface::present()
{
    if (!usable() || !d->image)
        return false;
    if (d->shmAttached) {
        // Asynchronous: the server tells when it has read the image (awaited before the next
        // picture is written into it), which spares a round trip per picture.
        XShmPutImage(d->display, m_window, d->gc, d->image, 0, 0, 0, 0, d->image->width,
                     d->image->height, True);
        d->completionPending = true;
    } else {
        XPutImage(d->display, m_window, d->gc, d->image, 0, 0, 0, 0, d->image->width,
                  d->image->height);
    }
    XFlush(d->display);
    checkErrors();
    return !m_gone;
}

} // namespace playerengine
