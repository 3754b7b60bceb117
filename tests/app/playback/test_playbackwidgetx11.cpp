// The playback page on a private X server with the real library and emulated recorders: a
// device search, a file played in the first window with pause, speed, seek and stop, the tool
// bar showing what the active window plays (playing or paused, its speed, a Dahua recording's
// one pace), the time mode playing every row from one clicked moment, and the operator's mouse
// on the playing window with and without a window manager.
#include "capptiming.h"
#include "cplaybacktoolbtnpanel.h"
#include "crecordsearchnote.h"
#include "cvideownd.h"
#include "dahuadialect.h"
#include "devicesfixture.h"
#include "dhwire.h"
#include "playbackpagefixture.h"
#include "skin.h"
#include "windowmanagerprocess.h"
#include "windowmouse.h"
#include "xdisplay.h"
#include "xpointer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressBar>
#include <QRect>
#include <map>
#include <set>

namespace {

constexpr int kVideoWaitMs = 30000;

class PlaybackPageOnX : public PlaybackPageFixture
{
protected:
    void SetUp() override
    {
        if (!testDisplay().display())
            GTEST_SKIP() << "no X server";
        PlaybackPageFixture::SetUp();
    }

    bool moving(int index) { return showsMovingPicture(m_page->display(), index, kVideoWaitMs); }
    bool idle(int index) { return showsIdle(m_page->display(), index, kVideoWaitMs); }

    QToolButton* toolButton(CPlaybackToolBtnPanel::Command command) const
    {
        return m_page->toolBar()->button(command);
    }

    // Checks the recorder's first two channels and searches them on the "Device" tab.
    void searchDevice(int device, int expectedRows)
    {
        check(device, 0);
        check(device, 1);
        m_page->searchTabs()->setCurrentIndex(1);
        QToolButton* search = buttonWithText(m_page->deviceForm(), "Search");
        ASSERT_NE(search, nullptr);
        search->click();
        ASSERT_TRUE(settle([&] { return rows() == expectedRows; }, kVideoWaitMs)) << rows();
    }

    // The row double-clicked as Qt hands the clicks on.
    void doubleClickRow(int row)
    {
        const QRect cell = table()->visualRect(m_page->listPanel()->model()->index(row, 1));
        sendMouse(table()->viewport(), QEvent::MouseButtonPress, cell.center());
        sendMouse(table()->viewport(), QEvent::MouseButtonRelease, cell.center());
        sendMouse(table()->viewport(), QEvent::MouseButtonDblClick, cell.center());
        sendMouse(table()->viewport(), QEvent::MouseButtonRelease, cell.center());
    }

    // The row double-clicked as the operator does it: two clicks of the X server's pointer.
    void xDoubleClickRow(int row)
    {
        const QRect cell = table()->visualRect(m_page->listPanel()->model()->index(row, 1));
        const QPoint at = table()->viewport()->mapToGlobal(cell.center());
        int clicks = 0;
        const QMetaObject::Connection counted =
            QObject::connect(table(), &QTableView::doubleClicked, [&] { ++clicks; });
        EXPECT_TRUE(runPointerSteps(clickSteps(at, 1, 2), [&] { return clicks == 1; }));
        QObject::disconnect(counted);
    }

    // Whether the Play/Pause button draws that picture of the skin now.
    bool playShows(const char* file) const
    {
        const QToolButton* play = toolButton(CPlaybackToolBtnPanel::PlayPause);
        const QIcon::State state = play->isChecked() ? QIcon::On : QIcon::Off;
        return play->icon().pixmap(play->iconSize(), QIcon::Normal, state).toImage() ==
               QIcon(skinPath() + QLatin1String(file)).pixmap(play->iconSize()).toImage();
    }

    // The Play/Pause button as the operator sees it: a file plays, or it does not.
    bool showsPlaying(bool playing) const
    {
        const QToolButton* play = toolButton(CPlaybackToolBtnPanel::PlayPause);
        return playShows(playing ? "/buttons/PlayNormal.png" : "/buttons/PauseNormal.png") &&
               play->toolTip() == (playing ? "Pause" : "Play");
    }

