// The live-view page on a private X server with the real library and an emulated device: what
// a double click in the tree puts on the screen, and windows of a device that drops and comes
// back, and the PTZ panel's presses in the client log.
#include "ccommandbutton.h"
#include "cdisplaywidget.h"
#include "cptzctrlpanel.h"
#include "crealplaywidget.h"
#include "csqllogmanager.h"
#include "fancymessagebox.h"
#include "ptzlog.h"
#include "qsubwidget.h"
#include "treefixture.h"
#include "windowmouse.h"
#include "xdisplay.h"
#include "xpointer.h"

#include <QDateTime>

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
    QPointer<CPtzCtrlPanel> panel = CPtzCtrlPanel::instance();
    ASSERT_FALSE(panel.isNull());
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    QStringList tips;
    QObject context;
    QObject::connect(FancyMessageBox::instance(), &FancyMessageBox::tipShown, &context,
                     [&](const QString& text) { tips << text; });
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
