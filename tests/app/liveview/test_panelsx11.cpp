// The PTZ and colour panels the side bar of the live page switches on, on a private X server with
// the operator's mouse driven through XTest, without a window manager and under one: the two
// panels never cover each other, they leave with their page and come back with it, and with
// their window when it is iconified, and a panel's own close button switches it off.
#include "ccolorcontrolwidget.h"
#include "cdisplaywidget.h"
#include "cmaintabbar.h"
#include "cptzctrlpanel.h"
#include "crealplaywidget.h"
#include "cvideownd.h"
#include "modelfixture.h"
#include "sidebar.h"
#include "windowmanagerprocess.h"
#include "xdisplay.h"
#include "xpointer.h"

#include <QAction>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <X11/Xlib.h>
#include <memory>
#include <optional>

namespace {

enum Item
{
    Ptz,
    Colour
};

// A main window as the program's: its title bar with the minimise button, a row of tab buttons
// over a stack of pages, the live page and the home page, at the top-left of the screen, so the
// panels go right of the side bar.
struct PagesWindow
{
    QWidget window;
    CMainTabBar* title = new CMainTabBar(&window);
    QPushButton* home = new QPushButton(QStringLiteral("Home"), &window);
    QPushButton* live = new QPushButton(QStringLiteral("Live"), &window);
    QStackedWidget* stack = new QStackedWidget(&window);
    CRealPlayWidget* page = new CRealPlayWidget(stack, 0);
    QWidget* homePage = new QWidget(stack);

    PagesWindow()
    {
        auto* tabs = new QHBoxLayout;
        tabs->addWidget(home);
        tabs->addWidget(live);
        tabs->addStretch();
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(title);
        layout->addLayout(tabs);
        layout->addWidget(stack);
        stack->addWidget(page);
        stack->addWidget(homePage);
        QObject::connect(home, &QPushButton::clicked, stack,
                         [this] { stack->setCurrentWidget(homePage); });
        QObject::connect(live, &QPushButton::clicked, stack,
                         [this] { stack->setCurrentWidget(page); });
        window.setGeometry(0, 0, 1100, 760);
    }

    QWidget* grid() const { return page->findChild<CDisplayWidget*>()->videoWnd(); }
};

// The window's frame as the X server has it on the screen, and whether it is on the screen.
struct XFrame
{
    QRect place;
    bool viewable = false;
};

XFrame xFrame(const QWidget* window)
{
    const Window root = DefaultRootWindow(x());
    Window frame = windowOf(window);
    while (xParent(frame) && xParent(frame) != root)
        frame = xParent(frame);
    XFrame seen;
    QRect place;
    if (!xGeometry(frame, &place, &seen.viewable))
        return {};
    int left = 0;
    int top = 0;
    Window child = 0;
    XTranslateCoordinates(x(), frame, root, 0, 0, &left, &top, &child);
    seen.place = QRect(QPoint(left, top), place.size());
    return seen;
}

// Asks the window manager to bring the window back and make it active, as a task bar does when
// the operator clicks the window's entry: on a connection of its own, the tests' one only reads.
void activateAsTaskBar(const QWidget* window)
{
    Display* display = XOpenDisplay(DisplayString(x()));
    ASSERT_TRUE(display);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = windowOf(window);
    event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2; // from a pager or task bar
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XCloseDisplay(display);
}

// What the server tells of the root's children (windows of the program without a window
// manager, the manager's frames under one): where each stood when it was mapped. Read on a
// connection of its own from its start.
class MapWatch
{
public:
    MapWatch() : m_display(XOpenDisplay(DisplayString(x())))
    {
        if (m_display) {
            XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask);
            XSync(m_display, False);
        }
    }
    ~MapWatch()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }

    bool started() const { return m_display; }

    // The top-left corner the window stood at when it was last mapped; none if it was not.
    std::optional<QPoint> mappedAt(Window top)
    {
        XSync(m_display, False);
        std::optional<QPoint> at;
        std::optional<QPoint> mapped;
        while (XPending(m_display)) {
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type == CreateNotify && event.xcreatewindow.window == top)
                at = QPoint(event.xcreatewindow.x + event.xcreatewindow.border_width,
                            event.xcreatewindow.y + event.xcreatewindow.border_width);
            else if (event.type == ConfigureNotify && event.xconfigure.window == top)
                at = QPoint(event.xconfigure.x + event.xconfigure.border_width,
                            event.xconfigure.y + event.xconfigure.border_width);
            else if (event.type == MapNotify && event.xmap.window == top)
                mapped = at;
        }
        return mapped;
    }

