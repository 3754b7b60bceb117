// Reference counting of the device records that the device store shares with the modules: the
// store's map holds one reference, a module that keeps a record across threads takes another, and
// a removed record is freed by its last holder.
#pragma once

#include "ovkclient.h"

class CSharedDevice
{
public:
    // A record entering the store's map: count 1 (the map's reference), not removed.
    static void initShared(OVK_DeviceInfo* device);
    static void addRef(OVK_DeviceInfo* device);
    // Drops one reference; frees the record when it is marked removed and none is left.
    static void release(OVK_DeviceInfo* device);
    // The store deletes the device: marks it removed and drops the map's reference.
    static void markRemoved(OVK_DeviceInfo* device);
};
