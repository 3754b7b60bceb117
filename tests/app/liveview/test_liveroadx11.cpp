// The operator's road through the program's own windows on a private X server: the login
// dialog, the home page's "Monitor", the live page's tree with its double clicks and menus, the
// grid's pictures, against emulated devices and the real library.
#include "apphome.h"
#include "boxanswer.h"
#include "capplifecycle.h"
#include "cappsettings.h"
#include "capptiming.h"
#include "cdisplaywidget.h"
#include "cfuncwidgetmanager.h"
#include "chomewidget.h"
#include "clogindlg.h"
#include "cmaintabbar.h"
#include "crealplaywidget.h"
#include "csqllogmanager.h"
#include "culpmainwidget.h"
#include "cvideowidget.h"
#include "cvideownd.h"
#include "cvtoolbtnpanel.h"
#include "fancymessagebox.h"
#include "qsubwidget.h"
#include "quiethome.h"
#include "treefixture.h"
#include "xdisplay.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QRect>
#include <QStackedLayout>
#include <QToolButton>

namespace {

constexpr int kVideoWaitMs = 30000;
// The device's answer to a reboot request, and an error word it can give instead.
constexpr int kRebootRequest = 13;
constexpr int32_t kRebootRefused = -11404;

// Packs a window's contents as the grid reports them: the channel from bit 24 up, the device below
// it. Device 5 with channel 2 gives 33554432 + 5 = 33554437. Channel 0 leaves the bare device
// number, so it differs from 0, the value of an empty window, only because device numbers start
// above 0.
int binding(int device, int channel)
{
    return channel << 24 | device;
}

// The view's state, which Qt keeps to its subclasses: a tree that animates an expansion takes
// no clicks until it is done.
struct ViewState : QAbstractItemView
{
    // Naming the protected state() through the subclass is allowed, and the resulting member
    // pointer belongs to QAbstractItemView, so it can be called on a view that is no ViewState.
    // NoState also rules out dragging and editing.
    static bool still(const QAbstractItemView* view)
    {
        return (view->*(&ViewState::state))() == NoState;
    }
};

// Types the administrator into the login dialog once it shows and presses its "OK".
class LoginOperator : public QObject
{
public:
    // Has to be constructed before startUp(), which does not return until the login is over. The
    // timer fires from the event loop that runs in the meantime.
    LoginOperator()
    {
        m_poll.setInterval(5);
        connect(&m_poll, &QTimer::timeout, this, [this] {
            CLoginDlg* dialog = nullptr;
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* login = qobject_cast<CLoginDlg*>(widget); login && login->isVisible())
                    dialog = login;
            }
            if (!dialog)
                return;
            // Stopped before the typing and the click, so that an event loop running inside them
            // cannot enter this handler a second time.
            m_poll.stop();
            seen = true;
            for (const auto& [name, text] :
                 {std::pair{"UserName", "admin"}, {"Password", "watch"}}) {
                auto* field = dialog->findChild<QLineEdit*>(QLatin1String(name));
                // Typed keys are added to what a field already holds, so a remembered name would
                // be joined with the new one.
                field->clear();
                QTest::keyClicks(field, QLatin1String(text));
            }
            for (QToolButton* button : dialog->findChildren<QToolButton*>()) {
                if (button->text() == QLatin1String("OK"))
                    QTest::mouseClick(button, Qt::LeftButton);
            }
        });
        m_poll.start();
    }
    // Lets the caller tell a login through the dialog from a start that never showed one.
    bool seen = false;

private:
    QTimer m_poll;
};

// Starts the whole program for each test, logs in through the dialog and opens the first live
// page. The tests then act through clicks and menus and check three sides: the program's state,
// the emulated device and the pixels of the X windows.
class LiveRoadOnX : public testing::Test
{
protected:
    // The values are indexes into the emulator's device list, so their order has to match the
    // order in which SetUp adds the devices.
    enum Sim
    {
        A, // four channels
        B  // one channel
    };

