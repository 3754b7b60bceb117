#pragma once

#include "ovkclient.h"

// Whether two device records stand for one device, whatever their names and however their
// addresses are spelled (OVK_Client_SameDevice): the device forms refuse a second record of a
// listed device by it, and an import tells such a line as already listed.
inline bool OVK_SameDevice(const OVK_DeviceInfo& a, const OVK_DeviceInfo& b)
{
    return OVK_Client_SameDevice(&a, &b) == 1;
}
