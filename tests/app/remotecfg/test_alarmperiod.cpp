// The period dialog: loading a day, the corrections of typed times and their tips, emptied boxes,
// "All days", OK and Cancel, the time line's pixels, the drag by a free spot and where it opens.
#include "calarmperiod.h"
#include "careaselect.h"
#include "dialogedge.h"
#include "fancymessagebox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QDate SUNDAY(2026, 12, 13);
const QDate MONDAY(2026, 12, 14);
const QDate SATURDAY(2026, 12, 19);

// Every field of every section set, seconds and the two hidden sections included, so that a
// byte the dialog must not touch shows.
TimeSectionTable patternedTable()
{
    TimeSectionTable table;
    for (int d = 0; d < MORROW_WEEK_DAYS; ++d) {
        for (int s = 0; s < MORROW_DAY_SECTIONS; ++s) {
            const int base = d * 100 + s * 10;
            table.days[d][s] = TimeSection{s % 2, 1 + s, 5 + d, base + 1, 12 + s, 30 + d, base + 2};
        }
    }
    return table;
}

QByteArray tableBytes(const TimeSectionTable& table)
{
    return QByteArray(reinterpret_cast<const char*>(&table), int(sizeof table));
}

class PeriodDialog : public testing::Test
{
protected:
    PeriodDialog()
    {
        dialog.setClock([this] { return today; });
    }

    QLineEdit* edit(const char* name) const
    {
        return dialog.findChild<QLineEdit*>(QLatin1String(name));
    }
    QCheckBox* enable(int section) const
    {
        return dialog.findChild<QCheckBox*>(QStringLiteral("checkBoxTime%1").arg(section));
    }
    QComboBox* week() const { return dialog.findChild<QComboBox*>(QStringLiteral("comboBoxWeek")); }
    // Types over an edit's text as the operator does, through its validator; an empty text
    // deletes it.
    static void type(QLineEdit* field, const QString& text)
    {
        field->selectAll();
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Backspace);
        else
            QTest::keyClicks(field, text);
    }
    QToolButton* button(const QString& text) const
    {
        for (QToolButton* tool : dialog.findChildren<QToolButton*>())
            if (tool->text() == text)
                return tool;
        return nullptr;
    }

    QDate today = MONDAY;
    CAlarmPeriod dialog;
};

TEST_F(PeriodDialog, ShowsTodayOnEveryLoad)
{
    const struct
    {
        QDate date;
        int index;
    } days[] = {{SUNDAY, 0}, {MONDAY, 1}, {SATURDAY, 6}};
    const TimeSectionTable table = patternedTable();
    for (const auto& day : days) {
        SCOPED_TRACE(day.index);
        today = day.date;
        week()->setCurrentIndex(7);
        dialog.setPeriod(&table);
        EXPECT_EQ(week()->currentIndex(), day.index);
        const TimeSection& second = table.days[day.index][1];
        EXPECT_EQ(enable(2)->isChecked(), second.enable != 0);
        EXPECT_EQ(edit("lineEditBeginHour2")->text(), QString::number(second.startHour));
        EXPECT_EQ(edit("lineEditBeginMinter2")->text(), QString::number(second.startMinute));
        EXPECT_EQ(edit("lineEditEndHour2")->text(), QString::number(second.endHour));
        EXPECT_EQ(edit("lineEditEndMinter2")->text(), QString::number(second.endMinute));
    }
    EXPECT_EQ(tableBytes(dialog.period()), tableBytes(table));
    dialog.setPeriod(nullptr);
    EXPECT_EQ(tableBytes(dialog.period()), tableBytes(TimeSectionTable{}));
    EXPECT_EQ(edit("lineEditEndHour4")->text(), QStringLiteral("0"));
}