    // The first window as the operator sees it: its picture moves, the Play/Pause button offers
    // to pause and the library counts it as playing; or it is idle and offers to play.
    bool firstWindowPlays()
    {
        return moving(0) && settle([&] { return showsPlaying(true); }) &&
               m_gateway->getPlaybackStatus(256) == 1;
    }
    bool firstWindowStopped()
    {
        return idle(0) && settle([&] { return m_gateway->getPlaybackStatus(256) == 0; }) &&
               settle([&] { return showsPlaying(false); });
    }

    // Slow and Fast as the operator finds them: usable with those tips, or not, saying why.
    ::testing::AssertionResult speedButtons(bool usable, const char* slowTip = "Slow",
                                            const char* fastTip = "Fast") const
    {
        const QToolButton* slow = toolButton(CPlaybackToolBtnPanel::Slow);
        const QToolButton* fast = toolButton(CPlaybackToolBtnPanel::Fast);
        const QString why = ": this recording plays at normal speed only";
        const QString wantSlow = usable ? QString(slowTip) : "Slow" + why;
        const QString wantFast = usable ? QString(fastTip) : "Fast" + why;
        if (slow->isEnabled() == usable && fast->isEnabled() == usable &&
            slow->toolTip() == wantSlow && fast->toolTip() == wantFast)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "Slow " << (slow->isEnabled() ? "enabled" : "disabled") << " \""
               << slow->toolTip().toStdString() << "\", Fast "
               << (fast->isEnabled() ? "enabled" : "disabled") << " \""
               << fast->toolTip().toStdString() << "\"";
    }

    bool settleSpeedButtons(bool usable, const char* slowTip = "Slow", const char* fastTip = "Fast")
    {
        return settle([&] { return bool(speedButtons(usable, slowTip, fastTip)); });
    }

    void activate(int index)
    {
        CVideoWnd* grid = m_page->display()->videoWnd();
        grid->slot_setActiveWnd(grid->windowAt(index));
        ASSERT_EQ(m_page->activeWindow(), 256 + index);
    }

    // The Dahua recorder's first two channels hold recordings of today too.
    void recordOnDahua()
    {
        for (int channel = 0; channel < 2; ++channel)
            m_sim->records().addFiles(DahuaRecorder, channel, m_begin, kFiles, kFileSeconds);
    }

    void uncheck(int device, int channelIndex)
    {
        QStandardItem* item = channel(CM::CheckDeviceTree, device, channelIndex);
        ASSERT_NE(item, nullptr);
        item->setCheckState(Qt::Unchecked);
    }
};

} // namespace

// The operator clicks Search through the X server while the recorder holds its answers: the
// busy bar runs while the page waits, then the note tells that the channel got no answer.
TEST_F(PlaybackPageOnX, AClickedSearchTheDeviceDoesNotAnswerShowsItWaitsThenTellsIt)
{
    const int quiet = CAppTiming::instance().recordSearchMs;
    CAppTiming::instance().recordSearchMs = 4000;
    const int device = addConnected(0, Recorder, "R");
    ASSERT_TRUE(showPage());
    check(device, 0);
    m_page->searchTabs()->setCurrentIndex(1);
    QToolButton* search = buttonWithText(m_page->deviceForm(), "Search");
    ASSERT_NE(search, nullptr);
    CRecordSearchNote* note = m_page->searchNote();
    m_sim->holdAnswers(Recorder, true);
    const QPoint at = search->mapToGlobal(search->rect().center());
    EXPECT_TRUE(runPointerSteps(clickSteps(at, 1, 1), [&] { return note->isVisible(); }));
    EXPECT_TRUE(note->busyBar()->isVisible());
    EXPECT_EQ(note->fullText(), "Searching...");
    EXPECT_TRUE(settle([&] { return note->fullText() == "Rchannel:1: Timeout"; }, kVideoWaitMs))
        << note->fullText().toStdString();
    EXPECT_FALSE(note->busyBar()->isVisible());
    EXPECT_EQ(rows(), 0);
    m_sim->holdAnswers(Recorder, false);
    CAppTiming::instance().recordSearchMs = quiet;
}

