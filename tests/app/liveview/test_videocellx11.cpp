// The video cell on a real X server: its render target is an X window of the computed place,
// the idle picture reaches the screen, the library's player draws moving video into the cell's
// handle, the band is drawn in red, and the handle lives on when the cell moves to another
// top-level window or its container goes full screen and back.
#include "crenderwindow.h"
#include "cvideoframe.h"
#include "cvideowidget.h"
#include "gatewayfixture.h"
#include "qsubwidget.h"
#include "sidebarelsewhere.h"
#include "skinnedhome.h"
#include "xdisplay.h"
#include "xpointer.h"

#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gtest/gtest.h>

namespace {

// The initialiser runs before main, so the environment is registered ahead of the first test.
// Googletest takes ownership of the object and deletes it, so the pointer must not be deleted
// here.
const testing::Environment* const sideBar = testing::AddGlobalTestEnvironment(new SideBarElsewhere);

// Asks the server for one parent after another, starting above w, so a window does not count as
// its own descendant. The walk ends with false once xParent gives 0.
bool xDescendsFrom(Window w, Window ancestor)
{
    for (Window p = xParent(w); p; p = xParent(p))
        if (p == ancestor)
            return true;
    return false;
}

// What the server shows in the window, as an image; null when it cannot be read.
QImage shown(Window w)
{
    XWindowAttributes a;
    // XGetImage on a window that is not viewable raises a BadMatch error, and Xlib's default
    // handler ends the process on it. The map state is therefore read first; IsViewable also
    // covers the ancestors being mapped.
    if (!XGetWindowAttributes(x(), w, &a) || a.map_state != IsViewable)
        return {};
    XImage* image = XGetImage(x(), w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!image)
        return {};
    QImage copy(a.width, a.height, QImage::Format_RGB32);
    // The low 24 bits of a server pixel are taken as red, green and blue, which suits a TrueColor
    // visual with eight bits a channel. The top byte is set to 0xff, as Format_RGB32 expects.
    for (int row = 0; row < a.height; ++row)
        for (int column = 0; column < a.width; ++column)
            copy.setPixel(column, row, 0xff000000u | (XGetPixel(image, column, row) & 0xffffff));
    XDestroyImage(image);
    return copy;
}

// The window shows a picture other than `other`, then a different one: moving video.
bool showsMovingVideo(Window w, uint64_t other = 0)
{
    // Set inside the first wait, so the second wait compares with the very picture that ended the
    // first. A value of 0 counts as no picture yet in both.
    uint64_t first = 0;
    if (!QTest::qWaitFor(
            [&] {
                first = testDisplay().picture(w);
                return first != 0 && first != other;
            },
            30000))
        return false;
    // A still picture passes the first wait and runs into the timeout here. Each wait has its own
    // 30 seconds, so a failing call can take up to a minute.
    return QTest::qWaitFor(
        [&] {
            const uint64_t now = testDisplay().picture(w);
            return now != 0 && now != first;
        },
        30000);
}

// A top-level window holding a cell, shown and exposed.
struct CellWindow
{
    // Must stay declared before the cell: members are built in this order, and the cell takes this
    // widget as its parent. The window deletes the cell with its other children.
    QWidget window;
    CVideoWidget* cell;

    explicit CellWindow(const QRect& geometry) : cell(new CVideoWidget(&window, 0, 6))
    {
        auto* layout = new QVBoxLayout(&window);
        // Without margins the cell fills the window, so a window of 402 x 322 leaves 400 x 320 for
        // the surface inside the cell's one-pixel margin.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(cell);
        window.setGeometry(geometry);
    }
    bool show()
    {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }
};

class VideoCellOnX : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes googletest skip the test body, so the bodies can use the
        // display without checking it again.
        ASSERT_NE(x(), nullptr) << "no X server";
        ASSERT_TRUE(CRenderWindow::hasXWindows());
    }
};

