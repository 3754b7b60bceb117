// Tab dragging on a private X server with the pointer driven through XTest, as an operator's
// mouse would: a tab dropped on the desktop opens a second window, dropped on that window's
// tab bar it moves the page back, dropped on its own bar it changes nothing.
#include "mainwindowfixture.h"
#include "xpointer.h"

#include <QDrag>
#include <QStackedLayout>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

// Drags a tab from its centre to `to` (global).
bool dragTab(CMainTab* tab, QPoint to)
{
    // The tab stands right of the logo once its bar's layout has run.
    if (!QTest::qWaitFor([&] { return tab->isVisible() && tab->x() > 0; }, 5000))
        return false;
    const QPoint from = tab->mapToGlobal(tab->rect().center());
    return xtestDrag(from, to, [tab] { return tab->findChild<QDrag*>() != nullptr; });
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
