// The time panel under the mouse: a click reports row and time, a drag scrolls and reports
// nothing, the wheel zooms within its five steps; rows, names, spans and cursors.
#include "ctimeaxle.h"
#include "ctimepanel.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// Drives a real panel through events sent straight to its rows and ruler, so x values are in the
// target's own coordinates and no pointer has to be moved.
class TimePanel : public testing::Test
{
protected:
    void SetUp() override
    {
        m_panel.resize(900, 200);
        m_panel.show();
        // Pixel and time positions mean nothing until the window is up and the ruler has its
        // width, so both are asserted before a test starts.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_panel));
        ASSERT_TRUE(ruler()->scale().laidOut());
    }

    CTimeAxle* ruler() const { return m_panel.ruler(); }

    // sendEvent delivers before it returns, so results can be read at once. A move carries no
    // button of its own, only the held ones; a release has the button but none held.
    void mouse(QObject* target, QEvent::Type type, int x, Qt::MouseButton button,
               Qt::MouseButtons held)
    {
        QMouseEvent event(type, QPointF(x, 5), QPointF(x, 5), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    }

    // Presses at the first x, moves through the others with the buttons held, releases.
    void gesture(QObject* target, std::initializer_list<int> xs,
                 Qt::MouseButton button = Qt::LeftButton)
    {
        // Needs at least one x. {300} is a press and a release with no move between; {300, 310,
        // 300} presses at 300, moves to 310 and back, and releases at 300.
        const int* x = xs.begin();
        mouse(target, QEvent::MouseButtonPress, *x, button, button);
        while (++x != xs.end())
            mouse(target, QEvent::MouseMove, *x, Qt::NoButton, button);
        const int last = *(xs.end() - 1);
        mouse(target, QEvent::MouseButtonRelease, last, button, Qt::NoButton);
    }

    void wheel(QObject* target, int delta)
    {
        // The delta goes in as the vertical angle, with no pixel delta. The wheel turns at x 300,
        // away from the hover position 200 used below.
        QWheelEvent event(QPointF(300, 5), QPointF(300, 5), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(target, &event);
    }

    CTimePanel m_panel;
};

} // namespace

TEST_F(TimePanel, StartsWithFourNamedRowsAndTheFirstCurrent)
{
    EXPECT_EQ(m_panel.rowCount(), 4);
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(m_panel.list()->topLevelItem(row)->text(0), QString("(%1)").arg(row + 1));
        EXPECT_EQ(m_panel.item(row)->rowIndex(), row);
        EXPECT_EQ(m_panel.item(row)->objectName(), QString("(%1)").arg(row + 1));
    }
    EXPECT_EQ(m_panel.list()->currentItem(), m_panel.list()->topLevelItem(0));
    EXPECT_EQ(m_panel.list()->objectName(), "TimeLinePanel");
    EXPECT_EQ(ruler()->objectName(), "TimeAxle");
    // The names take the first 150 of the 900 pixels and the ruler the other 750.
    EXPECT_EQ(ruler()->geometry(), QRect(150, 0, 750, 30));
    EXPECT_EQ(ruler()->scale().span(), 86400);
}

TEST_F(TimePanel, ClickReportsRowAndTimeAndADragDoesNot)
{
    QSignalSpy clicked(&m_panel, &CTimePanel::currentTimeChanged);
    CTimePanelItem* row = m_panel.item(2);
    struct Case
    {
        std::initializer_list<int> xs;
        bool reported;
        int scrolled;
    };
    // What counts is the distance between press and release: up to 4 pixels is still a click, 5 is
    // a drag. A click may scroll all the same, as {300, 304} does by 4. {300, 290, 294} ends 6
    // pixels left of the press, so it is a drag.
    const Case cases[] = {
        {{300}, true, 0},      {{300, 310, 300}, true, 0}, // there and back is no movement
        {{300, 304}, true, 4}, {{300, 305}, false, 5},     {{300, 290, 294}, false, -6},
    };
    for (const Case& c : cases) {
        clicked.clear();
        // The scroll carries over from case to case, so each one is measured against its own
        // start.
        const int before = ruler()->scale().scrollOffset();
        gesture(row, c.xs);
        EXPECT_EQ(ruler()->scale().scrollOffset() - before, c.scrolled);
        ASSERT_EQ(clicked.size(), c.reported ? 1 : 0);
        if (c.reported) {
            EXPECT_EQ(clicked.at(0).at(0).toInt(), 2);
            const int lastX = *(c.xs.end() - 1);
            // Read after the gesture, so for {300, 304} the expected time already includes the 4
            // pixels of scrolling.
            EXPECT_EQ(clicked.at(0).at(1).toDateTime(), ruler()->xToTime(lastX));
        }
    }
}

