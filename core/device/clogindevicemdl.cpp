/*
 * Logs the data centre's devices in and out and passes their alarms and lost connections to the
 * application. One worker thread takes device numbers from two lists, the urgent one first, and
 * logs the devices in through their vendors' connectors; requests from other modules use the same
 * login and logout code. A second worker turns queued alarm records into messages, so a vendor's
 * thread need not wait for that. Login and logout of one device may overlap: the session handle in
 * its record, changed here under the record's lock, and a count of logouts decide which one wins.
 * The vendor callbacks carry a bare module pointer, so a global set of live modules is asked
 * before it is used.
 */
#include "clogindevicemdl.h"

#include "cclientcontext.h"
#include "cdatacenter.h"
#include "cdeviceprobe.h"
#include "connectorfactory.h"
#include "ctiming.h"
#include "devicetime.h"
#include "fixedtext.h"
#include "isocketinterface.h"
#include "messagecodes.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <set>

namespace {

// Takes into the record what a login learned: the fields its copy changed from the record as it
// was when the login began. An edit made while the login ran (a new name) stays; the reference
// count and the removed flag are the store's.
void takeLearned(OVK_DeviceInfo& record, const OVK_DeviceInfo& before, const OVK_DeviceInfo& after)
{
    // Compares raw bytes, so text arrays and numbers take the same path. If the name was "A" when
    // the login began, was edited to "B" meanwhile and the login still returns "A", nothing is
    // copied and the record keeps "B".
    const auto take = [&](auto OVK_DeviceInfo::*field) {
        if (std::memcmp(&(before.*field), &(after.*field), sizeof(after.*field)) != 0)
            std::memcpy(&(record.*field), &(after.*field), sizeof(after.*field));
    };
    take(&OVK_DeviceInfo::GroupID);
    take(&OVK_DeviceInfo::Name);
    take(&OVK_DeviceInfo::Address);
    take(&OVK_DeviceInfo::UserName);
    take(&OVK_DeviceInfo::Password);
    take(&OVK_DeviceInfo::MAC);
    take(&OVK_DeviceInfo::CloudID);
    take(&OVK_DeviceInfo::Port);
    take(&OVK_DeviceInfo::AnalogChan);
    take(&OVK_DeviceInfo::DigitalChan);
    take(&OVK_DeviceInfo::AlarmInputChan);
    take(&OVK_DeviceInfo::AlarmChan);
    take(&OVK_DeviceInfo::loginStatus);
    take(&OVK_DeviceInfo::LoginType);
    take(&OVK_DeviceInfo::DeviceType);
    take(&OVK_DeviceInfo::Vendor);
    take(&OVK_DeviceInfo::connMode);
    take(&OVK_DeviceInfo::fromCloudAccount);
    // Stops the build when a field is added between fromCloudAccount and refCount, so that it
    // cannot be forgotten in the list above.
    static_assert(offsetof(OVK_DeviceInfo, fromCloudAccount) + sizeof(int32_t) ==
                      offsetof(OVK_DeviceInfo, refCount),
                  "every field before the store's own is taken above");
}

constexpr int kStateLoggedOut = 0;
constexpr int kStateLoggingIn = 1;
constexpr int kStateLoggedIn = 2;
constexpr int kStateConnectionLost = 3;

// Two further results of loginDevice. Both are above 0, so loginLoop has to test for kOvertaken
// before it takes a positive result as a login.
constexpr int kLoggedInNow = 100;
constexpr int kOvertaken = 101;
constexpr int kCallbackKindAlarm = 0;
constexpr int kCallbackKindDisconnect = 1;

// Modules that take vendor callbacks. A vendor thread may still be on its way into a callback
// when the module withdraws it; it finds the module gone here, and a module waits for a
// callback in progress before it goes.
std::mutex g_liveMutex;
std::set<const CLoginDeviceMdl*> g_live;

std::mutex g_sourceMutex;
CLoginDeviceMdl::AddressSource g_addressSource;
CLoginDeviceMdl::ConnectorSource g_connectorSource;

// Copies the bytes instead of casting the pointer, as the message need not be aligned for an int.
// The caller keeps offset + 4 within the buffer; the value is read in the host's byte order.
int32_t messageInt(const uint8_t* message, size_t offset)
{
    int32_t value;
    std::memcpy(&value, message + offset, sizeof value);
    return value;
}

// Only the first interface that is up and not loopback is asked. When it has no IPv4 address other
// than 0, the answer is none and later interfaces are not tried.
std::optional<CLoginDeviceMdl::PcAddress> firstInterfaceAddress()
{
    for (const QNetworkInterface& face : QNetworkInterface::allInterfaces()) {
        const auto flags = face.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) ||
            flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& entry : face.addressEntries()) {
            const QHostAddress ip = entry.ip();
            if (ip.protocol() != QAbstractSocket::IPv4Protocol || ip.toIPv4Address() == 0)
                continue;
            return CLoginDeviceMdl::PcAddress{face.hardwareAddress().toLatin1(),
                                              ip.toString().toLatin1(),
                                              entry.netmask().toString().toLatin1()};
        }
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

void CLoginDeviceMdl::setAddressSource(AddressSource source)
{
    std::lock_guard lock(g_sourceMutex);
    g_addressSource = std::move(source);
}

void CLoginDeviceMdl::setConnectorSource(ConnectorSource source)
{
    std::lock_guard lock(g_sourceMutex);
    g_connectorSource = std::move(source);
}

// The source is copied under the lock and called outside it, so it may take its time or even set
// another source. Without one the regular connector lookup answers.
ISocketInterFace* CLoginDeviceMdl::connectorFor(int deviceType, int vendor)
{
    ConnectorSource source;
    {
        std::lock_guard lock(g_sourceMutex);
        source = g_connectorSource;
    }
    return source ? source(deviceType, vendor) : getConnector(deviceType, vendor);
}

CLoginDeviceMdl::CLoginDeviceMdl(CLogicMdl* hub)
    : CProcessBase(hub), m_context(&CClientContext::instance())
{
    // The callbacks are registered before the module enters g_live, so one that arrives in between
    // finds the module absent and is dropped instead of reaching an object still being built.
    setVendorCallbacks(this);
    m_loginWorker = std::thread([this] { loginLoop(); });
    m_alarmWorker = std::thread([this] { alarmLoop(); });
    {
        std::lock_guard lock(g_liveMutex);
        g_live.insert(this);
    }
    CDataCenter::setLoginQueue(this);
}

// The order matters: first the data centre stops queueing here, then the callbacks are shut out
// and withdrawn, then the stop flag is set and both workers are woken. The joins come last, since
// the workers use the module's members until they return.
CLoginDeviceMdl::~CLoginDeviceMdl()
{
    CDataCenter::setLoginQueue(nullptr);
    {
        std::lock_guard lock(g_liveMutex);
        g_live.erase(this);
    }
    setVendorCallbacks(nullptr);
    {
        std::lock_guard lock(m_stopMutex);
        m_stopping = true;
    }
    m_stopWake.notify_all();
    {
        // Taking the lock once, with nothing to do under it, makes sure alarmLoop has either not
        // yet tested its condition, and will see the stop flag, or is already waiting and gets the
        // wake-up. Otherwise the wake-up could fall between the two and the join would last up to
        // alarmIdleMs.
        std::lock_guard lock(m_alarmMutex);
    }
    m_alarmWake.notify_all();
    m_loginWorker.join();
    m_alarmWorker.join();
}

// Waits up to ms but returns at once when the module stops; false means it is stopping.
bool CLoginDeviceMdl::pause(int ms)
{
    std::unique_lock lock(m_stopMutex);
    m_stopWake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_stopping.load(); });
    return !m_stopping;
}

