/*
 * The general settings record stores a time zone as a bias in minutes, a language as a position
 * and its name lists as fixed slots; the code here turns these into list entries and back.
 * timeZoneBias and timeZoneValue are inverses for the values in the zone table, so a page can
 * write the chosen item's value and find it again from the stored bias. The name readers first
 * bound the device's count with usedSlots, then walk that many slots. Both tables are built on
 * first use and not changed afterwards, so the references handed out stay valid.
 */
#include "generalconfigtext.h"

#include "crecordbindings.h"

#include <QtGlobal>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace {

// A count the device sends, kept within the slots the record has.
int usedSlots(int32_t count, std::size_t room)
{
    // The sign is tested before the conversion to size_t, where -1 would become a huge number and
    // pass as a full array. With 128 slots, a count of 200 gives 128 and -5 gives 0.
    return count < 0 ? 0 : int(std::min(std::size_t(count), room));
}

} // namespace

const std::vector<TimeZoneItem>& timeZoneItems()
{
    // QT_TRANSLATE_NOOP marks a text for the translation tools but leaves it in English, so
    // whoever shows an item has to translate it in the CSystemConfig context.
    static const std::vector<TimeZoneItem> items = {
        {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC-12:00]"), -1200},
        {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC-11:00]"), -1100},
        {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC-10:00]"), -1000},
        {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC-09:00]"), -900},
        {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC-08:00]"), -800},
        {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC-07:00]"), -700},
        {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC-06:00]"), -600},
        {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC-05:00]"), -500},
        {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC-04:00]"), -400},
        {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC-03:30]"), -330},
        {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC-02:00]"), -200},
        {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC-01:00]"), -100},
        {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC+00:00]"), 0},
        {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC+01:00]"), 100},
        {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC+02:00]"), 200},
        {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC+03:00]"), 300},
        {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC+03:30]"), 330},
        {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC+04:00]"), 400},
        {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC+04:30]"), 430},
        {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC+05:00]"), 500},
        {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC+05:30]"), 530},
        {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC+05:45]"), 545},
        {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC+06:00]"), 600},
        {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC+06:30]"), 630},
        {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC+07:00]"), 700},
        {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC+08:00]"), 800},
        {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC+09:00]"), 900},
        {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC+09:30]"), 930},
        {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC+10:00]"), 1000},
        {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC+11:00]"), 1100},
        {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC+12:00]"), 1200},
        {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC+13:00]"), 1300},
    };
    return items;
}

int32_t timeZoneBias(int value)
{
    // Hours and minutes are split from the absolute value and the sign is put back at the end, so
    // both parts carry the same sign. The value -330 gives 3 * 60 + 30 = 210 and returns 210; 545
    // gives 5 * 60 + 45 = 345 and returns -345.
    const int magnitude = std::abs(value);
    const int minutes = magnitude / 100 * 60 + magnitude % 100;
    return value < 0 ? minutes : -minutes;
}

// Undoes timeZoneBias: 210 minutes becomes 3 * 100 + 30 and returns -330. The result need not be
// in the zone table: a bias of 180 returns -300, which has no item, so a search for it can fail.
int timeZoneValue(int32_t bias)
{
    // Wide enough for any bias a device sends.
    const int64_t magnitude = std::abs(int64_t(bias));
    // Going from 60 to 100 per hour makes the number larger, so an extreme bias could exceed an
    // int. The cap keeps both the cast and the negation in range.
    const int64_t value = std::min<int64_t>(magnitude / 60 * 100 + magnitude % 60, INT_MAX);
    return int(bias < 0 ? value : -value);
}

