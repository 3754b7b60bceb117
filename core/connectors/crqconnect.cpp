/*
 * Talks to devices through the native layer's C interface: each method turns the caller's
 * arguments into the layer's raw records, makes one or a few calls and translates the result back.
 * Events travel the other way. The static callbacks get the connector, or a talk's own target, as
 * their user pointer and hand the event on to the application's stored callback. Handles of
 * logins, streams and talks come from the layer, and those not above zero, or equal to zero for
 * streams, mean failure. The layer must be initialised before a login, which the constructor sees
 * to.
 */
#include "crqconnect.h"

#include "chostresolver.h"
#include "cipher.h"
#include "ctiming.h"
#include "fixedtext.h"
#include "mapsdkerror.h"
#include "vantrel.h"

#include <arpa/inet.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

constexpr int kConnectTries = 2;
// A whole number of answers must fit: 500 answers of 240 bytes make 120000.
constexpr int kLanBufferSize = 120000; // 500 answers
constexpr int kLanAnswerSize = VT_LAN_ANSWER_SIZE;

// Offsets of the layer's records that the connector reads or writes.
constexpr int kInfoSerial = 224;
constexpr int kInfoSerialSize = 64;
constexpr int kInfoAnalog = 288;
constexpr int kInfoAlarmIn = 296;
constexpr int kInfoAlarmOut = 300;
constexpr int kInfoDigital = 324;
constexpr int kInfoType = 332;
// The LAN answer and the network-change record share this offset, so fillLanEntry and
// modifyNetWithoutLogin both use it.
constexpr int kLanMac = 109;
constexpr int kLanSerial = 141;
constexpr int kLanSerialSize = 32;
// From byte 141 on the network-change record differs from a LAN answer, which has its serial
// there: user 141 to 204, password 205 to 268, PC MAC 269 to 300, then the flag at 304.
constexpr int kNetUser = 141;
constexpr int kNetPassword = 205;
constexpr int kNetPcMac = 269;
constexpr int kNetFlag = 304;
constexpr int kAlarmEvent = 4;
constexpr int kLastBasicPtzCommand = 13;
constexpr int kSpecialPtzCommand = 31;

CRQConnect* gRqConnect = nullptr;

// Copies byte by byte, because a record is a plain byte buffer that need not be aligned for an
// int. The value is read in the PC's own byte order.
int32_t readInt(const uint8_t* p)
{
    int32_t v;
    memcpy(&v, p, sizeof v);
    return v;
}

void writeInt(uint8_t* p, int32_t v)
{
    memcpy(p, &v, sizeof v);
}

// The weekday field is left at 0. The daylight field is 1 only when the caller asks for it and the
// system says daylight time is in force; a negative tm_isdst, meaning unknown, gives 0. The hour
// is the local wall-clock hour either way.
VT_Time localNow(bool withDaylight)
{
    const time_t now = time(nullptr);
    tm t{};
    localtime_r(&now, &t);
    return VT_Time{
        t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, 0,
        t.tm_hour,        t.tm_min,     t.tm_sec,  withDaylight && t.tm_isdst > 0 ? 1 : 0};
}

void putDotted(uint8_t* out, const char* text)
{
    in_addr a{};
    char bounded[16];
    fixedtext::copyField(bounded, sizeof bounded, text, 16);
    if (inet_pton(AF_INET, bounded, &a) == 1)
        memcpy(out, &a, 4);
}

} // namespace

CRQConnect* CRQConnect::instance()
{
    if (!gRqConnect)
        gRqConnect = new CRQConnect();
    return gRqConnect;
}

void CRQConnect::releaseInstance()
{
    // Deleting runs the destructor and with it the layer's cleanup. The pointer is cleared so that
    // a later instance() builds a new connector instead of returning the freed one.
    delete gRqConnect;
    gRqConnect = nullptr;
}

CRQConnect::CRQConnect()
{
    // The ring must be full before a search can be asked for, since findRecordFiles indexes all
    // kSearchWorkers places without a size check.
    makeSearchRing();
    initSdk();
}

