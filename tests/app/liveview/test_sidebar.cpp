// The side bar off screen: made once by the first surface with the two shared panels, expanded by
// the mouse and faded out over 1000 ms when it leaves (driven through the animation's time),
// pinned, its hover painting, its items' bands, the panels placed beside it on screen, its items
// unchecked when their panels hide, and the PTZ item's right.
#include "ccolorcontrolwidget.h"
#include "cmonitorwidget.h"
#include "cptzctrlpanel.h"
#include "cvideoframe.h"
#include "cvideownd.h"
#include "gatewayfixture.h"
#include "qsubwidget.h"
#include "settled.h"
#include "sidebar.h"

#include <QAction>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QPropertyAnimation>
#include <QScreen>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A top-level window at a place on the screen holding the process's first surface, and with it
// the side bar.
struct BarHost
{
    // Declared first because the surface is built with its address, and the bar pointer is read
    // only once the surface exists. The window owns the surface and the surface owns the bar, so
    // both raw pointers end with the window.
    QWidget window;
    QSubWidget* surface;
    SideBar* bar;

    explicit BarHost(const QPoint& at = QPoint(300, 150))
        : surface(new QSubWidget(&window, 0)), bar(SideBar::instance())
    {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(surface);
        window.setGeometry(QRect(at, QSize(320, 240)));
    }
    // The items are fixed by position, 0 for PTZ and 1 for colour; the first test checks this
    // order by their texts.
    QAction* ptz() const { return bar->items().at(0); }
    QAction* colour() const { return bar->items().at(1); }
    // Worked out at each call, because some tests move the window between two uses.
    QPoint barOnScreen() const { return bar->mapToGlobal(QPoint(0, 0)); }
};

void sendMove(QWidget* widget, const QPoint& at)
{
    // Sent straight to the widget, so the handler has finished when this returns and no real
    // pointer or event loop is needed. No button is down, so Qt passes it on only to a widget with
    // mouse tracking.
    QMouseEvent move(QEvent::MouseMove, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

void sendButton(QWidget* widget, QEvent::Type type, const QPoint& at)
{
    // The fifth argument holds the buttons still down after the event, so it is the left one on a
    // press and none on a release.
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

void sendEnter(QWidget* widget)
{
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)));
    QCoreApplication::sendEvent(widget, &enter);
}

// The mouse leaves the bar towards the point on the screen.
void sendLeave(QWidget* widget, const QPoint& towards)
{
    // A Leave event carries no position, so the cursor has to stand at its target before the event
    // is sent, for the direction of leaving to be known.
    QCursor::setPos(towards);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &leave);
}

// The colour of (level, level, level, alpha) painted over the ground.
QRgb over(QColor ground, int level, int alpha)
{
    // Integer source-over blending of one channel. Level 125 with alpha 200 over a ground of 240
    // gives (25000 + 240 * 55) / 255 = 149.
    const auto mix = [&](int under) { return (level * alpha + under * (255 - alpha)) / 255; };
    return qRgb(mix(ground.red()), mix(ground.green()), mix(ground.blue()));
}

bool near(QRgb a, QRgb b)
{
    // Each channel may differ by 2, which absorbs different rounding in the painter and in over();
    // alpha is not compared.
    return qAbs(qRed(a) - qRed(b)) <= 2 && qAbs(qGreen(a) - qGreen(b)) <= 2 &&
           qAbs(qBlue(a) - qBlue(b)) <= 2;
}

