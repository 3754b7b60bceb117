// The device's date and time as the device writes them into its picture, by the date format,
// separator and hour format of its general settings.
#pragma once

#include "morrow.h"

#include <QString>

// The separators a general settings record chooses from, in the order of its field.
inline constexpr const char* DATE_SEPARATORS[] = {".", "-", "/"};

// The date, a blank and the time of the record's clock, numbers without leading zeros but the
// minutes and seconds, in two figures; a part whose format is none the record knows stays empty.
QString deviceTimeText(const GENERAL_CONFIG_INFO& general);
