// The records of a device-log page as the native device library takes and fills them: the query
// (one per search, its position advanced page by page), the page and its entries.
#pragma once

#include <cstddef>
#include <cstdint>

struct DeviceLogQuery
{
    int32_t type = 0;     // passed on unchanged
    int32_t position = 0; // 0 for the first page, then the last entry's position plus 1
    // year, month, day, weekday (0), hour, minute, second, spare (0)
    int32_t begin[8] = {};
    int32_t end[8] = {};
};

struct DeviceLogEntry
{
    char type[24];
    char user[32];
    char data[68];
    int32_t time[8]; // year, month, day, weekday, hour, minute, second, spare
    int32_t position;
};

struct DeviceLogResult
{
    static constexpr int kPageEntries = 128;

    int32_t count;
    DeviceLogEntry entries[kPageEntries];
};

static_assert(sizeof(DeviceLogQuery) == 72);
static_assert(offsetof(DeviceLogQuery, end) == 40);
static_assert(sizeof(DeviceLogEntry) == 160);
static_assert(offsetof(DeviceLogEntry, data) == 56);
static_assert(offsetof(DeviceLogEntry, time) == 124);
static_assert(offsetof(DeviceLogEntry, position) == 156);
static_assert(sizeof(DeviceLogResult) == 20484);
