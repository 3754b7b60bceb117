/*
 * Lets a text of name=ms pairs override the default periods. fields ties each name to its atomic
 * member, apply checks the whole text against that table before it stores anything, and instance
 * applies OVK_TIMING once, before any caller gets the shared object.
 */
#include "ctiming.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <vector>

// A period's name is its member's.
// clang-format off
#define PERIOD(member) Field{#member, &CTiming::member}
// clang-format on

const std::array<CTiming::Field, CTiming::kFieldCount>& CTiming::fields()
{
    // Each name is the member's own spelling turned into text, so renaming a member also changes
    // the name that apply accepts.
    static constexpr std::array<Field, kFieldCount> table = {
        PERIOD(moduleIdleMs),        PERIOD(pumpIdleMs),          PERIOD(planCheckMs),
        PERIOD(nativeConnectMs),     PERIOD(nativeNetChangeMs),   PERIOD(nativeRebootMs),
        PERIOD(addPingMs),           PERIOD(reloadPingMs),        PERIOD(removeLogoutMs),
        PERIOD(loginPassMs),         PERIOD(alarmIdleMs),         PERIOD(loginPingMs),
        PERIOD(autoIpPingMs),        PERIOD(cloudTimeoutMs),      PERIOD(onvifConnectMs),
        PERIOD(onvifRequestMs),      PERIOD(onvifKeepAliveMs),    PERIOD(onvifEventPullMs),
        PERIOD(onvifSubscriptionMs), PERIOD(onvifRetryMs),        PERIOD(nativeConfigMs),
        PERIOD(configDirectSetMs),   PERIOD(nativeFindFileMs),    PERIOD(playbackProgressMs),
        PERIOD(playbackStallMs),     PERIOD(playbackPositionMs),  PERIOD(dahuaConnectMs),
        PERIOD(dahuaAnswerMs),       PERIOD(dahuaSubConnectMs),   PERIOD(dahuaFindMs),
        PERIOD(nativeDeviceLogMs),   PERIOD(previewWindowWaitMs), PERIOD(captureWaitMs),
        PERIOD(rotationTickMs),      PERIOD(manualFileMs),        PERIOD(packetMinuteMs),
        PERIOD(tourTickMs),          PERIOD(diskPassMs),          PERIOD(diskIdleMs),
        PERIOD(diskFullBackoffMs),   PERIOD(nativeAnswerMs),      PERIOD(liveSilenceMs),
        PERIOD(deviceKeepAliveMs),   PERIOD(playbackSilenceMs),
    };
    // A period added above and not here could be neither set nor put back by a test.
    static_assert(sizeof(CTiming) == table.size() * sizeof(std::atomic<int>));
    return table;
}

#undef PERIOD

bool CTiming::apply(std::string_view settings)
{
    // Values are collected here first, so a bad item late in the text leaves the periods
    // untouched: "moduleIdleMs=20,pumpIdleMs=x" changes neither.
    std::vector<std::pair<std::atomic<int> CTiming::*, int>> found;
    while (!settings.empty()) {
        const size_t comma = settings.find(',');
        const std::string_view item = settings.substr(0, comma);
        // Without another comma the rest becomes empty and the loop ends. One trailing comma is
        // therefore accepted, while a leading or doubled comma yields an empty item, which fails
        // for want of an equals sign.
        settings =
            comma == std::string_view::npos ? std::string_view() : settings.substr(comma + 1);
        const size_t equals = item.find('=');
        if (equals == std::string_view::npos)
            return false;
        const std::string_view name = item.substr(0, equals);
        const std::string_view value = item.substr(equals + 1);
        int ms = -1;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), ms);
        // from_chars stops at the first character that is no digit, so the end check is what
        // refuses "20ms". A number too large for int sets the error, and a negative one parses but
        // is refused by the last test.
        if (error != std::errc() || end != value.data() + value.size() || ms < 0)
            return false;
        const auto& table = fields();
        const auto field = std::find_if(table.begin(), table.end(),
                                        [&](const Field& f) { return f.name == name; });
        if (field == table.end())
            return false;
        found.emplace_back(field->member, ms);
    }
    // Stored in text order, so the last of several values for one name wins.
    for (const auto& [member, ms] : found)
        (this->*member).store(ms);
    return true;
}

CTiming& CTiming::instance()
{
    static CTiming timing;
    // A static initialiser runs once, and other threads making their first call wait for it. It
    // uses timing directly, since calling instance from inside would re-enter this initialisation.
    static const bool fromEnvironment = [] {
        const char* settings = std::getenv("OVK_TIMING");
        if (settings && !timing.apply(settings))
            std::fprintf(stderr, "OVK_TIMING ignored: \"%s\" is not name=ms,...\n", settings);
        return true;
    }();
    (void)fromEnvironment;
    return timing;
}