void CLoginDeviceMdl::queueLoginNow(int deviceId)
{
    // Taking the device out of both lists first keeps it queued once at most: one waiting for a
    // later try moves up instead of being tried twice.
    std::lock_guard lock(m_listMutex);
    m_loginNow.remove(deviceId);
    m_loginLater.remove(deviceId);
    m_loginNow.push_back(deviceId);
}

void CLoginDeviceMdl::queueLoginLater(int deviceId)
{
    std::lock_guard lock(m_listMutex);
    m_loginNow.remove(deviceId);
    m_loginLater.remove(deviceId);
    // The back of the list, so a device that keeps failing lets the others have their turn before
    // it is tried again.
    m_loginLater.push_back(deviceId);
}

void CLoginDeviceMdl::removeFromLists(int deviceId)
{
    std::lock_guard lock(m_listMutex);
    m_loginNow.remove(deviceId);
    m_loginLater.remove(deviceId);
}

// A relogin logs the device out before it queues it, so a device no longer logged in here was
// queued after this login and keeps its place.
void CLoginDeviceMdl::dropLoggedIn(int deviceId)
{
    // The list lock is held over the state test as well, so a relogin cannot add its entry between
    // the test and the removal.
    std::lock_guard lock(m_listMutex);
    if (CDataCenter::instance()->deviceLoginState(deviceId) != kStateLoggedIn)
        return;
    m_loginNow.remove(deviceId);
    m_loginLater.remove(deviceId);
}

