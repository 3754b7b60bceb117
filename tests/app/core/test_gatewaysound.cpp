// Alarm sounds reach the sound server: each kind's wave file plays once, kinds without a sound
// stay silent.
#include "gatewayfixture.h"
#include "pulsespeaker.h"
#include "sanitizerslowdown.h"
#include "waitfor.h"

#include <QSignalSpy>

class GatewaySound : public GatewayFixture
{
protected:
    void SetUp() override
    {
#if defined(ULP_TEST_TSAN)
        // Qt Multimedia feeds the tone on this thread and PulseAudio's thread drains it inside Qt
        // and the sound server's client, under locks the checker cannot see: it reports their
        // copies, none of them this program's.
        GTEST_SKIP() << "the sound output's threads are Qt's and PulseAudio's";
#endif
        std::string error;
        ASSERT_TRUE(m_speaker.start(&error)) << error;
        GatewayFixture::SetUp();
    }

    void TearDown() override
    {
        if (IsSkipped())
            return;
        GatewayFixture::TearDown();
        m_speaker.stop();
    }

    PulseSpeaker m_speaker;
};

TEST_F(GatewaySound, EachKindPlaysItsWave)
{
    const QString tone = m_home.filePath("tone.wav");
    ASSERT_TRUE(writeTone(tone, PrivatePulse::kRate, 1500));
    CAppSettings::setMotionDetect(true);
    CAppSettings::setVideoLoss(true);
    CAppSettings::setBlindDetect(true);
    CAppSettings::setIOAlarm(true);
    CAppSettings::setSoundMD(true);
    CAppSettings::setSoundVL(true);
    CAppSettings::setSoundBD(true);
    CAppSettings::setSoundIOAlarm(true);
    CAppSettings::setSoundFileMD(tone);
    CAppSettings::setSoundFileVL(tone);
    CAppSettings::setSoundFileBD(tone);
    CAppSettings::setSoundFileIOAlarm(tone);

    startSim({4});
    ASSERT_FALSE(HasFatalFailure());
    loginAdmin();
    QSignalSpy connected(m_gateway, &CGlobalLogic::deviceConnected);
    ASSERT_GT(m_gateway->addDevice(0, false, "127.0.0.1", m_sim->devicePort(0), QString(), "admin",
                                   "pw", "door", OVK_VENDOR_NATIVE),
              0);
    ASSERT_TRUE(waitFor([&] {
        QCoreApplication::processEvents();
        return connected.count() > 0 && m_sim->state(0).alarmListeners == 1;
    }));

    struct SoundCase
    {
        int event;
        int kind;
        bool sounds;
    };
    const SoundCase table[] = {
        {25, OVK_ALARM_VIDEO_ANALYSIS, false}, {12, OVK_ALARM_DISK_FULL, false},
        {11, OVK_ALARM_DISK_ERROR, false},     {5, OVK_ALARM_VIDEO_LOSS, true},
        {1, OVK_ALARM_EXTERNAL_INPUT, true},   {4, OVK_ALARM_MOTION, true},
        {6, OVK_ALARM_VIDEO_BLIND, true},
    };
    QueuedSpy alarms(m_gateway, &CGlobalLogic::alarmInfo);
    for (const SoundCase& c : table) {
        ASSERT_TRUE(m_speaker.silent()) << c.kind;
        const qsizetype heard = alarms.size();
        m_sim->raiseAlarm(0, 1, c.event, 1);
        ASSERT_TRUE(waitFor([&] {
            QCoreApplication::processEvents();
            return alarms.size() > heard;
        }));
        EXPECT_EQ(alarms.at(alarms.size() - 1).at(0).value<OVK_LogInfo>().SubLogType, c.kind);
        if (c.sounds) {
            EXPECT_TRUE(m_speaker.sounds()) << c.kind;
        } else {
            for (int i = 0; i < 3; ++i)
                EXPECT_LT(m_speaker.level(200), PulseSpeaker::kSilent) << c.kind;
        }
    }
    // The last tone ends before the gateway and its players go: Qt's sound output is torn down
    // idle, not while its own sound-server thread still drains it.
    EXPECT_TRUE(m_speaker.silent());
}
