// The home page: three groups of large buttons that describe themselves under the mouse and
// ask for their page, the "Monitor" button taking the first free live-view page.
#include "cbuttonpanel.h"
#include "chomewidget.h"
#include "pagefixture.h"
#include "skin.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QSignalSpy>
#include <QToolButton>

namespace {

struct HomeButton
{
    // Also the panel's place in the home page: the first test compares it with 0, 1 and 2 in turn.
    int group;
    const char* title;
    const char* icon;
    // The id the button sends when clicked, except for 1: "Monitor" sends the id of a live-view
    // page, 2 to 5, instead.
    int id;
};

// The home buttons of a main window, in the order it adds them.
const HomeButton HOME_BUTTONS[] = {
    {CHomeWidget::GeneralFunctions, "Monitor", "Monitor.png", 1},
    {CHomeWidget::GeneralFunctions, "Device Manager", "DeviceManager.png", 6},
    {CHomeWidget::GeneralFunctions, "Playback", "PlayBack.png", 7},
    {CHomeWidget::GeneralFunctions, "Record Settings", "RecordSettings.png", 8},
    {CHomeWidget::GeneralFunctions, "Log", "Log.png", 9},
    {CHomeWidget::GeneralFunctions, "Alarm Info", "AlarmInfo.png", 12},
    {CHomeWidget::ConfigManager, "Device Config", "DeviceConfig.png", 13},
    {CHomeWidget::ConfigManager, "Alarm Config", "AlarmConfig.png", 14},
    {CHomeWidget::ConfigManager, "Tour Config", "TourConfig.png", 10},
    {CHomeWidget::ConfigManager, "User Manager", "UserManager.png", 15},
    {CHomeWidget::ConfigManager, "System Config", "SystemConfig.png", 11},
    {CHomeWidget::Extensions, "Map", "Map.png", 16},
    {CHomeWidget::Extensions, "Backup", "Backup.png", 34},
};

void fillHome(CHomeWidget& home)
{
    // addButton returns the button's id when it takes the button and -1 when there is no such
    // group. The title serves as both text and description.
    for (const HomeButton& b : HOME_BUTTONS)
        EXPECT_EQ(home.addButton(b.group, b.title, b.title,
                                 QIcon(skinPath() + "/buttons/" + b.icon), b.id),
                  b.id);
}

// The panels in their groups' order.
QList<CButtonPanel*> panels(const CHomeWidget& home)
{
    // findChildren gives the panels in the order the home page holds them. Tests index this list
    // with the group number, so it must match the CHomeWidget group values; the title check in the
    // first test guards that.
    return home.findChildren<CButtonPanel*>();
}

QList<QToolButton*> buttons(const CButtonPanel* panel)
{
    return panel->findChildren<QToolButton*>(QStringLiteral("PannelButton"));
}

QToolButton* button(const CHomeWidget& home, int id)
{
    for (CButtonPanel* panel : panels(home)) {
        for (QToolButton* b : buttons(panel)) {
            // The id is the one in the button's own QButtonGroup, so a button outside a group
            // would crash here. The search runs over all panels and the first match wins, so ids
            // must differ between panels too.
            if (b->group()->id(b) == id)
                return b;
        }
    }
    return nullptr;
}

QLabel* tipLine(const CButtonPanel* panel)
{
    return panel->findChild<QLabel*>(QStringLiteral("ButtonPannelTip"));
}

class HomePage : public PageFactoryFixture
{
protected:
    void SetUp() override
    {
        PageFactoryFixture::SetUp();
        loadSkin();
        m_home = std::make_unique<CHomeWidget>();
        fillHome(*m_home);
        m_home->resize(1080, 650);
    }

    void TearDown() override
    {
        // The reverse order of SetUp: the page goes before what the base fixture set up.
        m_home.reset();
        PageFactoryFixture::TearDown();
    }

    // Presses "Monitor" and gives the page id the home page asks for.
    int pressMonitor()
    {
        QSignalSpy selected(m_home.get(), &CHomeWidget::selectedFuction);
        button(*m_home, 1)->click();
        // -100 is no page id, so a press that sends no signal or more than one fails the caller's
        // comparison.
        return selected.size() == 1 ? selected.at(0).at(0).toInt() : -100;
    }

