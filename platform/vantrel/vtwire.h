/* The wire protocol between the native device layer (vantrel) and the devices it talks to
 * (devsim plays them in tests). Declared once here; described in docs/wire-protocol.md.
 * All integers are little-endian. */
#pragma once

#include "wireheader.h"

#include <stddef.h>
#include <stdint.h>

#define VTW_MAGIC 0x4C525456u /* "VTRL" read as a little-endian word */
#define VTW_VERSION 1u
#define VTW_HEADER_SIZE 16u
/* Largest payload of any message; a bigger length means a corrupt or hostile peer. */
#define VTW_MAX_PAYLOAD 16384u

enum VtwType
{
    VTW_LOGIN_REQ = 1,
    VTW_LOGIN_ANS = 2,
    VTW_LOGOUT_REQ = 3,
    VTW_LOGOUT_ANS = 4,
    VTW_SET_TIME_REQ = 5,
    VTW_SET_TIME_ANS = 6,
    VTW_STREAM_OPEN_REQ = 7,
    VTW_STREAM_OPEN_ANS = 8,
    VTW_KEY_FRAME_REQ = 9,
    VTW_KEY_FRAME_ANS = 10,
    VTW_ALARM_LISTEN_REQ = 11,
    VTW_ALARM_LISTEN_ANS = 12,
    VTW_REBOOT_REQ = 13,
    VTW_REBOOT_ANS = 14,
    VTW_ALARM_EVENT = 15,
    VTW_KEEP_ALIVE_REQ = 16,
    VTW_KEEP_ALIVE_ANS = 17,
    VTW_SEARCH_REQ = 20,
    VTW_SEARCH_ANS = 21,
    VTW_NET_SET_REQ = 22,
    VTW_NET_SET_ANS = 23,
    VTW_CONFIG_GET_REQ = 40,
    VTW_CONFIG_GET_ANS = 41,
    VTW_CONFIG_SET_REQ = 42,
    VTW_CONFIG_SET_ANS = 43,
    VTW_PTZ_BASIC_REQ = 60,
    VTW_PTZ_BASIC_ANS = 61,
    VTW_PTZ_SPECIAL_REQ = 62,
    VTW_PTZ_SPECIAL_ANS = 63,
    VTW_PTZ_EXTENDED_REQ = 64,
    VTW_PTZ_EXTENDED_ANS = 65,
    VTW_LOG_FIND_REQ = 66,
    VTW_LOG_FIND_ANS = 67,
    VTW_TALK_OPEN_REQ = 80,
    VTW_TALK_OPEN_ANS = 81,
    /* Record files: search and playback control on the control connection, playback and
     * download each on a connection of its own (100-139). */
    VTW_FIND_REQ = 100,
    VTW_FIND_ANS = 101,
    VTW_PB_CONTROL_REQ = 102,
    VTW_PB_CONTROL_ANS = 103,
    VTW_PB_OPEN_REQ = 104,
    VTW_PB_OPEN_ANS = 105,
    VTW_PB_POSITION = 106,
    VTW_PB_END = 107,
};

/* Payload sizes; every message of a type has exactly this size. */
#define VTW_TEXT_SIZE 64u
#define VTW_DEVICE_INFO_SIZE 816u
#define VTW_TIME_SIZE 32u
#define VTW_ALARM_SIZE 172u
#define VTW_LAN_ANSWER_SIZE 240u
#define VTW_NET_CONFIG_SIZE 308u

#define VTW_LOGIN_REQ_SIZE (4u + 3u * VTW_TEXT_SIZE)    /* mode, target, user, password */
#define VTW_LOGIN_ANS_SIZE (8u + VTW_DEVICE_INFO_SIZE)  /* result, session, device info */
#define VTW_RESULT_SIZE 4u                              /* every other answer: result */
#define VTW_STREAM_OPEN_REQ_SIZE 12u                    /* session, channel, stream */
#define VTW_STREAM_OPEN_ANS_SIZE 8u                     /* result, stream id */
#define VTW_KEY_FRAME_REQ_SIZE 8u                       /* channel, stream */
#define VTW_ALARM_LISTEN_REQ_SIZE 4u                    /* on */
#define VTW_NET_SET_REQ_SIZE (4u + VTW_NET_CONFIG_SIZE) /* command, configuration */
#define VTW_TALK_OPEN_REQ_SIZE 4u                       /* session */
#define VTW_TALK_OPEN_ANS_SIZE 8u                       /* result, talk id */

