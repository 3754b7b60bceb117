#include "x11connection.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <poll.h>
#include <sys/eventfd.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace playerengine {

namespace {

// Xlib is used from several player threads: make it thread-safe before any other Xlib call.
__attribute__((constructor)) void initXlibThreads()
{
    XInitThreads();
}

// Longest wait for the server to read an image: a lost event never stops the drawing for good.
constexpr auto kReadTimeout = std::chrono::milliseconds(500);
// While puts are being read, the server's events wait for the next batch, or this long: each
// completion waking the drawing thread would cost a switch per picture.
constexpr int kEventDelayMs = 50;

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
    if (!connection->start())
        return nullptr;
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
}

bool X11Connection::start()
{
    m_wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_wakeFd < 0)
        return false;
    try {
        m_thread = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

X11Connection::~X11Connection()
{
    if (m_thread.joinable()) {
        m_stop = true;
        wakeThread();
        m_thread.join();
    }
    if (m_wakeFd >= 0)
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
    // A window that went away, or a segment the server cannot reach (another machine): the
    // server reads nothing more of theirs.
    std::scoped_lock lock(connection->m_mutex, connection->m_targetsMutex);
    const auto [first, last] = connection->m_windows.equal_range(event->resourceid);
    for (auto it = first; it != last; ++it) {
        it->second->gone = true;
        connection->forgetReads(*it->second);
        it->second->idle.notify_all();
    }
    if (const auto it = connection->m_segments.find(event->resourceid);
        it != connection->m_segments.end()) {
        it->second.target->shmRefused = true;
        connection->setReading(*it->second.image, false);
        it->second.target->idle.notify_all();
    }
    return 0;
}

void X11Connection::add(X11Target* target)
{
    std::lock_guard lock(m_targetsMutex);
    m_windows.emplace(target->window, target);
}

void X11Connection::remove(X11Target* target)
{
    {
        std::unique_lock lock(m_mutex);
        std::erase(m_queue, target);
        target->queued = -1;
        target->idle.wait(lock, [&] {
            return std::none_of(std::begin(target->images), std::end(target->images),
                                [](const X11Image& i) { return i.putting; });
        });
        forgetReads(*target);
    }
    std::lock_guard lock(m_targetsMutex);
    const auto [first, last] = m_windows.equal_range(target->window);
    for (auto it = first; it != last; ++it)
        if (it->second == target) {
            m_windows.erase(it);
            break;
        }
    std::erase_if(m_segments, [&](const auto& entry) { return entry.second.target == target; });
}

void X11Connection::addSegment(X11Target* target, X11Image* image)
{
    std::lock_guard lock(m_targetsMutex);
    m_segments[image->shm.shmseg] = {target, image};
}

void X11Connection::removeSegment(const X11Image* image)
{
    std::lock_guard lock(m_targetsMutex);
    if (const auto it = m_segments.find(image->shm.shmseg);
        it != m_segments.end() && it->second.image == image)
        m_segments.erase(it);
}

bool X11Connection::windowShared(const X11Target* target)
{
    std::lock_guard lock(m_targetsMutex);
    const auto [first, last] = m_windows.equal_range(target->window);
    return std::any_of(first, last, [&](const auto& entry) { return entry.second != target; });
}

void X11Connection::queue(X11Target* target, int image)
{
    {
        std::lock_guard lock(m_mutex);
        const bool waiting = target->queued >= 0;
        target->queued = image;
        if (waiting)
            return;
        // The first picture of a batch wakes the drawing thread; it takes the others with it.
        const bool first = m_queue.empty();
        m_queue.push_back(target);
        if (!first)
            return;
    }
    wakeThread();
}

int X11Connection::awaitNext(X11Target* target, int last)
{
    std::unique_lock lock(m_mutex);
    // A picture the drawing thread has not taken yet is taken back: the next one replaces it,
    // so a port never waits for a drawing thread that runs late.
    if (target->queued >= 0) {
        std::erase(m_queue, target);
        return std::exchange(target->queued, -1);
    }
    const int next = last == 0 ? 1 : 0;
    waitRead(lock, *target, target->images[next]);
    return next;
}

void X11Connection::awaitIdle(X11Target* target, int image)
{
    std::unique_lock lock(m_mutex);
    if (target->queued == image) {
        std::erase(m_queue, target);
        target->queued = -1;
    }
    waitRead(lock, *target, target->images[image]);
}

void X11Connection::waitRead(std::unique_lock<std::mutex>& lock, X11Target& target, X11Image& image)
{
    auto idle = [&] { return (!image.putting && !image.reading) || target.gone; };
    if (!idle()) {
        // The drawing thread reads the server's events at once while an owner waits.
        ++m_waiting;
        if (image.reading)
            wakeThread();
        target.idle.wait_for(lock, kReadTimeout, idle);
        --m_waiting;
    }
    setReading(image, false);
    // Sending is never long, and the image must outlive it.
    target.idle.wait(lock, [&] { return !image.putting; });
}

void X11Connection::setReading(X11Image& image, bool reading)
{
    if (image.reading == reading)
        return;
    image.reading = reading;
    m_reading += reading ? 1 : -1;
}

void X11Connection::forgetReads(X11Target& target)
{
    for (X11Image& image : target.images)
        setReading(image, false);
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
        readEvents();
        bool watchServer = true;
        {
            std::lock_guard lock(m_mutex);
            watchServer = m_reading == 0 || m_waiting > 0;
        }
        // Woken by the server only when no put awaits its completion or an owner waits for
        // one: expose, configure and destroy are handled at once when nothing plays.
        pollfd fds[2] = {{m_wakeFd, POLLIN, 0}, {fd, POLLIN, 0}};
        poll(fds, watchServer ? 2 : 1, watchServer ? -1 : kEventDelayMs);
        uint64_t drained;
        [[maybe_unused]] ssize_t n = read(m_wakeFd, &drained, sizeof drained);
    }
}

