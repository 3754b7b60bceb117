/*
 * Asks the probe that was set, or pingHost when none is.
 */
#include "cdeviceprobe.h"

#include "pinghost.h"

#include <mutex>

namespace {

std::mutex g_probeMutex;
CDeviceProbe::Probe g_probe;

} // namespace

bool CDeviceProbe::answers(const char* host, int timeoutMs)
{
    if (!host || !*host)
        return false;
    Probe probe;
    {
        // The probe is copied out and runs unlocked, so a slow one blocks neither other callers
        // nor setProbe.
        std::lock_guard lock(g_probeMutex);
        probe = g_probe;
    }
    return probe ? probe(host, timeoutMs) : pingHost(host, timeoutMs);
}

void CDeviceProbe::setProbe(Probe probe)
{
    std::lock_guard lock(g_probeMutex);
    g_probe = std::move(probe);
}
