// Stream sound through a decode channel and the player, heard on a private sound server: a
// device streams G.711 audio with its video, the channel plays it, the volume scales it and
// sound off silences it.
#include "cdecodechannelmanager.h"
#include "devsim.h"
#include "kinzo.h"
#include "ovkclient.h"
#include "privatepulse.h"
#include "streamframe.h"
#include "vantrel.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr int kWindow = 7;
// Level of silence on the speaker; the tone of the device is far above it.
constexpr double kSilence = 30;

class DecodeSound : public testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(m_pulse.start(&error)) << error;
        KINZO_PLAY_SetAudioDevice(PrivatePulse::kSpeaker, PrivatePulse::kMicrophone);
        DevSimConfig config;
        DevSimDevice device;
        device.audioCodec = GetParam();
        config.devices = {device};
        m_sim = std::make_unique<DevSim>(config);
        ASSERT_TRUE(m_sim->start(&error)) << error;
        VT_Init(nullptr, nullptr);
        uint8_t info[VT_DEVICE_INFO_SIZE] = {};
        int32_t loginError = 0;
        m_login = VT_Login("127.0.0.1", uint16_t(m_sim->devicePort(0)), "admin", "", info,
                           &loginError, 0);
        ASSERT_GT(m_login, 0) << loginError;
        CDecodeChannelManager::instance()->createChannels(16);
        m_channel = CDecodeChannelManager::instance()->channel(kWindow);
        ASSERT_TRUE(m_channel->openStream(0, OVK_VENDOR_NATIVE, true));
        ASSERT_TRUE(m_channel->play(0));
        const VT_ClientInfo client{0, 0, {0, 0, 0}};
        m_stream = VT_StartRealPlay(m_login, &client);
        ASSERT_GT(m_stream, 0);
        VT_SetRealDataCallback(
            m_stream,
            [](int32_t, int32_t, const uint8_t* data, int32_t length, void* user) {
                static_cast<CDecodeChannel*>(user)->inputData(0, data, length, 0);
            },
            m_channel);
    }

    void TearDown() override
    {
        if (m_stream > 0)
            VT_StopRealPlay(m_stream, nullptr);
        if (m_channel) {
            m_channel->closeSound(0);
            m_channel->stop(0, 0);
            m_channel->closeStream(0);
        }
        VT_Cleanup();
        if (m_sim)
            m_sim->stop();
        KINZO_PLAY_SetAudioDevice(nullptr, nullptr);
        m_pulse.stop();
    }

    PrivatePulse m_pulse;
    std::unique_ptr<DevSim> m_sim;
    int32_t m_login = 0;
    int32_t m_stream = 0;
    CDecodeChannel* m_channel = nullptr;
};

} // namespace

TEST_P(DecodeSound, StreamSoundReachesSpeakerFollowsVolumeAndStopsWhenOff)
{
    EXPECT_LT(m_pulse.speakerLevel(300), kSilence); // nothing plays before sound is on

    ASSERT_TRUE(m_channel->setVolume(0, 0xffff));
    ASSERT_TRUE(m_channel->openSound(0));
    // The device's tone has an amplitude of 8000: about 5600 when played whole. Each level is
    // waited for: on a busy machine a window of the recording may hold a gap.
    double full = 0;
    ASSERT_TRUE(waitFor([&] { return (full = m_pulse.speakerLevel(500)) > 4000; }));

    ASSERT_TRUE(m_channel->setVolume(0, 0x4000));
    // A quarter of the volume, once what was buffered at full volume has played.
    ASSERT_TRUE(waitFor([&] { return m_pulse.speakerLevel(200) < full / 2; }));
    double quarter = 0;
    EXPECT_TRUE(waitFor([&] {
        quarter = m_pulse.speakerLevel(500) / full;
        return std::abs(quarter - 0.25) <= 0.08;
    })) << quarter;

    ASSERT_TRUE(m_channel->closeSound(0));
    EXPECT_TRUE(waitFor([&] { return m_pulse.speakerLevel(200) < kSilence; }));
    EXPECT_GT(m_sim->state(0).framesSent, 0);
}

INSTANTIATE_TEST_SUITE_P(G711, DecodeSound,
                         testing::Values(int(STREAM_CODEC_G711A), int(STREAM_CODEC_G711U)),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param == STREAM_CODEC_G711A ? "ALaw" : "MuLaw";
                         });