// A device without an entry counts as 0. Callers compare two readings only for equality; the
// number itself has no further use.
unsigned CLoginDeviceMdl::logoutCount(int deviceId)
{
    std::lock_guard lock(m_logoutCountMutex);
    const auto it = m_logoutCounts.find(deviceId);
    return it == m_logoutCounts.end() ? 0 : it->second;
}

void CLoginDeviceMdl::countLogout(int deviceId)
{
    std::lock_guard lock(m_logoutCountMutex);
    ++m_logoutCounts[deviceId];
}

std::list<int> CLoginDeviceMdl::loginNowList()
{
    std::lock_guard lock(m_listMutex);
    // A copy, so the caller can walk it without the lock while the worker goes on.
    return m_loginNow;
}

std::list<int> CLoginDeviceMdl::loginLaterList()
{
    std::lock_guard lock(m_listMutex);
    return m_loginLater;
}

void CLoginDeviceMdl::relogin(int deviceId)
{
    // Logging out first raises the logout count, which turns a login under way into an overtaken
    // one, and clears the logged-in state, without which dropLoggedIn would remove the entry
    // queued next.
    logoutDevice(deviceId, 0);
    queueLoginNow(deviceId);
}

// What args[7] holds depends on the code: for a connection change it is the handle of the lost
// session, or 0 after an ordinary login or logout.
void CLoginDeviceMdl::notifyApplication(int code, intptr_t deviceId, intptr_t second)
{
    ProcessMessage m;
    m.kind = MSG_NOTIFY;
    m.code = code;
    m.source = MODULE_LOGIN;
    m.destination = MODULE_APP;
    m.args[kArgDevice] = deviceId;
    m.args[7] = second;
    postMessage(m);
}

