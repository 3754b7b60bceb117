/*
 * Lets the operator set the begin and end of daylight saving time, either as a weekday within a
 * month or as a plain date. The dialog works on its own copies of the two points: setDstTimes
 * takes them and fills the rows, onSaveConfig reads the rows back into them, and getDstTimes hands
 * them out. A change of mode swaps the visible boxes and resets the weekdays and dates from the
 * copies. setDstTimes has to run before the dialog shows, as the constructor checks neither radio
 * and hides no box.
 */
#include "cdstsettingdlg.h"

#include "cfieldnames.h"
#include "cfreespotmover.h"
#include "crecordbindings.h"
#include "ctitlebanddialog.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

namespace {

// The order counts: the item at position n stands for month n + 1. The macro only marks the texts
// for translation; the constructor looks them up with tr when it fills the boxes.
const char* const MONTHS[] = {
    QT_TRANSLATE_NOOP("CDSTSettingDlg", "January"),
    QT_TRANSLATE_NOOP("CDSTSettingDlg", "February"),
    QT_TRANSLATE_NOOP("CDSTSettingDlg", "March"),
    QT_TRANSLATE_NOOP("CDSTSettingDlg", "April"),
    QT_TRANSLATE_NOOP("CDSTSettingDlg", "May"),
    QT_TRANSLATE_NOOP("CDSTSettingDlg", "June"),
    QT_TRANSLATE_NOOP("CDSTSettingDlg", "July"),
    QT_TRANSLATE_NOOP("CDSTSettingDlg", "August"),
    QT_TRANSLATE_NOOP("CDSTSettingDlg", "September"),
    QT_TRANSLATE_NOOP("CDSTSettingDlg", "October"),
    QT_TRANSLATE_NOOP("CDSTSettingDlg", "November"),
    QT_TRANSLATE_NOOP("CDSTSettingDlg", "December"),
};

// Stored from 1 for First to 5 for Last, which leaves a week of 0 free to mark a point given by
// date.
const char* const WEEK_INDEXES[] = {
    QT_TRANSLATE_NOOP("CDSTSettingDlg", "First"), QT_TRANSLATE_NOOP("CDSTSettingDlg", "Second"),
    QT_TRANSLATE_NOOP("CDSTSettingDlg", "Third"), QT_TRANSLATE_NOOP("CDSTSettingDlg", "Fourth"),
    QT_TRANSLATE_NOOP("CDSTSettingDlg", "Last"),
};

// Counted from Sunday as 0, unlike QDate, where Monday is 1 and Sunday 7.
const char* const WEEKDAYS[] = {
    QT_TRANSLATE_NOOP("CDSTSettingDlg", "Sunday"),
    QT_TRANSLATE_NOOP("CDSTSettingDlg", "Monday"),
    QT_TRANSLATE_NOOP("CDSTSettingDlg", "Tuesday"),
    QT_TRANSLATE_NOOP("CDSTSettingDlg", "Wednesday"),
    QT_TRANSLATE_NOOP("CDSTSettingDlg", "Thursday"),
    QT_TRANSLATE_NOOP("CDSTSettingDlg", "Friday"),
    QT_TRANSLATE_NOOP("CDSTSettingDlg", "Saturday"),
};

constexpr int kSaturday = 6;

// A weekday past Saturday shows as Saturday.
void selectWeekday(QComboBox* combo, int32_t day)
{
    // A point given by date can carry a day such as 25, which the limit turns into 6.
    CRecordBindings::showIndex(combo, std::min(day, int32_t(kSaturday)));
}

// The point's date, its day 0 taken as 1; the fallback where that is no date.
QDate dateOf(const DstTimePoint& point, int fallbackMonth)
{
    // In a point given by week the day is a weekday, so a Sunday, 0, in March 2024 becomes 1 March
    // 2024. QDate has no year 0, so an all-zero point falls back to the first of the fallback
    // month in the current year.
    const QDate date(point.year, point.month, point.day == 0 ? 1 : point.day);
    return date.isValid() ? date : QDate(QDate::currentDate().year(), fallbackMonth, 1);
}

QTime timeOf(const DstTimePoint& point)
{
    // An hour of 24 is no valid QTime, so such a point shows 00:00.
    const QTime time(point.hour, point.minute);
    return time.isValid() ? time : QTime(0, 0);
}

enum PointColumn
{
    LabelColumn,
    MonthColumn,
    IndexColumn,
    WeekdayColumn,
    TimeColumn,
    StretchColumn,
};

constexpr int kMayMonth = 5;
constexpr int kOctoberMonth = 10;

} // namespace

