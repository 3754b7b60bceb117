/* dhnetsdk: the Dahua device layer. Speaks the Dahua dialect of the wire protocol
 * (docs/wire-protocol-dahua.md) to a device over TCP (login, live streams, PTZ, record search,
 * playback, download, alarms, time, reboot) and UDP (LAN search). Every call returns within the
 * time-outs it is given or that the settings below hold; callbacks run on the layer's threads.
 * Calls that answer "non-zero on success" leave the reason of a failure to DHN_GetLastError. */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define DHN_API __attribute__((visibility("default")))

/* Error words of DHN_GetLastError: 0 none, otherwise 0x80000000 + n. */
#define DHN_ERROR(n) ((int32_t)(0x80000000u + (uint32_t)(n)))
#define DHN_NOERROR 0
#define DHN_ERR_NETWORK DHN_ERROR(2)       /* connection lost */
#define DHN_ERR_NOT_SUPPORTED DHN_ERROR(3) /* the device does not do this */
#define DHN_ERR_INVALID_ARG DHN_ERROR(4)   /* an argument out of range */
#define DHN_ERR_PROTOCOL DHN_ERROR(5)      /* the device sent something that is not the protocol */
#define DHN_ERR_TIMEOUT DHN_ERROR(6)       /* no answer in time */
#define DHN_ERR_NOT_INITIALISED DHN_ERROR(7) /* DHN_Init has not run */
#define DHN_ERR_NO_HANDLE DHN_ERROR(8)       /* unknown login, stream, playback or download */
#define DHN_ERR_NO_RECORD DHN_ERROR(25)      /* no such channel, file or time span */
#define DHN_ERR_WRITE_FILE DHN_ERROR(29)     /* the save file cannot be written */
#define DHN_ERR_PASSWORD DHN_ERROR(100)
#define DHN_ERR_USER DHN_ERROR(101)
#define DHN_ERR_USER_LOCKED DHN_ERROR(104)
#define DHN_ERR_BLACKLISTED DHN_ERROR(105)
#define DHN_ERR_CONNECT DHN_ERROR(107)         /* refused or unreachable */
#define DHN_ERR_CONNECT_TIMEOUT DHN_ERROR(108) /* no connection in time */

/* Real-play types. */
#define DHN_PLAY_DEFAULT 0 /* the device's default: its main stream */
#define DHN_PLAY_MAIN 2
#define DHN_PLAY_SUB 3

/* Data type of the data callbacks: one whole frame in the stream framing (header and payload,
 * platform/streamframe/streamframe.h). */
#define DHN_DATA_FRAME 1

/* Message kinds of the message callback. */
#define DHN_MSG_ALARM 1 /* a 36-byte alarm record, see the protocol description */

/* Record sizes. */
#define DHN_DEVICE_INFO_SIZE 53
#define DHN_NET_PARAMS_SIZE 48
#define DHN_FILE_RECORD_SIZE 196
#define DHN_LAN_ANSWER_SIZE 156
#define DHN_ALARM_SIZE 36

/* What a login tells about the device (53 bytes, packed). */
struct DHN_DeviceInfo
{
    char serial[48];
    uint8_t alarmOutputs;
    uint8_t alarmInputs;
    uint8_t disks;
    uint8_t deviceType;
    uint8_t channels;
};

/* Waits and tries of the layer (48 bytes). A value of 0 or below keeps its default. */
struct DHN_NetParams
{
    int32_t answerMs;     /* longest wait for a device's answer to a request (default 5000) */
    int32_t subConnectMs; /* connect and open answer of a stream, playback or download
                             connection (default 3000) */
    int32_t subTries;     /* attempts at such a connection (default 1) */
    int32_t subRetryMs;   /* pause between two attempts (default 100) */
    /* A device that stops answering with its connections open is lost as one that closes them:
     * a live stream that brings nothing for streamSilenceMs, or a login connection quiet for
     * keepAliveMs that then answers nothing within answerMs to the keep-alive it is asked, ends
     * the login with the disconnect callback. Both checks are off until set. */
    int32_t streamSilenceMs;
    int32_t keepAliveMs;
    int32_t reserved[6]; /* 0 */
};

/* A calendar time, device local time. */
struct DHN_Time
{
    int32_t year, month, day, hour, minute, second;
};

/* One record file of a device (196 bytes). */
struct DHN_FileRecord
{
    int32_t channel; /* 0-based */
    char name[128];  /* the device's own name of the file */
    int32_t sizeKb;
    struct DHN_Time begin;
    struct DHN_Time end;
    int32_t disk;       /* disk holding the file */
    int32_t fileId;     /* the device's identifier of the file on that disk */
    uint8_t recordType; /* 0 regular, 1 alarm, 2 motion, 3 manual */
    uint8_t partition;
    uint8_t stream; /* 0 main, 1 sub */
    uint8_t reserved;
};

/* The connection of a login is lost (not by DHN_Logout). address is the device's dotted
 * address. */
typedef void (*DHN_DisconnectCallback)(int32_t login, const char* address, int32_t port,
                                       void* user);
/* A message pushed by a device (kind DHN_MSG_ALARM: an alarm record). */
typedef int32_t (*DHN_MessageCallback)(int32_t kind, int32_t login, const uint8_t* message,
                                       int32_t length, void* user);
/* One piece of live, playback or download data; data is valid during the call only. */
typedef int32_t (*DHN_DataCallback)(int32_t handle, int32_t dataType, const uint8_t* data,
                                    int32_t length, void* user);