TEST_F(VideoCellOnX, RenderTargetIsAnXWindowInItsPlace)
{
    // The cell's surface is 400 x 320 inside its one-pixel margin.
    CellWindow w(QRect(0, 0, 402, 322));
    QSubWidget* surface = w.cell->surface();
    surface->setKeepAspect(true);
    surface->setRatio(16.0 / 9);
    ASSERT_TRUE(w.show());
    ASSERT_EQ(surface->size(), QSize(400, 320));
    const Window target = windowOf(w.cell->renderHandle());
    // The player is given the X window id as a plain integer, so the handle the cell hands out and
    // the id on the server have to be the same window.
    EXPECT_EQ(CRenderWindow::playerHandle(w.cell->renderHandle()), intptr_t(target));
    EXPECT_EQ(xParent(target), windowOf(surface));

    QRect place;
    // Starts as the opposite of what is expected, so the check below passes only if xGeometry has
    // really written the value.
    bool viewable = true;
    ASSERT_TRUE(xGeometry(target, &place, &viewable));
    EXPECT_FALSE(viewable) << "an idle window shows its idle picture, not the render target";
    // The player takes the window's size when it starts drawing, which may come before the
    // cell shows the window: the hidden window has its place already.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        // The numbers fit a 16:9 box of 400 x 225 centred in the 320 rows at 47, less the 20 rows
        // of the strip at its top: 47 + 20 = 67 and 225 - 20 = 205.
        return xGeometry(target, &place, &viewable) && place == QRect(0, 67, 400, 205);
    })) << place.x()
        << "," << place.y() << " " << place.width() << "x" << place.height();

    surface->setPlaying(true);
    // Playing is what maps the render target. The server handles the request in its own time, so
    // the state is polled, and the place must be the one the hidden window already had.
    ASSERT_TRUE(QTest::qWaitFor([&] { return xGeometry(target, &place, &viewable) && viewable; }));
    EXPECT_EQ(place, QRect(0, 67, 400, 205));

    // A ratio of 0 means no fixed shape, even with keep-aspect on: the target takes all of the
    // surface below the strip, 320 - 20 = 300 rows.
    surface->setRatio(0);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return xGeometry(target, &place, &viewable) && place == QRect(0, 20, 400, 300); }));

    surface->setPlaying(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return xGeometry(target, &place, &viewable) && !viewable; }));
    surface->setRatio(16.0 / 9);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return xGeometry(target, &place, &viewable) && place == QRect(0, 67, 400, 205) && !viewable;
    })) << "a hidden window follows its place";
}

TEST_F(VideoCellOnX, IdlePictureReachesTheScreen)
{
    // Declared before the cell's window, so it is destroyed after it, and the reference to its
    // picture stays valid for the whole test.
    SkinnedHome home;
    ASSERT_TRUE(home.isValid());
    const QImage& picture = home.idlePicture;
    ASSERT_FALSE(picture.isNull());

    CellWindow w(QRect(0, 0, 358, 294));
    ASSERT_TRUE(w.show());
    QSubWidget* surface = w.cell->surface();
    ASSERT_EQ(surface->size(), QSize(356, 292));
    // QImage counts images of different formats as unequal, so the grab is converted to the format
    // that shown() returns.
    const QImage expected = surface->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QImage screen;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        // The capture is stored outside the lambda because the pixel checks below read the last
        // one. A null image, from a window not yet viewable, differs from the expected one and
        // keeps the wait going.
        screen = shown(windowOf(surface));
        return screen == expected;
    })) << "the screen does not show what the surface paints";
    // The wait above is a non-fatal check, so the test can arrive here with no capture at all;
    // reading pixels would then be meaningless.
    ASSERT_FALSE(screen.isNull());
    // Drawn unscaled at (2, 2).
    for (const QPoint& at : {QPoint(0, 0), QPoint(174, 144), QPoint(60, 200)})
        EXPECT_EQ(screen.pixel(at + QPoint(2, 2)), picture.pixel(at)) << at.x() << "," << at.y();
}

TEST_F(VideoCellOnX, BandIsDrawnInRedOnTheRenderWindow)
{
    CellWindow w(QRect(0, 0, 402, 322));
    ASSERT_TRUE(w.show());
    QSubWidget* surface = w.cell->surface();
    surface->setPlaying(true);
    const Window target = windowOf(w.cell->renderHandle());
    QRect place;
    bool viewable = false;
    // What is drawn into an unmapped X window is lost, so the band has to wait until the target is
    // viewable.
    ASSERT_TRUE(QTest::qWaitFor([&] { return xGeometry(target, &place, &viewable) && viewable; }));

    // The start corner lies to the lower right of the end corner, as in a drag up and to the left.
    // The band must still cover x from 20 to 120 and y from 30 to 90.
    CRenderWindow::drawBand(w.cell->renderHandle(), QPoint(120, 90), QPoint(20, 30));
    const uint32_t red = 0xff0000;
    ASSERT_TRUE(QTest::qWaitFor([&] { return testDisplay().pixel(target, 20, 30) == red; }));
    // The midpoints of the top, right, bottom and left sides. The centre at (70, 60) is checked
    // afterwards, since a filled rectangle would pass these four as well.
    for (const QPoint& side : {QPoint(70, 30), QPoint(120, 60), QPoint(70, 90), QPoint(20, 60)})
        EXPECT_EQ(testDisplay().pixel(target, side.x(), side.y()), red)
            << side.x() << "," << side.y();
    EXPECT_NE(testDisplay().pixel(target, 70, 60), red);
}