// Returns 100 for a new login, 101 when a logout overtook it, 1 when the device was logged in
// already, and 0 or an error code otherwise. changed becomes true only when the login is kept and
// its channel counts differ from the record's.
int CLoginDeviceMdl::loginDevice(int deviceId, bool* changed)
{
    if (changed)
        *changed = false;
    // Counted before the record is read: a logout after this point may belong to an edit whose
    // new fields this login has not read.
    const unsigned logouts = logoutCount(deviceId);
    CDataCenter* center = CDataCenter::instance();
    const std::optional<OVK_DeviceInfo> device = center->findDevice(deviceId);
    if (!device)
        return OVK_ERR_NOT_EXIST;
    ISocketInterFace* connector = connectorFor(device->DeviceType, device->Vendor);
    if (!connector)
        return 0;
    if (center->deviceLoginState(deviceId) == kStateLoggedIn)
        return 1;

    // The login type is settled on a copy: an automatic one becomes login by address when the
    // device answers the probe, else login by cloud id. The stored record is not touched unless
    // the login succeeds.
    OVK_DeviceInfo attempt = *device;
    if (attempt.LoginType == OVK_LOGIN_AUTO)
        attempt.LoginType = CDeviceProbe::answers(attempt.Address, CTiming::instance().loginPingMs)
                                ? OVK_LOGIN_BY_ADDRESS
                                : OVK_LOGIN_BY_CLOUD_ID;
    center->setDeviceLoginState(deviceId, kStateLoggingIn);
    // Starts as a copy of the attempt, so a field the connector leaves alone keeps its value and
    // takeLearned does not take a blank for something learned.
    OVK_DeviceInfo result = attempt;
    const int handle = connector->login(attempt, &result);

    int outcome;
    if (handle > 0) {
        bool countsChanged = false;
        int replaced = 0;
        bool overtaken = false;
        // A logout requested while the login ran (a relogin after an edit, a removal) has
        // already set the device's state and queue; the session it did not see is not kept.
        const bool stored = center->changeDevice(deviceId, [&](OVK_DeviceInfo& record) {
            // Read under the record's lock. A logout counts itself before it takes the handle from
            // the record, so either this login sees the higher count (3 at the start, 4 now) or
            // the logout comes later and finds the new handle to end.
            overtaken = logoutCount(deviceId) != logouts;
            if (overtaken)
                return;
            // Compared before takeLearned writes the new counts into the record, after which they
            // would be equal.
            countsChanged = result.AnalogChan != record.AnalogChan ||
                            result.DigitalChan != record.DigitalChan ||
                            result.AlarmChan != record.AlarmChan;
            replaced = record.loginHandle;
            takeLearned(record, *device, result);
            record.loginHandle = handle;
        });
        // Every open session is named by its device's record, or nothing would ever log it out:
        // a device removed during its login keeps none, and a login that overtook another (a
        // relogin queued while the first was under way) ends the one it replaces.
        if (!stored) {
            connector->logout(handle);
            center->setDeviceLoginState(deviceId, kStateLoggedOut);
            return OVK_ERR_NOT_EXIST;
        }
        if (overtaken) {
            connector->logout(handle);
            center->setDeviceLoginState(deviceId, kStateLoggedOut);
            return kOvertaken;
        }
        // A connector may hand out the same number again; logging that out would end the session
        // just opened.
        if (replaced > 0 && replaced != handle)
            connector->logout(replaced);
        connector->setAlarmListen(handle, true);
        // The state follows the record under its lock: a logout that took the session meanwhile
        // leaves the state it sets, and the device is not marked logged in without a session.
        bool current = false;
        center->changeDevice(deviceId, [&](OVK_DeviceInfo& record) {
            // Both tests are needed: the handle shows that no other login replaced this one, the
            // count that no logout was asked for since the first reading.
            current = record.loginHandle == handle && logoutCount(deviceId) == logouts;
            if (current)
                center->setDeviceLoginState(deviceId, kStateLoggedIn);
        });
        if (!current)
            return kOvertaken;
        if (changed)
            *changed = countsChanged;
        outcome = kLoggedInNow;
        m_context->notifyGui(OVK_MSG_DEVICE, Row::Device::kLoginResult, deviceId, 0,
                             result.loginStatus);
    } else {
        // A failure never reads as success: a connector that gives no reason (an address that
        // does not resolve) leaves 0, and the device is tried again later.
        outcome = result.loginStatus < 0 ? result.loginStatus : 0;
        center->changeDevice(deviceId,
                             [outcome](OVK_DeviceInfo& record) { record.loginStatus = outcome; });
        m_context->notifyGui(OVK_MSG_DEVICE, Row::Device::kLoginResult, deviceId, 0, outcome);
    }
    return outcome;
}

