#include "callbackqueue.h"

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
            m_running = true;
            m_thread = std::thread([this] { run(); });
        }
    }
    m_wake.notify_one();
}

void CallbackQueue::stop()
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_running || m_stopping || m_thread.get_id() == std::this_thread::get_id())
            return;
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
    std::lock_guard lock(m_mutex);
    m_running = false;
    m_stopping = false;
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
