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
#include <unordered_map>
#include <vector>

namespace playerengine {

// One of a target's images: the owner writes it while the server reads the other.
struct X11Image
{
    // Set up by the owner while the image is neither queued nor being read.
    XImage* image = nullptr; // rows may be wider than the window
    int width = 0;           // the window's width it was made for: what is put
    XShmSegmentInfo shm{};
    bool shmAttached = false;

    // Under the connection's mutex.
    bool putting = false; // the drawing thread is sending it
    bool reading = false; // put with MIT-SHM; the server has not said it has read it
};

// A window drawn into through the shared connection: its images and what the drawing thread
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

    // Set up by the owner while none of the target's images is queued or being sent.
    Visual* visual = nullptr;
    int depth = 0;
    GC gc = nullptr;
    X11Image images[2];

    // Under the connection's mutex.
    int queued = -1; // the image that waits for the drawing thread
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
    // A segment attached for one of the target's images: its errors and completions are the
    // target's.
    void addSegment(X11Target* target, X11Image* image);
    void removeSegment(const X11Image* image);
    // Another target draws into the same window (it keeps the window's events selected).
    bool windowShared(const X11Target* target);

    // Puts one of the target's images into its window with the next batch.
    void queue(X11Target* target, int image);
    // The image the owner writes next, once it may: a picture still queued is taken back and
    // written again, else the image not put last, waited for until the server has read it.
    int awaitNext(X11Target* target, int last);
    // Waits until the image may be written or freed: taken back when queued, waited for until
    // the server has read it (or a deadline passed).
    void awaitIdle(X11Target* target, int image);
    // Events read by another thread wait in Xlib's queue: the drawing thread looks at them.
    void wakeThread();

private:
    explicit X11Connection(Display* display);
    // Makes the descriptor that wakes the drawing thread and starts it; false when either
    // cannot be made (the thread could never be told to end).
    bool start();
    void run();
    void putQueued();
    void readEvents();
    void handleEvent(const XEvent& event);
    void waitRead(std::unique_lock<std::mutex>& lock, X11Target& target, X11Image& image);
    void setReading(X11Image& image, bool reading);
    void forgetReads(X11Target& target);
    static int onError(Display* display, XErrorEvent* event);

    Display* const m_display;
    int m_completionEvent = -1;
    int m_wakeFd = -1;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};

    // The queue, the targets' queued images and their images' putting and reading flags.
    std::mutex m_mutex;
    std::vector<X11Target*> m_queue;
    std::vector<std::pair<X11Target*, int>> m_batch; // the drawing thread's: targets, images
    int m_reading = 0;                               // images the server has not said it has read
    int m_waiting = 0; // owners waiting for the server to read an image

    // Which target an X resource belongs to; taken by the error handler, so never held
    // across an Xlib call, and always after m_mutex.
    struct Segment
    {
        X11Target* target;
        X11Image* image;
    };
    std::mutex m_targetsMutex;
    std::unordered_multimap<Window, X11Target*> m_windows; // two targets may share a window
    std::unordered_map<ShmSeg, Segment> m_segments;
};

} // namespace playerengine
