// One thread that runs the engine's end-of-file callbacks, so that a callback may stop, close or
// reopen the very port that reached its end.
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
    CallbackQueue();
    ~CallbackQueue();
    void post(std::function<void()> task);

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_tasks;
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace playerengine
