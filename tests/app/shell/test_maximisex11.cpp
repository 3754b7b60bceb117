// Maximising a main window on a bare X server, which has no window manager to do it: the
// window fills the screen's free area and comes back to where it was, by the button and when
// the start-up opens it maximised; a window a manager maximised stays so when the manager goes.
#include "cwindowmaximizer.h"
#include "mainwindowfixture.h"
#include "windowmanager.h"
#include "windowmanagerprocess.h"
#include "xdisplay.h"

#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <memory>

namespace {

// Names a window of its own as the manager's check window on the root, as a running window
// manager does; `stale` leaves the check window without its own property, as a manager that
// has gone may.
class ManagerCheck
{
public:
    explicit ManagerCheck(bool stale) : m_display(XOpenDisplay(DisplayString(x())))
    {
        if (!m_display)
            return;
        const Window root = DefaultRootWindow(m_display);
        m_check = XCreateSimpleWindow(m_display, root, 0, 0, 1, 1, 0, 0, 0);
        m_atom = XInternAtom(m_display, "_NET_SUPPORTING_WM_CHECK", False);
        setCheck(root);
        if (!stale)
            setCheck(m_check);
        XSync(m_display, False);
    }
    ~ManagerCheck()
    {
        if (!m_display)
            return;
        XDeleteProperty(m_display, DefaultRootWindow(m_display), m_atom);
        XDestroyWindow(m_display, m_check);
        XCloseDisplay(m_display);
    }
    ManagerCheck(const ManagerCheck&) = delete;
    ManagerCheck& operator=(const ManagerCheck&) = delete;

    bool made() const { return m_display != nullptr; }

private:
    void setCheck(Window on)
    {
        XChangeProperty(m_display, on, m_atom, XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&m_check), 1);
    }

    Display* m_display;
    Window m_check = 0;
    Atom m_atom = 0;
};

class MaximiseX11Test : public MainWindowTest
{
protected:
    void SetUp() override
    {
        if (!testDisplay().display())
            GTEST_SKIP() << "no X server";
        MainWindowTest::SetUp();
        setWindowSizes({1000, 300}, {900, 250});
        m_window = std::make_unique<CULPMainWidget>(nullptr, Qt::FramelessWindowHint);
        m_window->setGeometry(kNormal);
    }

    void TearDown() override
    {
        if (testDisplay().display())
            MainWindowTest::TearDown();
    }

    // The server shows the window at this place and size on the screen within the limit.
    bool serverShows(const QRect& expected)
    {
        return QTest::qWaitFor(
            [&] {
                QRect place;
                bool viewable = false;
                const Window w = windowOf(m_window.get());
                Window child = 0;
                int x0 = 0;
                int y0 = 0;
                return xGeometry(w, &place, &viewable) && viewable &&
                       XTranslateCoordinates(x(), w, DefaultRootWindow(x()), 0, 0, &x0, &y0,
                                             &child) &&
                       QRect(QPoint(x0, y0), place.size()) == expected;
            },
            5000);
    }

    bool framed() { return xParent(windowOf(m_window.get())) != DefaultRootWindow(x()); }

    QToolButton* maximiseButton() const
    {
        return m_window->tabBar()->findChild<QToolButton*>("SysMax");
    }

    static constexpr QRect kNormal{100, 120, 1000, 700};
};

TEST_F(MaximiseX11Test, TheButtonFillsTheScreenAndBringsTheWindowBack)
{
    ASSERT_FALSE(windowManagerRuns());
    m_window->show();
    ASSERT_TRUE(serverShows(kNormal));
    const QRect screen = m_window->screen()->availableGeometry();

    QTest::mouseClick(maximiseButton(), Qt::LeftButton);
    EXPECT_TRUE(serverShows(screen));
    EXPECT_EQ(m_window->geometry(), screen);
    EXPECT_TRUE(maximiseButton()->isChecked());

    QTest::mouseClick(maximiseButton(), Qt::LeftButton);
    EXPECT_TRUE(serverShows(kNormal));
    EXPECT_EQ(m_window->geometry(), kNormal);
    EXPECT_FALSE(maximiseButton()->isChecked());
}

TEST_F(MaximiseX11Test, AWindowOpenedMaximisedFillsTheScreenAndItsButtonRestoresIt)
{
    CWindowMaximizer::of(m_window.get())->maximize();
    EXPECT_TRUE(serverShows(m_window->screen()->availableGeometry()));
    EXPECT_TRUE(maximiseButton()->isChecked());

    QTest::mouseClick(maximiseButton(), Qt::LeftButton);
    EXPECT_TRUE(serverShows(kNormal));
    EXPECT_FALSE(maximiseButton()->isChecked());
}

TEST_F(MaximiseX11Test, AWindowTheManagerMaximisedStaysMaximisedWhenTheManagerGoes)
{
    if (WindowManagerProcess::program().isEmpty())
        GTEST_SKIP() << "openbox is not installed";
    WindowManagerProcess manager;
    ASSERT_TRUE(manager.start());
    m_window->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return framed(); }, 20000));
    ASSERT_TRUE(serverShows(kNormal));
    QTest::mouseClick(maximiseButton(), Qt::LeftButton);
    const QRect screen = m_window->screen()->availableGeometry();
    ASSERT_TRUE(serverShows(screen));

    manager.stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !framed(); }, 20000));
    // The program hears of the release after the server made it: once it has, the window is
    // maximised by hand, Qt's own state cleared.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !m_window->isMaximized() && CWindowMaximizer::of(m_window.get())->isMaximized();
        },
        20000));
    EXPECT_TRUE(serverShows(screen));
    EXPECT_TRUE(maximiseButton()->isChecked());

    // The first press brings it back, the next fills the screen again.
    QTest::mouseClick(maximiseButton(), Qt::LeftButton);
    EXPECT_TRUE(serverShows(kNormal));
    EXPECT_FALSE(maximiseButton()->isChecked());
    QTest::mouseClick(maximiseButton(), Qt::LeftButton);
    EXPECT_TRUE(serverShows(screen));
    EXPECT_TRUE(maximiseButton()->isChecked());
}

TEST_F(MaximiseX11Test, AWindowManagerIsKnownByItsCheckWindow)
{
    EXPECT_FALSE(windowManagerRuns());
    {
        ManagerCheck running(false);
        ASSERT_TRUE(running.made());
        EXPECT_TRUE(windowManagerRuns());
    }
    ManagerCheck gone(true);
    ASSERT_TRUE(gone.made());
    EXPECT_FALSE(windowManagerRuns());
}

} // namespace
