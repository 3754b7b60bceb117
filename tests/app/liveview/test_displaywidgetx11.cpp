// The window grid host on a private X server, the real library behind the gateway and emulated
// devices streaming into it: what reaches the screen in every cell through split changes, full
// screen and digital zoom, and the window buttons that record and capture; the operator's mouse
// on playing and idle windows, with and without a window manager; under a window manager, full
// screen left after an alarm tip came in front of it.
#include "ccolorcontrolwidget.h"
#include "cdesktopinfotipwidget.h"
#include "cdisplaywidget.h"
#include "cmonitorwidget.h"
#include "cvideoframe.h"
#include "cvideownd.h"
#include "fancymessagebox.h"
#include "gatewayfixture.h"
#include "hostwindow.h"
#include "qsubwidget.h"
#include "sidebarelsewhere.h"
#include "skin.h"
#include "windowmanagerprocess.h"
#include "windowmouse.h"
#include "xdisplay.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// The shared panels live as long as the process, with a surface no test looks at.
const testing::Environment* const sideBar = testing::AddGlobalTestEnvironment(new SideBarElsewhere);

constexpr int kVideoWaitMs = 30000;

Display* x()
{
    return testDisplay().display();
}

Window xWindow(const QWidget* widget)
{
    return static_cast<Window>(widget->winId());
}

bool viewable(Window w)
{
    XWindowAttributes a;
    return XGetWindowAttributes(x(), w, &a) && a.map_state == IsViewable;
}

// How far the picture around a point leans to red and blue against green: strongly negative
// for the test pattern's top left, strongly positive for its bottom right, near 0 at its centre.
int chroma(Window w, const QPoint& at)
{
    int sum = 0;
    for (int dy = -4; dy < 4; ++dy)
        for (int dx = -4; dx < 4; ++dx) {
            const uint32_t p = testDisplay().pixel(w, at.x() + dx, at.y() + dy);
            const int r = int(p >> 16 & 0xff), g = int(p >> 8 & 0xff), b = int(p & 0xff);
            sum += r - g + b - g;
        }
    return sum / 64;
}

// Every one of the windows shows a picture, then a different one: moving video in each.
bool allMoving(const std::vector<Window>& windows)
{
    std::vector<uint64_t> first(windows.size(), 0);
    std::vector<bool> moved(windows.size(), false);
    return QTest::qWaitFor(
        [&] {
            bool all = true;
            for (size_t i = 0; i < windows.size(); ++i) {
                if (moved[i])
                    continue;
                const uint64_t now = testDisplay().picture(windows[i]);
                if (first[i] == 0)
                    first[i] = now;
                else if (now != 0 && now != first[i])
                    moved[i] = true;
                all = all && moved[i];
            }
            return all;
        },
        kVideoWaitMs);
}

// The library logged in against one emulated device of 16 channels, online.
class DisplayHostPlaying : public GatewayFixture
{
protected:
    static constexpr int kChannels = 16;

    void SetUp() override
    {
        ASSERT_NE(x(), nullptr) << "no X server";
        GatewayFixture::SetUp();
        startSim({kChannels});
        if (HasFatalFailure())
            return;
        addDevices(1);
        if (!m_devices.empty())
            m_device = m_devices.front();
    }

