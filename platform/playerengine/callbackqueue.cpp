#include "callbackqueue.h"

#include <system_error>

namespace playerengine {

CallbackQueue::~CallbackQueue()
{
    stop();
}

void CallbackQueue::post(std::function<void()> task)
{
    {
        std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
        // While a stop is joining, the leaving thread still runs what is queued before it ends.
        if (!m_running && !m_stopping) {
            try {
                m_thread = std::thread([this] { run(); });
            } catch (const std::system_error&) {
                return; // no thread to be had now: the task waits for the next post
            }
            m_running = true;
            m_threadId = m_thread.get_id();
        }
    }
    m_wake.notify_one();
}

void CallbackQueue::stop()
{
    std::unique_lock lock(m_mutex);
    if (!m_running || m_threadId == std::this_thread::get_id())
        return;
    if (m_stopping) {
        // Another caller joins the thread: what follows a stop may free what it uses.
        m_stopped.wait(lock, [this] { return !m_stopping; });
        return;
    }
    m_stopping = true;
    lock.unlock();
    m_wake.notify_all();
    m_thread.join();
    lock.lock();
    m_running = false;
    m_stopping = false;
    // Told under the lock: a waiter may free the queue as soon as it runs.
    m_stopped.notify_all();
}

void CallbackQueue::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_tasks.empty(); });
        if (m_tasks.empty())
            return;
        auto task = std::move(m_tasks.front());
        m_tasks.pop_front();
        lock.unlock();
        task();
        lock.lock();
    }
}

} // namespace playerengine
