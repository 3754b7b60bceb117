// Live video end to end: the live-view exports against emulated devices, drawing into windows of
// a private X server, with the callbacks the program gets.
#include "clibraryconfig.h"
#include "cpreviewhandle.h"
#include "cstoragemanager.h"
#include "cwndstate.h"
#include "kinzo.h"
#include "livefixture.h"
#include "playertestutil.h"
#include "tourprojects.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <array>
#include <climits>
#include <cstring>
#include <map>

namespace {

class LiveViewTest : public LiveFixture
{};

// The tour store lives as long as the process, with the projects of the cases before.
using Row = OVK_ClientMessage;

TEST_F(LiveViewTest, PreviewShowsTheStreamAndStopEndsIt)
{
    const int dev = startDevices(1)[0];
    const Window w = makeWindow(0, kMainWidth, kMainHeight);
    const Window clock = makeWindow(1);
    ASSERT_EQ(OVK_Client_StartPreview(dev, 0, 2, 0), OVK_SUCCESS);
    ASSERT_TRUE(waitRow(OVK_MSG_VIDEO, 0, [&](const Row& m) { return m.a5 == 0; }));
    const int opened = firstRow(OVK_MSG_LIVE, 0, [&](const Row& m) { return m.a3 == dev; });
    const int shown = firstRow(OVK_MSG_VIDEO, 0, [&](const Row& m) { return m.a5 == 0; });
    ASSERT_GE(opened, 0);
    EXPECT_LT(opened, shown);
    const Row live = m_log.at(size_t(opened)).message;
    EXPECT_EQ(live.a4, 2);
    EXPECT_EQ(live.a5, 0); // main stream
    EXPECT_EQ(live.a8, 0);
    const Row video = m_log.at(size_t(shown)).message;
    EXPECT_EQ(video.a3, dev);
    EXPECT_EQ(video.a4, 2);

    EXPECT_TRUE(showsLiveVideo(w));
    ASSERT_TRUE(waitRow(OVK_MSG_VIDEO, 7, [](const Row& m) { return m.a3 == 0; }));
    const Row size = rows(OVK_MSG_VIDEO, 7).front();
    EXPECT_EQ(size.a4, kMainWidth);
    EXPECT_EQ(size.a5, kMainHeight);
    EXPECT_EQ(countRows(OVK_MSG_VIDEO, 7, [](const Row& m) { return m.a3 == 0; }), 1u);
    int width = 0, height = 0;
    EXPECT_TRUE(OVK_Client_GetVideoSize(0, &width, &height));
    EXPECT_EQ(width, kMainWidth);
    EXPECT_EQ(height, kMainHeight);
    EXPECT_TRUE(OVK_Client_IsWindowPlaying(0));
    int device = 0, channel = 0;
    EXPECT_EQ(OVK_Client_GetWndChannelInfo(0, &device, &channel), 1);
    EXPECT_EQ(device, dev);
    EXPECT_EQ(channel, 2);

    // A second window keeps playing and serves as the clock for the stopped one.
    ASSERT_TRUE(openLive(dev, 1, 0));
    ASSERT_EQ(OVK_Client_StopPreviewByWnd(0), OVK_SUCCESS);
    ASSERT_TRUE(waitRow(OVK_MSG_VIDEO, 1, [&](const Row& m) { return m.a5 == 0; }));
    EXPECT_GE(firstRow(OVK_MSG_LIVE, 1, [&](const Row& m) { return m.a3 == dev && m.a4 == 2; }), 0);
    EXPECT_FALSE(OVK_Client_IsWindowPlaying(0));
    ASSERT_TRUE(waitFor([&] { return liveStreams() == 1; }));
    const uint64_t still = picture(w);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(showsLiveVideo(clock));
    EXPECT_EQ(picture(w), still);
}

TEST_F(LiveViewTest, SixteenWindowsOfFourDevicesPlayAndOneClosesAlone)
{
    const std::vector<int> devs = startDevices(4);
    std::vector<Window> windows;
    for (int i = 0; i < 16; ++i)
        windows.push_back(makeWindow(i));
    for (int i = 0; i < 16; ++i)
        ASSERT_EQ(OVK_Client_StartPreview(devs[size_t(i / 4)], i, i % 4, 1), OVK_SUCCESS);
    for (int i = 0; i < 16; ++i)
        ASSERT_TRUE(waitRow(OVK_MSG_VIDEO, 0, [&](const Row& m) { return m.a5 == i; })) << i;
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(showsLiveVideo(windows[size_t(i)])) << i;
    EXPECT_TRUE(waitFor([&] { return liveStreams() == 16; }));

    ASSERT_EQ(OVK_Client_StopPreviewByWnd(5), OVK_SUCCESS);
    ASSERT_TRUE(waitRow(OVK_MSG_VIDEO, 1, [&](const Row& m) { return m.a5 == 5; }));
    ASSERT_TRUE(waitFor([&] { return liveStreams() == 15; }));
    EXPECT_EQ(countRows(OVK_MSG_VIDEO, 1, [](const Row&) { return true; }), 1u);
    for (int i = 0; i < 16; ++i) {
        if (i != 5) {
            EXPECT_TRUE(showsLiveVideo(windows[size_t(i)])) << i;
        }
    }
    EXPECT_FALSE(OVK_Client_IsWindowPlaying(5));
}

TEST_F(LiveViewTest, DroppedDeviceClosesItsWindowsAndPlaysAgainAfterItsLogin)
{
    const std::vector<int> devs = startDevices(2);
    const Window first = makeWindow(0);
    makeWindow(1);
    const Window other = makeWindow(2);
    ASSERT_TRUE(openLive(devs[0], 0, 0, 1));
    ASSERT_TRUE(openLive(devs[0], 1, 3, 0));
    ASSERT_TRUE(openLive(devs[1], 2, 0));
    ASSERT_TRUE(showsLiveVideo(first));
    // A manual recording of the dropped device is closed and indexed, not lost.
    QTemporaryDir records;
    ASSERT_EQ(OVK_Client_StartManualRecord(0, 0, qPrintable(records.path())), OVK_SUCCESS);
    ASSERT_TRUE(waitFor([&] {
        const QFileInfoList files = QDir(records.filePath("1")).entryInfoList(QDir::Files);
        return files.size() == 1 && files[0].size() > 4096;
    }));

    sim()->dropConnections(0);
    for (int window : {0, 1}) {
        ASSERT_TRUE(waitRow(OVK_MSG_LIVE, 3, [&](const Row& m) { return m.a5 == window; }))
            << window;
        EXPECT_TRUE(waitRow(OVK_MSG_VIDEO, 1, [&](const Row& m) { return m.a5 == window; }));
    }
    const Row dropped = rows(OVK_MSG_LIVE, 3).front();
    EXPECT_EQ(dropped.a3, devs[0]);
    EXPECT_EQ(countRows(OVK_MSG_LIVE, 3, [](const Row&) { return true; }), 2u);
    EXPECT_EQ(countRows(OVK_MSG_LIVE, 3, [](const Row& m) { return m.a5 == 1 && m.a8 == 0; }), 1u);
    EXPECT_TRUE(waitRow(OVK_MSG_DEVICE, 4, [&](const Row& m) { return m.a3 == devs[0]; }));
    EXPECT_EQ(countRows(OVK_MSG_DEVICE, 4, [](const Row&) { return true; }), 1u);
    // The other device's window goes on.
    EXPECT_TRUE(showsLiveVideo(other));

    OVK_RecordInfo found[2];
    EXPECT_TRUE(waitFor([&] {
        int32_t count = 2;
        return OVK_Client_QureyLocalRecordByChannel(devs[0], 0, 0, INT_MAX, 0, found, &count) == 1;
    }));

    ASSERT_TRUE(waitFor([&] { return loginReports(devs[0], 1) >= 2; }));
    ASSERT_TRUE(waitFor([&] { return liveStreams() == 1; }));
    ASSERT_TRUE(openLive(devs[0], 0, 0));
    EXPECT_TRUE(showsLiveVideo(first));
    EXPECT_TRUE(waitFor([&] { return liveStreams() == 2; }));
}

TEST_F(LiveViewTest, ManualRecordingIsCutIndexedAndPlaysBack)
{
    CTiming::instance().manualFileMs = 1200;
    const int dev = startDevices(1)[0];
    makeWindow(3);
    ASSERT_TRUE(openLive(dev, 3, 1, 0));
    QTemporaryDir records;
    ASSERT_EQ(OVK_Client_StartManualRecord(3, 0, qPrintable(records.path())), OVK_SUCCESS);
    CWndState* state = CClientContext::instance().previewWindow(3);
    ASSERT_TRUE(waitFor([&] { return state->manualRecording(); }));
    EXPECT_EQ(OVK_Client_StartManualRecord(3, 0, qPrintable(records.path())), OVK_ERR_INVALID_ARG);

    OVK_RecordInfo found[8];
    auto query = [&] {
        int32_t count = 8;
        const int n = OVK_Client_QureyLocalRecordByChannel(dev, 1, 0, INT_MAX, 0, found, &count);
        return n > 0 ? count : 0;
    };
    // Two cuts by the rotation; the window keeps recording.
    ASSERT_TRUE(waitFor([&] { return query() >= 2; }));
    EXPECT_TRUE(state->manualRecording());
    ASSERT_EQ(OVK_Client_StopManualRecord(3), OVK_SUCCESS);
    ASSERT_TRUE(waitFor([&] { return !state->manualRecording(); }));
    const int indexed = query();
    ASSERT_GE(indexed, 2);
    const QStringList files = QDir(records.filePath("4")).entryList(QDir::Files);
    EXPECT_EQ(files.size(), indexed);
    for (int i = 0; i < indexed; ++i) {
        const QString path = QString::fromUtf8(found[i].path);
        EXPECT_TRUE(path.startsWith(records.filePath("4/")));
        EXPECT_TRUE(
            QRegularExpression("^\\d{17}\\.h264$").match(QFileInfo(path).fileName()).hasMatch());
        EXPECT_EQ(found[i].window, 3);
        EXPECT_EQ(found[i].recordType, 4);
        EXPECT_GT(QFileInfo(path).size(), 1024);
        EXPECT_EQ(found[i].sizeKB, QFileInfo(path).size() / 1024);
        EXPECT_LE(found[i].startTime, found[i].endTime);
        // Each file plays back through the player.
        const int port = 300;
        ASSERT_EQ(KINZO_PLAY_OpenFile(port, qPrintable(path)), 1) << qPrintable(path);
        ASSERT_EQ(KINZO_PLAY_Play(port, 0), 1);
        int w = 0, h = 0;
        EXPECT_TRUE(waitFor([&] { return KINZO_PLAY_GetPictureSize(port, &w, &h) == 1; }));
        EXPECT_EQ(w, kMainWidth);
        EXPECT_EQ(h, kMainHeight);
        KINZO_PLAY_Stop(port);
        KINZO_PLAY_CloseFile(port);
    }
}

TEST_F(LiveViewTest, ClosedFilesOfAtMost1024BytesAreDeletedOthersIndexed)
{
    const int dev = startDevices(1)[0];
    QTemporaryDir folder;
    QDir().mkpath(folder.filePath("8"));
    struct Case
    {
        int bytes;
        bool indexed;
    };
    const Case cases[] = {{0, false}, {1024, false}, {1025, true}, {4096, true}};
    int second = 1000;
    for (const Case& c : cases) {
        const QString name = QStringLiteral("f%1.h264").arg(c.bytes);
        const QString path = folder.filePath("8/" + name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(c.bytes, 'x'));
        file.close();
        ProcessMessage m;
        m.kind = MSG_NOTIFY;
        m.code = 10;
        m.args[kArgDevice] = dev;
        m.args[kArgChannel] = 2;
        m.args[2] = 7;
        m.args[7] = second;
        m.args[8] = second + 10;
        ProcessMessage::setText(m.text1, qPrintable(name));
        ProcessMessage::setText(m.text2, qPrintable(folder.path()));
        CPreviewHandle::instance()->onNotify(m);
        EXPECT_EQ(QFile::exists(path), c.indexed) << c.bytes;
        QList<CLocalRecordRow> rows;
        CStorageManager::instance().queryRecords(dev, 2, second, second + 10, rows);
        ASSERT_EQ(rows.size(), c.indexed ? 1 : 0) << c.bytes;
        if (c.indexed) {
            EXPECT_EQ(rows[0].sizeKB, c.bytes / 1024);
            EXPECT_STREQ(rows[0].path, qPrintable(path));
            EXPECT_EQ(rows[0].window, 7);
        }
        second += 100;
    }
}

TEST_F(LiveViewTest, CaptureByWindowAndByChannelWritePictures)
{
    const int dev = startDevices(1)[0];
    makeWindow(0);
    ASSERT_TRUE(openLive(dev, 0, 1));
    QTemporaryDir pictures;
    const QString byWindow = pictures.filePath("a/window.bmp");
    ASSERT_TRUE(OVK_Client_CaptureByWnd(0, 0, qPrintable(byWindow)));
    ASSERT_TRUE(waitRow(OVK_MSG_VIDEO, 2, [](const Row& m) { return m.a5 == 0; }));
    Bmp bmp = readBmp(byWindow.toStdString());
    EXPECT_TRUE(bmp.valid);
    EXPECT_EQ(bmp.width, kSubWidth);

    // Channel 3 is not live: it is opened on the hidden channel for the picture, then closed.
    const QString byChannel = pictures.filePath("channel.bmp");
    ASSERT_EQ(OVK_Client_CaptureByChannel(dev, 3, 0, qPrintable(byChannel)), OVK_SUCCESS);
    ASSERT_TRUE(waitRow(OVK_MSG_VIDEO, 2, [](const Row& m) { return m.a5 == -1; }));
    const Row row = rows(OVK_MSG_VIDEO, 2).back();
    EXPECT_EQ(row.a3, dev);
    EXPECT_EQ(row.a4, 3);
    bmp = readBmp(byChannel.toStdString());
    EXPECT_TRUE(bmp.valid);
    EXPECT_EQ(bmp.width, kMainWidth);
    EXPECT_TRUE(waitFor([&] { return liveStreams() == 1; }));

    // Without a path the picture goes to the capture folder; without that folder nothing is
    // written and the call says so.
    CLibraryConfig::instance().setCapturePath(pictures.filePath("folder"));
    ASSERT_EQ(OVK_Client_CaptureByChannel(dev, 3, 0, nullptr), OVK_SUCCESS);
    EXPECT_TRUE(waitFor([&] {
        return QDir(pictures.filePath("folder")).entryList({"*.bmp"}, QDir::Files).size() == 1;
    }));
    CLibraryConfig::instance().setCapturePath(QString());
    EXPECT_EQ(OVK_Client_CaptureByChannel(dev, 3, 0, nullptr), OVK_ERR_NOT_EXIST);
    EXPECT_FALSE(OVK_Client_CaptureByWnd(0, 0, nullptr));
    CLibraryConfig::instance().setRecordPath(QString());
    EXPECT_EQ(OVK_Client_StartManualRecord(0, 0, nullptr), OVK_ERR_NOT_EXIST);
}

TEST_F(LiveViewTest, CapturesOfOneMomentEachKeepAPictureOfTheirOwn)
{
    const int dev = startDevices(1)[0];
    makeWindow(0);
    makeWindow(1, kMainWidth, kMainHeight);
    ASSERT_TRUE(openLive(dev, 0, 1));
    ASSERT_TRUE(openLive(dev, 1, 2, 0));
    QTemporaryDir pictures;
    CLibraryConfig::instance().setCapturePath(pictures.path());
    const QString taken = takeTheNameOfNow(pictures.path(), QStringLiteral(".bmp"));
    ASSERT_TRUE(OVK_Client_CaptureByWnd(0, 0, nullptr));
    ASSERT_TRUE(OVK_Client_CaptureByWnd(1, 0, nullptr));
    const auto captured = [&](int window) {
        return firstRow(OVK_MSG_VIDEO, 2, [&](const Row& m) { return m.a5 == window; });
    };
    ASSERT_TRUE(waitFor([&] { return captured(0) >= 0 && captured(1) >= 0; }));
    const std::string small = m_log.at(size_t(captured(0))).text;
    const std::string large = m_log.at(size_t(captured(1))).text;
    EXPECT_NE(small, large);
    EXPECT_NE(QString::fromStdString(small), taken);
    EXPECT_NE(QString::fromStdString(large), taken);
    EXPECT_EQ(readBmp(small).width, kSubWidth) << small;
    EXPECT_EQ(readBmp(large).width, kMainWidth) << large;
    EXPECT_EQ(contents(taken), QByteArray(kOperatorsMark));
}

// What names a camera (its recordings, a view, a tour) comes back with it when it is removed and
// added again as the same device, across restarts; another device never takes it over, not even
// when a dump puts it in under the removed camera's number.
TEST_F(LiveViewTest, ACameraAddedAgainFindsWhatNamedItAndAnotherDeviceNever)
{
    CTiming::instance().manualFileMs = 1200;
    const std::vector<int> devs = startDevices(2);
    const int cam = devs[0];
    makeWindow(0);
    ASSERT_TRUE(openLive(cam, 0, 1, 0));
    const int view = OVK_Client_CreateViewProject("Gate shift", 0, 1);
    ASSERT_GT(view, 0);
    OVK_ProjectInfo tour;
    std::strcpy(tour.Name, "Gate tour");
    tour.StayTime = 10;
    tour.WindowMode = 4;
    tour.Windows[2] = {1, cam, 1, 0};
    ASSERT_EQ(OVK_Client_AppendTourProject(&tour), OVK_SUCCESS);

    OVK_RecordInfo found[32];
    const auto listed = [&](int device) {
        int32_t count = 32;
        const int n = OVK_Client_QureyLocalRecordByChannel(device, 1, 0, INT_MAX, 0, found, &count);
        return n > 0 ? count : 0;
    };
    QTemporaryDir records;
    ASSERT_EQ(OVK_Client_StartManualRecord(0, 0, qPrintable(records.path())), OVK_SUCCESS);
    // About five seconds, in files cut by the rotation.
    ASSERT_TRUE(waitFor([&] { return listed(cam) >= 4; }, 20000));
    ASSERT_EQ(OVK_Client_StopManualRecord(0), OVK_SUCCESS);
    CWndState* state = CClientContext::instance().previewWindow(0);
    ASSERT_TRUE(waitFor([&] { return !state->manualRecording(); }));
    const int recorded = listed(cam);

    QTemporaryDir dump;
    ASSERT_EQ(OVK_Client_ExportDevicesDB(dump.path()), 0);
    ASSERT_EQ(OVK_Client_RemoveDevice(cam), OVK_SUCCESS);
    // The dump's line of the camera, turned into another device under the camera's number.
    QFile file(dump.filePath("devices.backup"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString other;
    for (const QString& line : QString::fromLocal8Bit(file.readAll()).split('\n'))
        if (line.contains("'cam0'"))
            other = QString(line).replace("'cam0'", "'yard'").replace("'127.0.0.1'", "'127.0.0.9'");
    file.close();
    ASSERT_FALSE(other.isEmpty());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(other.toLocal8Bit() + '\n');
    file.close();
    ASSERT_EQ(OVK_Client_ImportDevicesDB(dump.path()), 0);

    const auto restart = [&] {
        OVK_Client_UnInit();
        init(m_log);
        loginAll({devs[1]});
    };
    restart();
    const OVK_DeviceInfo* yard = CDeviceInfoManager::instance().findDeviceByName("yard");
    ASSERT_NE(yard, nullptr);
    EXPECT_NE(yard->ID, cam);
    EXPECT_EQ(listed(yard->ID), 0);

    const int again = OVK_Client_AddDeviceByIP("127.0.0.1", sim()->devicePort(0), "admin", "pw",
                                               OVK_VENDOR_NATIVE, "cam0", 0);
    ASSERT_GT(again, 0);
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(listed(again), recorded) << run;
        OVK_ViewProjectInfo shift;
        ASSERT_GT(OVK_Client_GetViewProject(view, &shift), 0);
        EXPECT_EQ(shift.Windows[0].DeviceID, again) << run;
        OVK_ProjectInfo rounds;
        ASSERT_GT(OVK_Client_GetTourProject(tour.TourIndex, &rounds), 0);
        EXPECT_EQ(rounds.Windows[2].DeviceID, again) << run;
        restart();
    }
}

TEST_F(LiveViewTest, AManualRecordingStartedOnATakenNameLeavesItAndWritesItsOwn)
{
    const int dev = startDevices(1)[0];
    makeWindow(3, kMainWidth, kMainHeight);
    ASSERT_TRUE(openLive(dev, 3, 1, 0));
    QTemporaryDir records;
    const QString taken = takeTheNameOfNow(records.filePath("4"), QStringLiteral(".h264"));
    ASSERT_EQ(OVK_Client_StartManualRecord(3, 0, qPrintable(records.path())), OVK_SUCCESS);
    const QString written = waitForOtherFile(records.filePath("4"), taken);
    ASSERT_FALSE(written.isEmpty());
    ASSERT_EQ(OVK_Client_StopManualRecord(3), OVK_SUCCESS);
    EXPECT_EQ(contents(taken), QByteArray(kOperatorsMark));
    EXPECT_TRUE(isNumberedName(written)) << qPrintable(written);
}

TEST_F(LiveViewTest, TourSwitchesProjectsOnTime)
{
    std::atomic<int64_t>& clock = g_tourClock;
    CMonitorProcess::setClock([] { return g_tourClock.load(); });
    removeTourProjects();
    const int dev = startDevices(1)[0];
    makeWindow(10);
    makeWindow(11);
    OVK_ProjectInfo one;
    std::strcpy(one.Name, "one");
    one.StayTime = 10;
    one.WindowMode = 4;
    one.Windows[0] = {1, dev, 0, 1};
    OVK_ProjectInfo two;
    std::strcpy(two.Name, "two");
    two.StayTime = 10;
    two.WindowMode = 9;
    two.Windows[0] = {1, dev, 1, 1};
    two.Windows[1] = {1, dev, 2, 1};
    ASSERT_EQ(OVK_Client_AppendTourProject(&one), OVK_SUCCESS);
    ASSERT_EQ(OVK_Client_AppendTourProject(&two), OVK_SUCCESS);

    auto showing = [](int window, int device, int channel) {
        int d = 0, c = 0;
        return OVK_Client_GetWndChannelInfo(window, &d, &c) == 1 && d == device && c == channel;
    };
    auto switches = [&] { return rows(OVK_MSG_VIDEO, 15).size(); };

    // Past any switch time an earlier tour of the process left.
    clock += 1000;
    ASSERT_EQ(OVK_Client_StartTour(10), OVK_SUCCESS);
    EXPECT_EQ(OVK_Client_IsTouring(), 1);
    clock += 1;
    ASSERT_TRUE(waitFor([&] { return switches() == 1; }));
    EXPECT_EQ(rows(OVK_MSG_VIDEO, 15)[0].a5, 4);
    EXPECT_TRUE(waitFor([&] { return liveStreams() == 1 && showing(10, dev, 0); }));

    clock += 5; // within the stay
    ASSERT_TRUE(waitFor([&] { return liveStreams() == 1; }));
    EXPECT_EQ(switches(), 1u);
    clock += 6;
    ASSERT_TRUE(waitFor([&] { return switches() == 2; }));
    EXPECT_EQ(rows(OVK_MSG_VIDEO, 15)[1].a5, 9);
    EXPECT_TRUE(
        waitFor([&] { return liveStreams() == 2 && showing(10, dev, 1) && showing(11, dev, 2); }));

    clock += 11; // back to the first project, whose second slot is empty
    ASSERT_TRUE(waitFor([&] { return switches() == 3; }));
    EXPECT_EQ(rows(OVK_MSG_VIDEO, 15)[2].a5, 4);
    EXPECT_TRUE(waitFor([&] { return liveStreams() == 1 && showing(10, dev, 0); }));
    // The close of the emptied slot is answered on the library's threads.
    EXPECT_TRUE(waitFor([] { return !OVK_Client_IsWindowPlaying(11); }));

    // The stop leaves the view shown; a stop without a tour closes every window.
    ASSERT_EQ(OVK_Client_StopTour(), OVK_SUCCESS);
    EXPECT_EQ(OVK_Client_IsTouring(), 0);
    EXPECT_TRUE(showing(10, dev, 0));
    ASSERT_EQ(OVK_Client_StopTour(), OVK_SUCCESS);
    EXPECT_TRUE(waitFor([&] { return liveStreams() == 0; }));
    EXPECT_TRUE(waitFor([] { return !OVK_Client_IsWindowPlaying(10); }));
}

// Two views of a tour, each shown for its stay of 10 s on a clock the test moves: the first in
// windows 10, 11 and 12, the next in windows 10 and 12, window 12 showing the same channel.
class TourTest : public LiveViewTest
{
protected:
    void SetUp() override
    {
        LiveViewTest::SetUp();
        if (HasFatalFailure())
            return;
        CMonitorProcess::setClock([] { return g_tourClock.load(); });
        removeTourProjects();
        m_dev = startDevices(1)[0];
        m_windows = {makeWindow(10), makeWindow(11), makeWindow(12)};
        OVK_ProjectInfo first;
        std::strcpy(first.Name, "first");
        first.StayTime = kStay;
        first.WindowMode = 9;
        first.Windows[0] = {1, m_dev, 1, 1};
        first.Windows[1] = {1, m_dev, 2, 1};
        first.Windows[2] = {1, m_dev, 3, 1};
        OVK_ProjectInfo next;
        std::strcpy(next.Name, "next");
        next.StayTime = kStay;
        next.WindowMode = 4;
        next.Windows[0] = {1, m_dev, 0, 1};
        next.Windows[2] = {1, m_dev, 3, 1};
        ASSERT_EQ(OVK_Client_AppendTourProject(&first), OVK_SUCCESS);
        ASSERT_EQ(OVK_Client_AppendTourProject(&next), OVK_SUCCESS);
    }

    bool showing(int window, int channel)
    {
        int d = 0, c = 0;
        return OVK_Client_GetWndChannelInfo(window, &d, &c) == 1 && d == m_dev && c == channel;
    }

    size_t switches() { return rows(OVK_MSG_VIDEO, 15).size(); }

    // Index of the first row since `from` of the kind with a5 (the window of type 3, the
    // stream of type 2) or a4 (the channel of type 2) as given, or -1.
    int rowSince(size_t from, int type, int subType, const std::function<bool(const Row&)>& match)
    {
        for (size_t i = from; i < m_log.size(); ++i) {
            const Row m = m_log.at(i).message;
            if (m.type == type && m.subType == subType && match(m))
                return int(i);
        }
        return -1;
    }
    int windowRow(size_t from, int subType, int window)
    {
        return rowSince(from, OVK_MSG_VIDEO, subType, [&](const Row& m) { return m.a5 == window; });
    }

    // Starts the tour on windows 10 on and waits for the first view.
    void startOnTheFirstView()
    {
        // Past any switch time an earlier tour of the process left.
        g_tourClock += 1000;
        ASSERT_EQ(OVK_Client_StartTour(10), OVK_SUCCESS);
        ASSERT_TRUE(waitFor([&] { return switches() == 1; }));
        ASSERT_TRUE(waitFor([&] {
            return liveStreams() == 3 && windowRow(0, 0, 10) >= 0 && windowRow(0, 0, 11) >= 0 &&
                   windowRow(0, 0, 12) >= 0;
        }));
    }

    static constexpr int kStay = 10;
    int m_dev = 0;
    std::vector<Window> m_windows;
};

// The view goes at the end of its stay, not a second later. The next view's windows are open
// before the old view's other window closes; a window taken over is not told closed between, and
// one showing the same channel in both views plays on untouched.
TEST_F(TourTest, EachViewIsShownForItsStayAndTheNextOpensBeforeTheOldGoes)
{
    ASSERT_NO_FATAL_FAILURE(startOnTheFirstView());
    const size_t mark = m_log.size();
    g_tourClock += kStay - 1;
    ASSERT_TRUE(waitFor([&] { return liveStreams() == 3; }));
    EXPECT_EQ(switches(), 1u);
    g_tourClock += 1;
    ASSERT_TRUE(waitFor([&] { return switches() == 2; }));
    EXPECT_EQ(rows(OVK_MSG_VIDEO, 15)[1].a5, 4);
    ASSERT_TRUE(waitFor([&] {
        return windowRow(mark, 1, 11) >= 0 && windowRow(mark, 0, 10) >= 0 && showing(10, 0);
    }));
    EXPECT_LT(windowRow(mark, 0, 10), windowRow(mark, 1, 11));
    EXPECT_EQ(windowRow(mark, 1, 10), -1);
    EXPECT_TRUE(waitFor([&] { return liveStreams() == 2; }));
    EXPECT_TRUE(showsLiveVideo(m_windows[0]));
    EXPECT_TRUE(showsLiveVideo(m_windows[2]));
    // Once the new video plays: window 12 was neither closed nor opened again.
    EXPECT_TRUE(showing(12, 3));
    EXPECT_EQ(windowRow(mark, 0, 12), -1);
    EXPECT_EQ(windowRow(mark, 1, 12), -1);
    EXPECT_EQ(rowSince(mark, OVK_MSG_LIVE, 1, [&](const Row& m) { return m.a4 == 3; }), -1);
}

// Stopping leaves the view it shows whole, every window of it playing on; a window elsewhere
// closes.
TEST_F(TourTest, AStoppedTourLeavesTheViewItShowsPlaying)
{
    ASSERT_NO_FATAL_FAILURE(startOnTheFirstView());
    makeWindow(100);
    ASSERT_TRUE(openLive(m_dev, 100, 0));
    const size_t mark = m_log.size();
    ASSERT_EQ(OVK_Client_StopTour(), OVK_SUCCESS);
    EXPECT_EQ(OVK_Client_IsTouring(), 0);
    ASSERT_TRUE(waitRow(OVK_MSG_VIDEO, 1, [](const Row& m) { return m.a5 == 100; }));
    EXPECT_FALSE(OVK_Client_IsWindowPlaying(100));
    EXPECT_TRUE(waitFor([&] { return liveStreams() == 3; }));
    for (const Window w : m_windows)
        EXPECT_TRUE(showsLiveVideo(w));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(showing(10 + i, 1 + i)) << i;
        EXPECT_EQ(windowRow(mark, 1, 10 + i), -1) << i;
    }
}

// A tour of two views against emulated devices that go away and come back: a recorder's four
// channels and two one-channel cameras in the big view, the two cameras in other windows in the
// small one. The program's part is played as it plays it: a window its device's loss closed is
// stopped, and opened again once the device logs in unless it plays or the running tour shows
// its views there.
constexpr int kFirst = 20;
constexpr int kStay = 30;
constexpr int kCameras = 2;
constexpr int kBigWindows = 4 + kCameras;

struct Slot
{
    int window; // from the tour's first window
    int device; // index among the emulated devices: 0 the recorder, 1 and 2 the cameras
    int channel;
};

// The cameras stand last in the big view and first in the small one.
constexpr std::array<Slot, kBigWindows> kBig = {
    {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {3, 0, 3}, {4, 1, 0}, {5, 2, 0}}};
constexpr std::array<Slot, kCameras> kSmall = {{{0, 1, 0}, {1, 2, 0}}};

// What the program does with a window its device's loss closed.
class ProgramPart
{
public:
    explicit ProgramPart(CallbackLog& log) : m_log(log) {}

