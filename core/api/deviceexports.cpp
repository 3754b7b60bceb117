// The device and group exports: the local device list and its groups, read, added, edited and
// removed through the data centre.
#include "ccloudclient.h"
#include "cdatacenter.h"
#include "cdeviceidentity.h"
#include "cdevicekinds.h"
#include "fixedtext.h"
#include "ovkclient.h"

#include <cstring>
#include <mutex>
#include <optional>

namespace {

// The logged-in cloud account, or none for a local user.
std::optional<OVK_UserInfo> cloudAccount()
{
    const OVK_UserInfo user = CDataCenter::instance()->loggedInUser();
    // Only the value 1 counts as a cloud login. With any other value the add, edit and remove
    // exports skip the cloud service and work on the local list alone.
    if (user.cloudAccount != 1)
        return std::nullopt;
    return user;
}

// False stands for both a missing device and a null target, and the target is then left untouched.
// Each caller turns false into its own error code.
bool copyDeviceOut(const std::optional<OVK_DeviceInfo>& device, OVK_DeviceInfo* out)
{
    if (!device || !out)
        return false;
    *out = *device;
    return true;
}

} // namespace

// The count is read as the room in the array and rewritten as the number of groups copied. With
// room for 3 and 5 groups in the list, 3 are copied and 3 is returned, so a full array may mean
// that more groups exist.
OVK_API int32_t OVK_CALL OVK_Client_GetGroupList(OVK_DeviceGroupInfo* groups, int32_t* count)
{
    if (!groups || !count || *count <= 0)
        return OVK_ERR_INVALID_ARG;
    CDataCenter* center = CDataCenter::instance();
    // The walk takes several calls, and nextGroup() is not told where it stands. Holding the data
    // lock from the first step to the last keeps other holders of that lock from changing the list
    // midway.
    std::lock_guard lock(center->dataLock());
    int copied = 0;
    for (std::optional<OVK_DeviceGroupInfo> g = center->firstGroup(); g && copied < *count;
         g = center->nextGroup())
        groups[copied++] = *g;
    *count = copied;
    return copied;
}

OVK_API int32_t OVK_CALL OVK_Client_AddGroup(const char* name)
{
    if (!name)
        return OVK_ERR_INVALID_ARG;
    OVK_DeviceGroupInfo group;
    fixedtext::write(group.Name, name);
    return CDataCenter::instance()->addGroup(&group);
}

OVK_API int32_t OVK_CALL OVK_Client_RemoveGroup(int32_t id)
{
    // This answers plain 1 or 0, not the named result codes that most lookups here use.
    return CDataCenter::instance()->removeGroup(id) ? 1 : 0;
}

OVK_API int32_t OVK_CALL OVK_Client_GetGroupInfo(int32_t id, OVK_DeviceGroupInfo* out)
{
    const std::optional<OVK_DeviceGroupInfo> group = CDataCenter::instance()->findGroup(id);
    // An unknown group and a null target give the same answer, and nothing is written in either
    // case.
    if (!group || !out)
        return OVK_NOTHING;
    *out = *group;
    return OVK_SUCCESS;
}

OVK_API int32_t OVK_CALL OVK_Client_GetLocalDeviceList(int32_t groupId, OVK_DeviceInfo* devices,
                                                       int32_t* count)
{
    if (!devices || !count || *count <= 0)
        return OVK_ERR_INVALID_ARG;
    CDataCenter* center = CDataCenter::instance();
    std::lock_guard lock(center->dataLock());
    int copied = 0;
    // Only devices of the wanted group use up room. With room for 2, group 5 wanted and four
    // devices in groups 5, 7, 5, 5, the first and third are copied and the loop stops at the
    // fourth.
    for (int id : center->deviceIds()) {
        if (copied >= *count)
            break;
        const std::optional<OVK_DeviceInfo> device = center->findDevice(id);
        if (device && device->GroupID == groupId)
            devices[copied++] = *device;
    }
    *count = copied;
    return copied;
}

OVK_API int32_t OVK_CALL OVK_Client_GetDeviceInfo(int32_t id, OVK_DeviceInfo* out)
{
    // Checking the target first leaves a missing device as the only reason for OVK_ERR_NOT_EXIST
    // below.
    if (!out)
        return OVK_ERR_INVALID_ARG;
    return copyDeviceOut(CDataCenter::instance()->findDevice(id), out) ? OVK_SUCCESS
                                                                       : OVK_ERR_NOT_EXIST;
}

