// Seconds since the epoch of a local calendar time, as the devices and the recorders count.
#pragma once

#include <cstdint>
#include <ctime>

inline int64_t localTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return int64_t(mktime(&t));
}
