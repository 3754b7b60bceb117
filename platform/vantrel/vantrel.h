/* vantrel: the native device layer. Speaks the wire protocol of docs/wire-protocol.md to a
 * device over TCP (login, live streams, talk, alarms, time, reboot) and UDP (LAN search and network
 * change without login). Every call returns within the time-outs it is given or that the
 * settings below hold; callbacks run on the layer's own threads. */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VT_API __attribute__((visibility("default")))

/* Error words (VT_GetLastError, the login's error word, results of the calls that return a
 * code). 0 means no error. */
enum VtError
{
    VT_OK = 0,
    VT_ERR_NOT_SUPPORTED = -10000,
    VT_ERR_NOT_INITIALISED = -10001,
    VT_ERR_INVALID_ARG = -10002,
    VT_ERR_TIMEOUT = -10005,
    VT_ERR_NOT_FOUND = -10007, /* unknown login or stream handle, channel out of range */
    VT_ERR_PROTOCOL = -11200,  /* the peer sent something that is not the protocol */
    VT_ERR_CONNECTION_LOST = -11202,
    VT_ERR_PASSWORD = -11301,
    VT_ERR_USER = -11302,
    VT_ERR_USER_LOCKED = -11303,
    VT_ERR_BLACKLISTED = -11304,
    VT_ERR_CONNECT = -11307,      /* no connection (refused, unreachable, no route) */
    VT_ERR_NET_REJECTED = -11404, /* network change refused: user or password */
};

/* Size of the device information the login fills, and offsets of what it holds. */
#define VT_DEVICE_INFO_SIZE 816
#define VT_LAN_ANSWER_SIZE 240
#define VT_NET_CONFIG_SIZE 308
#define VT_ALARM_MESSAGE_SIZE 172
/* Command of the network change without login. */
#define VT_CMD_NET_WITHOUT_LOGIN 20

/* Data type of the real-data callback: one whole frame in the stream framing (header and
 * payload, platform/streamframe/streamframe.h). */
#define VT_DATA_FRAME 1

struct VT_Time
{
    int32_t year, month, day, weekday, hour, minute, second, daylight;
};

struct VT_ClientInfo
{
    int32_t channel; /* 0-based */
    int32_t stream;  /* 0 main, 1 sub */
    int32_t reserved[3];
};

/* The connection of a login is lost (not by VT_Logout). address is the device's dotted address
 * (or the cloud server's for a login by serial). */
typedef void (*VT_DisconnectCallback)(int32_t login, const char* address, int32_t port, void* user);
/* A message pushed by a device: an alarm record of VT_ALARM_MESSAGE_SIZE bytes. */
typedef int32_t (*VT_MessageCallback)(int32_t login, const char* message, int32_t length,
                                      void* user);
/* A sub-connection (a live stream) ended without VT_StopRealPlay: state 0. */
typedef void (*VT_SubConnectCallback)(int32_t login, int32_t stream, int32_t state, void* user);
/* One piece of live data; data is valid during the call only. */
typedef void (*VT_RealDataCallback)(int32_t stream, int32_t dataType, const uint8_t* data,
                                    int32_t length, void* user);
/* Audio of the device during talk: one G.711 frame in the stream framing (dataType
 * VT_DATA_FRAME); data is valid during the call only. */
typedef void (*VT_TalkDataCallback)(int32_t talk, const uint8_t* data, int32_t length,
                                    int32_t dataType, void* user);
/* One LAN answer of VT_LAN_ANSWER_SIZE bytes. */
typedef void (*VT_LanAnswerCallback)(const uint8_t* answer, void* user);

VT_API int32_t VT_Init(VT_DisconnectCallback callback, void* user);
VT_API void VT_SetMessageCallback(VT_MessageCallback callback, void* user);
VT_API void VT_SetSubConnectCallback(VT_SubConnectCallback callback, void* user);
/* Ends every login and stream and joins the layer's threads. */
VT_API void VT_Cleanup(void);

/* Time-out of one connect attempt (connect and login answer) and the number of attempts. */
VT_API void VT_SetConnectTime(int32_t timeoutMs, int32_t tries);
/* Longest wait for a device's answer to any other request (default 5000 ms). */
VT_API void VT_SetAnswerTime(int32_t timeoutMs);
/* A device that stops answering with its connections open is lost as one that closes them: a
 * live stream that brings nothing for streamMs, or a login connection quiet for keepAliveMs that
 * then answers nothing within the answer time to the keep-alive it is asked, ends the login with
 * the disconnect callback. 0 leaves a check off (the default). */
VT_API void VT_SetSilenceTime(int32_t streamMs, int32_t keepAliveMs);
/* Where a login by serial (connection mode 2) goes (default: no server, the login fails). */
VT_API void VT_SetCloudServer(const char* address, int32_t port);
/* Where LAN searches and network changes are sent (default 255.255.255.255:34569). */
VT_API void VT_SetSearchTarget(const char* address, int32_t port);

