/*
 * Returns the current time from a replaceable function, which is copied under the mutex but called
 * outside it, so it may itself call set.
 */
#include "cfilestampclock.h"

#include <mutex>

namespace {

std::mutex g_stampMutex;
CFileStampClock::Clock g_stampClock;

} // namespace

void CFileStampClock::set(Clock clock)
{
    std::lock_guard lock(g_stampMutex);
    g_stampClock = std::move(clock);
}

QDateTime CFileStampClock::now()
{
    Clock clock;
    {
        std::lock_guard lock(g_stampMutex);
        clock = g_stampClock;
    }
    return clock ? clock() : QDateTime::currentDateTime();
}
