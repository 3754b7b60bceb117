/*
 * Hands work from many threads to one thread and blocks each caller until its work has run.
 * execute queues a pointer to a job on the caller's own stack, run takes the jobs in order, and
 * the job's done flag and stored exception travel back the same way. The thread starts with the
 * first job and ends in stop, once the queue is empty and the closers have run. m_lifeMutex is
 * always taken before m_queueMutex.
 */
#include "cstorethread.h"

#include <QCoreApplication>

namespace {

std::atomic<bool> g_postRoutineAdded{false};

// Connections must be closed while Qt is still whole: the application's teardown stops the thread
// when the library was not shut down before.
void stopAtApplicationEnd()
{
    // Qt runs a post routine once, so a later application object needs it registered anew.
    g_postRoutineAdded = false;
    CStoreThread::instance().stop();
}

} // namespace

CStoreThread& CStoreThread::instance()
{
    // Never destroyed: callers may reach it from other objects' teardown.
    static CStoreThread* thread = new CStoreThread;
    return *thread;
}

void CStoreThread::execute(const std::function<void()>& work)
{
    // Queued from the store thread itself, the work would wait for the very thread that is
    // waiting.
    if (onStoreThread()) {
        work();
        return;
    }
    std::shared_lock life(m_lifeMutex);
    Job job{&work, nullptr};
    {
        std::unique_lock lock(m_queueMutex);
        if (!m_thread.joinable()) {
            // Still true after an earlier stop; left so, the new thread would end as soon as its
            // queue ran empty.
            m_stopping = false;
            m_thread = std::thread([this] { run(); });
            if (QCoreApplication::instance() && !g_postRoutineAdded.exchange(true))
                qAddPostRoutine(stopAtApplicationEnd);
        }
        m_queue.push_back(&job);
        m_queueWake.notify_one();
        m_doneWake.wait(lock, [&job] { return job.done; });
    }
    if (job.error)
        std::rethrow_exception(job.error);
}

void CStoreThread::run()
{
    m_threadId = std::this_thread::get_id();
    std::unique_lock lock(m_queueMutex);
    for (;;) {
        m_queueWake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        // An empty queue gets past the wait only when stopping, so jobs already queued still run
        // first.
        if (m_queue.empty())
            break;
        Job* job = m_queue.front();
        m_queue.pop_front();
        lock.unlock();
        try {
            (*job->work)();
        } catch (...) {
            job->error = std::current_exception();
        }
        lock.lock();
        job->done = true;
        // All callers wait on one condition, so waking just one could pick a caller whose job is
        // not done.
        m_doneWake.notify_all();
    }
    lock.unlock();
    // The thread id is still set here, so a closer that uses call runs its work at once instead of
    // queuing it.
    closeAll();
    m_threadId = std::thread::id();
}

void CStoreThread::closeAll()
{
    // Held while the closers run, so a closer must not add or remove closers itself.
    std::lock_guard lock(m_closerMutex);
    for (auto& [owner, closer] : m_closers)
        closer();
}

void CStoreThread::stop()
{
    if (onStoreThread())
        return;
    std::unique_lock life(m_lifeMutex);
    {
        std::lock_guard lock(m_queueMutex);
        if (!m_thread.joinable())
            return;
        m_stopping = true;
    }
    m_queueWake.notify_one();
    m_thread.join();
    m_thread = std::thread();
}

void CStoreThread::addCloser(const void* owner, std::function<void()> closer)
{
    std::lock_guard lock(m_closerMutex);
    m_closers[owner] = std::move(closer);
}

void CStoreThread::removeCloser(const void* owner)
{
    std::lock_guard lock(m_closerMutex);
    m_closers.erase(owner);
}