/* Configuration records travel in pieces of VTW_CONFIG_PIECE bytes (the last one padded with
 * zeros); a record is never larger than VTW_CONFIG_MAX. */
#define VTW_CONFIG_PIECE 4064u
#define VTW_CONFIG_MAX (4u * 1024u * 1024u)
#define VTW_CONFIG_GET_REQ_SIZE 12u /* command, channel, offset */
#define VTW_CONFIG_GET_ANS_SIZE                                                                    \
    (16u + VTW_CONFIG_PIECE) /* result, total, offset, length, piece                               \
                              */
#define VTW_CONFIG_SET_REQ_SIZE                                                                    \
    (20u + VTW_CONFIG_PIECE) /* command, channel, total, offset,                                   \
                                length, piece */
/* Record files. */
#define VTW_FILE_RECORD_SIZE 188u
#define VTW_FILE_NAME_SIZE 108u
#define VTW_FIND_BATCH 64u
#define VTW_FIND_REQ_SIZE 60u /* channel, type, begin[6], end[6], capacity */
#define VTW_FIND_ANS_SIZE (8u + VTW_FIND_BATCH * VTW_FILE_RECORD_SIZE) /* result, count, files */
#define VTW_PB_CONTROL_REQ_SIZE 12u                                    /* playback, action, value */
#define VTW_PB_OPEN_REQ_SIZE                                                                       \
    (12u + VTW_FILE_NAME_SIZE + 48u) /* session, mode, channel, name,                              \
                                        begin[6], end[6] */
#define VTW_PB_OPEN_ANS_SIZE 16u     /* result, playback, total bytes, frames */
#define VTW_PB_POSITION_SIZE 8u      /* done bytes, total bytes */
#define VTW_PB_END_SIZE 4u           /* result */

/* Offsets inside the 188-byte file record. */
#define VTW_FILE_CHANNEL 0u
#define VTW_FILE_SIZE_KB 4u
#define VTW_FILE_NAME 8u
#define VTW_FILE_BEGIN 116u /* time record */
#define VTW_FILE_END 148u   /* time record */
#define VTW_FILE_ATTRIBUTE 180u

/* Modes of a playback connection. */
#define VTW_PB_PLAY_FILE 0
#define VTW_PB_DOWNLOAD_FILE 1
#define VTW_PB_PLAY_TIME 2

/* Playback control actions. */
#define VTW_PB_PAUSE 0
#define VTW_PB_RESUME 1
#define VTW_PB_SEEK 2
#define VTW_PB_FAST 3
#define VTW_PB_SLOW 4
/* PTZ and device logs. A log page holds at most VTW_LOG_PAGE entries and travels in pieces of
 * at most VTW_LOG_PIECE entries (the rest of a short piece is zeros). */
#define VTW_PTZ_BASIC_REQ_SIZE 16u    /* channel, command, stop, speed */
#define VTW_PTZ_SPECIAL_REQ_SIZE 20u  /* channel, p0, p1, p2, flag */
#define VTW_PTZ_EXTENDED_REQ_SIZE 24u /* channel, command, p0, p1, p2, flag */
#define VTW_LOG_QUERY_SIZE 72u
#define VTW_LOG_ENTRY_SIZE 160u
#define VTW_LOG_PAGE 128u
#define VTW_LOG_PIECE 25u
#define VTW_LOG_FIND_REQ_SIZE (4u + VTW_LOG_QUERY_SIZE) /* first entry, query */
/* result, total, first, count, entries */
#define VTW_LOG_FIND_ANS_SIZE (16u + VTW_LOG_PIECE * VTW_LOG_ENTRY_SIZE)

