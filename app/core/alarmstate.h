// How an alarm of the library tells its start from its end.
#pragma once

#include "ovkclient.h"

// Whether the alarm record reports a start: an external input reports 1 when it happens, every
// other kind 0.
inline bool alarmHappened(const OVK_LogInfo& alarm)
{
    return (alarm.Status != 0) == (alarm.SubLogType == OVK_ALARM_EXTERNAL_INPUT);
}
