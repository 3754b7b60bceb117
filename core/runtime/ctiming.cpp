#include "ctiming.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <vector>

const std::array<CTiming::Field, CTiming::kFieldCount>& CTiming::fields()
{
    static constexpr std::array<Field, kFieldCount> table = {
        Field{"moduleIdleMs", &CTiming::moduleIdleMs},
        Field{"pumpIdleMs", &CTiming::pumpIdleMs},
        Field{"planCheckMs", &CTiming::planCheckMs},
        Field{"nativeConnectMs", &CTiming::nativeConnectMs},
        Field{"nativeNetChangeMs", &CTiming::nativeNetChangeMs},
        Field{"nativeRebootMs", &CTiming::nativeRebootMs},
        Field{"addPingMs", &CTiming::addPingMs},
        Field{"reloadPingMs", &CTiming::reloadPingMs},
        Field{"removeLogoutMs", &CTiming::removeLogoutMs},
        Field{"loginPassMs", &CTiming::loginPassMs},
        Field{"alarmIdleMs", &CTiming::alarmIdleMs},
        Field{"loginPingMs", &CTiming::loginPingMs},
        Field{"autoIpPingMs", &CTiming::autoIpPingMs},
        Field{"cloudTimeoutMs", &CTiming::cloudTimeoutMs},
        Field{"onvifConnectMs", &CTiming::onvifConnectMs},
        Field{"onvifRequestMs", &CTiming::onvifRequestMs},
        Field{"onvifStreamMs", &CTiming::onvifStreamMs},
        Field{"onvifKeepAliveMs", &CTiming::onvifKeepAliveMs},
        Field{"onvifEventPullMs", &CTiming::onvifEventPullMs},
        Field{"onvifSubscriptionMs", &CTiming::onvifSubscriptionMs},
        Field{"onvifRetryMs", &CTiming::onvifRetryMs},
        Field{"nativeConfigMs", &CTiming::nativeConfigMs},
        Field{"configDirectSetMs", &CTiming::configDirectSetMs},
        Field{"nativeFindFileMs", &CTiming::nativeFindFileMs},
        Field{"playbackProgressMs", &CTiming::playbackProgressMs},
        Field{"playbackStallMs", &CTiming::playbackStallMs},
        Field{"playbackPositionMs", &CTiming::playbackPositionMs},
        Field{"dahuaConnectMs", &CTiming::dahuaConnectMs},
        Field{"dahuaAnswerMs", &CTiming::dahuaAnswerMs},
        Field{"dahuaSubConnectMs", &CTiming::dahuaSubConnectMs},
        Field{"dahuaFindMs", &CTiming::dahuaFindMs},
        Field{"nativeDeviceLogMs", &CTiming::nativeDeviceLogMs},
        Field{"previewWindowWaitMs", &CTiming::previewWindowWaitMs},
        Field{"captureWaitMs", &CTiming::captureWaitMs},
        Field{"rotationTickMs", &CTiming::rotationTickMs},
        Field{"manualFileMs", &CTiming::manualFileMs},
        Field{"packetMinuteMs", &CTiming::packetMinuteMs},
        Field{"tourTickMs", &CTiming::tourTickMs},
        Field{"diskPassMs", &CTiming::diskPassMs},
        Field{"diskIdleMs", &CTiming::diskIdleMs},
        Field{"diskFullBackoffMs", &CTiming::diskFullBackoffMs},
    };
    // A period added above and not here could be neither set nor put back by a test.
    static_assert(sizeof(CTiming) == table.size() * sizeof(std::atomic<int>));
    return table;
}

bool CTiming::apply(std::string_view settings)
{
    std::vector<std::pair<std::atomic<int> CTiming::*, int>> found;
    while (!settings.empty()) {
        const size_t comma = settings.find(',');
        const std::string_view item = settings.substr(0, comma);
        settings =
            comma == std::string_view::npos ? std::string_view() : settings.substr(comma + 1);
        const size_t equals = item.find('=');
        if (equals == std::string_view::npos)
            return false;
        const std::string_view name = item.substr(0, equals);
        const std::string_view value = item.substr(equals + 1);
        int ms = -1;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), ms);
        if (error != std::errc() || end != value.data() + value.size() || ms < 0)
            return false;
        const auto& table = fields();
        const auto field = std::find_if(table.begin(), table.end(),
                                        [&](const Field& f) { return f.name == name; });
        if (field == table.end())
            return false;
        found.emplace_back(field->member, ms);
    }
    for (const auto& [member, ms] : found)
        (this->*member).store(ms);
    return true;
}

CTiming& CTiming::instance()
{
    static CTiming timing;
    static const bool fromEnvironment = [] {
        const char* settings = std::getenv("OVK_TIMING");
        if (settings && !timing.apply(settings))
            std::fprintf(stderr, "OVK_TIMING ignored: \"%s\" is not name=ms,...\n", settings);
        return true;
    }();
    (void)fromEnvironment;
    return timing;
}
