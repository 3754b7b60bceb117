// The live-view page over the real library and emulated devices: the stream it picks, the
// windows a channel or a device opens in, the PTZ codes, views, talk and reboot.
#include "boxanswer.h"
#include "cappsettings.h"
#include "cdisplaywidget.h"
#include "cfuncwidgetmanager.h"
#include "crealplaywidget.h"
#include "cvideownd.h"
#include "ptzlog.h"
#include "qsubwidget.h"
#include "queuedspy.h"
#include "treefixture.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QToolButton>
#include <cstring>

namespace {

// Packs a channel into the bits from 24 up and the device id into the 24 below, the form in which
// the grid reports what a window shows. Device 5, channel 2 gives 2 << 24 | 5 = 33554437. Channel
// 0 leaves the bare device id, so a value of 0 can stand for an idle window only while device ids
// are above zero.
int binding(int device, int channel)
{
    return channel << 24 | device;
}

// Builds live pages over the base fixture's gateway and emulated devices. A test drives a page
// through its slots, then reads the outcome from the grid, the channel items of the tree or the
// emulated device. Windows have two numbers: the grid index, which starts at 0 on each page, and
// the page-wide number, which starts at firstWindow(). Mixing them up goes unnoticed on page 0 and
// fails on the others.
class RealPlayPage : public DeviceTreeFixture
{
protected:
    void TearDown() override
    {
        // The pages must go before the base fixture takes down what they work on. Left to the
        // destructor of m_pages, they would outlive the base TearDown().
        m_pages.clear();
        DeviceTreeFixture::TearDown();
    }

    CRealPlayWidget* page(int firstWindow)
    {
        // With a null parent the vector is the only owner. Adding a page may move the unique_ptrs
        // but not the widgets, so pointers returned earlier stay valid until TearDown().
        m_pages.push_back(std::make_unique<CRealPlayWidget>(nullptr, firstWindow));
        CRealPlayWidget* p = m_pages.back().get();
        p->resize(1000, 700);
        p->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(p));
        return p;
    }

    static CDisplayWidget* grid(CRealPlayWidget* page)
    {
        return page->findChild<CDisplayWidget*>();
    }

    // Makes the window at the grid index active as a click on it does.
    static void activate(CRealPlayWidget* page, int index)
    {
        // The index counts within the grid while the page reports its own numbers: on a page that
        // starts at 64, index 1 becomes active window 65.
        CVideoWnd* wnd = grid(page)->videoWnd();
        wnd->SetActiveWnd(wnd->windowAt(index), true);
        EXPECT_EQ(page->activeWindow(), page->firstWindow() + index);
    }

    // Writes the switch into the settings file of the user admin. An invalid QVariant removes the
    // key, which is how a row asks for the behaviour without any setting. The local QSettings
    // writes its changes out when it is destroyed, so the file is up to date once this returns.
    void setAutoStream(const QVariant& on)
    {
        const QString file = CAppSettings::userSettingsFile(QStringLiteral("admin"));
        ASSERT_FALSE(file.isEmpty());
        // QSettings can only create the file in a folder that can be reached, and a fresh user may
        // not have one yet.
        QDir().mkpath(QFileInfo(file).path());
        QSettings settings(file, QSettings::IniFormat);
        if (on.isValid())
            settings.setValue("Monitor/AutoStream", on);
        else
            settings.remove("Monitor/AutoStream");
    }

    // Waits until the grid shows the binding at the index (0: idle).
    bool shows(CRealPlayWidget* page, int index, int value)
    {
        return settle([&] { return grid(page)->boundValue(index) == value; });
    }

    bool live(int device, int channel)
    {
        // The item is looked up anew at each call, since polling may span changes of the tree. A
        // missing item counts as not live, so a negative check also passes when the channel is not
        // in the tree at all.
        QStandardItem* item =
            m_manager->channelItem(CM::DeviceTree, device, channel, CM::ChannelItem);
        return item && item->data(CM::LiveRole).toInt() == 1;
    }

    // A tour project of four windows that binds none.
    void storeTour()
    {
        OVK_ProjectInfo project;
        std::strncpy(project.Name, "Round", sizeof project.Name - 1);
        project.StayTime = 10;
        project.WindowMode = 4;
        ASSERT_GT(m_gateway->appendTourProject(&project), 0);
    }

