/*
 * Gives the rest of the library one object for devices, groups, LAN answers and runtime state.
 * Records live in CDeviceInfoManager and are handed out as copies made under its locks; changes go
 * back through changeDevice and saveDevice. Login states, streams, recordings and LAN answers are
 * kept here in maps, each with its own mutex. Adding a device or moving it to a new address probes
 * that address and queues a login through the registered ILoginControl. Removing one closes it,
 * waits for logoutDone, drops the record and then clears its runtime state.
 */
#include "cdatacenter.h"

#include "cclientcontext.h"
#include "cdeviceinfomanager.h"
#include "cdeviceprobe.h"
#include "cframeparts.h"
#include "clibraryconfig.h"
#include "ctiming.h"
#include "cwndstate.h"
#include "fixedtext.h"
#include "messagecodes.h"

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

// Held while the object is made, freed or told to stop its reload.
std::mutex g_dataCenterMutex;
std::atomic<CDataCenter*> g_dataCenter{nullptr};

// Held over each call into the queue, so the queue's methods must not call setLoginQueue or the
// queueing functions on the same thread: the mutex is not recursive.
std::mutex g_loginQueueMutex;
ILoginControl* g_loginQueue = nullptr;

constexpr int kPreviewWindows = 256;
const QByteArray kAllZeroSerial = QByteArrayLiteral("000000000000");

// Compares at most N characters, so a field filled to its end without a terminator is not read
// past.
template <size_t N> bool sameField(const char (&a)[N], const char (&b)[N])
{
    return strncmp(a, b, N) == 0;
}

CDeviceInfoManager& store()
{
    return CDeviceInfoManager::instance();
}

// A copy of the record a lookup of the store finds, taken while the store's lock that guards it
// is held.
template <typename Lookup>
auto copyUnder(std::recursive_mutex& guard, Lookup lookup)
    -> std::optional<std::remove_pointer_t<decltype(lookup())>>
{
    // The guard is recursive, so a lookup that takes the same lock again on this thread does not
    // block.
    std::lock_guard lock(guard);
    const auto* record = lookup();
    if (!record)
        return std::nullopt;
    return *record;
}

template <typename Lookup> std::optional<OVK_DeviceInfo> copyOf(Lookup lookup)
{
    return copyUnder(store().deviceLock(), lookup);
}

template <typename Lookup> std::optional<OVK_DeviceGroupInfo> groupCopyOf(Lookup lookup)
{
    return copyUnder(store().groupLock(), lookup);
}

} // namespace

CDataCenter* CDataCenter::instance()
{
    // The usual call needs no lock. The pointer is looked at again under the mutex, since another
    // thread may have made the object meanwhile.
    CDataCenter* existing = g_dataCenter.load();
    if (existing)
        return existing;
    std::lock_guard lock(g_dataCenterMutex);
    if (!g_dataCenter.load())
        g_dataCenter = new CDataCenter;
    return g_dataCenter.load();
}

void CDataCenter::destroyInstance()
{
    std::lock_guard lock(g_dataCenterMutex);
    // The pointer is cleared before the destructor runs; an instance() call in that time waits at
    // the mutex and then makes a new object.
    delete g_dataCenter.exchange(nullptr);
}

CDataCenter::CDataCenter() = default;

CDataCenter::~CDataCenter()
{
    // The record folder is written nowhere else.
    CLibraryConfig::instance().saveConfig();
    // Must come before the members go: destroying a std::thread that is still joinable ends the
    // program.
    endReload();
}

void CDataCenter::stopReload()
{
    // Held through the join, so that the object cannot be freed meanwhile. A reload that calls
    // instance() is not blocked, as the pointer is still set and found without the mutex.
    std::lock_guard lock(g_dataCenterMutex);
    if (CDataCenter* existing = g_dataCenter.load())
        existing->endReload();
}

// A reload in progress ends at its next device, so the wait is short.
void CDataCenter::endReload()
{
    {
        // Released before the join, since a reload thread needing this mutex to finish could
        // otherwise never end.
        std::lock_guard lock(m_reloadMutex);
        m_stopping = true;
    }
    // Lets this run twice, first from stopReload and later from the destructor.
    if (m_reloadThread.joinable())
        m_reloadThread.join();
}

