// The numbers of removed devices, each with what tells its device apart (OVK_SameDevice). Stores
// of the user's folder name a device by its number (recordings, views, tours): a device added
// again gets its number back, and no other device is ever given it, so those rows come back with
// their device and only with it.
//
// In devices.db the table RemovedDevices; a row goes in with the removal of its device and out
// with its return, in the statements that remove or add the device.
#pragma once

#include "ovkclient.h"

#include <QSqlDatabase>
#include <map>
#include <optional>

class CRemovedDevices
{
public:
    static void createTable(QSqlDatabase& db);
    // Notes the device row of that number as removed; run before the row is deleted.
    static void keep(QSqlDatabase& db, int id);
    // The number the device had when it was removed, while no listed device holds it; the newest
    // removal when it was removed under several numbers.
    static std::optional<int> numberOf(QSqlDatabase& db, const OVK_DeviceInfo& device);
    // Whether the number is a removed device's that is not this device.
    static bool heldByOther(QSqlDatabase& db, int id, const OVK_DeviceInfo& device);
    // The device of that number is listed again.
    static void release(QSqlDatabase& db, int id);

    // The same rule for a list kept in memory only.
    using Identities = std::map<int, OVK_DeviceInfo>;
    template <typename Listed>
    static std::optional<int> numberOf(const Identities& removed, const OVK_DeviceInfo& device,
                                       const Listed& listed)
    {
        for (auto it = removed.rbegin(); it != removed.rend(); ++it)
            if (!listed(it->first) && matches(it->second, device))
                return it->first;
        return std::nullopt;
    }

private:
    static bool matches(const OVK_DeviceInfo& removed, const OVK_DeviceInfo& device);
};
