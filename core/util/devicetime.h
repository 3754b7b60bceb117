// Times that devices send as separate fields of their local time (record files, alarms), turned
// into seconds since 1970 only when every field lies in the range the wire protocols allow.
#pragma once

#include <cstdint>
#include <optional>

// Whether every field lies in range: year 1970-2100, month 1-12, day 1-31, hour 0-23,
// minute 0-59, second 0-60.
bool deviceTimeInRange(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                       int32_t second);

// Seconds since 1970 of a local time; nothing when a field is out of range.
std::optional<int64_t> deviceLocalSeconds(int32_t year, int32_t month, int32_t day, int32_t hour,
                                          int32_t minute, int32_t second);
