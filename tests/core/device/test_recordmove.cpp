// A recording whose camera goes on to another window: its file ends whole in the folder of the
// window it was written for, is indexed and plays back, leaves no file open, and the window that
// shows the camera now shows what it records. And who decides a window: the tour leaves alone
// what the operator opened, and opens from several threads at once give no window two streams.
#include "cpreviewhandle.h"
#include "cwndstate.h"
#include "kinzo.h"
#include "recorddiskfixture.h"
#include "tourprojects.h"
#include "vtwire.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <climits>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace {

using Row = OVK_ClientMessage;

constexpr int kOldWindow = 12;
constexpr int kNewWindow = 0;
constexpr int kRecorded = 1;
constexpr int kViewStay = 10;
constexpr int kChannels = 64;

class RecordMoveTest : public RecordDiskTest
{
protected:
    void SetUp() override
    {
        RecordDiskTest::SetUp();
        if (HasFatalFailure())
            return;
        // Every read of the clock is one look of the tour engine.
        CMonitorProcess::setClock([this] {
            ++m_looks;
            return g_tourClock.load();
        });
        removeTourProjects();
        DevSimConfig config;
        DevSimDevice camera;
        camera.serial = "SN0";
        camera.users = {{"admin", "pw", false}};
        camera.analogChannels = kChannels;
        config.devices.push_back(camera);
        DevSim* sim = nullptr;
        ASSERT_TRUE(startSim(config, &sim));
        m_dev = storeDevice("recorder", sim->devicePort(0));
        ASSERT_NO_FATAL_FAILURE(loginAll({m_dev}));
        makeWindow(kNewWindow);
        makeWindow(kOldWindow);
        setDisk(false);
        ASSERT_TRUE(waitFor([] { return CRecordSettingsStore::instance().diskReady(); }));
    }

    void TearDown() override
    {
        OVK_Client_StopTour();
        for (const int window : {kOldWindow, kNewWindow})
            setPlan(window, false);
        RecordDiskTest::TearDown();
    }

    QString manualFolder() const { return m_disk.filePath("Manual"); }
    QString planFolder() const { return m_disk.filePath("Records"); }

    static CWndState* window(int number)
    {
        return CClientContext::instance().previewWindow(number);
    }

    bool showing(int number, int channel)
    {
        int d = 0, c = 0;
        return OVK_Client_GetWndChannelInfo(number, &d, &c) == 1 && d == m_dev && c == channel &&
               OVK_Client_IsWindowPlaying(number);
    }

    // The recordings of the channel the local record index lists, as Local playback asks.
    QStringList indexed(int channel)
    {
        OVK_RecordInfo found[64];
        int32_t count = 64;
        QStringList paths;
        if (OVK_Client_QureyLocalRecordByChannel(m_dev, channel, 0, INT_MAX, 0, found, &count) > 0)
            for (int i = 0; i < count; ++i)
                paths << QString::fromUtf8(found[i].path);
        return paths;
    }

    // Files below the folder that this process holds open.
    static QStringList openFilesUnder(const QString& folder)
    {
        QStringList open;
        const QString root = QFileInfo(folder).canonicalFilePath() + QLatin1Char('/');
        const QDir fds(QStringLiteral("/proc/self/fd"));
        for (const QString& fd :
             fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            char target[PATH_MAX] = {};
            const ssize_t length =
                readlink(qPrintable(fds.filePath(fd)), target, sizeof target - 1);
            const QString path = QString::fromLocal8Bit(target, length > 0 ? int(length) : 0);
            if (path.startsWith(root))
                open << path;
        }
        return open;
    }

