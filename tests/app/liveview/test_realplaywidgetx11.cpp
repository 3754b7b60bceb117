// The live-view page on a private X server with the real library and an emulated device: what
// a double click in the tree puts on the screen, and windows of a device that drops and comes
// back, the PTZ panel's presses in the client log, and the presses a device cannot serve.
#include "ccommandbutton.h"
#include "cdisplaywidget.h"
#include "cglobaldata.h"
#include "cptzctrlpanel.h"
#include "crealplaywidget.h"
#include "csqllogmanager.h"
#include "cvideowidget.h"
#include "cvideownd.h"
#include "dahuadialect.h"
#include "onvifdevicesim.h"
#include "panelkeeper.h"
#include "ptzlog.h"
#include "qsubwidget.h"
#include "tourprojects.h"
#include "treefixture.h"
#include "windowmanagerprocess.h"
#include "windowmouse.h"
#include "xdisplay.h"
#include "xpointer.h"

#include <QDateTime>
#include <QScreen>
#include <QToolButton>
#include <cstring>

namespace {

constexpr int kVideoWaitMs = 30000;

int binding(int device, int channel)
{
    return channel << 24 | device;
}

class RealPlayPageOnX : public DeviceTreeFixture
{
protected:
    void SetUp() override
    {
        if (!testDisplay().display())
            GTEST_SKIP() << "no X server";
        DeviceTreeFixture::SetUp();
        // The program's first surface lives as long as the program, and with it the side bar and
        // the panels every grid connects to; a test's page comes and goes.
        static QSubWidget* const firstSurface = new QSubWidget(nullptr, 0);
        Q_UNUSED(firstSurface);
    }

    void TearDown() override
    {
        m_page.reset();
        DeviceTreeFixture::TearDown();
    }

    CRealPlayWidget* showPage()
    {
        m_page = std::make_unique<CRealPlayWidget>(nullptr, 0);
        m_page->resize(1000, 700);
        m_page->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_page.get()));
        return m_page.get();
    }

    CDisplayWidget* grid() const { return m_page->findChild<CDisplayWidget*>(); }
    CDeviceTreeWidget* tree() const { return m_page->findChild<CDeviceTreeWidget*>(); }

    bool moving(int index) { return showsMovingPicture(grid(), index, kVideoWaitMs); }
    // The word the window at the grid index shows over its picture.
    QString said(int index) const
    {
        CVideoWnd* wnd = grid()->videoWnd();
        return wnd->widgetOf(wnd->windowAt(index))->surface()->text();
    }
    bool idle(int index) { return showsIdle(grid(), index, kVideoWaitMs); }

    void doubleClickChannel(int device, int channel)
    {
        QStandardItem* item =
            m_manager->channelItem(CM::DeviceTree, device, channel, CM::ChannelItem);
        ASSERT_TRUE(item);
        doubleClick(tree(), onText(tree(), item));
    }

    bool live(int device, int channel)
    {
        QStandardItem* item =
            m_manager->channelItem(CM::DeviceTree, device, channel, CM::ChannelItem);
        return item && item->data(CM::LiveRole).toInt() == 1;
    }

    // The PTZ panel shown for the page, as a cell's PTZ button shows it (over the page, which
    // a case before may have put over it); m_tips holds the tips shown from then on.
    CPtzCtrlPanel* showPtzPanel()
    {
        CPtzCtrlPanel* panel = CPtzCtrlPanel::instance();
        if (!panel)
            return nullptr;
        PanelKeeper::of(panel)->show(grid()->videoWnd());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(panel));
        m_tips.clear();
        return panel;
    }

    std::unique_ptr<CRealPlayWidget> m_page;
};

} // namespace

TEST_F(RealPlayPageOnX, DoubleClickPlaysTheChannelInTheActiveWindow)
{
    const int device = addConnected(0, Recorder, "R");
    showPage();
    ASSERT_TRUE(idle(0));

    doubleClickChannel(device, 0);
    EXPECT_TRUE(moving(0));
    EXPECT_EQ(grid()->boundValue(0), binding(device, 0));
    EXPECT_TRUE(settle([&] { return live(device, 0); }));
    EXPECT_EQ(m_page->activeWindow(), 1);

    // Again on the playing channel: it closes and the idle picture returns.
    doubleClickChannel(device, 0);
    EXPECT_TRUE(idle(0));
    EXPECT_TRUE(settle([&] { return !live(device, 0); }));
    EXPECT_EQ(m_page->activeWindow(), 1);
}