CRQConnect::~CRQConnect()
{
    // The order matters. The stop flag is set first, so a search that the cleanup releases from
    // its wait sees the flag and returns without calling the application. The talk targets go
    // last, because the layer holds raw pointers to them until it is cleaned up.
    stopSearches();
    // Searches still waiting for a device answer end at once when the logins are gone.
    VT_Cleanup();
    m_searchRing.clear();
    for (auto& [talk, target] : m_talks)
        delete target;
}

void CRQConnect::initSdk()
{
    // The connector itself is the user pointer of these callbacks, so they may be registered only
    // while it lives.
    VT_Init(&CRQConnect::onDisconnect, this);
    VT_SetMessageCallback(&CRQConnect::onMessage, this);
    VT_SetSubConnectCallback(&CRQConnect::onSubConnect, this);
}

// Returns the layer's handle on success, and otherwise a mapped error, or 0 when the host does not
// resolve or the layer gives no reason. The device record is a copy, so the changes made to it
// here do not reach the caller.
int CRQConnect::login(OVK_DeviceInfo device, OVK_DeviceInfo* out)
{
    // The limits are read from CTiming and set again before each login, so a changed value takes
    // effect with the next one.
    VT_SetConnectTime(CTiming::instance().nativeConnectMs, kConnectTries);
    VT_SetAnswerTime(CTiming::instance().nativeAnswerMs);
    VT_SetSilenceTime(CTiming::instance().liveSilenceMs, CTiming::instance().deviceKeepAliveMs);
    std::vector<uint8_t> info(VT_DEVICE_INFO_SIZE, 0);
    int32_t error = 0;
    int32_t handle;
    // A cloud ID is passed on as it is, with connection mode 2 in place of the caller's mode, and
    // needs no name resolution.
    if (device.LoginType == OVK_LOGIN_BY_CLOUD_ID) {
        device.connMode = 2;
        handle = VT_Login(device.CloudID, uint16_t(device.Port), device.UserName, device.Password,
                          info.data(), &error, device.connMode);
    } else {
        // The host name is copied out first because the resolved address is written back over
        // device.Address, which is what the layer then gets.
        char host[sizeof device.Address];
        fixedtext::copyField(host, sizeof host, device.Address, sizeof device.Address);
        const auto address = CHostResolver::resolve(host);
        // An unresolved host returns before the layer is asked, and leaves out untouched.
        if (!address)
            return 0;
        inet_ntop(AF_INET, &*address, device.Address, sizeof device.Address);
        handle = VT_Login(device.Address, uint16_t(device.Port), device.UserName, device.Password,
                          info.data(), &error, device.connMode);
    }
    if (handle <= 0) {
        // A failure without a reason must not read as success.
        const int result = error != 0 ? mapSdkError(error, kSdkKindNative) : 0;
        if (out)
            out->loginStatus = result;
        return result;
    }
    if (out) {
        out->loginStatus = 1;
        out->DeviceType = readInt(&info[kInfoType]);
        out->AnalogChan = readInt(&info[kInfoAnalog]);
        out->DigitalChan = readInt(&info[kInfoDigital]);
        out->AlarmInputChan = readInt(&info[kInfoAlarmIn]);
        out->AlarmChan = readInt(&info[kInfoAlarmOut]);
        // A device that reports no serial leaves the CloudID already in the caller's record.
        if (info[kInfoSerial] != 0)
            fixedtext::copyField(out->CloudID, sizeof out->CloudID, &info[kInfoSerial],
                                 kInfoSerialSize);
    }
    // Each successful login also sets the device clock to the PC's local time, daylight flag
    // included. The result is ignored, so a device that refuses the time still counts as logged
    // in.
    const VT_Time now = localNow(true);
    VT_SetDeviceTime(handle, &now);
    return handle;
}

bool CRQConnect::logout(int loginHandle)
{
    // The same mutex is held by stopRealPlay, so a logout and the stopping of a stream do not run
    // in the layer at the same time.
    QMutexLocker lock(&m_logoutMutex);
    return VT_Logout(loginHandle) != 0;
}

int CRQConnect::startRealPlay(int loginHandle, int channel, int stream, intptr_t,
                              StreamDataCallback callback, void* user)
{
    const VT_ClientInfo client{channel, stream, {0, 0, 0}};
    const int handle = VT_StartRealPlay(loginHandle, &client);
    if (handle == 0)
        return 0;
    // The caller's callback is stored before the layer gets onRealData. Frames carry only the
    // stream handle, so one that came before the entry was made would find no receiver.
    addStreamCallback(handle, callback, user);
    VT_SetRealDataCallback(handle, &CRQConnect::onRealData, this);
    return handle;
}