// A loginHandle of 0 logs out whatever session the record names, as a user's request or a relogin
// does. Any other value names a session that was lost, which is ended and followed by a new login.
int CLoginDeviceMdl::logoutDevice(int deviceId, int loginHandle)
{
    CDataCenter* center = CDataCenter::instance();
    const std::optional<OVK_DeviceInfo> device = center->findDevice(deviceId);
    if (!device)
        return -1;
    ISocketInterFace* connector = connectorFor(device->DeviceType, device->Vendor);
    if (!connector)
        return -1;
    // Counted first, so that a login under way cannot end after it and mark the device logged in.
    if (loginHandle == 0)
        countLogout(deviceId);
    if (center->deviceLoginState(deviceId) == kStateLoggedOut)
        return 0;
    // The handle leaves the record as it is logged out: of two logouts only one gets it. A lost
    // session the record no longer names (logged out, or replaced by a newer login) is ended and
    // changes nothing else.
    int handle = loginHandle;
    bool named = false;
    center->changeDevice(deviceId, [&](OVK_DeviceInfo& record) {
        // With 7 in the record, a first logout takes the 7 and leaves 0, so a second one finds no
        // session. When session 5 is reported lost while the record names 7, nothing in the record
        // changes and only 5 is ended.
        if (handle == 0)
            handle = record.loginHandle;
        named = record.loginHandle == handle;
        if (named)
            record.loginHandle = 0;
    });
    connector->logout(handle);
    if (loginHandle != 0) {
        if (!named)
            return -1;
        // A lost session puts the device straight into the urgent list. A requested logout does
        // not, so the device stays logged out until something queues it.
        center->setDeviceLoginState(deviceId, kStateConnectionLost);
        center->setDeviceStreams(deviceId, 0, 0);
        queueLoginNow(deviceId);
    } else {
        center->setDeviceLoginState(deviceId, kStateLoggedOut);
        notifyApplication(Msg::App::kDeviceConnection, deviceId, 0);
    }
    return -1;
}

int CLoginDeviceMdl::onRequest(const ProcessMessage& message)
{
    if (message.code != Msg::Login::kLogin)
        return 0;
    const int deviceId = int(message.args[kArgDevice]);
    bool changed = false;
    const int result = loginDevice(deviceId, &changed);
    int handlerResult = result;
    // Failure without a reason (0) and already logged in (1) are answered here, with a reply and a
    // connection notice, and count as handled. Other results go back to the caller unchanged.
    if (result == 0 || result == 1) {
        ProcessMessage reply;
        makeReply(message, reply, result);
        postMessage(reply);
        notifyApplication(Msg::App::kDeviceConnection, deviceId, 0);
        handlerResult = 0;
    }
    if (changed)
        notifyApplication(Msg::App::kDeviceChanged, deviceId);
    return handlerResult;
}

void CLoginDeviceMdl::onNotify(const ProcessMessage& message)
{
    if (message.code != Msg::Login::kLogoutDevice)
        return;
    const int deviceId = int(message.args[kArgDevice]);
    // args[7] chooses the branch in logoutDevice: 0 for a requested logout, otherwise the handle
    // of the lost session.
    logoutDevice(deviceId, int(message.args[7]));
    // Reported whatever the logout returned, also when the device no longer exists.
    CDataCenter::instance()->logoutDone(deviceId);
}

template <int Vendor> void CLoginDeviceMdl::disconnectCallback(int, int loginHandle, void* user)
{
    std::lock_guard lock(g_liveMutex);
    // The pointer may belong to a module already gone, so it is only looked up as an address until
    // g_live confirms it. The handler runs with g_liveMutex held and so must not create or destroy
    // a module, which would lock it again.
    auto* module = static_cast<CLoginDeviceMdl*>(user);
    if (g_live.count(module))
        module->onDisconnected(loginHandle, Vendor);
}

template <int Vendor>
void CLoginDeviceMdl::alarmCallback(int loginHandle, int kind, const uint8_t* message, int length,
                                    void* user)
{
    // Held until onAlarm returns, which is why onAlarm only copies the message and leaves the rest
    // to the alarm worker.
    std::lock_guard lock(g_liveMutex);
    auto* module = static_cast<CLoginDeviceMdl*>(user);
    if (g_live.count(module))
        module->onAlarm(loginHandle, Vendor, kind, message, length);
}