OVK_API int32_t OVK_CALL OVK_Client_GetDeviceByID(const char* key, OVK_DeviceInfo* out)
{
    return copyDeviceOut(CDataCenter::instance()->findDeviceByID(key), out) ? OVK_SUCCESS
                                                                            : OVK_NOTHING;
}

OVK_API int32_t OVK_CALL OVK_Client_GetFirstDevice(OVK_DeviceInfo* out, int32_t)
{
    return copyDeviceOut(CDataCenter::instance()->firstDevice(), out) ? OVK_SUCCESS : OVK_NOTHING;
}

// The caller passes no position, so the walk depends on an earlier OVK_Client_GetFirstDevice and
// ends at OVK_NOTHING. The unnamed argument is ignored.
OVK_API int32_t OVK_CALL OVK_Client_GetNextDevice(OVK_DeviceInfo* out, int32_t)
{
    return copyDeviceOut(CDataCenter::instance()->nextDevice(), out) ? OVK_SUCCESS : OVK_NOTHING;
}

OVK_API int32_t OVK_CALL OVK_Client_AddDeviceByIP(const char* address, int32_t port,
                                                  const char* user, const char* password,
                                                  int32_t vendor, const char* name, int32_t groupId)
{
    CDataCenter* center = CDataCenter::instance();
    // The limit is tested before the arguments are looked at, so a full list gives this answer
    // whatever was passed, and nothing is added.
    if (center->deviceCount() >= CDataCenter::kMaxDevices)
        return OVK_SUCCESS_AFTER_RESTART;
    OVK_DeviceInfo device;
    // Without a name the device is listed under its address. A null user leaves the new record's
    // default user name in place.
    fixedtext::write(device.Name, name ? name : address);
    if (user)
        fixedtext::write(device.UserName, user);
    fixedtext::write(device.Password, password);
    device.LoginType = OVK_LOGIN_BY_ADDRESS;
    device.Port = port;
    device.Vendor = vendor;
    device.GroupID = groupId;
    fixedtext::write(device.Address, address);
    // The check needs the filled record, so it comes after the vendor and login type are set, and
    // before addDevice() so that an unknown kind never enters the list.
    if (CDeviceKinds::unknownIn(device) != CDeviceKinds::Unknown::None)
        return OVK_ERR_UNKNOWN_KIND;
    return center->addDevice(&device);
}

OVK_API int32_t OVK_CALL OVK_Client_AddDeviceByID(const char* key, const char* user,
                                                  const char* password, int32_t vendor,
                                                  const char* name, int32_t groupId)
{
    CDataCenter* center = CDataCenter::instance();
    if (center->deviceCount() >= CDataCenter::kMaxDevices)
        return OVK_SUCCESS_AFTER_RESTART;
    // The key is split into a serial and a MAC. The serial becomes the cloud ID and the fallback
    // name; the MAC is used only if the device is also found on the LAN.
    const std::optional<CDataCenter::DeviceKey> parts = CDataCenter::splitDeviceKey(key);
    if (!parts)
        return OVK_ERR_INVALID_ARG;
    OVK_DeviceInfo device;
    fixedtext::write(device.Name, name ? name : parts->serial.constData());
    fixedtext::write(device.CloudID, parts->serial.constData());
    if (user)
        fixedtext::write(device.UserName, user);
    fixedtext::write(device.Password, password);
    device.LoginType = OVK_LOGIN_BY_CLOUD_ID;
    device.Vendor = vendor;
    device.GroupID = groupId;
    if (CDeviceKinds::unknownIn(device) != CDeviceKinds::Unknown::None)
        return OVK_ERR_UNKNOWN_KIND;
    // The cloud comes before the local list: a result of 0 or less is returned as it is, and the
    // device is not added locally.
    if (const std::optional<OVK_UserInfo> account = cloudAccount()) {
        const int registered = CCloudClient::addDevice(device, *account);
        if (registered <= 0)
            return registered;
    }
    OVK_LanDeviceInfo lan;
    // The LAN lookup uses the whole key, not just the serial. On a match the record gains address,
    // port and MAC, and its login type changes from cloud ID to automatic; otherwise it stays
    // reachable by cloud ID only.
    if (center->findLanDevice(QByteArray(key), &lan) == 1) {
        fixedtext::copyField(device.Address, sizeof device.Address, lan.IP, sizeof lan.IP);
        device.Port = lan.Port;
        fixedtext::write(device.MAC, parts->mac.constData());
        device.LoginType = OVK_LOGIN_AUTO;
    }
    return center->addDevice(&device);
}