TEST_F(TimePanel, ClickOnTheRulerAndDragsWithOtherButtons)
{
    QSignalSpy clicked(&m_panel, &CTimePanel::currentTimeChanged);
    // The ruler belongs to no row, so a click on it has nothing to report.
    gesture(ruler(), {300});
    EXPECT_EQ(clicked.size(), 0);
    gesture(ruler(), {300, 340});
    EXPECT_EQ(ruler()->scale().scrollOffset(), 40); // the ruler drags too
    // A right drag of 60 pixels leaves the offset at the 40 the left one made.
    gesture(m_panel.item(0), {300, 360}, Qt::RightButton);
    EXPECT_EQ(ruler()->scale().scrollOffset(), 40);
}

TEST_F(TimePanel, WheelZoomsWithinFiveStepsAndRefreshesTheHoverText)
{
    CTimePanelItem* row = m_panel.item(1);
    // A move with no button held sets the hover position. It stays at 200, so each zoom must give
    // the text a new time for the same pixel.
    mouse(row, QEvent::MouseMove, 200, Qt::NoButton, Qt::NoButton);
    wheel(row, 120); // outwards at a day: no change
    EXPECT_EQ(ruler()->scale().span(), 86400);
    EXPECT_EQ(m_panel.hoverText(), ruler()->xToTime(200).toString("hh:mm:ss"));
    // Each step halves the span. The second 5400 is a turn at the innermost step, which changes
    // nothing.
    for (double span : {43200, 21600, 10800, 5400, 5400}) {
        wheel(row, -120);
        EXPECT_EQ(ruler()->scale().span(), span);
        EXPECT_EQ(m_panel.hoverText(), ruler()->xToTime(200).toString("hh:mm:ss"));
    }
    // Were the sign alone to decide, 7 would zoom out to 10800. The span stays at the innermost
    // step, while 8 is enough to go outwards.
    wheel(row, 7); // less than a step still counts as inwards
    EXPECT_EQ(ruler()->scale().span(), 5400);
    wheel(row, 8);
    EXPECT_EQ(ruler()->scale().span(), 10800);
}

TEST_F(TimePanel, RowsNamesAndClearing)
{
    m_panel.addRow();
    EXPECT_EQ(m_panel.rowCount(), 5);
    EXPECT_EQ(m_panel.list()->topLevelItem(4)->text(0), "(5)");
    m_panel.addRow("Lobby");
    EXPECT_EQ(m_panel.list()->topLevelItem(5)->text(0), "Lobby");

    m_panel.setRowText(0, "NVR1 Channel1");
    // The text is added behind the row's number, and an empty text brings back the bare number.
    EXPECT_EQ(m_panel.list()->topLevelItem(0)->text(0), "(1) NVR1 Channel1");
    // There are six rows by now, so row 9 does not exist and the call is ignored.
    m_panel.setRowText(9, "nothing");
    m_panel.setRowText(0, QString());
    EXPECT_EQ(m_panel.list()->topLevelItem(0)->text(0), "(1)");

    const QDateTime begin = ruler()->centreTime();
    m_panel.addTime(1, begin, begin.addSecs(600), Qt::red);
    m_panel.addTime(2, begin, begin.addSecs(600), Qt::green);
    // Rows 7 and -1 don't exist either; these spans are dropped and don't land in another row.
    m_panel.addTime(7, begin, begin.addSecs(600), Qt::green);
    m_panel.addTime(-1, begin, begin.addSecs(600), Qt::green);
    m_panel.setCurrentTime(1, begin);
    EXPECT_EQ(m_panel.item(1)->spans().size(), 1);
    EXPECT_EQ(m_panel.item(1)->currentTime(), begin);

    m_panel.setRowText(1, "x");
    // Clearing one row takes its spans and its cursor but leaves its name.
    m_panel.clear(1);
    EXPECT_TRUE(m_panel.item(1)->spans().isEmpty());
    EXPECT_FALSE(m_panel.item(1)->currentTime().isValid());
    EXPECT_EQ(m_panel.item(2)->spans().size(), 1);
    EXPECT_EQ(m_panel.list()->topLevelItem(1)->text(0), "(2) x");
    // Unlike setRowText and addTime, clear does not ignore a row that isn't there. This wider form
    // also resets the names, yet keeps all six rows.
    m_panel.clear(42); // any other row means all rows
    EXPECT_TRUE(m_panel.item(2)->spans().isEmpty());
    EXPECT_EQ(m_panel.list()->topLevelItem(1)->text(0), "(2)");
    EXPECT_EQ(m_panel.rowCount(), 6);
}

