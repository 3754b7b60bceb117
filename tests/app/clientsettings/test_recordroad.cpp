// Local recording on the disk chosen on the record settings page, with an emulated device's live
// video: a window's whole-day plan, and the live page's record button, which asks for a disk
// first and opens the page, through the whole program and its own list of disks.
#include "capplifecycle.h"
#include "capptiming.h"
#include "cdisplaywidget.h"
#include "cfuncwidgetmanager.h"
#include "cmaintabbar.h"
#include "cmonitorwidget.h"
#include "crealplaywidget.h"
#include "culpmainwidget.h"
#include "cvideownd.h"
#include "recordprogram.h"
#include "recordsettingsfixture.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QSettings>
#include <QStackedLayout>

namespace {

// A ceiling, not a delay: qWaitFor returns as soon as its condition holds, so only a condition
// that never comes true costs the full minute.
constexpr int kRecordWaitMs = 60000;

// A minute of the packet time lasts 200 ms in the library, so a file length is seen cut within a
// test; set before main() reads the library's timing, and with what main() would set.
const bool shortPacketMinutes = [] {
    // The final 0 leaves a value already in the environment in force, so a run can be given other
    // timings from outside. With 200 ms a minute, a 5 minute file is cut after about 1 second and
    // a 30 minute one after 6.
    setenv("OVK_TIMING", "nativeConfigMs=20000,packetMinuteMs=200", 0);
    return true;
}();

// Adds up the whole subtree, so the total keeps rising when a recording is cut into a new file. A
// folder that does not exist yet counts as 0, which lets callers poll before the first file is
// made.
qint64 bytesUnder(const QString& folder)
{
    qint64 bytes = 0;
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        bytes += QFileInfo(it.next()).size();
    return bytes;
}

// Lets any reserve do: the chosen disk is used whatever room the machine has.
void allowAnyReserve()
{
    // The page reads its ranges from this file once, when it is built, so call this before
    // openPage(). The temporary QSettings writes the file when it is destroyed at the end of its
    // statement.
    const QString file = CAppSettings::userSettingsFile(QStringLiteral("admin"));
    QDir().mkpath(QFileInfo(file).path());
    QSettings(file, QSettings::IniFormat).setValue("Record/MinLeaveSpace", 0);
}

// Adds one connected device on top of the settings page fixture; the tests below preview it
// through m_gateway under the id in m_device.
class RecordRoad : public RecordSettingsFixture
{
protected:
    void SetUp() override
    {
        RecordSettingsFixture::SetUp();
        // A failed ASSERT inside the base SetUp returns from that function only, so without this
        // check the set-up would go on with a half-made fixture.
        if (HasFatalFailure())
            return;
        startSim({4});
        if (HasFatalFailure())
            return;
        // The spy has to exist before addDevice(), or a connection reported early would be missed
        // and the wait below would fail.
        QueuedSpy connected(m_gateway, &CGlobalLogic::deviceConnected);
        m_device = m_gateway->addDevice(0, false, "127.0.0.1", m_sim->devicePort(0), QString(),
                                        "admin", "pw", "gate", OVK_VENDOR_NATIVE);
        ASSERT_GT(m_device, 0);
        ASSERT_TRUE(connected.waitFor(1));
    }

    void TearDown() override
    {
        m_gateway->stopPreviewByWnd(0);
        RecordSettingsFixture::TearDown();
    }

    int m_device = 0;
};

TEST_F(RecordRoad, AWholeDayPlanForWindowOneRecordsItsLiveVideoOnTheChosenDisk)
{
    allowAnyReserve();
    const QString chosen = disk("rec");
    openPage({chosen, disk("other")});
    // Entry 0 of the list is "All", so entry 1 is window 0 in the library, whose files go to the
    // folder Records/1.
    windows()->setCurrentIndex(1);
    tick(enable());
    tick(diskBox(chosen));
    apply();
    const std::optional<OVK_RecordPlan> plan = storedPlan(0);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->Enable, 1);
    EXPECT_EQ(plan->Begin, 0);
    // The last second of the day: 24 * 3600 - 1 = 86399, shown as 23:59:59. The test never touches
    // the time editors, so this is the span they start with.
    EXPECT_EQ(plan->End, 86399);

