// One tab of the main tab bar: what its record shows, when its close button appears, and when
// a drag of it starts and what it carries. Off screen a drag ends at once with no action, as
// one dropped where nothing takes it.
#include "cmaintab.h"

#include <QApplication>
#include <QDrag>
#include <QEnterEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Delivers a made-up enter event straight to the widget. sendEvent returns only after the handler
// has run, so a test can check the result on the next line, and the real pointer stays where it
// is.
void enter(QWidget* widget)
{
    QEnterEvent event(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(widget, &event);
}

// Leave carries no position, so a plain QEvent of that type is enough.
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
    // The record takes id, text, icon, closable flag and page, in that order. The tab stands in as
    // its own page here: the test only compares the pointer.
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
        // isVisible() is false for any child of a window that is not shown, so without this call
        // the check before the enter would prove nothing.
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
    // The 20 px button ends at the right edge: 120 - 20 = 100. Its top lies 1 px above the tab's.
    EXPECT_EQ(close->geometry(), QRect(100, -1, 20, 20));

    QList<QToolButton*> closed;
    QObject::connect(&tab, &CMainTab::closed, [&](QToolButton* button) { closed << button; });
    close->click();
    EXPECT_EQ(closed, QList<QToolButton*>{tab.tabButton()});
}

// Presses the left button on the tab's button and moves it by `distance` to the right.
void pressAndMove(CMainTab* tab, int distance)
{
    QToolButton* button = tab->tabButton();
    const QPoint from(20, 20);
    QTest::mousePress(button, Qt::LeftButton, {}, from);
    const QPoint to = from + QPoint(distance, 0);
    // A move is caused by no button, hence NoButton, but it must report the left one as still
    // held. No release is ever sent.
    QMouseEvent move(QEvent::MouseMove, to, button->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(button, &move);
}

TEST(MainTab, OnlyTheCurrentClosableTabIsDraggedAndOnlyPastTheDragDistance)
{
    // The move is purely horizontal, so its length equals the distance given. With a start
    // distance of 10, going from x 20 to 30 starts a drag and going to 29 does not.
    const int far = QApplication::startDragDistance();
    // Each row that expects no drag breaks just one condition, so a failure points at the check
    // that was lost.
    const struct
    {
        const char* name;
        bool closable;
        bool current;
        int distance;
        bool dragged;
    } cases[] = {
        {"current closable tab", true, true, far, true},
        {"short move", true, true, far - 1, false},
        {"not the current tab", true, false, far + 5, false},
        {"Home", false, true, far + 5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CMainTab tab;
        tab.setInfo({6, QStringLiteral("Device Manager"), QIcon(), c.closable, nullptr});
        tab.tabButton()->setChecked(c.current);
        tab.resize(100, 66);
        tab.show();
        // The spies must exist before the move, since the signals are emitted while it is being
        // handled.
        QSignalSpy dropped(&tab, &CMainTab::dropWidget);
        QSignalSpy closed(&tab, &CMainTab::closed);
        pressAndMove(&tab, c.distance);
        // A QDrag is a child of its source widget, so finding one under the tab shows that a drag
        // was made.
        EXPECT_EQ(tab.findChild<QDrag*>() != nullptr, c.dragged);
        // These assertions stop the test before at(0) could read an empty list.
        ASSERT_EQ(dropped.size(), c.dragged ? 1 : 0);
        ASSERT_EQ(closed.size(), c.dragged ? 1 : 0);
        if (c.dragged) {
            EXPECT_EQ(dropped.at(0).at(0).value<sTabInfo>().id, 6);
            EXPECT_EQ(dropped.at(0).at(1).toInt(), 0);
            // A drag that ends with no action closes the tab through the same signal as the close
            // button, with the same argument.
            EXPECT_EQ(closed.at(0).at(0).value<QToolButton*>(), tab.tabButton());
            // The drag took the release: the button is not left pressed.
            EXPECT_FALSE(tab.tabButton()->isDown());
        }
    }
}

TEST(MainTab, TheDragCarriesTypeAndAPictureOfThePageOrTheIcon)
{
    QWidget page;
    page.resize(800, 600);
    QPixmap icon(64, 64);
    icon.fill(Qt::red);
    const struct
    {
        QWidget* page;
        QSize picture;
    } cases[] = {{&page, {400, 250}}, {nullptr, {50, 50}}};
    // The 800x600 page gives 400x250, so its proportions are not kept. With no page, the 64x64
    // icon gives 50x50. The page is declared outside the loop and outlives both tabs.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture.width());
        CMainTab tab;
        tab.setInfo({7, QStringLiteral("Playback"), QIcon(icon), true, c.page});
        // Only a checked tab can be dragged.
        tab.tabButton()->setChecked(true);
        tab.resize(100, 66);
        tab.show();
        pressAndMove(&tab, QApplication::startDragDistance() + 3);
        const QDrag* drag = tab.findChild<QDrag*>();
        ASSERT_NE(drag, nullptr);
        EXPECT_EQ(drag->source(), &tab);
        EXPECT_EQ(drag->mimeData()->formats(), QStringList{"Type"});
        EXPECT_EQ(drag->mimeData()->data("Type"), "123456");
        EXPECT_EQ(drag->pixmap().size(), c.picture);
    }
}

} // namespace