CDSTSettingDlg::CDSTSettingDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("CDSTSettingDlg"));
    setWindowTitle(tr("DST Setting"));
    resize(485, 228);
    CFreeSpotMover::install(this);
    auto* rows = new QVBoxLayout(this);
    QMargins margins = rows->contentsMargins();
    // The title band is painted inside the dialog's own area, so the rows have to start below it.
    margins.setTop(margins.top() + CTitleBandDialog::kBandBottom);
    rows->setContentsMargins(margins);
    auto* modes = new QHBoxLayout;
    m_week = new QRadioButton(tr("Week"), this);
    m_week->setObjectName(QStringLiteral("radioButtonWeek"));
    m_date = new QRadioButton(tr("Date"), this);
    m_date->setObjectName(QStringLiteral("radioButtonDate"));
    modes->addWidget(m_week);
    modes->addWidget(m_date);
    modes->addStretch();
    rows->addLayout(modes);
    // One grid for both points: their boxes line up under each other whatever the labels' widths.
    auto* points = new QGridLayout;
    m_beginRow = buildRow(points, 0, QStringLiteral("label"), tr("Begin"), "Begin");
    m_endRow = buildRow(points, 1, QStringLiteral("label_2"), tr("End"), "End");
    points->setColumnStretch(StretchColumn, 1);
    rows->addLayout(points);
    CFieldNames::byLabels(this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QToolButton(this);
    ok->setObjectName(QStringLiteral("toolButtonOK"));
    ok->setText(tr("OK"));
    ok->setMinimumSize(80, 25);
    auto* cancel = new QToolButton(this);
    cancel->setObjectName(QStringLiteral("toolButtonCancel"));
    cancel->setText(tr("Cancel"));
    cancel->setMinimumSize(80, 25);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    rows->addLayout(buttons);
    // The skin styles command buttons by this name.
    ok->setObjectName(QStringLiteral("CommonToolButton"));
    cancel->setObjectName(QStringLiteral("CommonToolButton"));

    connect(ok, &QToolButton::clicked, this, &QDialog::accept);
    connect(cancel, &QToolButton::clicked, this, &QDialog::reject);
    // The two radios exclude each other, so "Week" toggles whichever of them is picked, and this
    // one connection covers both directions.
    connect(m_week, &QRadioButton::toggled, this, &CDSTSettingDlg::onSelectWeek);

    for (const Row* row : {&m_beginRow, &m_endRow}) {
        for (int day = 0; day < int(std::size(WEEKDAYS)); ++day)
            row->weekday->addItem(tr(WEEKDAYS[day]), day);
        for (int month = 0; month < int(std::size(MONTHS)); ++month)
            row->month->addItem(tr(MONTHS[month]), month + 1);
        for (int index = 0; index < int(std::size(WEEK_INDEXES)); ++index)
            row->index->addItem(tr(WEEK_INDEXES[index]), index + 1);
        // Digits only: the platform's month names would not follow the program's language.
        row->date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        row->time->setDisplayFormat(QStringLiteral("hh:mm"));
    }
}

void CDSTSettingDlg::paintEvent(QPaintEvent* event)
{
    // The frameless window has no title bar from the system, so the dialog paints its own band.
    CTitleBandDialog::paintTitleBand(this);
    QDialog::paintEvent(event);
}

void CDSTSettingDlg::resizeEvent(QResizeEvent* event)
{
    // The mask is cut to the window's size and has to be made anew whenever that changes.
    CTitleBandDialog::maskRoundedCorners(this);
    QDialog::resizeEvent(event);
}

CDSTSettingDlg::Row CDSTSettingDlg::buildRow(QGridLayout* grid, int line, const QString& labelName,
                                             const QString& caption, const char* suffix)
{
    // Added to each box's base name, so the month boxes become "comboBoxMonthBegin" and
    // "comboBoxMonthEnd".
    const QString end = QLatin1String(suffix);
    const auto named = [&end](QWidget* widget, const char* name) {
        widget->setObjectName(QLatin1String(name) + end);
        // Both modes' boxes hold their place, so the dialog keeps its width when the mode
        // changes.
        QSizePolicy policy = widget->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        widget->setSizePolicy(policy);
        return widget;
    };
    auto* label = new QLabel(caption, this);
    label->setObjectName(labelName);
    grid->addWidget(label, line, LabelColumn);
    // The order has to follow the members of Row: the first three are all combo boxes, so a swap
    // would still compile and mix up month, index and weekday.
    Row row{new QComboBox(this), new QComboBox(this), new QComboBox(this), new QDateEdit(this),
            new QTimeEdit(this)};
    grid->addWidget(named(row.month, "comboBoxMonth"), line, MonthColumn);
    grid->addWidget(named(row.index, "comboBoxIndex"), line, IndexColumn);
    grid->addWidget(named(row.weekday, "comboBoxWeek"), line, WeekdayColumn);
    // The date stands where the week's three boxes stand.
    grid->addWidget(named(row.date, "dateEdit"), line, MonthColumn, 1,
                    WeekdayColumn - MonthColumn + 1, Qt::AlignLeft);
    grid->addWidget(named(row.time, "timeEdit"), line, TimeColumn);
    return row;
}

