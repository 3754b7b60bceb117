/*
 * Drives one family of devices through the DHN_ layer: login, live video, record search, playback,
 * download, PTZ, clock and LAN search; other requests answer "not supported" or false. Login comes
 * first, and its handle goes into the later device calls. A search packs what identifies each file
 * into its name, and a download parses that name back into a file record, so both must share one
 * format; playback goes by time span instead. The single instance hands itself to the layer as the
 * target of disconnect notices, which it passes on to the callback registered through
 * setCallback().
 */
#include "cdhconnect.h"

#include "chostresolver.h"
#include "ctiming.h"
#include "devicetime.h"
#include "dhnetsdk.h"
#include "fixedtext.h"
#include "mapsdkerror.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

// The form every searched file's name takes; download reads it back.
constexpr const char* kNameFormat =
    "/idea0/%04d-%02d-%02d/%03d/%02d.%02d.%02d-%02d.%02d.%02d[%x %x][%x %x][%x].h264";
// Must match the array size in fileName()'s signature. With a four-digit year, three-digit channel
// and full eight-digit hex ids a name is 74 characters long, so it fits with its terminator.
constexpr int kNameSize = 108;
constexpr int kDhConnectTries = 2;
constexpr int kSubConnectTries = 3;
constexpr int kSubRetryMs = 100;
constexpr int kBatch = 64; // a search returns at most one batch
// An address text must be longer than this: five characters or fewer, the empty text included,
// drop a LAN answer.
constexpr int kMinAddressText = 5;

// Owned by the class: the first instance() makes it, releaseInstance() deletes it, and a later
// instance() makes a new one.
CDHConnect* gDhConnect = nullptr;

// tm counts years from 1900 and months from 0, the layer from 0 and 1: March 2024 is 124 and 2 in
// tm and becomes 2024 and 3.
DHN_Time localTime(time_t t)
{
    tm local{};
    localtime_r(&t, &local);
    return DHN_Time{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                    local.tm_hour,        local.tm_min,     local.tm_sec};
}

// Whether six ints name a time in the range the rest of the library turns into seconds.
bool calendarTime(const DHN_Time& t)
{
    return deviceLocalSeconds(t.year, t.month, t.day, t.hour, t.minute, t.second).has_value();
}

// Record-entry time: year, month, day, weekday 0, hour, minute, second, 0.
void entryTime(const DHN_Time& t, int32_t out[8])
{
    const int32_t fields[8] = {t.year, t.month, t.day, 0, t.hour, t.minute, t.second, 0};
    memcpy(out, fields, sizeof fields);
}

// The calendar day after (year, month, day), by the C library's own calendar.
void nextDay(int32_t* year, int32_t* month, int32_t* day)
{
    // The day is simply raised by one and may overrun its month: 2023-12-31 becomes December 32,
    // which the call below turns into 2024-01-01.
    tm t{};
    t.tm_year = *year - 1900;
    t.tm_mon = *month - 1;
    t.tm_mday = *day + 1;
    t.tm_hour = 12; // clear of daylight-saving jumps
    // Called for its side effect of bringing the fields into range in place; the seconds it
    // returns are not needed.
    timegm(&t);
    *year = t.tm_year + 1900;
    *month = t.tm_mon + 1;
    *day = t.tm_mday;
}

} // namespace

CDHConnect* CDHConnect::instance()
{
    if (!gDhConnect)
        gDhConnect = new CDHConnect();
    return gDhConnect;
}

void CDHConnect::releaseInstance()
{
    delete gDhConnect;
    gDhConnect = nullptr;
}

// Tests the pointer instead of calling instance(), which would start the layer just to stop it.
// The object itself lives on, so pointers to it and the callbacks kept in it stay valid.
void CDHConnect::stopThreadsIfCreated()
{
    if (!gDhConnect)
        return;
    DHN_Cleanup();
    gDhConnect->initSdk();
}

CDHConnect::CDHConnect()
{
    initSdk();
}

// Shared by the constructor and the restart after a cleanup, so both register the same callbacks.
// The pointer given here is what onDisconnect() casts back.
void CDHConnect::initSdk()
{
    DHN_Init(&CDHConnect::onDisconnect, this);
    // Alarms are only switched on for these devices; none is taken from the layer.
    DHN_SetMessageCallback(nullptr, nullptr);
}

CDHConnect::~CDHConnect()
{
    DHN_Cleanup();
}