TEST_F(PlaybackPageOnX, AFileFoundOnTheDevicePlaysPausesSpeedsSeeksAndStops)
{
    const int device = addConnected(0, Recorder, "R");
    ASSERT_TRUE(showPage());
    ASSERT_TRUE(idle(0));
    searchDevice(device, 2 * kFiles);
    EXPECT_FALSE(m_page->listPanel()->isHidden());
    QStandardItemModel* model = m_page->listPanel()->model();
    QStringList channels;
    for (int row = 0; row < rows(); ++row) {
        EXPECT_EQ(model->item(row, 0)->text(), "R");
        EXPECT_TRUE(model->item(row, 5)->text().startsWith("10Minutes,")) << row;
        channels << model->item(row, 1)->text();
    }
    channels.sort();
    EXPECT_EQ(channels, QStringList({"Channel1", "Channel1", "Channel2", "Channel2"}));
    // Each channel has a row, in the order their answers came.
    const QStringList named{timeRows()->list()->topLevelItem(0)->text(0),
                            timeRows()->list()->topLevelItem(1)->text(0)};
    EXPECT_TRUE(named == QStringList({"(1) R-1", "(2) R-2"}) ||
                named == QStringList({"(1) R-2", "(2) R-1"}))
        << named.join(", ").toStdString();
    EXPECT_EQ(timeRows()->item(0)->spans().size(), kFiles);
    EXPECT_EQ(timeRows()->item(1)->spans().size(), kFiles);

    std::vector<long> positions;
    QObject::connect(m_gateway, &CGlobalLogic::playbackTimePos, m_page,
                     [&](long w, long position, long) {
                         if (w == 256)
                             positions.push_back(position);
                     });
    const QRect cell = table()->visualRect(model->index(0, 1));
    sendMouse(table()->viewport(), QEvent::MouseButtonPress, cell.center());
    sendMouse(table()->viewport(), QEvent::MouseButtonRelease, cell.center());
    sendMouse(table()->viewport(), QEvent::MouseButtonDblClick, cell.center());
    sendMouse(table()->viewport(), QEvent::MouseButtonRelease, cell.center());
    EXPECT_TRUE(moving(0));
    EXPECT_TRUE(settle([&] { return m_page->slider()->value() > 0; }, kVideoWaitMs));
    EXPECT_EQ(m_page->display()->boundValue(1), 0);

    QToolButton* play = toolButton(CPlaybackToolBtnPanel::PlayPause);
    play->click();
    EXPECT_TRUE(settle([&] { return m_gateway->getPlaybackStatus(256) == 2; }));
    play->click();
    EXPECT_TRUE(settle([&] { return m_gateway->getPlaybackStatus(256) == 1; }));

    QToolButton* fast = toolButton(CPlaybackToolBtnPanel::Fast);
    fast->click();
    EXPECT_TRUE(settle([&] { return fast->toolTip() == "Fast X2"; }));
    // Pausing and resuming return to normal speed.
    play->click();
    EXPECT_TRUE(settle([&] { return m_gateway->getPlaybackStatus(256) == 2; }));
    EXPECT_EQ(fast->toolTip(), "Fast");
    play->click();
    EXPECT_TRUE(settle([&] { return m_gateway->getPlaybackStatus(256) == 1; }));

    QSlider* slider = m_page->slider();
    positions.clear();
    sendMouse(slider, QEvent::MouseButtonRelease, QPoint(slider->width() * 3 / 4, 5));
    EXPECT_GE(slider->value(), 740);
    EXPECT_TRUE(settle(
        [&] { return !positions.empty() && positions.back() >= 740 && positions.back() < 1000; },
        kVideoWaitMs));

    toolButton(CPlaybackToolBtnPanel::Stop)->click();
    EXPECT_TRUE(idle(0));
    EXPECT_TRUE(settle([&] { return m_gateway->getPlaybackStatus(256) == 0; }));
}

