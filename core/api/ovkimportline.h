#pragma once

#include <cstdint>

// How one line of an imported device dump went (callback row 7/2, a3).
enum OVK_ImportLineOutcome : int32_t
{
    OVK_IMPORT_IN_DEFAULT_GROUP = 1, // added; the list has no group of its number
    OVK_IMPORT_NOT_AN_ENTRY = 2,     // not a device entry of the dump's shape
    OVK_IMPORT_INCOMPLETE = 3,       // no name, user name, address or port the device form takes
    OVK_IMPORT_NAME_LISTED = 4,      // the list holds a device of its name
    OVK_IMPORT_NUMBER_LISTED = 5,    // the list holds another device of its number
    OVK_IMPORT_REFUSED = 6,          // the store refused it and told no cause known here
    OVK_IMPORT_ADDED = 7,            // added in the group it names
};
