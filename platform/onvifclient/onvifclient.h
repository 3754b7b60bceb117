/* The ONVIF client layer: logs in to ONVIF devices (SOAP 1.2 over HTTP with WS-Security and HTTP
 * digest), reads what they are, pulls their live video over RTSP into our stream framing, steers
 * PTZ, sets the clock, reboots, keeps an event subscription and finds devices with WS-Discovery.
 * Every call is thread-safe. Words, records and commands are described in docs/onvif-layer.md. */
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ONVIF_API __attribute__((visibility("default")))

/* Error words. Where a word has a counterpart among the client library's result codes it takes
 * the same value, so a caller that shows the word unmapped still tells the right story. */
enum ONVIF_Error
{
    ONVIF_OK = 0,
    ONVIF_ERR_PARAM = -1,          /* bad argument, unknown handle or command */
    ONVIF_ERR_UNREACHABLE = -3,    /* no connection to the device */
    ONVIF_ERR_TIMEOUT = -4,        /* the device did not answer in time */
    ONVIF_ERR_AUTH = -7,           /* user name or password refused */
    ONVIF_ERR_NOT_SUPPORTED = -25, /* the device lacks the service or action */
    ONVIF_ERR_PROTOCOL = -60,      /* malformed, truncated or oversized answer */
    ONVIF_ERR_FAULT = -61,         /* the device answered with a SOAP fault */
    ONVIF_ERR_STREAM = -62,        /* the RTSP stream could not be opened */
    ONVIF_ERR_NOT_INITIALISED = -63,
};

/* Named settings of the layer; tests shorten the time-outs and point discovery at loopback. */
struct ONVIF_Settings
{
    char discoveryAddress[64];   /* WS-Discovery target, default "239.255.255.250" */
    int32_t discoveryPort;       /* default 3702 */
    int32_t requestTimeoutMs;    /* one whole SOAP exchange, default 10000 */
    int32_t streamTimeoutMs;     /* RTSP open and the longest gap between packets, default 10000 */
    int32_t keepAlivePeriodMs;   /* how often a login is checked, default 10000 */
    int32_t keepAliveMisses;     /* checks in a row timed out or garbled that report a disconnect,
                                    default 3 */
    int32_t eventPullTimeoutMs;  /* how long the device may hold one PullMessages, default 5000 */
    int32_t eventSubscriptionMs; /* termination time asked for the pull point, default 60000 */
    int32_t retryMs; /* pause before a broken stream or pull point is tried again, default 5000 */
    int32_t keepAliveAnswerMs; /* longest wait for the answer to one check of a login, so that a
                                  device that hangs misses one a period; 0 (the default): the
                                  request time-out */
};

/* Device information, command 0 (456 bytes). */
#define ONVIF_KIND_CAMERA 2 /* one video source */
#define ONVIF_KIND_MULTI 3  /* several video sources; read the channel table */
struct ONVIF_DeviceInfo
{
    char serialNumber[64];
    char manufacturer[64];
    char model[64];
    char firmwareVersion[64];
    int32_t videoSources;
    int32_t deviceKind; /* ONVIF_KIND_* */
    char hardwareId[64];
    int32_t ptzSupported;
    int32_t eventsSupported;
    char reserved[120];
};

/* Inputs and outputs, command 0 asked with size ONVIF_IO_INFO_REQUEST (160 bytes; the buffer
 * must hold the whole record). */
#define ONVIF_IO_INFO_REQUEST 4
struct ONVIF_IoInfo
{
    int32_t videoSources;
    int32_t audioSources;
    int32_t audioOutputs;
    int32_t videoOutputs;
    int32_t serialPorts;
    int32_t inputConnectors;
    int32_t reserved1;
    int32_t relayOutputs; /* alarm outputs */
    char reserved[128];
};

/* Channel table, command 11 (9860 bytes), and the index of the row that describes the device,
 * command 46 (4 bytes). Each group counts video sources by picture size: up to 720x576, up to
 * 1280x720, up to 1920x1080, up to 2688x1520, up to 3072x2048, larger. ONVIF devices list their
 * video sources as analog inputs. */