// Flushes the batch and reads what the server sent; events another thread read wait in Xlib's
// queue and are taken here too.
void X11Connection::readEvents()
{
    while (XPending(m_display) > 0) {
        XEvent event;
        XNextEvent(m_display, &event);
        handleEvent(event);
    }
}

void X11Connection::putQueued()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_queue.empty())
            return;
        for (X11Target* t : m_queue) {
            m_batch.emplace_back(t, std::exchange(t->queued, -1));
            t->images[m_batch.back().second].putting = true;
        }
        m_queue.clear();
    }
    // Sent without the mutex, so that the port threads go on meanwhile: no owner changes an
    // image while it is being put.
    for (const auto& [t, index] : m_batch) {
        const X11Image& i = t->images[index];
        if (t->gone || !i.image)
            continue;
        if (i.shmAttached) {
            // Asynchronous: the server tells when it has read the image, which the owner
            // awaits before writing the next picture but one into it.
            XShmPutImage(m_display, t->window, t->gc, i.image, 0, 0, 0, 0, i.width, i.image->height,
                         True);
        } else {
            XPutImage(m_display, t->window, t->gc, i.image, 0, 0, 0, 0, i.width, i.image->height);
        }
    }
    XFlush(m_display);
    std::lock_guard lock(m_mutex);
    for (const auto& [t, index] : m_batch) {
        X11Image& i = t->images[index];
        i.putting = false;
        setReading(i, i.shmAttached && i.image && !t->gone);
        t->idle.notify_all();
    }
    m_batch.clear();
}

void X11Connection::handleEvent(const XEvent& event)
{
    std::scoped_lock lock(m_mutex, m_targetsMutex);
    if (event.type == m_completionEvent) {
        const auto& done = reinterpret_cast<const XShmCompletionEvent&>(event);
        if (const auto it = m_segments.find(done.shmseg); it != m_segments.end()) {
            setReading(*it->second.image, false);
            it->second.target->idle.notify_all();
        }
        return;
    }
    const auto [first, last] = m_windows.equal_range(event.xany.window);
    for (auto it = first; it != last; ++it) {
        X11Target& t = *it->second;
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
            forgetReads(t);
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
