#include "cfilestampclock.h"

#include <mutex>

namespace {

std::mutex g_mutex;
CFileStampClock::Clock g_clock;

} // namespace

void CFileStampClock::set(Clock clock)
{
    std::lock_guard lock(g_mutex);
    g_clock = std::move(clock);
}

QDateTime CFileStampClock::now()
{
    Clock clock;
    {
        std::lock_guard lock(g_mutex);
        clock = g_clock;
    }
    return clock ? clock() : QDateTime::currentDateTime();
}