    // Owns every page a test makes, until TearDown() clears it.
    std::vector<std::unique_ptr<CRealPlayWidget>> m_pages;
};

} // namespace

TEST_F(RealPlayPage, StreamFollowsTheAutomaticSettingAndTheWindows)
{
    CRealPlayWidget* p = page(64);
    // With the setting absent or false the requested stream comes back unchanged. With it on, up
    // to four windows give 0, nine or more give 1, and six or eight give 0 only while the page's
    // first window is active. Each row with the setting on asks for the opposite of what it
    // expects, so handing back the request cannot pass.
    const struct
    {
        QVariant autoStream;
        int windows;
        bool firstActive;
        int requested;
        int expected;
    } rows[] = {
        {QVariant(), 9, false, 0, 0}, {QVariant(), 4, true, 1, 1}, {false, 9, false, 0, 0},
        {false, 4, true, 1, 1},       {true, 1, false, 1, 0},      {true, 4, true, 1, 0},
        {true, 4, false, 1, 0},       {true, 6, true, 1, 0},       {true, 6, false, 0, 1},
        {true, 8, true, 1, 0},        {true, 8, false, 0, 1},      {true, 9, true, 0, 1},
        {true, 9, false, 0, 1},       {true, 16, true, 0, 1},      {true, 64, false, 0, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.autoStream.toString().toStdString() << " "
                                        << row.windows << " windows, first active "
                                        << row.firstActive << ", asked " << row.requested);
        // One page serves all rows and was built before the first of them, so a setting read only
        // in the constructor would fail here.
        setAutoStream(row.autoStream);
        p->setWindowMode(row.windows);
        ASSERT_EQ(p->windowMode(), row.windows);
        // 64 is this page's first window and 65 its second. In the row with a single window 65
        // becomes active although the grid shows only 64, and the answer is still 0.
        p->setActiveWindow(row.firstActive ? 64 : 65);
        EXPECT_EQ(p->selectStream(row.requested), row.expected);
    }
}

TEST_F(RealPlayPage, ActiveWindowNeverGoesBelowThePagesFirst)
{
    CRealPlayWidget* p = page(128);
    EXPECT_EQ(p->activeWindow(), 128);
    EXPECT_EQ(p->firstWindow(), 128);
    EXPECT_EQ(p->ptzSpeed(), 5);
    // 3 lies below the page's first window, so 128 stays active. There is no matching upper limit:
    // 200 is index 72 of this page and is taken as given.
    p->setActiveWindow(3);
    EXPECT_EQ(p->activeWindow(), 128);
    p->setActiveWindow(200);
    EXPECT_EQ(p->activeWindow(), 200);
}

TEST_F(RealPlayPage, ChannelOpensInTheActiveWindowAndTheNextBecomesActive)
{
    const int device = addConnected(0, Recorder, "R");
    CRealPlayWidget* second = page(64);
    CRealPlayWidget* first = page(0);
    ASSERT_EQ(second->activeWindow(), 64);

    second->onRealPlay(device, 1, 0);
    ASSERT_TRUE(shows(second, 0, binding(device, 1)));
    // Moving on after an open keeps the next channel from replacing the one just opened.
    EXPECT_EQ(second->activeWindow(), 65);

    // The same channel on the other page leaves the first one.
    first->onRealPlay(device, 1, 0);
    ASSERT_TRUE(shows(first, 0, binding(device, 1)));
    EXPECT_TRUE(shows(second, 0, 0));
    EXPECT_EQ(first->activeWindow(), 1);

    // After the last shown window the first one is next.
    activate(first, 3);
    // A new page has four windows, so index 3 is the last one shown and the next active window
    // wraps to 0 instead of going on to 4.
    first->onRealPlay(device, 2, 0);
    ASSERT_TRUE(shows(first, 3, binding(device, 2)));
    EXPECT_EQ(first->activeWindow(), 0);

    // Stopping goes by device and channel, so it finds window 3 although window 0 is the active
    // one by now.
    first->onStopRealPlay(device, 2);
    EXPECT_TRUE(shows(first, 3, 0));
    EXPECT_TRUE(settle([&] { return !live(device, 2); }));
}