TEST_F(PlaybackPageOnX, PlayPauseShowsWhetherTheFilePlaysAfterStartPauseAndResume)
{
    const int device = addConnected(0, Recorder, "R");
    ASSERT_TRUE(showPage());
    searchDevice(device, 2 * kFiles);
    doubleClickRow(0);
    EXPECT_TRUE(moving(0));
    EXPECT_TRUE(settle([&] { return showsPlaying(true); }));

    QToolButton* play = toolButton(CPlaybackToolBtnPanel::PlayPause);
    play->click();
    ASSERT_TRUE(settle([&] { return m_gateway->getPlaybackStatus(256) == 2; }));
    EXPECT_TRUE(settle([&] { return showsPlaying(false); }));
    play->click();
    ASSERT_TRUE(settle([&] { return m_gateway->getPlaybackStatus(256) == 1; }));
    EXPECT_TRUE(settle([&] { return showsPlaying(true); }));

    // Stopped, the button offers to play; its press plays the selected row again.
    toolButton(CPlaybackToolBtnPanel::Stop)->click();
    EXPECT_TRUE(idle(0));
    EXPECT_TRUE(settle([&] { return showsPlaying(false); }));
    play->click();
    EXPECT_TRUE(moving(0));
    EXPECT_TRUE(settle([&] { return showsPlaying(true); }));

    // Another window shows its own state; coming back shows the playing one again.
    activate(1);
    EXPECT_TRUE(showsPlaying(false));
    activate(0);
    EXPECT_TRUE(showsPlaying(true));
    toolButton(CPlaybackToolBtnPanel::Stop)->click();
    EXPECT_TRUE(idle(0));
}

TEST_F(PlaybackPageOnX, ANewPlaybackStartsWithPlainSpeedTips)
{
    const int device = addConnected(0, Recorder, "R");
    ASSERT_TRUE(showPage());
    searchDevice(device, 2 * kFiles);
    doubleClickRow(0);
    EXPECT_TRUE(moving(0));
    toolButton(CPlaybackToolBtnPanel::Fast)->click();
    ASSERT_TRUE(settleSpeedButtons(true, "Slow", "Fast X2"));

    doubleClickRow(1);
    EXPECT_TRUE(settle([&] { return m_gateway->getPlaybackStatus(256) == 1; }));
    EXPECT_TRUE(settleSpeedButtons(true));
    EXPECT_TRUE(moving(0));
    toolButton(CPlaybackToolBtnPanel::Stop)->click();
    EXPECT_TRUE(idle(0));
}

TEST_F(PlaybackPageOnX, ADahuaRecordingOffersNoSlowOrFastAndSaysWhy)
{
    recordOnDahua();
    const int native = addConnected(0, Recorder, "R");
    const int dahua = addConnected(0, DahuaRecorder, "D");
    ASSERT_TRUE(showPage());
    searchDevice(native, 2 * kFiles);
    doubleClickRow(0);
    EXPECT_TRUE(moving(0));
    toolButton(CPlaybackToolBtnPanel::Fast)->click();
    ASSERT_TRUE(settleSpeedButtons(true, "Slow", "Fast X2"));

    // A Dahua file after the native one, in the same window.
    uncheck(native, 0);
    uncheck(native, 1);
    searchDevice(dahua, 2 * kFiles);
    doubleClickRow(0);
    EXPECT_TRUE(settle([&] { return m_gateway->getPlaybackStatus(256) == 1; }));
    EXPECT_TRUE(settleSpeedButtons(false));

    // The buttons follow the active window: an idle one offers them again.
    activate(1);
    EXPECT_TRUE(speedButtons(true));
    activate(0);
    EXPECT_TRUE(speedButtons(false));

    toolButton(CPlaybackToolBtnPanel::Stop)->click();
    EXPECT_TRUE(idle(0));
    EXPECT_TRUE(settleSpeedButtons(true));
}

TEST_F(PlaybackPageOnX, ADoubleClickPlaysADahuaRowWhateverTheWindowLastDid)
{
    // Short recordings: each plays to its end within the test.
    for (int channel = 0; channel < 2; ++channel)
        m_sim->records().addFiles(DahuaRecorder, channel, m_begin, 1, 3);
    const int dahua = addConnected(0, DahuaRecorder, "D");
    ASSERT_TRUE(showPage());
    searchDevice(dahua, 2);

    // The device cannot open the file: the window is not left counted as playing with nothing
    // in it, and the Play button offers to play.
    m_sim->dahua()->failNext(DHW_PLAYBACK_OPEN_REQ, DHW_ERR_NO_RECORD);
    xDoubleClickRow(0);
    EXPECT_TRUE(firstWindowStopped());

    // After that failure, after a file played to its end, and while a file plays, a double
    // click plays the row.
    xDoubleClickRow(0);
    EXPECT_TRUE(firstWindowPlays());
    EXPECT_TRUE(firstWindowStopped());
    xDoubleClickRow(1);
    EXPECT_TRUE(firstWindowPlays());
    xDoubleClickRow(0);
    EXPECT_TRUE(firstWindowPlays());
    EXPECT_TRUE(firstWindowStopped());
}

