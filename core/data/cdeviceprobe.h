// Whether a device's address answers, as the login scheduling asks it: one ICMP echo with a
// time-out. Replaceable, so tests decide which addresses answer without sending anything.
#pragma once

#include <functional>

class CDeviceProbe
{
public:
    using Probe = std::function<bool(const char* host, int timeoutMs)>;

    // False for a null or empty address.
    static bool answers(const char* host, int timeoutMs);
    // Replaces the probe; an empty function restores the ICMP echo.
    static void setProbe(Probe probe);
};