    ASSERT_EQ(m_gateway->createPlayWindow(0, 0, 0), 0);
    // No record button is pressed here: the preview starts with the plan already stored, and the
    // plan alone has to start the recording.
    ASSERT_EQ(m_gateway->startPreview(m_device, 0, 0, 0), 1);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return bytesUnder(chosen + "Records/1") > 0; }, kRecordWaitMs));
    EXPECT_TRUE(m_gateway->isRecording(0));
    // This disk was offered but left unticked, so nothing may be written to it.
    EXPECT_EQ(bytesUnder(disk("other")), 0);
    m_gateway->stopPreviewByWnd(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_gateway->isRecording(0); }, kRecordWaitMs));
}

// Recordings already running while the operator changes something else on the record settings
// page: window 1 records from its live window's record button, window 2 by its whole-day plan.
class RecordingThroughApply : public RecordRoad
{
protected:
    void SetUp() override
    {
        RecordRoad::SetUp();
        if (HasFatalFailure())
            return;
        allowAnyReserve();
        openPage({disk("rec"), disk("other")});
        tick(diskBox(disk("rec")));
        apply();
        // Entry 2 is window 1, the only window given a plan. Window 0 has none, so it records only
        // through the button press further down.
        windows()->setCurrentIndex(2);
        tick(enable());
        apply();

        m_live = std::make_unique<CRealPlayWidget>(nullptr, 0);
        m_live->resize(1000, 700);
        m_live->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_live.get()));
        for (int channel : {0, 1}) {
            m_live->setActiveWindow(channel);
            m_live->onRealPlay(m_device, channel, 0);
            // The bound value holds the channel above bit 24 and the device id below it: device 3
            // gives 3 on channel 0 and 16777216 + 3 = 16777219 on channel 1.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return grid()->boundValue(channel) == (channel << 24 | m_device); },
                kRecordWaitMs));
        }
        QTest::mouseClick(recordButton(0), Qt::LeftButton);
        // Both recordings must be shown and writing before a test body starts, otherwise a stop
        // seen later could not be blamed on Apply.
        for (int window : {0, 1}) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return red(window); }, kRecordWaitMs)) << window;
            ASSERT_TRUE(grows(window)) << window;
        }
    }

    void TearDown() override
    {
        // Only window 1 is stopped here, as the base TearDown stops window 0. The live page goes
        // before the base fixture is torn down.
        m_gateway->stopPreviewByWnd(1);
        m_live.reset();
        RecordRoad::TearDown();
    }

    CDisplayWidget* grid() const { return m_live->findChild<CDisplayWidget*>(); }

    // Finds the button through the widget now in that grid cell, and gives null when the cell
    // holds something other than a CMonitorWidget.
    QToolButton* recordButton(int index) const
    {
        CVideoWnd* wnd = grid()->videoWnd();
        auto* cell = qobject_cast<CMonitorWidget*>(wnd->widgetOf(wnd->windowAt(index)));
        return cell ? cell->recordButton() : nullptr;
    }

    // True only when the button and the library agree, so a button left checked after the
    // recording ended counts as stopped.
    bool red(int window) const
    {
        QToolButton* button = recordButton(window);
        return button && button->isChecked() && m_gateway->isRecording(window);
    }

    QString windowFolder(int window) const
    {
        // Folders count from 1 while windows count from 0: window 0 writes to Records/1 and window
        // 1 to Records/2.
        return disk("rec") + QStringLiteral("Records/%1").arg(window + 1);
    }

    // Measures afresh on each call and waits for more bytes than that, so files written earlier do
    // not count. A stalled recording gives false after the full wait.
    bool grows(int window) const
    {
        const qint64 before = bytesUnder(windowFolder(window));
        return QTest::qWaitFor([&] { return bytesUnder(windowFolder(window)) > before; },
                               kRecordWaitMs);
    }

    std::unique_ptr<CRealPlayWidget> m_live;
};

