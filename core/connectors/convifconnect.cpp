/*
 * Translates the library's common connector calls into calls of the ONVIF device layer, and
 * answers with false or an error code where nothing is offered, as for playback and talk. Login
 * and LAN search initialise the layer, so one of them has to come before other device work. Live
 * frames arrive through onRealData, which takes the caller's callback from the stream's slot at
 * first and from the stream callback map once the handle is registered. Disconnects arrive through
 * onDisconnect and go to the one stored callback. Time-outs come from CTiming and are compared
 * with the layer's again before work such as a login or a stream start.
 */
#include "convifconnect.h"

#include "chostresolver.h"
#include "crqconnect.h"
#include "ctiming.h"
#include "fixedtext.h"

#include <QDebug>
#include <algorithm>
#include <arpa/inet.h>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr int kOnvifConnectTries = 1;
constexpr int kCloudIdLength = 63;
constexpr int kOnvifSerialSize = 32;

// Guards the pointer alone, not the calls made through it. A pointer from instance() dies with
// releaseInstance(), so its users must be done with it by then.
std::mutex gInstanceMutex;
COnvifConnect* gOnvifConnect = nullptr;

std::mutex gClockMutex;
COnvifConnect::Clock gClock;

// Both breakdowns come from one time() value. Two separate readings could fall on either side of a
// second and distort the zone that timeRecord gets by subtracting them.
COnvifConnect::ClockReading systemClock()
{
    COnvifConnect::ClockReading reading;
    const time_t now = time(nullptr);
    localtime_r(&now, &reading.local);
    gmtime_r(&now, &reading.utc);
    return reading;
}

// The replaced clock runs with gClockMutex held, so it must not call setClock itself: the mutex is
// not recursive.
COnvifConnect::ClockReading readClock()
{
    std::lock_guard lock(gClockMutex);
    return gClock ? gClock() : systemClock();
}

} // namespace

COnvifConnect* COnvifConnect::instance()
{
    std::lock_guard lock(gInstanceMutex);
    if (!gOnvifConnect)
        gOnvifConnect = new COnvifConnect();
    return gOnvifConnect;
}

// The layer's threads are joined outside the instance lock: one of them may be inside a
// callback that asks for the connector.
void COnvifConnect::releaseInstance()
{
    COnvifConnect* connector;
    {
        std::lock_guard lock(gInstanceMutex);
        connector = gOnvifConnect;
        // Cleared before the delete, so that instance() never hands out a connector that is being
        // destroyed.
        gOnvifConnect = nullptr;
    }
    delete connector;
}

// Keeps the connector and its stored callbacks; the next login or search initialises the layer
// again. It must not overlap releaseInstance(), because the connector is still used after the lock
// is dropped.
void COnvifConnect::stopLayerThreads()
{
    COnvifConnect* connector;
    {
        std::lock_guard lock(gInstanceMutex);
        connector = gOnvifConnect;
    }
    if (!connector)
        return;
    // The slots go only after the cleanup, since the layer's readers hold raw pointers to them
    // until their threads have ended.
    ONVIF_Cleanup();
    connector->forgetStreams();
}

// The layer starts its threads at the first login or search, not here: the login module makes
// every connector when the hub starts, and a library without ONVIF devices runs none of them.
COnvifConnect::COnvifConnect()
{
    applyTiming();
    ONVIF_SetDisconnectCallback(&COnvifConnect::onDisconnect, this);
}

// The order matters: first no new disconnect may reach this object, then the layer's threads end,
// and only then are the slots they point to freed.
COnvifConnect::~COnvifConnect()
{
    ONVIF_SetDisconnectCallback(nullptr, nullptr);
    ONVIF_Cleanup();
    forgetStreams();
}