bool CRQConnect::stopRealPlay(int streamHandle, int, int)
{
    QMutexLocker lock(&m_logoutMutex);
    // Frames are switched off before the stream is stopped, and the stored callback is dropped
    // last, when the layer has no more use for it.
    VT_SetRealDataCallback(streamHandle, nullptr, nullptr);
    const bool stopped = VT_StopRealPlay(streamHandle, nullptr) != 0;
    // A stream the layer no longer knows (its connection ended) sends nothing more either.
    removeStreamCallback(streamHandle);
    return stopped;
}

int CRQConnect::getDevConfig(int loginHandle, int, int command, int channel, void* buffer, int size,
                             int* returned)
{
    // Starts at 0 so that the caller reads a length of 0, not a random one, when the layer fails
    // without writing it. The length is handed back on failure as well.
    int32_t length = 0;
    const int result = VT_GetDevConfig(loginHandle, command, channel, static_cast<uint8_t*>(buffer),
                                       size, &length, CTiming::instance().nativeConfigMs);
    if (returned)
        *returned = length;
    return mapSdkError(result, kSdkKindNative);
}

int CRQConnect::setDevConfig(int loginHandle, int, int command, int channel, const void* buffer,
                             int size)
{
    const int result =
        VT_SetDevConfig(loginHandle, command, channel, static_cast<const uint8_t*>(buffer), size,
                        CTiming::instance().nativeConfigMs);
    return mapSdkError(result, kSdkKindNative);
}

bool CRQConnect::reserved7(int, int, int, int, int, int, int)
{
    return false;
}

int CRQConnect::channelRequest(int a, int b, int c)
{
    return VT_ChannelRequest(a, b, c);
}

bool CRQConnect::ptzControl(int loginHandle, int command, int channel, PtzParams params, char*, int,
                            int)
{
    // Commands 0 to 13 take only the flag and the first parameter, in that order. Command 31 goes
    // as a record of all four values, and any other number, negative ones included, goes to the
    // extended call.
    if (command >= 0 && command <= kLastBasicPtzCommand)
        return VT_PTZControl(loginHandle, channel, command, params.flag, params.p0) != 0;
    if (command == kSpecialPtzCommand) {
        const VT_PtzRecord record{params.p0, params.p1, params.p2, params.flag};
        return VT_PTZControlSpecial(loginHandle, channel, &record) != 0;
    }
    return VT_PTZControlEx(loginHandle, channel, command, params.p0, params.p1, params.p2,
                           params.flag) != 0;
}

// Returns the talk handle, or 0 for a missing callback or a talk the layer refuses. The target is
// the layer's user pointer, so audio reaches the caller without a look into m_talks; the map only
// keeps the pointer for stopTalk and the destructor to free.
int CRQConnect::startTalk(int loginHandle, int, DeviceAudioCallback callback, void* user)
{
    if (!callback)
        return 0;
    // Lives until the talk stops, so the layer's audio finds its caller from the first frame.
    auto* target = new TalkTarget{callback, user};
    const int talk = VT_StartTalk(loginHandle, &CRQConnect::onTalkData, target);
    if (talk <= 0) {
        delete target;
        return 0;
    }
    QMutexLocker lock(&m_talkMutex);
    m_talks[talk] = target;
    return talk;
}

bool CRQConnect::stopTalk(int talkHandle, int)
{
    // The layer is stopped before the target is freed and before the mutex is taken, so
    // m_talkMutex is not held during the call. A handle that is not in the map frees nothing.
    const bool stopped = VT_StopTalk(talkHandle) != 0;
    // No audio callback of the talk runs once the layer has stopped it.
    QMutexLocker lock(&m_talkMutex);
    const auto it = m_talks.find(talkHandle);
    if (it != m_talks.end()) {
        delete it->second;
        m_talks.erase(it);
    }
    return stopped;
}

int CRQConnect::sendTalkData(int talkHandle, const uint8_t* frame, int length)
{
    return VT_SendTalkData(talkHandle, frame, length);
}

