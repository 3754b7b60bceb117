// The desktop alarm tip on a private X server: a new alarm brings it in front of the main window
// that was raised over it, and a window manager that starts again, without knowing the tip's
// state, keeps it in front.
#include "calarmtipdock.h"
#include "cdesktopinfotipwidget.h"
#include "mainwindowfixture.h"
#include "xdisplay.h"

#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <memory>

namespace {

// The window's ancestor that is a child of the root: the window itself, or the frame a window
// manager put it in.
Window topOf(Window w)
{
    const Window root = DefaultRootWindow(x());
    for (Window parent = xParent(w); parent && parent != root; parent = xParent(w))
        w = parent;
    return w;
}

// Whether the server stacks `upper` above `lower` (both children of the root, or inside them).
bool stackedAbove(Window upper, Window lower)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(x(), DefaultRootWindow(x()), &root, &parent, &children, &count))
        return false;
    const Window up = topOf(upper);
    const Window low = topOf(lower);
    int upAt = -1;
    int lowAt = -1;
    // Bottom first.
    for (unsigned i = 0; i < count; ++i) {
        if (children[i] == up)
            upAt = int(i);
        if (children[i] == low)
            lowAt = int(i);
    }
    XFree(children);
    return upAt >= 0 && lowAt >= 0 && upAt > lowAt;
}

// Whether the window manager says it keeps the window above the others (EWMH).
bool keptAbove(Window w)
{
    const Atom state = XInternAtom(x(), "_NET_WM_STATE", False);
    const Atom above = XInternAtom(x(), "_NET_WM_STATE_ABOVE", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(x(), w, state, 0, 64, False, XA_ATOM, &type, &format, &count, &left,
                           &data) != Success ||
        !data)
        return false;
    bool found = false;
    for (unsigned long i = 0; i < count; ++i)
        found = found || reinterpret_cast<const Atom*>(data)[i] == above;
    XFree(data);
    return found;
}

// Whether a window manager has put the window into a frame of its own.
bool framed(Window w)
{
    return xParent(w) != DefaultRootWindow(x());
}

class AlarmTipX11Test : public MainWindowTest
{
protected:
    void SetUp() override
    {
        if (!testDisplay().display())
            GTEST_SKIP() << "no X server";
        MainWindowTest::SetUp();
        loginAdmin();
        setWindowSizes({1000, 300}, {900, 250});
    }

    void TearDown() override
    {
        if (!testDisplay().display())
            return;
        m_tip.reset();
        m_window.reset();
        stopWindowManager();
        MainWindowTest::TearDown();
    }

    // The main window over the whole screen and the tip in its tab bar, both on screen.
    void showBoth()
    {
        window()->setGeometry(window()->screen()->availableGeometry());
        window()->show();
        m_tip = std::make_unique<CDesktopInfoTipWidget>();
        CAlarmTipDock::install(m_tip.get(), window());
        m_tip->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window(), 20000));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_tip.get(), 20000));
    }

    Window tipWindow() const { return windowOf(m_tip.get()); }
    Window mainWindow() { return windowOf(window()); }

    void startWindowManager()
    {
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        ASSERT_FALSE(openbox.isEmpty());
        m_windowManager.start(openbox, {QStringLiteral("--sm-disable")});
        ASSERT_TRUE(m_windowManager.waitForStarted(10000));
    }

    void stopWindowManager()
    {
        if (m_windowManager.state() == QProcess::NotRunning)
            return;
        m_windowManager.terminate();
        if (!m_windowManager.waitForFinished(10000))
            m_windowManager.kill();
        m_windowManager.waitForFinished(10000);
    }

    std::unique_ptr<CDesktopInfoTipWidget> m_tip;
    QProcess m_windowManager;
};

TEST_F(AlarmTipX11Test, ANewAlarmBringsTheTipInFrontOfTheMainWindow)
{
    showBoth();
    window()->raise();
    ASSERT_TRUE(QTest::qWaitFor([&] { return stackedAbove(mainWindow(), tipWindow()); }, 5000));

    m_tip->onUpdateUnprocessedInfoNum(1, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return stackedAbove(tipWindow(), mainWindow()); }, 5000));

    // Fewer unprocessed alarms are no new alarm: the tip stays where it is.
    window()->raise();
    ASSERT_TRUE(QTest::qWaitFor([&] { return stackedAbove(mainWindow(), tipWindow()); }, 5000));
    m_tip->onUpdateUnprocessedInfoNum(1, 0);
    XSync(x(), False);
    EXPECT_TRUE(stackedAbove(mainWindow(), tipWindow()));

    // A hidden tip stays hidden.
    m_tip->hide();
    m_tip->onUpdateUnprocessedInfoNum(2, 2);
    EXPECT_FALSE(m_tip->isVisible());
}

TEST_F(AlarmTipX11Test, AWindowManagerStartedAgainKeepsTheTipInFront)
{
    if (QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty())
        GTEST_SKIP() << "openbox is not installed";
    startWindowManager();
    showBoth();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return framed(tipWindow()) && framed(mainWindow()); }, 20000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return stackedAbove(tipWindow(), mainWindow()); }, 5000));

    stopWindowManager();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !framed(tipWindow()) && !framed(mainWindow()); }, 20000));
    // Some managers take a window's state with them when they go; the next one does not know
    // the tip is to stay above.
    XDeleteProperty(x(), tipWindow(), XInternAtom(x(), "_NET_WM_STATE", False));
    XSync(x(), False);
    startWindowManager();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return framed(tipWindow()) && framed(mainWindow()); }, 20000));
    // The new manager keeps the tip above the others, also when the operator goes on working
    // in the main window.
    EXPECT_TRUE(QTest::qWaitFor([&] { return keptAbove(tipWindow()); }, 5000));
    window()->raise();
    window()->activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([&] { return stackedAbove(tipWindow(), mainWindow()); }, 5000));
}

} // namespace
