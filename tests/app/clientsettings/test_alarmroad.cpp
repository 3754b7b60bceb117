// The operator's alarm road through the whole program: log in, set the motion alarm and its
// sound on the alarm configuration page, let an emulated device raise a motion alarm, open the
// alarm list from the desktop tip and work through it. No sound server runs: the sound is asked
// for, the operator is told once that it cannot play, and everything else goes on.
#include "alarmpagesfixture.h"
#include "capplifecycle.h"
#include "capptiming.h"
#include "cdesktopinfotipwidget.h"
#include "cfuncwidgetmanager.h"
#include "cmaintabbar.h"
#include "culpmainwidget.h"
#include "mouse.h"
#include "quiethome.h"

#include <QLabel>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTableView>

namespace {

// The tests start the real program through CAppLifecycle, with this function as its login step: a
// user id above 0 counts as logged in. In the first test an alarm travels from the emulated device
// over a local connection into the alarm list model, and from there to the desktop tip's count,
// the list page and the sound. The second test skips the device and hands records to the model
// manager, as it needs many rows. Much of the state sits in singletons and in the environment,
// which outlive a test, so SetUp() prepares them before the program starts and TearDown() puts
// them back after it has ended.
bool adminLogin()
{
    return CGlobalLogic::instance()->userLogin("admin", "watch", OVK_PLATFORM_LOCAL, nullptr) > 0;
}

class AlarmRoad : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        quietProgramHome(m_home);
        // This has to be in the file before startUp(), and before the settings singletons are
        // reset below.
        QSettings(m_home.filePath("config.ini"), QSettings::IniFormat)
            .setValue("GUI/showwizard", false);
        CAppSettings::resetForTest();
        CGlobalData::instance()->resetForTest();
        // The socket path does not exist, so a PulseAudio client finds no server, even on a
        // machine that runs one. TearDown() unsets the variable for the tests that follow.
        qputenv("PULSE_SERVER", "unix:/nonexistent");
        // The message box singleton outlives the fixture. With m_tipReceiver as its context object
        // the connection ends with the fixture, and the lambda is not called on a destroyed one.
        // It is connected before startUp(), so tips shown while starting are collected too.
        QObject::connect(FancyMessageBox::instance(), &FancyMessageBox::tipShown, &m_tipReceiver,
                         [this](const QString& text) { m_tips << text; });

        DevSimConfig config;
        DevSimDevice device;
        device.analogChannels = 4;
        device.users = {{"admin", "pw", false}};
        config.devices = {device};
        m_sim = std::make_unique<DevSim>(config);
        std::string error;
        ASSERT_TRUE(m_sim->start(&error)) << error;
        m_life.setLoginStep(&adminLogin);
        ASSERT_EQ(m_life.startUp(), CAppLifecycle::Start::Running);
        m_started = true;
    }

    void TearDown() override
    {
        // GoogleTest calls TearDown() even when an assertion ended SetUp() early. The flag limits
        // the shutdown to a program that reached Running, and the device, which may not exist yet,
        // is stopped after the program that talks to it.
        if (m_started)
            m_life.shutDown(0);
        if (m_sim)
            m_sim->stop();
        CSqlLogManager::resetForTest();
        CAppSettings::resetForTest();
        qunsetenv("PULSE_SERVER");
        // The timing object is shared by the whole process, so its search time goes back to the
        // value a newly made CAppTiming has.
        CAppTiming::instance().lanSearchMs = CAppTiming().lanSearchMs;
    }

    CULPMainWidget* window() const { return m_life.mainWindow(); }

    // Null when another kind of page is in front, so callers check the result before using it.
    template <class Page> Page* shownPage() const
    {
        return qobject_cast<Page*>(window()->pageStack()->currentWidget());
    }

    static void doubleClick(QTableView* table, int row, int column)
    {
        const QPoint at = table->visualRect(table->model()->index(row, column)).center();
        sendMouse(table->viewport(), QEvent::MouseButtonPress, at);
        sendMouse(table->viewport(), QEvent::MouseButtonRelease, at);
        sendMouse(table->viewport(), QEvent::MouseButtonDblClick, at);
        sendMouse(table->viewport(), QEvent::MouseButtonRelease, at);
    }

    // The colour the operator sees beside the text of a cell.
    static QColor cellColour(QTableView* table, int row, int column)
    {
        const QRect cell = table->visualRect(table->model()->index(row, column));
        // The point is 6 pixels in from the cell's left edge at half its height. The rectangle and
        // the grabbed image both belong to the viewport, so the coordinates agree as long as the
        // device pixel ratio is 1.
        return table->viewport()->grab().toImage().pixelColor(cell.left() + 6, cell.center().y());
    }

    // Members are destroyed in reverse order, so the home folder, declared first, outlasts the
    // device and the program that use it.
    AppHome m_home;
    std::unique_ptr<DevSim> m_sim;
    CAppLifecycle m_life;
    bool m_started = false;
    QObject m_tipReceiver;
    QStringList m_tips;
};

