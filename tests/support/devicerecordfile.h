// A recording a device emulator holds, as the library's record of a device file: what a search of
// the device lists, for the tests that play or download it.
#pragma once

#include "ovkclient.h"
#include "recordstore.h"

#include <cstring>

inline OVK_RecordInfo deviceRecordOf(const DevSimRecordFile& file, int deviceId)
{
    OVK_RecordInfo record;
    record.deviceId = deviceId;
    record.channel = file.channel;
    record.isDeviceFile = 1;
    record.recordType = file.type;
    record.sizeKB = int32_t((file.bytes + 1023) / 1024);
    std::strncpy(record.path, file.name.c_str(), sizeof record.path - 1);
    record.startTime = file.begin;
    record.endTime = file.end;
    return record;
}