TEST_F(RealPlayPage, OpenAllStopsAtThePagesLastWindowAndCloseAllClosesThem)
{
    const int device = addConnected(0, Recorder, "R");
    CRealPlayWidget* p = page(0);
    p->setWindowMode(64);
    // Starting at index 62 of 64 leaves room for two channels: channel 0 goes to 62, channel 1 to
    // 63, and channels 2 and 3 find no window, as opening does not wrap round to index 0.
    activate(p, 62);
    p->onPlayDevice(device, 1);
    ASSERT_TRUE(shows(p, 62, binding(device, 0)));
    ASSERT_TRUE(shows(p, 63, binding(device, 1)));
    EXPECT_TRUE(settle([&] { return live(device, 0) && live(device, 1); }));
    // These checks do not wait, so they come after channels 0 and 1 are live. Directly after the
    // call they would hold before anything had opened.
    EXPECT_FALSE(live(device, 2));
    EXPECT_FALSE(live(device, 3));

    p->onStopDevice(device);
    EXPECT_TRUE(shows(p, 62, 0));
    EXPECT_TRUE(shows(p, 63, 0));
}

TEST_F(RealPlayPage, CloseButtonMakesItsWindowActiveAndStopsIt)
{
    const int device = addConnected(0, Recorder, "R");
    CRealPlayWidget* p = page(64);
    p->onRealPlay(device, 0, 0);
    ASSERT_TRUE(shows(p, 0, binding(device, 0)));
    // The slot takes the page-wide number, 64, not grid index 0. The open before it left 65
    // active, so finding 64 active afterwards is the work of this call.
    p->onStopVideo(64);
    EXPECT_EQ(p->activeWindow(), 64);
    EXPECT_TRUE(shows(p, 0, 0));
}

TEST_F(RealPlayPage, ActiveWindowSelectsItsChannelInTheTree)
{
    const int device = addConnected(0, Recorder, "R");
    CRealPlayWidget* p = page(0);
    QSignalSpy selected(p, &CRealPlayWidget::emitSelectDeviceChannel);
    p->onRealPlay(device, 3, 0);
    ASSERT_TRUE(shows(p, 0, binding(device, 3)));
    // Window 2 is idle and has no channel to select. The spy has been listening since before the
    // open, so the empty list also shows that opening a channel selects nothing by itself.
    p->onActiveWnd(2);
    EXPECT_EQ(p->activeWindow(), 2);
    EXPECT_TRUE(selected.isEmpty());
    p->onActiveWnd(0);
    EXPECT_EQ(p->activeWindow(), 0);
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0), (QVariantList{qlonglong(device), 3}));
}

TEST_F(RealPlayPage, PtzCodesBecomeCommandsForTheActiveWindow)
{
    const int device = addConnected(0, Recorder, "R");
    CRealPlayWidget* p = page(0);
    p->onRealPlay(device, 2, 0);
    ASSERT_TRUE(shows(p, 0, binding(device, 2)));
    // The open moved the active window on to 1, and PTZ commands go to the channel of the active
    // window.
    activate(p, 0);
    // Eleven codes go in and five commands come out. State 1 starts a move and arrives as stop
    // flag 0; state 0 arrives as flag 1. Code 23 sends nothing but sets the speed from its state:
    // after {23, 3} the direction 7 travels with speed 3, and after {23, 6} the direction 2 with
    // speed 6. Codes 14, 22, 24 and -1 send nothing.
    const struct
    {
        int code;
        int state;
    } sent[] = {{0, 1},  {0, 0}, {14, 1}, {22, 1}, {24, 1}, {-1, 1},
                {23, 3}, {7, 1}, {13, 0}, {23, 6}, {2, 0}};
    for (const auto& row : sent)
        p->onPTZControl(row.code, row.state);
    EXPECT_EQ(p->ptzSpeed(), 6);
    // command, stop flag, and the speed of the direction commands (-1: zoom, focus, iris)
    const std::vector<std::array<int, 3>> expected = {
        {0, 0, 5}, {0, 1, 5}, {7, 0, 3}, {13, 1, -1}, {2, 1, 6}};
    std::vector<std::array<int, 3>> taken;
    EXPECT_TRUE(settle([&] {
        // Each poll reads the whole log again, so without the clear the same commands would pile
        // up.
        taken.clear();
        for (const DevSimPtzCommand& c : m_sim->ptzLog().ptzCommands(Recorder)) {
            EXPECT_EQ(c.channel, 2);
            taken.push_back({c.command, c.flag, c.command <= 7 ? c.p0 : -1});
        }
        // Waiting for at least the expected number lets a surplus command end the wait and then
        // fail the exact comparison below.
        return taken.size() >= expected.size();
    }));
    EXPECT_EQ(taken, expected);
}