void CLoginDeviceMdl::setVendorCallbacks(void* user)
{
    // Each vendor's layer numbers its logins on its own, so every vendor reports through
    // callbacks of its own that name it.
    struct Road
    {
        int vendor;
        AnyCallback disconnect;
        AnyCallback alarm;
    };
    // The vendor is part of each function's type arguments, so a callback knows its vendor
    // although the vendor's layer passes only a login handle. The casts bring the two signatures
    // to one type; whoever calls them has to cast back to the real signature first.
    static const Road roads[] = {
        {OVK_VENDOR_NATIVE, reinterpret_cast<AnyCallback>(&disconnectCallback<OVK_VENDOR_NATIVE>),
         reinterpret_cast<AnyCallback>(&alarmCallback<OVK_VENDOR_NATIVE>)},
        {OVK_VENDOR_DAHUA, reinterpret_cast<AnyCallback>(&disconnectCallback<OVK_VENDOR_DAHUA>),
         reinterpret_cast<AnyCallback>(&alarmCallback<OVK_VENDOR_DAHUA>)},
        {OVK_VENDOR_ONVIF, reinterpret_cast<AnyCallback>(&disconnectCallback<OVK_VENDOR_ONVIF>),
         reinterpret_cast<AnyCallback>(&alarmCallback<OVK_VENDOR_ONVIF>)},
    };
    // A null user withdraws both callbacks. Vendors without a connector are passed over.
    for (const Road& road : roads) {
        if (ISocketInterFace* connector = connectorFor(0, road.vendor)) {
            connector->setCallback(kCallbackKindDisconnect, user ? road.disconnect : nullptr, user);
            connector->setCallback(kCallbackKindAlarm, user ? road.alarm : nullptr, user);
        }
    }
}

void CLoginDeviceMdl::onDisconnected(int loginHandle, int vendor)
{
    if (loginHandle == 0)
        return;
    CDataCenter* center = CDataCenter::instance();
    // Handle and vendor together identify the device, since handle 7 may exist at two vendors at
    // once.
    const std::optional<OVK_DeviceInfo> device =
        center->findDeviceByLoginHandle(loginHandle, vendor);
    if (!device)
        return;
    const int deviceId = device->ID;
    center->setDeviceLoginState(deviceId, kStateConnectionLost);
    // Only marks and announces the loss. The handle stays in the record until logoutDevice is
    // called with it, which then also queues the new login.
    notifyApplication(Msg::App::kDeviceConnection, deviceId, loginHandle);
}

void CLoginDeviceMdl::onAlarm(int loginHandle, int vendor, int kind, const uint8_t* message,
                              int length)
{
    if (loginHandle == 0)
        return;
    const std::optional<OVK_DeviceInfo> device =
        CDataCenter::instance()->findDeviceByLoginHandle(loginHandle, vendor);
    if (!device)
        return;
    AlarmRecord alarm;
    alarm.deviceId = device->ID;
    alarm.loginHandle = loginHandle;
    alarm.kind = kind;
    alarm.length = length;
    // A message longer than the record's buffer is cut to fit, while alarm.length keeps the length
    // the vendor gave.
    if (message && length > 0)
        std::memcpy(alarm.message, message, std::min<size_t>(size_t(length), sizeof alarm.message));
    {
        std::lock_guard lock(m_alarmMutex);
        m_alarms.push_back(alarm);
    }
    // Notified after the lock is released, so the woken worker does not run straight into a mutex
    // still held.
    m_alarmWake.notify_one();
}

ProcessMessage CLoginDeviceMdl::alarmMessage(const AlarmRecord& alarm)
{
    // The time is built from the six ints at offsets 12, 16, 20, 28, 32 and 36; the one at 24 is
    // passed over.
    const std::optional<int64_t> when =
        deviceLocalSeconds(messageInt(alarm.message, 12), messageInt(alarm.message, 16),
                           messageInt(alarm.message, 20), messageInt(alarm.message, 28),
                           messageInt(alarm.message, 32), messageInt(alarm.message, 36));
    ProcessMessage m;
    m.kind = MSG_NOTIFY;
    m.code = Msg::App::kDeviceAlarm;
    m.source = MODULE_LOGIN;
    m.destination = MODULE_APP;
    m.args[kArgDevice] = alarm.deviceId;
    // -1 stands for a time that could not be worked out; the alarm is still sent.
    m.args[7] = intptr_t(when.value_or(-1));
    m.args[kArgChannel] = messageInt(alarm.message, 0);
    m.args[1] = alarm.kind;
    m.args[2] = messageInt(alarm.message, 8);
    return m;
}