// The operator's mouse through the X server: over the picture window the surface takes the
// clicks, a double click as one, and the band in its own coordinates.
TEST_F(VideoCellOnX, MouseOnThePictureWindowReachesTheSurface)
{
    CellWindow w(QRect(0, 0, 402, 322));
    ASSERT_TRUE(w.show());
    QSubWidget* surface = w.cell->surface();
    surface->setPlaying(true);
    surface->setMouseMode(QSubWidget::ZoomSelection);
    QWindow* picture = surface->renderTarget()->windowHandle();
    ASSERT_NE(picture, nullptr);
    // The wait is for the picture's own window, not the top-level one: until it is mapped, the
    // pointer would meet the surface beneath and the test would prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(picture));
    QSignalSpy active(w.cell, &CVideoWidget::sig_activWnd);
    QSignalSpy regions(surface, &QSubWidget::sig_selectRegion);
    QSignalSpy maximise(w.cell, &CVideoWidget::sig_dbWndclick);
    const QPoint origin = surface->renderTarget()->mapToGlobal(QPoint());

    pointerTo(origin + QPoint(50, 50));
    for (int i = 0; i < 2; ++i) {
        // Two clicks at one spot about 90 ms apart, well within Qt's usual double-click interval
        // of 400 ms. A longer pause would make them two single clicks.
        QTest::qWait(90);
        button(true);
        button(false);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return maximise.count() == 1; }));
    EXPECT_EQ(maximise.at(0).at(0), QVariant::fromValue(w.cell->renderHandle()));
    EXPECT_GE(active.count(), 1);
    // Zoom selection is on during the double click, but a press and release without movement must
    // not count as a region.
    EXPECT_EQ(regions.count(), 0);

    // Positions come in the surface's coordinates, the picture starting below the strip.
    const QList<std::function<bool()>> steps{[&] {
                                                 pointerTo(origin + QPoint(10, 10));
                                                 return true;
                                             },
                                             [] {
                                                 button(true);
                                                 return true;
                                             },
                                             [&] {
                                                 pointerTo(origin + QPoint(60, 35));
                                                 return true;
                                             },
                                             [&] {
                                                 pointerTo(origin + QPoint(110, 60));
                                                 return true;
                                             },
                                             [] {
                                                 button(false);
                                                 return true;
                                             }};
    ASSERT_TRUE(runPointerSteps(steps, [&] { return regions.count() == 1; }));
    // The picture starts 20 rows down, below the strip, so the drag from (10, 10) to (110, 60) in
    // the picture is (10, 30) to (110, 80) on the surface.
    EXPECT_EQ(regions.at(0).at(1), QPoint(10, 30));
    EXPECT_EQ(regions.at(0).at(2), QPoint(110, 80));
    EXPECT_EQ(maximise.count(), 1);
}

// The library started against an emulated device, logged in, the device online.
class VideoCellPlaying : public GatewayFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NE(x(), nullptr) << "no X server";
        GatewayFixture::SetUp();
        startSim({4});
        // A fatal assertion leaves just the function it stands in, so a failure inside the calls
        // above has to be asked for here before going on.
        if (HasFatalFailure())
            return;
        loginAdmin();
        // The login's row comes once the library has loaded the user's devices.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !rowsOf(0, 1).isEmpty(); }, 30000));
        // The spy exists before the device is added, so a connection reported early is not missed.
        QSignalSpy connected(m_gateway, &CGlobalLogic::deviceConnected);
        m_device = m_gateway->addDevice(0, false, "127.0.0.1", m_sim->devicePort(0), QString(),
                                        "admin", "pw", "gate", OVK_VENDOR_NATIVE);
        ASSERT_GT(m_device, 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !connected.isEmpty(); }, 30000));
    }

    // Registers the cell's render target as play window 0 and plays channel 0 into it; the
    // cell plays once the library answers, as the grid host does it.
    void play(CVideoWidget* cell)
    {
        QueuedSpy opened(m_gateway, &CGlobalLogic::showVideoRsp);
        // The two calls report success differently: 0 from createPlayWindow, 1 from startPreview.
        // The window has to be registered first, as the preview refers to it by its number 0.
        ASSERT_EQ(
            m_gateway->createPlayWindow(0, CRenderWindow::playerHandle(cell->renderHandle()), 0),
            0);
        ASSERT_EQ(m_gateway->startPreview(m_device, 0, 0, 0), 1);
        ASSERT_TRUE(opened.waitFor(1, 30000));
        cell->surface()->setPlaying(true);
    }

    int m_device = 0;
};

