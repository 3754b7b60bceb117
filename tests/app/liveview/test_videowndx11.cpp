// The grid container on a real X server: 64 windows laid out, each render target an X window
// over its window's picture area, and the side bar shown above cell 0's render target.
#include "cmonitorwidget.h"
#include "crenderwindow.h"
#include "cvideoframe.h"
#include "cvideowindow.h"
#include "cvideownd.h"
#include "qsubwidget.h"
#include "sidebar.h"
#include "xdisplay.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

class GridOnX : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(x(), nullptr) << "no X server";
        ASSERT_TRUE(CRenderWindow::hasXWindows());
        m_wnd.initWindows(0, 64, 6);
        m_wnd.setGeometry(0, 0, 1024, 768);
    }

    bool show()
    {
        m_wnd.show();
        return QTest::qWaitForWindowExposed(&m_wnd);
    }

    CVideoWnd m_wnd;
};

TEST_F(GridOnX, SixtyFourRenderTargetsCoverTheirPictureAreas)
{
    m_wnd.SetShowWndNum(64);
    ASSERT_TRUE(show());
    for (int i = 0; i < 64; ++i)
        m_wnd.setWndPlaying(m_wnd.windowAt(i), true);
    for (int i = 0; i < 64; ++i) {
        SCOPED_TRACE(i);
        CVideoWidget* cell = m_wnd.widgetOf(m_wnd.windowAt(i));
        QSubWidget* surface = cell->surface();
        // 128 x 96 windows, their surfaces inside a one-pixel margin.
        EXPECT_EQ(cell->geometry(), QRect(i % 8 * 128, i / 8 * 96, 128, 96));
        ASSERT_EQ(surface->size(), QSize(126, 94));
        const Window target = windowOf(cell->renderHandle());
        EXPECT_EQ(CRenderWindow::playerHandle(cell->renderHandle()), intptr_t(target));
        EXPECT_EQ(xParent(target), windowOf(surface));
        QRect place;
        bool viewable = false;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return xGeometry(target, &place, &viewable) && viewable &&
                   place == QRect(0, 20, 126, 74);
        })) << place.x()
            << "," << place.y() << " " << place.width() << "x" << place.height();
    }
}

TEST_F(GridOnX, SideBarShowsAboveCellZerosRenderTarget)
{
    m_wnd.SetShowWndNum(16);
    ASSERT_TRUE(show());
    CVideoWidget* cell = m_wnd.widgetOf(m_wnd.windowAt(0));
    SideBar* bar = SideBar::instance();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->parentWidget(), cell->surface());
    const Window surface = windowOf(cell->surface());
    const Window target = windowOf(cell->renderHandle());
    EXPECT_EQ(xParent(windowOf(bar)), surface);

    m_wnd.setWndPlaying(cell->renderHandle(), true);
    bar->setCollapsed(false, false);
    QRect place;
    bool viewable = false;
    ASSERT_TRUE(QTest::qWaitFor([&] { return xGeometry(target, &place, &viewable) && viewable; }));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return xGeometry(windowOf(bar), &place, &viewable) && viewable; }));
    EXPECT_EQ(place, QRect(QPoint(0, 0), bar->size()));

    // Red lines drawn into the picture window show beside the bar and not through it.
    const uint32_t red = 0xff0000;
    const int right = bar->width() + 100;
    CRenderWindow::drawBand(cell->renderHandle(), QPoint(1, 10), QPoint(right, 60));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return testDisplay().pixel(surface, bar->width() + 50, 30) == red; }));
    // The active window's strip, raised on activation, stays under the bar as well.
    m_wnd.SetActiveWnd(0);
    ASSERT_TRUE(cell->toolStrip()->isVisible());
    const QImage painted = bar->grab().toImage();
    for (const QPoint& at : {QPoint(1, 40), QPoint(bar->width() / 2, 30), QPoint(1, 80),
                             QPoint(bar->width() / 2, 10), QPoint(bar->width() - 2, 2)}) {
        const uint32_t expected = painted.pixel(at) & 0xffffff;
        ASSERT_NE(expected, red);
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return testDisplay().pixel(surface, at.x(), at.y()) == expected;
        })) << at.x()
            << "," << at.y() << ": " << std::hex << testDisplay().pixel(surface, at.x(), at.y())
            << " for " << expected;
    }

    // Laid out again, the bar stays on top.
    m_wnd.SetShowWndNum(4);
    CRenderWindow::drawBand(cell->renderHandle(), QPoint(1, 10), QPoint(right, 60));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return testDisplay().pixel(surface, bar->width() + 50, 30) == red; }));
    EXPECT_NE(testDisplay().pixel(surface, 1, 40), red);
}

} // namespace
