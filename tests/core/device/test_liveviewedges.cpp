// Live view's less travelled roads: devices that are not logged in, sound and colour, the PTZ
// hand-off, manual recording of every window, removal of a playing device and preview-all.
#include "capptthread.h"
#include "cprocessbase.h"
#include "cwndstate.h"
#include "livefixture.h"
#include "vtwire.h"

#include <QTemporaryDir>
#include <atomic>
#include <future>
#include <memory>
#include <utility>

namespace {

using Row = OVK_ClientMessage;

// Stands in the configuration module: keeps the requests it is sent.
class PtzRecorder : public CProcessBase
{
public:
    using CProcessBase::CProcessBase;

    std::vector<ProcessMessage> requests()
    {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }

protected:
    int onRequest(const ProcessMessage& m) override
    {
        std::lock_guard lock(m_mutex);
        m_requests.push_back(m);
        return -1;
    }

private:
    std::mutex m_mutex;
    std::vector<ProcessMessage> m_requests;
};

class LiveViewEdgeTest : public LiveFixture
{
protected:
    void plugParts(CFrameParts& parts) override
    {
        parts.configure = [this](CLogicMdl* hub) {
            m_ptz = new PtzRecorder(hub);
            return m_ptz;
        };
    }

    // Logs the device out as the login module does on request, without a new login.
    void logOut(int deviceId)
    {
        ProcessMessage m;
        m.kind = MSG_NOTIFY;
        m.code = 204;
        m.args[kArgDevice] = deviceId;
        CAppThread::post(m);
        ASSERT_TRUE(
            waitFor([&] { return CDataCenter::instance()->deviceLoginState(deviceId) == 0; }));
    }