    std::unique_ptr<CHomeWidget> m_home;
};

TEST_F(HomePage, GroupsHoldTheirButtonsInOrder)
{
    const QList<CButtonPanel*> groups = panels(*m_home);
    ASSERT_EQ(groups.size(), 3);
    const QString titles[] = {"General Functions", "Config Manager", "Extensions"};
    for (int group = 0; group < 3; ++group) {
        SCOPED_TRACE(group);
        EXPECT_EQ(groups[group]->objectName(), "ButtonPannel");
        EXPECT_EQ(groups[group]->findChild<QGroupBox*>("ButtonPanelGroup")->title(), titles[group]);
        QStringList expected, shown;
        for (const HomeButton& b : HOME_BUTTONS) {
            if (b.group == group)
                expected << b.title;
        }
        for (QToolButton* b : buttons(groups[group]))
            shown << b->text();
        EXPECT_EQ(shown, expected);
    }
    // No fourth group takes buttons.
    for (int group : {-1, 3})
        EXPECT_EQ(m_home->addButton(group, "Extra", "Extra", QIcon(), 40), -1);
    // The refused calls must not leave a button behind either.
    EXPECT_EQ(button(*m_home, 40), nullptr);
}

TEST_F(HomePage, ButtonsAreLargeWithTheirIconAboveTheText)
{
    for (const HomeButton& b : HOME_BUTTONS) {
        SCOPED_TRACE(b.title);
        QToolButton* shown = button(*m_home, b.id);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->text(), b.title);
        EXPECT_EQ(shown->whatsThis(), b.title);
        EXPECT_EQ(shown->size(), QSize(100, 100));
        EXPECT_EQ(shown->minimumSize(), QSize(100, 100));
        EXPECT_EQ(shown->maximumSize(), QSize(100, 100));
        EXPECT_EQ(shown->iconSize(), QSize(60, 60));
        EXPECT_EQ(shown->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        EXPECT_FALSE(shown->icon().pixmap(QSize(60, 60)).isNull());
    }
}

TEST_F(HomePage, TheButtonUnderTheMouseIsDescribedInItsGroup)
{
    m_home->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_home.get()));
    const QList<CButtonPanel*> groups = panels(*m_home);
    for (const HomeButton& b : HOME_BUTTONS) {
        SCOPED_TRACE(b.title);
        QToolButton* shown = button(*m_home, b.id);
        QTest::mouseMove(shown, shown->rect().center());
        EXPECT_TRUE(QTest::qWaitFor([&] { return tipLine(groups[b.group])->text() == b.title; }));
        for (int other = 0; other < 3; ++other) {
            if (other != b.group) {
                EXPECT_EQ(tipLine(groups[other])->text(), QString()) << other;
            }
        }
        // The mouse goes to a corner off the buttons and the line must empty, so the next round
        // starts with no description left over in another group.
        QTest::mouseMove(m_home.get(), QPoint(2, 2));
        EXPECT_TRUE(QTest::qWaitFor([&] { return tipLine(groups[b.group])->text().isEmpty(); }));
    }
    for (CButtonPanel* panel : groups) {
        // The line is empty by now and must still keep its 30 px.
        EXPECT_EQ(tipLine(panel)->height(), 30);
        EXPECT_EQ(tipLine(panel)->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    }
}

TEST_F(HomePage, ButtonsAskForTheirPage)
{
    QSignalSpy selected(m_home.get(), &CHomeWidget::selectedFuction);
    for (const HomeButton& b : HOME_BUTTONS) {
        // "Monitor" is left out because its press takes a live-view slot, and the check at the end
        // wants all slots free.
        if (b.id != 1)
            button(*m_home, b.id)->click();
    }
    QList<int> ids;
    for (const QList<QVariant>& args : selected)
        ids << args.at(0).toInt();
    // This is the order of the clicks, that is of HOME_BUTTONS, and not of the numbers.
    EXPECT_EQ(ids, QList<int>({6, 7, 8, 9, 12, 13, 14, 10, 15, 11, 16, 34}));
    // None of them takes a live-view slot.
    for (int slot = 0; slot < CFuncWidgetManager::kLivePages; ++slot)
        EXPECT_FALSE(m_factory->isMonitorPageOpen(slot));
}

TEST_F(HomePage, MonitorTakesTheFirstFreeLivePage)
{
    plugTestPages();
    QList<int> pages;
    for (int press = 0; press < 5; ++press)
        pages << pressMonitor();
    // Slots 0 to 3 belong to pages 2 to 5. Four presses fill them; the fifth finds none free and
    // asks for page 5 again.
    EXPECT_EQ(pages, QList<int>({2, 3, 4, 5, 5}));

    QWidget* second = m_factory->getFuncWidget(3);
    m_factory->closeMonitorPage(3);
    EXPECT_EQ(pressMonitor(), 3);
    // Closing page 3 only freed its slot 1: the page itself lives on and the factory gives the
    // same object again. With that slot taken once more, the next press falls back to 5.
    EXPECT_EQ(m_factory->getFuncWidget(3), second);
    EXPECT_EQ(pressMonitor(), 5);
}

TEST_F(HomePage, MonitorTakesItsSlotBeforeTheRightIsAsked)
{
    loginUser("playbackonly", 1 << OVK_RIGHT_PLAYBACK);
    EXPECT_EQ(pressMonitor(), 2);
    EXPECT_FALSE(m_factory->hasPower(2));
    EXPECT_TRUE(m_factory->isMonitorPageOpen(0));
    // The user may not open page 2, yet slot 0 stays taken after the first press, so the second
    // press goes on to page 3.
    EXPECT_EQ(pressMonitor(), 3);
    EXPECT_TRUE(m_factory->isMonitorPageOpen(1));
}

// A window leaves out the buttons of pages its user may not open; a hidden button gives its
// place to the next and keeps its id.
TEST_F(HomePage, HiddenButtonsLeaveNoGap)
{
    m_home->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_home.get()));
    // Button 15 stands just before 11 in its panel, so 11 must move to this x once 15 is hidden.
    const int userManagerX = button(*m_home, 15)->x();
    panels(*m_home)[CHomeWidget::ConfigManager]->setButtonHidden(15, true);
    panels(*m_home)[CHomeWidget::Extensions]->setButtonHidden(34, true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(button(*m_home, 15)->isHidden());
    EXPECT_TRUE(button(*m_home, 34)->isHidden());
    // The layout may settle only after further events, so the new place is waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return button(*m_home, 11)->x() == userManagerX; }));
    EXPECT_TRUE(button(*m_home, 16)->isVisible());
    // An id the panel does not have changes nothing.
    panels(*m_home)[CHomeWidget::Extensions]->setButtonHidden(15, false);
    // Button 15 belongs to the ConfigManager panel, so asking the Extensions panel to show it must
    // not bring it back.
    EXPECT_TRUE(button(*m_home, 15)->isHidden());

    panels(*m_home)[CHomeWidget::ConfigManager]->setButtonHidden(15, false);
    EXPECT_TRUE(button(*m_home, 15)->isVisible());
    QSignalSpy selected(m_home.get(), &CHomeWidget::selectedFuction);
    button(*m_home, 15)->click();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.at(0).at(0).toInt(), 15);
}

} // namespace
