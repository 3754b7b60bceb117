#pragma once

#include <cstdint>

// How one line of an imported device dump went.
enum OVK_ImportLineOutcome : int32_t
{
    OVK_IMPORT_IN_DEFAULT_GROUP = 1, // added; the list has no group of its number
    OVK_IMPORT_NOT_AN_ENTRY = 2,     // not a device entry of the dump's shape
    OVK_IMPORT_INCOMPLETE = 3,       // no name, user name, address or port the device form takes
    OVK_IMPORT_NAME_LISTED = 4,      // the list holds another device of its name
    OVK_IMPORT_NUMBER_LISTED = 5,    // the list holds another device of its number
    OVK_IMPORT_REFUSED = 6,          // the store refused it and told no cause known here
    OVK_IMPORT_ADDED = 7,            // added in the group it names
    OVK_IMPORT_DEVICE_LISTED = 8,    // the list holds its device (OVK_SameDevice), by any name
};

// The counts of the newest import of a device dump.
struct OVK_ImportReport
{
    int32_t imported = 0; // rows added
    int32_t listed = 0;   // rows not added: the list holds their device (OVK_IMPORT_DEVICE_LISTED)
    int32_t failed = 0;   // every other line not added, empty lines apart
};

// One line of the newest import, every line but the empty ones.
struct OVK_ImportLine
{
    int32_t line = 0; // its number in the dump, from 1
    OVK_ImportLineOutcome outcome = OVK_IMPORT_ADDED;
    char name[64] = {}; // the entry's name (local 8-bit, cut to 63 bytes); empty when it has none
};