OVK_API int32_t OVK_CALL OVK_Client_EditDevice(int32_t id, const OVK_DeviceInfo* edited)
{
    if (!edited)
        return OVK_ERR_INVALID_ARG;
    CDataCenter* center = CDataCenter::instance();
    const std::optional<OVK_DeviceInfo> current = center->findDevice(id);
    if (!current)
        return OVK_NOTHING;
    // Starting from the stored record keeps whatever is not copied below, such as the ID, vendor
    // and MAC, even if the caller's record holds other values there.
    OVK_DeviceInfo device = *current;
    fixedtext::write(device.UserName, edited->UserName);
    fixedtext::write(device.Password, edited->Password);
    fixedtext::write(device.Name, edited->Name);
    fixedtext::write(device.Address, edited->Address);
    fixedtext::write(device.CloudID, edited->CloudID);
    device.LoginType = edited->LoginType;
    device.Port = edited->Port;
    device.GroupID = edited->GroupID;
    if (CDeviceKinds::unknownIn(device) != CDeviceKinds::Unknown::None)
        return OVK_ERR_UNKNOWN_KIND;
    if (const std::optional<OVK_UserInfo> account = cloudAccount()) {
        // For a cloud account the group is dropped before both the cloud call and the local save:
        // an edit asking for group 5 is stored with group 0.
        device.GroupID = 0;
        // The cloud ID from before the edit is passed separately, because the edited record may
        // already carry a new one. A result of 0 or less leaves the local record unchanged.
        const int changed = CCloudClient::changeDevice(current->CloudID, device, *account);
        if (changed <= 0)
            return changed;
    }
    center->editDevice(id, device);
    return OVK_SUCCESS;
}

OVK_API int32_t OVK_CALL OVK_Client_EditDeviceByID(const char* key, const char* user,
                                                   const char* password, const char* name, int32_t)
{
    CDataCenter* center = CDataCenter::instance();
    const std::optional<OVK_DeviceInfo> current = center->findDeviceByID(key);
    if (!current)
        return OVK_NOTHING;
    OVK_DeviceInfo device = *current;
    // A null text leaves its field as it is.
    if (user)
        fixedtext::write(device.UserName, user);
    if (password)
        fixedtext::write(device.Password, password);
    if (name)
        fixedtext::write(device.Name, name);
    // The lookup was by key, so the numeric ID that editDevice() takes comes from the record
    // found. Only the local list is changed here.
    center->editDevice(device.ID, device);
    return OVK_SUCCESS;
}

OVK_API int32_t OVK_CALL OVK_Client_RemoveDevice(int32_t id)
{
    CDataCenter* center = CDataCenter::instance();
    // With a cloud account the device must exist locally, as its cloud ID is needed for the cloud
    // call, and it stays in the list if that call returns 0 or less. Without an account an unknown
    // ID gives OVK_NOTHING instead of OVK_ERR_NOT_EXIST.
    if (const std::optional<OVK_UserInfo> account = cloudAccount()) {
        const std::optional<OVK_DeviceInfo> device = center->findDevice(id);
        if (!device)
            return OVK_ERR_NOT_EXIST;
        char serial[sizeof device->CloudID] = {};
        fixedtext::write(serial, device->CloudID);
        const int deleted = CCloudClient::deleteDevice(serial, *account);
        if (deleted <= 0)
            return deleted;
    }
    return center->removeDevice(id) ? OVK_SUCCESS : OVK_NOTHING;
}

OVK_API int32_t OVK_CALL OVK_Client_SameDevice(const OVK_DeviceInfo* a, const OVK_DeviceInfo* b)
{
    // A null on either side counts as not the same, so the comparison is only reached with two
    // records.
    return a && b && CDeviceIdentity::same(*a, *b) ? 1 : 0;
}

OVK_API int32_t OVK_CALL OVK_Client_RemoveDeviceByID(const char* key)
{
    // Works on the data centre alone, with no cloud call as in the removal by numeric ID.
    return CDataCenter::instance()->removeDeviceByID(key) ? OVK_SUCCESS : OVK_NOTHING;
}

OVK_API int32_t OVK_CALL OVK_Client_RemoveAllDevice()
{
    CDataCenter::instance()->removeAllDevices();
    // Success is the answer even if the list was already empty.
    return OVK_SUCCESS;
}