    // The recording file of the folder once it holds more than a few frames; empty if none does.
    static QString recordingIn(const QString& folder)
    {
        QString found;
        waitFor([&] {
            for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files))
                if (file.size() > 8192)
                    found = file.canonicalFilePath();
            return !found.isEmpty();
        });
        return found;
    }

    // Every recording file on the disk, each of more than 1024 bytes (smaller ones are dropped).
    QStringList recordings() const
    {
        QStringList files;
        QDirIterator it(m_disk.path(), {QStringLiteral("*.h264")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QFileInfo(it.next()).canonicalFilePath();
        return files;
    }

    // The file plays back through the player, with the camera's picture.
    static bool playsBack(const QString& path)
    {
        const int port = 300;
        if (KINZO_PLAY_OpenFile(port, qPrintable(path)) != 1)
            return false;
        int w = 0, h = 0;
        const bool shown =
            KINZO_PLAY_Play(port, 0) == 1 &&
            waitFor([&] { return KINZO_PLAY_GetPictureSize(port, &w, &h) == 1 && w == kSubWidth; });
        KINZO_PLAY_Stop(port);
        KINZO_PLAY_CloseFile(port);
        return shown;
    }

    // A tour of two views, the channel in the old window in the first and in the new one in the
    // next, started on the first.
    void tourOnTheOldWindow()
    {
        OVK_ProjectInfo first;
        std::strcpy(first.Name, "first");
        first.StayTime = kViewStay;
        first.WindowMode = 16;
        first.Windows[kOldWindow] = {1, m_dev, kRecorded, 1};
        OVK_ProjectInfo next;
        std::strcpy(next.Name, "next");
        next.StayTime = kViewStay;
        next.WindowMode = 4;
        next.Windows[kNewWindow] = {1, m_dev, kRecorded, 1};
        ASSERT_EQ(OVK_Client_AppendTourProject(&first), OVK_SUCCESS);
        ASSERT_EQ(OVK_Client_AppendTourProject(&next), OVK_SUCCESS);
        // Past any switch time an earlier tour of the process left.
        g_tourClock += 1000;
        ASSERT_EQ(OVK_Client_StartTour(0), OVK_SUCCESS);
        ASSERT_TRUE(waitFor([&] { return switches() == 1 && showing(kOldWindow, kRecorded); }));
    }

    size_t switches() { return rows(OVK_MSG_VIDEO, 15).size(); }

    // Index of the first row of the kind since from, or -1.
    int rowSince(size_t from, int type, int subType)
    {
        for (size_t i = from; i < m_log.size(); ++i) {
            const Row m = m_log.at(i).message;
            if (m.type == type && m.subType == subType)
                return int(i);
        }
        return -1;
    }

    // Lets the tour engine look at its windows a few more times.
    bool engineLooks(int times = 20)
    {
        const int target = m_looks + times;
        return waitFor([&] { return m_looks >= target; });
    }

    int m_dev = 0;
    std::atomic<int> m_looks{0};
};

enum class Move
{
    Open, // the channel opened in another window: a view, a window reopened, the export
    Tree, // the device tree's open, which closes the channel wherever it plays first
    Tour, // the next view of a tour shows the channel in another window
};

struct MoveCase
{
    const char* name;
    Move move;
    bool planInNew;    // the new window's plan records
    bool manualGoesOn; // the operator's recording goes on in the new window
};

class RecordMoveCases : public RecordMoveTest, public testing::WithParamInterface<MoveCase>
{};

// The channel records by hand and by its window's plan when it goes on to another window. Both
// files end whole in the old window's folder, indexed and playing back, held open no more. The new
// window shows what it records: the plan of the new window decides its plan recording, and the
// operator's recording goes on there unless the channel was closed first.
TEST_P(RecordMoveCases, RecordingsEndWholeWhereWrittenAndTheNewWindowShowsItsOwn)
{
    const MoveCase c = GetParam();
    setPlan(kOldWindow, true);
    setPlan(kNewWindow, c.planInNew);
    if (c.move == Move::Tour)
        ASSERT_NO_FATAL_FAILURE(tourOnTheOldWindow());
    else
        ASSERT_TRUE(openLive(m_dev, kOldWindow, kRecorded));
    ASSERT_TRUE(waitFor([] { return OVK_Client_isRecording(kOldWindow); }));
    ASSERT_EQ(OVK_Client_StartManualRecord(kOldWindow, 0, qPrintable(manualFolder())), OVK_SUCCESS);
    ASSERT_TRUE(waitFor([] { return window(kOldWindow)->manualRecording(); }));
    const QString manual = recordingIn(manualFolder() + "/13");
    const QString plan = recordingIn(planFolder() + "/13");
    ASSERT_FALSE(manual.isEmpty());
    ASSERT_FALSE(plan.isEmpty());
    ASSERT_TRUE(openFilesUnder(m_disk.path()).contains(manual));
    ASSERT_TRUE(openFilesUnder(m_disk.path()).contains(plan));

    switch (c.move) {
    case Move::Open:
        ASSERT_EQ(OVK_Client_StartPreview(m_dev, kNewWindow, kRecorded, 1), OVK_SUCCESS);
        break;
    case Move::Tree:
        ASSERT_EQ(OVK_Client_StopPreview(m_dev, kRecorded), OVK_SUCCESS);
        ASSERT_EQ(OVK_Client_StartPreview(m_dev, kNewWindow, kRecorded, 1), OVK_SUCCESS);
        break;
    case Move::Tour:
        g_tourClock += kViewStay;
        ASSERT_TRUE(waitFor([&] { return switches() == 2; }));
        break;
    }
    ASSERT_TRUE(waitFor([&] { return showing(kNewWindow, kRecorded); }));

    EXPECT_TRUE(waitFor([&] {
        const QStringList listed = indexed(kRecorded);
        return listed.contains(manual) && listed.contains(plan);
    })) << qPrintable(indexed(kRecorded).join(' '));
    EXPECT_TRUE(waitFor([&] { return openFilesUnder(QFileInfo(manual).path()).isEmpty(); }));
    EXPECT_TRUE(waitFor([&] { return openFilesUnder(QFileInfo(plan).path()).isEmpty(); }));
    EXPECT_TRUE(playsBack(manual));
    EXPECT_TRUE(playsBack(plan));

    EXPECT_TRUE(waitFor([&] { return OVK_Client_isRecording(kNewWindow) == c.planInNew; }));
    EXPECT_TRUE(waitFor([&] { return window(kNewWindow)->manualRecording() == c.manualGoesOn; }));
    if (c.planInNew) {
        EXPECT_FALSE(recordingIn(planFolder() + "/1").isEmpty());
    }
    if (c.manualGoesOn) {
        EXPECT_FALSE(recordingIn(manualFolder() + "/1").isEmpty());
    }
    EXPECT_FALSE(OVK_Client_isRecording(kOldWindow));
    EXPECT_FALSE(window(kOldWindow)->manualRecording());
    // The window shows what it records: a press of Record there is not refused.
    if (!c.manualGoesOn) {
        EXPECT_EQ(OVK_Client_StartManualRecord(kNewWindow, 0, qPrintable(manualFolder())),
                  OVK_SUCCESS);
    }

    // Once every recording ended, each file on the disk is indexed and none is held open.
    ASSERT_TRUE(waitFor([] { return window(kNewWindow)->manualRecording(); }));
    ASSERT_EQ(OVK_Client_StopManualRecord(kNewWindow), OVK_SUCCESS);
    setPlan(kNewWindow, false);
    ASSERT_TRUE(waitFor([] { return !OVK_Client_isRecording(kNewWindow); }));
    ASSERT_TRUE(waitFor([] { return !window(kNewWindow)->manualRecording(); }));
    EXPECT_TRUE(waitFor([&] { return openFilesUnder(m_disk.path()).isEmpty(); }))
        << qPrintable(openFilesUnder(m_disk.path()).join(' '));
    EXPECT_TRUE(waitFor([&] {
        const QStringList listed = indexed(kRecorded);
        for (const QString& file : recordings())
            if (!listed.contains(file))
                return false;
        return true;
    })) << qPrintable(recordings().join(' '));
}

INSTANTIATE_TEST_SUITE_P(
    Moves, RecordMoveCases,
    testing::Values(MoveCase{"OpenedInAnotherWindow", Move::Open, true, true},
                    MoveCase{"OpenedInAWindowWithoutPlan", Move::Open, false, true},
                    MoveCase{"OpenedFromTheTree", Move::Tree, true, false},
                    MoveCase{"TourStep", Move::Tour, true, true}),
    [](const testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

// The open in the new window fails, refused by the device or by the new window's player: the
// stream the channel had ended with it, so the channel is flagged open no more, the program hears
// it closed, no stream runs unseen; its recording ended whole.
enum class Refuser
{
    Device, // the device refuses the new stream
    Player, // the player of the new window does not open: its port is taken
};

struct FailedMove
{
    const char* name;
    Refuser refuser;
};

class FailedMoveCases : public RecordMoveTest, public testing::WithParamInterface<FailedMove>
{
protected:
    void TearDown() override
    {
        if (m_portTaken)
            KINZO_PLAY_CloseStream(kNewWindow);
        RecordMoveTest::TearDown();
    }

    bool m_portTaken = false;
};

TEST_P(FailedMoveCases, AFailedMoveLeavesTheChannelClosedNoStreamAndItsFileWhole)
{
    ASSERT_TRUE(openLive(m_dev, kOldWindow, kRecorded));
    ASSERT_EQ(OVK_Client_StartManualRecord(kOldWindow, 0, qPrintable(manualFolder())), OVK_SUCCESS);
    const QString manual = recordingIn(manualFolder() + "/13");
    ASSERT_FALSE(manual.isEmpty());
    ASSERT_EQ(liveStreams(), 1);
    const size_t mark = m_log.size();
    if (GetParam().refuser == Refuser::Device) {
        sim()->failNext(VTW_STREAM_OPEN_REQ, -1);
    } else {
        // The library's channels play on the port of their window's number.
        const unsigned char header = 0;
        ASSERT_EQ(KINZO_PLAY_OpenStream(kNewWindow, &header, 1, 1 << 20), 1);
        m_portTaken = true;
    }
    ASSERT_EQ(OVK_Client_StartPreview(m_dev, kNewWindow, kRecorded, 1), OVK_SUCCESS);

    const auto since = [&](int type, int subType, const std::function<bool(const Row&)>& match) {
        for (size_t i = mark; i < m_log.size(); ++i) {
            const Row m = m_log.at(i).message;
            if (m.type == type && m.subType == subType && match(m))
                return int(i);
        }
        return -1;
    };
    const auto ofChannel = [&](const Row& m) { return m.a3 == m_dev && m.a4 == kRecorded; };
    ASSERT_TRUE(waitFor([&] {
        return since(OVK_MSG_LIVE, 0, [&](const Row& m) { return ofChannel(m) && m.a8 == -1; }) >=
               0;
    }));
    EXPECT_TRUE(waitFor([&] { return since(OVK_MSG_LIVE, 1, ofChannel) >= 0; }));
    int open = -1;
    int stream = -1;
    CDataCenter::instance()->getChannelStream(CDataCenter::channelKey(m_dev, kRecorded), &open,
                                              &stream);
    EXPECT_EQ(open, 0);
    EXPECT_TRUE(waitFor([] { return !OVK_Client_IsWindowPlaying(kNewWindow); }));
    EXPECT_FALSE(OVK_Client_IsWindowPlaying(kOldWindow));
    EXPECT_TRUE(waitFor([&] { return liveStreams() == 0; })) << liveStreams();
    EXPECT_TRUE(waitFor([&] { return indexed(kRecorded).contains(manual); }));
    EXPECT_TRUE(waitFor([&] { return openFilesUnder(m_disk.path()).isEmpty(); }));
    EXPECT_FALSE(window(kNewWindow)->manualRecording());
}

INSTANTIATE_TEST_SUITE_P(Refusals, FailedMoveCases,
                         testing::Values(FailedMove{"TheDeviceRefuses", Refuser::Device},
                                         FailedMove{"ThePlayerRefuses", Refuser::Player}),
                         [](const testing::TestParamInfo<FailedMove>& info) {
                             return std::string(info.param.name);
                         });

// The operator opens another camera in a window of the tour's view, and the tour's camera in a
// window of the operator's: both stay as the operator left them while the view is shown; the
// next view takes its windows back.
TEST_F(RecordMoveTest, TheTourLeavesWhatTheOperatorOpenedUntilItsNextView)
{
    ASSERT_NO_FATAL_FAILURE(tourOnTheOldWindow());
    makeWindow(100);
    ASSERT_TRUE(openLive(m_dev, kOldWindow, 2));
    ASSERT_TRUE(openLive(m_dev, 100, kRecorded));
    const size_t mark = m_log.size();
    ASSERT_TRUE(engineLooks());
    EXPECT_TRUE(showing(kOldWindow, 2));
    EXPECT_TRUE(showing(100, kRecorded));
    for (size_t i = mark; i < m_log.size(); ++i) {
        const Row m = m_log.at(i).message;
        EXPECT_FALSE(m.type == OVK_MSG_LIVE && m.subType == 0) << "opened again: " << m.a4;
    }
    EXPECT_TRUE(waitFor([&] { return liveStreams() == 2; }));

    g_tourClock += kViewStay;
    ASSERT_TRUE(waitFor([&] { return switches() == 2; }));
    EXPECT_TRUE(waitFor([&] { return showing(kNewWindow, kRecorded); }));
    EXPECT_TRUE(waitFor([] { return !OVK_Client_IsWindowPlaying(kOldWindow); }));
    EXPECT_TRUE(waitFor([] { return !OVK_Client_IsWindowPlaying(100); }));
    EXPECT_TRUE(waitFor([&] { return liveStreams() == 1; }));
    g_tourClock += kViewStay;
    ASSERT_TRUE(waitFor([&] { return switches() == 3; }));
    EXPECT_TRUE(waitFor([&] { return showing(kOldWindow, kRecorded); }));
}

// Opens into a few windows from several threads at once while a tour switches its views there,
// each open of a channel of its own, so that nothing takes up a stream left behind: afterwards
// each window that plays has one stream and no stream runs without a window.
TEST_F(RecordMoveTest, OpensFromSeveralThreadsGiveNoWindowTwoStreams)
{
    constexpr int kWindows = 3;
    constexpr int kThreads = 3;
    constexpr int kOpens = 18;
    constexpr int kTourChannels = kChannels - kThreads * kOpens;
    for (int w = 1; w < kWindows; ++w)
        makeWindow(w);
    for (int v = 0; v < 2; ++v) {
        OVK_ProjectInfo view;
        std::snprintf(view.Name, sizeof view.Name, "view%d", v);
        view.StayTime = kViewStay;
        view.WindowMode = 4;
        for (int w = 0; w < kWindows; ++w)
            view.Windows[w] = {1, m_dev, (w + v) % kTourChannels, 1};
        ASSERT_EQ(OVK_Client_AppendTourProject(&view), OVK_SUCCESS);
    }
    g_tourClock += 1000;
    ASSERT_EQ(OVK_Client_StartTour(0), OVK_SUCCESS);
    std::atomic<bool> done{false};
    std::thread tour([&] {
        while (!done) {
            const size_t before = switches();
            g_tourClock += kViewStay;
            waitFor([&] { return switches() > before || done; });
        }
    });
    std::vector<std::thread> operators;
    for (int t = 0; t < kThreads; ++t)
        operators.emplace_back([this, t] {
            for (int i = 0; i < kOpens; ++i)
                OVK_Client_StartPreview(m_dev, (t + i) % kWindows, kTourChannels + t * kOpens + i,
                                        1);
        });
    for (std::thread& t : operators)
        t.join();
    done = true;
    tour.join();
    ASSERT_EQ(OVK_Client_StopTour(), OVK_SUCCESS);
    const auto playing = [] {
        int n = 0;
        for (int w = 0; w < kWindows; ++w)
            n += OVK_Client_IsWindowPlaying(w) ? 1 : 0;
        return n;
    };
    EXPECT_TRUE(waitFor([&] { return playing() > 0 && liveStreams() == playing(); }))
        << liveStreams() << " streams for " << playing() << " windows";
    for (int w = 0; w < kWindows; ++w)
        OVK_Client_StopPreviewByWnd(w);
    EXPECT_TRUE(waitFor([&] { return liveStreams() == 0; })) << liveStreams();
}

// The operator closes a window of the tour's view, by its close or by its channel: it stays
// closed and records nothing until the tour shows its next view, and no recording is cut for it.
enum class Close
{
    Window,  // the window's close button
    Channel, // the device tree's close of the channel
};

struct CloseCase
{
    const char* name;
    Close close;
};

class TourCloseCases : public RecordMoveTest, public testing::WithParamInterface<CloseCase>
{};

TEST_P(TourCloseCases, TheOperatorsCloseHoldsUntilTheNextViewAndCutsNoFile)
{
    setPlan(kOldWindow, true);
    ASSERT_NO_FATAL_FAILURE(tourOnTheOldWindow());
    ASSERT_TRUE(waitFor([] { return OVK_Client_isRecording(kOldWindow); }));
    const QString plan = recordingIn(planFolder() + "/13");
    ASSERT_FALSE(plan.isEmpty());
    const size_t mark = m_log.size();
    if (GetParam().close == Close::Window) {
        ASSERT_EQ(OVK_Client_StopPreviewByWnd(kOldWindow), OVK_SUCCESS);
    } else {
        ASSERT_EQ(OVK_Client_StopPreview(m_dev, kRecorded), OVK_SUCCESS);
    }
    ASSERT_TRUE(waitFor([&] { return liveStreams() == 0; }));
    ASSERT_TRUE(waitFor([&] { return indexed(kRecorded).contains(plan); }));
    ASSERT_TRUE(engineLooks());

    EXPECT_FALSE(OVK_Client_IsWindowPlaying(kOldWindow));
    EXPECT_FALSE(OVK_Client_isRecording(kOldWindow));
    EXPECT_EQ(liveStreams(), 0);
    for (size_t i = mark; i < m_log.size(); ++i) {
        const Row m = m_log.at(i).message;
        EXPECT_FALSE(m.type == OVK_MSG_LIVE && m.subType == 0) << "opened again: " << m.a4;
        EXPECT_FALSE(m.type == OVK_MSG_DEVICE && m.subType == 13) << "recording again: " << m.a5;
    }
    EXPECT_EQ(recordings(), QStringList{plan});
    EXPECT_TRUE(openFilesUnder(m_disk.path()).isEmpty());

    // The next view takes its windows back, and the one after shows the closed window again.
    g_tourClock += kViewStay;
    ASSERT_TRUE(waitFor([&] { return switches() == 2; }));
    EXPECT_TRUE(waitFor([&] { return showing(kNewWindow, kRecorded); }));
    g_tourClock += kViewStay;
    ASSERT_TRUE(waitFor([&] { return switches() == 3; }));
    EXPECT_TRUE(waitFor([&] { return showing(kOldWindow, kRecorded); }));
    EXPECT_TRUE(waitFor([] { return OVK_Client_isRecording(kOldWindow); }));
}

INSTANTIATE_TEST_SUITE_P(Closes, TourCloseCases,
                         testing::Values(CloseCase{"ByItsWindow", Close::Window},
                                         CloseCase{"ByItsChannel", Close::Channel}),
                         [](const testing::TestParamInfo<CloseCase>& info) {
                             return std::string(info.param.name);
                         });

// The tour shows the recorded camera in the old window and another channel in a window of its
// own, both recording by plan; the operator opens the camera in that other window, as the export
// does and as the device tree does. As outside a tour the camera moves: each window shows one
// channel, the other window shows, marks and records the camera, the old window is idle, the
// other channel streams no more, and Record there records the camera under that window.
constexpr int kOtherWindow = 5;
constexpr int kOtherChannel = 6;

class TourOpenElsewhereCases : public RecordMoveTest, public testing::WithParamInterface<MoveCase>
{
protected:
    void TearDown() override
    {
        setPlan(kOtherWindow, false);
        RecordMoveTest::TearDown();
    }
};

TEST_P(TourOpenElsewhereCases, TheCameraMovesAndEachWindowShowsAndRecordsItsOwn)
{
    makeWindow(kOtherWindow);
    setPlan(kOldWindow, true);
    setPlan(kOtherWindow, true);
    OVK_ProjectInfo view;
    std::strcpy(view.Name, "split");
    view.StayTime = kViewStay;
    view.WindowMode = 16;
    view.Windows[kOldWindow] = {1, m_dev, kRecorded, 1};
    view.Windows[kOtherWindow] = {1, m_dev, kOtherChannel, 1};
    ASSERT_EQ(OVK_Client_AppendTourProject(&view), OVK_SUCCESS);
    g_tourClock += 1000;
    ASSERT_EQ(OVK_Client_StartTour(0), OVK_SUCCESS);
    ASSERT_TRUE(waitFor([&] {
        return showing(kOldWindow, kRecorded) && showing(kOtherWindow, kOtherChannel) &&
               OVK_Client_isRecording(kOldWindow) && OVK_Client_isRecording(kOtherWindow);
    }));
    const size_t mark = m_log.size();
    if (GetParam().move == Move::Tree) {
        ASSERT_EQ(OVK_Client_StopPreview(m_dev, kRecorded), OVK_SUCCESS);
    }
    ASSERT_EQ(OVK_Client_StartPreview(m_dev, kOtherWindow, kRecorded, 1), OVK_SUCCESS);
    // The window's last row shows the camera; the old window's last row closed it.
    const auto lastRow = [&](int window) {
        Row last{};
        for (size_t i = mark; i < m_log.size(); ++i) {
            const Row m = m_log.at(i).message;
            if (m.type == OVK_MSG_VIDEO && (m.subType == 0 || m.subType == 1) && m.a5 == window)
                last = m;
        }
        return last;
    };
    ASSERT_TRUE(waitFor([&] {
        const Row shown = lastRow(kOtherWindow);
        return shown.subType == 0 && shown.a4 == kRecorded && lastRow(kOldWindow).subType == 1;
    }));
    const size_t answered = m_log.size();
    ASSERT_TRUE(waitFor([&] { return liveStreams() == 1; })) << liveStreams() << " streams";
    ASSERT_TRUE(engineLooks());

    EXPECT_TRUE(showing(kOtherWindow, kRecorded));
    EXPECT_FALSE(OVK_Client_IsWindowPlaying(kOldWindow));
    EXPECT_TRUE(waitFor([&] { return liveStreams() == 1; })) << liveStreams() << " streams";
    EXPECT_EQ(rowSince(answered, OVK_MSG_LIVE, 0), -1) << "a stream opened again";
    EXPECT_TRUE(waitFor([] { return OVK_Client_isRecording(kOtherWindow); }));
    EXPECT_FALSE(OVK_Client_isRecording(kOldWindow));
    // The plan's mark of the window is the camera's recording, told for that window.
    EXPECT_TRUE(waitFor([&] {
        for (size_t i = mark; i < m_log.size(); ++i) {
            const Row m = m_log.at(i).message;
            if (m.type == OVK_MSG_DEVICE && m.subType == 13 && m.a4 == kRecorded &&
                m.a5 == kOtherWindow)
                return true;
        }
        return false;
    }));

    // Record pressed there records the camera, in the window's own folder.
    ASSERT_EQ(OVK_Client_StartManualRecord(kOtherWindow, 0, qPrintable(manualFolder())),
              OVK_SUCCESS);
    ASSERT_TRUE(waitFor([] { return window(kOtherWindow)->manualRecording(); }));
    const QString manual = recordingIn(manualFolder() + "/6");
    ASSERT_FALSE(manual.isEmpty());
    ASSERT_EQ(OVK_Client_StopManualRecord(kOtherWindow), OVK_SUCCESS);
    EXPECT_TRUE(waitFor([&] { return indexed(kRecorded).contains(manual); }))
        << qPrintable(indexed(kRecorded).join(' '));
    EXPECT_FALSE(indexed(kOtherChannel).contains(manual));

    // Closed there too, the camera goes back to no window: the old window stays idle, as it would
    // outside a tour, until the next view.
    const size_t closed = m_log.size();
    ASSERT_EQ(OVK_Client_StopPreviewByWnd(kOtherWindow), OVK_SUCCESS);
    ASSERT_TRUE(waitFor([&] { return liveStreams() == 0; }));
    ASSERT_TRUE(engineLooks());
    EXPECT_FALSE(OVK_Client_IsWindowPlaying(kOldWindow));
    EXPECT_FALSE(OVK_Client_IsWindowPlaying(kOtherWindow));
    EXPECT_EQ(rowSince(closed, OVK_MSG_LIVE, 0), -1) << "a stream opened again";
    EXPECT_EQ(liveStreams(), 0);
}

INSTANTIATE_TEST_SUITE_P(Opens, TourOpenElsewhereCases,
                         testing::Values(MoveCase{"ByTheExport", Move::Open, true, false},
                                         MoveCase{"FromTheTree", Move::Tree, true, false}),
                         [](const testing::TestParamInfo<MoveCase>& info) {
                             return std::string(info.param.name);
                         });

// Rows of one window decided on two threads go out in the order decided: the event pump tells
// the window shown and is held in the callback before the program keeps the row; meanwhile the
// operator's thread opens the channel elsewhere, which closes the window. The program keeps the
// window shown and then closed, never closed and then shown.
TEST_F(RecordMoveTest, RowsOfOneWindowGoOutInTheOrderDecided)
{
    constexpr int kElsewhere = 100;
    makeWindow(kElsewhere);
    std::mutex mutex;
    std::condition_variable wake;
    bool held = false;
    bool released = false;
    m_log.setHook([&](const Row& m) {
        if (m.type != OVK_MSG_VIDEO || m.subType != 0 || m.a5 != kNewWindow)
            return;
        std::unique_lock lock(mutex);
        held = true;
        wake.notify_all();
        wake.wait_for(lock, std::chrono::seconds(20), [&] { return released; });
    });
    const size_t mark = m_log.size();
    ASSERT_EQ(OVK_Client_StartPreview(m_dev, kNewWindow, kRecorded, 1), OVK_SUCCESS);
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(wake.wait_for(lock, std::chrono::seconds(20), [&] { return held; }));
    }
    // Decided after the open was answered: the window closes as its channel goes elsewhere.
    std::thread mover([&] { OVK_Client_StartPreview(m_dev, kElsewhere, kRecorded, 1); });
    mover.join();
    {
        std::lock_guard lock(mutex);
        released = true;
    }
    wake.notify_all();
    m_log.setHook({});
    const auto rowOf = [&](int subType) {
        for (size_t i = mark; i < m_log.size(); ++i) {
            const Row m = m_log.at(i).message;
            if (m.type == OVK_MSG_VIDEO && m.subType == subType && m.a5 == kNewWindow)
                return int(i);
        }
        return -1;
    };
    ASSERT_TRUE(waitFor([&] { return rowOf(0) >= 0 && rowOf(1) >= 0; }));
    EXPECT_LT(rowOf(0), rowOf(1));
    EXPECT_TRUE(waitFor([&] { return showing(kElsewhere, kRecorded); }));
}

// The live-view module tells the program of a plan recording's start and end without holding its
// channels: the program may ask about recordings from another thread during those calls.
TEST_F(RecordMoveTest, PlanRowsComeWithoutTheChannelsHeld)
{
    std::vector<std::future<int>> asked;
    std::mutex mutex;
    m_log.setHook([&](const Row& m) {
        if (m.type != OVK_MSG_DEVICE || (m.subType != 13 && m.subType != 14))
            return;
        auto answer = std::async(std::launch::async,
                                 [] { return OVK_Client_isRecording(kOldWindow) ? 1 : 0; });
        // Answered while the row is being told, or not at all.
        const bool answered = waitFor(
            [&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
            2000);
        std::lock_guard lock(mutex);
        asked.push_back(std::move(answer));
        EXPECT_TRUE(answered) << "row " << m.subType << " told with the channels held";
    });
    setPlan(kOldWindow, true);
    ASSERT_TRUE(openLive(m_dev, kOldWindow, kRecorded));
    ASSERT_TRUE(waitFor([] { return OVK_Client_isRecording(kOldWindow); }));
    setPlan(kOldWindow, false);
    ASSERT_TRUE(waitFor([] { return !OVK_Client_isRecording(kOldWindow); }));
    ASSERT_TRUE(waitFor(
        [&] { return countRows(OVK_MSG_DEVICE, 14, [](const Row&) { return true; }) > 0; }));
    m_log.setHook({});
    std::lock_guard lock(mutex);
    EXPECT_GE(asked.size(), 2u);
    for (std::future<int>& f : asked)
        f.wait();
}

} // namespace
