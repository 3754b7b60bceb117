/* The stream framing every device layer, the emulator, local recordings and downloads use: each
 * frame of audio or video is one fixed 24-byte header followed by its payload. All integers are
 * little-endian. See docs/stream-framing.md. */
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#define STREAM_FRAME_MAGIC 0x464B564Fu /* "OVKF" read as a little-endian word */
#define STREAM_FRAME_VERSION 1u
#define STREAM_FRAME_HEADER_SIZE 24u
/* Largest payload a reader accepts; bigger sizes mean a corrupt or hostile stream. */
#define STREAM_FRAME_MAX_PAYLOAD (8u * 1024u * 1024u)

enum StreamCodec
{
    STREAM_CODEC_H264 = 1,
    STREAM_CODEC_H265 = 2,
    STREAM_CODEC_G711A = 16,
    STREAM_CODEC_G711U = 17,
};

enum StreamFrameKind
{
    STREAM_FRAME_KEY =
        1, /* video frame that starts a group of pictures (with its parameter sets) */
    STREAM_FRAME_DELTA = 2, /* any other video frame */
    STREAM_FRAME_AUDIO = 3,
};

/* Decoded form of a header. */
struct StreamFrameHeader
{
    uint8_t codec;     /* StreamCodec */
    uint8_t kind;      /* StreamFrameKind */
    uint16_t channel;  /* device channel the frame belongs to, 0-based */
    int64_t captureMs; /* capture time, milliseconds since 1970 UTC */
    uint32_t payloadSize;
};

enum StreamFrameParse
{
    STREAM_FRAME_OK = 0,
    STREAM_FRAME_NEED_MORE = 1, /* fewer than STREAM_FRAME_HEADER_SIZE bytes */
    STREAM_FRAME_BAD = -1, /* wrong magic or version, unknown codec or kind, oversized payload */
};

static inline void streamFramePut32(uint8_t* p, uint32_t v)
{
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
    p[2] = (uint8_t)(v >> 16);
    p[3] = (uint8_t)(v >> 24);
}

static inline uint32_t streamFrameGet32(const uint8_t* p)
{
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

static inline int streamFrameCodecKnown(unsigned codec)
{
    return codec == STREAM_CODEC_H264 || codec == STREAM_CODEC_H265 ||
           codec == STREAM_CODEC_G711A || codec == STREAM_CODEC_G711U;
}

static inline int streamFrameKindFits(unsigned codec, unsigned kind)
{
    const int audio = codec == STREAM_CODEC_G711A || codec == STREAM_CODEC_G711U;
    return audio ? kind == STREAM_FRAME_AUDIO
                 : (kind == STREAM_FRAME_KEY || kind == STREAM_FRAME_DELTA);
}

/* Writes the 24-byte header of a frame into out. */
static inline void streamFrameWriteHeader(const struct StreamFrameHeader* h, uint8_t* out)
{
    const uint64_t t = (uint64_t)h->captureMs;
    streamFramePut32(out, STREAM_FRAME_MAGIC);
    out[4] = (uint8_t)STREAM_FRAME_VERSION;
    out[5] = h->codec;
    out[6] = h->kind;
    out[7] = 0;
    out[8] = (uint8_t)h->channel;
    out[9] = (uint8_t)(h->channel >> 8);
    out[10] = 0;
    out[11] = 0;
    streamFramePut32(out + 12, (uint32_t)t);
    streamFramePut32(out + 16, (uint32_t)(t >> 32));
    streamFramePut32(out + 20, h->payloadSize);
}

/* Reads and validates a header from the first size bytes of data. */
static inline enum StreamFrameParse streamFrameReadHeader(const uint8_t* data, size_t size,
                                                          struct StreamFrameHeader* h)
{
    if (size < STREAM_FRAME_HEADER_SIZE)
        return STREAM_FRAME_NEED_MORE;
    if (streamFrameGet32(data) != STREAM_FRAME_MAGIC || data[4] != STREAM_FRAME_VERSION)
        return STREAM_FRAME_BAD;
    if (!streamFrameCodecKnown(data[5]) || !streamFrameKindFits(data[5], data[6]))
        return STREAM_FRAME_BAD;
    const uint32_t payload = streamFrameGet32(data + 20);
    if (payload > STREAM_FRAME_MAX_PAYLOAD)
        return STREAM_FRAME_BAD;
    h->codec = data[5];
    h->kind = data[6];
    h->channel = (uint16_t)(data[8] | (data[9] << 8));
    h->captureMs = (int64_t)((uint64_t)streamFrameGet32(data + 12) |
                             ((uint64_t)streamFrameGet32(data + 16) << 32));
    h->payloadSize = payload;
    return STREAM_FRAME_OK;
}