    // Answers the rows that came since the last look.
    void answer()
    {
        for (; m_seen < m_log.size(); ++m_seen) {
            const Row m = m_log.at(m_seen).message;
            if (m.type == OVK_MSG_LIVE && m.subType == 3) {
                OVK_Client_StopPreviewByWnd(int(m.a5));
                m_closed[{int(m.a3), int(m.a4)}] = {int(m.a5), int(m.a8)};
            } else if (m.type == OVK_MSG_DEVICE && m.subType == 3 && m.a5 == 1) {
                reopen(int(m.a3));
            }
        }
    }

private:
    void reopen(int device)
    {
        for (auto it = m_closed.begin(); it != m_closed.end();) {
            if (it->first.first != device) {
                ++it;
                continue;
            }
            const auto [window, stream] = it->second;
            const bool toured = OVK_Client_IsTouring() == 1 && window >= kFirst &&
                                window < kFirst + OVK_PROJECT_WINDOWS;
            if (!toured && !OVK_Client_IsWindowPlaying(window))
                OVK_Client_StartPreview(device, window, it->first.second, stream);
            it = m_closed.erase(it);
        }
    }

    CallbackLog& m_log;
    size_t m_seen = 0;
    // By device and channel: the window and stream.
    std::map<std::pair<int, int>, std::pair<int, int>> m_closed;
};

class TourReturnTest : public LiveFixture
{
protected:
    void SetUp() override
    {
        LiveFixture::SetUp();
        if (HasFatalFailure())
            return;
        CMonitorProcess::setClock([] { return g_tourClock.load(); });
        for (int i = 0; i < 3; ++i) {
            DevSimDevice d;
            d.serial = "SN" + std::to_string(i);
            d.users = {{"admin", "pw", false}};
            d.analogChannels = i == 0 ? 4 : 1;
            d.deviceType = i == 0 ? 0 : 2;
            m_config.devices.push_back(d);
        }
        DevSim* sim = nullptr;
        ASSERT_TRUE(startSim(m_config, &sim));
        for (int i = 0; i < 3; ++i) {
            m_config.devices[size_t(i)].port = sim->devicePort(i);
            m_ids.push_back(storeDevice(("dev" + std::to_string(i)).c_str(), sim->devicePort(i)));
        }
        ASSERT_NO_FATAL_FAILURE(loginAll(m_ids));
        // After the login's load of the user's data, which would bring back what it replaced.
        removeTourProjects();
        for (const Slot& s : kBig)
            m_windows[s.window] = makeWindow(kFirst + s.window);
        ASSERT_TRUE(append("big", 16, kBig.data(), kBig.size()));
        ASSERT_TRUE(append("small", 4, kSmall.data(), kSmall.size()));
    }