// Watches from its making whether a window's recording ever stopped, as its button or the library
// tell, and whether the program logged a stop.
class StopWatch
{
public:
    StopWatch(std::function<bool(int)> recording, std::function<int()> stopRows)
        : m_recording(std::move(recording)), m_stopRows(std::move(stopRows)),
          m_rowsBefore(m_stopRows())
    {
        // A window once seen stopped stays in the set even if it records again. The timer fires
        // only while events are processed, as in qWait, and a stop between two ticks can slip past
        // it; the count of logged stops is there for that case. The timer is a member, so the
        // connection ends with this object.
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            for (int window : {0, 1})
                if (!m_recording(window))
                    m_stopped.insert(window);
        });
        m_poll.start(5);
    }
    QSet<int> stopped() const { return m_stopped; }
    int stopRows() const { return m_stopRows() - m_rowsBefore; }

private:
    std::function<bool(int)> m_recording;
    std::function<int()> m_stopRows;
    // Must stay declared after m_stopRows: members are initialised in declaration order, and this
    // one calls it.
    const int m_rowsBefore;
    QTimer m_poll;
    QSet<int> m_stopped;
};

TEST_F(RecordingThroughApply, ApplyingOtherChangesLeavesTheRunningRecordingsRunning)
{
    // The cases run in order on the same page and the same two recordings, so each one starts from
    // what the earlier ones applied.
    const struct
    {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"a second disk ticked, \"All\" on display",
         [&] {
             // Showing the page again reloads it and returns the list to "All", since the set-up
             // left window 1 on display.
             m_page->hide();
             m_page->show();
             tick(diskBox(disk("other")));
         }},
        {"a shorter file length, which cuts the files", [&] { packageTime()->setValue(5); }},
        {"another window's plan switched on",
         [&] {
             windows()->setCurrentIndex(6);
             tick(enable());
         }},
        {"another window's span edited",
         [&] {
             windows()->setCurrentIndex(7);
             start()->setTime(QTime(8, 0));
         }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        QMap<int, std::optional<OVK_RecordPlan>> plans;
        // Taken afresh for each case, so plans changed by an earlier case are not counted against
        // this one.
        for (int window = 0; window < 64; ++window)
            plans[window] = storedPlan(window);
        // Made before the change, so that it covers the edit, the Apply and the waiting after it.
        StopWatch watch([&](int window) { return red(window); },
                        [&] { return int(rowsOf(0, 6).size()); });
        c.change();
        // The library's number of the window on display, the one whose plan may change: entry 6
        // gives 5. Under "All" it is -1, which matches no window, so all 64 plans must then stay
        // as they were.
        const int changed = windows()->currentData().toInt();
        apply();
        // Long enough for the plan check, the disk watch and a cut of the shorter files.
        QTest::qWait(1500);
        for (int window : {0, 1})
            EXPECT_TRUE(grows(window)) << window;
        EXPECT_EQ(watch.stopped(), QSet<int>());
        EXPECT_EQ(watch.stopRows(), 0);
        for (int window = 0; window < 64; ++window) {
            if (window == changed)
                continue;
            const std::optional<OVK_RecordPlan> now = storedPlan(window);
            // Fatal on purpose: once both sides are known to agree, a plan present now can be
            // compared with the earlier one without reading an empty optional.
            ASSERT_EQ(now.has_value(), plans[window].has_value()) << window;
            if (!now)
                continue;
            const OVK_RecordPlan& was = *plans[window];
            EXPECT_EQ(QList<int>({now->Enable, now->DaysOfWeek, now->Begin, now->End}),
                      QList<int>({was.Enable, was.DaysOfWeek, was.Begin, was.End}))
                << window;
        }
    }
}

