#include "x11connection.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace playerengine {

namespace {

// Xlib is used from several player threads: make it thread-safe before any other Xlib call.
__attribute__((constructor)) void initXlibThreads()
{
    XInitThreads();
}

// Longest wait for the server to read an image: a lost event never stops the drawing for good.
constexpr auto kReadTimeout = std::chrono::milliseconds(500);

// The player's connections; errors of every other connection go to the handler that was there
// before (the program's or Xlib's).
struct ErrorRegistry
{
    std::mutex mutex;
    std::vector<std::pair<Display*, X11Connection*>> connections;
    XErrorHandler previous = nullptr;
    std::once_flag installed;
};

ErrorRegistry& registry()
{
    static ErrorRegistry r;
    return r;
}

} // namespace

std::shared_ptr<X11Connection> X11Connection::acquire()
{
    static std::mutex mutex;
    static std::vector<std::pair<std::string, std::weak_ptr<X11Connection>>> open;
    const char* env = std::getenv("DISPLAY");
    const std::string name = env ? env : "";
    std::lock_guard lock(mutex);
    std::erase_if(open, [](const auto& entry) { return entry.second.expired(); });
    for (const auto& [openName, connection] : open)
        if (openName == name)
            if (auto shared = connection.lock())
                return shared;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return nullptr;
    std::shared_ptr<X11Connection> connection(new X11Connection(display));
    open.emplace_back(name, connection);
    return connection;
}

X11Connection::X11Connection(Display* display) : m_display(display)
{
    ErrorRegistry& r = registry();
    std::call_once(r.installed, [&] { r.previous = XSetErrorHandler(onError); });
    {
        std::lock_guard lock(r.mutex);
        r.connections.emplace_back(m_display, this);
    }
    int major = 0, minor = 0;
    Bool pixmaps = False;
    if (XShmQueryVersion(m_display, &major, &minor, &pixmaps) == True)
        m_completionEvent = XShmGetEventBase(m_display) + ShmCompletion;
    m_wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    m_thread = std::thread([this] { run(); });
}

X11Connection::~X11Connection()
{
    m_stop = true;
    wakeThread();
    m_thread.join();
    close(m_wakeFd);
    // Everything sent so far must have been answered before the errors stop being ours.
    XSync(m_display, True);
    {
        ErrorRegistry& r = registry();
        std::lock_guard lock(r.mutex);
        std::erase_if(r.connections, [&](const auto& entry) { return entry.first == m_display; });
    }
    XCloseDisplay(m_display);
}

int X11Connection::onError(Display* display, XErrorEvent* event)
{
    ErrorRegistry& r = registry();
    X11Connection* connection = nullptr;
    {
        std::lock_guard lock(r.mutex);
        for (const auto& [d, c] : r.connections)
            if (d == display)
                connection = c;
    }
    if (!connection)
        return r.previous ? r.previous(display, event) : 0;
    // A window that went away, or a segment the server cannot reach (another machine).
    std::lock_guard lock(connection->m_targetsMutex);
    for (const Resource& resource : connection->m_resources)
        if (resource.id == event->resourceid) {
            if (resource.segment)
                resource.target->shmRefused = true;
            else
                resource.target->gone = true;
            resource.target->idle.notify_all();
        }
    return 0;
}

void X11Connection::add(X11Target* target)
{
    std::lock_guard lock(m_targetsMutex);
    m_resources.push_back({target->window, target, false});
}

void X11Connection::remove(X11Target* target)
{
    {
        std::unique_lock lock(m_mutex);
        std::erase(m_queue, target);
        target->idle.wait(lock, [&] { return !target->putting; });
    }
    std::lock_guard lock(m_targetsMutex);
    std::erase_if(m_resources, [&](const Resource& r) { return r.target == target; });
}

void X11Connection::addSegment(X11Target* target)
{
    std::lock_guard lock(m_targetsMutex);
    m_resources.push_back({target->shm.shmseg, target, true});
}

void X11Connection::removeSegment(X11Target* target)
{
    std::lock_guard lock(m_targetsMutex);
    std::erase_if(m_resources, [&](const Resource& r) { return r.target == target && r.segment; });
}

