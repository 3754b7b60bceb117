/*
 * Pins the byte layout of the stream frame header by writing a sample, checking chosen bytes and
 * reading it back, then shows that damaged headers are refused and short ones ask for more input.
 */
#include "streamframe.h"

#include <gtest/gtest.h>

namespace {

StreamFrameHeader sample()
{
    StreamFrameHeader h{};
    h.codec = STREAM_CODEC_H264;
    h.kind = STREAM_FRAME_KEY;
    // Two different bytes, so their order shows: the low byte 0x02 is at offset 8 and the high
    // byte 0x01 at 9.
    h.channel = 0x0102;
    h.captureMs = 1700000000123LL;
    h.payloadSize = 4096;
    return h;
}

} // namespace

TEST(StreamFrame, HeaderRoundTripsWithTheDocumentedLayout)
{
    uint8_t bytes[STREAM_FRAME_HEADER_SIZE];
    const StreamFrameHeader h = sample();
    streamFrameWriteHeader(&h, bytes);
    EXPECT_EQ(bytes[0], 'O');
    EXPECT_EQ(bytes[3], 'F');
    EXPECT_EQ(bytes[8], 0x02);
    EXPECT_EQ(bytes[9], 0x01);
    StreamFrameHeader back{};
    ASSERT_EQ(streamFrameReadHeader(bytes, sizeof bytes, &back), STREAM_FRAME_OK);
    EXPECT_EQ(back.codec, h.codec);
    EXPECT_EQ(back.kind, h.kind);
    EXPECT_EQ(back.channel, h.channel);
    EXPECT_EQ(back.captureMs, h.captureMs);
    EXPECT_EQ(back.payloadSize, h.payloadSize);
}

TEST(StreamFrame, CorruptHeadersAreRefused)
{
    struct Case
    {
        const char* what;
        int offset;
        uint8_t value;
    };
    const Case cases[] = {
        {"magic", 0, 'X'},
        {"version", 4, 2},
        {"codec", 5, 9},
        {"audio kind on video", 6, STREAM_FRAME_AUDIO},
        {"oversized payload", 23, 0x10},
    };
    // Starts from a valid header and changes a single byte, so nothing else can cause the refusal.
    for (const Case& c : cases) {
        uint8_t bytes[STREAM_FRAME_HEADER_SIZE];
        const StreamFrameHeader h = sample();
        streamFrameWriteHeader(&h, bytes);
        bytes[c.offset] = c.value;
        StreamFrameHeader out{};
        EXPECT_EQ(streamFrameReadHeader(bytes, sizeof bytes, &out), STREAM_FRAME_BAD) << c.what;
    }
}

TEST(StreamFrame, ShortInputAsksForMore)
{
    uint8_t bytes[STREAM_FRAME_HEADER_SIZE] = {};
    StreamFrameHeader out{};
    // The zeroed bytes hold no valid magic either, so this result shows that length is judged
    // before content.
    EXPECT_EQ(streamFrameReadHeader(bytes, STREAM_FRAME_HEADER_SIZE - 1, &out),
              STREAM_FRAME_NEED_MORE);
}