TEST_F(PeriodDialog, TypedTimesAreCorrectedAndStoredInTheShownDay)
{
    const struct
    {
        const char* edit;
        const char* typed;
        const char* shown;
        // The minute edit after an hour edit; null for a minute edit.
        const char* minute;
        const char* minuteShown;
        int stored;
        // The tip of the correction; null for none.
        const char* tip;
    } cases[] = {
        {"lineEditBeginHour1", "25", "24", "lineEditBeginMinter1", "0", 24,
         "\"Period 1, Start Hour\" takes a number from 0 to 24: 25 became 24 (minute 31 became 0)"},
        {"lineEditEndHour2", "99", "24", "lineEditEndMinter2", "0", 24,
         "\"Period 2, End Hour\" takes a number from 0 to 24: 99 became 24 (minute 31 became 0)"},
        {"lineEditEndHour3", "24", "24", "lineEditEndMinter3", "0", 24,
         "\"Period 3, End Minute\" is 0 at hour 24: 31 became 0"},
        {"lineEditBeginHour4", "23", "23", "lineEditBeginMinter4", "31", 23, nullptr},
        {"lineEditBeginMinter1", "75", "59", nullptr, nullptr, 59,
         "\"Period 1, Start Minute\" takes a number from 0 to 59: 75 became 59"},
        {"lineEditEndMinter4", "", "", nullptr, nullptr, 0, nullptr},
        {"lineEditBeginHour2", "-5", "-5", "lineEditBeginMinter2", "31", -5, nullptr},
        {"lineEditEndHour1", "-", "-", "lineEditEndMinter1", "31", 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit + std::string(" ") + c.typed);
        TimeSectionTable table = patternedTable();
        for (auto& section : table.days[1])
            section.startMinute = section.endMinute = 31;
        dialog.setPeriod(&table);
        QSignalSpy tips(FancyMessageBox::instance(), &FancyMessageBox::tipShown);
        type(edit(c.edit), QLatin1String(c.typed));
        EXPECT_EQ(edit(c.edit)->text(), QLatin1String(c.shown));
        // Told once, at the key that made the number the box cannot hold.
        if (c.tip) {
            ASSERT_EQ(tips.count(), 1);
            EXPECT_EQ(tips.first().first().toString(), QString::fromUtf8(c.tip));
        } else {
            EXPECT_EQ(tips.count(), 0);
        }
        if (c.minute) {
            EXPECT_EQ(edit(c.minute)->text(), QLatin1String(c.minuteShown));
        }
        const QString name = QLatin1String(c.edit);
        const int section = name.right(1).toInt() - 1;
        const TimeSection& stored = dialog.period().days[1][section];
        const int field =
            name.contains(QLatin1String("Begin"))
                ? (name.contains(QLatin1String("Hour")) ? stored.startHour : stored.startMinute)
                : (name.contains(QLatin1String("Hour")) ? stored.endHour : stored.endMinute);
        EXPECT_EQ(field, c.stored);
        // Only Monday's four shown sections take the edit; seconds stay.
        TimeSectionTable expected = table;
        for (int s = 0; s < CAlarmPeriod::kShownSections; ++s) {
            TimeSection& shown = expected.days[1][s];
            const TimeSection& now = dialog.period().days[1][s];
            shown.enable = now.enable;
            shown.startHour = now.startHour;
            shown.startMinute = now.startMinute;
            shown.endHour = now.endHour;
            shown.endMinute = now.endMinute;
        }
        EXPECT_EQ(tableBytes(dialog.period()), tableBytes(expected));
        EXPECT_EQ(dialog.period().days[1][section].startSecond, table.days[1][section].startSecond);
    }
}

TEST_F(PeriodDialog, AMinuteAfterHour24TurnsBackToZero)
{
    dialog.setPeriod(nullptr);
    type(edit("lineEditEndHour1"), QStringLiteral("24"));
    QSignalSpy tips(FancyMessageBox::instance(), &FancyMessageBox::tipShown);
    type(edit("lineEditEndMinter1"), QStringLiteral("30"));
    EXPECT_EQ(edit("lineEditEndMinter1")->text(), QStringLiteral("0"));
    EXPECT_EQ(dialog.period().days[1][0].endMinute, 0);
    // The 3 is taken back at once; the 0 after it changes no number and is not told.
    ASSERT_EQ(tips.count(), 1);
    EXPECT_EQ(tips.first().first().toString(),
              QStringLiteral("\"Period 1, End Minute\" is 0 at hour 24: 3 became 0"));
}