    void TearDown() override
    {
        OVK_Client_StopTour();
        LiveFixture::TearDown();
    }

    bool append(const char* name, int mode, const Slot* cells, size_t count)
    {
        OVK_ProjectInfo view;
        std::strcpy(view.Name, name);
        view.StayTime = kStay;
        view.WindowMode = mode;
        for (size_t i = 0; i < count; ++i)
            view.Windows[cells[i].window] = {1, m_ids[size_t(cells[i].device)], cells[i].channel,
                                             1};
        return OVK_Client_AppendTourProject(&view) == OVK_SUCCESS;
    }

    size_t switches() { return rows(OVK_MSG_VIDEO, 15).size(); }

    // Moves the clock to the next view's switch and waits for it.
    testing::AssertionResult nextView()
    {
        const size_t before = switches();
        g_tourClock += kStay;
        if (!waitFor([&] { return switches() > before; }))
            return testing::AssertionFailure() << "the tour did not switch";
        return testing::AssertionSuccess();
    }

    bool showing(const Slot& s)
    {
        int d = 0, c = 0;
        return OVK_Client_GetWndChannelInfo(kFirst + s.window, &d, &c) == 1 &&
               d == m_ids[size_t(s.device)] && c == s.channel &&
               OVK_Client_IsWindowPlaying(kFirst + s.window);
    }