#define ONVIF_CHANNEL_TABLE_ROWS 32
struct ONVIF_ChannelGroup
{
    int32_t bySize[6];
    char reserved[128];
};
struct ONVIF_ChannelRow
{
    struct ONVIF_ChannelGroup digital;
    struct ONVIF_ChannelGroup analog;
};
struct ONVIF_ChannelTable
{
    int32_t rowCount; /* rows filled; the others are zero */
    struct ONVIF_ChannelRow rows[ONVIF_CHANNEL_TABLE_ROWS];
    char reserved[128];
};

enum ONVIF_ConfigCommand
{
    ONVIF_CFG_DEVICE_INFO = 0,    /* ONVIF_DeviceInfo, or ONVIF_IoInfo with ONVIF_IO_INFO_REQUEST */
    ONVIF_CFG_CHANNEL_TABLE = 11, /* ONVIF_ChannelTable */
    ONVIF_CFG_CHANNEL_ROW = 46,   /* int32 row index into the channel table */
};

/* Asks for one live stream (136 bytes, zero what is not used). */
struct ONVIF_ClientInfo
{
    int32_t channel; /* video source, 0-based */
    int32_t stream;  /* 0 main, 1 sub */
    char reserved[128];
};

/* Describes one frame handed to the frame callback (64 bytes). */
#define ONVIF_FRAME_VIDEO 1
#define ONVIF_FRAME_AUDIO 2
struct ONVIF_FrameInfo
{
    int32_t kind;      /* ONVIF_FRAME_* */
    int32_t codec;     /* StreamCodec of the framing */
    int32_t frameKind; /* StreamFrameKind of the framing */
    int32_t width;
    int32_t height;
    int32_t channel;
    int64_t captureMs;
    int64_t sequence;
    int32_t reserved1[2];
    int32_t rateNum; /* frame rate as a fraction; 0 when unknown */
    int32_t rateDen;
    int32_t reserved2[2];
};

/* PTZ (20 bytes by value). Speeds 1 (slow) to 8 (fast); 0 or out of range means 4. */
enum ONVIF_PtzCommand
{
    ONVIF_PTZ_UP = 0, /* pan/tilt: param1 pan speed, param2 tilt speed */
    ONVIF_PTZ_DOWN = 1,
    ONVIF_PTZ_LEFT = 2,
    ONVIF_PTZ_RIGHT = 3,
    ONVIF_PTZ_UP_LEFT = 4,
    ONVIF_PTZ_DOWN_LEFT = 5,
    ONVIF_PTZ_UP_RIGHT = 6,
    ONVIF_PTZ_DOWN_RIGHT = 7,
    ONVIF_PTZ_ZOOM_IN = 8, /* zoom: param2 speed (param1 when param2 is 0) */
    ONVIF_PTZ_ZOOM_OUT = 9,
    ONVIF_PTZ_FOCUS_NEAR = 10, /* focus (imaging service): param2 speed (param1 when 0) */
    ONVIF_PTZ_FOCUS_FAR = 11,
    ONVIF_PTZ_SET_PRESET = 14, /* presets: param1 the preset number, kept as the preset's name */
    ONVIF_PTZ_GOTO_PRESET = 15,
    ONVIF_PTZ_REMOVE_PRESET = 16,
};
struct ONVIF_PtzParam
{
    int32_t command; /* ONVIF_PtzCommand */
    int32_t param1;
    int32_t param2;
    int32_t param3;
    int32_t param4;
};

/* Device control. */
#define ONVIF_CTRL_REBOOT 0
#define ONVIF_CTRL_SET_TIME 5
/* Clock for ONVIF_CTRL_SET_TIME (60 bytes): UTC fields and the zone as minutes to add to local
 * time to get UTC (UTC+8 is -480). */
struct ONVIF_TimeInfo
{
    int32_t year;
    int32_t month; /* 1-12 */
    int32_t day;
    int32_t weekday;
    int32_t hour;
    int32_t minute;
    int32_t second;
    int32_t zoneOffsetMinutes;
    char reserved[28];
};