    // Logs in and adds the first `count` emulated devices, waiting until each is online.
    void addDevices(int count)
    {
        loginAdmin();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !rowsOf(0, 1).isEmpty(); }, kVideoWaitMs));
        QSignalSpy connected(m_gateway, &CGlobalLogic::deviceConnected);
        for (int i = 0; i < count; ++i) {
            const int id = m_gateway->addDevice(0, false, "127.0.0.1", m_sim->devicePort(i),
                                                QString(), "admin", "pw",
                                                QStringLiteral("gate%1").arg(i), OVK_VENDOR_NATIVE);
            ASSERT_GT(id, 0) << i;
            m_devices.push_back(id);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return connected.size() >= count; }, kVideoWaitMs));
    }

    // Plays channel i % 16 of device i / 16 into window i for each window, and waits for the
    // library's answers.
    void playAll(int count, int stream = 0)
    {
        QueuedSpy opened(m_gateway, &CGlobalLogic::showVideoRsp);
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(m_gateway->startPreview(deviceOf(i), i % kChannels, i, stream), 1) << i;
        ASSERT_TRUE(opened.waitFor(count, kVideoWaitMs));
    }

    int deviceOf(int window) const { return m_devices.at(size_t(window / kChannels)); }

    void stopAll(int count)
    {
        for (int i = 0; i < count; ++i)
            m_gateway->stopPreviewByWnd(i);
    }

    // The one record disk of the library's local recording.
    static void setRecordDisk(const QString& path)
    {
        OVK_RecordSettings settings;
        settings.Disks.push_back(path.toStdString());
        // Plan recordings end when their file is this many minutes long.
        settings.PackageTime = 30;
        ASSERT_GE(OVK_Client_SetRecordSettings(&settings), 0);
    }

    static std::vector<Window> targets(const HostWindow& w, int count)
    {
        std::vector<Window> all;
        for (int i = 0; i < count; ++i)
            all.push_back(w.target(i));
        return all;
    }

    int m_device = 0;
    std::vector<int> m_devices;
};

// Four emulated devices of 16 channels each: 64 channels for a full grid, played on their sub
// streams so that 64 players stay light.
class DisplayHostSixtyFour : public DisplayHostPlaying
{
protected:
    static constexpr int kDevices = 4;
    static constexpr int kSubStream = 1;

    void SetUp() override
    {
        ASSERT_NE(x(), nullptr) << "no X server";
        GatewayFixture::SetUp();
        DevSimConfig config;
        for (int i = 0; i < kDevices; ++i) {
            DevSimDevice d;
            d.serial = "SN64-" + std::to_string(i);
            d.analogChannels = kChannels;
            d.mac = "00:11:22:33:64:" + std::to_string(10 + i);
            d.users = {{"admin", "pw", false}};
            config.devices.push_back(d);
        }
        m_sim = std::make_unique<DevSim>(config);
        std::string error;
        ASSERT_TRUE(m_sim->start(&error)) << error;
        addDevices(kDevices);
    }
};

TEST_F(DisplayHostPlaying, SixteenCellsPlayThroughSplitChangesAndCloseToTheIdlePicture)
{
    HostWindow w(16, {1024, 768});
    ASSERT_TRUE(w.show());
    const Window surface3 = xWindow(w.cell(3)->surface());
    const uint64_t idle = testDisplay().picture(surface3);
    ASSERT_NE(idle, 0u);
    playAll(16);
    if (HasFatalFailure())
        return;
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(w.host->boundValue(i), i << 24 | m_device) << i;
    EXPECT_TRUE(allMoving(targets(w, 16)));

    w.host->setWindowMode(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !viewable(w.target(5)); }));
    EXPECT_TRUE(allMoving({w.target(0)}));
    w.host->setWindowMode(16);
    EXPECT_TRUE(allMoving(targets(w, 16))) << "back to 16 windows every one plays on";

    QueuedSpy closed(m_gateway, &CGlobalLogic::closeVideoRsp);
    ASSERT_EQ(m_gateway->stopPreviewByWnd(3), 1);
    ASSERT_TRUE(closed.waitFor(1, kVideoWaitMs));
    EXPECT_FALSE(w.cell(3)->surface()->isPlaying());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !viewable(w.target(3)); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return testDisplay().picture(surface3) == idle; }))
        << "a closed window shows the idle picture again";
    stopAll(16);
}

// The split the host is made with before it shows 4 windows: with 4 the windows past them are
// made only when the split grows, with 16 they are made at once and hidden.
class DisplayHostHiddenWindows : public DisplayHostPlaying, public testing::WithParamInterface<int>
{};