    void SetUp() override
    {
        // A skip leaves SetUp at once, but TearDown still runs; hence its checks of m_started and
        // m_sim.
        if (!testDisplay().display())
            GTEST_SKIP() << "no X server";
        ASSERT_TRUE(m_home.isValid());
        quietProgramHome(m_home);
        // The settings and the global data are shared by the whole process and would carry over
        // from the test before, so they are reset ahead of the start.
        CAppSettings::resetForTest();
        CGlobalData::instance()->resetForTest();
        DevSimConfig config;
        // The number is the list's size before the push: the four-channel device becomes "SN0"
        // with a MAC ending in 10, the one-channel device "SN1" with one ending in 11.
        for (int channels : {4, 1}) {
            const std::string n = std::to_string(config.devices.size());
            config.devices.push_back({.serial = "SN" + n,
                                      .deviceType = channels == 1 ? 2 : 0,
                                      .analogChannels = channels,
                                      .users = {{"admin", "pw", false}},
                                      .mac = "00:11:22:33:44:1" + n});
        }
        m_sim = std::make_unique<DevSim>(config);
        std::string error;
        ASSERT_TRUE(m_sim->start(&error)) << error;

        {
            // The scope ends the operator, and its timer, as soon as the login is done.
            LoginOperator login;
            ASSERT_EQ(m_life.startUp(), CAppLifecycle::Start::Running);
            ASSERT_TRUE(login.seen);
        }
        m_started = true;
        // The receiver is the connection's context object: the connection ends with the fixture,
        // so the next test's tips do not reach this one's list.
        QObject::connect(FancyMessageBox::instance(), &FancyMessageBox::tipShown, &m_tipReceiver,
                         [this](const QString& text) { m_tips.append(text); });
        m_page = pressMonitor();
        ASSERT_TRUE(m_page);
        // The first live page has tab id 2; the next one opened gets 3.
        ASSERT_EQ(window()->tabBar()->currentId(), 2);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
    }

    void TearDown() override
    {
        // The program shuts down while the emulator still runs, and the shared objects are reset
        // only after that. The emulator stops last.
        if (m_started)
            m_life.shutDown(0);
        CSqlLogManager::resetForTest();
        CAppSettings::resetForTest();
        CGlobalData::instance()->resetForTest();
        // The timing object outlives the test, so its search time is put back to what a freshly
        // made CAppTiming holds.
        CAppTiming::instance().lanSearchMs = CAppTiming().lanSearchMs;
        if (m_sim)
            m_sim->stop();
    }

    CULPMainWidget* window() { return m_life.mainWindow(); }

