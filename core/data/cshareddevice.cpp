/*
 * Counts references with atomic operations on the record's plain fields; reaching zero frees a
 * record only once it is marked removed.
 */
#include "cshareddevice.h"

#include <atomic>

void CSharedDevice::initShared(OVK_DeviceInfo* device)
{
    device->refCount = 1;
    device->removed = 0;
}

void CSharedDevice::addRef(OVK_DeviceInfo* device)
{
    std::atomic_ref<int32_t>(device->refCount).fetch_add(1);
}

void CSharedDevice::release(OVK_DeviceInfo* device)
{
    const int32_t left = std::atomic_ref<int32_t>(device->refCount).fetch_sub(1) - 1;
    if (left == 0 && std::atomic_ref<uint8_t>(device->removed).load())
        delete device;
}

void CSharedDevice::markRemoved(OVK_DeviceInfo* device)
{
    // The mark must precede the release, or the last holder could reach zero without seeing it and
    // leave the record allocated.
    std::atomic_ref<uint8_t>(device->removed).store(1);
    release(device);
}
