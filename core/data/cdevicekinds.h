// The kinds a device record names that this library speaks: a vendor it has a connector for, a
// login type its login knows and a device type a device can report. A record naming another would
// be listed and never connect, so every road that takes a record in refuses it.
#pragma once

struct OVK_DeviceInfo;

class CDeviceKinds
{
public:
    // The first kind, in this order, that a record names and the library does not speak.
    enum class Unknown
    {
        None,
        Vendor,
        DeviceType,
        LoginType,
    };

    // One bit per vendor spoken, bit n for vendor code n.
    static int vendorCap();
    static bool speaksVendor(int vendor);
    static bool speaksDeviceType(int deviceType);
    static bool speaksLoginType(int loginType);
    static Unknown unknownIn(int vendor, int deviceType, int loginType);
    static Unknown unknownIn(const OVK_DeviceInfo& device);
};