/* Logs in; address is a dotted IPv4 address, or the device serial with connection mode 2.
 * Returns a login handle > 0, or 0 with the reason in *error. info receives
 * VT_DEVICE_INFO_SIZE bytes. */
VT_API int32_t VT_Login(const char* address, uint16_t port, const char* user, const char* password,
                        uint8_t* info, int32_t* error, int32_t connMode);
/* Non-zero on success. */
VT_API int32_t VT_Logout(int32_t login);
/* 1 on success, else an error word. */
VT_API int32_t VT_SetDeviceTime(int32_t login, const struct VT_Time* time);
/* Stream handle > 0, or 0. Frames are held (not dropped) until the first data callback is set. */
VT_API int32_t VT_StartRealPlay(int32_t login, const struct VT_ClientInfo* client);
/* Sets (or with a null callback clears) the data callback of a stream. */
VT_API void VT_SetRealDataCallback(int32_t stream, VT_RealDataCallback callback, void* user);
/* Non-zero on success; no data callback of the stream runs after it returns (unless it is
 * called from that callback). */
VT_API int32_t VT_StopRealPlay(int32_t stream, void* reserved);
/* Asks the device for a key frame on a live stream of the login; 1 on success. */
VT_API int32_t VT_ChannelRequest(int32_t login, int32_t channel, int32_t stream);
VT_API int32_t VT_SetAlarmListenOn(int32_t login);
VT_API int32_t VT_SetAlarmListenOff(int32_t login);

/* PTZ of a channel (0-based). Each call is non-zero when the device took the command, else 0 with
 * the reason in VT_GetLastError. The basic form moves or stops (stop non-zero) at a speed; the
 * special form hands the device a parameter record; the extended form a command with three
 * parameters and a flag. */
struct VT_PtzRecord
{
    int32_t p0, p1, p2, flag;
};
VT_API int32_t VT_PTZControl(int32_t login, int32_t channel, int32_t command, int32_t stop,
                             int32_t speed);
VT_API int32_t VT_PTZControlSpecial(int32_t login, int32_t channel,
                                    const struct VT_PtzRecord* record);
VT_API int32_t VT_PTZControlEx(int32_t login, int32_t channel, int32_t command, int32_t p0,
                               int32_t p1, int32_t p2, int32_t flag);

/* One page of a device's log. query: VT_LOG_QUERY_SIZE bytes (log type, position of the first
 * entry wanted, begin and end as eight-int time records). buffer receives the number of entries
 * and then the entries of VT_LOG_ENTRY_SIZE bytes, at most VT_LOG_PAGE_ENTRIES and never more than
 * fit in size. Non-zero on success, else 0 with the reason in VT_GetLastError. The whole exchange
 * takes at most timeoutMs. */
#define VT_LOG_QUERY_SIZE 72
#define VT_LOG_ENTRY_SIZE 160
#define VT_LOG_PAGE_ENTRIES 128
#define VT_LOG_RESULT_SIZE (4 + VT_LOG_PAGE_ENTRIES * VT_LOG_ENTRY_SIZE)
VT_API int32_t VT_FindDeviceLog(int32_t login, const uint8_t* query, uint8_t* buffer, int32_t size,
                                int32_t timeoutMs);
/* Collects LAN answers for timeoutMs into buffer; non-zero on success. */
VT_API int32_t VT_SearchDevices(uint8_t* buffer, int32_t size, int32_t* bytesReturned,
                                int32_t timeoutMs);
/* Hands each LAN answer to the callback as it arrives, for timeoutMs; non-zero on success. */
VT_API int32_t VT_SearchDevicesByCallback(VT_LanAnswerCallback callback, void* user,
                                          int32_t timeoutMs);
/* Changes a LAN device's network settings (command 20, channel -1, 308 bytes); 1 on success,
 * else an error word. */
VT_API int32_t VT_SetNetWithoutLogin(int32_t command, int32_t channel, const uint8_t* config,
                                     int32_t size, int32_t timeoutMs);
/* Reads a raw configuration record (command and channel as the device numbers them) into
 * buffer: 1 when the device answered with its record, else an error word. *returned receives
 * the record's length as the device gave it (0 without an answer), also when it differs from
 * size; at most size bytes are copied. The whole exchange takes at most timeoutMs. */
VT_API int32_t VT_GetDevConfig(int32_t login, int32_t command, int32_t channel, uint8_t* buffer,
                               int32_t size, int32_t* returned, int32_t timeoutMs);
/* Writes size bytes as a raw configuration record: 1 when the device took it, else its (or the
 * layer's) error word. */
VT_API int32_t VT_SetDevConfig(int32_t login, int32_t command, int32_t channel,
                               const uint8_t* buffer, int32_t size, int32_t timeoutMs);