TEST_F(PlaybackPageOnX, APlaybackWhoseConnectionIsCutLeavesTheWindowIdleAndPlaysAgain)
{
    const int device = addConnected(0, Recorder, "R");
    ASSERT_TRUE(showPage());
    searchDevice(device, 2 * kFiles);
    xDoubleClickRow(0);
    ASSERT_TRUE(firstWindowPlays());

    // The device closes the playback's connection and stays online: the window is not left
    // counted as playing with its last picture, and the Play button offers to play.
    m_sim->records().cutAt(Recorder, 0);
    EXPECT_TRUE(firstWindowStopped());

    m_sim->records().cutAt(Recorder, -1);
    xDoubleClickRow(0);
    EXPECT_TRUE(firstWindowPlays());
}

TEST_F(PlaybackPageOnX, WithSyncPlayAClickPlaysEveryRowFromThatTime)
{
    const int device = addConnected(0, Recorder, "R");
    // A third channel whose recording starts later than the clicked time.
    m_sim->records().addFiles(Recorder, 2, m_begin + 3600, 1, kFileSeconds);
    ASSERT_TRUE(showPage());
    m_page->toolBar()->panelTypeBox()->setCurrentIndex(1);
    ASSERT_EQ(m_page->currentPanel(), m_page->timePanel());
    m_page->toolBar()->syncPlayBox()->setChecked(true);
    check(device, 2);
    searchDevice(device, 2 * kFiles + 1);
    ASSERT_EQ(m_page->timePanel()->lastRow(), 2);
    ASSERT_FALSE(m_page->timePanel()->isHidden());

    std::map<long, long> played;
    QObject::connect(m_gateway, &CGlobalLogic::playbackTimePos, m_page,
                     [&](long window, long position, long time) {
                         if (position >= 0)
                             played[window] = time;
                     });
    // Channels take rows in the order their answers come.
    int rowOf[3] = {-1, -1, -1};
    for (int r = 0; r < 3; ++r) {
        ASSERT_FALSE(m_page->timePanel()->rowRecords(r).isEmpty()) << r;
        rowOf[m_page->timePanel()->rowRecords(r).first().channel] = r;
    }
    ASSERT_NE(rowOf[2], -1);
    CTimePanelItem* row = timeRows()->item(rowOf[1]);
    QDateTime clicked;
    QObject::connect(timeRows(), &CTimePanel::currentTimeChanged, m_page,
                     [&](int, const QDateTime& time) { clicked = time; });
    // A pixel of the day's ruler is 100 seconds: the click lands within the first file.
    const int x = timeRows()->ruler()->timeToX(QDateTime::fromSecsSinceEpoch(m_begin + 300));
    ASSERT_GT(x, 0);
    sendMouse(row, QEvent::MouseButtonPress, QPoint(x, 5));
    sendMouse(row, QEvent::MouseButtonRelease, QPoint(x, 5));
    ASSERT_TRUE(clicked.isValid());
    const qint64 at = clicked.toSecsSinceEpoch();
    ASSERT_GT(at, m_begin + 100);
    ASSERT_LT(at, m_begin + kFileSeconds);
    EXPECT_TRUE(moving(rowOf[0]));
    EXPECT_TRUE(moving(rowOf[1]));
    // Both were asked at once: the late channel's window stays idle, its record starts later.
    EXPECT_EQ(m_page->display()->boundValue(rowOf[2]), 0);
    // The clicked row became the current one, and its window the active window.
    EXPECT_EQ(m_page->activeWindow(), 256 + rowOf[1]);
    // Both play from the clicked moment (a key frame at most a second before it).
    for (long window : {256 + rowOf[0], 256 + rowOf[1]})
        EXPECT_TRUE(settle([&] {
            return played.count(window) && played[window] >= at - 1 && played[window] < at + 60;
        })) << window
            << " at " << played[window] << " clicked " << at;

    toolButton(CPlaybackToolBtnPanel::Stop)->click();
    EXPECT_TRUE(idle(rowOf[0]));
    EXPECT_TRUE(idle(rowOf[1]));
}