void COnvifConnect::applyTiming()
{
    const CTiming& t = CTiming::instance();
    ONVIF_Settings current;
    ONVIF_GetSettings(&current);
    // Starting from the layer's present settings keeps the values of those fields that are not set
    // below.
    ONVIF_Settings wanted = current;
    wanted.requestTimeoutMs = t.onvifRequestMs;
    wanted.streamTimeoutMs = t.liveSilenceMs;
    wanted.keepAlivePeriodMs = t.onvifKeepAliveMs;
    // A device that hangs misses one check a period, not one a request time-out.
    wanted.keepAliveAnswerMs = t.onvifKeepAliveMs;
    wanted.eventPullTimeoutMs = t.onvifEventPullMs;
    wanted.eventSubscriptionMs = t.onvifSubscriptionMs;
    wanted.retryMs = t.onvifRetryMs;
    // A new keep-alive period restarts the layer's wait, so only a change is written.
    if (wanted.requestTimeoutMs != current.requestTimeoutMs ||
        wanted.streamTimeoutMs != current.streamTimeoutMs ||
        wanted.keepAlivePeriodMs != current.keepAlivePeriodMs ||
        wanted.keepAliveAnswerMs != current.keepAliveAnswerMs ||
        wanted.eventPullTimeoutMs != current.eventPullTimeoutMs ||
        wanted.eventSubscriptionMs != current.eventSubscriptionMs ||
        wanted.retryMs != current.retryMs)
        ONVIF_SetSettings(&wanted);
}

// The map is swapped out under the lock and worked through outside it, so removeStreamCallback
// runs without m_slotMutex held. The slots are freed on return, so the layer must have stopped
// sending by then.
void COnvifConnect::forgetStreams()
{
    std::map<int, std::unique_ptr<StreamSlot>> forgotten;
    {
        QMutexLocker lock(&m_slotMutex);
        forgotten.swap(m_slots);
    }
    for (const auto& [handle, slot] : forgotten)
        removeStreamCallback(handle);
}

// Returns the positive handle, or the layer's error word when it refuses. The device comes by
// value, so writing the resolved address into it does not change the caller's record.
int COnvifConnect::login(OVK_DeviceInfo device, OVK_DeviceInfo* out)
{
    ONVIF_Init();
    applyTiming();
    ONVIF_SetConnectTime(CTiming::instance().onvifConnectMs, kOnvifConnectTries);
    // A cloud id is passed on as it stands; any other address is resolved and replaced by its
    // dotted IPv4 text before the layer sees it.
    if (device.LoginType != OVK_LOGIN_BY_CLOUD_ID) {
        const auto address = CHostResolver::resolve(fixedtext::text(device.Address));
        // An unresolved host gives 0 and leaves out untouched, unlike a refusal by the layer,
        // which also sets loginStatus.
        if (!address)
            return 0;
        inet_ntop(AF_INET, &*address, device.Address, sizeof device.Address);
    }
    int32_t error = 0;
    const int handle = ONVIF_Login(fixedtext::text(device.Address).c_str(), device.Port,
                                   fixedtext::text(device.UserName).c_str(),
                                   fixedtext::text(device.Password).c_str(), 0, 0, 0, &error);
    if (handle <= 0) {
        // The layer's own word, unmapped: its values already match our result codes.
        if (out)
            out->loginStatus = error;
        return error;
    }
    if (!out)
        return handle;

    int32_t returned = 0;
    // Starts zeroed: if the query fails without writing, deviceKind stays 0 and the device counts
    // as a camera with one analog channel.
    ONVIF_DeviceInfo info{};
    if (ONVIF_GetDevConfig(handle, ONVIF_CFG_DEVICE_INFO, -1, &info, sizeof info, &returned) == 1)
        fixedtext::copyField(out->CloudID, sizeof out->CloudID, info.serialNumber, kCloudIdLength);
    // Asked with size 4, the layer writes its whole 160-byte record.
    ONVIF_IoInfo io{};
    if (ONVIF_GetDevConfig(handle, ONVIF_CFG_DEVICE_INFO, -1, &io, ONVIF_IO_INFO_REQUEST,
                           &returned) == 1)
        out->AlarmChan = io.relayOutputs;

    if (info.deviceKind == 0 || info.deviceKind == ONVIF_KIND_CAMERA) {
        out->DigitalChan = 0;
        out->AnalogChan = 1;
    } else if (info.deviceKind == ONVIF_KIND_MULTI) {
        int32_t row = -1;
        auto table = std::make_unique<ONVIF_ChannelTable>();
        int analog = 0;
        int digital = 0;
        // The row has to be known before channelCounts can pick it from the table. The counts are
        // stored only when all three steps succeed; otherwise those in out stay as the caller left
        // them.
        if (ONVIF_GetDevConfigFresh(handle, ONVIF_CFG_CHANNEL_ROW, -1, &row, sizeof row,
                                    &returned) == 1 &&
            ONVIF_GetDevConfig(handle, ONVIF_CFG_CHANNEL_TABLE, -1, table.get(), sizeof *table,
                               &returned) == 1 &&
            channelCounts(*table, row, &analog, &digital)) {
            out->AnalogChan = analog;
            out->DigitalChan = digital;
        } else {
            qWarning("ONVIF device %s: no channel table row %d, channel counts kept",
                     fixedtext::text(device.Address).c_str(), row);
        }
    }
    // Tells of the login alone: it is 1 even when some of the queries above failed.
    out->loginStatus = 1;
    return handle;
}

