// The device dump exports: the Devices rows written to and read from devices.backup in a folder.
#include "cdeviceinfomanager.h"
#include "ovkclient.h"

OVK_API int32_t OVK_CALL OVK_Client_ExportDevicesDB(QString folder)
{
    return CDeviceInfoManager::instance().exportDevices(folder);
}

// The program tells the operator how many rows went in and how many did not.
OVK_API int32_t OVK_CALL OVK_Client_ImportDevicesDB(QString folder)
{
    CDeviceDump::Counts counts;
    const int result = CDeviceInfoManager::instance().importDevices(folder, &counts);
    return result < 0 ? result : OVK_ImportResult(counts.imported, counts.refused + counts.failed);
}
