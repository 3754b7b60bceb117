// The one thread on which every SQLite connection of the library lives. Qt ties a connection to
// the thread that opened it while the stores are used from many threads, so store work is handed
// to this thread and its caller waits for the result.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <thread>
#include <type_traits>

class CStoreThread
{
public:
    static CStoreThread& instance();

    // Runs work on the store thread (started when needed) and returns its result; work called
    // from the store thread itself runs at once. Calls from different threads run one at a time.
    template <typename Work> std::invoke_result_t<Work&> call(Work&& work);

    // Finishes the queued work, has every registered owner close its connection on the store
    // thread, and joins the thread. The next call starts it again.
    void stop();

    bool onStoreThread() const { return std::this_thread::get_id() == m_threadId.load(); }

    // An owner's closer runs on the store thread when the thread stops.
    void addCloser(const void* owner, std::function<void()> closer);
    void removeCloser(const void* owner);

private:
    struct Job
    {
        const std::function<void()>* work;
        std::exception_ptr error;
        bool done = false;
    };

    CStoreThread() = default;

    void execute(const std::function<void()>& work);
    void run();
    void closeAll();

    // Shared by every call in flight, taken alone by stop, so a stop never strands a caller.
    std::shared_mutex m_lifeMutex;

    std::mutex m_queueMutex;
    std::condition_variable m_queueWake;
    std::condition_variable m_doneWake;
    std::deque<Job*> m_queue;
    bool m_stopping = false;
    std::thread m_thread;
    std::atomic<std::thread::id> m_threadId{};

    std::mutex m_closerMutex;
    std::map<const void*, std::function<void()>> m_closers;
};

template <typename Work> std::invoke_result_t<Work&> CStoreThread::call(Work&& work)
{
    using Result = std::invoke_result_t<Work&>;
    if constexpr (std::is_void_v<Result>) {
        execute([&work] { work(); });
    } else {
        std::optional<Result> result;
        execute([&work, &result] { result.emplace(work()); });
        return std::move(*result);
    }
}