TEST_F(TimePanel, CurrentRowIsReported)
{
    QSignalSpy current(&m_panel, &CTimePanel::currentRowChanged);
    m_panel.setCurrentRow(2);
    // The rows run from 0 to 3, so 4 and -1 are out of range and send nothing.
    m_panel.setCurrentRow(4);
    m_panel.setCurrentRow(-1);
    ASSERT_EQ(current.size(), 1);
    EXPECT_EQ(current.at(0).at(0).toInt(), 2);
}

TEST_F(TimePanel, ARowWithoutACursorShowsOneSecondPastMidnight)
{
    // Scrolling left moves the centre from noon to the evening of the same day. The cursor takes
    // just the date from it, so it stays at 00:00:01.
    ruler()->scrollBy(-200);
    EXPECT_EQ(m_panel.item(0)->cursorTime(),
              QDateTime(ruler()->centreTime().date(), QTime(0, 0, 1)));
    m_panel.setDate(QDate(2025, 12, 31));
    EXPECT_EQ(m_panel.item(0)->cursorTime(), QDateTime(QDate(2025, 12, 31), QTime(0, 0, 1)));
}

TEST_F(TimePanel, RowsDrawTheirSpansAndCursorAgainstTheRuler)
{
    const QDate today = ruler()->centreTime().date();
    const auto at = [&](int hour, int minute = 0) { return QDateTime(today, QTime(hour, minute)); };
    m_panel.addTime(1, at(8), at(10), Qt::blue);
    // Ending at midnight, the span stays on its day.
    m_panel.addTime(2, at(14), at(0), Qt::blue);
    m_panel.setCurrentTime(1, at(18));
    // Compares channels with a margin instead of asking for an exact colour, so shading in the
    // drawing does not matter.
    const auto isBlue = [](QRgb pixel) { return qBlue(pixel) > qRed(pixel) + 60; };

    const QImage row1 = m_panel.item(1)->grab().toImage();
    // The ruler's x is used in the row's image directly, which works only while both start at the
    // same left edge.
    EXPECT_TRUE(isBlue(row1.pixel(ruler()->timeToX(at(9)), 10)));
    EXPECT_FALSE(isBlue(row1.pixel(ruler()->timeToX(at(11)), 10)));
    // Same time, but near the bottom edge: the span must not fill the row's full height.
    EXPECT_FALSE(isBlue(row1.pixel(ruler()->timeToX(at(9)), row1.height() - 2)));
    // The cursor is told by its strong red and weak green, read near the top of the row.
    const QRgb cursor = row1.pixel(ruler()->timeToX(at(18)), 2);
    EXPECT_GT(qRed(cursor), 200);
    EXPECT_LT(qGreen(cursor), 80);

    const QImage row2 = m_panel.item(2)->grab().toImage();
    // 20:00 lies between 14:00 and the midnight that ends the day, 12:00 before the span. Had the
    // end been taken as the day's first midnight, 20:00 would lie outside.
    EXPECT_TRUE(isBlue(row2.pixel(ruler()->timeToX(at(20)), 10)));
    EXPECT_FALSE(isBlue(row2.pixel(ruler()->timeToX(at(12)), 10)));
}

TEST_F(TimePanel, ARulerWithoutWidthPaints)
{
    // Narrower than its margins: no tick spacing, which must not stall the tick passes.
    CTimeAxle narrow;
    narrow.resize(8, 30);
    EXPECT_FALSE(narrow.scale().laidOut());
    // grab() runs the paint code without a window, so coming back from it at all is part of the
    // test.
    EXPECT_FALSE(narrow.grab().isNull());
}
