// The sound of a live window, heard on a sound server of the test's own: an emulated device
// streams G.711 audio with its live video, the window's sound is switched through the exports and
// the speaker's level is measured.
#include "cdecodechannelmanager.h"
#include "kinzo.h"
#include "livefixture.h"
#include "privatepulse.h"
#include "streamframe.h"

#include <cmath>

namespace {

// Level of silence on the speaker; the device's tone (amplitude 8000, about 5600 played whole)
// is far above it.
constexpr double kSilence = 30;
constexpr double kFullTone = 4000;

class LiveSoundTest : public LiveFixture
{
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(m_pulse.start(&error)) << error;
        m_playbackDevice = PrivatePulse::kSpeaker;
        m_captureDevice = PrivatePulse::kMicrophone;
        m_audioCodec = STREAM_CODEC_G711A;
        LiveFixture::SetUp();
    }

    void TearDown() override
    {
        LiveFixture::TearDown();
        KINZO_PLAY_SetAudioDevice(nullptr, nullptr);
        m_pulse.stop();
    }

    PrivatePulse m_pulse;
};

TEST_F(LiveSoundTest, WindowSoundReachesSpeakerFollowsVolumeAndStopsWhenOff)
{
    const int dev = startDevices(1)[0];
    const Window w = makeWindow(0);
    ASSERT_TRUE(openLive(dev, 0, 0));
    ASSERT_TRUE(showsLiveVideo(w));
    // The stream carries audio, yet nothing is heard before the window's sound is on.
    EXPECT_FALSE(OVK_Client_isSounding(0));
    EXPECT_LT(m_pulse.speakerLevel(300), kSilence);

    ASSERT_EQ(OVK_Client_OpenSound(0), OVK_SUCCESS);
    EXPECT_TRUE(OVK_Client_isSounding(0));
    // Each level is waited for: on a busy machine a window of the recording may hold a gap.
    double full = 0;
    ASSERT_TRUE(waitFor([&] { return (full = m_pulse.speakerLevel(500)) > kFullTone; }));

    // No export sets a live window's volume; the window's decode channel holds it.
    CDecodeChannel* channel = CDecodeChannelManager::instance()->channel(0);
    ASSERT_NE(channel, nullptr);
    ASSERT_TRUE(channel->setVolume(0, 0x4000));
    // A quarter of the volume, once what was buffered at full volume has played.
    ASSERT_TRUE(waitFor([&] { return m_pulse.speakerLevel(200) < full / 2; }));
    double quarter = 0;
    EXPECT_TRUE(waitFor([&] {
        quarter = m_pulse.speakerLevel(500) / full;
        return std::abs(quarter - 0.25) <= 0.08;
    })) << quarter;

    ASSERT_EQ(OVK_Client_CloseSound(0), OVK_SUCCESS);
    EXPECT_FALSE(OVK_Client_isSounding(0));
    EXPECT_TRUE(waitFor([&] { return m_pulse.speakerLevel(200) < kSilence; }));
    // Sound off leaves the video playing.
    EXPECT_TRUE(OVK_Client_IsWindowPlaying(0));
    EXPECT_TRUE(showsLiveVideo(w));
    EXPECT_LT(m_pulse.speakerLevel(300), kSilence);
}

} // namespace
