// The user side of the data centre: login, the user data folder and the reload of a user's data.
#include "capphome.h"
#include "cclientcontext.h"
#include "ccloudclient.h"
#include "cdatacenter.h"
#include "cdeviceinfomanager.h"
#include "cdeviceprobe.h"
#include "cframeparts.h"
#include "ctiming.h"
#include "cuserdatafolder.h"
#include "cuserinfomanager.h"
#include "fixedtext.h"
#include "messagecodes.h"
#include "rqcloud.h"

#include <QDir>
#include <cstring>

namespace {

void callIfSet(const std::function<void()>& load)
{
    if (load)
        load();
}

} // namespace

// The name becomes the last part of the user's folder path in userDataDir, so it has to stay a
// single path component: separators, "." and "..", control characters and an empty name are
// refused.
bool CDataCenter::isSafeUserName(const char* name)
{
    if (!name || !*name)
        return false;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
        return false;
    // Bytes are compared unsigned, so letters above 0x7f pass; as negative signed chars they would
    // fail the test against 0x20.
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(name); *c; ++c) {
        if (*c == '/' || *c == '\\' || *c < 0x20 || *c == 0x7f)
            return false;
    }
    return true;
}

std::optional<OVK_UserInfo> CDataCenter::findUser(const char* name)
{
    return CUserInfoManager::instance().findUser(name);
}

OVK_UserInfo CDataCenter::loggedInUser()
{
    std::lock_guard lock(m_userMutex);
    return m_user;
}

int CDataCenter::userRight(int bit)
{
    std::lock_guard lock(m_userMutex);
    // The bit is taken modulo 32, which keeps the shift defined: with Right 65535, bits 0 to 15
    // give 1, bit 16 gives 0 and bit 32 reads bit 0 again.
    return (uint32_t(m_user.Right) >> (unsigned(bit) % 32u)) & 1u;
}

void CDataCenter::userDataDir(const OVK_UserInfo& user)
{
    {
        std::lock_guard lock(m_userMutex);
        m_user = user;
    }
    CDeviceInfoManager::setCloudAccount(user.cloudAccount == 1);
    const char* kind = user.cloudAccount == 0   ? "users"
                       : user.cloudAccount == 1 ? "cloudusers"
                                                : nullptr;
    const QString home = CAppHome::path();
    // An account kind other than 0 or 1, or no home folder, leaves the data folder empty instead
    // of pointing at the earlier user's.
    if (!kind || home.isEmpty()) {
        CUserDataFolder::set(QString());
        return;
    }
    // A local user "anna" gets data/users/anna under the home folder and a cloud account of that
    // name data/cloudusers/anna, so the two do not share files.
    CUserDataFolder::set(home + QStringLiteral("/data/") + QLatin1String(kind) + QLatin1Char('/') +
                         QString::fromLocal8Bit(fixedtext::bytes(user.Name)));
}

int CDataCenter::loginLocal(const char* name, const char* password)
{
    if (!isSafeUserName(name) || !password)
        return OVK_ERR_INVALID_ARG;
    const std::optional<OVK_UserInfo> user = findUser(name);
    if (!user)
        return OVK_ERR_USER_NOT_EXIST;
    if (std::strcmp(fixedtext::bytes(user->Password).constData(), password) != 0)
        return OVK_ERR_INVALID_PASSWORD;
    // The password has been checked by now, so a wrong one fails even for the current user; a
    // right one leaves the user's loaded data alone.
    if (fixedtext::bytes(loggedInUser().Name) == fixedtext::bytes(user->Name))
        return OVK_SUCCESS;
    OVK_UserInfo loggedIn = *user;
    loggedIn.cloudAccount = 0;
    userDataDir(loggedIn);
    restartReload();
    return OVK_SUCCESS;
}

int CDataCenter::loginCloud(const char* name, const char* password, const char* server)
{
    if (!server || !isSafeUserName(name) || !password)
        return OVK_ERR_INVALID_ARG;
    const int connected = CCloudClient::connect(server);
    if (connected <= 0)
        return connected;

    OVK_UserInfo account;
    account.ID = 2;
    fixedtext::write(account.Name, name);
    fixedtext::write(account.Password, password);
    account.cloudAccount = 1;
    account.Type = 1;
    account.Right = 65535;

    // The list is fetched before userDataDir runs, so a connection or listing that fails leaves
    // the earlier user and folder in place.
    std::vector<CloudDeviceEntry> entries;
    const int listed = CCloudClient::listDevices(account, entries);
    if (listed <= 0)
        return listed;

    // Switching the account first sets the cloud flag, under which CDeviceInfoManager::addDevice
    // keeps a device in memory and writes no row.
    userDataDir(account);
    importCloudDevices(entries);
    restartReload();
    return OVK_SUCCESS;
}