    int streams()
    {
        int n = 0;
        for (int i = 0; i < 3; ++i)
            n += m_sims.back()->state(i).liveStreams;
        return n;
    }

    // Every window of the view plays its slot's channel, drawn into the window, and no other
    // stream runs; the program's part answers meanwhile.
    template <size_t N> testing::AssertionResult plays(const std::array<Slot, N>& view)
    {
        const bool settled = waitFor(
            [&] {
                m_program.answer();
                for (const Slot& s : view)
                    if (!showing(s))
                        return false;
                return streams() == int(N);
            },
            20000);
        if (!settled) {
            testing::AssertionResult failure = testing::AssertionFailure();
            for (const Slot& s : view) {
                int d = 0, c = 0;
                OVK_Client_GetWndChannelInfo(kFirst + s.window, &d, &c);
                failure << "window " << kFirst + s.window << " shows " << d << ":" << c
                        << (OVK_Client_IsWindowPlaying(kFirst + s.window) ? " playing" : "")
                        << "; ";
            }
            return failure << streams() << " streams";
        }
        for (const Slot& s : view)
            if (!showsLiveVideo(m_windows[s.window]))
                return testing::AssertionFailure() << "window " << kFirst + s.window << " still";
        return testing::AssertionSuccess();
    }

    void startOnTheBigView()
    {
        // Past any switch time an earlier tour of the process left.
        g_tourClock += 1000;
        ASSERT_EQ(OVK_Client_StartTour(kFirst), OVK_SUCCESS);
        ASSERT_TRUE(waitFor([&] { return switches() == 1; }));
        ASSERT_TRUE(plays(kBig));
    }