TEST_P(DisplayHostHiddenWindows, ChannelsOpenedPastTheSplitPlayOnceTheirWindowsShow)
{
    HostWindow w(GetParam(), {1024, 768});
    w.host->setWindowMode(4);
    ASSERT_TRUE(w.show());
    // Every channel of the device from window 1 on, as "OpenAll" from the second window does:
    // all but three go to windows the split does not show.
    QueuedSpy opened(m_gateway, &CGlobalLogic::showVideoRsp);
    ASSERT_EQ(m_gateway->startDevicePreview(m_device, 1, 0), 1);
    ASSERT_TRUE(opened.waitFor(kChannels, kVideoWaitMs));
    ASSERT_TRUE(allMoving({w.target(1), w.target(2), w.target(3)}));

    w.host->setWindowMode(16);
    for (int i = 4; i < 16; ++i)
        EXPECT_EQ(w.host->boundValue(i), (i - 1) << 24 | m_device) << i;
    std::vector<Window> shown = targets(w, 16);
    shown.erase(shown.begin());
    EXPECT_TRUE(allMoving(shown)) << "every window shown draws its channel's pictures";
    stopAll(17);
}

INSTANTIATE_TEST_SUITE_P(MadeWith, DisplayHostHiddenWindows, testing::Values(4, 16),
                         [](const auto& info) { return std::to_string(info.param) + "Windows"; });

TEST_F(DisplayHostSixtyFour, SixtyFourChannelsOfFourDevicesPlayThroughSplitChanges)
{
    // Cells of 128 x 96, the size of a 64-window grid on a small screen.
    HostWindow w(64, {1024, 768});
    ASSERT_TRUE(w.show());
    const int closing = 41;
    const Window closingSurface = xWindow(w.cell(closing)->surface());
    const uint64_t idle = testDisplay().picture(closingSurface);
    ASSERT_NE(idle, 0u);
    playAll(64, kSubStream);
    if (HasFatalFailure())
        return;
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(w.host->boundValue(i), (i % kChannels) << 24 | deviceOf(i)) << i;
    EXPECT_TRUE(allMoving(targets(w, 64)));

    w.host->setWindowMode(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !viewable(w.target(63)); }));
    EXPECT_TRUE(allMoving({w.target(0)}));
    w.host->setWindowMode(16);
    EXPECT_TRUE(QTest::qWaitFor([&] { return viewable(w.target(15)); }));
    EXPECT_FALSE(viewable(w.target(16)));
    EXPECT_TRUE(allMoving(targets(w, 16)));
    w.host->setWindowMode(64);
    EXPECT_TRUE(allMoving(targets(w, 64))) << "back to 64 windows every one plays on";

    QueuedSpy closed(m_gateway, &CGlobalLogic::closeVideoRsp);
    ASSERT_EQ(m_gateway->stopPreviewByWnd(closing), 1);
    ASSERT_TRUE(closed.waitFor(1, kVideoWaitMs));
    EXPECT_FALSE(w.cell(closing)->surface()->isPlaying());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !viewable(w.target(closing)); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return testDisplay().picture(closingSurface) == idle; }))
        << "a closed window shows the idle picture again";
    EXPECT_TRUE(allMoving({w.target(closing - 1), w.target(closing + 1)}))
        << "its neighbours play on";
    stopAll(64);
}

TEST_F(DisplayHostPlaying, FullScreenAndBackKeepsVideoDrawing)
{
    HostWindow w(4, {800, 600});
    ASSERT_TRUE(w.show());
    playAll(4);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(allMoving(targets(w, 4)));
    CVideoWnd* wnd = w.host->videoWnd();
    QSignalSpy back(w.host, &CDisplayWidget::setWndModeNum);

    w.host->showFullScreen(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(wnd));
    EXPECT_TRUE(QTest::qWaitFor([&] { return wnd->geometry() == wnd->screen()->geometry(); }));
    EXPECT_TRUE(allMoving(targets(w, 4)));
    // The container has the keyboard, so Escape reaches the host.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == wnd; }));
    QTest::keyClick(wnd->windowHandle(), Qt::Key_Escape);
    EXPECT_EQ(back.count(), 1);
    EXPECT_FALSE(wnd->isWindow());
    EXPECT_TRUE(QTest::qWaitFor([&] { return wnd->size() == w.host->size(); }));
    EXPECT_TRUE(allMoving(targets(w, 4)));
    stopAll(4);
}

