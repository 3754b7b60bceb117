// Device control end to end: the library started, a user logged in, a device played by the
// emulator on loopback; talk runs against a sound server of the test's own.
#include "alawreference.h"
#include "callbacklog.h"
#include "capptthread.h"
#include "cdatacenter.h"
#include "cframeparts.h"
#include "ctalkchannel.h"
#include "devsim.h"
#include "kinzo.h"
#include "libraryfixture.h"
#include "privatepulse.h"
#include "vantrel.h"
#include "vtwire.h"
#include "waitfor.h"

#include <QSettings>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <gtest/gtest.h>
#include <mutex>

namespace {

// Level of silence on the speaker; the device's tone (amplitude 8000) is far above it.
constexpr double kSilence = 30;

class DevControlTest : public LibraryFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(LibraryFixture::SetUp());
        {
            // The sound devices are settings of the global settings file.
            QSettings settings(m_home.filePath("config.ini"), QSettings::IniFormat);
            settings.setValue("Sound/PlaybackDevice", m_playbackDevice);
            settings.setValue("Sound/CaptureDevice", m_captureDevice);
        }
        // The talk replies go to the preview handle; the test stands in its place.
        CFrameParts::instance().previewReply = [this](const ProcessMessage& request,
                                                      const ProcessMessage& reply) {
            std::lock_guard lock(m_mutex);
            m_replies.push_back({int(request.code), int(request.args[kArgDevice]), reply.result});
        };
        DevSimConfig config;
        DevSimDevice device;
        device.serial = "SN1";
        device.users = {{"admin", "p", false}};
        config.devices = {device};
        ASSERT_TRUE(startSim(config, &m_sim));
        m_id = storeDevice("door", m_sim->devicePort(0), "p");
        init(m_log);
        ASSERT_NO_FATAL_FAILURE(loginAdmin());
        ASSERT_TRUE(waitFor([&] { return CDataCenter::instance()->deviceLoginState(m_id) == 2; }));
    }

    void TearDown() override
    {
        LibraryFixture::TearDown();
        KINZO_PLAY_SetAudioDevice(nullptr, nullptr);
    }

    // a5 of the first callback row of that kind for the device, -100 when none came in time.
    intptr_t result(int subType, int device)
    {
        intptr_t found = -100;
        waitFor([&] {
            for (size_t i = 0; i < m_log.size(); ++i) {
                const OVK_ClientMessage m = m_log.at(i).message;
                if (m.type == OVK_MSG_DEVICE && m.subType == subType && m.a3 == device) {
                    found = m.a5;
                    return true;
                }
            }
            return false;
        });
        return found;
    }

    // The result of the reply to a talk request for the device, -100 when none came in time.
    int replyTo(int code, int device)
    {
        int found = -100;
        waitFor([&] {
            std::lock_guard lock(m_mutex);
            for (const Reply& r : m_replies)
                if (r.code == code && r.device == device) {
                    found = r.result;
                    return true;
                }
            return false;
        });
        return found;
    }

    void clearRows()
    {
        std::lock_guard lock(m_log.mutex);
        m_log.rows.clear();
    }

    int loginHandle()
    {
        OVK_DeviceInfo d;
        OVK_Client_GetDeviceInfo(m_id, &d);
        return d.loginHandle;
    }

    struct Reply
    {
        int code;
        int device;
        int result;
    };

    // No such card on any machine: sound fails unless a test names its own devices.
    QString m_playbackDevice = "hw:99";
    QString m_captureDevice = "hw:99";
    CallbackLog m_log;
    DevSim* m_sim = nullptr;
    int m_id = 0;
    std::mutex m_mutex;
    std::vector<Reply> m_replies;
};

time_t deviceTime(const std::vector<int32_t>& fields)
{
    tm t{};
    t.tm_year = fields.at(0) - 1900;
    t.tm_mon = fields.at(1) - 1;
    t.tm_mday = fields.at(2);
    t.tm_hour = fields.at(4);
    t.tm_min = fields.at(5);
    t.tm_sec = fields.at(6);
    t.tm_isdst = -1;
    return mktime(&t);
}

} // namespace