std::optional<CDataCenter::DeviceKey> CDataCenter::splitDeviceKey(const char* key)
{
    if (!key)
        return std::nullopt;
    char serial[32] = {};
    char mac[32] = {};
    // The serial ends at the first underscore, and each part takes 31 characters at most. "A1_B2"
    // gives A1 and B2; "A1" and "_B2" give none, because both parts need at least one character.
    if (std::sscanf(key, "%31[^_]_%31s", serial, mac) != 2)
        return std::nullopt;
    return DeviceKey{QByteArray(serial), QByteArray(mac)};
}

QByteArray CDataCenter::lanKeyOf(const OVK_LanDeviceInfo& answer)
{
    const QByteArray serial = fixedtext::bytes(answer.SerialNO);
    const QByteArray mac = fixedtext::bytes(answer.MAC);
    // Vendors keyed by one value get it in both halves, since splitDeviceKey rejects a key with an
    // empty half: an ONVIF answer with serial A1 is kept under "A1_A1".
    switch (answer.Vendor) {
    case OVK_VENDOR_NATIVE:
        return serial + '_' + mac;
    case OVK_VENDOR_ONVIF:
    case OVK_VENDOR_JC:
        return serial + '_' + serial;
    case OVK_VENDOR_DAHUA:
        return mac + '_' + mac;
    default:
        return {};
    }
}

QString CDataCenter::channelKey(int deviceId, int channel)
{
    return QStringLiteral("%1:%2").arg(deviceId).arg(channel);
}

// The result is a copy: changing it does not alter the stored record, which takes changeDevice.
std::optional<OVK_DeviceInfo> CDataCenter::findDevice(int id)
{
    return copyOf([id] { return store().findDevice(id); });
}

std::optional<OVK_DeviceInfo> CDataCenter::findDeviceByName(const QByteArray& name)
{
    const QString text = QString::fromLocal8Bit(name);
    return copyOf([&text] { return store().findDeviceByName(text); });
}

std::optional<OVK_DeviceInfo> CDataCenter::findDeviceByID(const char* key)
{
    const std::optional<DeviceKey> parts = splitDeviceKey(key);
    if (!parts)
        return std::nullopt;
    // Joined again from the parsed parts, so text after a space in the given key does not take
    // part in the lookup.
    const QString text = QString::fromLocal8Bit(parts->serial + '_' + parts->mac);
    return copyOf([&text] { return store().findDeviceByKey(text); });
}

std::optional<OVK_DeviceInfo> CDataCenter::findDeviceByLoginHandle(int loginHandle, int vendor)
{
    return copyOf(
        [loginHandle, vendor] { return store().findDeviceByHandle(loginHandle, vendor); });
}

std::optional<OVK_DeviceInfo> CDataCenter::deviceAt(int position)
{
    return copyOf([position] { return store().deviceAt(position); });
}

std::optional<OVK_DeviceInfo> CDataCenter::firstDevice()
{
    return copyOf([] { return store().firstDevice(); });
}

std::optional<OVK_DeviceInfo> CDataCenter::nextDevice()
{
    return copyOf([] { return store().nextDevice(); });
}

int CDataCenter::deviceCount()
{
    return store().deviceCount();
}

bool CDataCenter::hasAlarmChannel(int deviceId, int kind, int channel)
{
    const std::optional<OVK_DeviceInfo> device = findDevice(deviceId);
    if (!device || channel < 0)
        return false;
    // Channels count from 0: with 16 analog and 2 digital ones, 17 is the last valid number. The
    // sum is made in 64 bits so that large counts cannot overflow.
    const int64_t channels = kind == OVK_ALARM_EXTERNAL_INPUT
                                 ? int64_t(device->AlarmInputChan)
                                 : int64_t(device->AnalogChan) + device->DigitalChan;
    return channel < channels;
}

std::vector<int> CDataCenter::deviceIds()
{
    // Held over the whole walk, so that no removal shifts the positions and makes it skip a
    // device.
    std::lock_guard lock(store().deviceLock());
    std::vector<int> ids;
    for (int i = 0;; ++i) {
        const OVK_DeviceInfo* device = store().deviceAt(i);
        if (!device)
            break;
        ids.push_back(device->ID);
    }
    return ids;
}

bool CDataCenter::changeDevice(int id, const std::function<void(OVK_DeviceInfo&)>& change)
{
    return store().changeDevice(id, change);
}