// With either pointer null nothing changes. The copies are taken before a radio is touched,
// because the toggle runs onSelectWeek, which reads them.
void CDSTSettingDlg::setDstTimes(const DstTimePoint* begin, const DstTimePoint* end)
{
    if (!begin || !end)
        return;
    m_begin = *begin;
    m_end = *end;
    // The begin point alone decides the mode for both rows.
    const bool week = m_begin.week != 0;
    // Either radio toggles the other, and a toggle of "Week" resets the rows from the copies.
    (week ? m_week : m_date)->setChecked(true);
    // Needed besides the toggle: checking a radio that is already checked sends no signal, and
    // checking "Date" on a new dialog does not toggle "Week".
    showMode(week);
    // The months are set in date mode too, since a later change to "Week" does not fill them.
    // Widening before the subtraction keeps the lowest value of the field from wrapping round.
    CRecordBindings::showIndex(m_beginRow.month, qlonglong(m_begin.month) - 1);
    CRecordBindings::showIndex(m_endRow.month, qlonglong(m_end.month) - 1);
    if (week) {
        CRecordBindings::showIndex(m_beginRow.index, qlonglong(m_begin.week) - 1);
        CRecordBindings::showIndex(m_endRow.index, qlonglong(m_end.week) - 1);
        selectWeekdays();
    }
    setDates();
    m_beginRow.time->setTime(timeOf(m_begin));
    m_endRow.time->setTime(timeOf(m_end));
}

// Returns the stored copies and does not look at the rows; with either pointer null it writes
// neither point.
void CDSTSettingDlg::getDstTimes(DstTimePoint* begin, DstTimePoint* end) const
{
    if (!begin || !end)
        return;
    *begin = m_begin;
    *end = m_end;
}

// Weekdays and dates go back to the stored points, while the month, index and time boxes keep what
// the operator has set.
void CDSTSettingDlg::onSelectWeek(bool week)
{
    showMode(week);
    if (week)
        selectWeekdays();
    setDates();
}

void CDSTSettingDlg::onSaveConfig()
{
    // Both rows are read before accept() closes the dialog, so whoever reacts to the acceptance
    // finds the copies filled.
    const bool week = m_week->isChecked();
    readRow(m_beginRow, week, m_begin);
    readRow(m_endRow, week, m_end);
    accept();
}

// Hidden boxes keep their values, and readRow relies on that for the year.
void CDSTSettingDlg::showMode(bool week)
{
    for (const Row* row : {&m_beginRow, &m_endRow}) {
        row->date->setVisible(!week);
        row->month->setVisible(week);
        row->index->setVisible(week);
        row->weekday->setVisible(week);
    }
}

void CDSTSettingDlg::selectWeekdays()
{
    selectWeekday(m_beginRow.weekday, m_begin.day);
    selectWeekday(m_endRow.weekday, m_end.day);
}

void CDSTSettingDlg::setDates()
{
    // Where a point holds no valid date, the begin shows 1 May and the end 1 October of the
    // current year.
    m_beginRow.date->setDate(dateOf(m_begin, kMayMonth));
    m_endRow.date->setDate(dateOf(m_end, kOctoberMonth));
}

void CDSTSettingDlg::readRow(const Row& row, bool week, DstTimePoint& point)
{
    point.hour = row.time->time().hour();
    point.minute = row.time->time().minute();
    const QDate date = row.date->date();
    // The year comes from the date box in both modes; in week mode that box is hidden but still
    // holds the date setDates gave it.
    point.year = date.year();
    if (week) {
        // The 1 is the counterpart of the 1 taken off in setDstTimes: March is item 2 and month 3.
        // Weekdays start at 0 and need no shift.
        CRecordBindings::storeIndex(row.month, point.month, 1);
        CRecordBindings::storeIndex(row.index, point.week, 1);
        CRecordBindings::storeIndex(row.weekday, point.day, 0);
        return;
    }
    // A week of 0 marks the point as a date, which is what setDstTimes tests when it picks the
    // mode.
    point.week = 0;
    point.month = date.month();
    point.day = date.day();
}
