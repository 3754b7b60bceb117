// Stream framing: a run of frames read header by header, as every reader of the framing walks it.
#include "fuzztarget.h"

#include <streamframe.h>

namespace {

std::string frame(uint8_t codec, uint8_t kind, uint16_t channel, int64_t ms, std::string payload)
{
    StreamFrameHeader h{codec, kind, channel, ms, static_cast<uint32_t>(payload.size())};
    std::string out(STREAM_FRAME_HEADER_SIZE, '\0');
    streamFrameWriteHeader(&h, reinterpret_cast<uint8_t*>(out.data()));
    return out + payload;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    size_t at = 0;
    StreamFrameHeader h{};
    while (streamFrameReadHeader(data + at, size - at, &h) == STREAM_FRAME_OK) {
        const size_t left = size - at - STREAM_FRAME_HEADER_SIZE;
        if (h.payloadSize > left)
            break;
        at += STREAM_FRAME_HEADER_SIZE + h.payloadSize;
    }
    return 0;
}

std::vector<std::string> ulpFuzzSeeds()
{
    return {
        frame(STREAM_CODEC_H264, STREAM_FRAME_KEY, 0, 1700000000000, std::string(64, '\x01')) +
            frame(STREAM_CODEC_H264, STREAM_FRAME_DELTA, 0, 1700000000040, std::string(16, 'x')),
        frame(STREAM_CODEC_G711A, STREAM_FRAME_AUDIO, 3, 0, std::string(320, '\xd5')),
    };
}
