// The C calls of the layer, each a thin door into OnvifLibrary.
#include "onvifclient.h"

#include "onviflibrary.h"
#include "onvifsettings.h"

using onvif::OnvifLibrary;

// These records cross the C interface as raw bytes, so a moved field would break callers without a
// compile error. Here four 64-byte texts and videoSources put deviceKind at 4 * 64 + 4 = 260.
static_assert(sizeof(ONVIF_DeviceInfo) == 456 && offsetof(ONVIF_DeviceInfo, deviceKind) == 260);
static_assert(sizeof(ONVIF_IoInfo) == 160 && offsetof(ONVIF_IoInfo, relayOutputs) == 28);
// A group is 6 * 4 + 128 = 152 bytes and a row holds two, 304. The table is 4 + 32 * 304 + 128 =
// 9860.
static_assert(sizeof(ONVIF_ChannelTable) == 9860 && sizeof(ONVIF_ChannelRow) == 304);
static_assert(offsetof(ONVIF_ChannelTable, rows) == 4 && offsetof(ONVIF_ChannelRow, analog) == 152);
static_assert(sizeof(ONVIF_ClientInfo) == 136);
// Six int32 fields take 24 bytes, which keeps the two int64 fields aligned without padding; with
// them and reserved1, rateNum lands at 48.
static_assert(sizeof(ONVIF_FrameInfo) == 64 && offsetof(ONVIF_FrameInfo, rateNum) == 48 &&
              offsetof(ONVIF_FrameInfo, rateDen) == 52);
static_assert(sizeof(ONVIF_PtzParam) == 20);
static_assert(sizeof(ONVIF_TimeInfo) == 60 && offsetof(ONVIF_TimeInfo, zoneOffsetMinutes) == 28);
// Fields that follow long runs of text are pinned one by one, since two size changes that cancel
// out would leave the total at 720.
static_assert(sizeof(ONVIF_LanAnswer) == 720 && offsetof(ONVIF_LanAnswer, deviceType) == 128 &&
              offsetof(ONVIF_LanAnswer, hostName) == 196 &&
              offsetof(ONVIF_LanAnswer, address) == 324 &&
              offsetof(ONVIF_LanAnswer, netmask) == 356 &&
              offsetof(ONVIF_LanAnswer, gateway) == 388 && offsetof(ONVIF_LanAnswer, mac) == 420 &&
              offsetof(ONVIF_LanAnswer, port) == 580 && offsetof(ONVIF_LanAnswer, httpPort) == 584);

int32_t ONVIF_Init(void)
{
    return OnvifLibrary::instance().init();
}

void ONVIF_Cleanup(void)
{
    OnvifLibrary::instance().cleanup();
}

// Copies the current values out; a null pointer is ignored.
void ONVIF_GetSettings(ONVIF_Settings* settings)
{
    if (settings)
        *settings = onvif::Settings::current().values;
}

int32_t ONVIF_SetSettings(const ONVIF_Settings* settings)
{
    // Answers 0 for a null pointer or for values that Settings::set refuses, and in both cases the
    // library is not notified.
    if (!settings || !onvif::Settings::set(*settings))
        return 0;
    // Called only after the new values are stored, so that the library finds them in place when it
    // is told.
    OnvifLibrary::instance().settingsChanged();
    return 1;
}

int32_t ONVIF_SetDisconnectCallback(ONVIF_DisconnectCallback callback, void* user)
{
    return OnvifLibrary::instance().setDisconnectCallback(callback, user);
}

// Goes to the settings directly, not through OnvifLibrary, and without the settingsChanged call
// that ONVIF_SetSettings makes.
void ONVIF_SetConnectTime(int32_t waitMs, int32_t tries)
{
    onvif::Settings::setConnectTime(waitMs, tries);
}

// The three unnamed arguments are the reserved ones of the header and have no effect. error is
// passed on without a null check here.
int32_t ONVIF_Login(const char* address, int32_t port, const char* userName, const char* password,
                    int32_t, int32_t, int32_t, int32_t* error)
{
    return OnvifLibrary::instance().login(address, port, userName, password, error);
}

int32_t ONVIF_Logout(int32_t loginHandle)
{
    return OnvifLibrary::instance().logout(loginHandle);
}

// The channel argument is ignored, so the answer does not depend on it. The final false asks for
// what the login already learnt.
int32_t ONVIF_GetDevConfig(int32_t loginHandle, int32_t command, int32_t, void* buffer,
                           int32_t size, int32_t* returned)
{
    return OnvifLibrary::instance().getConfig(loginHandle, command, buffer, size, returned, false);
}

// Differs from ONVIF_GetDevConfig only in the final true, which has the device asked again.
int32_t ONVIF_GetDevConfigFresh(int32_t loginHandle, int32_t command, int32_t, void* buffer,
                                int32_t size, int32_t* returned)
{
    return OnvifLibrary::instance().getConfig(loginHandle, command, buffer, size, returned, true);
}

int32_t ONVIF_RealPlay(int32_t loginHandle, ONVIF_ClientInfo client, ONVIF_FrameCallback callback,
                       void* user)
{
    return OnvifLibrary::instance().realPlay(loginHandle, client, callback, user);
}

int32_t ONVIF_StopRealPlay(int32_t streamHandle)
{
    return OnvifLibrary::instance().stopRealPlay(streamHandle);
}

int32_t ONVIF_ChannelRequest(int32_t loginHandle, int32_t channel, int32_t stream)
{
    return OnvifLibrary::instance().channelRequest(loginHandle, channel, stream);
}

// Any non-zero stop byte counts as a stop, not just 1.
int32_t ONVIF_PTZControl(int32_t loginHandle, int32_t channel, ONVIF_PtzParam param, uint8_t stop)
{
    return OnvifLibrary::instance().ptz(loginHandle, channel, param, stop != 0);
}

int32_t ONVIF_SearchDevice(ONVIF_LanAnswer* answers, int32_t capacity, int32_t* found,
                           int32_t timeoutMs)
{
    return OnvifLibrary::instance().search(answers, capacity, found, timeoutMs);
}

// Unlike most calls here, success is 0 and not 1, so callers must not share one check for both.
int32_t ONVIF_DeviceControl(int32_t loginHandle, int32_t command, const void* record, int32_t size)
{
    return OnvifLibrary::instance().deviceControl(loginHandle, command, record, size);
}

int32_t ONVIF_StartAlarmListen(int32_t loginHandle)
{
    return OnvifLibrary::instance().startAlarmListen(loginHandle);
}

int32_t ONVIF_StopAlarmListen(int32_t loginHandle)
{
    return OnvifLibrary::instance().stopAlarmListen(loginHandle);
}