/* Record files. A file record is VT_FILE_RECORD_SIZE bytes. */
#define VT_FILE_RECORD_SIZE 188
/* Most files one VT_FindFile returns. */
#define VT_FIND_BATCH 64

struct VT_FileRecord
{
    int32_t channel; /* 0-based */
    int32_t sizeKB;
    char name[108];
    struct VT_Time begin; /* device local time */
    struct VT_Time end;
    int32_t attribute; /* the disk the file lies on */
    int32_t reserved;
};

/* What to search or play by time: begin and end are year, month, day, hour, minute, second of
 * device local time. recordType: 0 any, 1 alarm, 2 motion, 3 regular, 4 manual. */
struct VT_SearchCondition
{
    int32_t channel;
    int32_t recordType;
    int32_t begin[6];
    int32_t end[6];
    int32_t reserved[10];
};

/* Playback control actions. */
enum VtPlayAction
{
    VT_PLAY_PAUSE = 0,
    VT_PLAY_RESUME = 1,
    VT_PLAY_SEEK = 2, /* value: seconds from the start */
    VT_PLAY_FAST = 3, /* value: level 0 (normal speed) to 3 */
    VT_PLAY_SLOW = 4, /* value: level 1 to 3 */
};

/* Marks a position callback gives in place of the bytes done. */
enum VtPositionMark
{
    VT_DONE_END = -1,    /* the file (or span) ended; a download's file is complete */
    VT_DONE_BROKEN = -2, /* the transfer broke before its end: connection closed or reset, data
                          * that is not the protocol, the download file could not be written.
                          * Told once, never after the caller stopped the playback. */
};

/* Progress of a playback or download: bytes done of total, or a mark of VtPositionMark. On the
 * layer's thread of that playback. */
typedef void (*VT_PositionCallback)(int32_t handle, int32_t total, int32_t done, void* user);
/* One frame of a playback (stream framing, dataType VT_DATA_FRAME); data is valid during the
 * call only. */
typedef int32_t (*VT_PlayDataCallback)(int32_t handle, int32_t dataType, const uint8_t* data,
                                       int32_t length, void* user);

/* Finds up to min(bufferBytes / VT_FILE_RECORD_SIZE, VT_FIND_BATCH) files of the condition in
 * time order: those that end after its begin and start at or before its end. 1 with *count
 * files in buffer, 0 on failure (VT_GetLastError says why). */
VT_API int32_t VT_FindFile(int32_t login, const struct VT_SearchCondition* condition,
                           struct VT_FileRecord* buffer, int32_t bufferBytes, int32_t* count,
                           int32_t timeoutMs);
/* Plays a file (channel and name of the record): frames reach the data callback as fast as the
 * device paces them. Playback handle > 0, or 0. */
VT_API int32_t VT_PlayBackByFile(int32_t login, const struct VT_FileRecord* file,
                                 VT_PositionCallback position, VT_PlayDataCallback data,
                                 void* user);
/* Downloads a file into savePath (created or emptied), frame after frame as the device sends
 * them. Download handle > 0, or 0. */
VT_API int32_t VT_DownloadByFile(int32_t login, const struct VT_FileRecord* file,
                                 const char* savePath, VT_PositionCallback position, void* user,
                                 int32_t reserved);
/* Plays the channel's recordings from the condition's begin to its end. Handle > 0, or 0. */
VT_API int32_t VT_PlayBackByTime(int32_t login, const struct VT_SearchCondition* condition,
                                 VT_PlayDataCallback data, void* dataUser,
                                 VT_PositionCallback position, void* positionUser);
/* Pause, resume, seek or speed of a playback; 1 on success, 0 on failure. */
VT_API int32_t VT_PlayBackControl(int32_t handle, int32_t action, int32_t value);
/* End a playback or download; 1 on success. No callback of it runs after they return (unless
 * they are called from one of its callbacks). */
VT_API int32_t VT_StopPlayBack(int32_t handle);
VT_API int32_t VT_StopDownload(int32_t handle);

/* Opens talk with the device of the login: talk handle > 0, or 0. The device's audio goes to the
 * callback until VT_StopTalk. */
VT_API int32_t VT_StartTalk(int32_t login, VT_TalkDataCallback callback, void* user);
/* Non-zero on success; no callback of the talk runs after it returns (unless it is called from
 * that callback). */
VT_API int32_t VT_StopTalk(int32_t talk);
/* Sends one talk audio frame (docs/wire-protocol.md, talk); 1 when sent, 0 when not (a frame
 * that is not one, an unknown talk, a lost connection). */
VT_API uint8_t VT_SendTalkData(int32_t talk, const uint8_t* frame, int32_t length);
/* 1 on success, else an error word. */
VT_API int32_t VT_Reboot(int32_t login, int32_t reserved, int32_t timeoutMs);
/* The error word of the calling thread's last call. */
VT_API int32_t VT_GetLastError(void);

#ifdef __cplusplus
}
#endif
