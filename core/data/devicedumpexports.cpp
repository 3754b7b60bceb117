// The device dump exports: the Devices rows written to and read from devices.backup in a folder,
// and the report of the newest import.
#include "cdeviceinfomanager.h"
#include "fixedtext.h"
#include "ovkclient.h"

#include <algorithm>

OVK_API int32_t OVK_CALL OVK_Client_ExportDevicesDB(QString folder)
{
    return CDeviceInfoManager::instance().exportDevices(folder);
}

// Callers check the answer for 0; how the lines went waits for OVK_Client_GetImportReport.
OVK_API int32_t OVK_CALL OVK_Client_ImportDevicesDB(QString folder)
{
    return CDeviceInfoManager::instance().importDevices(folder);
}

OVK_API int32_t OVK_CALL OVK_Client_GetImportReport(OVK_ImportReport* report, OVK_ImportLine* lines,
                                                    int32_t* count)
{
    if (!report || !lines || !count)
        return OVK_ERR_INVALID_ARG;
    const std::optional<CDeviceDump::Counts> last = CDeviceInfoManager::instance().lastImport();
    *report = OVK_ImportReport{};
    if (!last) {
        *count = 0;
        return OVK_ERR_NOT_EXIST;
    }
    report->imported = last->imported;
    report->listed = last->listed;
    report->failed = last->refused + last->failed;
    const int held = int(last->notes.size());
    const int copied = std::clamp(*count, 0, held);
    for (int i = 0; i < copied; ++i) {
        const CDeviceDump::LineNote& note = last->notes[i];
        OVK_ImportLine& out = lines[i];
        out.line = note.line;
        out.outcome = note.outcome;
        fixedtext::write(out.name, note.name.toLocal8Bit());
    }
    *count = copied;
    return held;
}