    // The home page's "Monitor" button: the next free live page, now in front.
    CRealPlayWidget* pressMonitor()
    {
        window()->onSelectedFuction(0);
        for (QToolButton* button :
             window()->homeWidget()->findChildren<QToolButton*>("PannelButton")) {
            if (button->text() == "Monitor")
                QTest::mouseClick(button, Qt::LeftButton);
        }
        // The cast gives null when the click brought no live page to the front; the callers assert
        // on that.
        auto* page = qobject_cast<CRealPlayWidget*>(window()->pageStack()->currentWidget());
        if (page) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(page));
        }
        return page;
    }

    // Adds the device as the device manager does and waits until the tree shows it connected
    // with its channels.
    int addDevice(Sim sim, const char* name)
    {
        // The port alone selects the emulated device, since both listen on the local host. The
        // user and password have to match those in SetUp's configuration.
        const int id =
            CGlobalLogic::instance()->addDevice(0, false, "127.0.0.1", m_sim->devicePort(sim),
                                                QString(), "admin", "pw", name, OVK_VENDOR_NATIVE);
        // A failure here does not stop the test: the number is returned all the same and the later
        // checks run with it.
        EXPECT_GT(id, 0);
        EXPECT_TRUE(connected(sim, id)) << name;
        return id;
    }

    bool connected(Sim sim, int id)
    {
        // The one-channel device has no channel rows below it in the tree, so its row counts as
        // complete with 0 children.
        const int channels = sim == A ? 4 : 0;
        return QTest::qWaitFor(
            [&] {
                // Looked up again at each poll, as the row may not exist yet when the waiting
                // starts.
                QStandardItem* item =
                    CModelManager::instance()->deviceItem(CModelManager::DeviceTree, id);
                return item && item->data(CModelManager::ConnectedRole).toInt() == 1 &&
                       item->rowCount() == channels;
            },
            60000);
    }

    static CDisplayWidget* grid(CRealPlayWidget* page)
    {
        return page->findChild<CDisplayWidget*>();
    }
    static CDeviceTreeView* view(CRealPlayWidget* page)
    {
        return page->findChild<CDeviceTreeWidget*>()->tree()->view();
    }

    // The rows belong to one model shared by the live pages, so the same item can be clicked in
    // the tree of either page.
    static QStandardItem* deviceRow(int device)
    {
        return CModelManager::instance()->deviceItem(CModelManager::DeviceTree, device);
    }
    static QStandardItem* channelRow(int device, int channel)
    {
        return CModelManager::instance()->channelItem(CModelManager::DeviceTree, device, channel,
                                                      CModelManager::ChannelItem);
    }

    // A point on the row's text, right of its check area, once the tree is still.
    static QPoint onText(CRealPlayWidget* page, QStandardItem* item)
    {
        CDeviceTreeView* v = view(page);
        // The order matters: a row under a collapsed parent has no rectangle, scrolling moves the
        // rows, and a position read during the animation would be out of date at the click.
        v->expandAll();
        v->scrollTo(item->index());
        EXPECT_TRUE(QTest::qWaitFor([&] { return ViewState::still(v); }));
        const QRect rect = v->visualRect(item->index());
        // The point lies 15 pixels past the check area, where a click is meant for the row and not
        // for its check box.
        return {rect.left() + CDeviceTreeView::kCheckAreaWidth + 15, rect.center().y()};
    }

    static void doubleClick(CRealPlayWidget* page, QStandardItem* item)
    {
        // The point is taken once for all four events. Qt delivers a double click as press,
        // release, double click, release: the second press is replaced by the double click event.
        const QPoint at = onText(page, item);
        QWidget* viewport = view(page)->viewport();
        sendMouse(viewport, QEvent::MouseButtonPress, at);
        sendMouse(viewport, QEvent::MouseButtonRelease, at);
        sendMouse(viewport, QEvent::MouseButtonDblClick, at);
        sendMouse(viewport, QEvent::MouseButtonRelease, at);
    }

    // The row's context menu, answered with the entry of that text.
    void menuEntry(CRealPlayWidget* page, QStandardItem* item, const QString& text)
    {
        // The answer is set before the click, because the menu can open and wait for a choice
        // while the mouse event is still being sent.
        m_menus.choose(text);
        const QPoint at = onText(page, item);
        QWidget* viewport = view(page)->viewport();
        sendMouse(viewport, QEvent::MouseButtonPress, at, Qt::RightButton);
        sendMouse(viewport, QEvent::MouseButtonRelease, at, Qt::RightButton);
        const auto entries = m_menus.take();
        // Without a menu there are no entries to search. The assertion leaves only this helper,
        // and the calling test goes on.
        ASSERT_TRUE(entries.has_value()) << qPrintable(text);
        // Checks that the menu really offered the entry, not merely that some menu came up.
        EXPECT_TRUE(std::any_of(entries->begin(), entries->end(), [&](const MenuEntry& e) {
            return e.text == text;
        })) << qPrintable(text);
    }

    static void split(CRealPlayWidget* page, int count)
    {
        auto* panel = page->findChild<CVToolBtnPanel*>();
        // The buttons' ids are the window counts. A group without that id returns null and is
        // passed over, so the caller needs no knowledge of which group holds the count.
        for (QButtonGroup* group : panel->findChildren<QButtonGroup*>()) {
            if (QAbstractButton* button = group->button(count))
                QTest::mouseClick(button, Qt::LeftButton);
        }
        EXPECT_EQ(page->windowMode(), count);
    }

    // A left click on the cell's picture area, as the operator picks a window.
    static void clickCell(CRealPlayWidget* page, int index)
    {
        CVideoWnd* wnd = grid(page)->videoWnd();
        // The click goes to the surface widget inside the cell, found through the window that is
        // at that place in the grid now.
        QSubWidget* surface = wnd->widgetOf(wnd->windowAt(index))->surface();
        const QPoint centre = surface->rect().center();
        sendMouse(surface, QEvent::MouseButtonPress, centre);
        sendMouse(surface, QEvent::MouseButtonRelease, centre);
    }

    // Read anew at each call instead of being kept, so a check does not depend on an earlier
    // handle.
    static Window target(CRealPlayWidget* page, int index)
    {
        CVideoWnd* wnd = grid(page)->videoWnd();
        return windowOf(wnd->widgetOf(wnd->windowAt(index))->renderHandle());
    }

    // The window's render target is on screen and shows one picture, then another.
    static bool moving(CRealPlayWidget* page, int index)
    {
        // 0 stands for no picture yet. With readings of 0, 0, 7, 7, 9 the 7 becomes the first
        // picture and only the 9 ends the wait, so a single frozen frame does not count as video.
        uint64_t first = 0;
        return QTest::qWaitFor(
            [&] {
                QRect place;
                bool viewable = false;
                const Window w = target(page, index);
                // A target without geometry, or one that is not viewable, is asked again at the
                // next poll; its picture is not read.
                if (!xGeometry(w, &place, &viewable) || !viewable)
                    return false;
                const uint64_t now = testDisplay().picture(w);
                if (first == 0)
                    first = now;
                return now != 0 && now != first;
            },
            kVideoWaitMs);
    }

    // A value of 0 waits for the window to become empty.
    static bool shows(CRealPlayWidget* page, int index, int value)
    {
        return QTest::qWaitFor([&] { return grid(page)->boundValue(index) == value; }, 20000);
    }

    // A missing row counts as not live, so a negated check also passes when the row is gone.
    static bool live(int device, int channel)
    {
        QStandardItem* item = channelRow(device, channel);
        return item && item->data(CModelManager::LiveRole).toInt() == 1;
    }

    // Looks through the tips collected since the list was last cleared, so a tip that came before
    // the call counts too. The text has to match in full.
    bool tipShown(const QString& text)
    {
        return QTest::qWaitFor([&] { return m_tips.contains(text); }, 20000);
    }

    // Members are destroyed in reverse order, so the home folder outlives the emulator and the
    // program object declared after it.
    AppHome m_home;
    std::unique_ptr<DevSim> m_sim;
    CAppLifecycle m_life;
    bool m_started = false;
    // Not owned here: the page sits in the main window's page stack.
    CRealPlayWidget* m_page = nullptr;
    MenuProbe m_menus;
    QObject m_tipReceiver;
    QStringList m_tips;
};

} // namespace

