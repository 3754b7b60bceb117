/* The Dahua dialect of the wire protocol, between the Dahua device layer (dhnetsdk) and the
 * devices it talks to (devsim plays them in tests). Declared once here; described in
 * docs/wire-protocol-dahua.md. All integers are little-endian. */
#pragma once

#include "wireheader.h"

#include <stddef.h>
#include <stdint.h>

#define DHW_MAGIC 0x31574844u /* "DHW1" read as a little-endian word */
#define DHW_VERSION 1u
#define DHW_HEADER_SIZE 16u

enum DhwType
{
    DHW_LOGIN_REQ = 1,
    DHW_LOGIN_ANS = 2,
    DHW_LOGOUT_REQ = 3,
    DHW_LOGOUT_ANS = 4,
    DHW_SET_TIME_REQ = 5,
    DHW_SET_TIME_ANS = 6,
    DHW_KEY_FRAME_REQ = 7,
    DHW_KEY_FRAME_ANS = 8,
    DHW_PTZ_REQ = 9,
    DHW_PTZ_ANS = 10,
    DHW_ALARM_LISTEN_REQ = 11,
    DHW_ALARM_LISTEN_ANS = 12,
    DHW_REBOOT_REQ = 13,
    DHW_REBOOT_ANS = 14,
    DHW_ALARM_EVENT = 15,
    DHW_FIND_REQ = 16,
    DHW_FIND_ANS = 17,
    DHW_KEEP_ALIVE_REQ = 18,
    DHW_KEEP_ALIVE_ANS = 19,
    DHW_STREAM_OPEN_REQ = 20,
    DHW_STREAM_OPEN_ANS = 21,
    DHW_PLAYBACK_OPEN_REQ = 22,
    DHW_PLAYBACK_OPEN_ANS = 23,
    DHW_DOWNLOAD_OPEN_REQ = 24,
    DHW_DOWNLOAD_OPEN_ANS = 25,
    DHW_PAUSE_REQ = 26,
    DHW_PAUSE_ANS = 27,
    DHW_SEEK_REQ = 28,
    DHW_SEEK_ANS = 29,
    DHW_DATA = 30,
    DHW_POSITION = 31,
    DHW_END = 32,
    DHW_SEARCH_REQ = 40,
    DHW_SEARCH_ANS = 41,
};

/* Error words: 0x80000000 + n (DHW_ERROR(n)); 0 is success. */
#define DHW_ERROR(n) ((int32_t)(0x80000000u + (uint32_t)(n)))
#define DHW_ERR_NETWORK DHW_ERROR(2)         /* local: connection lost */
#define DHW_ERR_NOT_SUPPORTED DHW_ERROR(3)   /* the device does not do this */
#define DHW_ERR_INVALID_ARG DHW_ERROR(4)     /* a field out of range */
#define DHW_ERR_PROTOCOL DHW_ERROR(5)        /* local: the peer broke this protocol */
#define DHW_ERR_TIMEOUT DHW_ERROR(6)         /* local: no answer in time */
#define DHW_ERR_NOT_INITIALISED DHW_ERROR(7) /* local */
#define DHW_ERR_NO_HANDLE DHW_ERROR(8)       /* unknown login, stream, playback or download */
#define DHW_ERR_NO_RECORD DHW_ERROR(25)      /* no such channel, file or time span */
#define DHW_ERR_WRITE_FILE DHW_ERROR(29)     /* local: the save file cannot be written */
#define DHW_ERR_PASSWORD DHW_ERROR(100)
#define DHW_ERR_USER DHW_ERROR(101)
#define DHW_ERR_USER_LOCKED DHW_ERROR(104)
#define DHW_ERR_BLACKLISTED DHW_ERROR(105)
#define DHW_ERR_CONNECT DHW_ERROR(107)         /* local: refused or unreachable */
#define DHW_ERR_CONNECT_TIMEOUT DHW_ERROR(108) /* local: no connection in time */