TEST_F(RealPlayPage, SavingAndPlayingViewsTellHowItWent)
{
    const int device = addConnected(0, Recorder, "R");
    CRealPlayWidget* p = page(0);
    // Clears the tips, runs the action and waits for the first new tip. The list is returned as a
    // copy, so the next clear cannot change it. If no tip comes, the result is empty and the
    // comparison fails.
    auto tipAfter = [&](const std::function<void()>& act) {
        m_tips.clear();
        act();
        settle([&] { return !m_tips.isEmpty(); }, 5000);
        return m_tips;
    };
    EXPECT_EQ(tipAfter([&] { p->onViewSaved("Hall"); }), QStringList{"Edd view error,no video"});
    p->onRealPlay(device, 1, 0);
    ASSERT_TRUE(shows(p, 0, binding(device, 1)));
    EXPECT_EQ(tipAfter([&] { p->onViewSaved("Hall"); }), QStringList{"View is added success"});
    // Relies on the save just before it, which took the name.
    EXPECT_EQ(tipAfter([&] { p->onViewSaved("Hall"); }),
              QStringList{"Edd view error,name is exist"});
    EXPECT_EQ(tipAfter([&] { p->onPlayView(987654); }), QStringList{"Read view info error"});
    // A view that cannot be read must leave the page alone, so the channel is still in its window.
    EXPECT_TRUE(shows(p, 0, binding(device, 1)));
}

TEST_F(RealPlayPage, PlayingAViewStopsEveryWindowOfThePageAndSetsItsWindows)
{
    const int device = addConnected(0, Recorder, "R");
    CRealPlayWidget* p = page(0);
    p->setWindowMode(9);
    // Opening from index 4 puts channel 3 there and, as the active window moves on, channel 2 into
    // 5. Both lie outside a split of four, so they come back only if the view restores its nine
    // windows.
    activate(p, 4);
    p->onRealPlay(device, 3, 1);
    p->onRealPlay(device, 2, 0);
    ASSERT_TRUE(shows(p, 4, binding(device, 3)));
    ASSERT_TRUE(shows(p, 5, binding(device, 2)));
    QSignalSpy views(m_gateway, &CGlobalLogic::viewProjectAdded);
    p->onViewSaved("Door");
    ASSERT_TRUE(settle([&] { return !views.isEmpty(); }));
    const int view = views.at(0).at(0).toInt();

    // Window 40 plays under the split of four: the view stops it too.
    p->setWindowMode(64);
    activate(p, 40);
    p->onRealPlay(device, 0, 0);
    ASSERT_TRUE(shows(p, 40, binding(device, 0)));
    p->setWindowMode(4);
    p->onPlayView(view);
    EXPECT_EQ(p->windowMode(), 9);
    // The tree tells whether channel 0 has stopped, because window 40 is not among the nine the
    // grid shows now.
    EXPECT_TRUE(settle([&] { return !live(device, 0); }));
    EXPECT_TRUE(shows(p, 4, binding(device, 3)));
    EXPECT_TRUE(shows(p, 5, binding(device, 2)));
}