// Adds up the six size entries of one row for each kind: analog sizes 4, 0, 0, 0, 0, 0 and digital
// sizes 0, 2, 1, 0, 0, 0 give 4 and 3. A refused row leaves both outputs untouched.
bool COnvifConnect::channelCounts(const ONVIF_ChannelTable& table, int row, int* analog,
                                  int* digital)
{
    // The row count is part of the device's answer, so the row is also held against the array's
    // fixed size; without that a large count would let the read run past the table.
    if (row < 0 || row >= table.rowCount || row >= ONVIF_CHANNEL_TABLE_ROWS)
        return false;
    int64_t a = 0;
    int64_t d = 0;
    for (int i = 0; i < 6; ++i) {
        a += table.rows[row].analog.bySize[i];
        d += table.rows[row].digital.bySize[i];
    }
    *analog = static_cast<int>(a);
    *digital = static_cast<int>(d);
    return true;
}

bool COnvifConnect::logout(int loginHandle)
{
    return ONVIF_Logout(loginHandle) != 0;
}

int COnvifConnect::startRealPlay(int loginHandle, int channel, int stream, intptr_t,
                                 StreamDataCallback callback, void* user)
{
    QMutexLocker lock(&m_streamMutex);
    applyTiming();
    // The layer's reader may hand over the first key frame before the handle is known; the
    // slot carries the caller's callback for it until the handle is in the map.
    auto slot = std::make_unique<StreamSlot>();
    slot->connector = this;
    slot->callback = callback;
    slot->user = user;
    ONVIF_ClientInfo client{};
    client.channel = channel;
    client.stream = stream;
    const int handle = ONVIF_RealPlay(loginHandle, client, &COnvifConnect::onRealData, slot.get());
    if (handle <= 0)
        return handle; // a failed start sends nothing, so the slot may go
    // The map entry must exist before registered is set. From then on onRealData looks only in the
    // map and would drop frames it cannot find there.
    addStreamCallback(handle, callback, user);
    slot->registered = true;
    QMutexLocker slotLock(&m_slotMutex);
    // Moving the pointer leaves the slot at the same address, which the layer was given as its
    // user value. A handle that is used again replaces its old slot.
    m_slots.insert_or_assign(handle, std::move(slot));
    return handle;
}

// The callback and the slot are removed even when the layer reports a failed stop. The slot is
// moved out under the lock and freed on return, after the lock is gone.
bool COnvifConnect::stopRealPlay(int streamHandle, int, int)
{
    // No frame arrives once the layer's stop has returned, so the slot can go after it.
    const bool stopped = ONVIF_StopRealPlay(streamHandle) != 0;
    removeStreamCallback(streamHandle);
    std::unique_ptr<StreamSlot> slot;
    {
        QMutexLocker lock(&m_slotMutex);
        if (const auto it = m_slots.find(streamHandle); it != m_slots.end()) {
            slot = std::move(it->second);
            m_slots.erase(it);
        }
    }
    return stopped;
}