// Times a device sent that the boxes cannot hold show as they came; the next key corrects them
// without a word, as a number a page puts in a field is: the tip tells what the operator typed.
TEST_F(PeriodDialog, ADevicesTimesAreCorrectedAtTheNextKeyWithoutAWord)
{
    TimeSectionTable table;
    table.days[1][1] = TimeSection{1, 30, 15, 0, 12, 0, 0};
    table.days[1][3] = TimeSection{1, 2, 0, 0, 3, 70, 0};
    QSignalSpy tips(FancyMessageBox::instance(), &FancyMessageBox::tipShown);
    dialog.setPeriod(&table);
    EXPECT_EQ(edit("lineEditBeginHour2")->text(), QStringLiteral("30"));
    type(edit("lineEditEndMinter1"), QStringLiteral("7"));
    EXPECT_EQ(edit("lineEditBeginHour2")->text(), QStringLiteral("24"));
    EXPECT_EQ(edit("lineEditBeginMinter2")->text(), QStringLiteral("0"));
    EXPECT_EQ(edit("lineEditEndMinter4")->text(), QStringLiteral("59"));
    EXPECT_EQ(tips.count(), 0);
    QTest::keyClick(edit("lineEditEndMinter1"), Qt::Key_7);
    EXPECT_EQ(edit("lineEditEndMinter1")->text(), QStringLiteral("59"));
    ASSERT_EQ(tips.count(), 1);
    EXPECT_EQ(tips.first().first().toString(),
              QStringLiteral("\"Period 1, End Minute\" takes a number from 0 to 59: 77 became 59"));
}

TEST_F(PeriodDialog, ValidatorsRefuseThreeDigitsAndLetters)
{
    dialog.setPeriod(nullptr);
    type(edit("lineEditBeginHour1"), QStringLiteral("1a23"));
    EXPECT_EQ(edit("lineEditBeginHour1")->text(), QStringLiteral("12"));
}

// An emptied box stays empty for the next digits: Backspace over "8" then "10" gives 10.
TEST_F(PeriodDialog, AnEmptiedBoxTakesTheNumberTypedNext)
{
    TimeSectionTable table = patternedTable();
    table.days[1][1].endHour = 8;
    dialog.setPeriod(&table);
    QLineEdit* hour = edit("lineEditEndHour2");
    hour->end(false);
    QTest::keyClick(hour, Qt::Key_Backspace);
    EXPECT_EQ(hour->text(), QString());
    QTest::keyClicks(hour, QStringLiteral("10"));
    EXPECT_EQ(hour->text(), QStringLiteral("10"));
    EXPECT_EQ(dialog.period().days[1][1].endHour, 10);
}

// OK with an emptied box tells which one and its range, and keeps the dialog open, handing
// nothing to the page.
TEST_F(PeriodDialog, OkRefusesAnEmptyBoxNamingIt)
{
    const struct
    {
        const char* box;
        const char* name;
        int top;
    } cases[] = {{"lineEditEndHour2", "Period 2, End Hour", 24},
                 {"lineEditBeginMinter4", "Period 4, Start Minute", 59},
                 {"lineEditBeginHour1", "Period 1, Start Hour", 24}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        const TimeSectionTable table = patternedTable();
        dialog.setPeriod(&table);
        dialog.show();
        QSignalSpy confirmed(&dialog, &CAlarmPeriod::getAlarmPeriod);
        QSignalSpy tips(FancyMessageBox::instance(), &FancyMessageBox::tipShown);
        type(edit(c.box), QString());
        button(QStringLiteral("OK"))->click();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(confirmed.count(), 0);
        ASSERT_EQ(tips.count(), 1);
        EXPECT_EQ(tips.first().first().toString(),
                  QStringLiteral("\"%1\" takes a number from 0 to %2")
                      .arg(QLatin1String(c.name))
                      .arg(c.top));
        EXPECT_EQ(edit(c.box)->toolTip(), QLatin1String(c.name));
        type(edit(c.box), QStringLiteral("7"));
        button(QStringLiteral("OK"))->click();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(confirmed.count(), 1);
    }
}

