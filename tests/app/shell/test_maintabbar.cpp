// The main tab bar's core: where tabs stand, which one is selected, what closing one does, and
// the window buttons it answers as the main window's title bar.
#include "cmaintab.h"
#include "cmaintabbar.h"
#include "pagefixture.h"
#include "skin.h"

#include <QHBoxLayout>
#include <QSignalSpy>
#include <QToolButton>
#include <memory>

namespace {

class MainTabBarTest : public PageFactoryFixture
{
protected:
    void SetUp() override
    {
        PageFactoryFixture::SetUp();
        plugTestPages();
        loadSkin();
        m_window = std::make_unique<QWidget>();
        m_bar = new CMainTabBar(m_window.get());
        auto* layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_bar);
        layout->addStretch();
        m_window->resize(1000, 300);
    }

    void TearDown() override
    {
        m_window.reset();
        PageFactoryFixture::TearDown();
    }

    // Home and two closable pages, the way a main window opens them.
    void addPages()
    {
        m_bar->addTab("Home", QIcon(), false, nullptr, 0);
        m_bar->addTab("Device Manager", QIcon(), true, nullptr, 6);
        m_bar->addTab("Playback", QIcon(), true, nullptr, 7);
    }

    std::unique_ptr<QWidget> m_window;
    CMainTabBar* m_bar = nullptr;
};

TEST_F(MainTabBarTest, IsA70PxTitleBarWithTheLogoFirst)
{
    EXPECT_EQ(m_bar->objectName(), "MainTabBar");
    EXPECT_EQ(m_bar->height(), 70);
    auto* layout = qobject_cast<QHBoxLayout*>(m_bar->layout());
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->contentsMargins(), QMargins(0, 5, 90, 0));
    const QPixmap logo(skinPath() + "/logos/logo_top_main.png");
    ASSERT_FALSE(logo.isNull());
    EXPECT_EQ(layout->itemAt(0)->widget()->size(), logo.size());
}

TEST_F(MainTabBarTest, HomeStandsFirstAndTheNewestClosableTabRightAfterIt)
{
    addPages();
    m_window->show();
    EXPECT_EQ(m_bar->tabIds(), QList<int>({0, 7, 6}));
    EXPECT_EQ(m_bar->currentId(), 7);
    EXPECT_LT(m_bar->tab(0)->x(), m_bar->tab(7)->x());
    EXPECT_LT(m_bar->tab(7)->x(), m_bar->tab(6)->x());

    // An id that has a tab is only selected.
    EXPECT_EQ(m_bar->addTab("Again", QIcon(), true, nullptr, 6), 6);
    EXPECT_EQ(m_bar->tabIds(), QList<int>({0, 7, 6}));
    EXPECT_EQ(m_bar->currentId(), 6);
    EXPECT_EQ(m_bar->tab(6)->tabButton()->text(), "Device Manager");
    EXPECT_EQ(m_bar->findChildren<CMainTab*>().size(), 3);
}

TEST_F(MainTabBarTest, TheShorterAddTabsGetIdsOfTheirOwnAndNoCloseButton)
{
    const int first = m_bar->addTab("One");
    const int second = m_bar->addTab("Two", QIcon());
    EXPECT_NE(first, second);
    EXPECT_EQ(m_bar->tabIds(), QList<int>({second, first}));
    EXPECT_EQ(m_bar->currentId(), second);
    EXPECT_FALSE(m_bar->tab(first)->info().closable);
    EXPECT_EQ(m_bar->tab(first)->info().id, first);
}

TEST_F(MainTabBarTest, AClickedTabAsksForItsPage)
{
    addPages();
    QSignalSpy selected(m_bar, &CMainTabBar::selectedFunction);
    m_bar->tab(6)->tabButton()->click();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.at(0).at(0).toInt(), 6);
    EXPECT_EQ(m_bar->currentId(), 6);
}