private:
    Display* m_display;
};

QWidget* panelOf(Item item)
{
    if (item == Ptz)
        return CPtzCtrlPanel::instance();
    return CColorControlWidget::instance();
}

const char* nameOf(Item item)
{
    return item == Ptz ? "PTZ" : "VideoColor";
}

class PanelsOnX : public ModelFixture, public testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        if (!testDisplay().display())
            GTEST_SKIP() << "no X server";
        if (GetParam() && WindowManagerProcess::program().isEmpty())
            GTEST_SKIP() << "openbox is not installed";
        ModelFixture::SetUp();
        if (HasFatalFailure())
            return;
        logIn();
        if (HasFatalFailure())
            return;
        if (GetParam()) {
            ASSERT_TRUE(m_manager.start());
        }
        // The page's first window is the process's first surface: the side bar lies on it. Each
        // case has a process of its own.
        m_pages = std::make_unique<PagesWindow>();
        m_bar = SideBar::instance();
        ASSERT_TRUE(m_bar);
        ASSERT_TRUE(m_pages->grid()->isAncestorOf(m_bar));
        m_pages->window.show();
        // A window manager under load frames the window in its own time.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_pages->window, 20000));
        ASSERT_TRUE(GetParam()
                        ? framedAndPlaced(&m_pages->window) && WindowManagerProcess::caughtUp() &&
                              framedAndPlaced(&m_pages->window)
                        : placed(&m_pages->window));
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_bar->isVisible(); }));
    }

    void TearDown() override
    {
        m_pages.reset();
        m_manager.stop();
        if (testDisplay().display())
            ModelFixture::TearDown();
    }

    QAction* item(Item which) const { return m_bar->items().at(which); }

    // On the screen where Qt has it, in the server's own view.
    static bool shown(Item which)
    {
        QWidget* panel = panelOf(which);
        return QTest::qWaitFor([&] { return panel->isVisible() && xFrame(panel).viewable; },
                               20000) &&
               placed(panel);
    }

    static bool gone(Item which)
    {
        QWidget* panel = panelOf(which);
        return QTest::qWaitFor([&] { return panel->isHidden() && !xFrame(panel).viewable; }, 20000);
    }

    // A click on the side bar's item, as the operator switches its panel on or off.
    bool clickItem(Item which)
    {
        const bool wanted = !item(which)->isChecked();
        const QPoint at = m_bar->mapToGlobal(QPoint(5, which * SideBar::kItemHeight + 30));
        return runPointerSteps(clickSteps(at, 1, 1),
                               [&] { return item(which)->isChecked() == wanted; }) &&
               (wanted ? shown(which) : gone(which));
    }

    bool clickButton(QAbstractButton* button, const std::function<bool()>& done)
    {
        return runPointerSteps(clickSteps(button->mapToGlobal(button->rect().center()), 1, 1),
                               done);
    }

    bool toHome()
    {
        return clickButton(m_pages->home, [&] { return m_pages->homePage->isVisible(); }) &&
               (!GetParam() || WindowManagerProcess::caughtUp());
    }

    bool toLive()
    {
        return clickButton(m_pages->live, [&] { return m_pages->page->isVisible(); }) &&
               (!GetParam() || WindowManagerProcess::caughtUp());
    }

    WindowManagerProcess m_manager;
    std::unique_ptr<PagesWindow> m_pages;
    QPointer<SideBar> m_bar;
};