// An armed period that ends before it starts never arms: OK names it and keeps the dialog open.
// A disarmed one, an unused 0:00-0:00 and one whose start equals its end are taken.
TEST_F(PeriodDialog, OkRefusesAnArmedPeriodThatEndsBeforeItStarts)
{
    const struct
    {
        const char* what;
        int day;
        int section;
        TimeSection period;
        const char* refusal;
    } cases[] = {
        {"armed, shown",
         1,
         1,
         {1, 10, 0, 0, 8, 0, 0},
         "Monday, Period 2 ends at 08:00, before it starts at 10:00"},
        {"armed, another day",
         4,
         3,
         {1, 23, 59, 0, 23, 58, 0},
         "Thursday, Period 4 ends at 23:58, before it starts at 23:59"},
        {"disarmed", 1, 1, {0, 10, 0, 0, 8, 0, 0}, nullptr},
        {"unused", 1, 1, {1, 0, 0, 0, 0, 0, 0}, nullptr},
        {"empty", 1, 1, {1, 10, 0, 0, 10, 0, 0}, nullptr},
        {"to the end of the day", 1, 1, {1, 10, 0, 0, 24, 0, 0}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TimeSectionTable table{};
        table.days[c.day][c.section] = c.period;
        dialog.setPeriod(&table);
        dialog.show();
        QSignalSpy confirmed(&dialog, &CAlarmPeriod::getAlarmPeriod);
        QSignalSpy tips(FancyMessageBox::instance(), &FancyMessageBox::tipShown);
        button(QStringLiteral("OK"))->click();
        if (c.refusal) {
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(confirmed.count(), 0);
            ASSERT_EQ(tips.count(), 1);
            EXPECT_EQ(tips.first().first().toString(), QLatin1String(c.refusal));
            dialog.hide();
        } else {
            EXPECT_FALSE(dialog.isVisible());
            EXPECT_EQ(confirmed.count(), 1);
            EXPECT_EQ(tips.count(), 0);
        }
    }
}

TEST_F(PeriodDialog, AllDaysShowsSundayAndOkCopiesItToEveryDay)
{
    const TimeSectionTable table = patternedTable();
    dialog.setPeriod(&table);
    QSignalSpy confirmed(&dialog, &CAlarmPeriod::getAlarmPeriod);
    week()->setCurrentIndex(7);
    EXPECT_EQ(edit("lineEditEndMinter3")->text(), QString::number(table.days[0][2].endMinute));
    EXPECT_EQ(tableBytes(dialog.period()), tableBytes(table));
    dialog.onbtnOK();
    EXPECT_EQ(confirmed.count(), 1);
    TimeSectionTable expected = table;
    for (int d = 1; d < MORROW_WEEK_DAYS; ++d) {
        for (int s = 0; s < CAlarmPeriod::kShownSections; ++s) {
            const TimeSection& sunday = table.days[0][s];
            TimeSection& section = expected.days[d][s];
            section = TimeSection{sunday.enable,       sunday.startHour, sunday.startMinute,
                                  section.startSecond, sunday.endHour,   sunday.endMinute,
                                  section.endSecond};
        }
    }
    EXPECT_EQ(tableBytes(dialog.period()), tableBytes(expected));
}

TEST_F(PeriodDialog, AnEditUnderAllDaysWritesEveryDay)
{
    const TimeSectionTable table = patternedTable();
    dialog.setPeriod(&table);
    week()->setCurrentIndex(7);
    type(edit("lineEditBeginHour1"), QStringLiteral("7"));
    enable(4)->setChecked(true);
    for (int d = 0; d < MORROW_WEEK_DAYS; ++d) {
        SCOPED_TRACE(d);
        EXPECT_EQ(dialog.period().days[d][0].startHour, 7);
        EXPECT_EQ(dialog.period().days[d][1].endMinute, table.days[0][1].endMinute);
        EXPECT_EQ(dialog.period().days[d][3].enable, 1);
        EXPECT_EQ(dialog.period().days[d][0].startSecond, table.days[d][0].startSecond);
        EXPECT_EQ(tableBytes(dialog.period()).mid(168 * d + 28 * 4, 56),
                  tableBytes(table).mid(168 * d + 28 * 4, 56));
    }
}

TEST_F(PeriodDialog, CancelRestoresAndEscapeOnlyHides)
{
    const TimeSectionTable table = patternedTable();
    dialog.setPeriod(&table);
    QSignalSpy confirmed(&dialog, &CAlarmPeriod::getAlarmPeriod);
    dialog.show();
    type(edit("lineEditBeginHour1"), QStringLiteral("3"));
    button(QStringLiteral("Cancel"))->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(tableBytes(dialog.period()), tableBytes(table));

    dialog.show();
    type(edit("lineEditBeginHour1"), QStringLiteral("3"));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.period().days[1][0].startHour, 3);
    EXPECT_EQ(confirmed.count(), 0);
}