TEST_F(RealPlayPageOnX, WindowsOfADroppedDevicePlayAgainAfterItsLogin)
{
    const int device = addConnected(0, Recorder, "R");
    showPage();
    doubleClickChannel(device, 1);
    doubleClickChannel(device, 2);
    ASSERT_TRUE(moving(0));
    ASSERT_TRUE(moving(1));

    m_sim->dropConnections(Recorder);
    EXPECT_TRUE(idle(0));
    EXPECT_TRUE(idle(1));

    EXPECT_TRUE(settle([&] { return grid()->boundValue(0) == binding(device, 1); }, 60000));
    EXPECT_TRUE(settle([&] { return grid()->boundValue(1) == binding(device, 2); }, 60000));
    EXPECT_TRUE(moving(0));
    EXPECT_TRUE(moving(1));
}

namespace {

// How a playing window loses its video without the operator closing it.
enum class Emptying
{
    ItsDeviceIsRemoved,      // its device is removed in the device manager
    OpenThatFails,           // a channel of a device that cannot log in is opened into it
    ViewNamesARemovedDevice, // a view taken over names a removed device
};

class EmptiedWindowOnX : public RealPlayPageOnX, public testing::WithParamInterface<Emptying>
{};

} // namespace

// Window 1 plays; then, each in its own way, nothing plays in it any more: the window shows its
// placeholder on the screen, not the last picture nor what lay there before, says so when its
// device is no longer listed, and plays again when a channel is opened into it.
TEST_P(EmptiedWindowOnX, ShowsItsPlaceholderAndPlaysAgainWhenOpened)
{
    const int recorder = addConnected(0, Recorder, "R");
    const int camera = addConnected(0, Camera, "cam2");
    showPage();
    ASSERT_TRUE(placed(m_page.get()));
    const auto playIn = [&](int device, int channel) {
        ASSERT_EQ(m_gateway->startPreview(device, channel, 1, 0), 1);
        ASSERT_TRUE(settle([&] { return grid()->boundValue(1) == binding(device, channel); }));
        ASSERT_TRUE(moving(1));
    };
    switch (GetParam()) {
    case Emptying::ItsDeviceIsRemoved:
        playIn(camera, 0);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(m_gateway->removeDevice(camera), 1);
        break;
    case Emptying::OpenThatFails: {
        playIn(recorder, 0);
        ASSERT_FALSE(HasFatalFailure());
        const int refused = add(0, DahuaRecorder, "D", "wrong");
        ASSERT_GT(refused, 0);
        ASSERT_EQ(m_gateway->startPreview(refused, 0, 1, 0), 1);
        break;
    }
    case Emptying::ViewNamesARemovedDevice: {
        playIn(camera, 0);
        ASSERT_FALSE(HasFatalFailure());
        const int view = m_gateway->createViewProject("cams", 0, 4);
        ASSERT_GT(view, 0);
        ASSERT_EQ(m_gateway->removeDevice(camera), 1);
        playIn(recorder, 0);
        ASSERT_FALSE(HasFatalFailure());
        m_page->onPlayView(view);
        break;
    }
    }
    EXPECT_TRUE(showsPlaceholder(grid(), 1, kVideoWaitMs));
    if (GetParam() == Emptying::OpenThatFails)
        EXPECT_EQ(said(1), QString());
    else
        EXPECT_TRUE(settle([&] { return said(1) == QStringLiteral("Device No Longer Listed"); }))
            << qPrintable(said(1));
    playIn(recorder, 1);
    EXPECT_TRUE(settle([&] { return said(1).isEmpty(); })) << qPrintable(said(1));
}

