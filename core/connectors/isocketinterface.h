// The one interface through which every device conversation goes: 31 operations that each
// vendor connector implements, the records that cross it, and the map through which live stream
// data from a vendor thread finds the caller's callback.
#pragma once

#include "ovkclient.h"

#include <QMutex>
#include <cstdint>
#include <map>
#include <utility>

// A piece of live, playback or download data, on a vendor thread.
using StreamDataCallback = int (*)(int handle, int dataType, const uint8_t* data, int length,
                                   void* user);
// Playback or download progress; the two counters are the vendor's. In place of current, every
// vendor layer that plays files gives these marks:
using PositionCallback = void (*)(int handle, int total, int current, void* user);
inline constexpr int kPositionEnd = -1;    // the file ended; a download's file is complete
inline constexpr int kPositionBroken = -2; // the transfer broke before its end, told once
struct RecordFileEntry;
// count > 0 entries; 0 nothing found; -1 search failed; -25 not supported. With count <= 0,
// entries is one entry that carries only the searched channel.
using RecordSearchCallback = void (*)(int loginHandle, RecordFileEntry* entries, int count,
                                      void* user);
// The connection of a login is lost; reserved is always 0.
using DisconnectCallback = void (*)(int reserved, int loginHandle, void* user);
// A device alarm; kind is an OVK_AlarmKind, message the vendor's own alarm record.
using AlarmCallback = void (*)(int loginHandle, int kind, const uint8_t* message, int length,
                               void* user);
// Audio from a device during talk.
using DeviceAudioCallback = void (*)(int talkHandle, const uint8_t* data, int length, void* user);
// Any of the callbacks above, as setCallback takes them.
using AnyCallback = void (*)();

// Built by the playback module; the connectors read the login handle on.
struct RecordSearchQuery
{
    int32_t reserved[2] = {};
    int32_t loginHandle = 0;
    int32_t deviceId = 0;
    int32_t channel = 0; // 0-based
    int64_t begin = 0;   // seconds since 1970
    int64_t end = 0;
    int32_t recordType = 0; // OVK_RecordType
    int32_t batchSize = 64;
};

// One record file found on a device.
struct RecordFileEntry
{
    int32_t channel = 0;
    int32_t size = 0;
    int32_t recordType = 0; // 1 alarm, 2 motion, 3 regular, 4 manual
    char fileName[108] = {};
    int32_t begin[8] = {}; // year, month, day, weekday, hour, minute, second, vendor word
    int32_t end[8] = {};
    int32_t vendorWord = 0;
    int32_t fileAttribute = 0; // the record's device-file attribute; the connectors leave it 0
};

// Built by the playback export from an OVK_RecordInfo.
struct PlaybackFileInfo
{
    int32_t deviceId = 0;
    uint8_t local = 0; // 1 local file, 0 device file
    uint8_t zero = 0;
    uint8_t recordType = 0;
    uint8_t channel = 0; // 0-based
    int32_t unused = 0;
    int64_t begin = 0; // seconds since 1970
    int64_t end = 0;
    char fileName[108] = {};
    int32_t size = 0;
};

// A LAN device's new network settings, for a change without login.
struct NetChangeRequest
{
    OVK_LanDeviceInfo lan; // the found device with the new address, netmask, gateway and port
    char userName[64] = {};
    char password[64] = {};
    char pcMac[32] = {}; // hardware address of the PC's first network interface that is up
    int32_t flag = 1;
};

// Parameters of a PTZ command.
struct PtzParams
{
    int32_t p0 = 0;
    int32_t p1 = 0;
    int32_t p2 = 0;
    uint8_t flag = 0;
};

static_assert(offsetof(RecordSearchQuery, loginHandle) == 8);
static_assert(offsetof(RecordSearchQuery, batchSize) == 44);
static_assert(offsetof(RecordFileEntry, fileName) == 12);
static_assert(offsetof(RecordFileEntry, begin) == 120);
static_assert(offsetof(PlaybackFileInfo, channel) == 7);
static_assert(offsetof(PlaybackFileInfo, fileName) == 32);
static_assert(offsetof(PlaybackFileInfo, size) == 140);
static_assert(sizeof(PtzParams) == 16);

// Each operation may be called from any thread of the library, also while others run on the same
// connector. Callbacks run on a thread of the vendor layer and the data they are handed is valid
// during the call only; callbacks and user pointers given to a start stay in use until its stop,
// which returns after the last of them unless it is called from one. What the caller passes in is
// read during the call and stays the caller's.
class ISocketInterFace
{
public:
    using StreamPair = std::pair<StreamDataCallback, void*>;

    ISocketInterFace() = default;
    // Only by the connector's own release, once no call is under way.
    virtual ~ISocketInterFace() = default;
    ISocketInterFace(const ISocketInterFace&) = delete;
    ISocketInterFace& operator=(const ISocketInterFace&) = delete;