// The list in memory becomes the account's: what an earlier user left there goes first.
void CDataCenter::importCloudDevices(const std::vector<CloudDeviceEntry>& entries)
{
    removeAllDevices();
    for (const CloudDeviceEntry& entry : entries) {
        OVK_DeviceInfo device;
        // The cloud's texts may fill their fields without a terminator; the account's texts are
        // UTF-8.
        fixedtext::writeUtf8(device.CloudID, fixedtext::text(entry.CloudID));
        fixedtext::writeUtf8(device.Name, fixedtext::text(entry.Name));
        fixedtext::writeUtf8(device.UserName, fixedtext::text(entry.UserName));
        fixedtext::writeUtf8(device.Password, fixedtext::text(entry.Password));
        device.DeviceType = 2;
        device.LoginType = OVK_LOGIN_BY_CLOUD_ID;
        device.GroupID = 0;
        device.fromCloudAccount = 1;
        addDevice(&device);
    }
}

// Requests are merged: while a loop is active a call just raises m_reloadAgain, so three requests
// during one reload cause one further run, not three.
void CDataCenter::restartReload()
{
    std::lock_guard lock(m_reloadMutex);
    m_reloadAgain = true;
    if (m_reloadActive || m_stopping)
        return;
    m_reloadActive = true;
    // A run that has just left its loop may still be ending its thread.
    if (m_reloadThread.joinable())
        m_reloadThread.join();
    m_reloadThread = std::thread([this] { reloadLoop(); });
}

bool CDataCenter::reloadPending()
{
    std::lock_guard lock(m_reloadMutex);
    return m_reloadActive;
}

void CDataCenter::reloadLoop()
{
    for (;;) {
        {
            std::lock_guard lock(m_reloadMutex);
            if (!m_reloadAgain || m_stopping) {
                // Cleared under the same lock as the flag test, so a request either is seen by
                // this loop or finds it inactive and starts a new thread.
                m_reloadActive = false;
                return;
            }
            // Lowered before reload runs; a request made during the run raises it again and gets a
            // pass of its own.
            m_reloadAgain = false;
        }
        reload();
    }
}

void CDataCenter::reload()
{
    {
        std::lock_guard lock(m_dataLock);
        // Groups come before devices, since loadDevices checks a device's group against the groups
        // in memory.
        CDeviceInfoManager::instance().loadGroups();
        scheduleLogins();
        const CFrameParts& parts = CFrameParts::instance();
        for (const auto* load :
             {&parts.loadViewProjects, &parts.loadTourProjects, &parts.loadLibrarySettings,
              &parts.loadRecordPlans, &parts.loadAlarmSettings}) {
            if (m_stopping)
                return;
            callIfSet(*load);
        }
    }
    if (!m_stopping && CClientContext::exists())
        CClientContext::instance().notifyGui(OVK_MSG_VIDEO, Row::Video::kUserDataLoaded, -1, -1,
                                             -1);
}

void CDataCenter::scheduleLogins()
{
    // A device this run's login module is logging in or has logged in (one just added) keeps
    // its record.
    CDeviceInfoManager::instance().loadDevices(
        [this](int id) { return deviceLoginState(id) != 0; });
    std::vector<int> now;
    std::vector<int> later;
    const int pingMs = CTiming::instance().reloadPingMs;
    for (int id : deviceIds()) {
        if (m_stopping)
            return;
        // A device that is gone since deviceIds was read is skipped.
        char address[sizeof(OVK_DeviceInfo::Address)];
        if (const std::optional<OVK_DeviceInfo> device = findDevice(id))
            fixedtext::write(address, device->Address);
        else
            continue;
        (CDeviceProbe::answers(address, pingMs) ? now : later).push_back(id);
    }
    // Devices that answered the probe are queued ahead of the silent ones, whatever their order in
    // the list.
    for (int id : now)
        queueLoginNow(id);
    for (int id : later)
        queueLoginLater(id);
}
