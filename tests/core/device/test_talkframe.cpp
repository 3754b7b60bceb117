// The talk audio frame: G.711 A-law of each sample, checked against known values and against
// libavcodec's encoder, behind the 8-byte header the devices expect.
#include "alawreference.h"
#include "ctalkchannel.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace {

std::vector<uint8_t> littleEndian(const std::vector<int16_t>& samples)
{
    std::vector<uint8_t> pcm;
    for (int16_t s : samples) {
        pcm.push_back(uint8_t(s));
        pcm.push_back(uint8_t(uint16_t(s) >> 8));
    }
    return pcm;
}

} // namespace

TEST(TalkFrame, AlawKnownValues)
{
    const struct
    {
        int16_t sample;
        uint8_t alaw;
    } cases[] = {
        {0, 0xD5},     {-32768, 0x2A}, {32767, 0xAA}, {7, 0xD5},   {-1, 0x55},
        {-8, 0x55},    {16, 0xD4},     {-16, 0x55},   {256, 0xC5}, {1000, 0xFA},
        {-1000, 0x7A}, {4095, 0x9A},   {-4096, 0x1A},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CTalkChannel::encodeAlaw(c.sample), c.alaw) << c.sample;
}

TEST(TalkFrame, EverySampleFallsInTheIntervalOfItsCode)
{
    // Each of the 256 codes' own level (decoded by libavcodec) encodes back to that code ...
    std::vector<uint8_t> codes;
    for (int c = 0; c < 256; ++c)
        codes.push_back(uint8_t(c));
    const std::vector<int16_t> levels = alawreference::decode(codes);
    ASSERT_EQ(levels.size(), 256u);
    for (int c = 0; c < 256; ++c)
        EXPECT_EQ(CTalkChannel::encodeAlaw(levels[size_t(c)]), c) << c;
    // ... and the levels of the samples' codes rise with the samples, never far from them.
    std::vector<uint8_t> encoded;
    for (int s = -32768; s <= 32767; ++s)
        encoded.push_back(CTalkChannel::encodeAlaw(int16_t(s)));
    const std::vector<int16_t> decoded = alawreference::decode(encoded);
    ASSERT_EQ(decoded.size(), encoded.size());
    int worstError = 0;
    bool rising = true;
    for (size_t i = 0; i < decoded.size(); ++i) {
        worstError = std::max(worstError, std::abs(decoded[i] - (int(i) - 32768)));
        rising = rising && (i == 0 || decoded[i] >= decoded[i - 1]);
    }
    EXPECT_TRUE(rising);
    EXPECT_LE(worstError, 1024); // half the widest step
}

TEST(TalkFrame, SilentBlockMakesTheFrameDevicesExpect)
{
    std::vector<uint8_t> out(CTalkChannel::kSendBuffer, 0x77);
    const std::vector<uint8_t> silence(CTalkChannel::kMicBlock, 0);
    ASSERT_EQ(CTalkChannel::buildFrame(silence.data(), int(silence.size()), out.data()), 328);
    const std::vector<uint8_t> header = {0x00, 0x00, 0x01, 0xFA, 0x0E, 0x02, 0x40, 0x01};
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 8), header);
    EXPECT_EQ(std::vector<uint8_t>(out.begin() + 8, out.begin() + 328),
              std::vector<uint8_t>(320, 0xD5));
    // The rest of the buffer is cleared, not left from before.
    EXPECT_EQ(std::vector<uint8_t>(out.begin() + 328, out.end()),
              std::vector<uint8_t>(out.size() - 328, 0));
}

TEST(TalkFrame, SamplesAreReadLittleEndianAndBlocksAreBounded)
{
    const std::vector<int16_t> samples = {-32768, 32767, 1000, -1000, 0};
    const std::vector<uint8_t> pcm = littleEndian(samples);
    std::vector<uint8_t> out(CTalkChannel::kSendBuffer);
    ASSERT_EQ(CTalkChannel::buildFrame(pcm.data(), int(pcm.size()), out.data()), 13);
    EXPECT_EQ(out[6], 5);
    EXPECT_EQ(out[7], 0);
    EXPECT_EQ(std::vector<uint8_t>(out.begin() + 8, out.begin() + 13),
              (std::vector<uint8_t>{0x2A, 0xAA, 0xFA, 0x7A, 0xD5}));
    // 8176 bytes (4088 samples) fill the buffer; more do not fit, and nothing is written.
    const std::vector<uint8_t> largest(8176, 0);
    EXPECT_EQ(CTalkChannel::buildFrame(largest.data(), int(largest.size()), out.data()), 4096);
    const std::vector<uint8_t> tooBig(8178, 0);
    std::fill(out.begin(), out.end(), 0x77);
    EXPECT_EQ(CTalkChannel::buildFrame(tooBig.data(), int(tooBig.size()), out.data()), 0);
    EXPECT_EQ(out[0], 0x77);
    EXPECT_EQ(CTalkChannel::buildFrame(pcm.data(), 1, out.data()), 0);
}