void CLoginDeviceMdl::processAlarm(const AlarmRecord& alarm)
{
    const ProcessMessage message = alarmMessage(alarm);
    const int channel = int(message.args[kArgChannel]);
    // The program takes the channel as one of the device's own.
    if (!CDataCenter::instance()->hasAlarmChannel(alarm.deviceId, alarm.kind, channel)) {
        qWarning("alarm of kind %d dropped: device %d has no channel %d", alarm.kind,
                 alarm.deviceId, channel);
        return;
    }
    postMessage(message);
}

void CLoginDeviceMdl::alarmLoop()
{
    while (!m_stopping) {
        AlarmRecord alarm;
        {
            std::unique_lock lock(m_alarmMutex);
            if (m_alarms.empty()) {
                // The condition is tested under the lock, so an alarm queued just before the wait
                // is not missed. After waking, the loop starts again and looks at the stop flag
                // and the queue afresh.
                m_alarmWake.wait_for(lock,
                                     std::chrono::milliseconds(CTiming::instance().alarmIdleMs),
                                     [this] { return m_stopping || !m_alarms.empty(); });
                continue;
            }
            alarm = m_alarms.front();
            m_alarms.pop_front();
        }
        // Handled outside the lock, so vendor threads can queue further alarms meanwhile.
        processAlarm(alarm);
    }
}

// One device per pass, with a pause of loginPassMs after a try. The device leaves its list before
// it is tried, and the result decides whether it goes back, so a device queued again meanwhile
// gets another turn.
void CLoginDeviceMdl::loginLoop()
{
    CDataCenter* center = nullptr;
    while (!m_stopping) {
        const int passMs = CTiming::instance().loginPassMs;
        std::optional<int> next;
        {
            std::lock_guard lock(m_listMutex);
            // The later list is served only while the urgent one is empty.
            std::list<int>& from = m_loginNow.empty() ? m_loginLater : m_loginNow;
            if (!from.empty()) {
                next = from.front();
                from.pop_front();
            }
        }
        if (!next) {
            pause(passMs);
            continue;
        }
        const int deviceId = *next;
        center = CDataCenter::instance();
        const std::optional<OVK_DeviceInfo> device = center->findDevice(deviceId);
        if (!device)
            continue;
        const OVK_DeviceInfo& snapshot = *device;
        // Cloud id and MAC joined by an underscore: the key under which the device's search result
        // is looked up.
        const QByteArray lanKey =
            fixedtext::bytes(snapshot.CloudID) + '_' + fixedtext::bytes(snapshot.MAC);
        OVK_LanDeviceInfo lan;
        const bool found = center->findLanDevice(lanKey, &lan) == 1;
        // Applies to native devices only, and only when the setting is on. False means the address
        // cannot be put right yet, so the device waits in the later list without a login attempt.
        if (m_autoModifyIp && snapshot.Vendor == OVK_VENDOR_NATIVE &&
            !changeAddressIfNeeded(snapshot, lanKey, found, lan)) {
            queueLoginLater(deviceId);
            pause(passMs);
            continue;
        }
        bool changed = false;
        const int result = loginDevice(deviceId, &changed);
        // An overtaken login leaves the lists as the logout that overtook it made them.
        if (result == kOvertaken) {
            pause(passMs);
            continue;
        }
        // Already logged in (1) leaves the lists without a notice; only a new login is announced.
        if (result > 0) {
            if (result == kLoggedInNow)
                notifyApplication(Msg::App::kDeviceConnection, deviceId, 0);
            dropLoggedIn(deviceId);
        } else if (result == OVK_ERR_NOT_EXIST) {
            removeFromLists(deviceId);
        } else if (result == OVK_ERR_INVALID_PASSWORD || result == OVK_ERR_USER_NOT_EXIST) {
            // Trying again with the same name and password would fail the same way, so the device
            // stays out of the lists until something queues it again.
            removeFromLists(deviceId);
        } else {
            // Other failures, such as an unreachable device, may pass, so these are tried again.
            queueLoginLater(deviceId);
        }
        // The channel counts learnt at login reach the device store, as after a login request.
        if (changed)
            notifyApplication(Msg::App::kDeviceChanged, deviceId);
        pause(passMs);
    }
}