// With 64 windows the indexes run from 0 to 63. Starting at 62, a device of four channels finds
// room for two: channel 0 goes to 62, channel 1 to 63, and channels 2 and 3 stay closed.
TEST_F(LiveRoadOnX, ADoubleClickPlaysAndTheDeviceMenuOpensUpToThePagesLastWindow)
{
    const int a = addDevice(A, "A");
    doubleClick(m_page, channelRow(a, 0));
    EXPECT_TRUE(moving(m_page, 0));
    EXPECT_EQ(grid(m_page)->boundValue(0), binding(a, 0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return live(a, 0); }));
    // Playing into window 0 moved the active window on to the next one.
    EXPECT_EQ(m_page->activeWindow(), 1);

    split(m_page, 64);
    clickCell(m_page, 62);
    EXPECT_EQ(m_page->activeWindow(), 62);
    menuEntry(m_page, deviceRow(a), "OpenAll By Main Stream");
    EXPECT_TRUE(shows(m_page, 62, binding(a, 0)));
    EXPECT_TRUE(shows(m_page, 63, binding(a, 1)));
    EXPECT_TRUE(moving(m_page, 63));
    // The device's channels left the window they played in, and none went past window 63.
    EXPECT_TRUE(shows(m_page, 0, 0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return live(a, 0) && live(a, 1); }));
    EXPECT_FALSE(live(a, 2));
    EXPECT_FALSE(live(a, 3));
    // Window numbers run on across the pages, so 64 is the first window of the second live page.
    // The opening must not spill over into it.
    EXPECT_FALSE(CGlobalLogic::instance()->isWindowPlaying(64));

    menuEntry(m_page, deviceRow(a), "CloseAll Channels");
    EXPECT_TRUE(shows(m_page, 62, 0));
    EXPECT_TRUE(shows(m_page, 63, 0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !live(a, 0) && !live(a, 1); }));
}