TEST_F(DevControlTest, RebootIsReportedAndRefusalsAndUnknownDevicesAreFailures)
{
    EXPECT_EQ(OVK_Client_RebootDevice(m_id), 1);
    EXPECT_EQ(result(7, m_id), 1);
    EXPECT_EQ(m_sim->state(0).reboots, 1);

    EXPECT_EQ(OVK_Client_RebootDevice(9999), 1);
    EXPECT_EQ(result(7, 9999), 0);

    // The device is back after the reboot; this time it refuses.
    ASSERT_TRUE(waitFor([&] {
        return CDataCenter::instance()->deviceLoginState(m_id) == 2 && loginHandle() > 0 &&
               m_sim->state(0).sessions == 1;
    }));
    clearRows();
    m_sim->failNext(VTW_REBOOT_REQ, -10000);
    EXPECT_EQ(OVK_Client_RebootDevice(m_id), 1);
    EXPECT_EQ(result(7, m_id), 0);
    EXPECT_EQ(m_sim->state(0).reboots, 2); // counted, but answered with the refusal
}

TEST_F(DevControlTest, TimeSyncSetsTheDeviceClockToThePcTime)
{
    // Put the device's clock far away first.
    const VT_Time past{2001, 2, 3, 0, 4, 5, 6, 0};
    ASSERT_EQ(VT_SetDeviceTime(loginHandle(), &past), 1);
    ASSERT_EQ(m_sim->state(0).lastTime.at(0), 2001);

    const time_t before = time(nullptr);
    EXPECT_EQ(OVK_Client_SycDeviceTime(m_id), 1);
    EXPECT_EQ(result(9, m_id), 1);
    const time_t after = time(nullptr);
    const time_t device = deviceTime(m_sim->state(0).lastTime);
    EXPECT_GE(device, before - 1);
    EXPECT_LE(device, after + 1);

    m_sim->failNext(VTW_SET_TIME_REQ, -10002);
    clearRows();
    EXPECT_EQ(OVK_Client_SycDeviceTime(m_id), 1);
    EXPECT_EQ(result(9, m_id), 0);
    EXPECT_EQ(OVK_Client_SycDeviceTime(9999), 1);
    EXPECT_EQ(result(9, 9999), 0);
}

TEST_F(DevControlTest, TalkWithoutSoundDeviceFailsAndLeavesNothingOpen)
{
    EXPECT_EQ(OVK_Client_StartTalk(m_id), 1);
    EXPECT_EQ(replyTo(352, m_id), OVK_ERR_SOUND_DEVICE);
    EXPECT_EQ(m_sim->talk().state(0).talks, 0);
    // Nothing is left on the talk port.
    EXPECT_EQ(KINZO_PLAY_OpenStream(499, nullptr, 0, 1024000), 1);
    EXPECT_EQ(KINZO_PLAY_CloseStream(499), 1);

    EXPECT_EQ(OVK_Client_StartTalk(9999), 1);
    EXPECT_EQ(replyTo(352, 9999), -1);
    EXPECT_EQ(OVK_Client_StopTalk(4242), 1); // never talked
    EXPECT_EQ(replyTo(353, 4242), 1);
}

class TalkTest : public DevControlTest, public testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(m_pulse.start(&error)) << error;
        m_playbackDevice = PrivatePulse::kSpeaker;
        m_captureDevice = PrivatePulse::kMicrophone;
        DevControlTest::SetUp();
    }
    void TearDown() override
    {
        DevControlTest::TearDown();
        m_pulse.stop();
    }

    PrivatePulse m_pulse;
};

// The fed samples, A-law rounded, appear whole and in order in what the device received.
bool deviceHeard(const std::vector<uint8_t>& received, const std::vector<int16_t>& rounded)
{
    const std::vector<int16_t> decoded = alawreference::decode(received);
    return std::search(decoded.begin(), decoded.end(), rounded.begin(), rounded.end()) !=
           decoded.end();
}

