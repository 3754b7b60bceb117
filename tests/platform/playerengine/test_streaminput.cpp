// Frames cut from a stream keep payloads libavcodec can read: whole, with zeroed padding, also
// in a buffer an earlier, longer frame left behind.
#include "clipmaker.h"
#include "streaminput.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <vector>

using namespace playerengine;

namespace {

ClipFrame frameOf(size_t size, uint8_t fill)
{
    ClipFrame f;
    f.header.codec = STREAM_CODEC_H264;
    f.header.kind = STREAM_FRAME_KEY;
    f.header.captureMs = 1700000000000;
    f.header.payloadSize = static_cast<uint32_t>(size);
    f.payload.assign(size, fill);
    return f;
}

TEST(StreamInput, ReusedPayloadBuffersAreWholeAndPaddedWithZeros)
{
    StreamInput input(8 * 1024 * 1024);
    // Each frame is taken and let go before the next comes, so the later ones land in buffers
    // the earlier ones filled; sizes cross the pools' steps.
    const struct
    {
        size_t size;
        uint8_t fill;
    } frames[] = {{3000, 0xff},  {100, 0x11},   {4000, 0xee}, {4033, 0x22},
                  {70000, 0xdd}, {65000, 0x33}, {1, 0x44},    {0, 0x00}};
    for (const auto& f : frames) {
        const auto bytes = frameOf(f.size, f.fill).bytes();
        ASSERT_TRUE(input.push(bytes.data(), bytes.size(), nullptr));
        PacketPtr packet = input.pop();
        ASSERT_NE(packet, nullptr);
        ASSERT_EQ(packet->av->size, static_cast<int>(f.size));
        const std::vector<uint8_t> payload(packet->av->data, packet->av->data + f.size);
        EXPECT_EQ(payload, std::vector<uint8_t>(f.size, f.fill)) << f.size;
        const std::vector<uint8_t> padding(
            packet->av->data + f.size, packet->av->data + f.size + AV_INPUT_BUFFER_PADDING_SIZE);
        EXPECT_EQ(padding, std::vector<uint8_t>(AV_INPUT_BUFFER_PADDING_SIZE, 0)) << f.size;
    }
}

// A frame may outlive its stream's input (a port keeps frames to step back through).
TEST(StreamInput, FramesOutliveTheirInput)
{
    PacketPtr kept;
    {
        StreamInput input(1024 * 1024);
        const auto bytes = frameOf(5000, 0x5a).bytes();
        ASSERT_TRUE(input.push(bytes.data(), bytes.size(), nullptr));
        kept = input.pop();
    }
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->av->data[4999], 0x5a);
}

} // namespace