// Gives a handle of 2 or more on success, and 0 or a negative code on failure. The device record
// is taken by value because its address is overwritten with the resolved one. The cloud refusal
// and a host that does not resolve return before out is written.
int CDHConnect::login(OVK_DeviceInfo device, OVK_DeviceInfo* out)
{
    const CTiming& timing = CTiming::instance();
    // Timeouts are read from CTiming at each login, so changed settings reach the layer with the
    // next one.
    DHN_SetConnectTime(timing.dahuaConnectMs, kDhConnectTries);
    DHN_NetParams params{};
    params.answerMs = timing.dahuaAnswerMs;
    params.subConnectMs = timing.dahuaSubConnectMs;
    params.subTries = kSubConnectTries;
    params.subRetryMs = kSubRetryMs;
    params.streamSilenceMs = timing.liveSilenceMs;
    params.keepAliveMs = timing.deviceKeepAliveMs;
    DHN_SetNetworkParams(&params);
    DHN_DeviceInfo info{};
    if (device.LoginType == OVK_LOGIN_BY_CLOUD_ID)
        return OVK_ERR_NOT_SUPPORTED; // these devices have no cloud login

    // Copied out before the lookup, since the numeric address later replaces the host name in the
    // same field.
    char host[sizeof device.Address];
    fixedtext::copyField(host, sizeof host, device.Address, sizeof device.Address);
    const auto address = CHostResolver::resolve(host);
    if (!address)
        return 0;
    inet_ntop(AF_INET, &*address, device.Address, sizeof device.Address);
    int32_t error = 0;
    const int32_t handle = DHN_Login(device.Address, uint16_t(device.Port), device.UserName,
                                     device.Password, &info, &error);
    // Handle 1 counts as a failure too, because 1 doubles as the success word in login results.
    if (handle <= 1) {
        int result = mapSdkError(DHN_GetLastError(), kSdkKindDahua);
        // A failure whose reason maps to success (none, or the table's 1) must not read as a
        // login: it would pass for handle 1.
        if (result > 0)
            result = 0;
        if (out)
            out->loginStatus = result;
        return result;
    }
    if (out) {
        out->loginStatus = 1;
        // One channel gives type 2, any other count type 0; a device with 16 channels becomes type
        // 0 with 16 analog and no digital channels.
        out->DeviceType = info.channels == 1 ? 2 : 0;
        out->AnalogChan = info.channels;
        out->DigitalChan = 0;
        out->AlarmChan = info.alarmOutputs;
    }
    // Each login also sets the device's clock to this machine's local time. The result is not
    // looked at, so a device that refuses it stays logged in.
    const DHN_Time now = localTime(time(nullptr));
    DHN_SetDeviceTime(handle, &now);
    return handle;
}

bool CDHConnect::logout(int loginHandle)
{
    return DHN_Logout(loginHandle) != 0;
}

int CDHConnect::startRealPlay(int loginHandle, int channel, int stream, intptr_t,
                              StreamDataCallback callback, void* user)
{
    QMutexLocker lock(&m_streamMutex);
    // Stream 0 asks for the main stream and 1 for the sub stream; any other number leaves the
    // choice to the layer's default.
    const int32_t playType = stream == 0   ? DHN_PLAY_MAIN
                             : stream == 1 ? DHN_PLAY_SUB
                                           : DHN_PLAY_DEFAULT;
    const int32_t handle = DHN_StartRealPlay(loginHandle, channel, 0, playType);
    if (handle == 0) {
        qWarning("!IsRealPlay() failed ");
        return 0;
    }
    // The layer calls the caller's callback itself; the map only records the live stream.
    if (DHN_SetRealDataCallback(handle, callback, user) != 0)
        addStreamCallback(handle, callback, user);
    return handle;
}

// The map entry goes even when the layer reports that the stop failed.
bool CDHConnect::stopRealPlay(int streamHandle, int, int)
{
    const bool stopped = DHN_StopRealPlay(streamHandle) != 0;
    removeStreamCallback(streamHandle);
    return stopped;
}

int CDHConnect::getDevConfig(int, int, int, int, void*, int, int*)
{
    return OVK_ERR_NOT_SUPPORTED;
}

int CDHConnect::setDevConfig(int, int, int, int, const void*, int)
{
    return OVK_ERR_NOT_SUPPORTED;
}

bool CDHConnect::reserved7(int, int, int, int, int, int, int)
{
    return false;
}

// Asks the device for a key frame and turns the layer's nonzero answer into 1.
int CDHConnect::channelRequest(int a, int b, int c)
{
    return DHN_RequestKeyFrame(a, b, c) != 0 ? 1 : 0;
}