TEST_F(RealPlayPage, OneDeviceTalksAtATime)
{
    const int a = addConnected(0, Recorder, "A");
    const int b = addConnected(0, Camera, "B");
    CRealPlayWidget* p = page(0);
    CGlobalData* data = CGlobalData::instance();
    auto talks = [&](int sim) { return m_sim->talk().state(sim).talks; };

    // The spy must exist before the talk starts, or an early result would be missed.
    QueuedSpy started(m_gateway, &CGlobalLogic::talkStartResult);
    // onTalk() works as a toggle: a silent device starts, the talking one stops, and a second
    // device takes over from the first. The program's own state changes within the call and is
    // checked at once, while the emulated device hears of it later and is polled.
    p->onTalk(a);
    EXPECT_EQ(data->talkingDevice(), a);
    EXPECT_EQ(data->deviceTalkState(a)->talking, 1);
    EXPECT_TRUE(settle([&] { return talks(Recorder) == 1; }));
    // The library's word that talk started leaves it on.
    ASSERT_TRUE(settle([&] { return !started.isEmpty(); }));
    EXPECT_EQ(started.first().at(0).toLongLong(), a);
    EXPECT_EQ(started.first().at(1).toInt(), 0);
    EXPECT_EQ(data->deviceTalkState(a)->talking, 1);
    EXPECT_EQ(data->talkingDevice(), a);

    p->onTalk(b);
    EXPECT_EQ(data->talkingDevice(), b);
    EXPECT_EQ(data->deviceTalkState(a)->talking, 0);
    EXPECT_EQ(data->deviceTalkState(b)->talking, 1);
    EXPECT_TRUE(settle([&] { return talks(Recorder) == 0 && talks(Camera) == 1; }));

    p->onTalk(b);
    EXPECT_EQ(data->talkingDevice(), -1);
    EXPECT_EQ(data->deviceTalkState(b)->talking, 0);
    EXPECT_TRUE(settle([&] { return talks(Camera) == 0; }));

    // A device the program does not know starts nothing.
    p->onTalk(4242);
    EXPECT_EQ(data->talkingDevice(), -1);
}

// No microphone opens on this PC.
class RealPlayPageWithoutMicrophone : public RealPlayPage
{
protected:
    void configure(QSettings& settings) override
    {
        // Names a capture device that does not exist, so opening the microphone fails.
        settings.setValue("Sound/CaptureDevice", "nosuchdevice");
    }
};

TEST_F(RealPlayPageWithoutMicrophone, TalkThatCannotStartSaysWhyAndStaysUnticked)
{
    const int a = addConnected(0, Recorder, "A");
    CRealPlayWidget* p = page(0);
    auto* tree = p->findChild<CDeviceTreeWidget*>();
    ASSERT_TRUE(tree);
    const MenuEntry talk = checkable("Talk", CDeviceTree::Talk);
    // The id is called a because a local variable named device, as the other tests have it, would
    // hide the device() helper used here.
    ASSERT_TRUE(menuOf(tree, device(CM::DeviceTree, a), "Talk"));

    EXPECT_TRUE(settle([&] { return m_tips.contains("Sound Device Unavailable"); }));
    CGlobalData* data = CGlobalData::instance();
    EXPECT_EQ(data->deviceTalkState(a)->talking, 0);
    EXPECT_EQ(data->talkingDevice(), -1);
    EXPECT_EQ(m_sim->talk().state(Recorder).talks, 0);
    // Opens the menu again without choosing anything and looks for the same Talk entry as before
    // the attempt.
    const auto entries = menuOf(tree, device(CM::DeviceTree, a));
    ASSERT_TRUE(entries);
    EXPECT_TRUE(entries->contains(talk));
}

TEST_F(RealPlayPage, OnlyYesRebootsTheDevice)
{
    const int device = addConnected(0, Recorder, "Gate");
    CRealPlayWidget* p = page(0);
    // Yes has to come last: the emulated device keeps counting its reboots over the rows, and the
    // two refusals expect that count to be 0.
    const struct
    {
        const char* answer;
        std::function<void(CMessageBox*)> act;
        int reboots;
    } rows[] = {{"No", [](CMessageBox* box) { press(box, "No"); }, 0},
                {"Escape", &pressEscape, 0},
                {"Yes", [](CMessageBox* box) { press(box, "Yes"); }, 1}};
    // The device's count of time syncs also runs on over the rows, so the third row waits for 3.
    int timeSets = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.answer);
        BoxAnswer answer(row.act);
        p->onRebootDevice(device);
        EXPECT_TRUE(answer.texts.contains("Are you sure to restart device:Gate ?"));
        EXPECT_TRUE(answer.texts.contains("Prompt"));
        // A time sync after it reaches the device on the same road, and is seen after it.
        p->onSynDeviceTime(device);
        ++timeSets;
        EXPECT_TRUE(settle([&] { return m_sim->state(Recorder).timeSets >= timeSets; }));
        if (row.reboots)
            EXPECT_TRUE(settle([&] { return m_sim->state(Recorder).reboots == 1; }));
        else
            EXPECT_EQ(m_sim->state(Recorder).reboots, 0);
    }
}

