// The device dump exports: the Devices rows written to and read from devices.backup in a folder.
#include "cdeviceinfomanager.h"
#include "ovkclient.h"

OVK_API int32_t OVK_CALL OVK_Client_ExportDevicesDB(QString folder)
{
    return CDeviceInfoManager::instance().exportDevices(folder);
}

OVK_API int32_t OVK_CALL OVK_Client_ImportDevicesDB(QString folder)
{
    return CDeviceInfoManager::instance().importDevices(folder);
}