/* Offsets inside the 72-byte log query and the 160-byte log entry. */
#define VTW_LOGQ_TYPE 0u
#define VTW_LOGQ_POSITION 4u
#define VTW_LOGQ_BEGIN 8u
#define VTW_LOGQ_END 40u
#define VTW_LOGE_TYPE 0u
#define VTW_LOGE_TYPE_SIZE 24u
#define VTW_LOGE_USER 24u
#define VTW_LOGE_USER_SIZE 32u
#define VTW_LOGE_DATA 56u
#define VTW_LOGE_DATA_SIZE 68u
#define VTW_LOGE_TIME 124u
#define VTW_LOGE_POSITION 156u

/* Login modes. */
#define VTW_MODE_DIRECT 0
#define VTW_MODE_BY_SERIAL 2

/* Offsets inside the 816-byte device information. */
#define VTW_INFO_SERIAL 224u
#define VTW_INFO_ANALOG 288u
#define VTW_INFO_ALARM_IN 296u
#define VTW_INFO_ALARM_OUT 300u
#define VTW_INFO_DIGITAL 324u
#define VTW_INFO_TYPE 332u

/* Offsets inside the 172-byte alarm record. */
#define VTW_ALARM_CHANNEL 0u
#define VTW_ALARM_EVENT_NO 4u
#define VTW_ALARM_STATE 8u
#define VTW_ALARM_TIME 12u
#define VTW_ALARM_SERIAL 44u

/* Offsets inside the 240-byte LAN answer. */
#define VTW_LAN_HOST 0u
#define VTW_LAN_ADDRESS 64u
#define VTW_LAN_NETMASK 68u
#define VTW_LAN_GATEWAY 72u
#define VTW_LAN_PORT 80u
#define VTW_LAN_FLAG 108u
#define VTW_LAN_MAC 109u
#define VTW_LAN_SERIAL 141u
#define VTW_LAN_SERIAL_SIZE 32u
#define VTW_LAN_MAC_SIZE 32u

/* Offsets inside the 308-byte network configuration. */
#define VTW_NET_USER 141u
#define VTW_NET_PASSWORD 205u
#define VTW_NET_PC_MAC 269u
#define VTW_NET_FLAG 304u

/* Talk audio frames, sent by the client on a talk connection: an 8-byte header
 * 00 00 01 FA, codec 0x0E (G.711 A-law), 0x02, the audio byte count n (16 bits), then n bytes. */
#define VTW_TALK_FRAME_HEADER_SIZE 8u
#define VTW_TALK_FRAME_MAX_SIZE 4096u
#define VTW_TALK_CODEC_G711A 0x0Eu

/* The audio byte count of a talk frame header, or -1 when the header is not one. */
static inline int vtwTalkFrameAudioSize(const uint8_t* h)
{
    if (h[0] != 0x00 || h[1] != 0x00 || h[2] != 0x01 || h[3] != 0xFA ||
        h[4] != VTW_TALK_CODEC_G711A || h[5] != 0x02)
        return -1;
    const unsigned n = (unsigned)h[6] | ((unsigned)h[7] << 8);
    return n + VTW_TALK_FRAME_HEADER_SIZE <= VTW_TALK_FRAME_MAX_SIZE ? (int)n : -1;
}

