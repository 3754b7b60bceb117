/*
 * Checks the separate fields first and then has mktime read them in this process's time zone. The
 * day is checked against 31 whatever the month, and mktime carries an excess over, so 31 April
 * counts as 1 May.
 */
#include "devicetime.h"

#include <ctime>

bool deviceTimeInRange(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                       int32_t second)
{
    return year >= 1970 && year <= 2100 && month >= 1 && month <= 12 && day >= 1 && day <= 31 &&
           hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 60;
}

std::optional<int64_t> deviceLocalSeconds(int32_t year, int32_t month, int32_t day, int32_t hour,
                                          int32_t minute, int32_t second)
{
    if (!deviceTimeInRange(year, month, day, hour, minute, second))
        return std::nullopt;
    tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // A negative value makes mktime work out itself whether summer time applies.
    local.tm_isdst = -1;
    return int64_t(mktime(&local));
}
