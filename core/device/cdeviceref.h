// A device record of the data centre held for the length of a call, so that a removal meanwhile
// cannot free it under the caller.
#pragma once

#include "cdatacenter.h"
#include "cshareddevice.h"

class CDeviceRef
{
public:
    explicit CDeviceRef(int deviceId) : m_device(CDataCenter::instance()->findDevice(deviceId))
    {
        if (m_device)
            CSharedDevice::addRef(m_device);
    }
    ~CDeviceRef()
    {
        if (m_device)
            CSharedDevice::release(m_device);
    }
    CDeviceRef(const CDeviceRef&) = delete;
    CDeviceRef& operator=(const CDeviceRef&) = delete;

    explicit operator bool() const { return m_device != nullptr; }
    OVK_DeviceInfo* operator->() const { return m_device; }

private:
    OVK_DeviceInfo* m_device;
};
