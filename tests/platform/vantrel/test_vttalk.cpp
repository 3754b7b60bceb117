// Talk through the native device layer against the emulator: talk frames reach the device
// unchanged, the device's audio comes back as G.711 frames, and a stop ends both directions.
#include "devsim.h"
#include "streamframe.h"
#include "vantrel.h"
#include "vtwire.h"
#include "waitfor.h"

#include <gtest/gtest.h>
#include <mutex>
#include <vector>

namespace {

// Shared by onAudio and the test body under the mutex. allAlaw starts true and one bad frame turns
// it false for good, so it proves something only once count() is above zero.
struct DeviceAudio
{
    std::mutex mutex;
    int frames = 0;
    bool allAlaw = true;
    int talk = 0;

    int count()
    {
        std::lock_guard lock(mutex);
        return frames;
    }
};

void onAudio(int32_t talk, const uint8_t* data, int32_t length, int32_t dataType, void* user)
{
    auto* a = static_cast<DeviceAudio*>(user);
    StreamFrameHeader h{};
    // The && chain reads the header fields only after streamFrameReadHeader has succeeded. The
    // payload must fill the rest of the buffer, so each call has to carry exactly one whole frame.
    const bool ok = dataType == VT_DATA_FRAME &&
                    streamFrameReadHeader(data, size_t(length), &h) == STREAM_FRAME_OK &&
                    h.codec == STREAM_CODEC_G711A && h.kind == STREAM_FRAME_AUDIO &&
                    h.payloadSize == uint32_t(length) - STREAM_FRAME_HEADER_SIZE;
    std::lock_guard lock(a->mutex);
    a->allAlaw = a->allAlaw && ok;
    a->talk = talk;
    ++a->frames;
}

// Puts the 8 byte talk header before the audio. Its last two bytes are the audio's length, low
// byte first: 320 is 0x0140 and goes out as 0x40, 0x01.
std::vector<uint8_t> talkFrame(const std::vector<uint8_t>& audio)
{
    std::vector<uint8_t> f = {
        0x00, 0x00, 0x01, 0xFA, 0x0E, 0x02, uint8_t(audio.size()), uint8_t(audio.size() >> 8)};
    f.insert(f.end(), audio.begin(), audio.end());
    return f;
}

class VantrelTalk : public testing::Test
{
protected:
    void SetUp() override
    {
        DevSimConfig config;
        config.devices = {DevSimDevice{}};
        // Made before the first ASSERT, because gtest runs TearDown even when SetUp fails, and
        // TearDown uses sim.
        sim = std::make_unique<DevSim>(config);
        std::string error;
        ASSERT_TRUE(sim->start(&error)) << error;
        VT_Init(nullptr, nullptr);
        VT_SetConnectTime(5000, 1);
        VT_SetAnswerTime(5000);
        uint8_t info[VT_DEVICE_INFO_SIZE];
        int32_t loginError = 0;
        login =
            VT_Login("127.0.0.1", uint16_t(sim->devicePort(0)), "admin", "", info, &loginError, 0);
        ASSERT_GT(login, 0) << loginError;
    }
    void TearDown() override
    {
        VT_Cleanup();
        sim->stop();
    }

    std::unique_ptr<DevSim> sim;
    int32_t login = 0;
};

} // namespace

TEST_F(VantrelTalk, FramesReachDeviceAndDeviceAudioComesBackUntilStop)
{
    DeviceAudio audio;
    const int32_t talk = VT_StartTalk(login, onAudio, &audio);
    ASSERT_GT(talk, 0);
    EXPECT_TRUE(waitFor([&] { return sim->talk().state(0).talks == 1; }));

    std::vector<uint8_t> sent;
    for (int i = 0; i < 5; ++i) {
        std::vector<uint8_t> block(320);
        // Bytes differ by block, so a lost or swapped block shows in the comparison: block 1
        // starts at 31 and wraps to 0 at j = 225, since 31 + 225 is 256.
        for (size_t j = 0; j < block.size(); ++j)
            block[j] = uint8_t(i * 31 + j);
        EXPECT_EQ(VT_SendTalkData(talk, talkFrame(block).data(), int32_t(block.size() + 8)), 1);
        sent.insert(sent.end(), block.begin(), block.end());
    }
    ASSERT_TRUE(waitFor([&] { return sim->talk().state(0).framesReceived == 5; }));
    EXPECT_EQ(sim->talk().state(0).audio, sent);
    ASSERT_TRUE(waitFor([&] { return audio.count() >= 3; }));
    {
        std::lock_guard lock(audio.mutex);
        EXPECT_TRUE(audio.allAlaw);
        EXPECT_EQ(audio.talk, talk);
    }

    EXPECT_EQ(VT_StopTalk(talk), 1);
    // Sampled once VT_StopTalk has returned; the wait for the device to drop the talk then gives a
    // late callback time to show as a higher count.
    const int after = audio.count();
    EXPECT_TRUE(waitFor([&] { return sim->talk().state(0).talks == 0; }));
    EXPECT_EQ(audio.count(), after); // no device audio after the stop
    // The frame is well formed, 8 + 2 bytes, so the refusal has to come from the ended talk and
    // not from the data.
    EXPECT_EQ(VT_SendTalkData(talk, talkFrame({1, 2}).data(), 10), 0);
    EXPECT_EQ(VT_GetLastError(), VT_ERR_NOT_FOUND);
    EXPECT_EQ(VT_StopTalk(talk), 0);
}