/* Record sizes. */
#define DHW_TEXT_SIZE 64u
#define DHW_DEVICE_INFO_SIZE 53u
#define DHW_TIME_SIZE 24u /* six ints: year, month, day, hour, minute, second */
#define DHW_FILE_RECORD_SIZE 196u
#define DHW_LAN_ANSWER_SIZE 156u
#define DHW_ALARM_SIZE 36u /* channel, event, state, time */
/* Most records a find answer carries. */
#define DHW_FIND_MAX 64u
/* Largest DATA payload: one framed frame of the biggest size the stream framing allows. */
#define DHW_MAX_DATA (8u * 1024u * 1024u + 24u)

/* Payload sizes of the fixed-length types. */
#define DHW_RESULT_SIZE 4u
#define DHW_LOGIN_REQ_SIZE (2u * DHW_TEXT_SIZE)             /* user, password */
#define DHW_LOGIN_ANS_SIZE (8u + DHW_DEVICE_INFO_SIZE + 3u) /* result, session, info, pad */
#define DHW_KEY_FRAME_REQ_SIZE 8u                           /* channel, stream */
#define DHW_PTZ_REQ_SIZE 16u                                /* channel, command, param, flag */
#define DHW_ALARM_LISTEN_REQ_SIZE 4u
#define DHW_FIND_REQ_SIZE (8u + 2u * DHW_TIME_SIZE + 4u)       /* channel, type, begin, end, max */
#define DHW_FIND_ANS_MIN 8u                                    /* result, count, then the records */
#define DHW_STREAM_OPEN_REQ_SIZE 12u                           /* session, channel, play type */
#define DHW_OPEN_ANS_SIZE 8u                                   /* result, id */
#define DHW_PLAYBACK_OPEN_REQ_SIZE (8u + 2u * DHW_TIME_SIZE)   /* session, channel, begin, end */
#define DHW_TRANSFER_ANS_SIZE 12u                              /* result, id, total KB */
#define DHW_DOWNLOAD_OPEN_REQ_SIZE (4u + DHW_FILE_RECORD_SIZE) /* session, file record */
#define DHW_PAUSE_REQ_SIZE 4u
#define DHW_SEEK_REQ_SIZE 8u /* seconds, KB offset */
#define DHW_POSITION_SIZE 8u /* total KB, done KB */

/* Offsets inside the 53-byte device information. */
#define DHW_INFO_SERIAL 0u
#define DHW_INFO_SERIAL_SIZE 48u
#define DHW_INFO_ALARM_OUT 48u
#define DHW_INFO_ALARM_IN 49u
#define DHW_INFO_DISKS 50u
#define DHW_INFO_TYPE 51u
#define DHW_INFO_CHANNELS 52u

/* Offsets inside the 196-byte file record. */
#define DHW_FILE_CHANNEL 0u
#define DHW_FILE_NAME 4u
#define DHW_FILE_NAME_SIZE 128u
#define DHW_FILE_SIZE 132u /* KB */
#define DHW_FILE_BEGIN 136u
#define DHW_FILE_END 160u
#define DHW_FILE_DISK 184u
#define DHW_FILE_ID 188u
#define DHW_FILE_TYPE 192u      /* byte: 0 regular, 1 alarm, 2 motion, 3 manual */
#define DHW_FILE_PARTITION 193u /* byte */
#define DHW_FILE_STREAM 194u    /* byte: 0 main, 1 sub */

/* Offsets inside the 156-byte LAN answer. */
#define DHW_LAN_ADDRESS 0u
#define DHW_LAN_PORT 16u
#define DHW_LAN_NETMASK 20u
#define DHW_LAN_GATEWAY 36u
#define DHW_LAN_MAC 52u
#define DHW_LAN_MAC_SIZE 40u
#define DHW_LAN_NAME 92u
#define DHW_LAN_SERIAL 124u
#define DHW_ADDRESS_TEXT_SIZE 16u
#define DHW_LAN_NAME_SIZE 32u

/* Real-play types of a live stream. */
#define DHW_PLAY_DEFAULT 0 /* the device's default: its main stream */
#define DHW_PLAY_MAIN 2
#define DHW_PLAY_SUB 3

/* Alarm event numbers. */
#define DHW_EVENT_INPUT 1
#define DHW_EVENT_MOTION 2
#define DHW_EVENT_VIDEO_LOSS 3
#define DHW_EVENT_BLIND 4
#define DHW_EVENT_DISK 5

