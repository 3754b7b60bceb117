// Whether two device records stand for one device, whatever their names: the device forms refuse
// a second record of a listed device by it, and an import tells such a line as already listed.
#pragma once

struct OVK_DeviceInfo;

class CDeviceIdentity
{
public:
    // One address and port answer for one device, whichever maker it is filed under (two records
    // of them log in over each other and each drops the other's connection). An address is what
    // it reaches: a host name counts as the address it resolves to, so "localhost" and 127.0.0.1
    // are one; a name that does not resolve is compared as spelled, case aside. A serial is its
    // maker's own numbering, so two records reached by serial are one device when maker and
    // serial agree.
    static bool same(const OVK_DeviceInfo& a, const OVK_DeviceInfo& b);
};