    // Handle > 0, else 0 (no answer or no reason) or a result code; out (may be null) filled.
    virtual int login(OVK_DeviceInfo device, OVK_DeviceInfo* out) = 0;
    // True when the layer ended the login.
    virtual bool logout(int loginHandle) = 0;
    // Handle > 0, else <= 0; window is not used.
    virtual int startRealPlay(int loginHandle, int channel, int stream, intptr_t window,
                              StreamDataCallback callback, void* user) = 0;
    // True when the layer stopped the stream; the handle's pair is dropped either way.
    virtual bool stopRealPlay(int streamHandle, int loginHandle, int channel) = 0;
    // 1 with at most size bytes in buffer and the record's length in *returned, else an error.
    virtual int getDevConfig(int loginHandle, int deviceId, int command, int channel, void* buffer,
                             int size, int* returned) = 0;
    // 1 when the device took the record, else an error (-25 where the vendor has none).
    virtual int setDevConfig(int loginHandle, int deviceId, int command, int channel,
                             const void* buffer, int size) = 0;
    // Always false.
    virtual bool reserved7(int, int, int, int, int, int, int) = 0;
    // Login handle, channel, stream: 1 when the device was asked for a key frame, else 0.
    virtual int channelRequest(int a, int b, int c) = 0;
    // True when the device took the command; text is not read.
    virtual bool ptzControl(int loginHandle, int command, int channel, PtzParams params, char* text,
                            int textLength, int flag) = 0;
    // Handle > 0, else <= 0 (-25 where the vendor has no talk).
    virtual int startTalk(int loginHandle, int ignored, DeviceAudioCallback callback,
                          void* user) = 0;
    // True when the layer ended the talk.
    virtual bool stopTalk(int talkHandle, int ignored) = 0;
    // From the microphone's thread too: 1 sent, 0 not sent, -25 where the vendor has no talk.
    virtual int sendTalkData(int talkHandle, const uint8_t* frame, int length) = 0;
    // 0: the answer comes through the callback, before the return (Dahua, ONVIF) or after it on
    // a search worker (native); a negative code: no answer comes (no callback, or stopping).
    virtual int findRecordFiles(RecordSearchQuery query, RecordSearchCallback callback,
                                void* user) = 0;
    // Handle > 0, else <= 0: why it did not open (OVK_ResultCode), or 0 when nothing tells.
    virtual int playBackByFile(int loginHandle, int channel, PlaybackFileInfo* info,
                               PositionCallback position, StreamDataCallback data, void* user) = 0;
    // Handle > 0, else <= 0; the file at savePath is opened during the call.
    virtual int downloadByFile(int loginHandle, int channel, PlaybackFileInfo* info,
                               const char* savePath, PositionCallback position, void* user) = 0;
    // Handle > 0, else <= 0 (-25 where the vendor cannot play by time).
    virtual int playBackByTime(int loginHandle, int channel, int begin, int end,
                               PositionCallback position, StreamDataCallback data, void* user,
                               int ignored) = 0;
    // True when the layer paused or resumed the playback.
    virtual bool pausePlayBack(int handle, int, int, bool pause) = 0;
    // True when the layer ended the playback.
    virtual bool stopPlayBack(int handle, int, int) = 0;
    // True when the layer ended the download.
    virtual bool stopDownload(int handle, int, int) = 0;
    // True when the layer moved the playback.
    virtual bool seekPlayBack(int handle, int seconds, int byteOffset, int, int) = 0;
    // True when the layer sped the playback up; false where the vendor has no speeds.
    virtual bool fastPlayBack(int handle, int channel, int level) = 0;
    // True when the layer slowed the playback down; false where the vendor has no speeds.
    virtual bool slowPlayBack(int handle, int channel, int level) = 0;
    // True where the device sends a playback at the speeds of fastPlayBack and slowPlayBack;
    // elsewhere it sends at normal speed only.
    virtual bool hasPlaybackSpeeds() const;
    // True with *count entries (1..capacity) in out; false, both untouched, when the search
    // failed, found nothing or was given a bad argument.
    virtual bool searchLanDevices(OVK_LanDeviceInfo* out, int capacity, int* count,
                                  int timeoutMs) = 0;
    // One search at a time; as searchLanDevices, false where the vendor has none.
    virtual bool searchLanDevicesByCallback(OVK_LanDeviceInfo* out, int capacity, int* count,
                                            int timeoutMs);
    // 1 when the device took the PC's time, else <= 0.
    virtual int syncTime(int loginHandle) = 0;
    // > 0 when the device took the change, else <= 0.
    virtual int modifyNetWithoutLogin(NetChangeRequest* request) = 0;
    // True when the device switched its alarm reporting.
    virtual bool setAlarmListen(int loginHandle, bool on) = 0;
    // 1 with a page of the log in result, else an error (-25 where the vendor keeps none).
    virtual int findDeviceLog(int loginHandle, const void* query, void* result, int, int) = 0;
    // 1 when the device took the reboot, else <= 0.
    virtual int reboot(int loginHandle) = 0;
    // Kind 0 an AlarmCallback, 1 a DisconnectCallback, kept until replaced: 0 (ONVIF kind 0 -25).
    virtual int setCallback(int kind, AnyCallback callback, void* user) = 0;

    // Inserts or replaces the pair of a stream handle; 0.
    int addStreamCallback(int handle, StreamDataCallback callback, void* user);
    // 0 when the handle was present and is erased, -1 when absent.
    int removeStreamCallback(int handle);
    // 0 with the pair copied out when present, -1 when absent.
    int findStreamCallback(int handle, StreamPair* out) const;

protected:
    // Hands a piece of live data to the caller's callback of the handle, outside the map's
    // lock; data of unknown handles (or of a null pair) is dropped.
    void dispatchStream(int handle, int dataType, const uint8_t* data, int length) const;

private:
    mutable QMutex m_streamMutex;
    std::map<int, StreamPair> m_streams;
};