TEST_F(DisplayHostPlaying, ZoomOnTheTopLeftQuarterFillsTheWindowWithIt)
{
    HostWindow w(1, {706, 598});
    ASSERT_TRUE(w.show());
    playAll(1);
    if (HasFatalFailure())
        return;
    const Window target = w.target(0);
    ASSERT_TRUE(allMoving({target}));
    XWindowAttributes a;
    ASSERT_TRUE(XGetWindowAttributes(x(), target, &a));
    const QPoint bottomRight(a.width * 7 / 8, a.height * 7 / 8);
    const QPoint topLeft(a.width / 8, a.height / 8);
    // The pattern leans from one colour at its top left to another at its bottom right.
    ASSERT_TRUE(QTest::qWaitFor([&] { return chroma(target, bottomRight) > 70; }, kVideoWaitMs));
    ASSERT_LT(chroma(target, topLeft), -70);

    CVideoWidget* cell = w.cell(0);
    QAction zoom;
    zoom.setCheckable(true);
    zoom.setData(2);
    zoom.setChecked(true);
    w.host->onMenuTriggered(&zoom);
    // A drag over the top left quarter of the picture, which starts below the strip.
    QWindow* picture = cell->surface()->renderTarget()->windowHandle();
    // (0, 0) would be taken as the window's centre.
    QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(1, 1));
    QTest::mouseMove(picture, QPoint(a.width / 2, a.height / 2));
    QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(a.width / 2, a.height / 2));
    // The window's bottom right shows the picture's middle, a little short of its neutral centre.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const int c = chroma(target, bottomRight);
            return c < 0 && c > -150;
        },
        kVideoWaitMs));
    EXPECT_LT(chroma(target, topLeft), -70);

    zoom.setChecked(false);
    w.host->onMenuTriggered(&zoom);
    EXPECT_TRUE(QTest::qWaitFor([&] { return chroma(target, bottomRight) > 70; }, kVideoWaitMs));
    stopAll(1);
}

TEST_F(DisplayHostPlaying, RecordAndSnapshotButtonsReachTheLibrary)
{
    QTemporaryDir disk;
    setRecordDisk(disk.path());
    if (HasFatalFailure())
        return;
    ASSERT_GE(m_gateway->setCapturePath(disk.path()), 0);

    HostWindow w(4, {800, 600});
    ASSERT_TRUE(w.show());
    playAll(2);
    if (HasFatalFailure())
        return;
    auto* monitor = qobject_cast<CMonitorWidget*>(w.cell(1));
    ASSERT_NE(monitor, nullptr);

    QTest::mouseClick(monitor->recordButton(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_gateway->isRecording(1); }, kVideoWaitMs));
    // Activating the window again takes the button's state from the library.
    CVideoWnd* wnd = w.host->videoWnd();
    wnd->slot_setActiveWnd(wnd->windowAt(0));
    wnd->slot_setActiveWnd(wnd->windowAt(1));
    EXPECT_TRUE(monitor->recordButton()->isChecked());

    QueuedSpy captured(m_gateway, &CGlobalLogic::capturePicture);
    QTest::mouseClick(monitor->snapshotButton(), Qt::LeftButton);
    ASSERT_TRUE(captured.waitFor(1, kVideoWaitMs));
    EXPECT_EQ(captured.first().at(2).toInt(), 1);
    EXPECT_TRUE(QFileInfo::exists(captured.first().at(3).toString()))
        << captured.first().at(3).toString().toStdString();

    QTest::mouseClick(monitor->recordButton(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_gateway->isRecording(1); }, kVideoWaitMs));
    wnd->slot_setActiveWnd(wnd->windowAt(0));
    wnd->slot_setActiveWnd(wnd->windowAt(1));
    EXPECT_FALSE(monitor->recordButton()->isChecked());
    stopAll(2);
}

