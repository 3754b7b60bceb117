/*
 * Searches a weekly table for a section that ends before it starts, and words the message that
 * refuses it. Both times of a section become minutes of the day, so one comparison decides. The
 * search returns only the day and section indexes; the message is built separately from the
 * section itself and a place name passed in.
 */
#include "csectionorder.h"

namespace {

constexpr int kMidnightEndHour = 24;

bool isTimeOfDay(int32_t hour, int32_t minute)
{
    return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59;
}

// Minutes into the day, or none for a time no box can show.
std::optional<int> startMinutes(const TimeSection& s)
{
    if (!isTimeOfDay(s.startHour, s.startMinute))
        return std::nullopt;
    return s.startHour * 60 + s.startMinute;
}

std::optional<int> endMinutes(const TimeSection& s)
{
    // Tested ahead of the time-of-day check, which refuses hour 24. 22:00 to 24:00 compares 1440
    // with 1320 and passes, while 24:30 gives none.
    if (s.endHour == kMidnightEndHour && s.endMinute == 0)
        return kMidnightEndHour * 60;
    if (!isTimeOfDay(s.endHour, s.endMinute))
        return std::nullopt;
    return s.endHour * 60 + s.endMinute;
}

QString clock(int32_t hour, int32_t minute)
{
    return QStringLiteral("%1:%2")
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(minute, 2, 10, QLatin1Char('0'));
}

} // namespace

std::optional<CSectionOrder::Reversed>
CSectionOrder::firstReversed(const TimeSectionTable& table, int sections, const InUse& inUse)
{
    for (int d = 0; d < MORROW_WEEK_DAYS; ++d) {
        for (int s = 0; s < sections && s < MORROW_DAY_SECTIONS; ++s) {
            const TimeSection& section = table.days[d][s];
            // An empty function lets every section take part; it is tested first because calling
            // an empty std::function throws.
            if (inUse && !inUse(section))
                continue;
            const std::optional<int> start = startMinutes(section);
            const std::optional<int> end = endMinutes(section);
            // 18:00 to 06:00 gives 360 against 1080 and is reported.
            if (start && end && *end < *start)
                return Reversed{d, s};
        }
    }
    return std::nullopt;
}

QString CSectionOrder::refusal(const QString& where, const TimeSection& section)
{
    return tr("%1 ends at %2, before it starts at %3")
        .arg(where, clock(section.endHour, section.endMinute),
             clock(section.startHour, section.startMinute));
}

QString CSectionOrder::channelName(int channel)
{
    return tr("Channel %1").arg(channel + 1);
}