TEST_P(TalkTest, MicrophoneReachesDeviceDeviceAudioIsHeardAndStopEndsBoth)
{
    const bool stopByExport = GetParam();
    EXPECT_EQ(OVK_Client_StartTalk(m_id), 1);
    ASSERT_EQ(replyTo(352, m_id), 0);
    ASSERT_TRUE(waitFor([&] { return m_sim->talk().state(0).talks == 1; }));

    // The device's answer plays on the talk port.
    EXPECT_TRUE(waitFor([&] { return m_pulse.speakerLevel(200) > 1000; }));

    std::vector<int16_t> fed(4000);
    for (size_t i = 0; i < fed.size(); ++i)
        fed[i] = int16_t(9000 * std::sin(double(i) * 0.031) + double((i * 37) % 200) - 100);
    std::vector<uint8_t> fedAlaw;
    for (int16_t sample : fed)
        fedAlaw.push_back(CTalkChannel::encodeAlaw(sample));
    const std::vector<int16_t> rounded = alawreference::decode(fedAlaw);
    ASSERT_EQ(rounded.size(), fed.size());
    ASSERT_TRUE(m_pulse.feedMicrophone(fed));
    EXPECT_TRUE(waitFor([&] { return deviceHeard(m_sim->talk().state(0).audio, rounded); }));
    const TalkService::State during = m_sim->talk().state(0);
    // Every frame carried one 640-byte microphone block.
    EXPECT_EQ(during.audio.size(), size_t(during.framesReceived) * 320);
    EXPECT_EQ(during.badFrames, 0);

    if (stopByExport) {
        EXPECT_EQ(OVK_Client_StopTalk(m_id), 1);
        EXPECT_EQ(replyTo(353, m_id), 1);
    } else {
        // The device is going away: the hub tells the module.
        ProcessMessage goingAway;
        goingAway.kind = MSG_NOTIFY;
        goingAway.code = 101;
        goingAway.args[kArgDevice] = m_id;
        CAppThread::post(goingAway);
    }
    ASSERT_TRUE(waitFor([&] { return m_sim->talk().state(0).talks == 0; }));
    const TalkService::State stopped = m_sim->talk().state(0);
    EXPECT_TRUE(waitFor([&] { return m_pulse.speakerLevel(200) < kSilence; }));
    EXPECT_EQ(m_sim->talk().state(0).framesReceived, stopped.framesReceived);
    EXPECT_EQ(m_sim->talk().state(0).audioFramesSent, stopped.audioFramesSent);
    // The talk port is free again.
    EXPECT_EQ(KINZO_PLAY_OpenStream(499, nullptr, 0, 1024000), 1);
    EXPECT_EQ(KINZO_PLAY_CloseStream(499), 1);
}

INSTANTIATE_TEST_SUITE_P(Stop, TalkTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "ByExport" : "ByDeviceGoingAway";
                         });

// The "null" capture device never blocks: talk still sends one 40 ms block a frame at the
// microphone's real pace, not as many as the processor can read.
class NullSoundTalkTest : public DevControlTest
{
protected:
    void SetUp() override
    {
        m_playbackDevice = "null";
        m_captureDevice = "null";
        DevControlTest::SetUp();
    }
};

TEST_F(NullSoundTalkTest, MicrophoneKeepsRealTime)
{
    using Clock = std::chrono::steady_clock;
    EXPECT_EQ(OVK_Client_StartTalk(m_id), 1);
    ASSERT_EQ(replyTo(352, m_id), 0);
    ASSERT_TRUE(waitFor([&] { return m_sim->talk().state(0).framesReceived > 0; }));
    const auto start = Clock::now();
    const int64_t first = m_sim->talk().state(0).framesReceived;
    int64_t received = first;
    ASSERT_TRUE(waitFor(
        [&] {
            received = m_sim->talk().state(0).framesReceived;
            return received >= first + 50;
        },
        20000));
    const std::chrono::duration<double> took = Clock::now() - start;
    const double rate = double(received - first) / took.count();
    const double realTime = double(CTalkChannel::kMicRate) / (CTalkChannel::kMicBlock / 2);
    EXPECT_LT(rate, realTime * 2);
    EXPECT_GT(rate, realTime / 2);
    const TalkService::State during = m_sim->talk().state(0);
    EXPECT_EQ(during.audio.size(), size_t(during.framesReceived) * 320);
    EXPECT_EQ(OVK_Client_StopTalk(m_id), 1);
    EXPECT_EQ(replyTo(353, m_id), 1);
    ASSERT_TRUE(waitFor([&] { return m_sim->talk().state(0).talks == 0; }));
}