TEST(SideBar, FirstSurfaceMakesItWithTheSharedPanels)
{
    // If a bar already existed, the checks below could not show that the host's surface made it.
    ASSERT_EQ(SideBar::instance(), nullptr);
    BarHost host;
    SideBar* bar = host.bar;
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->parentWidget(), host.surface);
    // A second surface, without a parent, must neither take over the instance nor get a bar of its
    // own.
    QSubWidget second(nullptr, 1);
    EXPECT_EQ(SideBar::instance(), bar);
    EXPECT_TRUE(second.findChildren<SideBar*>().isEmpty());

    EXPECT_EQ(bar->windowFlags(), Qt::SubWindow | Qt::FramelessWindowHint);
    // Qt::SubWindow does not carry the Qt::Window bit, so the bar stays a child placed inside the
    // surface.
    EXPECT_FALSE(bar->isWindow());
    EXPECT_TRUE(bar->testAttribute(Qt::WA_NativeWindow));
    EXPECT_TRUE(bar->hasMouseTracking());
    EXPECT_FLOAT_EQ(bar->fader(), 1.0f);
    // The animation works on the property by its name, so it must also be readable through the
    // meta-object.
    EXPECT_FLOAT_EQ(bar->property("fader").toFloat(), 1.0f);
    EXPECT_TRUE(bar->isCollapsed());
    EXPECT_FALSE(bar->isPinned());
    EXPECT_TRUE(bar->paintsHover());
    ASSERT_EQ(bar->items().size(), 2);
    EXPECT_EQ(host.ptz()->text(), "PTZ");
    EXPECT_EQ(host.colour()->text(), "VideoColor");
    for (const QAction* item : bar->items()) {
        EXPECT_TRUE(item->isCheckable());
        EXPECT_FALSE(item->isChecked());
        EXPECT_TRUE(item->icon().isNull());
        EXPECT_EQ(item->parent(), bar);
    }
    EXPECT_EQ(bar->fadeAnimation()->duration(), 1000);
    // With the end at 0 and 1000 ms of linear run, the fader at time t is 1 - t / 1000 when it
    // starts from 1.
    EXPECT_EQ(bar->fadeAnimation()->endValue().toFloat(), 0.0f);

    ASSERT_TRUE(showSettled(host.window));
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->geometry(), QRect(0, 0, 12, 120));
    // Above the render target it lies over.
    const QObjectList siblings = host.surface->children();
    // Qt stacks siblings in the order of the child list, so a higher index means drawn on top.
    EXPECT_GT(siblings.indexOf(bar),
              siblings.indexOf(static_cast<QObject*>(host.surface->renderTarget())));

    for (QWidget* panel : {static_cast<QWidget*>(CColorControlWidget::instance()),
                           static_cast<QWidget*>(CPtzCtrlPanel::instance())}) {
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->parentWidget(), bar);
        // Having the bar as parent they are destroyed with it, yet they are windows of their own,
        // so their pos() is in screen coordinates.
        EXPECT_TRUE(panel->isWindow());
        EXPECT_TRUE(panel->isHidden());
    }
}

TEST(SideBar, LeavingFadesOutOverASecondThenCollapses)
{
    BarHost host;
    SideBar* bar = host.bar;
    ASSERT_TRUE(showSettled(host.window));
    // Taken from the palette, so the expected colours follow whatever style the test runs under.
    const QColor ground = bar->palette().window().color();
    QPropertyAnimation* fade = bar->fadeAnimation();

    // A single move over the bar is enough to expand it, at once and without an animation.
    sendMove(bar, QPoint(5, 30));
    EXPECT_FALSE(bar->isCollapsed());
    EXPECT_GE(bar->width(), 40);
    EXPECT_EQ(bar->height(), 120);
    const QPoint band(2, 30); // the PTZ item's empty icon area
    EXPECT_TRUE(near(bar->grab().toImage().pixel(band), over(ground, 125, 200)));

    // A point outside the bar on its left, since leaving to the right also switches off the hover
    // painting and would change the pixels compared below.
    const QPoint left = host.barOnScreen() - QPoint(20, 0);
    sendLeave(bar, left);
    EXPECT_EQ(fade->state(), QAbstractAnimation::Running);
    EXPECT_FLOAT_EQ(fade->startValue().toFloat(), 1.0f);
    // Setting the time replaces waiting. No event loop runs between these steps, so the
    // animation's own timer cannot move it on; 500 of 1000 ms gives a fader of 0.5.
    fade->setCurrentTime(500);
    EXPECT_FLOAT_EQ(bar->fader(), 0.5f);
    EXPECT_FALSE(bar->isCollapsed());
    // The fader scales the alpha: 200 * 0.5 = 100. Over a ground of 240 the band goes from 149 to
    // 194.
    EXPECT_TRUE(near(bar->grab().toImage().pixel(band), over(ground, 125, 100)));

    // The mouse back over it before the end: expanded at full opacity again.
    sendMove(bar, QPoint(5, 30));
    // The fade must be stopped and not run to its end, because reaching the end is what collapses
    // the bar.
    EXPECT_EQ(fade->state(), QAbstractAnimation::Stopped);
    EXPECT_FLOAT_EQ(bar->fader(), 1.0f);
    EXPECT_FALSE(bar->isCollapsed());

    sendLeave(bar, left);
    // One millisecond before the end the bar is still expanded; only the full duration collapses
    // it. The fader then goes back to 1, so that the next expansion does not start transparent.
    fade->setCurrentTime(999);
    EXPECT_FALSE(bar->isCollapsed());
    fade->setCurrentTime(1000);
    EXPECT_EQ(fade->state(), QAbstractAnimation::Stopped);
    EXPECT_TRUE(bar->isCollapsed());
    EXPECT_FLOAT_EQ(bar->fader(), 1.0f);
    EXPECT_EQ(bar->size(), QSize(12, 120));

    // Collapsed it shows the arrow below its middle; asking to collapse again does nothing.
    const QImage collapsed = bar->grab().toImage();
    // True if a pixel in the part differs from the ground, alpha masked out. The bounds are
    // inclusive as QRect's are: a top of 60 and a height of 16 cover rows 60 to 75.
    const auto drawn = [&](const QRect& part) {
        for (int y = part.top(); y <= part.bottom(); ++y)
            for (int x = part.left(); x <= part.right(); ++x)
                if ((collapsed.pixel(x, y) & 0xffffff) != (ground.rgb() & 0xffffff))
                    return true;
        return false;
    };
    EXPECT_TRUE(drawn(QRect(0, 60, 12, 16)));
    EXPECT_FALSE(drawn(QRect(0, 0, 12, 60)));
    sendLeave(bar, left);
    EXPECT_EQ(fade->state(), QAbstractAnimation::Stopped);
}