void CRQConnect::onTalkData(int32_t talk, const uint8_t* data, int32_t length, int32_t, void* user)
{
    // The callback needs no null check, since startTalk refuses a null one before it makes a
    // target.
    const auto* target = static_cast<const TalkTarget*>(user);
    target->callback(talk, data, length, target->user);
}

int CRQConnect::findDeviceLog(int loginHandle, const void* query, void* result, int, int)
{
    // The result buffer must hold VT_LOG_RESULT_SIZE bytes. No size comes with the call, so this
    // cannot be checked here.
    if (!query || !result)
        return OVK_ERR_INVALID_ARG;
    int value = 1;
    if (!VT_FindDeviceLog(loginHandle, static_cast<const uint8_t*>(query),
                          static_cast<uint8_t*>(result), VT_LOG_RESULT_SIZE,
                          CTiming::instance().nativeDeviceLogMs))
        value = VT_GetLastError() == 0 ? 1 : VT_GetLastError();
    return mapSdkError(value, kSdkKindNative);
}

// For "00:11:22:33:44:55" the digits are 001122334455, adding 5 gives 00112233445a, and the digest
// of that text is the serial. The MAC must end in a zero byte, and out needs room for 33
// characters: 32 digits and the terminator.
void CRQConnect::deriveSerial(const char* mac, char* out)
{
    char digits[33] = {};
    size_t n = 0;
    for (size_t i = 0; mac[i] && n < 32; ++i)
        if (mac[i] != ':')
            digits[n++] = mac[i];
    const unsigned long long number = strtoull(digits, nullptr, 16) + 5;
    char text[32];
    snprintf(text, sizeof text, "%012llx", number);
    char digest[33] = {};
    md5Hex(digest, text, 0);
    strcpy(out, digest);
}

// Resets the entry first, so nothing of an earlier answer stays in it. The answer must be a full
// record, because its fields are read at fixed offsets without a length check.
void CRQConnect::fillLanEntry(const uint8_t* answer, OVK_LanDeviceInfo* entry)
{
    *entry = OVK_LanDeviceInfo{};
    entry->DeviceType = 0;
    entry->Vendor = OVK_VENDOR_NATIVE;
    fixedtext::copyField(entry->HostName, sizeof entry->HostName, answer, 64);
    char* dotted[3] = {entry->IP, entry->Netmask, entry->Gateway};
    for (int i = 0; i < 3; ++i) {
        // Three addresses of four bytes follow the 64-byte host name: IP at 64, netmask at 68,
        // gateway at 72.
        const uint8_t* a = answer + 64 + 4 * i;
        snprintf(dotted[i], 16, "%d.%d.%d.%d", a[0], a[1], a[2], a[3]);
    }
    fixedtext::copyField(entry->MAC, sizeof entry->MAC, answer + kLanMac, sizeof entry->MAC);
    entry->Port = readInt(answer + 80);
    // Position i is the offset that fills netParams[i]. The -1 marks netParams[4], which has no
    // source in the answer and keeps its reset value.
    const int from[7] = {88, 76, 84, 92, -1, 100, 104};
    for (int i = 0; i < 7; ++i)
        if (from[i] >= 0)
            entry->netParams[i] = readInt(answer + from[i]);
    entry->netFlag = answer[108];
    if (answer[kLanSerial] != 0) {
        fixedtext::copyField(entry->SerialNO, sizeof entry->SerialNO, answer + kLanSerial,
                             kLanSerialSize);
    } else {
        char serial[33];
        // Works from the entry's MAC, so the MAC must be copied before this point.
        deriveSerial(entry->MAC, serial);
        fixedtext::copyField(entry->SerialNO, sizeof entry->SerialNO, serial, sizeof serial);
    }
}

