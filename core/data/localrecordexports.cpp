// The local record exports: the search of a device channel's local recordings, and the record
// plans of the windows.
#include "crecordsettingsstore.h"
#include "cstoragemanager.h"
#include "fixedtext.h"
#include "ovkclient.h"

#include <algorithm>
#include <cstring>

// The count is the capacity of records on entry and the number written on return, while the return
// value is the number found. With 10 recordings and a count of 4, four are written, the count
// stays 4 and the answer is 10. The unnamed parameter is ignored.
OVK_API int32_t OVK_CALL OVK_Client_QureyLocalRecordByChannel(int32_t deviceId, int32_t channel,
                                                              int64_t begin, int64_t end, int32_t,
                                                              OVK_RecordInfo* records,
                                                              int32_t* count)
{
    if (!records || !count)
        return OVK_ERR_INVALID_ARG;
    QList<CLocalRecordRow> rows;
    const int found = CStorageManager::instance().queryRecords(deviceId, channel, begin, end, rows);
    if (found == 0)
        return OVK_NOTHING;
    // A negative capacity becomes 0, so nothing is written but the number found is still returned.
    const int copied = std::clamp(*count, 0, found);
    for (int i = 0; i < copied; ++i) {
        const CLocalRecordRow& row = rows[i];
        OVK_RecordInfo& out = records[i];
        out.deviceId = row.deviceId;
        out.channel = row.channel;
        out.window = row.window;
        // These rows come from the local storage, never from a device.
        out.isDeviceFile = 0;
        out.recordType = row.type;
        out.sizeKB = row.sizeKB;
        out.provider = row.provider;
        fixedtext::copyField(out.path, sizeof out.path, row.path, sizeof row.path);
        out.startTime = row.start;
        out.endTime = row.end;
    }
    *count = copied;
    return found;
}

OVK_API int32_t OVK_CALL OVK_Client_SetRecordPlan(const OVK_RecordPlan* plan)
{
    if (!plan)
        return OVK_ERR_INVALID_ARG;
    // Success says that the plan was handed on; no result of the saving is reported.
    CStorageManager::instance().savePlan(*plan);
    return OVK_SUCCESS;
}

OVK_API int32_t OVK_CALL OVK_Client_GetRecordPlan(int32_t window, OVK_RecordPlan* plan)
{
    if (!plan)
        return OVK_ERR_INVALID_ARG;
    const std::optional<OVK_RecordPlan> stored = CRecordSettingsStore::instance().plan(window);
    // A window without a plan gives the same code as a null pointer, and the caller's record is
    // left as it was.
    if (!stored)
        return OVK_ERR_INVALID_ARG;
    *plan = *stored;
    return OVK_SUCCESS;
}
