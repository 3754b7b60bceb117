// One thread that runs the engine's end-of-file callbacks, so that a callback may stop, close or
// reopen the very port that reached its end. The thread starts at the first callback after a stop.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace playerengine {

class CallbackQueue
{
public:
    CallbackQueue() = default;
    ~CallbackQueue();
    void post(std::function<void()> task);
    // Runs the callbacks already posted, then joins the thread; also when another caller joins
    // it, returns only once it has ended. A no-op on the thread itself.
    void stop();

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_tasks;
    bool m_running = false;
    bool m_stopping = false;
    std::condition_variable m_stopped;
    std::thread::id m_threadId; // read by callers while a stop joins m_thread
    std::thread m_thread;
};

} // namespace playerengine