bool CRQConnect::searchLanDevices(OVK_LanDeviceInfo* out, int capacity, int* count, int timeoutMs)
{
    if (!out || !count || capacity <= 0)
        return false;
    std::vector<uint8_t> buffer(kLanBufferSize, 0);
    int32_t bytes = 0;
    if (!VT_SearchDevices(buffer.data(), kLanBufferSize, &bytes, timeoutMs) || bytes <= 0)
        return false;
    // The byte count is capped to the buffer before it is divided, and a partial answer at the end
    // is dropped. With 1000 bytes and a capacity of 3, 1000 / 240 gives 4 answers, of which 3 are
    // returned.
    int n = std::min<int>(bytes, kLanBufferSize) / kLanAnswerSize;
    if (n > capacity)
        n = capacity;
    *count = n;
    for (int i = 0; i < n; ++i)
        fillLanEntry(&buffer[size_t(i) * kLanAnswerSize], &out[i]);
    return true;
}

bool CRQConnect::searchLanDevicesByCallback(OVK_LanDeviceInfo* out, int capacity, int* count,
                                            int timeoutMs)
{
    if (!out || !count || capacity <= 0)
        return false;
    // Held for the whole search, because the output array and its counters are members that only
    // one search can use at a time. onLanAnswer must not take this mutex: it is called while this
    // method holds it.
    QMutexLocker lock(&m_lanMutex);
    m_lanFilled = 0;
    m_lanOut = out;
    m_lanCapacity = capacity;
    const int32_t result = VT_SearchDevicesByCallback(&CRQConnect::onLanAnswer, this, timeoutMs);
    // A search that ends without an answer returns false and leaves the count untouched.
    const bool found = result != 0 && m_lanFilled > 0;
    if (found)
        *count = m_lanFilled;
    // With the array cleared, an answer that comes after the search is dropped by onLanAnswer
    // instead of being written to the caller's memory.
    m_lanOut = nullptr;
    m_lanCapacity = 0;
    return found;
}

void CRQConnect::onLanAnswer(const uint8_t* answer, void* user)
{
    auto* self = static_cast<CRQConnect*>(user);
    // Answers beyond the caller's capacity are dropped, and the search itself goes on.
    if (!self || !answer || !self->m_lanOut || self->m_lanFilled >= self->m_lanCapacity)
        return;
    fillLanEntry(answer, &self->m_lanOut[self->m_lanFilled]);
    ++self->m_lanFilled;
}

int CRQConnect::syncTime(int loginHandle)
{
    // Sends the daylight field as 0, unlike login. The layer's result is returned unmapped.
    const VT_Time now = localNow(false);
    return VT_SetDeviceTime(loginHandle, &now);
}

int CRQConnect::modifyNetWithoutLogin(NetChangeRequest* request)
{
    if (!request)
        return OVK_ERR_INVALID_ARG;
    const OVK_LanDeviceInfo& lan = request->lan;
    // Starts as zeros, so a field not written below, or an address that does not parse, is sent as
    // 0.
    uint8_t config[VT_NET_CONFIG_SIZE] = {};
    fixedtext::copyField(reinterpret_cast<char*>(config), 64, lan.HostName, sizeof lan.HostName);
    putDotted(config + 64, lan.IP);
    putDotted(config + 68, lan.Netmask);
    putDotted(config + 72, lan.Gateway);
    writeInt(config + 80, lan.Port);
    // The counterpart of the table in fillLanEntry, with two differences: netParams[4] is written
    // at 96, though a search does not fill it, and netParams[6] is not sent.
    const int to[6] = {88, 76, 84, 92, 96, 100};
    for (int i = 0; i < 6; ++i)
        writeInt(config + to[i], lan.netParams[i]);
    config[108] = lan.netFlag;
    fixedtext::copyField(reinterpret_cast<char*>(config + kLanMac), 32, lan.MAC, sizeof lan.MAC);
    fixedtext::copyField(reinterpret_cast<char*>(config + kNetUser), 64, request->userName,
                         sizeof request->userName);
    fixedtext::copyField(reinterpret_cast<char*>(config + kNetPassword), 64, request->password,
                         sizeof request->password);
    fixedtext::copyField(reinterpret_cast<char*>(config + kNetPcMac), 32, request->pcMac,
                         sizeof request->pcMac);
    writeInt(config + kNetFlag, request->flag);
    int result = VT_SetNetWithoutLogin(VT_CMD_NET_WITHOUT_LOGIN, -1, config, VT_NET_CONFIG_SIZE,
                                       CTiming::instance().nativeNetChangeMs);
    // A rejected user or password reads as a wrong password.
    if (result == -11404)
        result = -11315;
    return mapSdkError(result, kSdkKindNative);
}