// Commands 0 to 13 pass; 14 is refused without asking the device. Of the parameters, just p0 and
// flag are used.
bool CDHConnect::ptzControl(int loginHandle, int command, int channel, PtzParams params, char*, int,
                            int)
{
    if (command < 0 || command > 13)
        return false;
    return DHN_PTZControl(loginHandle, channel, command, params.p0, params.flag) != 0;
}

int CDHConnect::startTalk(int, int, DeviceAudioCallback, void*)
{
    return OVK_ERR_NOT_SUPPORTED;
}

bool CDHConnect::stopTalk(int, int)
{
    return false;
}

int CDHConnect::sendTalkData(int, const uint8_t*, int)
{
    return OVK_ERR_NOT_SUPPORTED;
}

// For example, a file of 2024-05-01 on channel 3 from 08:00:00 to 09:30:00, disk 1, file 26, type
// 0, partition 2, stream 0, is named /idea0/2024-05-01/003/08.00.00-09.30.00[1 1a][0 2][0].h264.
// The end's date is not kept; parseFileName() works it out. Negative ids print as eight hex digits
// and survive the way back.
void CDHConnect::fileName(const DHN_FileRecord& f, char out[108])
{
    snprintf(out, kNameSize, kNameFormat, f.begin.year, f.begin.month, f.begin.day, f.channel,
             f.begin.hour, f.begin.minute, f.begin.second, f.end.hour, f.end.minute, f.end.second,
             unsigned(f.disk), unsigned(f.fileId), unsigned(f.recordType), unsigned(f.partition),
             unsigned(f.stream));
}

// The inverse of fileName(). The record is built aside and copied to out at the very end, so a
// refused name leaves out untouched.
bool CDHConnect::parseFileName(const char* name, int sizeKb, DHN_FileRecord* out)
{
    if (!name || !out)
        return false;
    // Room for 108 characters and a terminator, one more than fileName() can write, so an overlong
    // name is not shortened into a matching one.
    char bounded[kNameSize + 1];
    fixedtext::copyField(bounded, sizeof bounded, name, kNameSize);
    DHN_FileRecord f{};
    unsigned disk = 0, fileId = 0, type = 0, partition = 0, stream = 0;
    const int n = sscanf(bounded, kNameFormat, &f.begin.year, &f.begin.month, &f.begin.day,
                         &f.channel, &f.begin.hour, &f.begin.minute, &f.begin.second, &f.end.hour,
                         &f.end.minute, &f.end.second, &disk, &fileId, &type, &partition, &stream);
    // All 15 fields must be read. The last three are checked before they are cut to a byte, where
    // 0x100 would turn into 0.
    if (n != 15 || type > 0xFF || partition > 0xFF || stream > 0xFF)
        return false;
    f.disk = int32_t(disk);
    f.fileId = int32_t(fileId);
    f.recordType = uint8_t(type);
    f.partition = uint8_t(partition);
    f.stream = uint8_t(stream);
    // Only a name written exactly as a search writes it is taken (sscanf alone would also
    // accept signs, spaces and anything after the last field).
    char again[kNameSize];
    // Writing the fields out again catches other spellings: a file id given as 1A or 01a reads as
    // 26 but is written 1a, so the name is refused.
    fileName(f, again);
    if (strcmp(again, bounded) != 0)
        return false;
    f.end.year = f.begin.year;
    f.end.month = f.begin.month;
    f.end.day = f.begin.day;
    // Seconds since midnight. A file from 23:50:00 (85800) to 00:10:00 (600) ends on the next day;
    // equal times stay on the same day.
    const int beginOfDay = f.begin.hour * 3600 + f.begin.minute * 60 + f.begin.second;
    const int endOfDay = f.end.hour * 3600 + f.end.minute * 60 + f.end.second;
    // The name keeps only the end's time of day: an end before the begin is on the next day.
    if (endOfDay < beginOfDay)
        nextDay(&f.end.year, &f.end.month, &f.end.day);
    // The name does not hold the size, so it comes from the caller.
    f.sizeKb = sizeKb;
    *out = f;
    return true;
}

