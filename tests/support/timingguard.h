// Keeps the library's timing table as it was before a test shortened some of it: every period is
// put back when the guard goes, whatever the test changed.
#pragma once

#include "ctiming.h"

#include <array>
#include <atomic>

class TimingGuard
{
public:
    TimingGuard()
    {
        CTiming& t = CTiming::instance();
        for (size_t i = 0; i < kFields.size(); ++i)
            m_saved[i] = (t.*kFields[i]).load();
    }
    ~TimingGuard()
    {
        CTiming& t = CTiming::instance();
        for (size_t i = 0; i < kFields.size(); ++i)
            (t.*kFields[i]).store(m_saved[i]);
    }
    TimingGuard(const TimingGuard&) = delete;
    TimingGuard& operator=(const TimingGuard&) = delete;

private:
    using Field = std::atomic<int> CTiming::*;
    static constexpr std::array<Field, 41> kFields = {
        &CTiming::moduleIdleMs,       &CTiming::pumpIdleMs,          &CTiming::planCheckMs,
        &CTiming::nativeConnectMs,    &CTiming::nativeNetChangeMs,   &CTiming::nativeRebootMs,
        &CTiming::addPingMs,          &CTiming::reloadPingMs,        &CTiming::removeLogoutMs,
        &CTiming::loginPassMs,        &CTiming::alarmIdleMs,         &CTiming::loginPingMs,
        &CTiming::autoIpPingMs,       &CTiming::cloudTimeoutMs,      &CTiming::onvifConnectMs,
        &CTiming::onvifRequestMs,     &CTiming::onvifStreamMs,       &CTiming::onvifKeepAliveMs,
        &CTiming::onvifEventPullMs,   &CTiming::onvifSubscriptionMs, &CTiming::onvifRetryMs,
        &CTiming::nativeConfigMs,     &CTiming::configDirectSetMs,   &CTiming::nativeFindFileMs,
        &CTiming::playbackProgressMs, &CTiming::playbackStallMs,     &CTiming::playbackPositionMs,
        &CTiming::dahuaConnectMs,     &CTiming::dahuaAnswerMs,       &CTiming::dahuaSubConnectMs,
        &CTiming::dahuaFindMs,        &CTiming::nativeDeviceLogMs,   &CTiming::previewWindowWaitMs,
        &CTiming::captureWaitMs,      &CTiming::rotationTickMs,      &CTiming::manualFileMs,
        &CTiming::packetMinuteMs,     &CTiming::tourTickMs,          &CTiming::diskPassMs,
        &CTiming::diskIdleMs,         &CTiming::diskFullBackoffMs,
    };
    // A period added to the table and not here would not be put back.
    static_assert(sizeof(CTiming) == kFields.size() * sizeof(std::atomic<int>));

    std::array<int, kFields.size()> m_saved{};
};
