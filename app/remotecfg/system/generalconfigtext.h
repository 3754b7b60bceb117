// The texts and values behind the general settings record: the time-zone list with its bias rule
// and the device's language and video-standard names. Kept apart from the system page so that
// other pages showing the device's time use the same tables.
#pragma once

#include "morrow.h"

#include <QStringList>
#include <vector>

struct TimeZoneItem
{
    const char* text;
    int value; // east of UTC: signed hours times 100 plus minutes
};

// The 32 zones in list order; there is none for UTC-03:00.
const std::vector<TimeZoneItem>& timeZoneItems();
// Minutes west of UTC for an item's value, one sign for hours and minutes alike.
int32_t timeZoneBias(int value);
// The item value of a stored bias.
int timeZoneValue(int32_t bias);

// The 32 language identifiers whose positions the record's language field holds.
const std::vector<const char*>& languageIdentifiers();
// For each language name the device offers, in its order, the position of the identifier equal
// to it byte for byte; names without one are left out. At most the 128 slots are read.
std::vector<int> offeredLanguages(const GENERAL_CONFIG_INFO& record);
// The video-standard names the device offers, at most its three slots.
QStringList videoStandardNames(const GENERAL_CONFIG_INFO& record);