TEST_F(DisplayHostPlaying, ColourAndSoundFollowTheActiveWindow)
{
    HostWindow w(4, {800, 600});
    ASSERT_TRUE(w.show());
    playAll(2);
    if (HasFatalFailure())
        return;
    CVideoWnd* wnd = w.host->videoWnd();
    const QPointer<CColorControlWidget> panel = CColorControlWidget::instance();
    ASSERT_TRUE(panel);
    const auto panelColor = [&] {
        return QList<int>{panel->m_chromaSlider->value(), panel->m_contrastSlider->value(),
                          panel->m_saturationSlider->value(), panel->m_hueSlider->value()};
    };
    const auto libraryColor = [&](int window) {
        int values[] = {0, 0, 0, 0};
        m_gateway->getColorInfo(window, values);
        return QList<int>{values[0], values[1], values[2], values[3]};
    };
    const QList<int> neutral{64, 64, 64, 64};
    const QList<int> changed{90, 70, 50, 30};

    wnd->slot_setActiveWnd(wnd->windowAt(1));
    emit panel->colorChanged(90, 70, 50, 30);
    EXPECT_TRUE(QTest::qWaitFor([&] { return libraryColor(1) == changed; }, kVideoWaitMs));
    EXPECT_EQ(libraryColor(0), neutral);
    wnd->slot_setActiveWnd(wnd->windowAt(0));
    EXPECT_EQ(panelColor(), neutral);
    wnd->slot_setActiveWnd(wnd->windowAt(1));
    EXPECT_EQ(panelColor(), changed);

    // Sound is heard from the active window only, among those whose audio is on.
    auto* monitor = qobject_cast<CMonitorWidget*>(w.cell(1));
    ASSERT_NE(monitor, nullptr);
    QTest::mouseClick(monitor->audioButton(), Qt::LeftButton);
    EXPECT_TRUE(monitor->soundOn());
    EXPECT_TRUE(QTest::qWaitFor([&] { return OVK_Client_isSounding(1); }));
    wnd->slot_setActiveWnd(wnd->windowAt(0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !OVK_Client_isSounding(1); }));
    EXPECT_FALSE(OVK_Client_isSounding(0));
    wnd->slot_setActiveWnd(wnd->windowAt(1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return OVK_Client_isSounding(1); }));
    stopAll(2);
}

// The PC's speaker does not open.
class DisplayHostWithoutSpeaker : public DisplayHostPlaying
{
protected:
    void configure(QSettings& settings) override
    {
        settings.setValue("Sound/PlaybackDevice", "nosuchdevice");
    }
};

TEST_F(DisplayHostWithoutSpeaker, AudioThatCannotSoundSaysWhyAndTurnsOffAgain)
{
    HostWindow w(4, {800, 600});
    ASSERT_TRUE(w.show());
    playAll(2);
    if (HasFatalFailure())
        return;
    auto* monitor = qobject_cast<CMonitorWidget*>(w.cell(1));
    ASSERT_NE(monitor, nullptr);
    w.host->videoWnd()->slot_setActiveWnd(w.host->videoWnd()->windowAt(1));
    // Each press is tried anew and told anew.
    for (qsizetype press = 1; press <= 2; ++press) {
        SCOPED_TRACE(press);
        QTest::mouseClick(monitor->audioButton(), Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return tips().size() >= press; }, kVideoWaitMs));
        EXPECT_FALSE(monitor->audioButton()->isChecked());
        EXPECT_FALSE(monitor->soundOn());
        EXPECT_FALSE(OVK_Client_isSounding(1));
    }
    EXPECT_EQ(tips(), QStringList({"Sound Device Unavailable", "Sound Device Unavailable"}));
    // A sound that never opened is no "Open Sound" of the log.
    waitForLibraryToCatchUp();
    QCoreApplication::processEvents();
    EXPECT_TRUE(rowsOf(0, 10).isEmpty());
    EXPECT_TRUE(OVK_Client_IsWindowPlaying(1));
    stopAll(2);
}

TEST_F(DisplayHostPlaying, HostBuiltWhileTheLibraryPlaysAWindowShowsItPlaying)
{
    QTemporaryDir disk;
    setRecordDisk(disk.path());
    if (HasFatalFailure())
        return;
    QueuedSpy opened(m_gateway, &CGlobalLogic::showVideoRsp);
    ASSERT_EQ(m_gateway->startPreview(m_device, 5, 66, 0), 1);
    ASSERT_TRUE(opened.waitFor(1, kVideoWaitMs));
    ASSERT_GE(m_gateway->startPlanRecord(66), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_gateway->isRecording(66); }, kVideoWaitMs));

    // What the host itself restores, before the library's later notices reach the page.
    HostWindow w(4, {800, 600}, 64);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        auto* monitor = qobject_cast<CMonitorWidget*>(w.cell(i));
        ASSERT_NE(monitor, nullptr);
        const bool playing = i == 2;
        EXPECT_EQ(monitor->surface()->isPlaying(), playing);
        EXPECT_EQ(w.host->boundValue(i), playing ? 5 << 24 | m_device : 0);
        EXPECT_EQ(monitor->recordButton()->isChecked(), playing);
    }
    ASSERT_TRUE(w.show());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(QTest::qWaitFor([&] { return viewable(w.target(i)); }, i == 2 ? 5000 : 200),
                  i == 2)
            << i;
    m_gateway->stopPlanRecord(66);
    m_gateway->stopPreviewByWnd(66);
}

