// Device control over a login's control connection in the Dahua layer: time, PTZ, alarm
// listening and reboot.
#include "dhinternal.h"

using namespace dhinternal;

extern "C" {

int32_t DHN_SetDeviceTime(int32_t login, const DHN_Time* time)
{
    // The check also turns away null, so *time can be read below, and a bad time fails before
    // anything is sent.
    if (!timeValid(time))
        return outcome(DHW_ERR_INVALID_ARG);
    uint8_t payload[DHW_TIME_SIZE];
    putTime(payload, *time);
    return outcome(sessionRequest(login, DHW_SET_TIME_REQ, payload, sizeof payload));
}

int32_t DHN_PTZControl(int32_t login, int32_t channel, int32_t command, int32_t param, uint8_t stop)
{
    // Only the command has its range checked here; channel and param go out as given.
    if (command < 0 || command >= DHW_PTZ_COMMANDS)
        return outcome(DHW_ERR_NOT_SUPPORTED);
    // Any non-zero stop becomes 1: channel 0, command 3, param 4 and stop 5 go out as the words 0,
    // 3, 4, 1.
    const int32_t words[] = {channel, command, param, stop ? 1 : 0};
    uint8_t payload[DHW_PTZ_REQ_SIZE];
    wire::putInts(payload, words, 4);
    return outcome(sessionRequest(login, DHW_PTZ_REQ, payload, sizeof payload));
}

int32_t DHN_StartListen(int32_t login)
{
    uint8_t payload[DHW_ALARM_LISTEN_REQ_SIZE];
    dhwPutInt(payload, 1);
    return outcome(sessionRequest(login, DHW_ALARM_LISTEN_REQ, payload, sizeof payload));
}

int32_t DHN_StopListen(int32_t login)
{
    uint8_t payload[DHW_ALARM_LISTEN_REQ_SIZE];
    dhwPutInt(payload, 0);
    return outcome(sessionRequest(login, DHW_ALARM_LISTEN_REQ, payload, sizeof payload));
}

int32_t DHN_Reboot(int32_t login)
{
    // Success means that the device answered. The login stays listed until DHN_Logout or
    // DHN_Cleanup takes it out.
    return outcome(sessionRequest(login, DHW_REBOOT_REQ, nullptr, 0));
}

} // extern "C"