std::optional<OVK_DeviceGroupInfo> CDataCenter::firstGroup()
{
    return groupCopyOf([] { return store().firstGroup(); });
}

std::optional<OVK_DeviceGroupInfo> CDataCenter::nextGroup()
{
    return groupCopyOf([] { return store().nextGroup(); });
}

std::optional<OVK_DeviceGroupInfo> CDataCenter::findGroup(int id)
{
    return groupCopyOf([id] { return store().findGroup(id); });
}

int CDataCenter::addGroup(OVK_DeviceGroupInfo* group)
{
    if (store().findGroupByName(QString::fromLocal8Bit(fixedtext::bytes(group->Name)))) {
        group->ID = -1;
        return -1;
    }
    // Cleared first, so that the caller gets 0 unless the store sets an id.
    group->ID = 0;
    store().addGroup(group);
    return group->ID;
}

bool CDataCenter::removeGroup(int id)
{
    return store().removeGroup(id);
}

void CDataCenter::setLoginQueue(ILoginControl* queue)
{
    std::lock_guard lock(g_loginQueueMutex);
    g_loginQueue = queue;
}

void CDataCenter::queueLoginNow(int deviceId)
{
    std::lock_guard lock(g_loginQueueMutex);
    if (g_loginQueue)
        g_loginQueue->loginNow(deviceId);
}

void CDataCenter::queueLoginLater(int deviceId)
{
    std::lock_guard lock(g_loginQueueMutex);
    if (g_loginQueue)
        g_loginQueue->loginLater(deviceId);
}

void CDataCenter::queueRelogin(int deviceId)
{
    std::lock_guard lock(g_loginQueueMutex);
    if (g_loginQueue)
        g_loginQueue->relogin(deviceId);
}

void CDataCenter::queueByReachability(int deviceId, const char* address, int timeoutMs)
{
    char copy[sizeof(OVK_DeviceInfo::Address)];
    fixedtext::write(copy, address);
    if (CDeviceProbe::answers(copy, timeoutMs))
        queueLoginNow(deviceId);
    else
        queueLoginLater(deviceId);
}

void CDataCenter::reservePreviewWindow(int deviceId)
{
    CClientContext& context = CClientContext::instance();
    for (int i = 0; i < kPreviewWindows; ++i) {
        // Takes the first window that is idle in every respect: not playing, not opening, without
        // a device and not reserved. When none of the 256 is free, nothing is reserved and the
        // device is added all the same.
        CWndState* window = context.previewWindow(i);
        if (!window || window->playState() != 0 || window->opening() != 0 ||
            window->deviceId() != 0 || window->reserved())
            continue;
        window->setOpening(1);
        window->setReserved(true);
        window->setDeviceId(deviceId);
        window->setChannel(0);
        window->setStream(1);
        return;
    }
}

int CDataCenter::addDevice(OVK_DeviceInfo* device)
{
    if (findDeviceByName(fixedtext::bytes(device->Name))) {
        device->ID = -1;
        return OVK_ERR_NAME_USED;
    }
    // Group 0, the default group, takes devices even before a list of groups was read.
    if (device->GroupID != 0 && !findGroup(device->GroupID))
        return OVK_ERR_GROUP_NOT_EXIST;
    if (!store().addDevice(device))
        return 0;
    // Queued only once the store has the record, because the queue is handed nothing but the id.
    queueByReachability(device->ID, device->Address, CTiming::instance().addPingMs);
    reservePreviewWindow(device->ID);
    return device->ID;
}