/* PTZ commands the devices take: 0-13. */
#define DHW_PTZ_COMMANDS 14

static inline void dhwPutTime(uint8_t* p, const int32_t fields[6])
{
    wire::putInts(p, fields, 6);
}

static inline void dhwGetTime(const uint8_t* p, int32_t fields[6])
{
    wire::getInts(p, fields, 6);
}

/* Whether a six-int time is a plausible calendar time (1970-2100, fields in range). */
static inline int dhwTimeValid(const int32_t t[6])
{
    return t[0] >= 1970 && t[0] <= 2100 && t[1] >= 1 && t[1] <= 12 && t[2] >= 1 && t[2] <= 31 &&
           t[3] >= 0 && t[3] <= 23 && t[4] >= 0 && t[4] <= 59 && t[5] >= 0 && t[5] <= 60;
}

/* Whether a payload length is one the type allows. */
static inline bool dhwLengthAllowed(unsigned type, uint32_t length)
{
    switch (type) {
    case DHW_LOGIN_REQ:
        return length == DHW_LOGIN_REQ_SIZE;
    case DHW_LOGIN_ANS:
        return length == DHW_LOGIN_ANS_SIZE;
    case DHW_LOGOUT_REQ:
    case DHW_KEEP_ALIVE_REQ:
    case DHW_REBOOT_REQ:
    case DHW_SEARCH_REQ:
        return length == 0;
    case DHW_SET_TIME_REQ:
        return length == DHW_TIME_SIZE;
    case DHW_KEY_FRAME_REQ:
        return length == DHW_KEY_FRAME_REQ_SIZE;
    case DHW_PTZ_REQ:
        return length == DHW_PTZ_REQ_SIZE;
    case DHW_ALARM_LISTEN_REQ:
    case DHW_PAUSE_REQ:
        return length == 4u;
    case DHW_ALARM_EVENT:
        return length == DHW_ALARM_SIZE;
    case DHW_FIND_REQ:
        return length == DHW_FIND_REQ_SIZE;
    case DHW_FIND_ANS:
        return length >= DHW_FIND_ANS_MIN &&
               length <= DHW_FIND_ANS_MIN + DHW_FIND_MAX * DHW_FILE_RECORD_SIZE &&
               (length - DHW_FIND_ANS_MIN) % DHW_FILE_RECORD_SIZE == 0;
    case DHW_STREAM_OPEN_REQ:
        return length == DHW_STREAM_OPEN_REQ_SIZE;
    case DHW_STREAM_OPEN_ANS:
        return length == DHW_OPEN_ANS_SIZE;
    case DHW_PLAYBACK_OPEN_REQ:
        return length == DHW_PLAYBACK_OPEN_REQ_SIZE;
    case DHW_DOWNLOAD_OPEN_REQ:
        return length == DHW_DOWNLOAD_OPEN_REQ_SIZE;
    case DHW_PLAYBACK_OPEN_ANS:
    case DHW_DOWNLOAD_OPEN_ANS:
        return length == DHW_TRANSFER_ANS_SIZE;
    case DHW_SEEK_REQ:
    case DHW_POSITION:
        return length == 8u;
    case DHW_DATA:
        return length >= 1u && length <= DHW_MAX_DATA;
    case DHW_SEARCH_ANS:
        return length == DHW_LAN_ANSWER_SIZE;
    case DHW_LOGOUT_ANS:
    case DHW_KEEP_ALIVE_ANS:
    case DHW_SET_TIME_ANS:
    case DHW_KEY_FRAME_ANS:
    case DHW_PTZ_ANS:
    case DHW_ALARM_LISTEN_ANS:
    case DHW_REBOOT_ANS:
    case DHW_PAUSE_ANS:
    case DHW_SEEK_ANS:
    case DHW_END:
        return length == DHW_RESULT_SIZE;
    default:
        return false;
    }
}

inline constexpr wire::Dialect kDhwDialect{DHW_MAGIC, DHW_VERSION, dhwLengthAllowed};

/* The header and the field helpers both dialects share, by this dialect's names. */
using DhwHeader = wire::Header;
inline constexpr wire::Parse kDhwOk = wire::Parse::Ok;
WIRE_DIALECT_NAMES(dhw, kDhwDialect)