TEST_F(AlarmRoad, AMotionAlarmReachesTheListOpenedFromTheDesktopTip)
{
    // The spy has to exist before addDevice(), or a quick connection could be signalled before it
    // is watching.
    QueuedSpy connected(CGlobalLogic::instance(), &CGlobalLogic::deviceConnected);
    const int device = CGlobalLogic::instance()->addDevice(
        0, false, "127.0.0.1", m_sim->devicePort(0), QString(), "admin", "pw", "porch", 0);
    ASSERT_GT(device, 0);
    ASSERT_TRUE(connected.waitFor(1));
    // Being connected is not enough: an alarm raised before the device has a listener would reach
    // nobody.
    ASSERT_TRUE(waitFor([&] { return m_sim->state(0).alarmListeners == 1; }));

    window()->onSelectedFuction(CFuncWidgetManager::AlarmConfigPage);
    auto* config = shownPage<CAlarmConfigWidget>();
    ASSERT_NE(config, nullptr);
    CAlarmGlobalConfigWidget* form = config->globalConfig();
    ASSERT_TRUE(form->isVisible());
    QTest::mouseClick(formRow(form, MotionRow).type, Qt::LeftButton);
    QTest::mouseClick(formRow(form, MotionRow).sound, Qt::LeftButton);
    // Without a sound server Play plays nothing and says why.
    QTest::mouseClick(buttonWithText(form, "Play", MotionRow), Qt::LeftButton);
    QTest::mouseClick(buttonWithText(form, "Apply"), Qt::LeftButton);
    EXPECT_EQ(m_tips, QStringList({"Sound Device Unavailable", "Success!"}));

    auto* tip = qobject_cast<CDesktopInfoTipWidget*>(m_life.alarmTip());
    ASSERT_NE(tip, nullptr);
    m_sim->raiseAlarm(0, 2, 4, 0);
    m_sim->raiseAlarm(0, 2, 4, 1);
    // Both alarms come in over the network, so the test waits for them. The stop of the motion is
    // an unprocessed alarm of its own, hence 2.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tip->countLabel()->text() == "2"; }, 20000));
    // The first alarm sound that cannot play says so, in the words Play used; the second is
    // quiet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_tips.size() >= 3; }, 20000));
    EXPECT_EQ(m_tips,
              QStringList({"Sound Device Unavailable", "Success!", "Sound Device Unavailable"}));

    const QPoint centre = tip->rect().center();
    sendMouse(tip, QEvent::MouseButtonPress, centre);
    sendMouse(tip, QEvent::MouseButtonRelease, centre);
    sendMouse(tip, QEvent::MouseButtonDblClick, centre);
    sendMouse(tip, QEvent::MouseButtonRelease, centre);
    EXPECT_EQ(window()->tabBar()->currentId(), CFuncWidgetManager::AlarmListPage);
    auto* list = shownPage<CAlarmInfoWidget>();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    QTableView* table = list->table();
    const QStandardItemModel* rows = CModelManager::instance()->model(CModelManager::AlarmList);
    ASSERT_EQ(rows->rowCount(), 2);
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    // For motion, state 0 gives the "Happen" row and state 1 the "Stop" row, in the order they
    // were raised.
    EXPECT_EQ(rowTexts(rows, 0).mid(0, 3),
              QStringList({"1", "Unprocess", "Motion Detect Happen "}));
    EXPECT_EQ(rowTexts(rows, 1).mid(0, 3), QStringList({"2", "Unprocess", "Motion Detect Stop"}));
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(rowTexts(rows, row).mid(4), QStringList({"porch", "3"})) << row;
        EXPECT_TRUE(rows->item(row, 3)->text().startsWith(today)) << row;
    }
    EXPECT_EQ(list->countButton()->text(), "2/2");
    // The status cell is red while unprocessed and grey once processed. The count button and the
    // tip's label follow the same change: one double click turns 2/2 into 1/2 and the tip's 2 into
    // 1.
    EXPECT_EQ(cellColour(table, 0, 1), QColor(255, 0, 0));

    doubleClick(table, 0, 1);
    EXPECT_EQ(rows->item(0, 1)->text(), "Processed");
    EXPECT_EQ(cellColour(table, 0, 1), QColor(219, 221, 225));
    EXPECT_EQ(list->countButton()->text(), "1/2");
    EXPECT_EQ(tip->countLabel()->text(), "1");
    doubleClick(table, 0, 1);
    EXPECT_EQ(rows->item(0, 1)->text(), "Unprocess");
    EXPECT_EQ(cellColour(table, 0, 1), QColor(255, 0, 0));
    EXPECT_EQ(list->countButton()->text(), "2/2");
    // Column 3 holds the time; a double click there leaves status and counts alone.
    doubleClick(table, 0, 3);
    EXPECT_EQ(rows->item(0, 1)->text(), "Unprocess");
    EXPECT_EQ(list->countButton()->text(), "2/2");

    QTest::mouseClick(list->countButton(), Qt::LeftButton);
    EXPECT_EQ(list->countButton()->text(), "0/2");
    EXPECT_EQ(tip->countLabel()->text(), "0");
    QTest::mouseClick(list->clearButton(), Qt::LeftButton);
    EXPECT_EQ(list->countButton()->text(), "0/0");
    EXPECT_EQ(rows->rowCount(), 0);

    m_sim->raiseAlarm(0, 2, 4, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows->rowCount() == 1; }, 20000));
    EXPECT_EQ(rows->item(0, 0)->text(), "1");
    EXPECT_EQ(list->countButton()->text(), "1/1");
    // A tip the later alarms asked for would be handed over by now.
    QCoreApplication::processEvents();
    // Two in all: one from Play and one from the first alarm. Neither the second alarm nor this
    // one, raised after the list was cleared, adds another.
    EXPECT_EQ(m_tips.count("Sound Device Unavailable"), 2);
}