    PtzRecorder* m_ptz = nullptr;
};

TEST_F(LiveViewEdgeTest, OpenOnALoggedOutDeviceLogsItInAndIsAnsweredNotOpened)
{
    const int dev = startDevices(1)[0];
    makeWindow(0);
    logOut(dev);
    const size_t logins = loginReports(dev, 1);
    ASSERT_EQ(OVK_Client_StartPreview(dev, 0, 0, 1), OVK_SUCCESS);
    ASSERT_TRUE(waitFor([&] { return loginReports(dev, 1) == logins + 1; }));
    // The device notices the closed session of the logout on its own thread.
    EXPECT_TRUE(waitFor([&] { return sim()->state(0).sessions == 1; }));
    // The open is not kept for the login: the window is told it did not open and does not
    // count as playing; no stream runs for it.
    ASSERT_TRUE(waitRow(OVK_MSG_LIVE, 0, [&](const Row& m) { return m.a3 == dev; }));
    const Row refused = rows(OVK_MSG_LIVE, 0).front();
    EXPECT_EQ(refused.a4, 0);
    // Its row answers a failure as every failed open does, whatever the reason.
    EXPECT_EQ(refused.a8, -1);
    EXPECT_TRUE(waitRow(OVK_MSG_VIDEO, 1, [](const Row& m) { return m.a5 == 0; }));
    EXPECT_TRUE(rows(OVK_MSG_VIDEO, 0).empty());
    EXPECT_FALSE(OVK_Client_IsWindowPlaying(0));
    EXPECT_TRUE(openLive(dev, 1, 1));
    EXPECT_EQ(countRows(OVK_MSG_LIVE, 0, [](const Row&) { return true; }), 2u);
    EXPECT_TRUE(waitFor([&] { return liveStreams() == 1; }));
}

TEST_F(LiveViewEdgeTest, FailedOpenIsReportedAndResetsTheWindow)
{
    const int dev = startDevices(1)[0];
    makeWindow(6);
    sim()->failNext(VTW_STREAM_OPEN_REQ, -1);
    ASSERT_EQ(OVK_Client_StartPreview(dev, 6, 1, 1), OVK_SUCCESS);
    // The failure names the device channel, although the window no longer shows it.
    ASSERT_TRUE(waitRow(OVK_MSG_LIVE, 0, [&](const Row& m) { return m.a3 == dev; }));
    const Row failed = rows(OVK_MSG_LIVE, 0).front();
    EXPECT_EQ(failed.a4, 1);
    EXPECT_EQ(failed.a8, -1);
    EXPECT_TRUE(rows(OVK_MSG_VIDEO, 0).empty());
    EXPECT_FALSE(OVK_Client_IsWindowPlaying(6));
    // The channel opens on the next try.
    EXPECT_TRUE(openLive(dev, 6, 1));
    EXPECT_TRUE(OVK_Client_IsWindowPlaying(6));
}

TEST_F(LiveViewEdgeTest, StopByChannelClosesTheWindowsShowingIt)
{
    const int dev = startDevices(1)[0];
    makeWindow(2);
    makeWindow(3);
    ASSERT_TRUE(openLive(dev, 2, 0));
    ASSERT_TRUE(openLive(dev, 3, 1));
    ASSERT_EQ(OVK_Client_StopPreview(dev, 0), OVK_SUCCESS);
    ASSERT_TRUE(waitRow(OVK_MSG_LIVE, 1, [&](const Row& m) { return m.a5 == 2; }));
    const int closed = firstRow(OVK_MSG_VIDEO, 1, [](const Row& m) { return m.a5 == 2; });
    EXPECT_GE(closed, 0);
    EXPECT_LT(closed, firstRow(OVK_MSG_LIVE, 1, [](const Row& m) { return m.a5 == 2; }));
    // The window is let go.
    EXPECT_TRUE(waitFor([] { return !OVK_Client_IsWindowPlaying(2); }));
    EXPECT_TRUE(OVK_Client_IsWindowPlaying(3));
    EXPECT_TRUE(waitFor([&] { return liveStreams() == 1; }));
}

TEST_F(LiveViewEdgeTest, AChannelReopenedBeforeItsCloseIsAnsweredClosesOnlyTheOldWindow)
{
    const int dev = startDevices(1)[0];
    makeWindow(2);
    makeWindow(3);
    makeWindow(5);
    ASSERT_TRUE(openLive(dev, 2, 0));

    // The event pump is held in the answer to another channel's opening, so the close answer
    // waits behind it while the live-view module opens the channel again.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    auto held = std::make_shared<std::atomic<bool>>(false);
    m_log.setHook([held, released](const OVK_ClientMessage& m) {
        if (m.type == OVK_MSG_LIVE && m.subType == 0 && m.a4 == 1) {
            *held = true;
            released.wait();
        }
    });
    // Lets the pump go however the test ends.
    struct Release
    {
        std::promise<void>& promise;
        bool done = false;
        void now()
        {
            if (!std::exchange(done, true))
                promise.set_value();
        }
        ~Release() { now(); }
    } pump{release};
    ASSERT_EQ(OVK_Client_StartPreview(dev, 5, 1, 1), OVK_SUCCESS);
    ASSERT_TRUE(waitFor([&] { return held->load(); }));
    ASSERT_EQ(OVK_Client_StopPreview(dev, 0), OVK_SUCCESS);
    // On the other stream, so that the channel's pair shows the reopening.
    ASSERT_EQ(OVK_Client_StartPreview(dev, 3, 0, 0), OVK_SUCCESS);
    const QString key = CDataCenter::channelKey(dev, 0);
    ASSERT_TRUE(waitFor([&] {
        int open = 0;
        int stream = -1;
        return CDataCenter::instance()->getChannelStream(key, &open, &stream) && open == 1 &&
               stream == 0;
    }));
    pump.now();

    EXPECT_TRUE(waitRow(OVK_MSG_VIDEO, 1, [](const Row& m) { return m.a5 == 2; }));
    EXPECT_TRUE(waitRow(OVK_MSG_VIDEO, 0, [](const Row& m) { return m.a5 == 3; }));
    EXPECT_FALSE(OVK_Client_IsWindowPlaying(2));
    EXPECT_TRUE(OVK_Client_IsWindowPlaying(3));
    EXPECT_EQ(countRows(OVK_MSG_VIDEO, 1, [](const Row& m) { return m.a5 == 3; }), 0u);
    m_log.setHook({});
}

TEST_F(LiveViewEdgeTest, SameChannelInASecondWindowMovesItsStream)
{
    const int dev = startDevices(1)[0];
    const Window first = makeWindow(0);
    const Window second = makeWindow(1);
    ASSERT_TRUE(openLive(dev, 0, 2));
    ASSERT_TRUE(showsLiveVideo(first));
    ASSERT_TRUE(openLive(dev, 1, 2));
    EXPECT_TRUE(showsLiveVideo(second));
    EXPECT_TRUE(waitFor([&] { return liveStreams() == 1; }));
    // Nothing is left playing in the first window's channel.
    const uint64_t still = picture(first);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(showsLiveVideo(second));
    EXPECT_EQ(picture(first), still);
}

TEST_F(LiveViewEdgeTest, AWindowBoundWhileItsVideoPlaysShowsIt)
{
    const int dev = startDevices(1)[0];
    // A window number no other test binds: the decode channels outlive the library's runs.
    const int number = 20;
    ASSERT_TRUE(openLive(dev, number, 1));
    const Window first = makeWindow(number);
    EXPECT_TRUE(showsLiveVideo(first));

    // Bound again to another window, as a page made anew binds its windows: the video follows.
    const Window second = screen->makeWindow(kSubWidth, kSubHeight, 0, kMainHeight * 3);
    OVK_Client_CreatePlayWindow(number, intptr_t(second), 0);
    EXPECT_TRUE(showsLiveVideo(second));
    const uint64_t still = picture(first);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(showsLiveVideo(second));
    EXPECT_EQ(picture(first), still);
}

TEST_F(LiveViewEdgeTest, ACaptureWaitingForAPictureHoldsNoLockOfTheExports)
{
    CTiming::instance().captureWaitMs = 60000;
    const int dev = startDevices(1)[0];
    makeWindow(0);
    ASSERT_TRUE(openLive(dev, 0, 0));
    // The channel's stream never opens, so the capture keeps trying; each try makes its folder.
    sim()->failNext(VTW_STREAM_OPEN_REQ, -1);
    // In the home folder: the capture keeps re-making its folder until the library ends.
    const QString path = m_home.filePath("waiting/picture.bmp");
    ASSERT_EQ(OVK_Client_CaptureByChannel(dev, 3, 0, qPrintable(path)), OVK_SUCCESS);
    ASSERT_TRUE(waitFor([&] { return QDir(m_home.filePath("waiting")).exists(); }));
    auto asked = std::async(std::launch::async, [] { return OVK_Client_isRecording(0); });
    EXPECT_EQ(asked.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(LiveViewEdgeTest, CaptureOnALoggedOutDeviceIsAnsweredAfterItsLogin)
{
    const int dev = startDevices(1)[0];
    logOut(dev);
    QTemporaryDir pictures;
    const QString path = pictures.filePath("after-login.bmp");
    ASSERT_EQ(OVK_Client_CaptureByChannel(dev, 2, 0, qPrintable(path)), OVK_SUCCESS);
    ASSERT_TRUE(waitRow(OVK_MSG_VIDEO, 2, [&](const Row& m) { return m.a3 == dev && m.a4 == 2; }));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(CDataCenter::instance()->deviceLoginState(dev), 2);
}

TEST_F(LiveViewEdgeTest, SoundAndColourReachTheChannelAndAreReported)
{
    const int dev = startDevices(1)[0];
    makeWindow(4);
    int32_t untouched[4] = {-5, -5, -5, -5};
    EXPECT_EQ(OVK_Client_GetColorInfo(4, untouched), 0);
    EXPECT_EQ(untouched[0], -5);

    ASSERT_TRUE(openLive(dev, 4, 3));
    const int32_t colour[4] = {10, 20, 30, 40};
    EXPECT_EQ(OVK_Client_SetColorInfo(4, colour), 0);
    ASSERT_TRUE(waitRow(OVK_MSG_VIDEO, 18, [&](const Row& m) { return m.a3 == dev && m.a4 == 3; }));
    int32_t read[4] = {};
    EXPECT_EQ(OVK_Client_GetColorInfo(4, read), 0);
    EXPECT_EQ(std::vector<int32_t>(read, read + 4), std::vector<int32_t>(colour, colour + 4));

    EXPECT_EQ(OVK_Client_OpenSound(4), OVK_SUCCESS);
    EXPECT_TRUE(OVK_Client_isSounding(4));
    ASSERT_TRUE(waitRow(OVK_MSG_VIDEO, 17, [&](const Row& m) { return m.a5 == 1; }));
    const Row opened = rows(OVK_MSG_VIDEO, 17).front();
    EXPECT_EQ(opened.a3, dev);
    EXPECT_EQ(opened.a4, 3);
    EXPECT_EQ(opened.a8, 0);
    EXPECT_TRUE(OVK_Client_isSounding(4));
    EXPECT_EQ(OVK_Client_CloseSound(4), OVK_SUCCESS);
    EXPECT_FALSE(OVK_Client_isSounding(4));
}

// The PC's speaker does not open.
class LiveViewWithoutSpeaker : public LiveViewEdgeTest
{
protected:
    LiveViewWithoutSpeaker() { m_playbackDevice = "nosuchdevice"; }
};

TEST_F(LiveViewWithoutSpeaker, SoundThatCannotOpenSaysSoAndLeavesTheWindowSilent)
{
    const int dev = startDevices(1)[0];
    makeWindow(4);
    ASSERT_TRUE(openLive(dev, 4, 3));
    // Each attempt is tried anew: the first leaves the window marked silent.
    for (size_t attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        EXPECT_EQ(OVK_Client_OpenSound(4), OVK_SUCCESS);
        ASSERT_TRUE(waitFor([&] { return rows(OVK_MSG_VIDEO, 17).size() >= attempt; }));
        const Row answer = rows(OVK_MSG_VIDEO, 17).back();
        EXPECT_EQ(answer.a3, dev);
        EXPECT_EQ(answer.a4, 3);
        EXPECT_EQ(answer.a5, 1);
        EXPECT_EQ(answer.a8, OVK_ERR_SOUND_DEVICE);
        EXPECT_FALSE(OVK_Client_isSounding(4));
    }
    // The video plays on.
    EXPECT_TRUE(OVK_Client_IsWindowPlaying(4));
}

TEST_F(LiveViewEdgeTest, PtzCommandsGoToTheConfigurationModuleByRange)
{
    const int dev = startDevices(1)[0];
    makeWindow(0);
    ASSERT_TRUE(openLive(dev, 0, 1));
    ASSERT_NE(m_ptz, nullptr);
    struct Case
    {
        int command;
        int code; // 0: nothing is sent
        int arg2; // what args[2] carries
    };
    const Case cases[] = {{0, 259, 7}, {7, 259, 7},  {8, 260, 7},  {13, 260, 7}, {14, 0, 0},
                          {27, 0, 0},  {28, 261, 9}, {29, 261, 9}, {30, 0, 0},   {-1, 0, 0}};
    size_t expected = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(OVK_Client_SendPTZCommand(0, c.command, 7, 9), OVK_SUCCESS);
        expected += c.code != 0;
    }
    // A closing marker: everything before it has been handled.
    EXPECT_EQ(OVK_Client_SendPTZCommand(0, 1, 0, 0), OVK_SUCCESS);
    ASSERT_TRUE(waitFor([&] { return m_ptz->requests().size() == expected + 1; }));
    const std::vector<ProcessMessage> got = m_ptz->requests();
    size_t i = 0;
    for (const Case& c : cases) {
        if (!c.code)
            continue;
        const ProcessMessage& m = got[i++];
        EXPECT_EQ(m.code, c.code) << c.command;
        EXPECT_EQ(m.args[kArgDevice], dev);
        EXPECT_EQ(m.args[kArgChannel], 1);
        EXPECT_EQ(m.args[1], c.command);
        EXPECT_EQ(m.args[2], c.arg2) << c.command;
        EXPECT_EQ(m.args[8], c.code == 261 ? 0 : 9) << c.command;
    }
}

TEST_F(LiveViewEdgeTest, ManualRecordOfEveryWindowStopsAtOneAlreadyRecording)
{
    const int dev = startDevices(1)[0];
    for (int i = 0; i < 3; ++i) {
        makeWindow(i);
        ASSERT_TRUE(openLive(dev, i, i));
    }
    QTemporaryDir records;
    ASSERT_EQ(OVK_Client_StartManualRecord(1, 0, qPrintable(records.path())), OVK_SUCCESS);
    CClientContext& context = CClientContext::instance();
    ASSERT_TRUE(waitFor([&] { return context.previewWindow(1)->manualRecording(); }));
    EXPECT_EQ(OVK_Client_StartManualRecord(-1, 0, qPrintable(records.path())), OVK_ERR_INVALID_ARG);
    EXPECT_TRUE(waitFor([&] { return context.previewWindow(0)->manualRecording(); }));
    // Window 2 comes after the one already recording and is not asked.
    EXPECT_FALSE(context.previewWindow(2)->manualRecording());

    EXPECT_EQ(OVK_Client_StopManualRecord(-1), OVK_SUCCESS);
    EXPECT_TRUE(waitFor([&] {
        return !context.previewWindow(0)->manualRecording() &&
               !context.previewWindow(1)->manualRecording();
    }));
}

TEST_F(LiveViewEdgeTest, RemovingAPlayingDeviceClosesItsVideoFirst)
{
    const std::vector<int> devs = startDevices(2);
    makeWindow(0);
    makeWindow(1);
    ASSERT_TRUE(openLive(devs[0], 0, 0));
    ASSERT_TRUE(openLive(devs[1], 1, 0));
    EXPECT_EQ(OVK_Client_RemoveDevice(devs[0]), OVK_SUCCESS);
    EXPECT_GE(firstRow(OVK_MSG_LIVE, 1, [&](const Row& m) { return m.a3 == devs[0]; }), 0);
    EXPECT_GE(firstRow(OVK_MSG_VIDEO, 1, [&](const Row& m) { return m.a3 == devs[0]; }), 0);
    EXPECT_TRUE(waitFor([&] { return sim()->state(0).sessions == 0; }));
    EXPECT_TRUE(waitFor([&] { return liveStreams() == 1; }));
    EXPECT_FALSE(OVK_Client_IsWindowPlaying(0));
    EXPECT_TRUE(OVK_Client_IsWindowPlaying(1));
}

TEST_F(LiveViewEdgeTest, PreviewAllOpensChannelZeroOfEachDeviceInWindowOrder)
{
    const std::vector<int> devs = startDevices(3);
    ASSERT_EQ(OVK_Client_StartPreviewAll(1), OVK_SUCCESS);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(waitRow(OVK_MSG_VIDEO, 0, [&](const Row& m) { return m.a5 == i; })) << i;
        int device = 0, channel = -1;
        EXPECT_EQ(OVK_Client_GetWndChannelInfo(i, &device, &channel), 1);
        EXPECT_EQ(device, devs[size_t(i)]);
        EXPECT_EQ(channel, 0);
    }
    EXPECT_FALSE(OVK_Client_IsWindowPlaying(3));
    EXPECT_TRUE(waitFor([&] { return liveStreams() == 3; }));
}

} // namespace