TEST_F(PeriodDialog, TimeLineDrawsEnabledSectionsByTheMinute)
{
    TimeSectionTable table;
    table.days[1][0] = TimeSection{1, 8, 0, 0, 17, 30, 0};
    table.days[2][1] = TimeSection{1, 10, 0, 0, 8, 0, 0};
    table.days[3][2] = TimeSection{1, 22, 0, 0, 24, 0, 0};
    table.days[4][3] = TimeSection{0, 1, 0, 0, 20, 0, 0};
    // The hidden sections are never drawn.
    table.days[5][4] = TimeSection{1, 1, 0, 0, 20, 0, 0};
    dialog.setPeriod(&table);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QImage image = dialog.grab().toImage();
    const QRect area = dialog.timeLineArea();
    ASSERT_GT(area.width(), 100);
    const QColor green(0, 128, 0);
    const auto at = [&](int x, int y) { return image.pixelColor(x, y); };
    const auto middle = [&](int day) {
        return (dialog.rowLine(day) + dialog.rowLine(day + 1)) / 2;
    };
    const int x1 = area.left() + 8 * 60 * area.width() / 1440;
    const int x2 = area.left() + (17 * 60 + 30) * area.width() / 1440;
    const int monday = middle(1);
    EXPECT_EQ(at(x1, monday), green);
    EXPECT_EQ(at(x2, monday), green);
    EXPECT_EQ(at(x1 - 1, monday), Qt::white);
    EXPECT_EQ(at(x2 + 1, monday), Qt::white);
    EXPECT_EQ(at(x1, dialog.rowLine(1) + 1), green);
    EXPECT_EQ(at(x1, dialog.rowLine(1)), Qt::black);
    EXPECT_EQ(at(x1, dialog.rowLine(2) - 1), green);
    for (int day : {0, 2, 4, 5, 6}) {
        SCOPED_TRACE(day);
        for (int x = area.left() + 1; x < area.right(); ++x)
            ASSERT_NE(at(x, middle(day)), green) << x;
    }
    // 24:00 reaches the right edge, where the grid's last line is drawn over it.
    EXPECT_EQ(at(area.left() + area.width() - 1, middle(3)), green);
    EXPECT_EQ(at(area.left() + area.width(), middle(3)), Qt::black);
    EXPECT_EQ(at(area.left() + 22 * 60 * area.width() / 1440, middle(3)), green);
}