// A camera removed and added again as the same device is the one a view names: the view plays
// it where it played before, and the window that said its device was gone says nothing.
TEST_F(RealPlayPageOnX, AViewPlaysACameraAddedAgainInItsWindow)
{
    const int recorder = addConnected(0, Recorder, "R");
    const int camera = addConnected(0, Camera, "cam2");
    showPage();
    ASSERT_TRUE(placed(m_page.get()));
    ASSERT_EQ(m_gateway->startPreview(recorder, 0, 0, 0), 1);
    ASSERT_EQ(m_gateway->startPreview(camera, 0, 1, 0), 1);
    ASSERT_TRUE(moving(1));
    const int view = m_gateway->createViewProject("gate", 0, 4);
    ASSERT_GT(view, 0);
    ASSERT_EQ(m_gateway->removeDevice(camera), 1);
    ASSERT_TRUE(settle([&] { return said(1) == QStringLiteral("Device No Longer Listed"); }));

    EXPECT_EQ(addConnected(0, Camera, "cam2 again"), camera);
    EXPECT_TRUE(settle([&] { return said(1).isEmpty(); })) << qPrintable(said(1));
    m_page->onPlayView(view);
    EXPECT_TRUE(settle([&] { return grid()->boundValue(1) == binding(camera, 0); }));
    EXPECT_TRUE(moving(1));
    EXPECT_TRUE(moving(0));
    EXPECT_EQ(said(1), QString());
}

INSTANTIATE_TEST_SUITE_P(Ways, EmptiedWindowOnX,
                         testing::Values(Emptying::ItsDeviceIsRemoved, Emptying::OpenThatFails,
                                         Emptying::ViewNamesARemovedDevice),
                         [](const testing::TestParamInfo<Emptying>& info) {
                             switch (info.param) {
                             case Emptying::ItsDeviceIsRemoved:
                                 return std::string("ItsDeviceIsRemoved");
                             case Emptying::OpenThatFails:
                                 return std::string("OpenThatFails");
                             case Emptying::ViewNamesARemovedDevice:
                                 break;
                             }
                             return std::string("ViewNamesARemovedDevice");
                         });

// The operator opens a native camera and presses the PTZ panel's controls with the mouse. Opening
// the channel moves the active window on to an idle one: a press there is told, not sent. After a
// click on the camera's window every press steers it; the library reports as sent the start of
// each move of the pad (commands 0-7), and each of those leaves its "PTZ Control" row in the
// client log, for the camera's channel.
TEST_F(RealPlayPageOnX, PanelPressesSteerTheCameraOnceItsWindowIsChosenAndLeaveTheirRows)
{
    const int device = addConnected(0, Camera, "C");
    showPage();
    doubleClickChannel(device, 0);
    ASSERT_TRUE(moving(0));
    ASSERT_NE(m_page->activeWindow(), m_page->firstWindow());
    QPointer<CPtzCtrlPanel> panel = showPtzPanel();
    ASSERT_FALSE(panel.isNull());
    const QStringList& tips = m_tips;
    const auto pressPoint = [](CCommandButton* b) {
        // A point of the button's own shape: the pad's buttons are sectors.
        return b->mapToGlobal(b->mask().isEmpty() ? b->rect().center()
                                                  : b->mask().begin()->center());
    };
    const QList<CCommandButton*> controls = panel->findChildren<CCommandButton*>();
    CCommandButton* up = nullptr;
    for (CCommandButton* b : controls)
        if (b->command() == 0 && b->isEnabled())
            up = b;
    ASSERT_NE(up, nullptr);
    // The panel centres itself on the screen once it has its size.
    ASSERT_TRUE(settle([&] { return QApplication::widgetAt(pressPoint(up)) == up; }));
    ASSERT_TRUE(placed(panel));
    ASSERT_TRUE(runPointerSteps(clickSteps(pressPoint(up), 1, 1), [&] { return !tips.isEmpty(); }));
    EXPECT_EQ(tips, QStringList{"The selected window shows no live video: click the camera's "
                                "window, then use PTZ"});
    EXPECT_TRUE(m_sim->ptzLog().ptzCommands(Camera).empty());

    const QDateTime from = QDateTime::currentDateTime().addSecs(-1);
    ASSERT_TRUE(runPointerSteps(clickSteps(WindowMouse(grid(), 0).middle(), 1, 1),
                                [&] { return m_page->activeWindow() == m_page->firstWindow(); }));
    QList<std::function<bool()>> steps;
    int moves = 0;
    int pressed = 0;
    for (CCommandButton* b : controls) {
        if (!b->isEnabled())
            continue;
        steps << clickSteps(pressPoint(b), 1, 1);
        ++pressed;
        if (b->command() <= 7)
            ++moves;
    }
    ASSERT_EQ(moves, 8);
    ASSERT_TRUE(runPointerSteps(
        steps, [&] { return m_sim->ptzLog().ptzCommands(Camera).size() >= size_t(2 * pressed); }))
        << m_sim->ptzLog().ptzCommands(Camera).size() << " commands";
    EXPECT_EQ(tips.size(), 1);
    CSqlLogManager* store = CSqlLogManager::instance();
    QList<OVK_LogInfo> rows;
    EXPECT_TRUE(settle(
        [&] {
            QSignalSpy found(store, &CSqlLogManager::queryLogInfoResult);
            store->queryLogs(128, from, QDateTime::currentDateTime().addSecs(1), 0, 14, -1, 0);
            rows.clear();
            for (const QVariantList& row : found)
                rows << row.at(0).value<OVK_LogInfo>();
            return rows.size() >= moves;
        },
        10000))
        << rows.size() << " rows";
    EXPECT_EQ(rows.size(), moves);
    for (const OVK_LogInfo& row : rows) {
        EXPECT_EQ(row.DeviceID, device);
        EXPECT_EQ(row.ChannelID, 0);
    }
}