// A window manager (openbox) on the server, and the desktop alarm tip shown as the program shows
// it, in front of every window on a new alarm.
class DisplayHostUnderManager : public DisplayHostPlaying
{
protected:
    void SetUp() override
    {
        if (WindowManagerProcess::program().isEmpty())
            GTEST_SKIP() << "openbox is not installed";
        DisplayHostPlaying::SetUp();
        if (HasFatalFailure())
            return;
        loadSkin();
        ASSERT_TRUE(m_manager.start());
    }

    void TearDown() override
    {
        DisplayHostPlaying::TearDown();
        m_manager.stop();
    }

    // The window or one of its ancestors is `ancestor`.
    static bool inside(Window w, Window ancestor)
    {
        for (; w; w = xParent(w))
            if (w == ancestor)
                return true;
        return false;
    }

    // The operator's Escape key, to the window that has the keyboard.
    static void pressEscape()
    {
        const KeyCode escape = XKeysymToKeycode(x(), XK_Escape);
        XTestFakeKeyEvent(x(), escape, True, CurrentTime);
        XTestFakeKeyEvent(x(), escape, False, CurrentTime);
        XFlush(x());
    }

    WindowManagerProcess m_manager;
};

// Live view full screen with four windows playing, an alarm bringing the tip in front of it,
// then Escape, round after round: the grid is back in its page, on screen at the page's size,
// and stays there once the manager has dealt with the full-screen window; its video goes on.
TEST_F(DisplayHostUnderManager, EscapeAfterAnAlarmInFullScreenBringsTheGridBackToItsPage)
{
    constexpr int kRounds = 10;
    HostWindow w(4, {873, 565});
    ASSERT_TRUE(w.show());
    const Window page = xWindow(&w.page);
    ASSERT_TRUE(QTest::qWaitFor([&] { return xParent(page) != DefaultRootWindow(x()); }, 20000));
    CDesktopInfoTipWidget tip;
    tip.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tip));
    playAll(4);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(allMoving(targets(w, 4)));
    CVideoWnd* wnd = w.host->videoWnd();
    QSignalSpy back(w.host, &CDisplayWidget::setWndModeNum);

    const auto inPage = [&] {
        QRect place;
        bool shown = false;
        const Window grid = xWindow(wnd);
        return inside(grid, page) && xGeometry(grid, &place, &shown) && shown &&
               place.size() == w.host->size();
    };
    for (int round = 1; round <= kRounds; ++round) {
        SCOPED_TRACE(round);
        w.host->showFullScreen(true);
        const QPointer<QWidget> full = wnd->window();
        ASSERT_NE(full.data(), &w.page);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return full && xInState(xWindow(full), "_NET_WM_STATE_FULLSCREEN") &&
                       full->isActiveWindow() && QApplication::focusWidget() == wnd;
            },
            20000));
        tip.onUpdateUnprocessedInfoNum(round, round);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return full && stackedAbove(xWindow(&tip), xWindow(full)); }));

        pressEscape();
        ASSERT_TRUE(QTest::qWaitFor([&] { return back.count() == round; }, 20000));
        EXPECT_TRUE(QTest::qWaitFor(inPage, 20000));
        // A manager that framed the grid's own window lets it go when it likes, and may take it
        // in again as a window of its own.
        ASSERT_TRUE(WindowManagerProcess::caughtUp());
        QTest::qWait(0);
        EXPECT_TRUE(inPage());
        if (HasFailure())
            break;
    }
    EXPECT_TRUE(allMoving(targets(w, 4)));
    stopAll(4);
}