TEST_F(PlaybackPageOnX, AnOpenedRecordFilePlaysInTheActiveWindow)
{
    const std::string name = m_sim->records().files(Recorder, 0).front().name;
    const std::vector<uint8_t> bytes = m_sim->records().fileBytes(Recorder, 0, name);
    ASSERT_FALSE(bytes.empty());
    const QString path = m_home.filePath("opened.h264");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    file.close();
    ASSERT_TRUE(showPage());
    // The operator activates the second window of the grid.
    CVideoWnd* grid = m_page->display()->videoWnd();
    grid->slot_setActiveWnd(grid->windowAt(1));
    ASSERT_EQ(m_page->activeWindow(), 257);

    emit m_page->toolBar()->emitPlayLocalFile(path);
    EXPECT_TRUE(moving(1));
    EXPECT_TRUE(settle([&] { return m_page->slider()->value() > 0; }, kVideoWaitMs));
    int state = 0;
    EXPECT_EQ(m_gateway->getPlayStatus(257, &state), 1);
    EXPECT_EQ(state, 3);
    EXPECT_EQ(m_page->display()->boundValue(0), 0);

    // Coming back to a window that plays a local file shows its speed again.
    QToolButton* fast = toolButton(CPlaybackToolBtnPanel::Fast);
    fast->click();
    ASSERT_TRUE(settle([&] { return fast->toolTip() == "Fast X2"; }));
    grid->slot_setActiveWnd(grid->windowAt(0));
    m_page->toolBar()->onFastedSpeed(1024);
    grid->slot_setActiveWnd(grid->windowAt(1));
    EXPECT_EQ(fast->toolTip(), "Fast X2");

    toolButton(CPlaybackToolBtnPanel::Stop)->click();
    EXPECT_TRUE(idle(1));
}

