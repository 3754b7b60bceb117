// The live-view page on a private X server with the real library and an emulated device: what
// a double click in the tree puts on the screen, and windows of a device that drops and comes
// back.
#include "cdisplaywidget.h"
#include "crealplaywidget.h"
#include "cvideownd.h"
#include "treefixture.h"
#include "xdisplay.h"

#include <QRect>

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

    Window target(int index) const
    {
        CVideoWnd* wnd = grid()->videoWnd();
        return windowOf(wnd->widgetOf(wnd->windowAt(index))->renderHandle());
    }

    // The window's render target is on screen and shows one picture, then another.
    bool moving(int index)
    {
        uint64_t first = 0;
        return QTest::qWaitFor(
            [&] {
                QRect place;
                bool viewable = false;
                if (!xGeometry(target(index), &place, &viewable) || !viewable)
                    return false;
                const uint64_t now = testDisplay().picture(target(index));
                if (first == 0)
                    first = now;
                return now != 0 && now != first;
            },
            kVideoWaitMs);
    }

    // No picture drawn into the window: its render target is off screen under the idle picture.
    bool idle(int index)
    {
        return QTest::qWaitFor([&] {
            QRect place;
            bool viewable = true;
            return grid()->boundValue(index) == 0 && xGeometry(target(index), &place, &viewable) &&
                   !viewable;
        });
    }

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
