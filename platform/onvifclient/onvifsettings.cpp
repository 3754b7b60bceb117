/*
 * Holds one process-wide set of values behind a mutex. Readers take a whole copy through
 * current(), so a change made meanwhile can't mix old and new values within one snapshot, and
 * set() replaces the named values only after its checks pass. The connect time is changed apart
 * from them and survives a set().
 */
#include "onvifsettings.h"

#include <cstring>
#include <mutex>

namespace onvif {

namespace {
std::mutex g_mutex;
Settings& stored()
{
    static Settings s{Settings::defaults()};
    return s;
}
} // namespace

ONVIF_Settings Settings::defaults()
{
    ONVIF_Settings s{};
    std::strncpy(s.discoveryAddress, "239.255.255.250", sizeof(s.discoveryAddress) - 1);
    s.discoveryPort = 3702;
    s.requestTimeoutMs = 10000;
    s.streamTimeoutMs = 10000;
    s.keepAlivePeriodMs = 10000;
    s.keepAliveMisses = 3;
    s.eventPullTimeoutMs = 5000;
    s.eventSubscriptionMs = 60000;
    s.retryMs = 5000;
    return s;
}

Settings Settings::current()
{
    std::lock_guard lock(g_mutex);
    return stored();
}

bool Settings::set(const ONVIF_Settings& values)
{
    // keepAliveAnswerMs may be 0, as in the defaults; the address must hold its terminating zero
    // inside the array.
    if (values.discoveryPort <= 0 || values.discoveryPort > 65535 || values.requestTimeoutMs <= 0 ||
        values.streamTimeoutMs <= 0 || values.keepAlivePeriodMs <= 0 ||
        values.keepAliveMisses <= 0 || values.eventPullTimeoutMs <= 0 ||
        values.eventSubscriptionMs <= 0 || values.retryMs <= 0 || values.keepAliveAnswerMs < 0 ||
        memchr(values.discoveryAddress, 0, sizeof(values.discoveryAddress)) == nullptr)
        return false;
    std::lock_guard lock(g_mutex);
    stored().values = values;
    return true;
}

void Settings::setConnectTime(int waitMs, int tries)
{
    std::lock_guard lock(g_mutex);
    stored().connectTimeoutMs = waitMs > 0 ? waitMs : 5000;
    stored().connectTries = tries > 0 ? tries : 1;
}

} // namespace onvif
