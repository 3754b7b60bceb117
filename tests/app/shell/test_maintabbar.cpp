// The main tab bar: where tabs stand, which one is selected, what closing one does, the tabs
// that do not fit and their menu, the skin menu and the restart it offers, and the window
// buttons it answers as the main window's title bar.
#include "caboutdialog.h"
#include "cdialogtitle.h"
#include "cframelesswidget.h"
#include "cloudservice.h"
#include "cmaintab.h"
#include "cmaintabbar.h"
#include "cwindowmaximizer.h"
#include "messageboxanswer.h"
#include "pagefixture.h"
#include "picturebuttons.h"
#include "recordedarguments.h"
#include "skin.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QSignalSpy>
#include <QToolButton>
#include <functional>
#include <memory>

namespace {

QMenu* openMenu()
{
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// Acts on the widgets that blocking calls open (a menu, then a message box ...): each step
// acts once its widget is up, in order, from inside the call that waits for it.
class Steps
{
public:
    struct Step
    {
        std::function<QWidget*()> find;
        std::function<void(QWidget*)> act;
    };

    explicit Steps(QList<Step> steps) : m_steps(std::move(steps))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* widget = m_steps.isEmpty() ? nullptr : m_steps.first().find();
            if (!widget)
                return;
            // Acting may block in a nested loop; the next step is looked for meanwhile.
            QTimer::singleShot(0, &m_timer,
                               [act = m_steps.takeFirst().act, widget] { act(widget); });
        });
        m_timer.start(5);
    }
    bool done() const { return m_steps.isEmpty(); }

private:
    QList<Step> m_steps;
    QTimer m_timer;
};

Steps::Step onMenu(std::function<void(QMenu*)> act)
{
    return {[] { return static_cast<QWidget*>(openMenu()); },
            [act](QWidget* menu) { act(static_cast<QMenu*>(menu)); }};
}

Steps::Step onBox(std::function<void(CMessageBox*)> act)
{
    return {[] { return static_cast<QWidget*>(openBox()); },
            [act](QWidget* box) { act(static_cast<CMessageBox*>(box)); }};
}

void choose(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions())
        if (action->text() == text)
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
}