TEST(SideBar, PinnedItNeverCollapses)
{
    BarHost host;
    SideBar* bar = host.bar;
    ASSERT_TRUE(showSettled(host.window));
    bar->setCollapsed(false, false);
    bar->setPinned(true);
    // Pinning has to hold on both ways to collapse: the leave must not start the fade, and the
    // direct call below must be refused.
    sendLeave(bar, host.barOnScreen() - QPoint(20, 0));
    EXPECT_EQ(bar->fadeAnimation()->state(), QAbstractAnimation::Stopped);
    bar->setCollapsed(true, false);
    EXPECT_FALSE(bar->isCollapsed());
    bar->setPinned(false);
    // The same call that was refused above now works at once, which shows that the pin alone held
    // it back.
    bar->setCollapsed(true, false);
    EXPECT_TRUE(bar->isCollapsed());
}

TEST(SideBar, LeavingToTheRightStopsTheHoverPainting)
{
    BarHost host;
    SideBar* bar = host.bar;
    ASSERT_TRUE(showSettled(host.window));
    const QRgb ground = bar->palette().window().color().rgb();
    // Grabs a new image at each call and compares exactly, without near()'s tolerance, so a single
    // painted pixel makes it false.
    const auto onlyGround = [&] {
        const QImage image = bar->grab().toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xffffff) != (ground & 0xffffff))
                    return false;
        return true;
    };
    EXPECT_FALSE(onlyGround()) << "the collapsed bar shows its arrow";

    sendMove(bar, QPoint(5, 30));
    // Read after expanding, as the collapsed bar is only 12 wide. QRect's right edge is the last
    // column inside, so the leave below, 50 rows down in that column, already counts as going
    // right.
    const QPoint topRight = bar->mapToGlobal(bar->rect().topRight());
    sendLeave(bar, topRight + QPoint(0, 50));
    // The painting stops at once, while the fade is still to run; the fade nevertheless collapses
    // the bar, and even the arrow stays away until the mouse enters again.
    EXPECT_FALSE(bar->paintsHover());
    EXPECT_TRUE(onlyGround());
    bar->fadeAnimation()->setCurrentTime(1000);
    EXPECT_TRUE(bar->isCollapsed());
    EXPECT_TRUE(onlyGround());

    sendEnter(bar);
    EXPECT_TRUE(bar->paintsHover());
    EXPECT_FALSE(onlyGround());

    // Leaving to the left or up keeps it.
    sendMove(bar, QPoint(5, 30));
    // One column left of the edge and 5 rows above the top, so neither condition for leaving to
    // the right is met.
    sendLeave(bar, topRight - QPoint(1, 5));
    EXPECT_TRUE(bar->paintsHover());
}

