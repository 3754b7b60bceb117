// One tab of the main tab bar: what its record shows and when its close button appears.
#include "cmaintab.h"

#include <QApplication>
#include <QEnterEvent>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

void enter(QWidget* widget)
{
    QEnterEvent event(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(widget, &event);
}

void leave(QWidget* widget)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

TEST(MainTab, ShowsItsRecordOnACheckableButtonWithTheTextUnderA40PxIcon)
{
    CMainTab tab;
    QPixmap picture(64, 64);
    picture.fill(Qt::red);
    tab.setInfo({6, QStringLiteral("Device Manager"), QIcon(picture), true, &tab});

    EXPECT_EQ(tab.objectName(), "MainTab");
    QToolButton* button = tab.tabButton();
    EXPECT_EQ(button->objectName(), "MainTapButton");
    EXPECT_EQ(button->text(), "Device Manager");
    EXPECT_FALSE(button->icon().isNull());
    EXPECT_EQ(button->iconSize(), QSize(40, 40));
    EXPECT_TRUE(button->isCheckable());
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(tab.info().id, 6);
    EXPECT_EQ(tab.info().page, &tab);
    EXPECT_EQ(tab.cursor().shape(), Qt::PointingHandCursor);
}

TEST(MainTab, TheCloseButtonShowsOnlyWhileTheMouseIsOverAClosableTab)
{
    const struct
    {
        bool closable;
        bool shownOnEnter;
    } cases[] = {{true, true}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.closable);
        CMainTab tab;
        tab.setInfo({3, QStringLiteral("Monitor(2)"), QIcon(), c.closable, nullptr});
        tab.resize(100, 66);
        tab.show();
        QToolButton* close = tab.closeButton();
        EXPECT_EQ(close->objectName(), "TabCloseButton");
        EXPECT_FALSE(close->isVisible());
        enter(&tab);
        EXPECT_EQ(close->isVisible(), c.shownOnEnter);
        leave(&tab);
        EXPECT_FALSE(close->isVisible());
    }
}

TEST(MainTab, TheCloseButtonSitsAtTheTopRightCornerAndReportsTheTabButton)
{
    CMainTab tab;
    tab.setInfo({7, QStringLiteral("Playback"), QIcon(), true, nullptr});
    tab.resize(120, 66);
    tab.show();
    enter(&tab);
    QToolButton* close = tab.closeButton();
    EXPECT_EQ(close->geometry(), QRect(100, -1, 20, 20));

    QList<QToolButton*> closed;
    QObject::connect(&tab, &CMainTab::closed, [&](QToolButton* button) { closed << button; });
    close->click();
    EXPECT_EQ(closed, QList<QToolButton*>{tab.tabButton()});
}

} // namespace