    // Every device away: its connections end and no login is answered.
    void endDevices()
    {
        m_sims.back()->stop();
        for (const int id : m_ids)
            ASSERT_TRUE(waitFor([&] {
                m_program.answer();
                return countRows(OVK_MSG_DEVICE, 4, [&](const Row& m) { return m.a3 == id; }) >
                       m_lost[id];
            })) << id;
        for (const int id : m_ids)
            ++m_lost[id];
    }

    // The devices back on the ports the library knows them by.
    void startDevices()
    {
        DevSim* sim = nullptr;
        ASSERT_TRUE(startSim(m_config, &sim));
    }

    DevSimConfig m_config;
    std::vector<int> m_ids;
    std::map<int, Window> m_windows;
    std::map<int, size_t> m_lost;
    ProgramPart m_program{m_log};
};

// A camera of the big view's last windows moves to the small view's first ones: it plays there,
// the close of its old window stopping nothing but that window, and the next big view plays
// whole again.
TEST_F(TourReturnTest, AChannelMovingToAnotherWindowPlaysThere)
{
    ASSERT_NO_FATAL_FAILURE(startOnTheBigView());
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const size_t mark = m_log.size();
        ASSERT_TRUE(nextView());
        EXPECT_TRUE(plays(kSmall));
        // The cameras' old windows are closed, and told so.
        for (const int window : {kFirst + 4, kFirst + 5}) {
            EXPECT_FALSE(OVK_Client_IsWindowPlaying(window)) << window;
            EXPECT_TRUE(waitFor([&] {
                for (size_t i = mark; i < m_log.size(); ++i) {
                    const Row m = m_log.at(i).message;
                    if (m.type == OVK_MSG_VIDEO && m.subType == 1 && m.a5 == window)
                        return true;
                }
                return false;
            })) << window;
        }
        ASSERT_TRUE(nextView());
        EXPECT_TRUE(plays(kBig));
    }
}

