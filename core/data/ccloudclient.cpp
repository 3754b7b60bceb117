/*
 * Wraps the cloud client's calls so that they run one at a time under a single mutex and answer
 * with mapped results. The account calls go to whatever server the client was last pointed at, so
 * connect comes first. Texts are copied into zeroed fixed-size structures before the lock is
 * taken. The update check borrows the same client, points it at another server and then back to
 * the account's.
 */
#include "ccloudclient.h"

#include "capphome.h"
#include "ctiming.h"
#include "fixedtext.h"
#include "mapclouderror.h"
#include "rqcloud.h"

#include <QSettings>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

namespace {

// Also guards g_accountServer, which connect writes and checkUpdate reads.
std::mutex g_cloudMutex;
// The server of the account's last successful connection; the update check, which points the
// client elsewhere, points it back.
QByteArray g_accountServer;

// Any positive result becomes 1; zero and negative ones go through mapCloudError.
int mapped(int result)
{
    return result > 0 ? 1 : mapCloudError(result);
}

int timeoutMs()
{
    return CTiming::instance().cloudTimeoutMs;
}

} // namespace

int CCloudClient::connect(const char* server)
{
    std::lock_guard lock(g_cloudMutex);
    const int result = RQCloudClient_Init(server, kPort, timeoutMs());
    // Kept only on success, so after a failed connect checkUpdate still goes back to the last
    // server that worked.
    if (result > 0)
        g_accountServer = server;
    return mapped(result);
}

int CCloudClient::listDevices(const OVK_UserInfo& account, std::vector<CloudDeviceEntry>& entries)
{
    // The call is given no length, so the list has the full RQCLOUD_MAX_DEVICES entries from the
    // start.
    std::vector<CloudDeviceEntry> list(RQCLOUD_MAX_DEVICES);
    std::memset(list.data(), 0, list.size() * sizeof(CloudDeviceEntry));
    int result;
    {
        std::lock_guard lock(g_cloudMutex);
        result = RQCloudClient_GetDeviceByUserName(list.data(),
                                                   fixedtext::bytes(account.Name).constData(),
                                                   fixedtext::bytes(account.Password).constData());
    }
    // Zero is no error here but an account without devices, which is why mapped is not used.
    if (result < 0)
        return mapCloudError(result);
    // The count is cut to the size of the list: 3 keeps three entries, and a count above the
    // maximum keeps the maximum.
    list.resize(std::min<size_t>(size_t(result), list.size()));
    // Replaced only on success; after an error the caller's entries are as they were.
    entries = std::move(list);
    return 1;
}

int CCloudClient::addDevice(const OVK_DeviceInfo& device, const OVK_UserInfo& account)
{
    CloudDeviceAddInfo info;
    std::memset(&info, 0, sizeof info);
    fixedtext::writeWide(info.CloudID, fixedtext::bytes(device.CloudID).constData());
    fixedtext::writeWide(info.Name, fixedtext::bytes(device.Name).constData());
    fixedtext::writeWide(info.Address, kPlaceholderAddress);
    // The port travels as text; 16 bytes hold any 32-bit int with its sign and terminator.
    char port[16];
    std::snprintf(port, sizeof port, "%d", device.Port);
    fixedtext::writeWide(info.Port, port);
    fixedtext::writeWide(info.UserName, fixedtext::bytes(device.UserName).constData());
    fixedtext::writeWide(info.Password, fixedtext::bytes(device.Password).constData());
    std::lock_guard lock(g_cloudMutex);
    return mapped(RQCloudClient_AddDevice(info, fixedtext::bytes(account.Name).constData(),
                                          fixedtext::bytes(account.Password).constData()));
}

int CCloudClient::changeDevice(const char* cloudSerial, const OVK_DeviceInfo& device,
                               const OVK_UserInfo& account)
{
    CloudDeviceEntry entry;
    std::memset(&entry, 0, sizeof entry);
    fixedtext::writeWide(entry.CloudID, cloudSerial);
    fixedtext::writeWide(entry.Name, fixedtext::bytes(device.Name).constData());
    fixedtext::writeWide(entry.UserName, fixedtext::bytes(device.UserName).constData());
    fixedtext::writeWide(entry.Password, fixedtext::bytes(device.Password).constData());
    std::lock_guard lock(g_cloudMutex);
    return mapped(RQCloudClient_ChangeDevInfo(&entry, fixedtext::bytes(account.Name).constData(),
                                              fixedtext::bytes(account.Password).constData()));
}

int CCloudClient::deleteDevice(const char* cloudSerial, const OVK_UserInfo& account)
{
    std::lock_guard lock(g_cloudMutex);
    return mapped(RQCloudClient_DeleteDevice(cloudSerial,
                                             fixedtext::bytes(account.Name).constData(),
                                             fixedtext::bytes(account.Password).constData()));
}

int CCloudClient::checkUpdate(char* buffer)
{
    if (!buffer)
        return -1;
    const QSettings settings(CAppHome::globalSettingsFile(), QSettings::IniFormat);
    const QByteArray server = settings.value(QLatin1String(kUpdateServerKey)).toString().toUtf8();

    auto answer = std::make_unique<CloudUpdateAnswer>();
    std::memset(answer.get(), 0, sizeof *answer);
    // The buffer's first bytes carry the caller's version in and are overwritten at the end, so
    // they are read first.
    std::memcpy(answer->Version, buffer, sizeof answer->Version);
    auto request = std::make_unique<CloudUpdateRequest>();
    std::memset(request.get(), 0, sizeof *request);
    fixedtext::writeWide(request->Product, "1");
    fixedtext::writeWide(request->Build, "2015-06-23-15");

    int result;
    {
        // One lock spans the switch to the update server, the question and the switch back;
        // otherwise an account call could reach the update server in between.
        std::lock_guard lock(g_cloudMutex);
        RQCloudClient_Init(server.constData(), kPort, timeoutMs());
        result = RQCloudClient_TestUpdate(answer.get(), request.get(), 1);
        // Before a first successful connect there is no account server to return to, and the
        // client stays on the update server until connect is called.
        if (!g_accountServer.isEmpty())
            RQCloudClient_Init(g_accountServer.constData(), kPort, timeoutMs());
    }
    if (result < 0)
        return -1;
    // The answer lies at fixed offsets: version at 0, update text at 32, description at 160. A
    // negative result has returned before this, with the buffer unchanged.
    fixedtext::writeWide(buffer + 32, sizeof answer->UpdateText, answer->UpdateText);
    fixedtext::writeWide(buffer + 160, sizeof answer->Description, answer->Description);
    fixedtext::writeWide(buffer, sizeof answer->Version, answer->Version);
    return answer->Result;
}
