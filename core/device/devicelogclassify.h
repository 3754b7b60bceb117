// Sorts a device-log entry, by its type, into the category, item, keyword and text a log row
// shows; each type has its own parser.
#pragma once

#include <cstdint>
#include <string>

struct DeviceLogClass
{
    int32_t subLogType = 8;
    int32_t status = 0;
    std::string keyword;
    std::string info;
};

DeviceLogClass classifyDeviceLog(const std::string& type, const std::string& data);
