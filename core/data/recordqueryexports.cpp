// The device record query export, and the serial its answers carry.
#include "capptthread.h"
#include "cnetmanager.h"
#include "ovkclient.h"

OVK_API int32_t OVK_CALL OVK_Client_QueryDeviceRecord(int32_t deviceId, int32_t channel,
                                                      int64_t begin, int64_t end,
                                                      int32_t recordType, int32_t serial)
{
    // Only the low byte of channel and record type is passed on: 256 becomes 0 and -1 becomes 255.
    // The serial goes through whole.
    return CNetManager::instance()->queryDeviceRecord(deviceId, channel & 0xff, begin, end,
                                                      recordType & 0xff, serial);
}

OVK_API int32_t OVK_CALL OVK_Client_GetRecordSearchSerial(int32_t* serial)
{
    if (!serial)
        return OVK_ERR_INVALID_ARG;
    // Without a serial to report, the answer is OVK_ERR_NOT_EXIST and the caller's variable stays
    // untouched.
    const std::optional<int> answering = CAppThread::searchAnswerSerial();
    if (!answering)
        return OVK_ERR_NOT_EXIST;
    *serial = *answering;
    return OVK_SUCCESS;
}