int COnvifConnect::onRealData(int32_t streamHandle, const ONVIF_FrameInfo* info,
                              const uint8_t* data, int32_t length, void* user)
{
    const auto* slot = static_cast<const StreamSlot*>(user);
    if (!slot || !slot->connector || !info)
        return 0;
    const int type = dataTypeWord(info);
    StreamPair pair{nullptr, nullptr};
    // Once the handle is registered the map decides, so removing its entry there ends delivery
    // even while the slot still exists.
    if (slot->registered) {
        if (slot->connector->findStreamCallback(streamHandle, &pair) != 0)
            return 1; // no longer in the map: dropped
    } else {
        pair = {slot->callback, slot->user};
    }
    // Both halves are required: a stream started with a null user gets no frames.
    if (pair.first && pair.second)
        pair.first(streamHandle, type, data, length, pair.second);
    return 1;
}

// Gives the frame rate in ten-thousandths: 25/1 becomes 250000, and 30000/1001 becomes 299700 with
// the rest cut off. Anything but video, or a zero denominator, gives 0. The product is taken in 64
// bits because a rateNum above 214748 would overflow 32.
int COnvifConnect::dataTypeWord(const ONVIF_FrameInfo* info)
{
    if (!info || info->kind != ONVIF_FRAME_VIDEO || info->rateDen == 0)
        return 0;
    return static_cast<int>(int64_t{info->rateNum} * 10000 / info->rateDen);
}

int COnvifConnect::getDevConfig(int, int, int, int, void*, int, int*)
{
    return OVK_ERR_NOT_SUPPORTED;
}

int COnvifConnect::setDevConfig(int, int, int, int, const void*, int)
{
    return OVK_ERR_NOT_SUPPORTED;
}

bool COnvifConnect::reserved7(int, int, int, int, int, int, int)
{
    return false;
}

int COnvifConnect::channelRequest(int a, int b, int c)
{
    return ONVIF_ChannelRequest(a, b, c) != 0 ? 1 : 0;
}

// Swaps 8 and 9 and moves 15 to 18 down by one, so 15 becomes 14 and 18 becomes 17. The mapping
// cannot be reversed, as 14 and 15 both arrive as 14, and no command comes out as 18.
int COnvifConnect::ptzCommand(int command)
{
    switch (command) {
    case 8:
        return 9;
    case 9:
        return 8;
    case 15:
    case 16:
    case 17:
    case 18:
        return command - 1;
    default:
        return command;
    }
}

// The flag sent is the one inside params; the separate text and flag arguments are ignored.
bool COnvifConnect::ptzControl(int loginHandle, int command, int channel, PtzParams params, char*,
                               int, int)
{
    applyTiming();
    const ONVIF_PtzParam param{ptzCommand(command), params.p0, params.p1, 0, 0};
    return ONVIF_PTZControl(loginHandle, channel, param, params.flag) > 0;
}

int COnvifConnect::startTalk(int, int, DeviceAudioCallback, void*)
{
    return OVK_ERR_NOT_SUPPORTED;
}

bool COnvifConnect::stopTalk(int, int)
{
    return false;
}

int COnvifConnect::sendTalkData(int, const uint8_t*, int)
{
    return OVK_ERR_NOT_SUPPORTED;
}

int COnvifConnect::findRecordFiles(RecordSearchQuery query, RecordSearchCallback callback,
                                   void* user)
{
    if (!callback)
        return OVK_ERR_INVALID_ARG;
    // The answer, that these devices keep no records, comes as any search's answer does.
    RecordFileEntry none;
    none.channel = query.channel;
    // Runs on the caller's thread before this method returns, so the caller must not hold a lock
    // that its callback takes. The entry is a local and is gone afterwards; a callback that needs
    // it later must copy it.
    callback(query.loginHandle, &none, OVK_ERR_NOT_SUPPORTED, user);
    return 0;
}

int COnvifConnect::playBackByFile(int, int, PlaybackFileInfo*, PositionCallback, StreamDataCallback,
                                  void*)
{
    return OVK_ERR_NOT_SUPPORTED;
}

