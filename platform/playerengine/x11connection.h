// One connection to the X display shared by every surface of the process, and the thread that
// puts their pictures (one flush per batch) and handles their windows' events and errors.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace playerengine {

// A window drawn into through the shared connection: its image and what the drawing thread
// learnt of it.
struct X11Target
{
    Window window = 0;
    std::function<void()> wake; // tells the surface's owner that something changed
    std::atomic<int> width{0};
    std::atomic<int> height{0};
    std::atomic<bool> gone{false};
    std::atomic<bool> redraw{false};
    std::atomic<bool> shmRefused{false};

    // Set up by the owner while no picture of the target is queued or being read.
    Visual* visual = nullptr;
    int depth = 0;
    GC gc = nullptr;
    XImage* image = nullptr;
    XShmSegmentInfo shm{};
    bool shmAttached = false;

    // Under the connection's mutex.
    bool queued = false;  // waits for the drawing thread
    bool putting = false; // the drawing thread is sending it
    bool reading = false; // put with MIT-SHM; the server has not said it has read it
    std::condition_variable idle;
};

class X11Connection
{
public:
    // The connection to $DISPLAY, opened by its first user and closed after its last; null
    // when the display cannot be reached.
    static std::shared_ptr<X11Connection> acquire();
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    Display* display() const { return m_display; }
    bool shmAvailable() const { return m_completionEvent >= 0; }

    // Events, errors and completions of the target's window reach it from now until removed.
    void add(X11Target* target);
    void remove(X11Target* target);
    // A segment attached for the target: its errors and completions are the target's.
    void addSegment(X11Target* target);
    void removeSegment(X11Target* target);
    // Another target draws into the same window (it keeps the window's events selected).
    bool windowShared(const X11Target* target);

    // Puts the target's image into its window with the next batch.
    void queue(X11Target* target);
    // Waits until the target's image may be written: a picture still queued is taken back, one
    // put is waited for until the server has read it (or a deadline passed).
    void awaitIdle(X11Target* target);
    // Events read by another thread wait in Xlib's queue: the drawing thread looks at them.
    void wakeThread();

private:
    explicit X11Connection(Display* display);
    void run();
    void putQueued();
    void handleEvent(const XEvent& event);
    static int onError(Display* display, XErrorEvent* event);

    Display* const m_display;
    int m_completionEvent = -1;
    int m_wakeFd = -1;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};

    std::mutex m_mutex; // the queue and the targets' queued, putting and reading flags
    std::vector<X11Target*> m_queue;
    std::vector<X11Target*> m_batch; // the drawing thread's

    // Which target an X resource belongs to; taken by the error handler, so never held
    // across an Xlib call.
    struct Resource
    {
        XID id;
        X11Target* target;
        bool segment;
    };
    std::mutex m_targetsMutex;
    std::vector<Resource> m_resources;
};

} // namespace playerengine
