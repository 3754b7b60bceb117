// The library's calls to the cloud service: the account's devices, registering, changing and
// deleting a device, and the update check. Calls are made one at a time, since the cloud client
// keeps one service address; results are 1 on success or a mapped result code.
#pragma once

#include "ovkclient.h"

#include <QByteArray>
#include <vector>

struct CloudDeviceEntry;

class CCloudClient
{
public:
    static constexpr int kPort = 15010;
    // Where the update check asks: a setting of the global config.ini (empty: not configured).
    static constexpr const char* kUpdateServerKey = "Cloud/UpdateServer";
    // Stands in the address field of a device registered by cloud serial.
    static constexpr const char* kPlaceholderAddress = "10.254.254.254";

    // Makes the server the target of the account's later calls.
    static int connect(const char* server);
    // The account's devices into entries.
    static int listDevices(const OVK_UserInfo& account, std::vector<CloudDeviceEntry>& entries);
    static int addDevice(const OVK_DeviceInfo& device, const OVK_UserInfo& account);
    // Name, user name and password of device become those of the cloud serial's device.
    static int changeDevice(const char* cloudSerial, const OVK_DeviceInfo& device,
                            const OVK_UserInfo& account);
    static int deleteDevice(const char* cloudSerial, const OVK_UserInfo& account);
    // The caller's 1184-byte buffer in and out; -1 on failure, else the offer flag.
    static int checkUpdate(char* buffer);
};
