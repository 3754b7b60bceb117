// The device record query export.
#include "cnetmanager.h"
#include "ovkclient.h"

OVK_API int32_t OVK_CALL OVK_Client_QueryDeviceRecord(int32_t deviceId, int32_t channel,
                                                      int64_t begin, int64_t end,
                                                      int32_t recordType, int32_t serial)
{
    return CNetManager::instance()->queryDeviceRecord(deviceId, channel & 0xff, begin, end,
                                                      recordType & 0xff, serial);
}
