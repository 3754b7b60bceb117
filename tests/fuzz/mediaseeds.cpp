/*
 * Turns encoded pictures and audio into byte strings that look like a recorded or received stream.
 * Each picture or tone frame gets a header through framedBytes, and a stream is simply those
 * frames back to back. A clip that cannot be had leaves out the streams built on it, so the list
 * may be shorter or empty.
 */
#include "mediaseeds.h"

#include "audioclip.h"
#include "testclip.h"

#include <streamframe.h>

namespace {

// A fixed start time keeps the timestamps the same from run to run.
constexpr int64_t kStartMs = 1700000000000;

} // namespace

std::string framedBytes(uint8_t codec, uint8_t kind, uint16_t channel, int64_t captureMs,
                        const std::vector<uint8_t>& payload)
{
    const StreamFrameHeader h{codec, kind, channel, captureMs,
                              static_cast<uint32_t>(payload.size())};
    // Room for the header is made first, since it is written in place and the payload appended
    // behind it.
    std::string out(STREAM_FRAME_HEADER_SIZE, '\0');
    streamFrameWriteHeader(&h, reinterpret_cast<uint8_t*>(out.data()));
    out.append(payload.begin(), payload.end());
    return out;
}

std::vector<std::string> clipStreams()
{
    std::vector<std::string> streams;
    // Small pictures keep the seeds short: ten frames, a key frame every fifth.
    const auto clip = TestClip::get(64, 48, 5);
    const auto tone = AudioClip::get(STREAM_CODEC_G711A, 320);
    if (clip) {
        const auto& frames = clip->frames();
        std::string mixed;
        // At most four pictures, stamped 0, 200, 400 and 600 ms after the start.
        for (size_t i = 0; i < frames.size() && i < 4; ++i) {
            const uint8_t kind = frames[i].key ? STREAM_FRAME_KEY : STREAM_FRAME_DELTA;
            const int64_t ms = kStartMs + static_cast<int64_t>(i) * 200;
            mixed += framedBytes(STREAM_CODEC_H264, kind, 0, ms, frames[i].data);
            // The tone's frames repeat if there are fewer than pictures; the remainder needs at
            // least one.
            if (tone)
                mixed += framedBytes(STREAM_CODEC_G711A, STREAM_FRAME_AUDIO, 0, ms,
                                     tone->frames()[i % tone->frames().size()]);
        }
        streams.push_back(mixed);
        std::string all;
        for (size_t i = 0; i < frames.size(); ++i)
            all += framedBytes(STREAM_CODEC_H264,
                               frames[i].key ? STREAM_FRAME_KEY : STREAM_FRAME_DELTA, 2,
                               kStartMs + static_cast<int64_t>(i) * 200, frames[i].data);
        streams.push_back(all);
    }
    if (tone) {
        std::string audio;
        for (size_t i = 0; i < tone->frames().size() && i < 3; ++i)
            audio += framedBytes(STREAM_CODEC_G711A, STREAM_FRAME_AUDIO, 0,
                                 kStartMs + static_cast<int64_t>(i) * 40, tone->frames()[i]);
        streams.push_back(audio);
    }
    return streams;
}