TEST_F(VantrelTalk, MalformedFramesAreNotSent)
{
    DeviceAudio audio;
    const int32_t talk = VT_StartTalk(login, onAudio, &audio);
    ASSERT_GT(talk, 0);
    std::vector<uint8_t> badMagic = talkFrame({1, 2, 3});
    badMagic[3] = 0xFB;
    std::vector<uint8_t> otherCodec = talkFrame({1, 2, 3});
    otherCodec[4] = 0x0F;
    // Well formed as built, 11 bytes with a count of 3; the cases below spoil it by passing a
    // shorter length, where 10 leaves only 2 bytes of audio.
    const std::vector<uint8_t> longCount = talkFrame({1, 2, 3});
    // 4089 bytes of audio make a frame of 4097. The count field still matches, so size alone is
    // the reason to refuse it.
    const std::vector<uint8_t> oversize = talkFrame(std::vector<uint8_t>(4089, 0xD5));
    const struct
    {
        const char* what;
        const uint8_t* data;
        int32_t length;
    } cases[] = {
        {"null", nullptr, 10},
        {"shorter than a header", longCount.data(), 7},
        {"wrong magic", badMagic.data(), int32_t(badMagic.size())},
        {"other codec", otherCodec.data(), int32_t(otherCodec.size())},
        {"count beyond the length", longCount.data(), int32_t(longCount.size()) - 1},
        {"bigger than a frame may be", oversize.data(), int32_t(oversize.size())},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VT_SendTalkData(talk, c.data, c.length), 0) << c.what;
        EXPECT_EQ(VT_GetLastError(), VT_ERR_INVALID_ARG) << c.what;
    }
    const std::vector<uint8_t> good = talkFrame({0xD5, 0xD5});
    EXPECT_EQ(VT_SendTalkData(talk, good.data(), int32_t(good.size())), 1);
    // One frame counted and no bad one shows that the refused frames never reached the device.
    ASSERT_TRUE(waitFor([&] { return sim->talk().state(0).framesReceived == 1; }));
    EXPECT_EQ(sim->talk().state(0).badFrames, 0);
    EXPECT_EQ(VT_StopTalk(talk), 1);
}

TEST_F(VantrelTalk, UnknownLoginGetsNoTalkAndRebootEndsIt)
{
    DeviceAudio audio;
    EXPECT_EQ(VT_StartTalk(login + 100, onAudio, &audio), 0);
    EXPECT_EQ(VT_GetLastError(), VT_ERR_NOT_FOUND);
    EXPECT_EQ(VT_StartTalk(login, nullptr, nullptr), 0);

    const int32_t talk = VT_StartTalk(login, onAudio, &audio);
    ASSERT_GT(talk, 0);
    ASSERT_TRUE(waitFor([&] { return sim->talk().state(0).talks == 1; }));
    EXPECT_EQ(VT_Reboot(login, 0, 1000), 1);
    EXPECT_TRUE(waitFor([&] { return sim->talk().state(0).talks == 0; }));
    const std::vector<uint8_t> frame = talkFrame({0xD5});
    // A send may still succeed until the library notices the reboot, so it is repeated until one
    // is refused.
    EXPECT_TRUE(
        waitFor([&] { return VT_SendTalkData(talk, frame.data(), int32_t(frame.size())) == 0; }));
    // The talk handle outlives the lost connection and still has to be stopped.
    EXPECT_EQ(VT_StopTalk(talk), 1);
}