namespace {

enum class Kind
{
    Native,
    Dahua,
    Onvif
};

std::ostream& operator<<(std::ostream& out, Kind kind)
{
    return out << (kind == Kind::Native ? "Native" : kind == Kind::Dahua ? "Dahua" : "Onvif");
}

// The iris controls and focus plus of the PTZ panel, pressed through the X server on the window
// of each kind of device: a native or a Dahua device is sent every press; an ONVIF camera takes
// focus but no iris command, and the operator is told so at each iris press instead of nothing.
class PtzPressByDevice : public RealPlayPageOnX, public testing::WithParamInterface<Kind>
{
protected:
    void TearDown() override
    {
        RealPlayPageOnX::TearDown();
        m_camera.reset();
    }

    // The device of the kind, logged in; its id.
    int addDevice(Kind kind)
    {
        if (kind == Kind::Native)
            return addConnected(0, Camera, "cam");
        if (kind == Kind::Dahua)
            return addConnected(0, DahuaRecorder, "dahua");
        m_camera = std::make_unique<devsim::OnvifDeviceSim>();
        EXPECT_TRUE(m_camera->start());
        const int id = m_gateway->addDevice(0, false, "127.0.0.1", m_camera->httpPort(), QString(),
                                            "admin", "admin", "onvif", OVK_VENDOR_ONVIF);
        EXPECT_GT(id, 0);
        EXPECT_TRUE(settle([&] {
            QStandardItem* item = m_manager->deviceItem(CM::DeviceTree, id);
            return item && item->data(CM::ConnectedRole).toInt() == 1;
        }));
        return id;
    }

    // The PTZ commands the device took, by the panel's codes; an ONVIF focus move counts as 11.
    std::vector<int> commandsTaken(Kind kind) const
    {
        std::vector<int> taken;
        if (kind == Kind::Native) {
            for (const DevSimPtzCommand& c : m_sim->ptzLog().ptzCommands(Camera))
                taken.push_back(c.command);
        } else if (kind == Kind::Dahua) {
            for (const DahuaDialect::PtzCommand& c : m_sim->dahua()->state(DahuaRecorder).ptz)
                taken.push_back(c.command);
        } else {
            for (const devsim::OnvifPtzCall& c : m_camera->ptzCalls())
                taken.push_back(c.action.startsWith("Focus") ? 11 : -1);
        }
        return taken;
    }

    std::unique_ptr<devsim::OnvifDeviceSim> m_camera;
};

} // namespace

