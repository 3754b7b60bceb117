// The device dump exports: the Devices rows written to and read from devices.backup in a folder.
#include "cclientcontext.h"
#include "cdeviceinfomanager.h"
#include "messagecodes.h"
#include "ovkclient.h"

OVK_API int32_t OVK_CALL OVK_Client_ExportDevicesDB(QString folder)
{
    return CDeviceInfoManager::instance().exportDevices(folder);
}

// Callers check the answer for 0; how the lines went are messages of their own, heard before the
// answer: each line, how it went and its number, then how many rows went in, how many did not
// and how many were listed already.
OVK_API int32_t OVK_CALL OVK_Client_ImportDevicesDB(QString folder)
{
    CDeviceDump::Counts counts;
    const int result = CDeviceInfoManager::instance().importDevices(folder, &counts);
    if (result != 0)
        return result;
    for (const CDeviceDump::LineNote& note : counts.notes) {
        const QByteArray name = note.name.toLocal8Bit();
        CClientContext::instance().notifyGui(
            OVK_MSG_STORE, Row::Store::kImportLine, note.outcome, note.line, 0,
            note.name.isEmpty() ? 0 : reinterpret_cast<intptr_t>(name.constData()));
    }
    CClientContext::instance().notifyGui(OVK_MSG_STORE, Row::Store::kDevicesImported,
                                         counts.imported, counts.refused + counts.failed,
                                         counts.listed);
    return result;
}