TEST(SideBar, ItemsAreFoundInTheirBands)
{
    BarHost host;
    SideBar* bar = host.bar;
    // The window is never shown here: finding an item needs only the bar's size.
    bar->setCollapsed(false, false);
    const int w = bar->width();
    struct Case
    {
        int height;
        QPoint at;
        int item; // -1: none
    };
    // Two bands of 60 are centred in the height, with top = (height - 120) / 2: 0 for 120, 40 for
    // 200, and 0 for 121 by integer division. At height 200, y 100 gives (100 - 40) / 60 = item 1
    // and y 160 gives 2, no item. A y of -1 must be rejected before dividing, since -1 / 60 is 0
    // in C++.
    const Case table[] = {
        {120, {0, 0}, 0},    {120, {w - 1, 59}, 0}, {120, {0, 60}, 1},  {120, {10, 119}, 1},
        {120, {0, 120}, -1}, {120, {-1, 10}, -1},   {120, {w, 10}, -1}, {120, {0, -1}, -1},
        {200, {5, 39}, -1},  {200, {5, 40}, 0},     {200, {5, 100}, 1}, {200, {5, 160}, -1},
        {121, {5, 0}, 0},    {121, {5, 120}, -1},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(testing::Message() << c.height << " high, at " << c.at.x() << "," << c.at.y());
        bar->resize(w, c.height);
        EXPECT_EQ(bar->itemAt(c.at), c.item < 0 ? nullptr : bar->items().at(c.item));
    }
}

TEST(SideBar, PressFlipsTheItemAndReleaseClicksIt)
{
    BarHost host;
    SideBar* bar = host.bar;
    ASSERT_TRUE(showSettled(host.window));
    bar->setCollapsed(false, false);
    QSignalSpy pressed(bar, &SideBar::itemPressed);
    QSignalSpy clicked(bar, &SideBar::itemClicked);
    QSignalSpy toggled(host.colour(), &QAction::toggled);

    // At height 120 the bands start at 0, so y 70 falls in the second one, the colour item. The
    // press alone changes the check state; the release only reports the click.
    sendButton(bar, QEvent::MouseButtonPress, QPoint(5, 70));
    EXPECT_TRUE(host.colour()->isChecked());
    ASSERT_EQ(toggled.count(), 1);
    ASSERT_EQ(pressed.count(), 1);
    EXPECT_EQ(pressed.at(0).at(0).value<QAction*>(), host.colour());
    EXPECT_EQ(clicked.count(), 0);
    sendButton(bar, QEvent::MouseButtonRelease, QPoint(5, 70));
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).value<QAction*>(), host.colour());

    // A checked item is drawn dark with white text.
    const QImage checked = bar->grab().toImage();
    const QColor ground = bar->palette().window().color();
    // The dark layer lies over the normal band, hence the nested blend: a ground of 240 becomes
    // 149, then (19 * 200 + 149 * 55) / 255 = 47.
    EXPECT_TRUE(near(checked.pixel(2, 80), over(QColor(over(ground, 125, 200)), 19, 200)));

    sendButton(bar, QEvent::MouseButtonPress, QPoint(5, 70));
    EXPECT_FALSE(host.colour()->isChecked());
    // Outside the bands: nothing.
    bar->resize(bar->width(), 200);
    // At height 200 the first band starts at 40, so y 10 is above it. The counts stay at the two
    // presses and one release made on the item.
    sendButton(bar, QEvent::MouseButtonPress, QPoint(5, 10));
    sendButton(bar, QEvent::MouseButtonRelease, QPoint(5, 10));
    EXPECT_EQ(pressed.count(), 2);
    EXPECT_EQ(clicked.count(), 1);
}

// The expected place is a function because the bar's position and the panel's size are known only
// after the window has been moved and shown.
struct PlacementCase
{
    const char* what;
    QPoint host;
    // Where the colour panel goes, from the bar's top-left on the screen and the panel's size.
    std::function<QPoint(const QPoint& bar, int barWidth, const QSize& panel, const QRect& area)>
        expected;
};