TEST_P(PtzPressByDevice, IrisIsSentOrSaidUnservedAndFocusIsSent)
{
    const Kind kind = GetParam();
    const int device = addDevice(kind);
    ASSERT_GT(device, 0);
    showPage();
    doubleClickChannel(device, 0);
    ASSERT_TRUE(moving(0));
    ASSERT_TRUE(runPointerSteps(clickSteps(WindowMouse(grid(), 0).middle(), 1, 1),
                                [&] { return m_page->activeWindow() == m_page->firstWindow(); }));
    QPointer<CPtzCtrlPanel> panel = showPtzPanel();
    ASSERT_FALSE(panel.isNull());
    const QStringList& tips = m_tips;
    std::map<int, CCommandButton*> buttons;
    for (CCommandButton* b : panel->findChildren<CCommandButton*>())
        buttons[b->command()] = b;
    ASSERT_TRUE(buttons.count(11) && buttons.count(12) && buttons.count(13));
    const auto at = [&](int command) {
        return buttons[command]->mapToGlobal(buttons[command]->rect().center());
    };
    ASSERT_TRUE(settle([&] { return QApplication::widgetAt(at(12)) == buttons[12]; }));
    ASSERT_TRUE(placed(panel));

    // Focus goes last: once the device took it, the iris presses before it are done with.
    QList<std::function<bool()>> steps;
    for (int command : {12, 13, 11})
        steps << clickSteps(at(command), 1, 1);
    const auto focusTaken = [&] {
        const std::vector<int> taken = commandsTaken(kind);
        return std::find(taken.begin(), taken.end(), 11) != taken.end();
    };
    ASSERT_TRUE(runPointerSteps(steps, focusTaken));
    const std::vector<int> taken = commandsTaken(kind);
    const bool irisTaken = std::find(taken.begin(), taken.end(), 12) != taken.end() &&
                           std::find(taken.begin(), taken.end(), 13) != taken.end();
    if (kind == Kind::Onvif) {
        EXPECT_FALSE(irisTaken);
        EXPECT_EQ(tips, QStringList({"onvif: Function is not supported",
                                     "onvif: Function is not supported"}));
    } else {
        EXPECT_TRUE(irisTaken);
        EXPECT_EQ(tips, QStringList());
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, PtzPressByDevice,
                         testing::Values(Kind::Native, Kind::Dahua, Kind::Onvif),
                         [](const testing::TestParamInfo<Kind>& info) {
                             std::ostringstream name;
                             name << info.param;
                             return name.str();
                         });

namespace {

// The page as the operator runs it, under openbox or with no window manager at all.
class TourStopOnX : public RealPlayPageOnX, public testing::WithParamInterface<bool>
{
protected:
    void TearDown() override
    {
        RealPlayPageOnX::TearDown();
        m_camera.reset();
        m_windowManager.stop();
    }

    int addCamera()
    {
        m_camera = std::make_unique<devsim::OnvifDeviceSim>();
        EXPECT_TRUE(m_camera->start());
        const int id = m_gateway->addDevice(0, false, "127.0.0.1", m_camera->httpPort(), QString(),
                                            "admin", "admin", "onvif", OVK_VENDOR_ONVIF);
        EXPECT_GT(id, 0);
        EXPECT_TRUE(settle([&] {
            QStandardItem* item = m_manager->deviceItem(CM::DeviceTree, id);
            return item && item->data(CM::ConnectedRole).toInt() == 1;
        }));
        return id;
    }

    QToolButton* tourButton() const
    {
        for (QToolButton* button : m_page->findChildren<QToolButton*>())
            if (button->toolTip() == QStringLiteral("Tour"))
                return button;
        return nullptr;
    }

    WindowManagerProcess m_windowManager;
    std::unique_ptr<devsim::OnvifDeviceSim> m_camera;
};

} // namespace

// The operator starts a tour of a 9-window view of four native channels and an ONVIF camera with
// the page's Tour button and stops it with the same button: the view stays whole, each of its
// windows playing on, the camera's too, also seconds later, and the page keeps them as its own
// windows, each with the view's stream.
TEST_P(TourStopOnX, TheTourButtonStopsOnTheWholeViewEveryWindowPlaying)
{
    if (GetParam()) {
        if (WindowManagerProcess::program().isEmpty())
            GTEST_SKIP() << "openbox is not installed";
        ASSERT_TRUE(m_windowManager.start());
    }
    const int recorder = addConnected(0, Recorder, "R");
    const int camera = addCamera();
    ASSERT_GT(camera, 0);
    OVK_ProjectInfo view;
    std::strncpy(view.Name, "Hall", sizeof view.Name - 1);
    // A tour of the process waits for the stay the one before began: a short one, the view
    // shown again each time.
    view.StayTime = 1;
    view.WindowMode = 9;
    for (int channel = 0; channel < 4; ++channel)
        view.Windows[channel] = {1, recorder, channel, 1};
    view.Windows[4] = {1, camera, 0, 0};
    ASSERT_GT(m_gateway->appendTourProject(&view), 0);
    const auto shownIn = [&](int index) {
        return index < 4 ? binding(recorder, index) : binding(camera, 0);
    };

    showPage();
    ASSERT_TRUE(GetParam() ? framedAndPlaced(m_page.get()) : placed(m_page.get()));
    QToolButton* tour = tourButton();
    ASSERT_NE(tour, nullptr);
    const QPoint at = tour->mapToGlobal(tour->rect().center());
    ASSERT_TRUE(runPointerSteps(
        clickSteps(at, 1, 1), [&] { return m_gateway->isTouring() && m_page->windowMode() == 9; }))
        << m_gateway->isTouring() << " " << m_page->windowMode() << " "
        << (QApplication::widgetAt(at) == tour);
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(moving(i)) << i;

    ASSERT_TRUE(runPointerSteps(clickSteps(at, 1, 1), [&] { return !m_gateway->isTouring(); }));
    EXPECT_EQ(m_page->windowMode(), 9);
    // At once, and seconds later as the operator looks again.
    for (int look = 0; look < 2; ++look) {
        SCOPED_TRACE(look);
        if (look > 0)
            QTest::qWait(7000);
        for (int i = 0; i < 5; ++i) {
            EXPECT_TRUE(moving(i)) << i;
            EXPECT_EQ(grid()->boundValue(i), shownIn(i)) << i;
            EXPECT_TRUE(m_gateway->isWindowPlaying(i)) << i;
        }
        for (int i = 5; i < 9; ++i)
            EXPECT_EQ(grid()->boundValue(i), 0) << i;
    }
    QList<QList<int>> kept;
    for (const WindowBinding& bound : CGlobalData::instance()->windowBindings())
        kept.append({bound.window, bound.channel << 24 | bound.device, bound.stream});
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (QList<QList<int>>{{0, shownIn(0), 1},
                                       {1, shownIn(1), 1},
                                       {2, shownIn(2), 1},
                                       {3, shownIn(3), 1},
                                       {4, shownIn(4), 0}}));
    if (const QString folder = qEnvironmentVariable("ULP_SHOTS"); !folder.isEmpty())
        m_page->screen()
            ->grabWindow(0)
            .copy(m_page->frameGeometry())
            .save(
                QStringLiteral("%1/tour-stopped-%2.png")
                    .arg(folder, GetParam() ? QStringLiteral("openbox") : QStringLiteral("nowm")));
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, TourStopOnX, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Openbox" : "NoWindowManager");
                         });

