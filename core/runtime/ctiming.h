// Every period and time-out the library waits for, as named defaults in milliseconds.
// Tests shorten them, and the environment variable OVK_TIMING ("name=ms,name=ms", names as
// below) sets them once at start-up: a machine loaded far beyond a device's answer times, such
// as a test run beside many others, lengthens them there. Nothing else writes them.
#pragma once

#include <array>
#include <atomic>
#include <string_view>

struct CTiming
{
    std::atomic<int> moduleIdleMs{10};      // idle wait of a module thread with an empty queue
    std::atomic<int> pumpIdleMs{10};        // idle wait of the event pump with an empty queue
    std::atomic<int> planCheckMs{100};      // pause of the plan thread between two plan evaluations
    std::atomic<int> nativeConnectMs{5000}; // one connect attempt of a native login
    std::atomic<int> nativeAnswerMs{5000};  // a native device's answer to a request
    std::atomic<int> nativeNetChangeMs{7000}; // native network change without login
    std::atomic<int> nativeRebootMs{4000};    // native reboot answer
    std::atomic<int> addPingMs{100};          // reachability test of a device just added or moved
    std::atomic<int> reloadPingMs{200};       // reachability test of each device at a user's reload
    std::atomic<int> removeLogoutMs{3000};    // a removal's wait for the logout of its device
    std::atomic<int> loginPassMs{100};        // pause of the login worker after each pass
    std::atomic<int> alarmIdleMs{100};        // idle wait of the alarm worker with an empty queue
    std::atomic<int> loginPingMs{1000};    // reachability test that picks an automatic login's road
    std::atomic<int> autoIpPingMs{1000};   // each reachability test of the automatic address change
    std::atomic<int> cloudTimeoutMs{5000}; // connection and exchange of each cloud call
    std::atomic<int> onvifConnectMs{5000}; // one connect attempt of an ONVIF login
    std::atomic<int> onvifRequestMs{10000};      // one whole ONVIF request and its answer
    std::atomic<int> onvifKeepAliveMs{3000};     // how often an ONVIF login is checked
    std::atomic<int> onvifEventPullMs{5000};     // how long an ONVIF device may hold one event pull
    std::atomic<int> onvifSubscriptionMs{60000}; // ONVIF event subscription length
    std::atomic<int> onvifRetryMs{5000};   // pause before a broken ONVIF stream is opened again
    std::atomic<int> nativeConfigMs{3000}; // one native raw configuration read or write
    std::atomic<int> configDirectSetMs{300000}; // the configuration bridge's direct command 29
    std::atomic<int> nativeFindFileMs{5000};    // one batch of a native record search
    std::atomic<int> playbackProgressMs{500}; // pass of a playback or download task's progress loop
    std::atomic<int> playbackStallMs{30000};  // silence after which a download counts as stalled
    std::atomic<int> playbackSilenceMs{10000}; // silence after which a device playback has failed
    std::atomic<int> playbackPositionMs{1000}; // pass of the playback handle's position thread
    std::atomic<int> dahuaConnectMs{5000};     // one connect attempt of a Dahua login
    std::atomic<int> dahuaAnswerMs{8000};      // a Dahua device's answer to a request
    std::atomic<int> dahuaSubConnectMs{3000};  // opening a Dahua stream, playback or download
    std::atomic<int> dahuaFindMs{5000};        // a Dahua record search
    std::atomic<int> nativeDeviceLogMs{4000};  // one native device-log page
    std::atomic<int> previewWindowWaitMs{5};   // each of four waits for a missing live window state
    std::atomic<int> captureWaitMs{2000};      // longest wait for a picture to capture
    std::atomic<int> rotationTickMs{1000};     // pause of the recording rotation between two passes
    std::atomic<int> manualFileMs{180000};     // length of a manual recording file
    std::atomic<int> packetMinuteMs{60000};    // one minute of the plan files' packet time
    std::atomic<int> tourTickMs{100};          // pause of the tour engine between two looks
    std::atomic<int> diskPassMs{1000};         // pause of the record disk watch after a pass
    std::atomic<int> diskIdleMs{5000};         // pause of the record disk watch with no disk set
    std::atomic<int> diskFullBackoffMs{1000};  // extra pause after a pass that found no room
    // A live stream that brings nothing this long (and an ONVIF stream's open) is a device that
    // stopped answering: lost as a closed connection is.
    std::atomic<int> liveSilenceMs{5000};
    // A native or Dahua login connection quiet this long is asked whether the device is there.
    std::atomic<int> deviceKeepAliveMs{3000};

    static CTiming& instance();

    struct Field
    {
        std::string_view name;
        std::atomic<int> CTiming::*member;
    };
    static constexpr size_t kFieldCount = 44;
    static const std::array<Field, kFieldCount>& fields();

    // Applies "name=ms,..." to these periods; false, and nothing set, when an item names no
    // period or holds no whole number of milliseconds from 0 up.
    bool apply(std::string_view settings);
};
