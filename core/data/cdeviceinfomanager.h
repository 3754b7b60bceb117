// The logged-in user's device list and device groups: the file devices.db (tables Devices and
// Groups) mirrored in two maps from which the library reads, and the device dump. While the user
// is a cloud account the lists live in memory only.
#pragma once

#include "cdevicedump.h"
#include "cremoveddevices.h"
#include "ovkclient.h"

#include <QObject>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

class CSqlStore;

class CDeviceInfoManager : public QObject
{
    Q_OBJECT

public:
    static constexpr const char* kFileName = "devices.db";
    static constexpr const char* kDefaultGroup = "Default Group";

    // The process's store, made at the first call.
    static CDeviceInfoManager& instance();
    // A store on devices.db of the user data folder; the cloud-account flag of this moment decides
    // whether it ever uses the file.
    CDeviceInfoManager();
    ~CDeviceInfoManager() override;

    // Set at each user login: whether the logged-in user is a cloud account.
    static void setCloudAccount(bool cloud);
    static bool cloudAccount();

    // Records are the caller's; adding writes the new ID back into them.
    bool addDevice(OVK_DeviceInfo* device);
    bool addGroup(OVK_DeviceGroupInfo* group);
    bool updateDevice(const OVK_DeviceInfo* device);
    // Runs change on the stored record under the device lock; its ID, reference count and removed
    // flag stay the store's. False when the device is unknown. In memory only.
    bool changeDevice(int id, const std::function<void(OVK_DeviceInfo&)>& change);
    // Writes the stored record as it now stands to the file.
    bool saveDevice(int id);
    bool removeDevice(int id);
    // The same, unless the record names a login session: false then, and nothing is removed.
    bool removeLoggedOutDevice(int id);
    bool removeGroup(int id);
    // A record whose ID holdsSession names stays as it is in place of its row: the row names no
    // login session and may not hold yet what the login learnt. A row of a group the group list
    // lacks is listed in the default group: load the groups first.
    bool loadDevices(const std::function<bool(int)>& holdsSession = {});
    bool loadGroups();

    // Guards the device map and cursor and the fields of the records in the map: a record is read
    // or changed only while it is held.
    std::recursive_mutex& deviceLock() { return m_deviceLock; }
    // The same for the group map, its cursor and the group records.
    std::recursive_mutex& groupLock() { return m_groupLock; }

    // Lookups return records of the map (shared, see CSharedDevice), or null; their fields are the
    // device lock's, a group's the group lock's.
    OVK_DeviceInfo* findDevice(int id);
    OVK_DeviceInfo* findDeviceByName(const QString& name);
    // Key: cloud serial, underscore, MAC.
    OVK_DeviceInfo* findDeviceByKey(const QString& key);
    // Each vendor layer numbers its logins on its own; vendor -1 takes a device of any vendor.
    OVK_DeviceInfo* findDeviceByHandle(int loginHandle, int vendor = -1);
    OVK_DeviceInfo* deviceAt(int index);
    int deviceCount();
    OVK_DeviceGroupInfo* findGroup(int id);
    OVK_DeviceGroupInfo* findGroupByName(const QString& name);

    // One cursor per list, shared by every caller; it survives the removal of any entry.
    OVK_DeviceInfo* firstDevice();
    OVK_DeviceInfo* nextDevice();
    OVK_DeviceGroupInfo* firstGroup();
    OVK_DeviceGroupInfo* nextGroup();

    // The dump devices.backup in the folder: 0 done, -1 not opened (or no folder).
    int exportDevices(const QString& folder);
    int importDevices(const QString& folder, CDeviceDump::Counts* counts = nullptr);
    // How the newest import went; none before the first import and after one that found no
    // readable dump, so an older import is never told as the newest, and none while another
    // account is logged in than the one that imported: the report names that account's devices.
    std::optional<CDeviceDump::Counts> lastImport();

private:
    bool writeDevice(const QVariantList& values);
    // Takes the record out of the map and its row out of the file; a record that names a login
    // session stays when keepLoggedIn.
    bool erase(int id, bool keepLoggedIn);

    std::map<int, OVK_DeviceInfo*> m_devices;
    std::recursive_mutex m_deviceLock;
    std::map<int, OVK_DeviceGroupInfo*> m_groups;
    std::recursive_mutex m_groupLock;
    // Held by whatever adds to or takes from a list in the file and the map, and by a load from
    // its read of the file to its swap of the map: an entry added between the two would be in the
    // file but gone from the list.
    std::mutex m_deviceListChange;
    // While the user is a cloud account: the devices removed from the list, by their numbers.
    // Held under the device lock.
    CRemovedDevices::Identities m_removed;
    std::mutex m_groupListChange;
    // Key of the entry a cursor returned last; none before the first call and at the end.
    std::optional<int> m_deviceCursor;
    std::optional<int> m_groupCursor;
    // Absent when the store was made while a cloud account was logged in: it never opens a file.
    std::unique_ptr<CSqlStore> m_sql;
    // Imports and the report's readers may run on any threads.
    std::mutex m_importLock;
    std::optional<CDeviceDump::Counts> m_lastImport;
    // The user data folder of the account that imported.
    QString m_importFolder;
};
