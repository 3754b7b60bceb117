// The desktop alarm tip on a private X server: a new alarm brings it in front of the main window
// that was raised over it and of a full-screen window, a window manager that starts again,
// without knowing the tip's state, keeps it in front, one that starts under the main window
// maximised keeps it maximised and working, and no tab goes under it.
#include "calarmtipdock.h"
#include "capptranslations.h"
#include "ccapturedialog.h"
#include "cdesktopinfotipwidget.h"
#include "cfuncwidgetmanager.h"
#include "cwindowmaximizer.h"
#include "mainwindowfixture.h"
#include "windowmanagerprocess.h"
#include "xdisplay.h"

#include <QImage>
#include <QLayout>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <X11/Xlib.h>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Whether the window manager keeps the window above the others.
bool keptAbove(Window w)
{
    return xInState(w, "_NET_WM_STATE_ABOVE");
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
        m_windowManager.stop();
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

    // A window manager started first, then both windows shown and framed by it.
    void showBothUnderManager()
    {
        ASSERT_NO_FATAL_FAILURE(startWindowManager());
        ASSERT_NO_FATAL_FAILURE(showBoth());
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return framed(tipWindow()) && framed(mainWindow()); }, 20000));
    }

    Window tipWindow() const { return windowOf(m_tip.get()); }
    Window mainWindow() { return windowOf(window()); }

    void startWindowManager() { ASSERT_TRUE(m_windowManager.start()); }

    std::unique_ptr<CDesktopInfoTipWidget> m_tip;
    WindowManagerProcess m_windowManager;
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
    if (WindowManagerProcess::program().isEmpty())
        GTEST_SKIP() << "openbox is not installed";
    ASSERT_NO_FATAL_FAILURE(showBothUnderManager());
    ASSERT_TRUE(QTest::qWaitFor([&] { return stackedAbove(tipWindow(), mainWindow()); }, 5000));

    m_windowManager.stop();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !framed(tipWindow()) && !framed(mainWindow()); }, 20000));
    // Some managers take a window's state with them when they go; the next one does not know
    // the tip is to stay above.
    XDeleteProperty(x(), tipWindow(), XInternAtom(x(), "_NET_WM_STATE", False));
    XSync(x(), False);
    ASSERT_NO_FATAL_FAILURE(startWindowManager());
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

// The live view going full screen: a child of the main window becomes a window of its own that
// a window manager keeps above every other while it has the focus.
TEST_F(AlarmTipX11Test, ANewAlarmBringsTheTipInFrontOfAFullScreenWindow)
{
    if (WindowManagerProcess::program().isEmpty())
        GTEST_SKIP() << "openbox is not installed";
    ASSERT_NO_FATAL_FAILURE(showBothUnderManager());
    auto* view = new QWidget(window());
    view->setWindowFlags(Qt::Window);
    view->setGeometry(window()->screen()->geometry());
    view->showFullScreen();
    view->raise();
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view, 20000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return stackedAbove(windowOf(view), tipWindow()); }, 5000));

    m_tip->onUpdateUnprocessedInfoNum(1, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return stackedAbove(tipWindow(), windowOf(view)); }, 5000));

    // Back in the main window the tip stays in front of it.
    view->setWindowFlags(Qt::Widget);
    window()->raise();
    window()->activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([&] { return stackedAbove(tipWindow(), mainWindow()); }, 5000));
    EXPECT_TRUE(keptAbove(tipWindow()));
}

// A capture taken in full screen opens its dialog over the full-screen grid, with and without a
// window manager; the alarm tip, which no new alarm brought forward, stays behind the grid.
class CaptureOverFullScreenX11Test : public AlarmTipX11Test,
                                     public testing::WithParamInterface<bool>
{};

