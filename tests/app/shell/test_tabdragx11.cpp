// Tab dragging on a private X server with the pointer driven through XTest, as an operator's
// mouse would: a tab dropped on the desktop opens a second window, dropped on that window's
// tab bar it moves the page back, dropped on its own bar it changes nothing.
#include "mainwindowfixture.h"
#include "xdisplay.h"

#include <QDrag>
#include <QStackedLayout>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <functional>
#include <memory>

namespace {

// Moves the pointer, presses and releases the first button, through the tests' connection.
void pointerTo(QPoint at)
{
    XTestFakeMotionEvent(testDisplay().display(), -1, at.x(), at.y(), CurrentTime);
    XFlush(testDisplay().display());
}

void button(bool press)
{
    XTestFakeButtonEvent(testDisplay().display(), 1, press ? True : False, CurrentTime);
    XFlush(testDisplay().display());
}

// Drags a tab from its centre to `to` (global). The drag runs its own event loop inside the
// tab's mouse handling, so the pointer is driven from a timer, one step a tick; a step that
// waits returns false until it may go on.
bool dragTab(CMainTab* tab, QPoint to)
{
    // The tab stands right of the logo once its bar's layout has run.
    if (!QTest::qWaitFor([&] { return tab->isVisible() && tab->x() > 0; }, 5000))
        return false;
    const QPoint from = tab->mapToGlobal(tab->rect().center());
    QList<std::function<bool()>> steps;
    steps << [=] {
        pointerTo(from);
        return true;
    } << [] {
        button(true);
        return true;
    };
    for (int dx : {2, 6, 12, 20, 30})
        steps << [=] {
            pointerTo(from + QPoint(dx, 0));
            return true;
        };
    steps << [tab] { return tab->findChild<QDrag*>() != nullptr; };
    const QPoint start = from + QPoint(30, 0);
    for (int i = 1; i <= 10; ++i)
        steps << [=] {
            pointerTo(start + (to - start) * i / 10);
            return true;
        };
    // A few moves over the target, ending on it, for its drag-move handling.
    for (int i = 2; i >= 0; --i)
        steps << [=] {
            pointerTo(to + QPoint(i, 0));
            return true;
        };
    steps << [] {
        button(false);
        return true;
    };

    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        if (!steps.isEmpty() && steps.first()())
            steps.removeFirst();
    });
    ticks.start(40);
    // Done once every step ran and the drag, if any, has ended and gone.
    return QTest::qWaitFor([&] { return steps.isEmpty() && tab->findChild<QDrag*>() == nullptr; },
                           30000);
}

class TabDragX11Test : public MainWindowTest
{
protected:
    void SetUp() override
    {
        if (!testDisplay().display())
            GTEST_SKIP() << "no X server";
        MainWindowTest::SetUp();
        setWindowSizes({1000, 300}, {900, 250});
    }

    void TearDown() override
    {
        if (testDisplay().display())
            MainWindowTest::TearDown();
    }
};

TEST_F(TabDragX11Test, ATabMovesBetweenWindowsAndStaysWhenDroppedOnItsOwnBar)
{
    loginAdmin();
    m_window = std::make_unique<CULPMainWidget>(nullptr, Qt::FramelessWindowHint);
    CULPMainWidget* main = m_window.get();
    main->setGeometry(0, 0, 1000, 300);
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    main->onSelectedFuction(6);
    QWidget* page = m_factory->getFuncWidget(6);
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->tabBar()->tab(6)->isVisible(); }, 5000));

    // Onto the desktop, below the window: a second window opens at the pointer.
    const QPoint desktop(250, 700);
    ASSERT_TRUE(dragTab(main->tabBar()->tab(6), desktop));
    ASSERT_EQ(main->furtherWindows().size(), 1);
    CULPMainWidget* second = main->furtherWindows().first();
    EXPECT_EQ(second->geometry(), QRect(desktop, QSize(1000, 300)));
    EXPECT_EQ(tabs(second), QList<int>({0, 6}));
    EXPECT_EQ(second->pageStack()->currentWidget(), page);
    EXPECT_EQ(tabs(main), QList<int>{0});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(second));
    ASSERT_TRUE(QTest::qWaitFor([&] { return second->tabBar()->tab(6)->isVisible(); }, 5000));

    // Onto the first window's bar: the page comes back.
    CMainTabBar* mainBar = main->tabBar();
    const QPoint onMainBar = mainBar->mapToGlobal(QPoint(mainBar->width() - 250, 35));
    ASSERT_TRUE(dragTab(second->tabBar()->tab(6), onMainBar));
    EXPECT_EQ(tabs(main), QList<int>({0, 6}));
    EXPECT_EQ(mainBar->currentId(), 6);
    EXPECT_EQ(main->pageStack()->currentWidget(), page);
    EXPECT_EQ(tabs(second), QList<int>{0});
    EXPECT_EQ(main->furtherWindows().size(), 1);

    // Onto its own bar: nothing changes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return mainBar->tab(6)->isVisible(); }, 5000));
    ASSERT_TRUE(dragTab(mainBar->tab(6), onMainBar));
    EXPECT_EQ(tabs(main), QList<int>({0, 6}));
    EXPECT_EQ(mainBar->currentId(), 6);
    EXPECT_EQ(main->pageStack()->currentWidget(), page);
    EXPECT_EQ(main->furtherWindows().size(), 1);
    EXPECT_EQ(tabs(second), QList<int>{0});
}

} // namespace