int CDataCenter::editDevice(int id, const OVK_DeviceInfo& device, bool relogin)
{
    const std::optional<OVK_DeviceInfo> other = findDeviceByName(fixedtext::bytes(device.Name));
    // A device may keep its own name; only another device's use of it is refused.
    if (other && other->ID != id)
        return -1;
    OVK_DeviceInfo before;
    // The fields without a column are the library's: an edit made from an older copy of the
    // record must not take a login's handle away from it.
    const bool found = changeDevice(id, [&](OVK_DeviceInfo& stored) {
        // Taken inside the change, under the device lock, so the comparison below is with exactly
        // the values that were replaced.
        before = stored;
        stored = device;
        stored.loginStatus = before.loginStatus;
        stored.loginHandle = before.loginHandle;
        stored.connMode = before.connMode;
        stored.fromCloudAccount = before.fromCloudAccount;
    });
    if (!found)
        return -2;
    // A refused save returns with the new values already in memory, and neither queues a login nor
    // notifies the GUI.
    if (!store().saveDevice(id))
        return -3;
    // Only what a login uses counts: a new port queues a relogin, a new name or group alone does
    // not.
    const bool loginChanged = !sameField(before.UserName, device.UserName) ||
                              !sameField(before.Password, device.Password) ||
                              !sameField(before.Address, device.Address) ||
                              !sameField(before.CloudID, device.CloudID) ||
                              before.LoginType != device.LoginType || before.Port != device.Port;
    if (relogin && loginChanged)
        queueRelogin(id);
    CClientContext::instance().notifyGui(OVK_MSG_DEVICE, Row::Device::kEdited, id, 0, 1);
    return 0;
}

void CDataCenter::saveDevice(int id)
{
    store().saveDevice(id);
}

// Closes the device, which has the login module log it out, and waits for that logout.
bool CDataCenter::logOutForRemoval(int deviceId, std::chrono::steady_clock::time_point deadline)
{
    // Only a logout that comes after this request counts for this removal.
    {
        std::lock_guard lock(m_logoutMutex);
        // The entry must exist before the device is closed, since logoutDone ignores a device
        // without one.
        m_logoutAwaited[deviceId] = false;
    }
    // Called without m_logoutMutex, so logoutDone may come from within this very call.
    if (const auto& closeDevice = CFrameParts::instance().closeDevice)
        closeDevice(deviceId);
    std::unique_lock lock(m_logoutMutex);
    // The flag is checked before waiting, so a logout that came before this point is not missed.
    const bool done =
        m_logoutWake.wait_until(lock, deadline, [&] { return m_logoutAwaited[deviceId]; });
    m_logoutAwaited.erase(deviceId);
    return done;
}

void CDataCenter::logoutDone(int deviceId)
{
    {
        std::lock_guard lock(m_logoutMutex);
        auto it = m_logoutAwaited.find(deviceId);
        if (it == m_logoutAwaited.end())
            return;
        it->second = true;
    }
    // One condition variable serves all removals, so every waiter is woken and checks its own
    // device.
    m_logoutWake.notify_all();
}

bool CDataCenter::removeDevice(int id)
{
    // One deadline for all rounds of the loop: a second logout gets only the time the first one
    // left.
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(CTiming::instance().removeLogoutMs);
    // A login that ends after the logout names a session of its own. The record goes only while
    // it names none, or that session would stay open with no record to log it out.
    for (;;) {
        // Read anew in each round, since the handle may have changed. A device that someone else
        // removed in the meantime also ends here with false.
        const std::optional<OVK_DeviceInfo> device = findDevice(id);
        if (!device)
            return false;
        if (device->loginHandle != 0 && !logOutForRemoval(id, deadline))
            return false;
        // A refusal leads back to the top, where the handle of the newer session is found and
        // logged out.
        if (store().removeLoggedOutDevice(id))
            break;
    }
    {
        // Cleared only after the record is gone, so a removal that fails leaves the runtime state
        // in place. The three locks are taken one after another, never nested.
        std::lock_guard lock(m_stateMutex);
        m_loginStates.erase(id);
    }
    // The colon belongs to the prefix: "1:" matches channel "1:0" of device 1 but not "12:0" of
    // device 12.
    const QString prefix = QStringLiteral("%1:").arg(id);
    {
        std::lock_guard lock(m_streamMutex);
        std::erase_if(m_streams, [&](const auto& entry) { return entry.first.startsWith(prefix); });
    }
    {
        std::lock_guard lock(m_recordingMutex);
        std::erase_if(m_recording,
                      [&](const auto& entry) { return entry.first.startsWith(prefix); });
    }
    return true;
}

bool CDataCenter::removeDeviceByID(const char* key)
{
    const std::optional<OVK_DeviceInfo> device = findDeviceByID(key);
    return device && removeDevice(device->ID);
}

bool CDataCenter::removeAllDevices()
{
    // Walks a list of ids taken beforehand, as removals shift the positions. A device whose logout
    // does not come in time stays, and the loop goes on; the result is true either way.
    for (int id : deviceIds())
        removeDevice(id);
    return true;
}