namespace {

class TourReturnOnX : public TourStopOnX
{};

} // namespace

// The operator tours two views with the page's Tour button: nine windows of two recorders and a
// camera, then four, the camera moving from the last window to the first. Every device ends
// while the second view is shown and comes back once the tour has switched to the first view
// again: that view's windows all play again, and so do those of the next view.
TEST_P(TourReturnOnX, EveryWindowPlaysAgainAfterTheDevicesCameBack)
{
    if (GetParam()) {
        if (WindowManagerProcess::program().isEmpty())
            GTEST_SKIP() << "openbox is not installed";
        ASSERT_TRUE(m_windowManager.start());
    }
    const int recorder = addConnected(0, Recorder, "R");
    const int dahua = addConnected(0, DahuaRecorder, "D");
    const int camera = addConnected(0, Camera, "C");
    removeTourProjects();
    OVK_ProjectInfo all;
    std::strncpy(all.Name, "All", sizeof all.Name - 1);
    all.StayTime = 25;
    all.WindowMode = 9;
    QList<int> allShows;
    for (int channel = 0; channel < 4; ++channel) {
        all.Windows[channel] = {1, recorder, channel, 1};
        all.Windows[4 + channel] = {1, dahua, channel, 1};
    }
    all.Windows[8] = {1, camera, 0, 1};
    for (int i = 0; i < 9; ++i)
        allShows << binding(all.Windows[i].DeviceID, all.Windows[i].Channel);
    OVK_ProjectInfo few;
    std::strncpy(few.Name, "Few", sizeof few.Name - 1);
    few.StayTime = 20;
    few.WindowMode = 4;
    few.Windows[0] = {1, camera, 0, 1};
    few.Windows[1] = {1, dahua, 0, 1};
    few.Windows[2] = {1, recorder, 3, 1};
    few.Windows[3] = {1, recorder, 0, 1};
    const QList<int> fewShows = {binding(camera, 0), binding(dahua, 0), binding(recorder, 3),
                                 binding(recorder, 0)};
    ASSERT_GT(m_gateway->appendTourProject(&all), 0);
    ASSERT_GT(m_gateway->appendTourProject(&few), 0);
    const auto viewPlays = [&](const QList<int>& shows) {
        for (int i = 0; i < shows.size(); ++i) {
            if (!settle([&] { return grid()->boundValue(i) == shows[i]; }, kVideoWaitMs))
                return testing::AssertionFailure() << "window " << i << " shows no channel";
            if (!moving(i))
                return testing::AssertionFailure() << "window " << i << " is still";
        }
        return testing::AssertionSuccess();
    };

    showPage();
    ASSERT_TRUE(GetParam() ? framedAndPlaced(m_page.get()) : placed(m_page.get()));
    QToolButton* tour = tourButton();
    ASSERT_NE(tour, nullptr);
    const QPoint at = tour->mapToGlobal(tour->rect().center());
    ASSERT_TRUE(runPointerSteps(clickSteps(at, 1, 1), [&] { return m_gateway->isTouring(); }));
    // A tour of the process waits for the stay the one before began.
    ASSERT_TRUE(settle([&] { return m_page->windowMode() == 9; }, 60000));
    ASSERT_TRUE(viewPlays(allShows));
    ASSERT_TRUE(settle([&] { return m_page->windowMode() == 4; }, 30000));
    ASSERT_TRUE(viewPlays(fewShows));

    endSim();
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(idle(i)) << i;
    ASSERT_TRUE(settle([&] { return m_page->windowMode() == 9; }, 30000));
    ASSERT_TRUE(startSimAgain());
    EXPECT_TRUE(viewPlays(allShows));
    const auto shoot = [&](const QString& view) {
        if (const QString folder = qEnvironmentVariable("ULP_SHOTS"); !folder.isEmpty())
            m_page->screen()
                ->grabWindow(0)
                .copy(m_page->frameGeometry())
                .save(QStringLiteral("%1/tour-back-%2-%3.png")
                          .arg(folder, view,
                               GetParam() ? QStringLiteral("openbox") : QStringLiteral("nowm")));
    };
    shoot(QStringLiteral("all"));
    ASSERT_TRUE(settle([&] { return m_page->windowMode() == 4; }, 30000));
    EXPECT_TRUE(viewPlays(fewShows));
    shoot(QStringLiteral("few"));
    ASSERT_TRUE(runPointerSteps(clickSteps(at, 1, 1), [&] { return !m_gateway->isTouring(); }));
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, TourReturnOnX, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Openbox" : "NoWindowManager");
                         });