TEST_F(RealPlayPage, ToggleHidesAndShowsTheTreeAtTheRightEdge)
{
    CRealPlayWidget* p = page(0);
    auto* toggle = p->findChild<QToolButton*>(QStringLiteral("ToggleButton"));
    auto* tree = p->findChild<CDeviceTreeWidget*>();
    ASSERT_TRUE(toggle && tree);
    EXPECT_EQ(toggle->toolTip(), "Toggle");
    // The layout may still be settling after the page is shown. The result of the wait is ignored,
    // as the next check repeats the condition and prints the real numbers when it fails.
    settle([&] { return tree->geometry().right() >= p->width() - 20; }, 2000);
    EXPECT_GE(tree->geometry().right(), p->width() - 20);
    EXPECT_GT(tree->x(), grid(p)->geometry().right());
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_TRUE(tree->isHidden());
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_FALSE(tree->isHidden());
}

TEST_F(RealPlayPage, FactoryBuildsEachLivePageOnItsOwnWindows)
{
    CFuncWidgetManager* factory = CFuncWidgetManager::instance();
    // The first windows lie 64 apart, as many as the largest split used here, so no two pages
    // share a window number: id 3 covers 64 to 127.
    for (const auto& [id, first] : {std::pair{2, 0}, {3, 64}, {4, 128}, {5, 192}}) {
        SCOPED_TRACE(id);
        auto* built = qobject_cast<CRealPlayWidget*>(factory->getFuncWidget(id));
        ASSERT_TRUE(built);
        EXPECT_EQ(built->firstWindow(), first);
        EXPECT_EQ(built->activeWindow(), first);
        EXPECT_EQ(built->windowMode(), 4);
        EXPECT_EQ(grid(built)->base(), first);
        // Asking again returns the page already built, not a second one over the same windows.
        EXPECT_EQ(factory->getFuncWidget(id), built);
    }
}

TEST_F(RealPlayPage, TourRunsForOnePageAndAnyPageStopsIt)
{
    storeTour();
    CRealPlayWidget* first = page(0);
    CRealPlayWidget* second = page(64);
    QSignalSpy firstStatus(first, &CRealPlayWidget::emitUpdateTourStatus);
    QSignalSpy secondStatus(second, &CRealPlayWidget::emitUpdateTourStatus);

    // Function 2 toggles the tour. It needs the stored project, as without one the page opens a
    // question box instead.
    first->onTriggerFunction(2);
    EXPECT_TRUE(m_gateway->isTouring());
    EXPECT_EQ(m_gateway->tourWidget.load(), first);
    ASSERT_EQ(firstStatus.count(), 1);
    EXPECT_TRUE(firstStatus.at(0).at(0).toBool());
    // A tour step sets the window count of the page that runs it only.
    emit m_gateway->tourChangeWindowMode(9);
    EXPECT_EQ(first->windowMode(), 9);
    EXPECT_EQ(second->windowMode(), 4);

    // The page that is asked to stop the tour reports the new status, not the one that ran it, so
    // the first page's count stays at 1.
    second->onTriggerFunction(2);
    EXPECT_FALSE(m_gateway->isTouring());
    EXPECT_EQ(m_gateway->tourWidget.load(), nullptr);
    ASSERT_EQ(secondStatus.count(), 1);
    EXPECT_FALSE(secondStatus.at(0).at(0).toBool());
    EXPECT_EQ(firstStatus.count(), 1);
    emit m_gateway->tourChangeWindowMode(16);
    EXPECT_EQ(first->windowMode(), 9);

    // Started again from the second page, the first one's steps no longer reach it.
    second->onTriggerFunction(2);
    EXPECT_EQ(m_gateway->tourWidget.load(), second);
    emit m_gateway->tourChangeWindowMode(6);
    EXPECT_EQ(second->windowMode(), 6);
    EXPECT_EQ(first->windowMode(), 9);
    // Stops the tour so that the gateway does not go on naming a page that TearDown() is about to
    // destroy.
    second->onTriggerFunction(2);
}