/* The exact payload size of a message type, or -1 for a type that does not exist. */
static inline int vtwPayloadSize(unsigned type)
{
    switch (type) {
    case VTW_PTZ_BASIC_REQ:
        return (int)VTW_PTZ_BASIC_REQ_SIZE;
    case VTW_PTZ_SPECIAL_REQ:
        return (int)VTW_PTZ_SPECIAL_REQ_SIZE;
    case VTW_PTZ_EXTENDED_REQ:
        return (int)VTW_PTZ_EXTENDED_REQ_SIZE;
    case VTW_PTZ_BASIC_ANS:
    case VTW_PTZ_SPECIAL_ANS:
    case VTW_PTZ_EXTENDED_ANS:
        return (int)VTW_RESULT_SIZE;
    case VTW_LOG_FIND_REQ:
        return (int)VTW_LOG_FIND_REQ_SIZE;
    case VTW_LOG_FIND_ANS:
        return (int)VTW_LOG_FIND_ANS_SIZE;
    case VTW_LOGIN_REQ:
        return (int)VTW_LOGIN_REQ_SIZE;
    case VTW_LOGIN_ANS:
        return (int)VTW_LOGIN_ANS_SIZE;
    case VTW_LOGOUT_REQ:
    case VTW_KEEP_ALIVE_REQ:
    case VTW_REBOOT_REQ:
    case VTW_SEARCH_REQ:
        return 0;
    case VTW_SET_TIME_REQ:
        return (int)VTW_TIME_SIZE;
    case VTW_STREAM_OPEN_REQ:
        return (int)VTW_STREAM_OPEN_REQ_SIZE;
    case VTW_STREAM_OPEN_ANS:
        return (int)VTW_STREAM_OPEN_ANS_SIZE;
    case VTW_KEY_FRAME_REQ:
        return (int)VTW_KEY_FRAME_REQ_SIZE;
    case VTW_ALARM_LISTEN_REQ:
        return (int)VTW_ALARM_LISTEN_REQ_SIZE;
    case VTW_ALARM_EVENT:
        return (int)VTW_ALARM_SIZE;
    case VTW_SEARCH_ANS:
        return (int)VTW_LAN_ANSWER_SIZE;
    case VTW_NET_SET_REQ:
        return (int)VTW_NET_SET_REQ_SIZE;
    case VTW_CONFIG_GET_REQ:
        return (int)VTW_CONFIG_GET_REQ_SIZE;
    case VTW_CONFIG_GET_ANS:
        return (int)VTW_CONFIG_GET_ANS_SIZE;
    case VTW_CONFIG_SET_REQ:
        return (int)VTW_CONFIG_SET_REQ_SIZE;
    case VTW_FIND_REQ:
        return (int)VTW_FIND_REQ_SIZE;
    case VTW_FIND_ANS:
        return (int)VTW_FIND_ANS_SIZE;
    case VTW_PB_CONTROL_REQ:
        return (int)VTW_PB_CONTROL_REQ_SIZE;
    case VTW_PB_OPEN_REQ:
        return (int)VTW_PB_OPEN_REQ_SIZE;
    case VTW_PB_OPEN_ANS:
        return (int)VTW_PB_OPEN_ANS_SIZE;
    case VTW_PB_POSITION:
        return (int)VTW_PB_POSITION_SIZE;
    case VTW_PB_END:
        return (int)VTW_PB_END_SIZE;
    case VTW_TALK_OPEN_REQ:
        return (int)VTW_TALK_OPEN_REQ_SIZE;
    case VTW_TALK_OPEN_ANS:
        return (int)VTW_TALK_OPEN_ANS_SIZE;
    case VTW_LOGOUT_ANS:
    case VTW_KEEP_ALIVE_ANS:
    case VTW_SET_TIME_ANS:
    case VTW_KEY_FRAME_ANS:
    case VTW_ALARM_LISTEN_ANS:
    case VTW_REBOOT_ANS:
    case VTW_NET_SET_ANS:
    case VTW_CONFIG_SET_ANS:
    case VTW_PB_CONTROL_ANS:
        return (int)VTW_RESULT_SIZE;
    default:
        return -1;
    }
}

static inline bool vtwLengthAllowed(unsigned type, uint32_t length)
{
    const int expected = vtwPayloadSize(type);
    return expected >= 0 && length == (uint32_t)expected;
}

inline constexpr wire::Dialect kVtwDialect{VTW_MAGIC, VTW_VERSION, vtwLengthAllowed};

/* The header and the field helpers both dialects share, by this dialect's names. */
using VtwHeader = wire::Header;
inline constexpr wire::Parse kVtwOk = wire::Parse::Ok;
WIRE_DIALECT_NAMES(vtw, kVtwDialect)