TEST_P(CaptureOverFullScreenX11Test, TheDialogOpensOverTheGridAndTheTipStaysBehindIt)
{
    const bool managed = GetParam();
    if (managed && WindowManagerProcess::program().isEmpty())
        GTEST_SKIP() << "openbox is not installed";
    if (managed)
        ASSERT_NO_FATAL_FAILURE(showBothUnderManager());
    else
        ASSERT_NO_FATAL_FAILURE(showBoth());
    // The live view's grid goes full screen as a window of its own.
    auto* grid = new QWidget(window(), Qt::Window);
    grid->setGeometry(window()->screen()->geometry());
    grid->showFullScreen();
    grid->raise();
    grid->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid, 20000));
    // The operator captures from the grid: it has the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(grid, 20000));
    if (managed) {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return xInState(windowOf(grid), "_NET_WM_STATE_FULLSCREEN"); }, 5000));
        ASSERT_TRUE(WindowManagerProcess::caughtUp());
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return stackedAbove(windowOf(grid), tipWindow()); }, 5000));

    const QString picture = m_home.filePath("capture.png");
    QImage shot(320, 240, QImage::Format_RGB32);
    shot.fill(Qt::darkGreen);
    ASSERT_TRUE(shot.save(picture));
    CFuncWidgetManager::instance()->setCaptureDialog(std::make_unique<CCaptureDialog>());
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<CCaptureDialog*>(QApplication::activeModalWidget());
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                dialog = qobject_cast<CCaptureDialog*>(QApplication::activeModalWidget());
                return dialog && dialog->isVisible();
            },
            20000));
        if (!dialog)
            return;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog, 20000));
        // The dialog has taken the focus from the grid.
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog, 20000));
        if (managed)
            EXPECT_TRUE(WindowManagerProcess::caughtUp());
        XSync(x(), False);
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return stackedAbove(windowOf(dialog), windowOf(grid)); }, 5000));
        // Given time to come forward, the tip stays behind the grid.
        if (managed)
            EXPECT_TRUE(WindowManagerProcess::caughtUp());
        XSync(x(), False);
        EXPECT_TRUE(stackedAbove(windowOf(grid), tipWindow()));
        seen = true;
        dialog->reject();
    });
    CFuncWidgetManager::instance()->onPictureCaptured(1, 0, 0, picture);
    EXPECT_TRUE(seen);
    // Back in the grid, which the window manager gives the focus again, the tip is still
    // behind it.
    if (managed) {
        EXPECT_TRUE(QTest::qWaitForWindowActive(grid, 20000));
        EXPECT_TRUE(WindowManagerProcess::caughtUp());
    }
    XSync(x(), False);
    EXPECT_TRUE(stackedAbove(windowOf(grid), tipWindow()));
    CFuncWidgetManager::instance()->setCaptureDialog(nullptr);
    delete grid;

    // Full screen left, the tip is kept in front of the main window again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return stackedAbove(tipWindow(), mainWindow()); }, 5000));
    if (managed)
        EXPECT_TRUE(QTest::qWaitFor([&] { return keptAbove(tipWindow()); }, 5000));
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, CaptureOverFullScreenX11Test, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Openbox" : "NoWindowManager");
                         });

namespace {

// Where the server shows the window: its place on the screen and its size.
QRect shownOnServer(Window w)
{
    QRect place;
    bool viewable = false;
    Window child = 0;
    int x0 = 0;
    int y0 = 0;
    if (!xGeometry(w, &place, &viewable) || !viewable ||
        !XTranslateCoordinates(x(), w, DefaultRootWindow(x()), 0, 0, &x0, &y0, &child))
        return QRect();
    return QRect(QPoint(x0, y0), place.size());
}

// A window manager that starts under the main window maximised by hand, with pages open and the
// tip showing alarms, keeps it maximised: the window goes back to its normal place, maximises
// again and goes back on a double click on the tab bar, and the tip follows it in the tab bar
// each time.
TEST_F(AlarmTipX11Test, AWindowManagerStartedUnderTheMaximisedWindowLeavesItWorking)
{
    if (WindowManagerProcess::program().isEmpty())
        GTEST_SKIP() << "openbox is not installed";
    const QRect normal(120, 100, 1000, 650);
    // Frameless, as the program makes it.
    m_window = std::make_unique<CULPMainWidget>(nullptr, Qt::FramelessWindowHint);
    window()->setGeometry(normal);
    CWindowMaximizer::of(window())->maximize();
    m_tip = std::make_unique<CDesktopInfoTipWidget>();
    CAlarmTipDock::install(m_tip.get(), window());
    m_tip->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window(), 20000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_tip.get(), 20000));
    const QRect screen = window()->screen()->availableGeometry();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownOnServer(mainWindow()) == screen; }, 5000));

    ASSERT_NO_FATAL_FAILURE(startWindowManager());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return framed(tipWindow()) && framed(mainWindow()); }, 20000));
    for (int page : {6, 7, 9})
        window()->onSelectedFuction(page);
    m_tip->onUpdateUnprocessedInfoNum(3, 3);
    auto* button = window()->tabBar()->findChild<QToolButton*>("SysMax");
    // The manager's state and the program's, which follows it on the manager's notices.
    const auto maximised = [&] {
        return xInState(mainWindow(), "_NET_WM_STATE_MAXIMIZED_VERT") &&
               xInState(mainWindow(), "_NET_WM_STATE_MAXIMIZED_HORZ") &&
               shownOnServer(mainWindow()) == screen && button->isChecked();
    };
    const auto shownNormal = [&] {
        return !xInState(mainWindow(), "_NET_WM_STATE_MAXIMIZED_VERT") &&
               shownOnServer(mainWindow()) == normal && !button->isChecked();
    };
    EXPECT_TRUE(QTest::qWaitFor(maximised, 5000));
    ASSERT_TRUE(WindowManagerProcess::caughtUp());

    const auto tipInStretch = [&] {
        const QWidget* stretch = window()->tabBar()->freeStretch();
        const QRect shown = shownOnServer(windowOf(stretch->window()));
        const QRect room(shown.topLeft() + stretch->mapTo(stretch->window(), QPoint(0, 0)),
                         stretch->size());
        return room.contains(shownOnServer(tipWindow()));
    };
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor(shownNormal, 5000));
    EXPECT_TRUE(QTest::qWaitFor(tipInStretch, 5000));

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor(maximised, 5000));
    EXPECT_TRUE(QTest::qWaitFor(tipInStretch, 5000));

    QTest::mouseDClick(window()->tabBar()->freeStretch(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor(shownNormal, 5000));
    EXPECT_TRUE(QTest::qWaitFor(tipInStretch, 5000));
}

