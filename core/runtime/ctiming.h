// Every period and time-out the library waits for, as named defaults in milliseconds.
// Tests shorten them; nothing else writes them.
#pragma once

#include <atomic>

struct CTiming
{
    std::atomic<int> moduleIdleMs{10};      // idle wait of a module thread with an empty queue
    std::atomic<int> pumpIdleMs{10};        // idle wait of the event pump with an empty queue
    std::atomic<int> planCheckMs{100};      // pause of the plan thread between two plan evaluations
    std::atomic<int> nativeConnectMs{5000}; // one connect attempt of a native login
    std::atomic<int> nativeNetChangeMs{7000}; // native network change without login
    std::atomic<int> nativeRebootMs{4000};    // native reboot answer

    static CTiming& instance();
};