bool CRQConnect::setAlarmListen(int loginHandle, bool on)
{
    return on ? VT_SetAlarmListenOn(loginHandle) != 0 : VT_SetAlarmListenOff(loginHandle) != 0;
}

int CRQConnect::reboot(int loginHandle)
{
    return VT_Reboot(loginHandle, 0, CTiming::instance().nativeRebootMs);
}

// Kind 0 is the alarm callback and kind 1 the disconnect callback; other kinds are ignored and
// still return 0. The function must really have the type its kind is cast to, since the cast
// checks nothing.
int CRQConnect::setCallback(int kind, AnyCallback callback, void* user)
{
    if (kind == 0) {
        {
            // The lock ends before the layer is called. Its thread may be inside onMessage waiting
            // for this mutex, so holding it across the call could block both.
            QMutexLocker lock(&m_callbackMutex);
            m_alarmCallback = reinterpret_cast<AlarmCallback>(callback);
            m_alarmUser = user;
        }
        VT_SetMessageCallback(&CRQConnect::onMessage, this);
    } else if (kind == 1) {
        QMutexLocker lock(&m_callbackMutex);
        m_disconnectCallback = reinterpret_cast<DisconnectCallback>(callback);
        m_disconnectUser = user;
    }
    return 0;
}

// Events 1 to 3 share one kind. An event without a case, such as 7, is still reported, as video
// loss.
int CRQConnect::alarmKind(int event)
{
    switch (event) {
    case 1:
    case 2:
    case 3:
        return OVK_ALARM_EXTERNAL_INPUT;
    case 4:
        return OVK_ALARM_MOTION;
    case 6:
        return OVK_ALARM_VIDEO_BLIND;
    case 25:
        return OVK_ALARM_VIDEO_ANALYSIS;
    case 11:
        return OVK_ALARM_DISK_ERROR;
    case 12:
        return OVK_ALARM_DISK_FULL;
    default:
        return OVK_ALARM_VIDEO_LOSS; // 5, and any event without a kind of its own
    }
}

void CRQConnect::onAlarmMessage(int loginHandle, const uint8_t* message, int length)
{
    AlarmCallback callback;
    void* user;
    {
        // The callback and its user are copied together under the lock and called after it is
        // released, so they belong to each other and the application may call setCallback from
        // inside its alarm callback.
        QMutexLocker lock(&m_callbackMutex);
        callback = m_alarmCallback;
        user = m_alarmUser;
    }
    // The event number fills bytes 4 to 7, so a message shorter than 8 bytes has none and is
    // dropped.
    if (!callback || !message || length < kAlarmEvent + 4)
        return;
    callback(loginHandle, alarmKind(readInt(message + kAlarmEvent)), message, length, user);
}

void CRQConnect::onDisconnect(int32_t loginHandle, const char*, int32_t, void* user)
{
    auto* self = static_cast<CRQConnect*>(user);
    if (!self)
        return;
    DisconnectCallback callback;
    void* callbackUser;
    {
        // Copied under the lock and called outside it, as in onAlarmMessage, so the callback may
        // replace itself.
        QMutexLocker lock(&self->m_callbackMutex);
        callback = self->m_disconnectCallback;
        callbackUser = self->m_disconnectUser;
    }
    if (callback)
        callback(0, loginHandle, callbackUser);
}

int32_t CRQConnect::onMessage(int32_t loginHandle, const char* message, int32_t length, void* user)
{
    if (auto* self = static_cast<CRQConnect*>(user))
        self->onAlarmMessage(loginHandle, reinterpret_cast<const uint8_t*>(message), length);
    // The layer gets 1 whether or not an application callback took the message.
    return 1;
}

// Registered by initSdk, but these events are not passed on.
void CRQConnect::onSubConnect(int32_t, int32_t, int32_t, void*) {}

void CRQConnect::onRealData(int32_t handle, int32_t dataType, const uint8_t* data, int32_t length,
                            void* user)
{
    // Runs for each frame of every live stream; dispatchStream finds the receiver by the handle
    // that startRealPlay stored.
    if (auto* self = static_cast<CRQConnect*>(user))
        self->dispatchStream(handle, dataType, data, length);
}