const std::vector<const char*>& languageIdentifiers()
{
    // The order is part of the data, since a position in this list is what the record stores: an
    // entry inserted or moved would change the meaning of the positions after it. The spelling
    // matters too, as offeredLanguages compares these texts with the device's names byte for byte.
    static const std::vector<const char*> identifiers = {
        QT_TRANSLATE_NOOP("CSystemConfig", "English"),
        QT_TRANSLATE_NOOP("CSystemConfig", "SimpChinese"),
        QT_TRANSLATE_NOOP("CSystemConfig", "TradChinese"),
        QT_TRANSLATE_NOOP("CSystemConfig", "Italian"),
        QT_TRANSLATE_NOOP("CSystemConfig", "Spanish"),
        QT_TRANSLATE_NOOP("CSystemConfig", "Japanese"),
        QT_TRANSLATE_NOOP("CSystemConfig", "Russian"),
        QT_TRANSLATE_NOOP("CSystemConfig", "French"),
        QT_TRANSLATE_NOOP("CSystemConfig", "German"),
        QT_TRANSLATE_NOOP("CSystemConfig", "Portugal"),
        QT_TRANSLATE_NOOP("CSystemConfig", "Turkey"),
        QT_TRANSLATE_NOOP("CSystemConfig", "Poland"),
        QT_TRANSLATE_NOOP("CSystemConfig", "Romanian"),
        QT_TRANSLATE_NOOP("CSystemConfig", "Hungarian"),
        QT_TRANSLATE_NOOP("CSystemConfig", "Finnish"),
        QT_TRANSLATE_NOOP("CSystemConfig", "Estonian"),
        QT_TRANSLATE_NOOP("CSystemConfig", "Korean"),
        QT_TRANSLATE_NOOP("CSystemConfig", "Farsi"),
        QT_TRANSLATE_NOOP("CSystemConfig", "Dansk"),
        QT_TRANSLATE_NOOP("CSystemConfig", "Thai"),
        QT_TRANSLATE_NOOP("CSystemConfig", "Greek"),
        QT_TRANSLATE_NOOP("CSystemConfig", "Vietnamese"),
        QT_TRANSLATE_NOOP("CSystemConfig", "Ukrainian"),
        QT_TRANSLATE_NOOP("CSystemConfig", "Brazilian"),
        QT_TRANSLATE_NOOP("CSystemConfig", "Hebrew"),
        QT_TRANSLATE_NOOP("CSystemConfig", "Indonesian"),
        QT_TRANSLATE_NOOP("CSystemConfig", "Arabic"),
        QT_TRANSLATE_NOOP("CSystemConfig", "Swedish"),
        QT_TRANSLATE_NOOP("CSystemConfig", "Czech"),
        QT_TRANSLATE_NOOP("CSystemConfig", "Bulgarian"),
        QT_TRANSLATE_NOOP("CSystemConfig", "Slovakia"),
        QT_TRANSLATE_NOOP("CSystemConfig", "Dutch"),
    };
    return identifiers;
}

// The result holds positions in the identifier table, not slot numbers. It follows the device's
// order and keeps a repeated name twice.
std::vector<int> offeredLanguages(const GENERAL_CONFIG_INFO& record)
{
    const std::vector<const char*>& table = languageIdentifiers();
    const int count = usedSlots(record.languageCount, std::size(record.languageNames));
    std::vector<int> offered;
    for (int i = 0; i < count; ++i) {
        const char* name = record.languageNames[i];
        // A full slot has no NUL: its 64 bytes are the name.
        const std::size_t length = qstrnlen(name, sizeof record.languageNames[i]);
        // The lengths are compared first, so a name that merely begins an identifier, such as
        // "Eng", does not match "English", and memcmp stays within both texts.
        const auto hit = std::find_if(table.begin(), table.end(), [&](const char* identifier) {
            return std::strlen(identifier) == length && std::memcmp(identifier, name, length) == 0;
        });
        // A name without an identifier is skipped, so the result can be shorter than the count and
        // its indexes need not agree with the slots.
        if (hit != table.end())
            offered.push_back(int(hit - table.begin()));
    }
    return offered;
}

QStringList videoStandardNames(const GENERAL_CONFIG_INFO& record)
{
    // Each counted slot adds one entry, even a blank one, so an index in the returned list is also
    // the slot's index in the record.
    const int count = usedSlots(record.videoStandardCount, std::size(record.videoStandardNames));
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << CRecordBindings::readText(record.videoStandardNames[i],
                                           sizeof record.videoStandardNames[i]);
    return names;
}
