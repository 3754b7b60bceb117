// Test clips in our stream framing, encoded with libavcodec (H.264 or H.265) from a known
// picture: four coloured quadrants (red, green / blue, white) and an optional moving block.
#pragma once

#include "streamframe.h"

#include <cstdint>
#include <string>
#include <vector>

struct ClipSpec
{
    int codec = STREAM_CODEC_H264;
    int width = 352;
    int height = 288;
    int frames = 50;
    int gop = 10;
    int fps = 25;
    int64_t startMs = 1700000000000;
    // A block moving every frame and a fine scrolling texture, so frames cost a decoder about
    // what a camera's do.
    bool moving = false;
};

struct ClipFrame
{
    StreamFrameHeader header{};
    std::vector<uint8_t> payload;
    // Header and payload as they travel.
    std::vector<uint8_t> bytes() const;
};

// Throws std::runtime_error when the encoder is missing.
std::vector<ClipFrame> makeClip(const ClipSpec& spec);
std::vector<uint8_t> joinFrames(const std::vector<ClipFrame>& frames);
// Damage to step over: 20000 headers of key frames captured at captureMs that each claim 4 MB
// ending inside the file, where no header follows; only the last header's frame is whole.
std::vector<uint8_t> headersClaimingLongPayloads(int64_t captureMs);
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes);

// Colours of the quadrants as RGB.
constexpr uint32_t kClipTopLeft = 0xff0000;
constexpr uint32_t kClipTopRight = 0x00ff00;
constexpr uint32_t kClipBottomLeft = 0x0000ff;
constexpr uint32_t kClipBottomRight = 0xffffff;
