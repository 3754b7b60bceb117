#include "ccloudclient.h"

#include "capphome.h"
#include "ctiming.h"
#include "mapclouderror.h"
#include "rqcloud.h"

#include <QSettings>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

namespace {

std::mutex g_mutex;
// The server of the account's last successful connection; the update check, which points the
// client elsewhere, points it back.
QByteArray g_accountServer;

// A text into a field of the cloud records: cut to the field's width, the rest zero.
template <size_t N> void putText(char (&field)[N], const char* text)
{
    std::memset(field, 0, N);
    if (text)
        std::strncpy(field, text, N);
}

template <size_t N> QByteArray fieldText(const char (&field)[N])
{
    return QByteArray(field, qsizetype(strnlen(field, N)));
}

int mapped(int result)
{
    return result > 0 ? 1 : mapCloudError(result);
}

int timeoutMs()
{
    return CTiming::instance().cloudTimeoutMs;
}

// Copies a field of the update answer back into the caller's buffer, as strncpy does: it stops
// at a zero byte and zero-fills the rest.
void copyBack(char* to, const char* from, size_t width)
{
    std::strncpy(to, from, width);
}

} // namespace

int CCloudClient::connect(const char* server)
{
    std::lock_guard lock(g_mutex);
    const int result = RQCloudClient_Init(server, PORT, timeoutMs());
    if (result > 0)
        g_accountServer = server;
    return mapped(result);
}

int CCloudClient::listDevices(const OVK_UserInfo& account, std::vector<CloudDeviceEntry>& entries)
{
    std::vector<CloudDeviceEntry> list(RQCLOUD_MAX_DEVICES);
    std::memset(list.data(), 0, list.size() * sizeof(CloudDeviceEntry));
    int result;
    {
        std::lock_guard lock(g_mutex);
        result = RQCloudClient_GetDeviceByUserName(list.data(), fieldText(account.Name).constData(),
                                                   fieldText(account.Password).constData());
    }
    if (result < 0)
        return mapCloudError(result);
    list.resize(std::min<size_t>(size_t(result), list.size()));
    entries = std::move(list);
    return 1;
}

int CCloudClient::addDevice(const OVK_DeviceInfo& device, const OVK_UserInfo& account)
{
    CloudDeviceAddInfo info;
    std::memset(&info, 0, sizeof info);
    putText(info.CloudID, fieldText(device.CloudID).constData());
    putText(info.Name, fieldText(device.Name).constData());
    putText(info.Address, PLACEHOLDER_ADDRESS);
    char port[16];
    std::snprintf(port, sizeof port, "%d", device.Port);
    putText(info.Port, port);
    putText(info.UserName, fieldText(device.UserName).constData());
    putText(info.Password, fieldText(device.Password).constData());
    std::lock_guard lock(g_mutex);
    return mapped(RQCloudClient_AddDevice(info, fieldText(account.Name).constData(),
                                          fieldText(account.Password).constData()));
}

int CCloudClient::changeDevice(const char* cloudSerial, const OVK_DeviceInfo& device,
                               const OVK_UserInfo& account)
{
    CloudDeviceEntry entry;
    std::memset(&entry, 0, sizeof entry);
    putText(entry.CloudID, cloudSerial);
    putText(entry.Name, fieldText(device.Name).constData());
    putText(entry.UserName, fieldText(device.UserName).constData());
    putText(entry.Password, fieldText(device.Password).constData());
    std::lock_guard lock(g_mutex);
    return mapped(RQCloudClient_ChangeDevInfo(&entry, fieldText(account.Name).constData(),
                                              fieldText(account.Password).constData()));
}

int CCloudClient::deleteDevice(const char* cloudSerial, const OVK_UserInfo& account)
{
    std::lock_guard lock(g_mutex);
    return mapped(RQCloudClient_DeleteDevice(cloudSerial, fieldText(account.Name).constData(),
                                             fieldText(account.Password).constData()));
}

int CCloudClient::checkUpdate(char* buffer)
{
    if (!buffer)
        return -1;
    const QSettings settings(CAppHome::globalSettingsFile(), QSettings::IniFormat);
    const QByteArray server = settings.value(QLatin1String(UPDATE_SERVER_KEY)).toString().toUtf8();

    auto answer = std::make_unique<CloudUpdateAnswer>();
    std::memset(answer.get(), 0, sizeof *answer);
    std::memcpy(answer->Version, buffer, sizeof answer->Version);
    auto request = std::make_unique<CloudUpdateRequest>();
    std::memset(request.get(), 0, sizeof *request);
    putText(request->Product, "1");
    putText(request->Build, "2015-06-23-15");

    int result;
    {
        std::lock_guard lock(g_mutex);
        RQCloudClient_Init(server.constData(), PORT, timeoutMs());
        result = RQCloudClient_TestUpdate(answer.get(), request.get(), 1);
        if (!g_accountServer.isEmpty())
            RQCloudClient_Init(g_accountServer.constData(), PORT, timeoutMs());
    }
    if (result < 0)
        return -1;
    copyBack(buffer + 32, answer->UpdateText, sizeof answer->UpdateText);
    copyBack(buffer + 160, answer->Description, sizeof answer->Description);
    copyBack(buffer, answer->Version, sizeof answer->Version);
    return answer->Result;
}