// The outcome reaches the caller through the callback, called once: with the files found, with an
// empty entry and 0 when there are none, or with an empty entry and the failure code. The return
// value 0 covers all three. The entries live in this call, so the callback must copy what it wants
// to keep.
int CDHConnect::findRecordFiles(RecordSearchQuery query, RecordSearchCallback callback, void* user)
{
    const DHN_Time begin = localTime(time_t(query.begin));
    const DHN_Time end = localTime(time_t(query.end));
    std::vector<DHN_FileRecord> files(kBatch);
    int32_t count = 0;
    const int32_t result = DHN_FindFiles(
        query.loginHandle, query.channel, query.recordType, &begin, &end, nullptr, files.data(),
        int32_t(files.size() * sizeof(DHN_FileRecord)), &count, CTiming::instance().dahuaFindMs, 0);
    if (!callback)
        return OVK_ERR_INVALID_ARG;
    // Nothing found, or a failed search with its reason, names the channel searched, as on the
    // other roads.
    RecordFileEntry none;
    none.channel = query.channel;
    if (result != 1) {
        callback(query.loginHandle, &none, searchFailure(DHN_GetLastError(), kSdkKindDahua), user);
        return 0;
    }
    // A file whose times are not calendar times cannot be played, downloaded or placed in time:
    // it is left out and the rest of the answer kept.
    std::vector<RecordFileEntry> entries;
    entries.reserve(kBatch);
    // The count is the layer's word; capping it at the batch keeps the index inside the buffer.
    for (int i = 0; i < std::min<int>(count, kBatch); ++i) {
        const DHN_FileRecord& f = files[size_t(i)];
        if (!calendarTime(f.begin) || !calendarTime(f.end))
            continue;
        RecordFileEntry& e = entries.emplace_back();
        e.channel = f.channel;
        e.size = f.sizeKb;
        // The entry carries 0 here; the file's real type travels inside the name built on the next
        // line.
        e.recordType = 0;
        fileName(f, e.fileName);
        entryTime(f.begin, e.begin);
        entryTime(f.end, e.end);
    }
    if (entries.empty())
        callback(query.loginHandle, &none, 0, user);
    else
        callback(query.loginHandle, entries.data(), int(entries.size()), user);
    return 0;
}

// Plays by the begin and end times in info; the file name is not read. Both callbacks get the same
// user pointer. A result above 0 is a playback handle, and null info gives 0.
int CDHConnect::playBackByFile(int loginHandle, int channel, PlaybackFileInfo* info,
                               PositionCallback position, StreamDataCallback data, void* user)
{
    if (!info)
        return 0;
    const DHN_Time begin = localTime(time_t(info->begin));
    const DHN_Time end = localTime(time_t(info->end));
    const int handle =
        DHN_PlayBackByTime(loginHandle, channel, &begin, &end, 0, position, user, data, user);
    // A playback that does not open says why, so the operator is told.
    return handle > 0 ? handle : requestFailure(DHN_GetLastError(), kSdkKindDahua);
}

// The file is found by its name alone, so the name must come unchanged from a search. One that
// does not parse gives 0 before anything is asked of the device.
int CDHConnect::downloadByFile(int loginHandle, int, PlaybackFileInfo* info, const char* savePath,
                               PositionCallback position, void* user)
{
    if (!info)
        return 0;
    char name[sizeof info->fileName + 1];
    fixedtext::copyField(name, sizeof name, info->fileName, sizeof info->fileName);
    DHN_FileRecord file{};
    if (!parseFileName(name, info->size, &file))
        return 0;
    return DHN_DownloadByFile(loginHandle, &file, savePath, position, user);
}

int CDHConnect::playBackByTime(int, int, int, int, PositionCallback, StreamDataCallback, void*, int)
{
    return OVK_ERR_NOT_SUPPORTED;
}

bool CDHConnect::pausePlayBack(int handle, int, int, bool pause)
{
    return DHN_PausePlayBack(handle, pause ? 1 : 0) != 0;
}

// Handle 0 stands for no playback and is refused without asking the layer.
bool CDHConnect::stopPlayBack(int handle, int, int)
{
    return handle != 0 && DHN_StopPlayBack(handle) != 0;
}

bool CDHConnect::stopDownload(int handle, int, int)
{
    return handle != 0 && DHN_StopDownload(handle) != 0;
}

bool CDHConnect::seekPlayBack(int handle, int seconds, int byteOffset, int, int)
{
    return DHN_SeekPlayBack(handle, seconds, byteOffset) != 0;
}

bool CDHConnect::fastPlayBack(int, int, int)
{
    return false;
}

bool CDHConnect::slowPlayBack(int, int, int)
{
    return false;
}