// Times outside the day draw no further than the chart's edges, whatever the table holds: left
// of the chart stand the day names, right of it nothing of the dialog's.
TEST_F(PeriodDialog, BarsStayInsideTheChart)
{
    const struct
    {
        const char* what;
        TimeSection section;
        // Minutes of the day the bar covers; none when from > to.
        int from;
        int to;
    } cases[] = {
        {"a negative start", {1, -5, 0, 0, 3, 0, 0}, 0, 180},
        {"all before the day", {1, -30, 0, 0, -2, 0, 0}, 1, 0},
        {"an end past the day", {1, 20, 0, 0, 30, 0, 0}, 1200, 1440},
        {"all after the day", {1, 25, 0, 0, 26, 0, 0}, 1, 0},
    };
    TimeSectionTable table;
    for (size_t i = 0; i < std::size(cases); ++i)
        table.days[i][0] = cases[i].section;
    dialog.setPeriod(&table);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QImage image = dialog.grab().toImage();
    const QRect area = dialog.timeLineArea();
    const QColor green(0, 128, 0);
    const auto x = [&](int minute) { return area.left() + minute * area.width() / 1440; };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.what);
        const int y = (dialog.rowLine(int(i)) + dialog.rowLine(int(i) + 1)) / 2;
        for (int px = 0; px < image.width(); ++px) {
            // The chart's edge lines are drawn over the bars' ends.
            const bool inBar = c.from <= c.to && px > area.left() && px >= x(c.from) &&
                               px <= x(c.to) && px < area.left() + area.width();
            ASSERT_EQ(image.pixelColor(px, y) == green, inBar) << px;
        }
    }
}

// Mouse events sent to the dialog as the window system would, pointer positions global.
void drag(QWidget* target, QPoint from, QPoint by)
{
    const QPoint global = target->mapToGlobal(from);
    QMouseEvent press(QEvent::MouseButtonPress, from, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent move(QEvent::MouseMove, from + by, global + by, Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, from + by, global + by, Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

TEST_F(PeriodDialog, MovesByTheDragDistanceFromAFreeSpotOnly)
{
    dialog.setPeriod(nullptr);
    dialog.move(100, 100);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QPoint start = dialog.pos();
    const QPoint spot(300, 10);
    ASSERT_EQ(dialog.childAt(spot), nullptr);
    // A click whose pointer slips less than the drag distance is no drag.
    const QPoint slip(QApplication::startDragDistance() / 2, 1);
    drag(&dialog, spot, slip);
    EXPECT_EQ(dialog.pos(), start);
    drag(&dialog, spot, QPoint(40, 25));
    EXPECT_EQ(dialog.pos(), start + QPoint(40, 25));

    // A press on a child does not drag, not even one the child passes on.
    QLabel* monday = dialog.findChild<QLabel*>(QStringLiteral("labelMonday"));
    drag(monday, QPoint(2, 2), QPoint(30, 30));
    EXPECT_EQ(dialog.pos(), start + QPoint(40, 25));
}

} // namespace

// Frameless, the dialog draws its own edge all round: without it the dialog melts into the page.
TEST(PeriodDialogLook, StandsOutFromThePage)
{
    QWidget page;
    CAlarmPeriod dialog(&page);
    EXPECT_GE(lowestEdgeContrast(&dialog, page.palette().color(QPalette::Window)),
              kVisibleEdgeContrast);
}

// Each opening puts the dialog whole on the screen: one left partly off it comes back by the
// shortest move, one left whole on it opens where it was.
TEST(PeriodAndRegionDialogs, OpenWholeOnTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const struct
    {
        const char* dialog;
        std::function<QDialog*()> build;
    } dialogs[] = {{"period", [] { return new CAlarmPeriod; }},
                   {"region", [] { return new CAreaSelect; }}};
    for (const auto& d : dialogs) {
        const std::unique_ptr<QDialog> dialog(d.build());
        const QSize size = dialog->frameGeometry().size();
        const struct
        {
            QPoint left;
            QPoint opens;
        } cases[] = {
            // A dialog wider than the screen's rest from x 100 moves left as well.
            {{100, -300}, {std::min(100, screen.right() + 1 - size.width()), screen.top()}},
            {{-250, 40}, {screen.left(), 40}},
            {{screen.right() - 20, screen.bottom() - 20},
             {screen.right() + 1 - size.width(), screen.bottom() + 1 - size.height()}},
            {{30, 20}, {30, 20}},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << d.dialog << " left at " << c.left.x() << "," << c.left.y());
            dialog->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
            dialog->move(c.left);
            dialog->hide();
            dialog->show();
            EXPECT_EQ(dialog->pos(), c.opens);
            EXPECT_TRUE(screen.contains(dialog->frameGeometry()));
            dialog->hide();
        }
    }
}