// Full screen shows the hint to press Escape in front of the full-screen video, and the hint
// leaves the keyboard to the grid: Escape still brings it back.
TEST_F(DisplayHostUnderManager, TheEscapeHintShowsInFrontOfTheFullScreenVideo)
{
    HostWindow w(4, {873, 565});
    ASSERT_TRUE(w.show());
    const Window page = xWindow(&w.page);
    ASSERT_TRUE(QTest::qWaitFor([&] { return xParent(page) != DefaultRootWindow(x()); }, 20000));
    playAll(4);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(allMoving(targets(w, 4)));
    CVideoWnd* wnd = w.host->videoWnd();
    QSignalSpy back(w.host, &CDisplayWidget::setWndModeNum);

    w.host->showFullScreen(true);
    const QPointer<QWidget> full = wnd->window();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return full && xInState(xWindow(full), "_NET_WM_STATE_FULLSCREEN") &&
                   full->isActiveWindow() && QApplication::focusWidget() == wnd;
        },
        20000));
    const FancyMessageBox* hint = FancyMessageBox::instance();
    EXPECT_EQ(hint->text(), "Press the key 'ESC' to exit the full screen");
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return hint->isVisible() && viewable(xWindow(hint)) &&
               stackedAbove(xWindow(hint), xWindow(full));
    }));
    // Still in front once the manager has dealt with all the program did.
    ASSERT_TRUE(WindowManagerProcess::caughtUp());
    QTest::qWait(0);
    EXPECT_TRUE(stackedAbove(xWindow(hint), xWindow(full)));
    EXPECT_TRUE(full->isActiveWindow());

    pressEscape();
    EXPECT_TRUE(QTest::qWaitFor([&] { return back.count() == 1; }, 20000));
    stopAll(4);
}

// The operator's mouse through the X server on a window of the grid, without a window manager
// and under one (the parameter).
class DisplayHostMouse : public DisplayHostPlaying, public testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        if (GetParam() && WindowManagerProcess::program().isEmpty())
            GTEST_SKIP() << "openbox is not installed";
        DisplayHostPlaying::SetUp();
        if (HasFatalFailure())
            return;
        if (GetParam()) {
            ASSERT_TRUE(m_manager.start());
        }
    }

    void TearDown() override
    {
        DisplayHostPlaying::TearDown();
        m_manager.stop();
    }

    // Shown, and where a manager frames the page, framed and placed: the clicks go to where Qt
    // says the windows are.
    bool show(HostWindow& w)
    {
        return w.show() &&
               (!GetParam() || (framedAndPlaced(&w.page) && WindowManagerProcess::caughtUp() &&
                                framedAndPlaced(&w.page)));
    }

    WindowManagerProcess m_manager;
};

// Every action the picture of a playing window takes: it is the library's X window that the
// clicks land in.
TEST_P(DisplayHostMouse, APlayingPictureTakesEveryMouseActionOfAWindow)
{
    HostWindow w(4, {800, 600});
    ASSERT_TRUE(show(w));
    playAll(4);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(allMoving(targets(w, 4)));
    const WindowMouse mouse(w.host, 1);
    ASSERT_TRUE(mouse.pictureUnderMiddle());

    EXPECT_TRUE(mouse.select());
    EXPECT_TRUE(mouse.fillAndBack());
    EXPECT_TRUE(mouse.menuTurnsZoomOn());
    EXPECT_TRUE(mouse.bandZooms());
    EXPECT_TRUE(allMoving(targets(w, 4)));
    stopAll(4);
}

// The same clicks on a window that plays nothing, where the surface itself is under the mouse.
TEST_P(DisplayHostMouse, AnIdleWindowTakesTheSameClicks)
{
    HostWindow w(4, {800, 600});
    ASSERT_TRUE(show(w));
    const WindowMouse mouse(w.host, 1);
    ASSERT_FALSE(mouse.pictureUnderMiddle());

    EXPECT_TRUE(mouse.select());
    EXPECT_TRUE(mouse.fillAndBack());
    EXPECT_TRUE(mouse.rightClickOnlySelects());
}

INSTANTIATE_TEST_SUITE_P(WindowManager, DisplayHostMouse, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Openbox" : "NoManager";
                         });

} // namespace