class ProgramRecordRoad : public testing::Test, protected RecordProgram
{
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(startProgram()); }

    void TearDown() override { stopProgram(1); }

    // Gives null when the page on top is of another type, so a null check on the result also
    // proves which page is open.
    template <class Page> Page* shownPage() const
    {
        return qobject_cast<Page*>(window()->pageStack()->currentWidget());
    }
};

TEST_F(ProgramRecordRoad, ManualRecordingAsksForADiskAndRecordsOnTheOneChosen)
{
    CGlobalLogic* gateway = CGlobalLogic::instance();
    QueuedSpy connected(gateway, &CGlobalLogic::deviceConnected);
    const int device = gateway->addDevice(0, false, "127.0.0.1", m_sim->devicePort(0), QString(),
                                          "admin", "pw", "gate", OVK_VENDOR_NATIVE);
    ASSERT_GT(device, 0);
    ASSERT_TRUE(connected.waitFor(1));
    allowAnyReserve();

    window()->onSelectedFuction(CFuncWidgetManager::FirstLivePage);
    auto* live = shownPage<CRealPlayWidget>();
    ASSERT_NE(live, nullptr);
    live->onRealPlay(device, 0, 0);
    CDisplayWidget* grid = live->findChild<CDisplayWidget*>();
    // On channel 0 the bound value is the bare device id, as the channel bits are zero.
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->boundValue(0) == device; }, kRecordWaitMs));
    auto* cell =
        qobject_cast<CMonitorWidget*>(grid->videoWnd()->widgetOf(grid->videoWnd()->windowAt(0)));
    ASSERT_NE(cell, nullptr);

    {
        // Set up before the click because the question opens and is answered while the click is
        // being handled; the texts are checked right after it.
        BoxAnswer answer([](CMessageBox* box) { press(box, "Yes"); });
        QTest::mouseClick(cell->recordButton(), Qt::LeftButton);
        EXPECT_TRUE(answer.texts.contains("No disk has been set yet, go to set?"));
    }
    EXPECT_EQ(window()->tabBar()->currentId(), CFuncWidgetManager::RecordSettingsPage);
    auto* page = shownPage<CRecordSettings>();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isVisible());
    EXPECT_FALSE(m_tips.contains("This function is not available in this version."));

    QCheckBox* box = nullptr;
    for (QCheckBox* b : page->findChildren<QCheckBox*>())
        if (b->text() == m_disk)
            box = b;
    ASSERT_NE(box, nullptr);
    tick(box);
    // If no button carries this text nothing is clicked, and the check for the "Success!" tip
    // below fails.
    for (QToolButton* b : page->findChildren<QToolButton*>())
        if (b->text() == "Apply")
            QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(m_tips, QStringList{"Success!"}) << m_tips.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(texts(storedSettings().Disks), QStringList{m_disk});

    window()->onSelectedFuction(CFuncWidgetManager::FirstLivePage);
    // The same page object must come back, as the cell pointer taken from it earlier is used again
    // below.
    ASSERT_EQ(shownPage<CRealPlayWidget>(), live);
    // The press that asked for a disk asked for the recording too: it starts once the disk
    // watch takes the new disk, whenever that is, and the button shows it.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return bytesUnder(m_disk + "Records/1") > 0; }, kRecordWaitMs));
    EXPECT_TRUE(gateway->isRecording(0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return cell->recordButton()->isChecked(); }));
    {
        // With a disk set nothing is asked; the press on a recording window stops it.
        BoxAnswer none([](CMessageBox* box) { press(box, "No"); });
        // Window 0 is recording by now, so this press means stop. The "No" is only there to close
        // a box that should not appear; the empty list proves that none did.
        QTest::mouseClick(cell->recordButton(), Qt::LeftButton);
        EXPECT_EQ(none.texts, QStringList());
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return !gateway->isRecording(0); }, kRecordWaitMs));
    // The button is polled apart from the library, as it may follow the library's state a little
    // later.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !cell->recordButton()->isChecked(); }));
}

} // namespace