int CDataCenter::findLanDevice(const QByteArray& key, OVK_LanDeviceInfo* out)
{
    if (!out)
        return -1;
    std::lock_guard lock(m_lanMutex);
    // Such a key is matched by what remains once this serial is taken out: the first answer, in
    // key order, whose key contains the rest is returned. Other keys must match exactly.
    if (key.contains(kAllZeroSerial)) {
        QByteArray rest = key;
        rest.replace(kAllZeroSerial, QByteArray());
        for (const auto& [lanKey, answer] : m_lan) {
            if (lanKey.contains(rest)) {
                *out = answer;
                return 1;
            }
        }
        return 0;
    }
    auto it = m_lan.find(key);
    if (it == m_lan.end())
        return 0;
    *out = it->second;
    return 1;
}

void CDataCenter::updateLanDevice(const QByteArray& key, const OVK_LanDeviceInfo& answer)
{
    // Held through the edit and the probe, so LAN lookups on other threads wait for them. Nothing
    // called from here may take m_lanMutex again on this thread.
    std::lock_guard lock(m_lanMutex);
    m_lan[key] = answer;
    // An answer from a device that is not in the list is only kept.
    const std::optional<OVK_DeviceInfo> device = findDeviceByID(key.constData());
    if (!device)
        return;
    OVK_DeviceInfo moved = *device;
    const QByteArray ip = fixedtext::bytes(answer.IP);
    // A device named after its address is renamed along with it; any other name stays. This must
    // be asked before the address is overwritten.
    if (sameField(moved.Name, moved.Address))
        fixedtext::write(moved.Name, ip);
    fixedtext::write(moved.Address, ip);
    moved.Port = answer.Port;
    // The device is queued below by its new address, not through a relogin.
    editDevice(moved.ID, moved, false);
    // A device that is logged in keeps its session; any other state gets a new attempt at the new
    // address.
    if (deviceLoginState(moved.ID) != 2)
        queueByReachability(moved.ID, moved.Address, CTiming::instance().addPingMs);
}

int CDataCenter::countLanDevicesWithIp(const OVK_LanDeviceInfo& probe)
{
    std::lock_guard lock(m_lanMutex);
    int count = 0;
    // The comparison adds 1 for each answer with the same IP, whatever key it is kept under.
    for (const auto& [key, answer] : m_lan)
        count += sameField(answer.IP, probe.IP);
    return count;
}

int CDataCenter::deviceLoginState(int id)
{
    std::lock_guard lock(m_stateMutex);
    auto it = m_loginStates.find(id);
    // A device whose state was never set counts as logged out.
    return it == m_loginStates.end() ? 0 : it->second;
}

void CDataCenter::setDeviceLoginState(int id, int state)
{
    std::lock_guard lock(m_stateMutex);
    m_loginStates[id] = state;
}

bool CDataCenter::getChannelStream(const QString& key, int* open, int* stream)
{
    std::lock_guard lock(m_streamMutex);
    auto it = m_streams.find(key);
    if (it == m_streams.end())
        return false;
    // Either pointer may be null when the caller wants one value only. Without an entry both are
    // left unwritten.
    if (open)
        *open = it->second.first;
    if (stream)
        *stream = it->second.second;
    return true;
}

void CDataCenter::setChannelStream(const QString& key, int open, int stream)
{
    std::lock_guard lock(m_streamMutex);
    m_streams[key] = {open, stream};
}

void CDataCenter::setDeviceStreams(int deviceId, int open, int stream)
{
    const QString prefix = QStringLiteral("%1:").arg(deviceId);
    std::lock_guard lock(m_streamMutex);
    // Changes only channels that already have an entry and makes none for the others.
    for (auto& [key, pair] : m_streams) {
        if (key.startsWith(prefix))
            pair = {open, stream};
    }
}

bool CDataCenter::isChannelRecording(const QString& key)
{
    std::lock_guard lock(m_recordingMutex);
    auto it = m_recording.find(key);
    // A channel without an entry is not recording, and asking does not make one.
    return it != m_recording.end() && it->second;
}

void CDataCenter::setChannelRecording(const QString& key, bool recording)
{
    std::lock_guard lock(m_recordingMutex);
    m_recording[key] = recording;
}