// True lets the login go ahead, whether or not an address was changed; false asks the caller to
// wait. A change is considered when two or more found devices share the address, or when the
// device was found in the search but its address does not answer.
bool CLoginDeviceMdl::changeAddressIfNeeded(const OVK_DeviceInfo& device, const QByteArray& lanKey,
                                            bool found, const OVK_LanDeviceInfo& lan)
{
    const QByteArray address = fixedtext::bytes(device.Address);
    if (address.isEmpty())
        return true;
    CDataCenter* center = CDataCenter::instance();
    OVK_LanDeviceInfo probe;
    fixedtext::write(probe.IP, address);
    probe.Port = device.Port;
    const int pingMs = CTiming::instance().autoIpPingMs;
    const bool doubled = center->countLanDevicesWithIp(probe) > 1;
    // The ping is the slow part and runs only for a found device whose address is not shared.
    if (!doubled && !(found && !CDeviceProbe::answers(address.constData(), pingMs)))
        return true;
    // A device typed in by hand has no MAC, so no search ever finds it here: waiting for one
    // would keep it logged out for good.
    if (!found || fixedtext::bytes(lan.MAC).isEmpty())
        return fixedtext::bytes(device.MAC).isEmpty();

    AddressSource source;
    {
        std::lock_guard lock(g_sourceMutex);
        source = g_addressSource;
    }
    // The computer's own address decides the network in which a free one is sought. Without an
    // address the login goes ahead unchanged.
    const std::optional<PcAddress> pc = source ? source() : firstInterfaceAddress();
    if (!pc)
        return true;
    const QHostAddress pcIp(QString::fromLatin1(pc->ip));
    const quint32 own = pcIp.toIPv4Address();
    if (own == 0)
        return true;
    // Keeps the first three bytes and takes the network as 256 addresses wide, whatever the
    // netmask says; the loop fills in the last byte.
    const quint32 net = own & 0xffffff00u;
    std::optional<QByteArray> chosen;
    // Tries the last byte from 11 to 254 and leaves out the computer's own: with 20 there, 19 is
    // followed by 21. Each free candidate costs a ping that goes unanswered, hence the stop flag
    // in the condition.
    for (quint32 n = 11; n <= 254 && !m_stopping; ++n) {
        if (n == (own & 0xffu))
            continue;
        const QByteArray candidate = QHostAddress(net | n).toString().toLatin1();
        if (CDeviceProbe::answers(candidate.constData(), pingMs))
            continue;
        // Silence alone does not prove an address free, as a device may be switched off or not
        // answer pings, so the search results must not list it either.
        OVK_LanDeviceInfo taken;
        fixedtext::write(taken.IP, candidate);
        if (center->countLanDevicesWithIp(taken) > 0)
            continue;
        chosen = candidate;
        break;
    }
    if (!chosen)
        return true;

    NetChangeRequest request;
    request.lan = lan;
    fixedtext::write(request.lan.IP, *chosen);
    fixedtext::write(request.lan.Netmask, pc->netmask);
    // The longest text, three numbers of three digits with their dots and the final 1, takes 13
    // characters and the end mark, so 16 are enough.
    char gateway[16];
    std::snprintf(gateway, sizeof gateway, "%u.%u.%u.1", unsigned(own >> 24),
                  unsigned((own >> 16) & 0xffu), unsigned((own >> 8) & 0xffu));
    fixedtext::write(request.lan.Gateway, gateway);
    // The user name is the one a freshly made device record starts with, not the one stored for
    // this device.
    fixedtext::write(request.userName, fixedtext::bytes(OVK_DeviceInfo().UserName));
    fixedtext::write(request.pcMac, pc->mac);
    request.flag = 1;
    ISocketInterFace* connector = connectorFor(device.DeviceType, OVK_VENDOR_NATIVE);
    // The search result takes the new address only after the connector reports success, so a
    // refused change leaves the old entry in place.
    if (connector && connector->modifyNetWithoutLogin(&request) > 0)
        center->updateLanDevice(lanKey, request.lan);
    return true;
}