// A channel plays in one window of the whole program, not in one for each page: opening it
// elsewhere empties the window it had.
TEST_F(LiveRoadOnX, AChannelPlayingOnTheSecondPageMovesToTheFirstOne)
{
    const int a = addDevice(A, "A");
    CRealPlayWidget* first = m_page;
    CRealPlayWidget* second = pressMonitor();
    ASSERT_TRUE(second);
    ASSERT_NE(second, first);
    EXPECT_EQ(window()->tabBar()->currentId(), 3);
    doubleClick(second, channelRow(a, 2));
    EXPECT_TRUE(moving(second, 0));
    // The second page's window at index 0 has the program-wide number 64, after the first page's 0
    // to 63.
    EXPECT_TRUE(CGlobalLogic::instance()->isWindowPlaying(64));

    // Back on the first page the channel's menu opens it there: it leaves the second page.
    window()->onSelectedFuction(2);
    // The first page has to be in front again before its tree gets clicks.
    ASSERT_EQ(window()->pageStack()->currentWidget(), first);
    menuEntry(first, channelRow(a, 2), "Main Stream");
    EXPECT_TRUE(moving(first, 0));
    EXPECT_EQ(grid(first)->boundValue(0), binding(a, 2));
    EXPECT_TRUE(shows(second, 0, 0));
    EXPECT_FALSE(CGlobalLogic::instance()->isWindowPlaying(64));
}

TEST_F(LiveRoadOnX, TalkRebootAndTimeSyncFromTheDeviceMenu)
{
    const int a = addDevice(A, "A");
    const int b = addDevice(B, "B");
    // Reads the emulator's own count, so the checks show what reached the device and not just what
    // the program believes.
    auto talks = [&](Sim sim) { return m_sim->talk().state(sim).talks; };

    menuEntry(m_page, deviceRow(a), "Talk");
    EXPECT_TRUE(QTest::qWaitFor([&] { return talks(A) == 1; }));
    menuEntry(m_page, deviceRow(b), "Talk");
    // One talk at a time: starting it on the second device ends it on the first.
    EXPECT_TRUE(QTest::qWaitFor([&] { return talks(A) == 0 && talks(B) == 1; }));
    // The same entry acts as a switch, so choosing it again on the talking device ends the talk.
    menuEntry(m_page, deviceRow(b), "Talk");
    EXPECT_TRUE(QTest::qWaitFor([&] { return talks(B) == 0; }));
    menuEntry(m_page, deviceRow(a), "Talk");
    // Chosen again without waiting for the first talk to start; the pair still has to end with no
    // device talking, which the program reports as -1.
    menuEntry(m_page, deviceRow(a), "Talk");
    EXPECT_TRUE(QTest::qWaitFor([&] { return talks(A) == 0; }));
    EXPECT_EQ(CGlobalData::instance()->talkingDevice(), -1);

    // Counted from here on, since the device's time may have been set before.
    const int timeSets = m_sim->state(A).timeSets;
    menuEntry(m_page, deviceRow(a), "Sync The System Time");
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_sim->state(A).timeSets == timeSets + 1; }));

    {
        // The answer has to be in place before the entry is chosen, and the scope removes it
        // before the next menu.
        BoxAnswer escape(&pressEscape);
        menuEntry(m_page, deviceRow(a), "Reboot Device");
        EXPECT_TRUE(escape.texts.contains("Are you sure to restart device:A ?"));
    }
    // The time set after the question travels the same road, so the reboot would be seen.
    menuEntry(m_page, deviceRow(a), "Sync The System Time");
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_sim->state(A).timeSets == timeSets + 2; }));
    EXPECT_EQ(m_sim->state(A).reboots, 0);

    // Made before the reboot, so that the device's return is recorded however soon it comes.
    QueuedSpy back(CGlobalLogic::instance(), &CGlobalLogic::deviceConnected);
    {
        BoxAnswer yes([](CMessageBox* box) { press(box, "Yes"); });
        menuEntry(m_page, deviceRow(a), "Reboot Device");
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_sim->state(A).reboots == 1; }));
    EXPECT_TRUE(tipShown("Reboot device success"));

    // A device that refuses the reboot, once it is back: the tip tells so.
    ASSERT_TRUE(back.waitFor(1, 60000));
    // Emptied so that the first tip in the list belongs to the refused reboot and not to the
    // successful one.
    m_tips.clear();
    // Set only after the device is back and before the request is sent, because it applies to the
    // next request of that kind.
    m_sim->failNext(kRebootRequest, kRebootRefused);
    {
        BoxAnswer yes([](CMessageBox* box) { press(box, "Yes"); });
        menuEntry(m_page, deviceRow(a), "Reboot Device");
    }
    // Only the start of the tip is compared; the rest of its text is left open. On a failure the
    // collected tips are printed.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !m_tips.isEmpty() && m_tips.first().startsWith("Reboot error,"); }, 20000))
        << m_tips.join('|').toStdString();
}