TEST_F(VideoCellPlaying, LibraryDrawsMovingVideoIntoTheCell)
{
    CellWindow w(QRect(0, 0, 402, 322));
    ASSERT_TRUE(w.show());
    const Window target = windowOf(w.cell->renderHandle());
    const Window surface = windowOf(w.cell->surface());
    // The idle picture is read from the surface, since the render target is hidden until the cell
    // plays. It is then ruled out as the first picture of the video.
    const uint64_t idle = testDisplay().picture(surface);
    play(w.cell);
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(showsMovingVideo(target, idle));
    EXPECT_EQ(m_gateway->stopPreviewByWnd(0), 1);
}

TEST_F(VideoCellPlaying, HandleLivesOnInAnotherTopLevelWindow)
{
    CellWindow w(QRect(0, 0, 402, 322));
    ASSERT_TRUE(w.show());
    // The player was given this window's id once. If Qt made a new native window during the move,
    // the player would go on drawing into one that no longer exists.
    void* const handle = w.cell->renderHandle();
    const Window target = windowOf(handle);
    play(w.cell);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(showsMovingVideo(target));

    QWidget other;
    other.setGeometry(500, 300, 402, 322);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    // setParent hides the widget and takes it out of the old window's layout, so the geometry is
    // set by hand and the cell shown again.
    w.cell->setParent(&other);
    w.cell->setGeometry(0, 0, 402, 322);
    w.cell->show();
    EXPECT_EQ(reinterpret_cast<void*>(w.cell->surface()->renderTarget()->winId()), handle);
    EXPECT_TRUE(xDescendsFrom(target, windowOf(&other)));
    EXPECT_FALSE(xDescendsFrom(target, windowOf(&w.window)));
    QRect place;
    bool viewable = false;
    ASSERT_TRUE(QTest::qWaitFor([&] { return xGeometry(target, &place, &viewable) && viewable; }));
    EXPECT_EQ(place, QRect(0, 20, 400, 300));
    EXPECT_TRUE(showsMovingVideo(target));
    EXPECT_EQ(m_gateway->stopPreviewByWnd(0), 1);
}

TEST_F(VideoCellPlaying, HandleLivesOnWhenTheContainerGoesFullScreenAndBack)
{
    QWidget page;
    page.setGeometry(0, 0, 640, 480);
    auto* pageLayout = new QVBoxLayout(&page);
    auto* container = new QWidget(&page);
    pageLayout->addWidget(container);
    auto* cell = new CVideoWidget(container, 0, 6);
    (new QVBoxLayout(container))->addWidget(cell);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    void* const handle = cell->renderHandle();
    const Window target = windowOf(handle);
    play(cell);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(showsMovingVideo(target));

    // Changing the flags hides the widget, hence the explicit show after it. The page stays the
    // container's Qt parent, while on the server the container is no longer below the page, which
    // is what the descent checks tell apart.
    container->setWindowFlags(Qt::Window);
    container->showFullScreen();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(container));
    EXPECT_EQ(reinterpret_cast<void*>(cell->surface()->renderTarget()->winId()), handle);
    EXPECT_TRUE(xDescendsFrom(target, windowOf(container)));
    EXPECT_FALSE(xDescendsFrom(target, windowOf(&page)));
    EXPECT_TRUE(showsMovingVideo(target));

    container->setWindowFlags(Qt::Widget);
    container->show();
    // Going back puts the container below the page again on the server. This is polled, and the
    // handle and the video are checked once it has happened.
    ASSERT_TRUE(QTest::qWaitFor([&] { return xDescendsFrom(target, windowOf(&page)); }));
    EXPECT_EQ(reinterpret_cast<void*>(cell->surface()->renderTarget()->winId()), handle);
    EXPECT_TRUE(showsMovingVideo(target));
    EXPECT_EQ(m_gateway->stopPreviewByWnd(0), 1);
}

} // namespace
