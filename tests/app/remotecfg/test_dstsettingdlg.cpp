// The daylight-saving dialog on its own: how it shows two points, what it hands back, and what
// its mode toggles reset.
#include "cdstsettingdlg.h"
#include "ctitlebanddialog.h"
#include "dialogedge.h"
#include "morrow.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QImage>
#include <QRadioButton>
#include <QTimeEdit>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// Found by the checks beside the record type.
bool operator==(const DstTimePoint& a, const DstTimePoint& b)
{
    // Compares all six fields, week included, since the week also tells a weekday rule from a
    // plain date.
    return a.year == b.year && a.month == b.month && a.week == b.week && a.day == b.day &&
           a.hour == b.hour && a.minute == b.minute;
}

// GoogleTest calls this to print a point in a failed check; without it the message would show raw
// bytes.
void PrintTo(const DstTimePoint& p, std::ostream* out)
{
    *out << "{" << p.year << "," << p.month << "," << p.week << "," << p.day << "," << p.hour << ","
         << p.minute << "}";
}

namespace {

// A wrong name is reported here, but the callers use the result unchecked, so names must match the
// dialog's object names.
template <class Widget> Widget* child(CDSTSettingDlg& dialog, const char* name)
{
    auto* found = dialog.findChild<Widget*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

QString text(CDSTSettingDlg& dialog, const char* combo)
{
    return child<QComboBox>(dialog, combo)->currentText();
}

// Keeps both points together, so that a table row or a helper can give them as one value.
struct Handed
{
    DstTimePoint begin;
    DstTimePoint end;
};

// The points the dialog hands back after OK without changes.
Handed acceptedAsShown(CDSTSettingDlg& dialog)
{
    // Accepts the dialog as the OK button would, but without showing it; the points are read only
    // afterwards.
    dialog.onSaveConfig();
    // Zeroed first, so a field the dialog fails to fill shows up as 0 and not as a random value.
    Handed out{};
    dialog.getDstTimes(&out.begin, &out.end);
    return out;
}

// Fallback dates take the current year, so the expected values cannot hold a fixed one.
const int kThisYear = QDate::currentDate().year();

} // namespace

TEST(DstDialog, ShowsAndHandsBackThePoints)
{
    // In a begin point a week other than 0 selects week mode, where day is a weekday from 0 for
    // Sunday to 6 for Saturday. With week 0, day is the day of the month. One mode serves both
    // points.
    const struct
    {
        const char* what;
        DstTimePoint begin;
        DstTimePoint end;
        bool week;
        QStringList beginShown; // month, week index, weekday in week mode; the date otherwise
        Handed handed;
    } cases[] = {
        {"zeros",
         {},
         {},
         false,
         {"2000-05-01"},
         {{kThisYear, 5, 0, 1, 0, 0}, {kThisYear, 10, 0, 1, 0, 0}}},
        {"second Sunday of March",
         {2024, 3, 2, 0, 2, 0},
         {2024, 11, 1, 0, 3, 0},
         true,
         {"March", "Second", "Sunday"},
         {{2024, 3, 2, 0, 2, 0}, {2024, 11, 1, 0, 3, 0}}},
        // The end point's week does not choose the mode: its date-mode day becomes Saturday.
        {"weekday past Saturday, end in date mode",
         {2024, 4, 5, 7, 1, 30},
         {2024, 9, 0, 28, 3, 0},
         true,
         {"April", "Last", "Saturday"},
         {{2024, 4, 5, 6, 1, 30}, {2024, 9, 0, 6, 3, 0}}},
        {"a date",
         {2024, 3, 0, 31, 2, 15},
         {2024, 10, 0, 27, 3, 0},
         false,
         {"2024-03-31"},
         {{2024, 3, 0, 31, 2, 15}, {2024, 10, 0, 27, 3, 0}}},
        {"no such date falls back to 1 May and 1 October",
         {2024, 2, 0, 30, 2, 0},
         {2024, 13, 0, 1, 3, 0},
         false,
         {"2000-05-01"},
         {{kThisYear, 5, 0, 1, 2, 0}, {kThisYear, 10, 0, 1, 3, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CDSTSettingDlg dialog;
        dialog.setDstTimes(&c.begin, &c.end);
        EXPECT_EQ(child<QRadioButton>(dialog, "radioButtonWeek")->isChecked(), c.week);
        EXPECT_EQ(child<QRadioButton>(dialog, "radioButtonDate")->isChecked(), !c.week);
        // Each mode hides the other's boxes; one box of the begin row and one of the end row are
        // checked.
        EXPECT_EQ(child<QDateEdit>(dialog, "dateEditBegin")->isHidden(), c.week);
        EXPECT_EQ(child<QComboBox>(dialog, "comboBoxWeekEnd")->isHidden(), !c.week);
        if (c.week) {
            EXPECT_EQ(
                QStringList({text(dialog, "comboBoxMonthBegin"), text(dialog, "comboBoxIndexBegin"),
                             text(dialog, "comboBoxWeekBegin")}),
                c.beginShown);
        } else {
            QDate expected = QDate::fromString(c.beginShown[0], Qt::ISODate);
            // The year 2000 in the table marks a fallback date, whose real year is the current
            // one.
            if (expected.year() == 2000)
                expected.setDate(kThisYear, expected.month(), expected.day());
            EXPECT_EQ(child<QDateEdit>(dialog, "dateEditBegin")->date(), expected);
            // The text is checked beside the date, because the date alone would pass in any
            // display format.
            EXPECT_EQ(child<QDateEdit>(dialog, "dateEditBegin")->text(),
                      expected.toString(Qt::ISODate))
                << "no month name";
        }
        EXPECT_EQ(child<QTimeEdit>(dialog, "timeEditBegin")->displayFormat(), "hh:mm");
        const Handed out = acceptedAsShown(dialog);
        // An impossible date such as 30 February loses its year, month and day to the fallback but
        // keeps its time: 02:00 stays 02:00.
        EXPECT_EQ(out.begin, c.handed.begin);
        EXPECT_EQ(out.end, c.handed.end);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
}

TEST(DstDialog, ADateChosenInDateMode)
{
    CDSTSettingDlg dialog;
    const DstTimePoint begin{2024, 3, 0, 31, 2, 0};
    const DstTimePoint end{2024, 10, 0, 27, 3, 0};
    dialog.setDstTimes(&begin, &end);
    child<QDateEdit>(dialog, "dateEditBegin")->setDate(QDate(2024, 8, 15));
    const Handed out = acceptedAsShown(dialog);
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(out.begin, (DstTimePoint{2024, 8, 0, 15, 2, 0}));
}

// Switches week, date, week and date again, with an edit before each of the first two switches, to
// tell what a switch resets from what it keeps.
TEST(DstDialog, TogglesResetTheDatesAndWeekdaysToThePointsHandedIn)
{
    CDSTSettingDlg dialog;
    const DstTimePoint begin{2024, 3, 2, 0, 2, 0};
    const DstTimePoint end{2024, 10, 5, 0, 3, 0};
    dialog.setDstTimes(&begin, &end);
    auto* week = child<QRadioButton>(dialog, "radioButtonWeek");
    auto* date = child<QRadioButton>(dialog, "radioButtonDate");
    // Wednesday and June, both different from the Sunday in March handed in, so a reset can be
    // told from a kept choice.
    child<QComboBox>(dialog, "comboBoxWeekBegin")->setCurrentIndex(3);
    child<QComboBox>(dialog, "comboBoxMonthBegin")->setCurrentIndex(5);
    date->setChecked(true);
    EXPECT_FALSE(child<QDateEdit>(dialog, "dateEditEnd")->isHidden());
    EXPECT_TRUE(child<QComboBox>(dialog, "comboBoxMonthEnd")->isHidden());
    child<QDateEdit>(dialog, "dateEditBegin")->setDate(QDate(2024, 6, 9));
    week->setChecked(true);
    // Back to weekday 0 of the begin point; the Wednesday chosen above is gone.
    EXPECT_EQ(text(dialog, "comboBoxWeekBegin"), "Sunday");
    // Month and week index keep what was chosen.
    EXPECT_EQ(text(dialog, "comboBoxMonthBegin"), "June");
    date->setChecked(true);
    // Not the 9 June chosen above. The point handed in has day 0, a weekday and no day of the
    // month, so the date becomes the first of its month, 1 March.
    EXPECT_EQ(child<QDateEdit>(dialog, "dateEditBegin")->date(), QDate(2024, 3, 1));
    const Handed out = acceptedAsShown(dialog);
    // Accepted in date mode, so the week comes back as 0 and the day as a day of the month; the
    // time is still 02:00.
    EXPECT_EQ(out.begin, (DstTimePoint{2024, 3, 0, 1, 2, 0}));
}

// Cancelling hands nothing back: the caller does not ask, and the dialog's points stay.
TEST(DstDialog, NullPointsChangeNothing)
{
    CDSTSettingDlg dialog;
    const DstTimePoint begin{2024, 3, 2, 0, 2, 0};
    dialog.setDstTimes(&begin, nullptr);
    // The begin point has week 2 and would have selected week mode. With one pointer null, the
    // other point is not taken either.
    EXPECT_FALSE(child<QRadioButton>(dialog, "radioButtonWeek")->isChecked());
    // Filled with ones, so any write would show; with the end pointer null, the begin point must
    // stay untouched as well.
    DstTimePoint out{1, 1, 1, 1, 1, 1};
    dialog.getDstTimes(&out, nullptr);
    EXPECT_EQ(out, (DstTimePoint{1, 1, 1, 1, 1, 1}));
}

// Without a window manager nothing frames the dialog: it draws its own edge and title.
TEST(DstDialog, ShowsAsADialogOverThePage)
{
    QWidget page;
    CDSTSettingDlg dialog(&page);
    // The edge is measured against the window colour of the page behind it, since that is what it
    // has to stand out from.
    EXPECT_GE(lowestEdgeContrast(&dialog, page.palette().color(QPalette::Window)),
              kVisibleEdgeContrast);

    EXPECT_TRUE(titleDrawnInBand(&dialog, CTitleBandDialog::kBandBottom));
}

// The mode changes which boxes a row shows, not the dialog's width; the Begin and End rows'
// boxes stand under each other in either mode, whatever the widths of their labels.
TEST(DstDialog, KeepsItsWidthAndLinesUpItsRowsInEitherMode)
{
    CDSTSettingDlg dialog;
    // It opens in Date mode.
    const DstTimePoint begin{2024, 3, 0, 31, 2, 0};
    const DstTimePoint end{2024, 10, 0, 27, 3, 0};
    dialog.setDstTimes(&begin, &end);
    // Positions and visibility mean something only once the dialog is shown and its layout has
    // run, hence the event processing here and after each switch.
    dialog.show();
    QCoreApplication::processEvents();
    const int width = dialog.width();
    // Week mode comes twice, so the way back from date mode is checked as well as the way there.
    const struct
    {
        const char* radio;
        std::vector<const char*> boxes;
    } modes[] = {
        {"radioButtonWeek", {"comboBoxMonth", "comboBoxIndex", "comboBoxWeek", "timeEdit"}},
        {"radioButtonDate", {"dateEdit", "timeEdit"}},
        {"radioButtonWeek", {"comboBoxMonth", "comboBoxIndex", "comboBoxWeek", "timeEdit"}}};
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.radio);
        child<QRadioButton>(dialog, mode.radio)->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(dialog.width(), width);
        for (const char* box : mode.boxes) {
            SCOPED_TRACE(box);
            // The table holds the shared part of the names: "timeEdit" stands for "timeEditBegin"
            // and "timeEditEnd".
            const QWidget* first = child<QWidget>(dialog, (std::string(box) + "Begin").c_str());
            const QWidget* second = child<QWidget>(dialog, (std::string(box) + "End").c_str());
            EXPECT_TRUE(first->isVisible());
            // Positions are mapped to the dialog, because a widget's own x counts from its parent
            // and the two rows need not share one.
            EXPECT_EQ(first->mapTo(&dialog, QPoint()).x(), second->mapTo(&dialog, QPoint()).x());
        }
    }
}