// When the devices go away during a view and come back, the view shown then plays again whole,
// and so does every later one: also when the tour switched while they were away, its opens
// then going to devices that were not in.
struct Return
{
    const char* name;
    bool switchWhileAway;
};

class TourReturnCases : public TourReturnTest, public testing::WithParamInterface<Return>
{};

TEST_P(TourReturnCases, EveryWindowOfTheShownAndLaterViewsPlaysAgain)
{
    ASSERT_NO_FATAL_FAILURE(startOnTheBigView());
    ASSERT_TRUE(nextView());
    ASSERT_TRUE(plays(kSmall));

    ASSERT_NO_FATAL_FAILURE(endDevices());
    for (const Slot& s : kSmall)
        EXPECT_TRUE(waitFor([&] {
            m_program.answer();
            return !OVK_Client_IsWindowPlaying(kFirst + s.window);
        })) << s.window;
    if (GetParam().switchWhileAway) {
        ASSERT_TRUE(nextView());
        // Opens the devices could not take leave no window counted as playing.
        for (const Slot& s : kBig)
            EXPECT_TRUE(waitFor([&] {
                m_program.answer();
                return !OVK_Client_IsWindowPlaying(kFirst + s.window);
            })) << s.window;
    }
    ASSERT_NO_FATAL_FAILURE(startDevices());
    if (GetParam().switchWhileAway) {
        EXPECT_TRUE(plays(kBig));
        ASSERT_TRUE(nextView());
        EXPECT_TRUE(plays(kSmall));
    } else {
        EXPECT_TRUE(plays(kSmall));
    }
    ASSERT_TRUE(nextView());
    EXPECT_TRUE(plays(kBig));
    ASSERT_TRUE(nextView());
    EXPECT_TRUE(plays(kSmall));
}

INSTANTIATE_TEST_SUITE_P(Drops, TourReturnCases,
                         testing::Values(Return{"BackWithinTheView", false},
                                         Return{"BackAfterTheSwitch", true}),
                         [](const testing::TestParamInfo<Return>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
