// The device configuration exports: LAN search, raw configuration, configuration records, bit-rate
// lists, Wi-Fi access points, channel names, device logs and the address change without login.
#include "cconfigurehandle.h"
#include "cdatacenter.h"
#include "ovkclient.h"

// Passes calls straight to the shared CConfigureHandle, which does the actual work; nothing here
// checks a buffer, size or pointer first. The answers come in two kinds. The raw configuration
// calls and the address change return the handle's own result, while the others return a constant,
// so their answer says only that the request was handed on. The log query alone goes through
// CDataCenter first, to turn a device name into the ID the handle takes.
OVK_API int32_t OVK_CALL OVK_Client_SearchDevice(OVK_LanDeviceInfo* devices, int32_t* count,
                                                 bool keepKnown, int32_t timeoutMs)
{
    // The fourth argument is fixed to true, so a caller of the export cannot choose it. The answer
    // is 0 whether or not a device turned up.
    CConfigureHandle::instance()->searchDevice(devices, count, keepKnown, true, timeoutMs);
    return 0;
}

OVK_API int32_t OVK_CALL OVK_Client_DevGetConfig(int32_t devicePosition, int32_t command,
                                                 void* buffer, int32_t size)
{
    // Here the handle's result reaches the caller, unlike in the record exports further down,
    // which answer 1 whatever happened.
    return CConfigureHandle::instance()->devGetConfig(devicePosition, command, buffer, size);
}

OVK_API int32_t OVK_CALL OVK_Client_DevSetConfig(int32_t devicePosition, int32_t command,
                                                 const void* buffer, int32_t size)
{
    return CConfigureHandle::instance()->devSetConfig(devicePosition, command, buffer, size);
}

OVK_API int32_t OVK_CALL OVK_Client_QueryDeviceLogInfo(QString deviceName, int32_t channel,
                                                       int32_t logType, int64_t begin, int64_t end,
                                                       int32_t direction)
{
    const std::optional<OVK_DeviceInfo> device =
        CDataCenter::instance()->findDeviceByName(deviceName.toLocal8Bit());
    // An unknown name ends here with 0, the same answer as after a query that was passed on, so
    // the return value does not tell the two apart.
    if (!device)
        return 0;
    const int deviceId = device->ID;
    CConfigureHandle::instance()->queryDeviceLogInfo(deviceId, channel, logType, begin, end,
                                                     direction);
    return 0;
}

OVK_API int32_t OVK_CALL OVK_Client_GetDeviceConfig(int32_t deviceId, int32_t channel,
                                                    int32_t configCode, void* buffer, int32_t size,
                                                    int32_t extra)
{
    CConfigureHandle::instance()->getDeviceConfig(deviceId, channel, configCode, buffer, size,
                                                  extra);
    return 1;
}

OVK_API int32_t OVK_CALL OVK_Client_SetDeviceConfig(int32_t deviceId, int32_t channel,
                                                    int32_t configCode, const void* buffer,
                                                    int32_t size)
{
    CConfigureHandle::instance()->setDeviceConfig(deviceId, channel, configCode, buffer, size);
    return 1;
}

// The two unnamed parameters are ignored: whatever the last pointer refers to is left as it was,
// and only the record is handed on to be worked with.
OVK_API int32_t OVK_CALL OVK_Client_GetDeviceEncodeConfigBitRateValue(int32_t deviceId, int32_t,
                                                                      ENCODE_CONFIG_INFO* record,
                                                                      int32_t channel,
                                                                      int32_t stream, int32_t*)
{
    CConfigureHandle::instance()->getEncodeBitRateValue(deviceId, record, channel, stream);
    return 1;
}

// Differs from the export above by the format, which goes to the handle between channel and
// stream. The unnamed parameters are ignored here too.
OVK_API int32_t OVK_CALL OVK_Client_GetDeviceEncodeConfigBitRateValueByFrameChanged(
    int32_t deviceId, int32_t, ENCODE_CONFIG_INFO* record, int32_t channel,
    SDK_VIDEO_FORMAT* format, int32_t stream, int32_t*)
{
    CConfigureHandle::instance()->getEncodeBitRateValueByFrameChanged(deviceId, record, channel,
                                                                      format, stream);
    return 1;
}

OVK_API int32_t OVK_CALL OVK_Client_SearchWifiDevices(int32_t deviceId, int32_t channel,
                                                      SDK_NetWifiDeviceAll* buffer)
{
    CConfigureHandle::instance()->searchWifiDevices(deviceId, channel, buffer);
    return 1;
}

OVK_API int32_t OVK_CALL OVK_Client_ModifyIPWithoutLogin(const char* deviceKey,
                                                         const char* newAddress, int32_t newPort,
                                                         const char* newNetmask,
                                                         const char* newGateway, const char* user,
                                                         const char* password)
{
    // The texts are passed on as they come, null ones included, and the handle's result is the
    // answer.
    return CConfigureHandle::instance()->modifyIpWithoutLogin(
        deviceKey, newAddress, newPort, newNetmask, newGateway, user, password);
}

OVK_API int32_t OVK_CALL OVK_Client_GetChannelName(int32_t deviceId,
                                                   SDK_ChannelNameConfigAll* buffer)
{
    CConfigureHandle::instance()->getChannelName(deviceId, buffer);
    return 1;
}