// Whichever is switched on first, the second panel goes clear of the first, on the screen.
TEST_P(PanelsOnX, TwoPanelsSwitchedOnNeverCoverEachOther)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const struct
    {
        Item first;
        Item second;
    } orders[] = {{Ptz, Colour}, {Colour, Ptz}};
    for (const auto& order : orders) {
        SCOPED_TRACE(testing::Message() << nameOf(order.first) << " then " << nameOf(order.second));
        ASSERT_TRUE(clickItem(order.first));
        ASSERT_TRUE(clickItem(order.second));
        const QRect first = xFrame(panelOf(order.first)).place;
        const QRect second = xFrame(panelOf(order.second)).place;
        EXPECT_FALSE(first.intersects(second)) << first.y() << " " << second.y();
        EXPECT_TRUE(screen.contains(first));
        EXPECT_TRUE(screen.contains(second));
        // Nothing lies over either on the screen: not the other, nor the page's window clicked
        // in between. A window manager restacks in its own time.
        for (Item which : {order.first, order.second}) {
            QWidget* panel = panelOf(which);
            const QPoint middle = panel->mapToGlobal(panel->rect().center());
            const Window own = topOf(windowOf(panel));
            EXPECT_TRUE(QTest::qWaitFor([&] { return topAt(middle) == own; }, 20000))
                << nameOf(which);
        }
        ASSERT_TRUE(clickItem(order.first));
        ASSERT_TRUE(clickItem(order.second));
    }
}

// A panel's window is mapped where the program places it: it never shows at the screen's centre
// first and then jumps, nor moves once it is up.
TEST_P(PanelsOnX, APanelAppearsWhereItBelongs)
{
    for (Item which : {Ptz, Colour}) {
        SCOPED_TRACE(nameOf(which));
        // Its window exists before the watch starts, so that the watch only sees it shown.
        QWidget* panel = panelOf(which);
        windowOf(panel);
        MapWatch watch;
        ASSERT_TRUE(watch.started());
        ASSERT_TRUE(clickItem(which));
        ASSERT_TRUE(!GetParam() || WindowManagerProcess::caughtUp());
        const Window top = topOf(windowOf(panel));
        const std::optional<QPoint> mapped = watch.mappedAt(top);
        ASSERT_TRUE(mapped);
        const QPoint stays = xFrame(panel).place.topLeft();
        EXPECT_EQ(*mapped, stays) << "mapped at " << mapped->x() << "," << mapped->y()
                                  << ", stands at " << stays.x() << "," << stays.y();
        EXPECT_EQ(panel->frameGeometry().topLeft(), stays);
    }
}

// Another page in front hides both panels with their items still checked; the live page back in
// front brings them back where they were.
TEST_P(PanelsOnX, PanelsLeaveWithTheirPageAndComeBackWithIt)
{
    ASSERT_TRUE(clickItem(Ptz));
    ASSERT_TRUE(clickItem(Colour));
    const QRect ptz = xFrame(panelOf(Ptz)).place;
    const QRect colour = xFrame(panelOf(Colour)).place;

    ASSERT_TRUE(toHome());
    for (Item which : {Ptz, Colour}) {
        SCOPED_TRACE(nameOf(which));
        EXPECT_TRUE(gone(which));
        EXPECT_TRUE(item(which)->isChecked());
    }

    ASSERT_TRUE(toLive());
    for (Item which : {Ptz, Colour}) {
        SCOPED_TRACE(nameOf(which));
        EXPECT_TRUE(shown(which));
        EXPECT_TRUE(item(which)->isChecked());
    }
    EXPECT_EQ(xFrame(panelOf(Ptz)).place, ptz);
    EXPECT_EQ(xFrame(panelOf(Colour)).place, colour);
}