int COnvifConnect::downloadByFile(int, int, PlaybackFileInfo*, const char*, PositionCallback, void*)
{
    return OVK_ERR_NOT_SUPPORTED;
}

int COnvifConnect::playBackByTime(int, int, int, int, PositionCallback, StreamDataCallback, void*,
                                  int)
{
    return OVK_ERR_NOT_SUPPORTED;
}

bool COnvifConnect::pausePlayBack(int, int, int, bool)
{
    return false;
}

bool COnvifConnect::stopPlayBack(int, int, int)
{
    return false;
}

bool COnvifConnect::stopDownload(int, int, int)
{
    return false;
}

bool COnvifConnect::seekPlayBack(int, int, int, int, int)
{
    return false;
}

bool COnvifConnect::fastPlayBack(int, int, int)
{
    return false;
}

bool COnvifConnect::slowPlayBack(int, int, int)
{
    return false;
}

// The entry is reset first, so nothing from an earlier search remains in fields that are not
// filled here. The device's own serial is preferred, then one derived from the MAC; with neither,
// the field stays as the reset left it.
void COnvifConnect::fillLanEntry(const ONVIF_LanAnswer& answer, OVK_LanDeviceInfo* entry)
{
    *entry = OVK_LanDeviceInfo{};
    entry->DeviceType = answer.deviceType;
    entry->Vendor = OVK_VENDOR_ONVIF;
    fixedtext::copyField(entry->Gateway, sizeof entry->Gateway, answer.gateway,
                         sizeof answer.gateway);
    fixedtext::copyField(entry->IP, sizeof entry->IP, answer.address, sizeof answer.address);
    fixedtext::copyField(entry->Netmask, sizeof entry->Netmask, answer.netmask,
                         sizeof answer.netmask);
    fixedtext::copyField(entry->MAC, sizeof entry->MAC, answer.mac, sizeof answer.mac);
    entry->Port = answer.port;
    entry->netParams[0] = answer.httpPort;
    entry->netParams[1] = answer.reserved4;
    fixedtext::copyField(entry->HostName, sizeof entry->HostName, answer.hostName,
                         sizeof answer.hostName);
    if (answer.serial[0] != 0) {
        fixedtext::copyField(entry->SerialNO, sizeof entry->SerialNO, answer.serial,
                             kOnvifSerialSize);
    } else if (entry->MAC[0] != 0) {
        // Without a MAC the derived serial would be the same for every such device.
        char serial[33] = {};
        CRQConnect::deriveSerial(entry->MAC, serial);
        fixedtext::copyField(entry->SerialNO, sizeof entry->SerialNO, serial, sizeof serial);
    }
}

// On entry count holds how many results are wanted, on success how many were stored: 50 wanted
// with a capacity of 20 asks the layer for at most 20.
bool COnvifConnect::searchLanDevices(OVK_LanDeviceInfo* out, int capacity, int* count,
                                     int timeoutMs)
{
    if (!out || !count || capacity <= 0)
        return false;
    // The caller's count is the capacity too; the array's own size still bounds it.
    const int wanted = std::min(*count, capacity);
    ONVIF_Init();
    // A negative count is raised to 0 here, since its conversion to size_t would ask for an
    // enormous array.
    std::vector<ONVIF_LanAnswer> answers(static_cast<size_t>(std::max(wanted, 0)));
    int32_t found = 0;
    const bool ok = ONVIF_SearchDevice(answers.data(), wanted, &found, timeoutMs) != 0;
    // A number outside the requested range is taken as nothing found, because the loop below would
    // otherwise read past answers and write past out.
    if (found < 0 || found > wanted)
        found = 0;
    // A search that found nothing is answered as on the other roads: false, count untouched.
    if (!ok || found == 0)
        return false;
    for (int i = 0; i < found; ++i)
        fillLanEntry(answers[static_cast<size_t>(i)], &out[i]);
    *count = found;
    return true;
}