// Starting a tour closes every live window: without a project the page asks to set one instead.
TEST_F(RealPlayPage, TourWithoutProjectsOffersTheTourSettingsAndKeepsTheWindows)
{
    const int device = addConnected(0, Recorder, "R");
    CRealPlayWidget* p = page(0);
    p->onRealPlay(device, 1, 0);
    ASSERT_TRUE(shows(p, 0, binding(device, 1)));
    QSignalSpy status(p, &CRealPlayWidget::emitUpdateTourStatus);
    QSignalSpy pages(p, &CRealPlayWidget::emitGotoFunctionWidget);
    const struct
    {
        const char* answer;
        std::function<void(CMessageBox*)> act;
        QList<int> opened;
    } rows[] = {{"No", [](CMessageBox* box) { press(box, "No"); }, {}},
                {"Escape", &pressEscape, {}},
                {"Yes", [](CMessageBox* box) { press(box, "Yes"); }, {10}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.answer);
        // The spy collects over all rows, so it is emptied to see what this answer alone opened.
        // The status spy is left as it is, because its count must stay 0 throughout.
        pages.clear();
        BoxAnswer answer(row.act);
        p->onTriggerFunction(2);
        EXPECT_TRUE(answer.texts.contains("No tour has been set yet, go to set?"));
        EXPECT_TRUE(answer.texts.contains("Prompt"));
        QList<int> opened;
        for (const QList<QVariant>& args : std::as_const(pages))
            opened << args.at(0).toInt();
        EXPECT_EQ(opened, row.opened);
        EXPECT_FALSE(m_gateway->isTouring());
        EXPECT_EQ(m_gateway->tourWidget.load(), nullptr);
        EXPECT_EQ(status.count(), 0);
        EXPECT_TRUE(m_gateway->isWindowPlaying(0));
        EXPECT_EQ(grid(p)->boundValue(0), binding(device, 1));
    }
}

// The tour takes every live window; when it stops, its page keeps the view it shows (here one
// that binds no window) and every other page shows again what it showed before.
TEST_F(RealPlayPage, StoppingATourShowsTheWindowsOfEveryOtherPageAgain)
{
    const int device = addConnected(0, Recorder, "R");
    storeTour();
    CRealPlayWidget* first = page(0);
    CRealPlayWidget* second = page(64);
    first->onRealPlay(device, 1, 0);
    activate(second, 2);
    second->onRealPlay(device, 3, 1);
    ASSERT_TRUE(shows(first, 0, binding(device, 1)));
    ASSERT_TRUE(shows(second, 2, binding(device, 3)));

    first->onTriggerFunction(2);
    ASSERT_TRUE(m_gateway->isTouring());
    EXPECT_TRUE(shows(first, 0, 0));
    EXPECT_TRUE(shows(second, 2, 0));

    // The stop comes from the page that did not run the tour. Its index 2 gets channel 3 back,
    // while the first page, which ran the tour, stays empty and does not return to channel 1.
    second->onTriggerFunction(2);
    ASSERT_FALSE(m_gateway->isTouring());
    EXPECT_TRUE(shows(second, 2, binding(device, 3)));
    EXPECT_TRUE(settle([&] { return live(device, 3); }));
    EXPECT_TRUE(shows(first, 0, 0));
    EXPECT_FALSE(live(device, 1));
    EXPECT_FALSE(m_gateway->isWindowPlaying(0));
}

TEST_F(RealPlayPage, NothingIsDroppedOnTheWindowsAndTheTreeDragsNothing)
{
    CRealPlayWidget* p = page(0);
    // All 64 windows are checked, so the grid is first split to show every one of them.
    p->setWindowMode(64);
    CVideoWnd* wnd = grid(p)->videoWnd();
    for (int i = 0; i < 64; ++i)
        EXPECT_FALSE(wnd->widgetOf(wnd->windowAt(i))->surface()->acceptDrops()) << i;
    CDeviceTreeWidget* tree = p->findChild<CDeviceTreeWidget*>();
    EXPECT_EQ(viewOf(tree)->dragDropMode(), QAbstractItemView::NoDragDrop);
}