// An answer holds the address text at byte 0, a four-byte port at 16, the netmask at 20, the
// gateway at 36, and from 52 a text used for both MAC and serial number. Reading can go up to byte
// 92, so an answer must be at least that long. A refused answer leaves the entry untouched.
bool CDHConnect::fillLanEntry(const uint8_t* answer, OVK_LanDeviceInfo* entry)
{
    char address[17];
    fixedtext::copyField(address, sizeof address, answer, 16);
    if (strlen(address) <= size_t(kMinAddressText))
        return false;
    *entry = OVK_LanDeviceInfo{};
    entry->DeviceType = 0;
    entry->Vendor = OVK_VENDOR_DAHUA;
    fixedtext::copyField(entry->IP, sizeof entry->IP, address, sizeof address);
    fixedtext::copyField(entry->MAC, sizeof entry->MAC, answer + 52, 32);
    fixedtext::copyField(entry->SerialNO, sizeof entry->SerialNO, answer + 52, 40);
    int32_t port;
    // Copied bytewise because a position in a byte buffer need not be aligned for an int.
    memcpy(&port, answer + 16, sizeof port);
    entry->Port = port;
    fixedtext::copyField(entry->Netmask, sizeof entry->Netmask, answer + 20, 16);
    fixedtext::copyField(entry->Gateway, sizeof entry->Gateway, answer + 36, 16);
    return true;
}

// On entry count limits how many entries are wanted, along with capacity; on success it becomes
// the number filled. A false answer leaves it unchanged.
bool CDHConnect::searchLanDevices(OVK_LanDeviceInfo* out, int capacity, int* count, int timeoutMs)
{
    if (!out || !count || capacity <= 0)
        return false;
    std::vector<uint8_t> answers(size_t(capacity) * DHN_LAN_ANSWER_SIZE, 0);
    int32_t bytes = 0;
    if (!DHN_SearchDevices(answers.data(), int32_t(answers.size()), &bytes, timeoutMs, nullptr) ||
        bytes <= 0)
        return false;
    // Counts whole answers within the buffer; a partial one at the end is dropped by the division.
    const int n = std::min<int>(bytes, int(answers.size())) / DHN_LAN_ANSWER_SIZE;
    int filled = 0;
    // A refused answer takes up no slot: of three answers with the second refused, the first and
    // third land in out[0] and out[1].
    for (int i = 0; i < n && filled < *count && filled < capacity; ++i)
        filled += fillLanEntry(&answers[size_t(i) * DHN_LAN_ANSWER_SIZE], &out[filled]) ? 1 : 0;
    if (filled == 0)
        return false;
    *count = filled;
    return true;
}

bool CDHConnect::searchLanDevicesByCallback(OVK_LanDeviceInfo*, int, int*, int)
{
    return false;
}

// Sends this machine's local time, as login does, but here the device's answer is reported.
int CDHConnect::syncTime(int loginHandle)
{
    const DHN_Time now = localTime(time(nullptr));
    return DHN_SetDeviceTime(loginHandle, &now) != 0 ? 1 : 0;
}

int CDHConnect::modifyNetWithoutLogin(NetChangeRequest*)
{
    return OVK_ERR_NOT_SUPPORTED;
}

bool CDHConnect::setAlarmListen(int loginHandle, bool on)
{
    return (on ? DHN_StartListen(loginHandle) : DHN_StopListen(loginHandle)) != 0;
}

int CDHConnect::findDeviceLog(int, const void*, void*, int, int)
{
    return OVK_ERR_NOT_SUPPORTED;
}

int CDHConnect::reboot(int loginHandle)
{
    return DHN_Reboot(loginHandle) != 0 ? 1 : 0;
}

// Kind 0 is the alarm callback and 1 the disconnect callback; other kinds change nothing, and the
// answer is 0 each time. The function passed must really have the type its kind is cast to.
int CDHConnect::setCallback(int kind, AnyCallback callback, void* user)
{
    QMutexLocker lock(&m_callbackMutex);
    if (kind == 0) {
        // Kept as the interface asks; these devices' alarms are never delivered.
        m_alarmCallback = reinterpret_cast<AlarmCallback>(callback);
        m_alarmUser = user;
    } else if (kind == 1) {
        m_disconnectCallback = reinterpret_cast<DisconnectCallback>(callback);
        m_disconnectUser = user;
    }
    return 0;
}

void CDHConnect::onDisconnect(int32_t loginHandle, const char*, int32_t, void* user)
{
    auto* self = static_cast<CDHConnect*>(user);
    if (!self)
        return;
    DisconnectCallback callback;
    void* callbackUser;
    {
        // Function and user pointer are copied as a pair under the lock, so a change through
        // setCallback() cannot mix old and new. The call comes after the lock is released, so the
        // callback may itself call setCallback() without a deadlock.
        QMutexLocker lock(&self->m_callbackMutex);
        callback = self->m_disconnectCallback;
        callbackUser = self->m_disconnectUser;
    }
    if (callback)
        callback(0, loginHandle, callbackUser);
}
