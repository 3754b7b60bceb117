// The device dump exports: the Devices rows written to and read from devices.backup in a folder.
#include "cclientcontext.h"
#include "cdeviceinfomanager.h"
#include "messagecodes.h"
#include "ovkclient.h"

OVK_API int32_t OVK_CALL OVK_Client_ExportDevicesDB(QString folder)
{
    return CDeviceInfoManager::instance().exportDevices(folder);
}

// Callers check the answer for 0; how the lines went is a message of its own, heard before the
// answer, from which the program tells the operator how many rows went in and how many did not.
OVK_API int32_t OVK_CALL OVK_Client_ImportDevicesDB(QString folder)
{
    CDeviceDump::Counts counts;
    const int result = CDeviceInfoManager::instance().importDevices(folder, &counts);
    if (result == 0)
        CClientContext::instance().notifyGui(OVK_MSG_STORE, Row::Store::kDevicesImported,
                                             counts.imported, counts.refused + counts.failed);
    return result;
}