/* One device found by ONVIF_SearchDevice (720 bytes). Texts are NUL-terminated. */
struct ONVIF_LanAnswer
{
    char serial[32];    /* endpoint uuid as its first 31 hex digits; empty for other endpoints */
    char endpoint[96];  /* endpoint reference address */
    int32_t deviceType; /* ONVIF_KIND_CAMERA for a video transmitter, 0 otherwise */
    int32_t metadataVersion;
    char hardware[60]; /* hardware scope */
    char hostName[64]; /* name scope */
    char deviceService[64];
    char address[16];
    char reserved1[16];
    char netmask[16];
    char reserved2[16];
    char gateway[16];
    char reserved3[16];
    char mac[32];
    char location[128]; /* location scope */
    int32_t port;       /* port of the device service */
    int32_t httpPort;
    int32_t reserved4;
    char reserved[128];
};

typedef int (*ONVIF_DisconnectCallback)(int32_t loginHandle, int32_t reason, int32_t reserved,
                                        void* user);
/* data is one frame in the stream framing (header and payload), valid during the call. */
typedef int (*ONVIF_FrameCallback)(int32_t streamHandle, const struct ONVIF_FrameInfo* info,
                                   const uint8_t* data, int32_t length, void* user);

ONVIF_API int32_t ONVIF_Init(void);
/* Stops every stream, listener and the keep-alive thread and forgets all logins. */
ONVIF_API void ONVIF_Cleanup(void);
ONVIF_API void ONVIF_GetSettings(struct ONVIF_Settings* settings);
ONVIF_API int32_t ONVIF_SetSettings(const struct ONVIF_Settings* settings);
ONVIF_API int32_t ONVIF_SetDisconnectCallback(ONVIF_DisconnectCallback callback, void* user);
/* Connect time-out and how many times a connection is tried. */
ONVIF_API void ONVIF_SetConnectTime(int32_t waitMs, int32_t tries);

/* Answers a login handle > 0, or 0 with *error set. */
ONVIF_API int32_t ONVIF_Login(const char* address, int32_t port, const char* userName,
                              const char* password, int32_t reserved1, int32_t reserved2,
                              int32_t reserved3, int32_t* error);
ONVIF_API int32_t ONVIF_Logout(int32_t loginHandle);

/* Reads from what the login learnt; answers 1, or an error word. */
ONVIF_API int32_t ONVIF_GetDevConfig(int32_t loginHandle, int32_t command, int32_t channel,
                                     void* buffer, int32_t size, int32_t* returned);
/* The same, but asks the device again first. */
ONVIF_API int32_t ONVIF_GetDevConfigFresh(int32_t loginHandle, int32_t command, int32_t channel,
                                          void* buffer, int32_t size, int32_t* returned);

/* Answers a stream handle > 0, or an error word. Frames arrive on a thread of the layer. */
ONVIF_API int32_t ONVIF_RealPlay(int32_t loginHandle, struct ONVIF_ClientInfo client,
                                 ONVIF_FrameCallback callback, void* user);
/* Answers 1 when the stream existed; no frame arrives after it returns. */
ONVIF_API int32_t ONVIF_StopRealPlay(int32_t streamHandle);
/* Asks the device for a key frame on (login, channel, stream) now; 1 on success. */
ONVIF_API int32_t ONVIF_ChannelRequest(int32_t loginHandle, int32_t channel, int32_t stream);

/* stop non-zero ends a move; answers 1 on success, else an error word. */
ONVIF_API int32_t ONVIF_PTZControl(int32_t loginHandle, int32_t channel,
                                   struct ONVIF_PtzParam param, uint8_t stop);

/* Probes for devices for timeoutMs; fills up to capacity answers, *found = how many. 1 when the
 * probe was sent, 0 otherwise. */
ONVIF_API int32_t ONVIF_SearchDevice(struct ONVIF_LanAnswer* answers, int32_t capacity,
                                     int32_t* found, int32_t timeoutMs);

/* ONVIF_CTRL_REBOOT (no record) or ONVIF_CTRL_SET_TIME (ONVIF_TimeInfo); 0 or an error word. */
ONVIF_API int32_t ONVIF_DeviceControl(int32_t loginHandle, int32_t command, const void* record,
                                      int32_t size);

/* Keeps an event subscription with the device; 1 on success, else 0. */
ONVIF_API int32_t ONVIF_StartAlarmListen(int32_t loginHandle);
ONVIF_API int32_t ONVIF_StopAlarmListen(int32_t loginHandle);

#ifdef __cplusplus
}
#endif