/* Marks a position callback gives in place of the KB done. */
#define DHN_DONE_END (-1) /* the whole span or file is through; a download's file is complete */
/* The transfer broke before its end: connection closed or reset, data that is not the protocol,
 * the download file could not be written. Told once, never after the caller stopped it. */
#define DHN_DONE_BROKEN (-2)
/* Progress of a playback or download in KB, or one of the marks above. */
typedef void (*DHN_PositionCallback)(int32_t handle, int32_t totalKb, int32_t doneKb, void* user);

/* Non-zero on success. The disconnect callback may be null. */
DHN_API int32_t DHN_Init(DHN_DisconnectCallback callback, void* user);
/* Alarms pushed by devices that listen (DHN_StartListen) go to this callback; null drops them. */
DHN_API void DHN_SetMessageCallback(DHN_MessageCallback callback, void* user);
/* Ends every login, stream, playback and download and joins the layer's threads. */
DHN_API void DHN_Cleanup(void);

/* Time-out of one login attempt (connect and login answer) and the number of attempts. */
DHN_API void DHN_SetConnectTime(int32_t timeoutMs, int32_t tries);
DHN_API void DHN_SetNetworkParams(const struct DHN_NetParams* params);
/* Where LAN searches are sent (default 255.255.255.255:37810). */
DHN_API void DHN_SetSearchTarget(const char* address, int32_t port);

/* Logs in to a dotted IPv4 address. Returns a login handle (always above 1), or 0 with the
 * reason in *error (may be null). info (may be null) receives the device information. */
DHN_API int32_t DHN_Login(const char* address, uint16_t port, const char* user,
                          const char* password, struct DHN_DeviceInfo* info, int32_t* error);
/* The error word of the calling thread's last failed call. */
DHN_API int32_t DHN_GetLastError(void);
DHN_API int32_t DHN_Logout(int32_t login);
DHN_API int32_t DHN_SetDeviceTime(int32_t login, const struct DHN_Time* time);

/* Starts a live stream; window must be 0 (this layer draws nothing: data goes to the callback).
 * Stream handle, or 0. Frames are held (not dropped) until the first data callback is set. */
DHN_API int32_t DHN_StartRealPlay(int32_t login, int32_t channel, unsigned long window,
                                  int32_t playType);
/* Sets (or with a null callback clears) the data callback of a live stream; non-zero on
 * success. */
DHN_API int32_t DHN_SetRealDataCallback(int32_t stream, DHN_DataCallback callback, void* user);
/* No data callback of the stream runs after it returns (unless called from that callback). */
DHN_API int32_t DHN_StopRealPlay(int32_t stream);
/* Asks for a key frame on the live streams of (channel, stream 0 main / 1 sub) of the login. */
DHN_API int32_t DHN_RequestKeyFrame(int32_t login, int32_t channel, int32_t stream);
/* PTZ command 0-13 on a channel; param is the command's speed or value, stop 1 ends a move. */
DHN_API int32_t DHN_PTZControl(int32_t login, int32_t channel, int32_t command, int32_t param,
                               uint8_t stop);

/* Finds the record files of a channel (recordType 0 all, 1 alarm, 2 motion, 3 regular,
 * 4 manual) between two times, at most bufferBytes / 196 of them, into buffer; *count gets the
 * number. reserved and reserved2 must be null and 0. 1 on success, 0 on failure. */
DHN_API int32_t DHN_FindFiles(int32_t login, int32_t channel, int32_t recordType,
                              const struct DHN_Time* begin, const struct DHN_Time* end,
                              const char* reserved, struct DHN_FileRecord* buffer,
                              int32_t bufferBytes, int32_t* count, int32_t waitMs,
                              int32_t reserved2);
/* Plays back the recordings of a channel between two times; window must be 0. Frames go to the
 * data callback as the device paces them. Playback handle, or 0. */
DHN_API int32_t DHN_PlayBackByTime(int32_t login, int32_t channel, const struct DHN_Time* begin,
                                   const struct DHN_Time* end, unsigned long window,
                                   DHN_PositionCallback position, void* positionUser,
                                   DHN_DataCallback data, void* dataUser);
/* Downloads one file (as found by DHN_FindFiles; the device finds it by disk, file id, channel
 * and times) into savePath, which is created or truncated. Download handle, or 0. */
DHN_API int32_t DHN_DownloadByFile(int32_t login, const struct DHN_FileRecord* file,
                                   const char* savePath, DHN_PositionCallback position, void* user);
DHN_API int32_t DHN_PausePlayBack(int32_t playback, uint8_t pause);
/* Moves a playback to seconds after the start of its span, or (seconds < 0) to offsetKb. */
DHN_API int32_t DHN_SeekPlayBack(int32_t playback, int32_t seconds, int32_t offsetKb);
/* No callback of the playback or download runs after these return (unless called from it). */
DHN_API int32_t DHN_StopPlayBack(int32_t playback);
DHN_API int32_t DHN_StopDownload(int32_t download);

/* Collects LAN answers of 156 bytes for timeoutMs into buffer; localAddress, when not null, is
 * the dotted address of the PC's interface to search from. Non-zero on success. */
DHN_API int32_t DHN_SearchDevices(uint8_t* buffer, int32_t size, int32_t* bytesReturned,
                                  int32_t timeoutMs, const char* localAddress);
/* Switches the device's alarm reporting to this login on or off. */
DHN_API int32_t DHN_StartListen(int32_t login);
DHN_API int32_t DHN_StopListen(int32_t login);
/* The device answers, then restarts: its connections end. */
DHN_API int32_t DHN_Reboot(int32_t login);

#ifdef __cplusplus
}
#endif
