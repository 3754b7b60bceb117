// Waiting on a condition with a time limit, for tests of threaded code.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Polls the condition until it holds or the limit passes; true when it held. The limit only ends
// a wait that has failed, so it is generous: on a busy machine threads run late, not wrong.
inline bool waitFor(const std::function<bool()>& condition, int limitMs = 20000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