QRect onScreen(const QWidget* widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// Pages opened one after another from Home, each tab going in right after Home, some opened
// again while their tab waits in the menu (it comes back after Home, in place of the last tab), in
// a window of the program's default size or maximised, in a language of long titles or short ones.
struct TabOrder
{
    const char* name;
    const char* language;
    bool maximised;
    std::vector<int> pages;
};

class AlarmTipTabsX11Test : public AlarmTipX11Test, public testing::WithParamInterface<TabOrder>
{
protected:
    void SetUp() override
    {
        AlarmTipX11Test::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // As the program starts: its texts, then its skin under the style sheet.
        m_translations = std::make_unique<CAppTranslations>(GetParam().language);
        qApp->setStyleSheet(skinStyleSheet());
    }

    void TearDown() override
    {
        if (!testDisplay().display())
            return;
        qApp->setStyleSheet(QString());
        AlarmTipX11Test::TearDown();
        m_translations.reset();
    }

    std::unique_ptr<CAppTranslations> m_translations;
};

TEST_P(AlarmTipTabsX11Test, ATabThatDoesNotFitBesideTheTipWaitsInTheMenu)
{
    const TabOrder& order = GetParam();
    if (QString(order.language) != QLatin1String("English"))
        ASSERT_NE(CULPMainWidget::tr("Device Manager"), QStringLiteral("Device Manager"));
    window()->setGeometry(20, 20, 1080, 700);
    if (order.maximised)
        CWindowMaximizer::of(window())->maximize();
    else
        window()->show();
    m_tip = std::make_unique<CDesktopInfoTipWidget>();
    CAlarmTipDock::install(m_tip.get(), window());
    m_tip->show();
    m_tip->onUpdateUnprocessedInfoNum(12, 12);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window(), 20000));
    CMainTabBar* bar = window()->tabBar();
    QList<int> opened{0};
    for (int page : order.pages) {
        SCOPED_TRACE(page);
        window()->onSelectedFuction(page);
        if (!opened.contains(page))
            opened << page;
        bar->layout()->activate();
        const QRect tip = m_tip->geometry();
        EXPECT_TRUE(onScreen(bar->freeStretch()).contains(tip));
        for (int id : bar->tabIds())
            EXPECT_FALSE(onScreen(bar->tab(id)).intersects(tip)) << "tab " << id;
        QList<int> all = bar->tabIds() + bar->hiddenTabIds();
        std::sort(all.begin(), all.end());
        std::sort(opened.begin(), opened.end());
        EXPECT_EQ(all, opened);
        EXPECT_EQ(bar->currentId(), page);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Orders, AlarmTipTabsX11Test,
    testing::Values(TabOrder{"RussianMaximised", "Russian", true, {6, 7, 9, 10, 11, 14, 16, 8}},
                    TabOrder{
                        "RussianMaximisedBackwards", "Russian", true, {16, 14, 11, 10, 9, 8, 7, 6}},
                    TabOrder{"RussianDefaultSize", "Russian", false, {7, 6, 16, 9, 11, 10}},
                    TabOrder{"RussianMaximisedReopened",
                             "Russian",
                             true,
                             {9, 14, 11, 10, 8, 10, 7, 10, 14, 11, 10, 7}},
                    TabOrder{"RussianDefaultSizeReopened",
                             "Russian",
                             false,
                             {6, 9, 11, 16, 10, 14, 14, 6, 8, 11, 14, 14}},
                    TabOrder{"EnglishMaximised", "English", true, {6, 7, 8, 9, 10, 11, 14, 16}},
                    TabOrder{"EnglishDefaultSize", "English", false, {16, 6, 14, 7, 10, 9}}),
    [](const testing::TestParamInfo<TabOrder>& info) { return std::string(info.param.name); });

} // namespace