TEST(SideBar, PanelsGoBesideTheBarOnTheScreen)
{
    // The available geometry leaves out task bars and the like, so a panel within it is not
    // covered by them.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const PlacementCase table[] = {
        {"room on the left",
         {400, 150},
         [](const QPoint& bar, int, const QSize& panel, const QRect&) {
             // The panel's right edge touches the bar's left edge, and its top is level with the
             // colour item's band, 60 below the bar's top.
             return QPoint(bar.x() - panel.width(), bar.y() + 60);
         }},
        {"no room on the left",
         {0, 100},
         [](const QPoint& bar, int width, const QSize&, const QRect&) {
             // With the bar at the screen's left edge the x on the left would be negative, so the
             // panel goes flush to the right of the bar.
             return QPoint(bar.x() + width, bar.y() + 60);
         }},
        {"near the bottom",
         {400, area.bottom() - 100},
         [](const QPoint& bar, int, const QSize& panel, const QRect& area) {
             // QRect::bottom() is the last row inside, hence the + 1. For an area ending at row
             // 599 and a panel 300 high the top is 300, and the panel's last row is 599.
             return QPoint(bar.x() - panel.width(), area.bottom() + 1 - panel.height());
         }},
    };
    BarHost host;
    SideBar* bar = host.bar;
    CColorControlWidget* panel = CColorControlWidget::instance();
    ASSERT_NE(panel, nullptr);
    for (const PlacementCase& c : table) {
        SCOPED_TRACE(c.what);
        host.window.move(c.host);
        ASSERT_TRUE(showSettled(host.window));
        bar->setCollapsed(false, false);
        // Checking the item in code shows the panel just as a press does, because the panel
        // follows the check state.
        host.colour()->setChecked(true);
        ASSERT_TRUE(panel->isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        EXPECT_EQ(panel->pos(), c.expected(host.barOnScreen(), bar->width(), panel->size(), area));
        EXPECT_TRUE(area.contains(panel->frameGeometry()));
        // Ends each case with the item unchecked: setChecked(true) on an item already checked
        // emits nothing, and the next case would not place the panel anew.
        host.colour()->setChecked(false);
        EXPECT_TRUE(panel->isHidden());
    }
}

TEST(SideBar, ItemIsUncheckedWhenItsPanelHides)
{
    BarHost host;
    ASSERT_TRUE(showSettled(host.window));
    CColorControlWidget* panel = CColorControlWidget::instance();
    host.colour()->setChecked(true);
    ASSERT_TRUE(panel->isVisible());
    // The panel's own close button, the last of its title's buttons.
    const QList<QToolButton*> titleButtons =
        panel->findChildren<QToolButton*>(QStringLiteral("SysMin"));
    // Both buttons have the same object name, so only their order tells them apart; with another
    // count last() could be a different button.
    ASSERT_EQ(titleButtons.size(), 2);
    titleButtons.last()->click();
    EXPECT_TRUE(panel->isHidden());
    EXPECT_FALSE(host.colour()->isChecked());

    // Shown from a window's Video Color button the item stays unchecked; hiding it changes
    // nothing of the other item.
    CMonitorWidget cell(nullptr, 1, 6);
    cell.colorButton()->click();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(host.colour()->isChecked());
    // With its signals blocked the item becomes checked without opening the PTZ panel or asking
    // for the right, which no login in this test provides.
    host.ptz()->blockSignals(true);
    host.ptz()->setChecked(true);
    host.ptz()->blockSignals(false);
    panel->hide();
    EXPECT_TRUE(host.ptz()->isChecked());
}

// The PTZ item asks for the logged-in user's PTZ right, as a window's PTZ button does.
class SideBarRights : public GatewayFixture
{
protected:
    // The admin logs in first to add the user, who then logs in with just the given rights, a mask
    // with one bit per right.
    void loginWith(int rights)
    {
        loginAdmin();
        ASSERT_GT(m_gateway->addUser("guard", "secret", rights), 0);
        ASSERT_EQ(m_gateway->userLogin("guard", "secret", OVK_PLATFORM_LOCAL, nullptr), 1);
    }
};

TEST_F(SideBarRights, PtzItemNeedsThePtzRight)
{
    BarHost host;
    ASSERT_TRUE(showSettled(host.window));
    CPtzCtrlPanel* panel = CPtzCtrlPanel::instance();
    ASSERT_NE(panel, nullptr);
    SideBar* bar = host.bar;
    bar->setCollapsed(false, false);

    loginWith(1 << OVK_RIGHT_MONITOR_PROJ);
    // A failed ASSERT in loginWith() leaves only that function, so the test has to stop itself
    // here.
    if (HasFatalFailure())
        return;
    sendButton(bar, QEvent::MouseButtonPress, QPoint(5, 10));
    EXPECT_FALSE(host.ptz()->isChecked());
    EXPECT_TRUE(panel->isHidden());
    // The tip is waited for with the event loop running, as it need not be there when the press
    // returns.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tips().contains("No Power!"); }));

    loginAdmin();
    sendButton(bar, QEvent::MouseButtonPress, QPoint(5, 10));
    EXPECT_TRUE(host.ptz()->isChecked());
    ASSERT_TRUE(panel->isVisible());
    const QPoint corner = host.barOnScreen();
    // The PTZ item's band starts at the bar's top, so its panel has no offset of 60 as the colour
    // panel has.
    EXPECT_EQ(panel->pos(), QPoint(corner.x() - panel->width(), corner.y()));
    sendButton(bar, QEvent::MouseButtonPress, QPoint(5, 10));
    EXPECT_TRUE(panel->isHidden());
    // Still one tip, the guard's: neither of the admin's presses, to show and to hide, may add
    // another.
    EXPECT_EQ(tips().count("No Power!"), 1);
}