// A long list opened from the tip shows its newest alarm, the one the tip told of; so does the
// list opened again from the tip after the operator scrolled it back and left it, once more alarms
// came.
TEST_F(AlarmRoad, TheListOpenedFromTheTipShowsItsNewestAlarm)
{
    CModelManager* models = CModelManager::instance();
    const QStandardItemModel* rows = models->model(CModelManager::AlarmList);
    auto* tip = qobject_cast<CDesktopInfoTipWidget*>(m_life.alarmTip());
    ASSERT_NE(tip, nullptr);
    const auto openFromTip = [&] {
        const QPoint centre = tip->rect().center();
        sendMouse(tip, QEvent::MouseButtonPress, centre);
        sendMouse(tip, QEvent::MouseButtonRelease, centre);
        sendMouse(tip, QEvent::MouseButtonDblClick, centre);
        sendMouse(tip, QEvent::MouseButtonRelease, centre);
        return shownPage<CAlarmInfoWidget>();
    };
    // Whether the newest row stands wholly in the list's view.
    const auto newestInView = [&](QTableView* table) {
        // The newest alarm is the last row. With no rows the index is invalid and its rectangle
        // empty, which counts as not in view.
        const QRect newest = table->visualRect(rows->index(rows->rowCount() - 1, 0));
        return !newest.isEmpty() && table->viewport()->rect().contains(newest);
    };
    // The list is not cleared between the openings, so the second adds its 8 alarms below the
    // first 94. It also starts from a list that was scrolled to the top and hidden.
    const struct
    {
        int alarms; // raised before the list is opened
        bool scrolledBack;
    } openings[] = {{94, true}, {8, false}};
    for (const auto& opening : openings) {
        SCOPED_TRACE(opening.alarms);
        for (int i = 0; i < opening.alarms; ++i) {
            OVK_LogInfo alarm = alarmRecord(OVK_ALARM_MOTION, i % 2);
            // The remainder keeps the seconds within 0 to 59, so they do not rise all the way:
            // alarm 59 has second 59, but the last of the 94, number 93, has second 33. The newest
            // is therefore told by row order, not by time.
            alarm.second = i % 60;
            models->onAlarmInfo(alarm);
        }
        CAlarmInfoWidget* list = openFromTip();
        ASSERT_NE(list, nullptr);
        QTableView* table = list->table();
        ASSERT_TRUE(QTest::qWaitFor([&] { return newestInView(table); }, 20000))
            << table->verticalScrollBar()->value() << " of "
            << table->verticalScrollBar()->maximum();
        // Were the whole list to fit the view, the newest row would be visible without any
        // scrolling and the check above would prove nothing.
        EXPECT_GT(table->verticalScrollBar()->maximum(), 0);
        EXPECT_EQ(table->verticalScrollBar()->value(), table->verticalScrollBar()->maximum());
        if (opening.scrolledBack) {
            table->scrollToTop();
            window()->onSelectedFuction(CFuncWidgetManager::AlarmConfigPage);
            // The page must really have been left, so that the next double click on the tip shows
            // it anew.
            ASSERT_FALSE(list->isVisible());
        }
    }
}

} // namespace
