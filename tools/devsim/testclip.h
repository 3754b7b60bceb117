// A short looped H.264 clip of a generated moving test pattern, encoded once per size and
// process with libavcodec, so live streams only send stored frames.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TestClip
{
public:
    struct Frame
    {
        bool key = false;
        std::vector<uint8_t> data; // one access unit in Annex B form
    };

    // The clip of this size: two seconds, a key frame (with its parameter sets) every second.
    // Null when no H.264 encoder is available; *error then says why.
    static std::shared_ptr<const TestClip> get(int width, int height, int fps,
                                               std::string* error = nullptr);

    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::vector<Frame>& frames() const { return m_frames; }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<Frame> m_frames;

    static std::shared_ptr<TestClip> encode(int width, int height, int fps, std::string* error);
};