TEST_F(PlaybackPageOnX, ALocalRecordingIsFoundOnLocalAndPlays)
{
    const int device = addConnected(0, Recorder, "R");
    const QString disk = m_home.filePath("disk");
    ASSERT_TRUE(QDir().mkpath(disk));
    OVK_RecordSettings settings;
    settings.Disks.push_back(disk.toStdString());
    settings.PackageTime = 30;
    ASSERT_GE(OVK_Client_SetRecordSettings(&settings), 0);
    // A live window records a few seconds of the first channel.
    play(device, 0, 5, 0);
    ASSERT_EQ(m_gateway->startPlanRecord(5), 1);
    auto recorded = [&] {
        qint64 bytes = 0;
        for (QDirIterator it(disk, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
            bytes += QFileInfo(it.next()).size();
        return bytes;
    };
    ASSERT_TRUE(settle([&] { return recorded() > 400000; }, 2 * kVideoWaitMs));
    ASSERT_EQ(m_gateway->stopPlanRecord(5), 1);
    ASSERT_TRUE(settle([&] { return !m_gateway->isRecording(5); }, kVideoWaitMs));
    m_gateway->stopPreviewByWnd(5);

    ASSERT_TRUE(showPage());
    check(device, 0);
    ASSERT_EQ(m_page->searchTabs()->currentIndex(), 0);
    buttonWithText(m_page->localForm(), "Search")->click();
    ASSERT_TRUE(settle([&] { return rows() >= 1; }, kVideoWaitMs));
    EXPECT_EQ(m_page->listPanel()->operationButton(0)->toolTip(), "Go to File");
    EXPECT_EQ(m_page->listPanel()->model()->item(0, 1)->text(), "Channel1");
    EXPECT_EQ(timeRows()->list()->topLevelItem(0)->text(0), "(1) R-1");

    m_page->listPanel()->onDoubleClickedRow(m_page->listPanel()->model()->index(0, 0));
    // Read as soon as it plays: a loaded machine may take longer to see the picture move than
    // the file lasts.
    int state = 0;
    EXPECT_TRUE(settle([&] { return m_gateway->getPlayStatus(256, &state) == 1 && state == 3; }));
    EXPECT_TRUE(moving(0));
    toolButton(CPlaybackToolBtnPanel::Stop)->click();
    EXPECT_TRUE(idle(0));
}

namespace {

enum class RecordSource
{
    Local,  // recorded by the library from the recorder's live video
    Device, // held by the recorder
};

// Sync Play on the time panel, with four channels' recordings found on the "Local" or the
// "Device" tab (the parameter).
class SyncPlayRows : public PlaybackPageOnX, public testing::WithParamInterface<RecordSource>
{
protected:
    static constexpr int kChannels = 4;
    // Long enough to be seen playing in every window at once.
    static constexpr int kRecordMs = 12000;

    // The library records the live video of each channel in its own live window, as the
    // record button of a live window does.
    void recordLocally(int device)
    {
        const QString disk = m_home.filePath("disk");
        ASSERT_TRUE(QDir().mkpath(disk));
        OVK_RecordSettings settings;
        settings.Disks.push_back(disk.toStdString());
        settings.PackageTime = 30;
        ASSERT_GE(OVK_Client_SetRecordSettings(&settings), 0);
        for (int c = 0; c < kChannels; ++c) {
            play(device, c, 10 + c, 0);
            ASSERT_EQ(m_gateway->startPlanRecord(10 + c), 1) << c;
        }
        const auto files = [&] {
            int written = 0;
            for (QDirIterator it(disk, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
                written += QFileInfo(it.next()).size() > 100000;
            return written;
        };
        QElapsedTimer recording;
        recording.start();
        ASSERT_TRUE(settle([&] { return files() >= kChannels && recording.elapsed() > kRecordMs; },
                           kVideoWaitMs + kRecordMs))
            << files();
        for (int c = 0; c < kChannels; ++c) {
            ASSERT_EQ(m_gateway->stopPlanRecord(10 + c), 1) << c;
            ASSERT_TRUE(settle([&] { return !m_gateway->isRecording(10 + c); }, kVideoWaitMs));
            m_gateway->stopPreviewByWnd(10 + c);
        }
    }

    // Every window of the indexes shows one picture and then another, all within the limit:
    // a file that plays to its end meanwhile cannot hide a window that never drew.
    bool allMoving(int count)
    {
        std::map<int, uint64_t> first;
        std::set<int> moved;
        const bool all = QTest::qWaitFor(
            [&] {
                for (int index = 0; index < count; ++index) {
                    QRect place;
                    bool viewable = false;
                    const Window target = renderTarget(m_page->display(), index);
                    if (moved.count(index) || !xGeometry(target, &place, &viewable) || !viewable)
                        continue;
                    const uint64_t now = testDisplay().picture(target);
                    if (!first.count(index))
                        first[index] = now;
                    else if (now != 0 && now != first[index])
                        moved.insert(index);
                }
                return int(moved.size()) == count;
            },
            kVideoWaitMs);
        for (int index = 0; index < count; ++index)
            if (!moved.count(index))
                ADD_FAILURE() << "window " << index << " shows no moving picture";
        return all;
    }

    // The channels of the device's client log rows of that kind (7 start, 8 stop), with the
    // text each row carries.
    std::multiset<int> loggedChannels(int device, int subType, const char* info)
    {
        std::multiset<int> channels;
        for (const OVK_LogInfo& row : rowsOf(0, subType))
            if (row.DeviceID == device && QString(row.Info) == info)
                channels.insert(row.ChannelID);
        return channels;
    }
};

TEST_P(SyncPlayRows, PlayShowsEveryRowInItsOwnWindowAndStopEndsEachOne)
{
    const bool local = GetParam() == RecordSource::Local;
    const int device = addConnected(0, Recorder, "R");
    if (local) {
        recordLocally(device);
        if (HasFatalFailure())
            return;
    } else {
        for (int c = 2; c < kChannels; ++c)
            m_sim->records().addFiles(Recorder, c, m_begin, kFiles, kFileSeconds);
    }
    ASSERT_TRUE(showPage());
    m_page->toolBar()->panelTypeBox()->setCurrentIndex(1);
    m_page->toolBar()->syncPlayBox()->setChecked(true);
    for (int c = 0; c < kChannels; ++c)
        check(device, c);
    m_page->searchTabs()->setCurrentIndex(local ? 0 : 1);
    QWidget* form = local ? static_cast<QWidget*>(m_page->localForm()) : m_page->deviceForm();
    buttonWithText(form, "Search")->click();
    ASSERT_TRUE(settle(
        [&] {
            if (m_page->timePanel()->lastRow() != kChannels - 1)
                return false;
            for (int r = 0; r < kChannels; ++r)
                if (m_page->timePanel()->rowRecords(r).isEmpty())
                    return false;
            return true;
        },
        kVideoWaitMs));
    // The operator made the second window active before.
    activate(1);

    toolButton(CPlaybackToolBtnPanel::PlayPause)->click();
    EXPECT_TRUE(allMoving(kChannels));
    // Each window plays its own row's records and shows whose they are.
    const char* kind = local ? "Local Playback" : "Device Playback";
    for (int r = 0; r < kChannels; ++r) {
        int state = 0;
        EXPECT_EQ(m_gateway->getPlayStatus(256 + r, &state), 1) << r;
        EXPECT_EQ(state, local ? 3 : 2) << r;
        EXPECT_EQ(m_page->display()->boundValue(r) & 0xffffff, device) << r;
    }
    const std::multiset<int> every{0, 1, 2, 3};
    EXPECT_TRUE(settle([&] { return loggedChannels(device, 7, kind) == every; }));

    toolButton(CPlaybackToolBtnPanel::Stop)->click();
    for (int r = 0; r < kChannels; ++r) {
        EXPECT_TRUE(idle(r)) << r;
        EXPECT_EQ(m_gateway->getPlaybackStatus(256 + r), 0) << r;
    }
    // One Stop Playback row for each channel, however its end was reported.
    EXPECT_TRUE(settle([&] { return loggedChannels(device, 8, kind) == every; }));
    waitForLibraryToCatchUp();
    EXPECT_EQ(loggedChannels(device, 8, kind), every);
}

INSTANTIATE_TEST_SUITE_P(Records, SyncPlayRows,
                         testing::Values(RecordSource::Local, RecordSource::Device),
                         [](const testing::TestParamInfo<RecordSource>& info) {
                             return info.param == RecordSource::Local ? "Local" : "Device";
                         });

} // namespace

namespace {

// The playback page with a file playing in its first window of four, without a window manager
// and under one (the parameter).
class PlaybackWindowMouse : public PlaybackPageOnX, public testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        if (GetParam() && WindowManagerProcess::program().isEmpty())
            GTEST_SKIP() << "openbox is not installed";
        PlaybackPageOnX::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        if (GetParam()) {
            ASSERT_TRUE(m_manager.start());
        }
    }

    void TearDown() override
    {
        PlaybackPageOnX::TearDown();
        m_manager.stop();
    }

    // The page shown, framed and placed where a manager runs, with a file playing in window 0.
    void playAFile()
    {
        ASSERT_TRUE(showPage());
        if (GetParam()) {
            ASSERT_TRUE(framedAndPlaced(m_page));
            ASSERT_TRUE(WindowManagerProcess::caughtUp());
            ASSERT_TRUE(framedAndPlaced(m_page));
        }
        m_page->display()->setWindowMode(4);
        const int device = addConnected(0, Recorder, "R");
        searchDevice(device, 2 * kFiles);
        const QRect cell = table()->visualRect(m_page->listPanel()->model()->index(0, 1));
        sendMouse(table()->viewport(), QEvent::MouseButtonPress, cell.center());
        sendMouse(table()->viewport(), QEvent::MouseButtonRelease, cell.center());
        sendMouse(table()->viewport(), QEvent::MouseButtonDblClick, cell.center());
        sendMouse(table()->viewport(), QEvent::MouseButtonRelease, cell.center());
        ASSERT_TRUE(moving(0));
    }

    WindowManagerProcess m_manager;
};

TEST_P(PlaybackWindowMouse, APlayingPictureTakesEveryMouseActionOfAWindow)
{
    playAFile();
    if (HasFatalFailure())
        return;
    const WindowMouse mouse(m_page->display(), 0);
    ASSERT_TRUE(mouse.pictureUnderMiddle());

    m_menus.stop();
    EXPECT_TRUE(mouse.select());
    EXPECT_TRUE(mouse.fillAndBack());
    EXPECT_TRUE(mouse.menuTurnsZoomOn());
    EXPECT_TRUE(mouse.bandZooms());
    EXPECT_TRUE(moving(0));
    toolButton(CPlaybackToolBtnPanel::Stop)->click();
    EXPECT_TRUE(idle(0));
}

INSTANTIATE_TEST_SUITE_P(WindowManager, PlaybackWindowMouse, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Openbox" : "NoManager";
                         });

} // namespace
