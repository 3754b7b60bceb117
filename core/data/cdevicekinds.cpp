/*
 * Judges a device record's vendor, device type and login type against what the library speaks and
 * names the first that fails; the record overload passes its three fields to the other, so both
 * judge alike.
 */
#include "cdevicekinds.h"

#include "ovkclient.h"

namespace {

constexpr int vendorBit(int vendor)
{
    return 1 << vendor;
}

// The device layers refuse a reported device type outside this range.
constexpr int kLowestDeviceType = 0;
constexpr int kHighestDeviceType = 1024;

} // namespace

int CDeviceKinds::vendorCap()
{
    return vendorBit(OVK_VENDOR_NATIVE) | vendorBit(OVK_VENDOR_ONVIF) | vendorBit(OVK_VENDOR_DAHUA);
}

bool CDeviceKinds::speaksVendor(int vendor)
{
    // The range is tested before the shift: a negative count or one of 32 and more is undefined,
    // and bit 31 is the sign of the int mask.
    return vendor >= 0 && vendor < 31 && (vendorCap() & vendorBit(vendor)) != 0;
}

bool CDeviceKinds::speaksDeviceType(int deviceType)
{
    return deviceType >= kLowestDeviceType && deviceType <= kHighestDeviceType;
}

bool CDeviceKinds::speaksLoginType(int loginType)
{
    return loginType == OVK_LOGIN_AUTO || loginType == OVK_LOGIN_BY_ADDRESS ||
           loginType == OVK_LOGIN_BY_CLOUD_ID;
}

CDeviceKinds::Unknown CDeviceKinds::unknownIn(int vendor, int deviceType, int loginType)
{
    if (!speaksVendor(vendor))
        return Unknown::Vendor;
    if (!speaksDeviceType(deviceType))
        return Unknown::DeviceType;
    if (!speaksLoginType(loginType))
        return Unknown::LoginType;
    return Unknown::None;
}

CDeviceKinds::Unknown CDeviceKinds::unknownIn(const OVK_DeviceInfo& device)
{
    return unknownIn(device.Vendor, device.DeviceType, device.LoginType);
}