// However the second panel is shown, from the other item or from a window's button, it goes
// clear of the first, on the screen.
TEST_F(SideBarRights, SecondPanelGoesClearOfTheFirst)
{
    loginAdmin();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    BarHost host(QPoint(400, 150));
    ASSERT_TRUE(showSettled(host.window));
    CColorControlWidget* colour = CColorControlWidget::instance();
    CPtzCtrlPanel* ptz = CPtzCtrlPanel::instance();
    CMonitorWidget cell(nullptr, 1, 6);
    // The two orders cover both panels coming second and both ways of showing one, so the placing
    // cannot depend on the item alone.
    const struct
    {
        const char* what;
        std::function<void()> first;
        std::function<void()> second;
    } orders[] = {
        {"colour item, then PTZ item", [&] { host.colour()->setChecked(true); },
         [&] { host.ptz()->setChecked(true); }},
        {"PTZ item, then colour button", [&] { host.ptz()->setChecked(true); },
         [&] { cell.colorButton()->click(); }},
    };
    for (const auto& order : orders) {
        SCOPED_TRACE(order.what);
        order.first();
        order.second();
        ASSERT_TRUE(colour->isVisible());
        ASSERT_TRUE(ptz->isVisible());
        // Placed alone, each panel would stand directly left of the bar with tops only 60 apart,
        // so the second has to give way to the first.
        EXPECT_FALSE(colour->frameGeometry().intersects(ptz->frameGeometry()));
        EXPECT_TRUE(area.contains(colour->frameGeometry()));
        EXPECT_TRUE(area.contains(ptz->frameGeometry()));
        host.colour()->setChecked(false);
        host.ptz()->setChecked(false);
        // Shown from the cell's button, the colour panel leaves its item unchecked, so unchecking
        // that item emits nothing and the panel must be hidden directly.
        colour->hide();
    }
}

// Two live pages in a stack, the side bar on the first page's grid: a panel goes with the page
// that showed it last. Shown from the other page's window it is that page's, and no longer the
// side bar's item.
TEST_F(SideBarRights, PanelsGoWithThePageThatShowedThem)
{
    loginAdmin();
    QStackedWidget pages;
    CVideoWnd* grids[2];
    // The loop variable is a reference to the pointer, so each new grid is stored in the array.
    // The first grid's windows come first and so get the bar.
    for (CVideoWnd*& grid : grids) {
        grid = new CVideoWnd(&pages);
        grid->initWindows(0, 64, 6);
        grid->SetShowWndNum(4);
        pages.addWidget(grid);
    }
    SideBar* bar = SideBar::instance();
    ASSERT_TRUE(bar);
    ASSERT_TRUE(grids[0]->isAncestorOf(bar));
    pages.setGeometry(400, 150, 640, 480);
    ASSERT_TRUE(showSettled(pages));
    CPtzCtrlPanel* panel = CPtzCtrlPanel::instance();
    QAction* item = bar->items().at(0);
    item->setChecked(true);
    ASSERT_TRUE(panel->isVisible());
    const QPoint place = panel->pos();

    pages.setCurrentIndex(1);
    EXPECT_TRUE(panel->isHidden());
    // Hidden along with its page, the panel keeps its item checked, unlike when it is closed by
    // itself; this is what lets it come back at the same place.
    EXPECT_TRUE(item->isChecked());
    pages.setCurrentIndex(0);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->pos(), place);
    EXPECT_TRUE(item->isChecked());

    pages.setCurrentIndex(1);
    // Stands in for the PTZ button of a window on the second page. The panel passes to that page,
    // and the item is unchecked although its own page is not showing.
    emit grids[1]->showPtzWidget(true);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(item->isChecked());
    // The panel now follows the second page only: going back to the bar's page hides it, and
    // returning shows it again.
    pages.setCurrentIndex(0);
    EXPECT_TRUE(panel->isHidden());
    pages.setCurrentIndex(1);
    EXPECT_TRUE(panel->isVisible());
}

} // namespace