QStringList texts(const QMenu* menu)
{
    QStringList list;
    for (const QAction* action : menu->actions())
        list << action->text();
    return list;
}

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

    // Resizes the bar's window and waits until the bar has that width.
    void setBarWidth(int width)
    {
        m_window->resize(width, 300);
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_bar->width() == width; }, 5000));
    }

    // The shown bar of the given width with Home and the closable tabs of these ids, added in
    // this order.
    void fillShownBar(int width, std::initializer_list<int> ids)
    {
        m_window->show();
        setBarWidth(width);
        m_bar->addTab("Home", QIcon(), false, nullptr, 0);
        for (int id : ids)
            m_bar->addTab(QString("Page %1").arg(id), QIcon(), true, nullptr, id);
    }

    // The shown tabs stand in the order of the list, left to right; the hidden ones are not
    // shown.
    void expectShownInOrder()
    {
        m_bar->layout()->activate();
        int x = -1;
        for (int id : m_bar->tabIds()) {
            EXPECT_TRUE(m_bar->tab(id)->isVisible()) << id;
            EXPECT_GT(m_bar->tab(id)->x(), x) << id;
            x = m_bar->tab(id)->x();
        }
        for (int id : m_bar->hiddenTabIds())
            EXPECT_FALSE(m_bar->tab(id)->isVisible()) << id;
        EXPECT_EQ(button("BtnHidenTabs")->isVisible(), !m_bar->hiddenTabIds().isEmpty());
    }

    QToolButton* button(const char* name) const
    {
        auto* found = m_bar->findChild<QToolButton*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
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

// Every picture-only button of the title bars says what it is, in its tip and to assistive
// tools: the skin menu's, the window buttons, the hidden tabs' and update buttons, a tab's cross.
TEST_F(MainTabBarTest, ThePictureButtonsOfTheTitleBarsSayWhatTheyAre)
{
    addPages();
    m_window->show();
    EXPECT_EQ(button("BtnSkin")->toolTip(), "Change skin");
    EXPECT_EQ(button("BtnHidenTabs")->toolTip(), "More Pages");
    QWidget dialog;
    auto* dialogTitle = new CDialogTitle(&dialog);
    dialogTitle->setSkinPath(skinPath());
    CFramelessWidget frame(QRect(0, 0, 400, 300), nullptr, true);
    const struct
    {
        const char* name;
        const QWidget* strip;
        int pictures; // at least
    } strips[] = {{"main tab bar", m_bar, 7},
                  {"dialog title", dialogTitle, 3},
                  {"frameless window", &frame, 1}};
    for (const auto& strip : strips) {
        SCOPED_TRACE(strip.name);
        int pictures = 0;
        for (const QAbstractButton* b : strip.strip->findChildren<QAbstractButton*>())
            pictures += b->text().isEmpty();
        EXPECT_GE(pictures, strip.pictures);
        const QStringList mute = mutePictureButtons(strip.strip);
        EXPECT_TRUE(mute.isEmpty()) << qPrintable(mute.join('\n'));
    }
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

// However the window became maximised, as the start-up shows it or by the window manager, the
// button knows, and its first click brings the window back to normal.
TEST_F(MainTabBarTest, TheMaximiseButtonFollowsAWindowMaximisedElsewhere)
{
    const struct
    {
        const char* how;
        std::function<void(QWidget*)> maximise;
    } cases[] = {
        {"at start-up", [](QWidget* w) { CWindowMaximizer::of(w)->maximize(); }},
        {"by the window manager", [](QWidget* w) { w->showMaximized(); }},
    };
    auto* maximise = m_bar->findChild<QToolButton*>("SysMax");
    ASSERT_NE(maximise, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        m_window->showNormal();
        ASSERT_FALSE(maximise->isChecked());
        c.maximise(m_window.get());
        ASSERT_TRUE(m_window->isMaximized());
        EXPECT_TRUE(maximise->isChecked());
        // The tip says what the next click does, and names the button the same.
        EXPECT_EQ(maximise->toolTip(), "Restore Down");
        EXPECT_EQ(maximise->accessibleName(), "Restore Down");
        maximise->click();
        EXPECT_FALSE(m_window->isMaximized());
        EXPECT_FALSE(maximise->isChecked());
        EXPECT_EQ(maximise->toolTip(), "Maximize");
        EXPECT_EQ(maximise->accessibleName(), "Maximize");
    }
}

TEST_F(MainTabBarTest, TheCloseButtonRecordsTheLivePagesFreesTheirSlotsAndClosesTheWindow)
{
    loginAdmin();
    m_window->show();
    m_bar->addTab("Home", QIcon(), false, nullptr, 0);
    for (int id : {2, 5})
        m_bar->addTab("Monitor", QIcon(), true, m_factory->getFuncWidget(id), id);
    static_cast<WindowTestPage*>(m_factory->getFuncWidget(5))->windows = 9;
    CGlobalData* data = CGlobalData::instance();
    data->setPageActive(1, true);
    m_bar->onClose();
    EXPECT_FALSE(m_factory->isMonitorPageOpen(0));
    EXPECT_FALSE(m_factory->isMonitorPageOpen(3));
    EXPECT_FALSE(m_window->isVisible());
    const bool active[] = {true, false, false, true};
    for (int page = 0; page < 4; ++page)
        EXPECT_EQ(data->isPageActive(page), active[page]) << page;
    EXPECT_EQ(data->pageWindowCount(0), 4);
    EXPECT_EQ(data->pageWindowCount(3), 9);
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

TEST_F(MainTabBarTest, TheBarsButtonsStandRightOfTheTabs)
{
    m_window->show();
    const struct
    {
        const char* name;
        QSize size;
        QSize iconSize;
        const char* picture;
        const char* toolTip;
        bool shown;
    } cases[] = {
        {"BtnHidenTabs", {20, 40}, {20, 20}, "/buttons/arrowdown.png", "More Pages", false},
        {"BtnUpdate",
         {22, 22},
         {20, 20},
         "/buttons/update.png",
         "Application of a new version is released, click to download",
         false},
        {"BtnSkin", {20, 20}, {18, 18}, "/buttons/skin.png", "Change skin", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QToolButton* found = button(c.name);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->size(), c.size);
        EXPECT_EQ(found->iconSize(), c.iconSize);
        EXPECT_FALSE(QPixmap(skinPath() + c.picture).isNull());
        EXPECT_FALSE(found->icon().isNull());
        EXPECT_EQ(found->toolTip(), c.toolTip);
        EXPECT_EQ(found->isVisible(), c.shown);
    }
    // There is no version.txt in this home.
    EXPECT_EQ(m_bar->findChild<QToolButton*>("BtnAbout"), nullptr);
    EXPECT_TRUE(m_bar->acceptDrops());

    m_bar->addTab("Home", QIcon(), false, nullptr, 0);
    m_bar->addTab("Playback", QIcon(), true, nullptr, 7);
    EXPECT_EQ(m_bar->tab(7)->toolTip(), "Drag Out of the window");
    EXPECT_EQ(m_bar->tab(0)->toolTip(), "");
}

TEST_F(MainTabBarTest, WithoutTheSettingThereIsNoSkinButton)
{
    QSettings(m_home.filePath("config.ini"), QSettings::IniFormat).setValue("Gui/showtheme", false);
    CAppSettings::resetForTest();
    CAppSettings::load();
    CMainTabBar bar(m_window.get());
    m_window->show();
    auto* skin = bar.findChild<QToolButton*>("BtnSkin");
    ASSERT_NE(skin, nullptr);
    EXPECT_FALSE(skin->isVisible());
}

// A bar 1000 px wide keeps 620 px for the rest and counts 100 px a tab: tabs are taken while the
// count is below 380, so Home and three more show.
TEST_F(MainTabBarTest, TabsThatDoNotFitWaitInTheMenuAndComeBackAsTheBarWidens)
{
    fillShownBar(1000, {6, 7, 8});
    EXPECT_EQ(m_bar->tabIds(), QList<int>({0, 8, 7, 6}));
    EXPECT_EQ(m_bar->usedWidth(), 400);
    expectShownInOrder();

    // The oldest closable tab makes room for the new one; the count stays.
    m_bar->addTab("Page 9", QIcon(), true, nullptr, 9);
    EXPECT_EQ(m_bar->tabIds(), QList<int>({0, 9, 8, 7}));
    EXPECT_EQ(m_bar->hiddenTabIds(), QList<int>{6});
    EXPECT_EQ(m_bar->usedWidth(), 400);
    EXPECT_EQ(m_bar->currentId(), 9);
    expectShownInOrder();

    // A resize to the same width counts the same.
    QResizeEvent same(m_bar->size(), m_bar->size());
    QApplication::sendEvent(m_bar, &same);
    EXPECT_EQ(m_bar->tabIds(), QList<int>({0, 9, 8, 7}));
    EXPECT_EQ(m_bar->hiddenTabIds(), QList<int>{6});

    // The count of 400 is below the limit only from 1021 px on.
    setBarWidth(1020);
    EXPECT_EQ(m_bar->tabIds(), QList<int>({0, 9, 8, 7}));
    setBarWidth(1021);
    EXPECT_EQ(m_bar->tabIds(), QList<int>({0, 9, 8, 7, 6}));
    EXPECT_TRUE(m_bar->hiddenTabIds().isEmpty());
    EXPECT_EQ(m_bar->usedWidth(), 500);
    expectShownInOrder();

    // Narrowing hides the last shown ones; widening brings back the last hidden first.
    setBarWidth(900);
    EXPECT_EQ(m_bar->tabIds(), QList<int>({0, 9, 8}));
    EXPECT_EQ(m_bar->hiddenTabIds(), QList<int>({6, 7}));
    expectShownInOrder();
    setBarWidth(1000);
    EXPECT_EQ(m_bar->tabIds(), QList<int>({0, 9, 8, 7}));
    EXPECT_EQ(m_bar->hiddenTabIds(), QList<int>{6});
    expectShownInOrder();
}

// A longer title (a translation) widens its tab. The tabs are still counted at 100 px, but one
// that would reach past the bar's other items waits in the menu: the bar shows as many as fit.
TEST_F(MainTabBarTest, TabsWiderThanTheirCountShowAsFarAsTheyFit)
{
    fillShownBar(1000, {});
    for (int id : {6, 7, 8})
        m_bar->addTab(QString("Configuration of the recording devices %1").arg(id), QIcon(), true,
                      nullptr, id);
    m_bar->layout()->activate();
    ASSERT_GT(m_bar->tab(6)->sizeHint().width(), 200);
    const QList<int> shown = m_bar->tabIds();
    const QList<int> waiting = m_bar->hiddenTabIds();
    ASSERT_FALSE(waiting.isEmpty());
    EXPECT_EQ(m_bar->usedWidth(), 100 * shown.size());
    // Each shown tab has its whole width, and the free stretch has no room for the next one.
    for (int id : shown)
        EXPECT_EQ(m_bar->tab(id)->width(), m_bar->tab(id)->sizeHint().width()) << id;
    EXPECT_LT(m_bar->freeStretch()->width(), m_bar->tab(waiting.last())->sizeHint().width());
    expectShownInOrder();

    // Narrow titles in the same bar take the four places the count gives.
    for (int id : {6, 7, 8})
        m_bar->closeTab(id);
    for (int id : {6, 7, 8})
        m_bar->addTab(QString("Page %1").arg(id), QIcon(), true, nullptr, id);
    EXPECT_EQ(m_bar->tabIds(), QList<int>({0, 8, 7, 6}));
}

TEST_F(MainTabBarTest, AHiddenTabChosenFromTheMenuComesRightAfterHome)
{
    // 140 px for tabs: Home and one more.
    fillShownBar(760, {6, 7, 8});
    ASSERT_EQ(m_bar->tabIds(), QList<int>({0, 8}));
    ASSERT_EQ(m_bar->hiddenTabIds(), QList<int>({6, 7}));
    QSignalSpy selected(m_bar, &CMainTabBar::selectedFunction);
    QToolButton* more = button("BtnHidenTabs");
    QStringList offered;
    QPoint at;
    Steps steps({onMenu([&](QMenu* menu) {
        offered = texts(menu);
        at = menu->pos();
        choose(menu, "Page 6");
    })});
    more->click();
    ASSERT_TRUE(steps.done());
    EXPECT_EQ(offered, QStringList({"Page 6", "Page 7"}));
    EXPECT_EQ(at, more->mapToGlobal(more->rect().bottomLeft()) - QPoint(40, 0));

    EXPECT_EQ(m_bar->tabIds(), QList<int>({0, 6}));
    EXPECT_EQ(m_bar->hiddenTabIds(), QList<int>({7, 8}));
    EXPECT_EQ(m_bar->currentId(), 6);
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.at(0).at(0).toInt(), 6);
    expectShownInOrder();
    EXPECT_EQ(m_bar->tab(6)->x(), m_bar->tab(0)->geometry().right() + 1);
    EXPECT_EQ(m_bar->usedWidth(), 200);
}

TEST_F(MainTabBarTest, ClosingAShownTabBringsBackTheLastHiddenOne)
{
    fillShownBar(1000, {6, 7, 8, 9});
    ASSERT_EQ(m_bar->hiddenTabIds(), QList<int>{6});
    QSignalSpy selected(m_bar, &CMainTabBar::selectedFunction);
    m_bar->closeTab(9);
    EXPECT_EQ(m_bar->tabIds(), QList<int>({0, 8, 7, 6}));
    EXPECT_TRUE(m_bar->hiddenTabIds().isEmpty());
    EXPECT_EQ(m_bar->usedWidth(), 400);
    EXPECT_EQ(m_bar->currentId(), 0);
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.at(0).at(0).toInt(), 0);
    expectShownInOrder();

    // Without hidden tabs the room is given back.
    m_bar->closeTab(8);
    EXPECT_EQ(m_bar->usedWidth(), 300);
}

// A page can leave a window whose tab for it did not fit (another window opened it).
TEST_F(MainTabBarTest, ClosingAHiddenTabLeavesItHidden)
{
    fillShownBar(1000, {6, 7, 8, 9});
    CMainTab* hidden = m_bar->tab(6);
    ASSERT_EQ(m_bar->hiddenTabIds(), QList<int>{6});
    m_bar->closeTab(6);
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_EQ(m_bar->tabIds(), QList<int>({0, 9, 8, 7}));
    EXPECT_TRUE(m_bar->hiddenTabIds().isEmpty());
    EXPECT_EQ(m_bar->usedWidth(), 400);
    EXPECT_EQ(m_bar->currentId(), 0);
    expectShownInOrder();
}

TEST_F(MainTabBarTest, TheSkinMenuOffersTheBuiltSkinsWithTheCurrentOneChecked)
{
    m_window->show();
    QCursor::setPos(120, 30);
    QStringList offered;
    QStringList checked;
    QStringList checkable;
    QPoint at;
    Steps steps({onMenu([&](QMenu* menu) {
        offered = texts(menu);
        for (const QAction* action : menu->actions()) {
            if (action->isCheckable())
                checkable << action->text();
            if (action->isChecked())
                checked << action->text();
        }
        at = menu->pos();
        menu->close();
    })});
    button("BtnSkin")->click();
    ASSERT_TRUE(steps.done());
    offered.sort();
    EXPECT_EQ(offered, QStringList({"default", "midnight"}));
    EXPECT_EQ(checkable, QStringList{"default"});
    EXPECT_EQ(checked, QStringList{"default"});
    EXPECT_EQ(at, QCursor::pos());
}

TEST_F(MainTabBarTest, ChoosingTheCurrentSkinAsksNothing)
{
    m_window->show();
    Steps steps({onMenu([](QMenu* menu) { choose(menu, "default"); })});
    button("BtnSkin")->click();
    ASSERT_TRUE(steps.done());
    QCoreApplication::processEvents();
    EXPECT_EQ(openBox(), nullptr);
    EXPECT_FALSE(
        QSettings(m_home.filePath("config.ini"), QSettings::IniFormat).contains("GUI/theme"));
}

// "Yes" ends the event loop with the restart code; "No" and Escape leave the new skin for the
// next start. "Yes" comes last: after it no event loop of this process runs again.
TEST_F(MainTabBarTest, ChoosingAnotherSkinStoresItAndRestartsOnlyOnYes)
{
    enum class Answer
    {
        No,
        Escape,
        Yes
    };
    const struct
    {
        Answer answer;
        int loopResult;
    } cases[] = {{Answer::No, -1}, {Answer::Escape, -1}, {Answer::Yes, 799}};
    m_window->show();
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.answer));
        QSettings(m_home.filePath("config.ini"), QSettings::IniFormat).remove("GUI/theme");
        CAppSettings::resetForTest();
        CAppSettings::load();
        QString asked;
        Steps steps(
            {onMenu([](QMenu* menu) { choose(menu, "midnight"); }), onBox([&](CMessageBox* box) {
                 asked = box->windowTitle() + "|" + textLabel(box)->text();
                 if (c.answer == Answer::Escape)
                     QTest::keyClick(panel(box)->focusWidget(), Qt::Key_Escape);
                 else
                     QTest::mouseClick(buttons(box).at(c.answer == Answer::Yes ? 0 : 1),
                                       Qt::LeftButton);
             })});
        // The loop ends at once when the answer asked for it; else once the box is done.
        QObject guard;
        QTimer::singleShot(0, &guard, [&] {
            button("BtnSkin")->click();
            QTimer::singleShot(0, &guard, [] { QCoreApplication::exit(-1); });
        });
        EXPECT_EQ(QApplication::exec(), c.loopResult);
        EXPECT_TRUE(steps.done());
        EXPECT_EQ(asked, "Prompt|Do you want to restart this application immediately?");
        EXPECT_EQ(QSettings(m_home.filePath("config.ini"), QSettings::IniFormat)
                      .value("GUI/theme")
                      .toString(),
                  "midnight");
        EXPECT_EQ(CAppSettings::theme(), "midnight");
    }
}

} // namespace