bool X11Connection::windowShared(const X11Target* target)
{
    std::lock_guard lock(m_targetsMutex);
    return std::any_of(m_resources.begin(), m_resources.end(), [&](const Resource& r) {
        return !r.segment && r.id == target->window && r.target != target;
    });
}

void X11Connection::queue(X11Target* target)
{
    {
        std::lock_guard lock(m_mutex);
        if (target->queued)
            return;
        target->queued = true;
        m_queue.push_back(target);
    }
    wakeThread();
}

void X11Connection::awaitIdle(X11Target* target)
{
    std::unique_lock lock(m_mutex);
    // A picture the drawing thread has not taken yet is taken back: the next one replaces it,
    // so a port never waits for a drawing thread that runs late.
    if (target->queued) {
        std::erase(m_queue, target);
        target->queued = false;
    }
    target->idle.wait_for(lock, kReadTimeout,
                          [&] { return (!target->putting && !target->reading) || target->gone; });
    target->reading = false;
    // Sending is never long, and the image must outlive it.
    target->idle.wait(lock, [&] { return !target->putting; });
}

void X11Connection::wakeThread()
{
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t n = write(m_wakeFd, &one, sizeof one);
}

void X11Connection::run()
{
    const int fd = ConnectionNumber(m_display);
    while (!m_stop) {
        putQueued();
        // Flushes the batch and reads what the server sent; events another thread read wait
        // in Xlib's queue and are taken here too.
        while (XPending(m_display) > 0) {
            XEvent event;
            XNextEvent(m_display, &event);
            handleEvent(event);
        }
        pollfd fds[2] = {{m_wakeFd, POLLIN, 0}, {fd, POLLIN, 0}};
        poll(fds, 2, -1);
        uint64_t drained;
        [[maybe_unused]] ssize_t n = read(m_wakeFd, &drained, sizeof drained);
    }
}

void X11Connection::putQueued()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_queue.empty())
            return;
        m_batch.swap(m_queue);
        for (X11Target* t : m_batch) {
            t->queued = false;
            t->putting = true;
        }
    }
    // Sent without the mutex, so that the port threads go on meanwhile: no owner changes its
    // image while it is being put.
    for (X11Target* t : m_batch) {
        if (t->gone || !t->image)
            continue;
        if (t->shmAttached) {
            // Asynchronous: the server tells when it has read the image, which the owner
            // awaits before writing the next picture into it.
            XShmPutImage(m_display, t->window, t->gc, t->image, 0, 0, 0, 0, t->image->width,
                         t->image->height, True);
        } else {
            XPutImage(m_display, t->window, t->gc, t->image, 0, 0, 0, 0, t->image->width,
                      t->image->height);
        }
    }
    XFlush(m_display);
    std::lock_guard lock(m_mutex);
    for (X11Target* t : m_batch) {
        t->putting = false;
        t->reading = t->shmAttached && t->image && !t->gone;
        t->idle.notify_all();
    }
    m_batch.clear();
}

void X11Connection::handleEvent(const XEvent& event)
{
    if (event.type == m_completionEvent) {
        const auto& done = reinterpret_cast<const XShmCompletionEvent&>(event);
        std::lock_guard lock(m_mutex);
        std::lock_guard targets(m_targetsMutex);
        for (const Resource& r : m_resources)
            if (r.segment && r.id == done.shmseg) {
                r.target->reading = false;
                r.target->idle.notify_all();
            }
        return;
    }
    std::lock_guard lock(m_targetsMutex);
    for (const Resource& r : m_resources) {
        if (r.segment || r.id != event.xany.window)
            continue;
        X11Target& t = *r.target;
        switch (event.type) {
        case ConfigureNotify:
            if (event.xconfigure.width == t.width && event.xconfigure.height == t.height)
                continue;
            t.width = event.xconfigure.width;
            t.height = event.xconfigure.height;
            t.redraw = true;
            break;
        case Expose:
            if (event.xexpose.count != 0)
                continue;
            t.redraw = true;
            break;
        case MapNotify:
            t.redraw = true;
            break;
        case DestroyNotify:
            t.gone = true;
            break;
        default:
            continue;
        }
        if (t.wake)
            t.wake();
        t.idle.notify_all();
    }
}

} // namespace playerengine