// Sends UTC fields together with a zone offset whose sign is turned round: minutes from local time
// to UTC. At UTC+2 the offset is -120, at UTC-5 it is 300.
ONVIF_TimeInfo COnvifConnect::timeRecord(const ClockReading& now)
{
    ONVIF_TimeInfo t{};
    // struct tm counts years from 1900 and months from 0.
    t.year = now.utc.tm_year + 1900;
    t.month = now.utc.tm_mon + 1;
    t.day = now.utc.tm_mday;
    t.weekday = 0;
    t.hour = now.utc.tm_hour;
    t.minute = now.utc.tm_min;
    t.second = now.utc.tm_sec;
    // Both readings as if they were UTC: their distance is the zone, date changes included.
    tm local = now.local;
    tm utc = now.utc;
    local.tm_isdst = 0;
    utc.tm_isdst = 0;
    // Local 01:30 on the 2nd against UTC 23:30 on the 1st gives 7200 seconds. Summer time is
    // already part of the local hours and so of the offset. Copies are used because timegm may
    // rewrite its argument.
    const int64_t aheadSeconds = int64_t{timegm(&local)} - int64_t{timegm(&utc)};
    t.zoneOffsetMinutes = static_cast<int32_t>(-(aheadSeconds / 60));
    return t;
}

// An empty clock brings the system time back, as readClock falls back on it.
void COnvifConnect::setClock(Clock clock)
{
    std::lock_guard lock(gClockMutex);
    gClock = std::move(clock);
}

int COnvifConnect::syncTime(int loginHandle)
{
    applyTiming();
    const ONVIF_TimeInfo t = timeRecord(readClock());
    // Zero already counts as success here and in reboot, whereas ptzControl needs a positive
    // answer.
    return ONVIF_DeviceControl(loginHandle, ONVIF_CTRL_SET_TIME, &t, sizeof t) >= 0 ? 1 : 0;
}

int COnvifConnect::modifyNetWithoutLogin(NetChangeRequest*)
{
    return 0;
}

bool COnvifConnect::setAlarmListen(int loginHandle, bool on)
{
    applyTiming();
    return (on ? ONVIF_StartAlarmListen(loginHandle) : ONVIF_StopAlarmListen(loginHandle)) != 0;
}

int COnvifConnect::findDeviceLog(int, const void*, void*, int, int)
{
    return OVK_ERR_NOT_SUPPORTED;
}

int COnvifConnect::reboot(int loginHandle)
{
    applyTiming();
    return ONVIF_DeviceControl(loginHandle, ONVIF_CTRL_REBOOT, nullptr, 0) >= 0 ? 1 : 0;
}

// Kind 1 stores the disconnect callback, and a null one turns the notice off. Kinds other than 0
// and 1 are ignored, yet answered with 0 like a success.
int COnvifConnect::setCallback(int kind, AnyCallback callback, void* user)
{
    // ONVIF devices' events are not turned into alarms.
    if (kind == 0)
        return OVK_ERR_NOT_SUPPORTED;
    if (kind == 1) {
        QMutexLocker lock(&m_callbackMutex);
        // The cast is valid only if the caller passed a function that really has the
        // DisconnectCallback signature. Callback and user change under one lock, so onDisconnect
        // cannot pair a new function with an old user.
        m_disconnectCallback = reinterpret_cast<DisconnectCallback>(callback);
        m_disconnectUser = user;
    }
    return 0;
}

// Copies the pair under the lock and calls it outside, so the callback may itself call setCallback
// without a deadlock. A callback replaced at that moment can still run once, so its user must
// outlive the change.
int COnvifConnect::onDisconnect(int32_t loginHandle, int32_t, int32_t, void* user)
{
    auto* self = static_cast<COnvifConnect*>(user);
    if (!self)
        return 1;
    DisconnectCallback callback;
    void* callbackUser;
    {
        QMutexLocker lock(&self->m_callbackMutex);
        callback = self->m_disconnectCallback;
        callbackUser = self->m_disconnectUser;
    }
    if (callback)
        callback(0, loginHandle, callbackUser);
    return 1;
}
