// Ends the test process with a failure when a wait that could deadlock is not over in time: a
// deadlocked library thread holds what the tear-down needs, so the test would never end.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

class DeadlockGuard
{
public:
    // what names the wait in the failure text.
    DeadlockGuard(std::string what, int limitMs)
        : m_what(std::move(what)), m_thread([this, limitMs] { watch(limitMs); })
    {}
    ~DeadlockGuard()
    {
        {
            std::lock_guard lock(m_mutex);
            m_over = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    DeadlockGuard(const DeadlockGuard&) = delete;
    DeadlockGuard& operator=(const DeadlockGuard&) = delete;

private:
    void watch(int limitMs)
    {
        std::unique_lock lock(m_mutex);
        if (m_wake.wait_for(lock, std::chrono::milliseconds(limitMs), [this] { return m_over; }))
            return;
        std::fprintf(stderr, "Failure: deadlock, %s did not end within %d ms\n", m_what.c_str(),
                     limitMs);
        std::fflush(stderr);
        std::_Exit(1);
    }

    std::string m_what;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_over = false;
    std::thread m_thread;
};
