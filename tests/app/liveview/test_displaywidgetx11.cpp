// The window grid host on a private X server, the real library behind the gateway and emulated
// devices streaming into it: what reaches the screen in every cell through split changes, full
// screen and digital zoom, and the window buttons that record and capture.
#include "ccolorcontrolwidget.h"
#include "cdisplaywidget.h"
#include "cmonitorwidget.h"
#include "cvideoframe.h"
#include "cvideownd.h"
#include "gatewayfixture.h"
#include "qsubwidget.h"
#include "sidebarelsewhere.h"
#include "xdisplay.h"

#include <QApplication>
#include <QFileInfo>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gtest/gtest.h>
#include <memory>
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

// A window of the grid host as the live page holds it, shown on the X server.
struct HostWindow
{
    QWidget page;
    CDisplayWidget* host;

    HostWindow(int count, const QSize& size, int base = 0)
        : host(new CDisplayWidget(&page, 0, base, count))
    {
        auto* layout = new QVBoxLayout(&page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(host);
        page.resize(size);
        // The live page's own wiring of the library's answers.
        CGlobalLogic* gateway = CGlobalLogic::instance();
        QObject::connect(gateway, &CGlobalLogic::showVideoRsp, host, &CDisplayWidget::onOpenVideo);
        QObject::connect(gateway, &CGlobalLogic::closeVideoRsp, host,
                         &CDisplayWidget::onCloseVideo);
        QObject::connect(
            gateway, &CGlobalLogic::updateRecordStatus, host,
            [this](long, int, int window, bool on) { host->setRecordButton(window, on); });
    }
    bool show()
    {
        page.show();
        return QTest::qWaitForWindowExposed(&page);
    }
    CVideoWidget* cell(int index) const
    {
        return host->videoWnd()->widgetOf(host->videoWnd()->windowAt(index));
    }
    Window target(int index) const
    {
        return static_cast<Window>(reinterpret_cast<uintptr_t>(cell(index)->renderHandle()));
    }
};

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

// The library logged in against one emulated device of `channels` channels, online.
class DisplayHostPlaying : public GatewayFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NE(x(), nullptr) << "no X server";
        GatewayFixture::SetUp();
        startSim({16});
        if (HasFatalFailure())
            return;
        loginAdmin();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !rowsOf(0, 1).isEmpty(); }, kVideoWaitMs));
        QSignalSpy connected(m_gateway, &CGlobalLogic::deviceConnected);
        m_device = m_gateway->addDevice(0, false, "127.0.0.1", m_sim->devicePort(0), QString(),
                                        "admin", "pw", "gate", OVK_VENDOR_NATIVE);
        ASSERT_GT(m_device, 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !connected.isEmpty(); }, kVideoWaitMs));
    }

    // Plays channel i into window i for each window, and waits for the library's answers.
    void playAll(int count)
    {
        QueuedSpy opened(m_gateway, &CGlobalLogic::showVideoRsp);
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(m_gateway->startPreview(m_device, i, i, 0), 1) << i;
        ASSERT_TRUE(opened.waitFor(count, kVideoWaitMs));
    }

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
    ASSERT_TRUE(QTest::qWaitFor([&] { return chroma(target, bottomRight) > 70; }));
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
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const int c = chroma(target, bottomRight);
        return c < 0 && c > -150;
    }));
    EXPECT_LT(chroma(target, topLeft), -70);

    zoom.setChecked(false);
    w.host->onMenuTriggered(&zoom);
    EXPECT_TRUE(QTest::qWaitFor([&] { return chroma(target, bottomRight) > 70; }));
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

} // namespace
