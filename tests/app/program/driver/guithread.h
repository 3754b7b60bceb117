// The application's thread as the driver's own thread sees it: work run there and waited for,
// or handed over without waiting (a click that opens a modal dialog returns only once the dialog
// is answered). Widgets are touched on the application's thread alone.
#pragma once

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <type_traits>

class GuiThread
{
public:
    // Thrown to the driver's thread once the application ends before the work was done.
    struct Gone
    {};

    // Runs work on the application's thread and returns what it returned.
    template <class Work> auto call(Work work) -> decltype(work())
    {
        using Result = decltype(work());
        auto promise = std::make_shared<std::promise<Result>>();
        std::future<Result> future = promise->get_future();
        post([promise, work]() mutable {
            if constexpr (std::is_void_v<Result>) {
                work();
                promise->set_value();
            } else {
                promise->set_value(work());
            }
        });
        while (future.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
            if (m_stopped)
                throw Gone();
        }
        try {
            return future.get();
        } catch (const std::future_error&) {
            throw Gone();
        }
    }

    // Hands work to the application's thread and returns at once.
    void post(std::function<void()> work);

    // Polls the condition on the application's thread until it holds or limitMs have passed;
    // the condition is always asked at least once after the work handed over before it.
    bool waitUntil(const std::function<bool()>& condition, int limitMs);

    // Called on the application's thread as it ends: no work is handed over from then on.
    void stop();

private:
    std::mutex m_mutex;
    std::atomic<bool> m_stopped = false;
};