TEST_F(MainTabBarTest, ClosingATabSelectsAndAsksForTheFirstTab)
{
    addPages();
    QSignalSpy selected(m_bar, &CMainTabBar::selectedFunction);
    QSignalSpy empty(m_bar, &CMainTabBar::tabIsEmpty);
    m_bar->tab(7)->closeButton()->click();
    EXPECT_EQ(m_bar->tabIds(), QList<int>({0, 6}));
    EXPECT_EQ(m_bar->tab(7), nullptr);
    EXPECT_EQ(m_bar->currentId(), 0);
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.at(0).at(0).toInt(), 0);

    // An id without a tab changes nothing.
    m_bar->closeTab(7);
    m_bar->closeTab(42);
    EXPECT_EQ(selected.size(), 1);
    EXPECT_EQ(m_bar->tabIds(), QList<int>({0, 6}));
    EXPECT_EQ(empty.size(), 0);

    // Adding the id again brings a new tab.
    m_bar->addTab("Playback", QIcon(), true, nullptr, 7);
    EXPECT_EQ(m_bar->tabIds(), QList<int>({0, 7, 6}));
    EXPECT_EQ(m_bar->currentId(), 7);
}

TEST_F(MainTabBarTest, ClosingTheLastTabSaysTheBarIsEmpty)
{
    m_bar->addTab("Playback", QIcon(), true, nullptr, 7);
    QSignalSpy empty(m_bar, &CMainTabBar::tabIsEmpty);
    m_bar->closeTab(7);
    EXPECT_EQ(empty.size(), 1);
    EXPECT_TRUE(m_bar->tabIds().isEmpty());
}

TEST_F(MainTabBarTest, ClosingALiveViewTabFreesItsSlot)
{
    loginAdmin();
    m_bar->addTab("Home", QIcon(), false, nullptr, 0);
    for (int id : {2, 3})
        m_bar->addTab("Monitor", QIcon(), true, m_factory->getFuncWidget(id), id);
    ASSERT_TRUE(m_factory->isMonitorPageOpen(1));
    m_bar->closeTab(3);
    EXPECT_FALSE(m_factory->isMonitorPageOpen(1));
    EXPECT_TRUE(m_factory->isMonitorPageOpen(0));
    // Also for a slot whose tab is gone already.
    ASSERT_NE(m_factory->getFuncWidget(4), nullptr);
    m_bar->closeTab(4);
    EXPECT_FALSE(m_factory->isMonitorPageOpen(2));
}

TEST_F(MainTabBarTest, TheMaximiseButtonTogglesTheWindow)
{
    m_window->show();
    auto* maximise = m_bar->findChild<QToolButton*>("SysMax");
    ASSERT_NE(maximise, nullptr);
    maximise->click();
    EXPECT_TRUE(m_window->isMaximized());
    EXPECT_TRUE(maximise->isChecked());
    maximise->click();
    EXPECT_FALSE(m_window->isMaximized());
    EXPECT_FALSE(maximise->isChecked());
    // A double click toggles the same way.
    m_bar->onMaxNormal();
    EXPECT_TRUE(m_window->isMaximized());
    m_bar->onMinimal();
    EXPECT_TRUE(m_window->isMinimized());
}

TEST_F(MainTabBarTest, TheCloseButtonFreesTheLiveViewSlotsAndClosesTheWindow)
{
    loginAdmin();
    m_window->show();
    m_bar->addTab("Home", QIcon(), false, nullptr, 0);
    for (int id : {2, 5})
        m_bar->addTab("Monitor", QIcon(), true, m_factory->getFuncWidget(id), id);
    m_bar->onClose();
    EXPECT_FALSE(m_factory->isMonitorPageOpen(0));
    EXPECT_FALSE(m_factory->isMonitorPageOpen(3));
    EXPECT_FALSE(m_window->isVisible());
}

TEST_F(MainTabBarTest, PaintsTheSkinsTitleGradient)
{
    m_window->show();
    const QImage picture = m_bar->grab().toImage();
    // A spot of the spacer, right of the logo and left of the window buttons.
    const int x = m_bar->width() / 2;
    const QColor top = skinColor(SkinColorKey::TitleBackBegin);
    const QColor bottom = skinColor(SkinColorKey::TitleBackEnd);
    const auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                   std::abs(a.blue() - b.blue()) <
               12;
    };
    EXPECT_TRUE(near(picture.pixelColor(x, 2), top))
        << picture.pixelColor(x, 2).name().toStdString();
    EXPECT_TRUE(near(picture.pixelColor(x, picture.height() - 3), bottom))
        << picture.pixelColor(x, picture.height() - 3).name().toStdString();
}

} // namespace
