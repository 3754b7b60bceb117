#pragma once

#include <cstdint>

// How one line of an imported device dump went.
enum OVK_ImportLineOutcome : int32_t
{
    // added; the list has no group of its number
    OVK_IMPORT_IN_DEFAULT_GROUP = 1,
    // not a device entry of the dump's shape
    OVK_IMPORT_NOT_AN_ENTRY = 2,
    // no name or user name, or, reached by address, no address or port
    OVK_IMPORT_INCOMPLETE = 3,
    // the list holds another device of its name
    OVK_IMPORT_NAME_LISTED = 4,
    // the list holds another device of its number
    OVK_IMPORT_NUMBER_LISTED = 5,
    // the store refused it and told no cause known here
    OVK_IMPORT_REFUSED = 6,
    // added in the group it names
    OVK_IMPORT_ADDED = 7,
    // the list holds its device (OVK_SameDevice), by any name and any spelling of its address
    OVK_IMPORT_DEVICE_LISTED = 8,
    // a vendor the library has no connector for (OVK_Client_GetVendorCap)
    OVK_IMPORT_UNKNOWN_VENDOR = 9,
    // a device type outside those a device reports (0-1024)
    OVK_IMPORT_UNKNOWN_DEVICE_TYPE = 10,
    // a login type other than OVK_LoginType's
    OVK_IMPORT_UNKNOWN_LOGIN_TYPE = 11,
    // reached by address at a port outside 1-65535
    OVK_IMPORT_PORT_OUT_OF_RANGE = 12,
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