namespace {

// A bar built beside a version.txt that allows updates, with devsim's cloud offering one and
// the updater stood in for by a recorder of its arguments.
class TabBarUpdateTest : public MainTabBarTest
{
protected:
    void configure(QSettings& settings) override
    {
        m_cloud.setUpdateOffer("1", {"2.6.0.0", "ulp-2.6.0", "Faster"});
        const int port = m_cloud.start();
        ASSERT_GT(port, 0);
        settings.setValue("Cloud/UpdateServer", QStringLiteral("127.0.0.1:%1").arg(port));
        settings.setValue("Programs/Updater", QStringLiteral(ARG_RECORDER));
        qputenv("ULP_TEST_RECORD", m_home.filePath("record").toLocal8Bit());
        QSettings version(m_home.filePath("version.txt"), QSettings::IniFormat);
        version.setValue("info/version", "V2.5.3.7.41");
        version.setValue("info/updatable", true);
        // The bar's checker asks at once, here only.
        CAppTiming::instance().updateCounterStart = CAppTiming().updateCounterStart;
        CAppTiming::instance().updatePassMs = 1;
    }

    void TearDown() override
    {
        MainTabBarTest::TearDown();
        CAppTiming::instance().updatePassMs = CAppTiming().updatePassMs;
        m_cloud.stop();
        qunsetenv("ULP_TEST_RECORD");
    }

