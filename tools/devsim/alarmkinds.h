// The kinds of alarm the emulated devices raise, by the names the devsim program takes, and the
// event number each dialect sends for a kind.
#pragma once

#include "devsim.h"

#include <string>

enum class DevSimAlarmKind
{
    VideoLoss,
    External,
    Motion,
    Analysis,
    Blind,
    DiskFull,
    DiskError,
};

// The kind of a name ("videoloss", "external", "motion", "analysis", "blind", "diskfull",
// "diskerror"); false for any other text.
bool alarmKindFromName(const std::string& name, DevSimAlarmKind* kind);
const char* alarmKindName(DevSimAlarmKind kind);
// Every name, blank-separated, for messages.
std::string alarmKindNames();

// Checks that the device can raise the kind on the channel (an alarm input for "external", a
// video channel for the others); false with the reason in *error.
bool checkAlarm(const DevSimDevice& device, DevSimAlarmKind kind, int channel, std::string* error);
// The event number of the kind in the device's dialect (checkAlarm passed).
int alarmEvent(const DevSimDevice& device, DevSimAlarmKind kind);
// The state word an alarm of the kind carries when it begins (on) or ends: an external input
// reports 1 while it is active, every other kind 0 when it happens, as the client reads them.
int alarmState(DevSimAlarmKind kind, bool on);
