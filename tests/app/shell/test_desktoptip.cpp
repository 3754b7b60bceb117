// The desktop alarm tip: the unprocessed count in red with its animation, black 0 without,
// dragging, hiding for good and the double click that asks for the alarm list.
#include "cdesktopinfotipwidget.h"
#include "pixels.h"
#include "skinhome.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QMovie>
#include <QSignalSpy>
#include <QTimer>

namespace {

using DesktopTip = SkinHome;

// Takes only the screen position and derives the local one, so a drag can be written in one fixed
// frame while the widget itself moves.
void sendMouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons,
               const QPoint& global)
{
    // The mapping is done anew at each call: once the tip has moved by (40, 25), the same screen
    // point gives a different local position.
    QMouseEvent event(type, widget->mapFromGlobal(QPointF(global)), QPointF(global), button,
                      buttons, Qt::NoModifier);
    // Delivery is direct: the handler has finished when this returns, so an expectation may follow
    // at once without running the event loop.
    QApplication::sendEvent(widget, &event);
}

TEST_F(DesktopTip, StartsAsAQuietRoundedToolWindow)
{
    CDesktopInfoTipWidget tip;
    tip.show();
    EXPECT_EQ(tip.objectName(), "DesktopInfoTipWidget");
    const Qt::WindowFlags flags = tip.windowFlags();
    EXPECT_TRUE(flags & Qt::FramelessWindowHint);
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    // Qt::Tool is several bits shared with other window types, so the whole type field is
    // compared; testing for a set bit would also accept a dialog or a popup.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    // Stored as a byte.
    EXPECT_NEAR(tip.windowOpacity(), 0.85, 0.005);
    EXPECT_EQ(tip.toolTip(), "Double click to see the messages");
    ASSERT_TRUE(tip.movie()->isValid());
    // The animation's frame decides the height.
    EXPECT_EQ(tip.height(), QImage(skinPath() + "/image/alarmtip.gif").height());
    EXPECT_EQ(tip.minimumHeight(), tip.maximumHeight());
    EXPECT_EQ(tip.countLabel()->text(), "0");
    // QFontInfo tells the size of the font really in use, where the label's font() only repeats
    // the size asked for.
    EXPECT_EQ(QFontInfo(tip.countLabel()->font()).pointSize(), 28);
    EXPECT_TRUE(tip.countLabel()->font().bold());
    EXPECT_TRUE(showsColour(tip.countLabel(), Qt::black));
    EXPECT_EQ(tip.movie()->state(), QMovie::NotRunning);
    // Curved corners: the corner pixel is cut away, the middle is kept.
    EXPECT_FALSE(tip.mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(tip.mask().contains(tip.rect().center()));
}

TEST_F(DesktopTip, UnprocessedAlarmsShowRedAndAnimatedZeroShowsBlackAndStill)
{
    CDesktopInfoTipWidget tip;
    tip.show();
    // The rows run in order on one tip, so each starts from the state the row before left: the
    // animation has to start, stop, start again and stop again.
    const struct
    {
        int total;
        // A count below zero is shown as none: -1 must read "0", black and still.
        int unprocessed;
        QString text;
        QColor colour;
        QMovie::MovieState movie;
    } steps[] = {
        {7, 3, "3", Qt::red, QMovie::Running},
        {7, 0, "0", Qt::black, QMovie::NotRunning},
        {12, 12, "12", Qt::red, QMovie::Running},
        {0, -1, "0", Qt::black, QMovie::NotRunning},
    };
    for (const auto& step : steps) {
        tip.onUpdateUnprocessedInfoNum(step.total, step.unprocessed);
        EXPECT_EQ(tip.countLabel()->text(), step.text) << step.unprocessed;
        EXPECT_TRUE(showsColour(tip.countLabel(), step.colour)) << step.unprocessed;
        EXPECT_EQ(tip.movie()->state(), step.movie) << step.unprocessed;
    }
}

TEST_F(DesktopTip, ALeftDoubleClickAsksForTheAlarmList)
{
    CDesktopInfoTipWidget tip;
    tip.show();
    QSignalSpy asked(&tip, &CDesktopInfoTipWidget::showFunction);
    const QPoint at = tip.mapToGlobal(tip.rect().center());
    // The right button goes first: a count of 0 here and 1 after the left one shows which click
    // sent the signal.
    sendMouse(&tip, QEvent::MouseButtonDblClick, Qt::RightButton, Qt::RightButton, at);
    EXPECT_EQ(asked.size(), 0);
    sendMouse(&tip, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, at);
    // Stops the test here on an empty list, since at(0) below needs an entry.
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.at(0).at(0).toInt(), 12);
}

TEST_F(DesktopTip, TheLeftButtonDragsItAndTheRightDoesNot)
{
    CDesktopInfoTipWidget tip;
    tip.move(300, 200);
    tip.show();
    // Read back after show() instead of assuming (300, 200), since the platform may place the
    // window elsewhere.
    const QPoint start = tip.frameGeometry().topLeft();
    const QPoint grab = tip.mapToGlobal(QPoint(10, 10));
    sendMouse(&tip, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, grab);
    // A move names no button of its own; the one held down is told by the buttons argument.
    sendMouse(&tip, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, grab + QPoint(40, 25));
    EXPECT_EQ(tip.frameGeometry().topLeft(), start + QPoint(40, 25));
    sendMouse(&tip, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton,
              grab + QPoint(40, 25));
    // Were the drag still on, this move would carry the tip to start + (90, 90); it must stay at
    // start + (40, 25).
    sendMouse(&tip, QEvent::MouseMove, Qt::NoButton, Qt::RightButton, grab + QPoint(90, 90));
    EXPECT_EQ(tip.frameGeometry().topLeft(), start + QPoint(40, 25));
}

TEST_F(DesktopTip, HiddenByItsMenuItStaysHiddenAsAlarmsCome)
{
    CDesktopInfoTipWidget tip;
    tip.show();
    QStringList offered;
    // Queued before the press because the menu is handled inside it: the zero timer fires in the
    // event loop that runs while the menu is open, and offered is read right after the press
    // returns.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // Inside the lambda a failed ASSERT leaves only the lambda; the test itself goes on to the
        // expectations below.
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            offered << action->text();
        menu->actions().first()->trigger();
        // trigger() runs the action but does not close the popup, so it is closed here to let the
        // press return.
        menu->close();
    });
    sendMouse(&tip, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton,
              tip.mapToGlobal(QPoint(5, 5)));
    EXPECT_EQ(offered, QStringList({"Hide"}));
    EXPECT_FALSE(tip.isVisible());
    // The count is still taken in while the tip is hidden: the label reads "4" although nothing is
    // shown.
    tip.onUpdateUnprocessedInfoNum(4, 4);
    EXPECT_FALSE(tip.isVisible());
    EXPECT_EQ(tip.countLabel()->text(), "4");
}

} // namespace
