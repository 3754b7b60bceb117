// The live-view page on a private X server with the real library and an emulated device: what
// a double click in the tree puts on the screen, and windows of a device that drops and comes
// back.
#include "cdisplaywidget.h"
#include "crealplaywidget.h"
#include "treefixture.h"
#include "xdisplay.h"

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

    bool moving(int index) { return showsMovingPicture(grid(), index, kVideoWaitMs); }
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