namespace {

class TourEmptyWindowOnX : public TourStopOnX
{
protected:
    // Long beside the checks of one view, each of which takes a moment once its video moves.
    static constexpr int kStaySeconds = 20;
};

} // namespace

// The operator tours a view of sixteen windows and one of four, each with a camera that was
// removed since: the projects name a device that is no longer listed and nothing opens in its
// windows. In the first view that window only comes into the grid with the tour's split; in the
// second it took over a window that played another channel. Each time it shows its placeholder
// on the screen, not a tool strip over what was drawn there before, and says why, and so it does
// once the tour is stopped. Each view's checks run within its stay: a view that switched during
// them would have checked another one.
TEST_P(TourEmptyWindowOnX, AWindowWhoseDeviceWasRemovedShowsItsPlaceholderAndSaysWhy)
{
    if (GetParam()) {
        if (WindowManagerProcess::program().isEmpty())
            GTEST_SKIP() << "openbox is not installed";
        ASSERT_TRUE(m_windowManager.start());
    }
    const int recorder = addConnected(0, Recorder, "R");
    const int dahua = addConnected(0, DahuaRecorder, "D");
    const int camera = addConnected(0, Camera, "cam2");
    removeTourProjects();
    OVK_ProjectInfo all;
    std::strncpy(all.Name, "all16", sizeof all.Name - 1);
    all.StayTime = kStaySeconds;
    all.WindowMode = 16;
    all.Windows[1] = {1, recorder, 0, 1};
    all.Windows[5] = {1, camera, 0, 1};
    for (int channel = 0; channel < 4; ++channel)
        all.Windows[QList<int>{2, 3, 6, 7}[channel]] = {1, dahua, channel, 1};
    OVK_ProjectInfo quad;
    std::strncpy(quad.Name, "quad4", sizeof quad.Name - 1);
    quad.StayTime = kStaySeconds;
    quad.WindowMode = 4;
    quad.Windows[0] = {1, recorder, 1, 1};
    quad.Windows[1] = {1, camera, 0, 1};
    quad.Windows[2] = {1, recorder, 2, 1};
    quad.Windows[3] = {1, dahua, 0, 1};
    ASSERT_GT(m_gateway->appendTourProject(&all), 0);
    ASSERT_GT(m_gateway->appendTourProject(&quad), 0);

    showPage();
    ASSERT_TRUE(GetParam() ? framedAndPlaced(m_page.get()) : placed(m_page.get()));
    ASSERT_EQ(m_gateway->removeDevice(camera), 1);
    int switches = 0;
    QObject::connect(m_gateway, &CGlobalLogic::tourChangeWindowMode, m_page.get(),
                     [&switches] { ++switches; });
    QToolButton* tour = tourButton();
    ASSERT_NE(tour, nullptr);
    const QPoint at = tour->mapToGlobal(tour->rect().center());
    ASSERT_TRUE(runPointerSteps(clickSteps(at, 1, 1), [&] { return m_gateway->isTouring(); }));
    const auto shoot = [&](const QString& view) {
        if (const QString folder = qEnvironmentVariable("ULP_SHOTS"); !folder.isEmpty())
            m_page->screen()
                ->grabWindow(0)
                .copy(m_page->frameGeometry())
                .save(QStringLiteral("%1/tour-empty-%2-%3.png")
                          .arg(folder, view,
                               GetParam() ? QStringLiteral("openbox") : QStringLiteral("nowm")));
    };
    const int stayMs = kStaySeconds * 1000;
    ASSERT_TRUE(settle([&] { return m_page->windowMode() == 16; }, 60000 + stayMs));
    int shown = switches;
    for (int i : {1, 2, 3, 6, 7})
        ASSERT_TRUE(moving(i)) << i;
    const auto toldGone = [&](int index) {
        return settle([&] { return said(index) == QStringLiteral("Device No Longer Listed"); },
                      3000);
    };
    EXPECT_TRUE(showsPlaceholder(grid(), 5, 3000)) << "all16";
    EXPECT_TRUE(toldGone(5)) << "all16";
    shoot("all16");
    ASSERT_EQ(switches, shown) << "all16 switched during its checks";
    ASSERT_TRUE(settle([&] { return m_page->windowMode() == 4; }, 2 * stayMs));
    shown = switches;
    for (int i : {0, 2, 3})
        ASSERT_TRUE(moving(i)) << i;
    EXPECT_TRUE(showsPlaceholder(grid(), 1, 3000)) << "quad4";
    EXPECT_TRUE(toldGone(1)) << "quad4";
    EXPECT_EQ(said(0), QString());
    shoot("quad4");
    ASSERT_EQ(switches, shown) << "quad4 switched during its checks";
    ASSERT_TRUE(settle([&] { return m_page->windowMode() == 16; }, 2 * stayMs));
    shown = switches;
    EXPECT_TRUE(showsPlaceholder(grid(), 5, 3000)) << "all16 again";
    EXPECT_TRUE(toldGone(5)) << "all16 again";
    EXPECT_EQ(said(1), QString()) << "all16 again";
    shoot("all16again");
    ASSERT_TRUE(runPointerSteps(clickSteps(at, 1, 1), [&] { return !m_gateway->isTouring(); }));
    ASSERT_EQ(switches, shown) << "all16 switched before the tour stopped";
    EXPECT_TRUE(showsPlaceholder(grid(), 5, 3000)) << "stopped";
    shoot("stopped");
    // The page keeps the view's windows as its own, but not the one of the removed device.
    const QList<WindowBinding> kept = CGlobalData::instance()->windowBindings();
    EXPECT_GE(kept.size(), 4);
    for (const WindowBinding& bound : kept)
        EXPECT_NE(bound.device, camera) << bound.window;
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, TourEmptyWindowOnX, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Openbox" : "NoWindowManager");
                         });