// A panel's own close button switches it off: its item is unchecked and the page coming back
// does not bring it, while the other panel leaves with the page and comes back.
TEST_P(PanelsOnX, ClosedPanelStaysClosedWhenItsPageComesBack)
{
    for (Item closed : {Ptz, Colour}) {
        SCOPED_TRACE(nameOf(closed));
        const Item other = closed == Ptz ? Colour : Ptz;
        for (Item which : {Ptz, Colour}) {
            if (!item(which)->isChecked()) {
                ASSERT_TRUE(clickItem(which));
            }
        }
        // The close button is the last of the title strip's buttons.
        const QList<QToolButton*> titleButtons =
            panelOf(closed)->findChildren<QToolButton*>(QStringLiteral("SysMin"));
        ASSERT_EQ(titleButtons.size(), 2);
        ASSERT_TRUE(clickButton(titleButtons.last(), [&] { return panelOf(closed)->isHidden(); }));
        EXPECT_FALSE(item(closed)->isChecked());
        EXPECT_TRUE(item(other)->isChecked());

        ASSERT_TRUE(toHome());
        EXPECT_TRUE(gone(other));
        EXPECT_TRUE(item(other)->isChecked());
        ASSERT_TRUE(toLive());
        EXPECT_TRUE(shown(other));
        EXPECT_TRUE(gone(closed));
        EXPECT_FALSE(item(closed)->isChecked());
    }
}

// The title bar's minimise button: a window manager iconifies the window, the panels leave with
// it and come back where they were when it is restored; without one nothing iconifies it, and
// the panels stay up with it. Their items stay checked either way.
TEST_P(PanelsOnX, PanelsFollowWhatTheMinimiseButtonDoesToTheWindow)
{
    ASSERT_TRUE(clickItem(Ptz));
    ASSERT_TRUE(clickItem(Colour));
    const QRect ptz = xFrame(panelOf(Ptz)).place;
    const QRect colour = xFrame(panelOf(Colour)).place;
    QWidget* window = &m_pages->window;
    const auto* minimise = m_pages->title->findChild<QToolButton*>(QStringLiteral("SysMin"));
    ASSERT_TRUE(minimise);
    ASSERT_TRUE(minimise->isVisible());

    bool clicked = false;
    QObject::connect(minimise, &QToolButton::clicked, window, [&] { clicked = true; });
    const auto iconified = [&] { return !xFrame(window).viewable; };
    ASSERT_TRUE(clickButton(const_cast<QToolButton*>(minimise),
                            [&] { return clicked && (!GetParam() || iconified()); }));
    if (GetParam()) {
        EXPECT_TRUE(xInState(windowOf(window), "_NET_WM_STATE_HIDDEN"));
        for (Item which : {Ptz, Colour}) {
            SCOPED_TRACE(nameOf(which));
            EXPECT_TRUE(gone(which));
            EXPECT_TRUE(item(which)->isChecked());
        }
        activateAsTaskBar(window);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !iconified(); }, 20000));
        // Clicks go where Qt has the window once the server has it there too.
        ASSERT_TRUE(WindowManagerProcess::caughtUp() && framedAndPlaced(window));
    } else {
        // Whatever the click was to set off has run with it.
        QCoreApplication::processEvents();
        XSync(x(), False);
        EXPECT_FALSE(iconified());
        EXPECT_FALSE(window->isMinimized());
    }
    for (Item which : {Ptz, Colour}) {
        SCOPED_TRACE(nameOf(which));
        EXPECT_TRUE(shown(which));
        EXPECT_TRUE(item(which)->isChecked());
    }
    EXPECT_EQ(xFrame(panelOf(Ptz)).place, ptz);
    EXPECT_EQ(xFrame(panelOf(Colour)).place, colour);

    // Still the live page's: another page takes them along, as before.
    ASSERT_TRUE(toHome());
    EXPECT_TRUE(gone(Ptz));
    EXPECT_TRUE(gone(Colour));
    ASSERT_TRUE(toLive());
    EXPECT_TRUE(shown(Ptz));
    EXPECT_TRUE(shown(Colour));
}

INSTANTIATE_TEST_SUITE_P(WindowManager, PanelsOnX, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Openbox" : "NoManager";
                         });

} // namespace