    CloudService m_cloud;
};

TEST_F(TabBarUpdateTest, AnOfferedUpdateShowsTheButtonWhoseClickStartsTheUpdater)
{
    m_window->show();
    QToolButton* update = button("BtnUpdate");
    ASSERT_TRUE(QTest::qWaitFor([&] { return update->isVisible(); }, 20000));
    QTest::mouseClick(update, Qt::LeftButton);
    EXPECT_EQ(recordedArguments(m_home.filePath("record")),
              QStringList({QStringLiteral("ulp-2.6.0"), m_home.path() + "/updates/",
                           QCoreApplication::applicationName(), m_home.path()}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !update->isVisible(); }, 20000));
}

TEST_F(TabBarUpdateTest, TheAboutButtonIsThereWhenVersionTxtWasAndRunsTheAboutBox)
{
    m_window->show();
    auto* about = m_bar->findChild<QToolButton*>("BtnAbout");
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->text(), "About");
    EXPECT_TRUE(about->isVisible());

    QDialog* shown = nullptr;
    bool modal = false;
    QWidget* parent = m_bar;
    Steps steps({{[] { return QApplication::activeModalWidget(); },
                  [&](QWidget* box) {
                      shown = qobject_cast<CAboutDialog*>(box);
                      modal = box->isModal();
                      parent = box->parentWidget();
                      box->close();
                  }}});
    about->click();
    ASSERT_TRUE(steps.done());
    EXPECT_NE(shown, nullptr);
    EXPECT_TRUE(modal);
    EXPECT_EQ(parent, nullptr);
}

} // namespace
