// A looped G.711 tone a device sends as its audio: with the video of live streams when asked,
// and back to the client during talk. Encoded once per codec and frame size with libavcodec.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class AudioClip
{
public:
    static constexpr int kSampleRate = 8000;
    static constexpr int kToneHz = 1000;
    static constexpr int kToneAmplitude = 8000;

    // codec: a stream-framing G.711 codec (16 A-law, 17 µ-law). Null for any other codec or
    // when libavcodec has no encoder for it.
    static std::shared_ptr<const AudioClip> get(int codec, int samplesPerFrame);

    int codec() const { return m_codec; }
    // Consecutive frames of the tone; played in a loop they join without a break.
    const std::vector<std::vector<uint8_t>>& frames() const { return m_frames; }

private:
    static std::shared_ptr<const AudioClip> make(int codec, int samplesPerFrame);

    int m_codec = 0;
    std::vector<std::vector<uint8_t>> m_frames;
};
