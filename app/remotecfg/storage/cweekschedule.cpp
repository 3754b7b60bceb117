/*
 * Edits a week of time sections and their type masks in place, through references to tables the
 * owner holds. One set of row widgets serves every day: showDay fills it from a day, and storeDay
 * writes it into a day, or into each day in turn when the rows stand for all of them. m_shownDay
 * remembers whose sections the rows hold, so a switch has to store before it shows. Times that are
 * no time of day are set aside on loading and written back unchanged until their box is edited.
 */
#include "cweekschedule.h"

#include "cfieldchecks.h"
#include "cfieldnames.h"
#include "csectionorder.h"
#include "fancymessagebox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QTimeEdit>
#include <cstring>
#include <tuple>

namespace {

// Rows 5 and 6 pass through every load and store, never shown.
constexpr int kShownRows = 4;
constexpr int kEndOfDayHour = 24;

enum GridColumn
{
    LabelColumn,
    StartColumn,
    EndColumn,
    GeneralColumn,
    DetectColumn,
    AlarmColumn,
};

// 24:00 fails this test, so showDay looks for an end hour of 24 separately.
bool isTimeOfDay(int32_t hour, int32_t minute)
{
    return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59;
}

QTimeEdit* timeEdit(const QString& name, QWidget* parent)
{
    auto* edit = new QTimeEdit(parent);
    edit->setObjectName(name);
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    return edit;
}

QCheckBox* typeBox(const QString& name, QWidget* parent)
{
    auto* box = new QCheckBox(parent);
    box->setObjectName(name);
    return box;
}

QLabel* title(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

CWeekSchedule::CWeekSchedule(const ScheduleTexts& texts, TimeSectionTable& table, Masks& masks,
                             QWidget* parent)
    : QWidget(parent), m_dayNames(texts.days), m_rowNames(texts.rows), m_table(table),
      m_masks(masks)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* weekLabel = new QLabel(texts.week, this);
    weekLabel->setObjectName(QStringLiteral("labelWeek"));
    grid->addWidget(weekLabel, 0, LabelColumn);
    m_week = new QComboBox(this);
    m_week->setObjectName(QStringLiteral("comboBoxWeek"));
    m_week->addItems(texts.days);
    // The week box spans the start and end columns, which need no headings of their own.
    grid->addWidget(m_week, 0, StartColumn, 1, 2);
    grid->addWidget(title(texts.general, this), 0, GeneralColumn);
    grid->addWidget(title(texts.detect, this), 0, DetectColumn);
    m_alarmTitle = title(texts.alarm, this);
    m_alarmTitle->setObjectName(QStringLiteral("labelAlarm"));
    grid->addWidget(m_alarmTitle, 0, AlarmColumn);
    // The rows keep together at the left of a wide page.
    grid->setColumnStretch(AlarmColumn + 1, 1);

    // The hidden rows get widgets too, because loading and storing run over all sections of a day
    // and the widgets carry the values from one to the other.
    for (int r = 0; r < MORROW_DAY_SECTIONS; ++r) {
        const QString n = QString::number(r + 1);
        m_labels[r] = new QLabel(texts.rows.value(r), this);
        m_labels[r]->setObjectName(QStringLiteral("labelTimeSection") + n);
        ScheduleRow& row = m_rows[r];
        row.start = timeEdit(QStringLiteral("timeEditBeginTime") + n, this);
        row.end = timeEdit(QStringLiteral("timeEditEndTime") + n, this);
        row.general = typeBox(QStringLiteral("checkBoxGeneral") + n, this);
        row.detect = typeBox(QStringLiteral("checkBoxDetect") + n, this);
        row.alarm = typeBox(QStringLiteral("checkBoxAlarm") + n, this);
        const int line = r + 1;
        grid->addWidget(m_labels[r], line, LabelColumn);
        grid->addWidget(row.start, line, StartColumn);
        grid->addWidget(row.end, line, EndColumn);
        grid->addWidget(row.general, line, GeneralColumn, Qt::AlignCenter);
        grid->addWidget(row.detect, line, DetectColumn, Qt::AlignCenter);
        grid->addWidget(row.alarm, line, AlarmColumn, Qt::AlignCenter);
        // An edit gives the box's time to the section.
        connect(row.start, &QTimeEdit::timeChanged, this, [this, r] { m_keptStarts[r].reset(); });
        connect(row.end, &QTimeEdit::timeChanged, this, [this, r] { m_keptEnds[r].reset(); });
        if (r >= kShownRows) {
            for (QWidget* widget : rowWidgets(r))
                widget->hide();
        }
    }
    CFieldNames::byRowAndHeading(grid);
}

void CWeekSchedule::load(const QDate& today)
{
    // The selection made below must not reach a slot that calls switchDay: that would store the
    // rows while they still hold their former content.
    const QSignalBlocker blocker(m_week);
    // QDate counts Monday as 1 up to Sunday as 7; the remainder turns Sunday into 0 and leaves
    // Wednesday at 3, as the table counts.
    const int day = today.dayOfWeek() % MORROW_WEEK_DAYS;
    m_shownDay = day;
    bool allEqual = true;
    // Comparing each day with Sunday is enough to prove them all alike. The whole day is compared,
    // so a difference in a hidden row or in a mask also rules out the all-days item.
    for (int d = 1; d < MORROW_WEEK_DAYS && allEqual; ++d) {
        allEqual = std::memcmp(m_table.days[d], m_table.days[0], sizeof m_table.days[0]) == 0 &&
                   std::memcmp(m_masks[d], m_masks[0], sizeof m_masks[0]) == 0;
    }
    if (allEqual)
        m_shownDay = kAllDays;
    m_week->setCurrentIndex(m_shownDay);
    // With the all-days item selected, today's sections can stand for the week because every day
    // is the same.
    showDay(day);
}

void CWeekSchedule::switchDay(int index, bool keepRows)
{
    // m_shownDay still names the day being left, although the week box has already moved. Going
    // from all days to Monday, index 1, the rows first go into every day, and only then are
    // Monday's sections read back.
    if (index != m_shownDay && keepRows) {
        if (m_shownDay == kAllDays) {
            for (int d = 0; d < MORROW_WEEK_DAYS; ++d)
                storeDay(m_table, m_masks, d, false);
        } else {
            storeDay(m_table, m_masks, m_shownDay, false);
        }
    }
    // The all-days item starts from Sunday's sections; the next store, or the next switch that
    // keeps the rows, writes them over the other days.
    showDay(index == kAllDays ? 0 : index);
    m_shownDay = index;
}

void CWeekSchedule::store()
{
    m_shownDay = m_week->currentIndex();
    storeRows(m_table, m_masks, m_shownDay);
}

// Neither the hidden rows nor rows disabled by the mode are judged: the operator cannot mend
// them, so they go back as they came; a schedule the mode does not follow runs nothing anyway.
bool CWeekSchedule::ordered(int channel) const
{
    if (!m_sectionsEnabled)
        return true;
    // The rows are tried out on copies, so a refused save leaves the record as it was.
    TimeSectionTable table = m_table;
    Masks masks;
    // Masks is an array type and cannot be copied by initialisation. sizeof covers the whole table
    // because masks is a local array here, not a parameter that has become a pointer.
    std::memcpy(masks, m_masks, sizeof masks);
    const int shown = m_week->currentIndex();
    storeRows(table, masks, shown);
    const std::optional<CSectionOrder::Reversed> reversed =
        CSectionOrder::firstReversed(table, kShownRows);
    if (!reversed)
        return true;
    const QString where = CFieldChecks::inRow(
        CFieldChecks::inRow(CSectionOrder::channelName(channel), m_dayNames.value(reversed->day)),
        m_rowNames.value(reversed->section));
    const QString message =
        CSectionOrder::refusal(where, table.days[reversed->day][reversed->section]);
    // The cursor goes to the end box when the rows show the section's day.
    if (shown == kAllDays || shown == reversed->day) {
        QTimeEdit* end = m_rows[size_t(reversed->section)].end;
        FancyMessageBox::showMessage(message, end);
        end->setFocus();
    } else {
        FancyMessageBox::showMessage(message);
    }
    return false;
}

void CWeekSchedule::enableSections(bool on)
{
    // Remembered for ordered(), which skips its check while the rows are disabled. The week box
    // stays enabled, so the days can be looked through in any mode.
    m_sectionsEnabled = on;
    for (int r = 0; r < MORROW_DAY_SECTIONS; ++r) {
        for (QWidget* widget : rowWidgets(r))
            widget->setEnabled(on);
    }
}

void CWeekSchedule::setAlarmShown(bool shown)
{
    m_alarmTitle->setVisible(shown);
    // Stops at the shown rows, since setVisible(true) on the later ones would bring their hidden
    // Alarm boxes onto the page.
    for (int r = 0; r < kShownRows; ++r)
        m_rows[r].alarm->setVisible(shown);
}

std::array<QWidget*, 6> CWeekSchedule::rowWidgets(int r) const
{
    const ScheduleRow& row = m_rows[r];
    return {m_labels[r], row.start, row.end, row.general, row.detect, row.alarm};
}

void CWeekSchedule::showDay(int day)
{
    for (int r = 0; r < MORROW_DAY_SECTIONS; ++r) {
        const TimeSection& section = m_table.days[day][r];
        // The row is loaded before the kept times are set, because a timeChanged sent while the
        // boxes fill clears them.
        m_rows[r].load(section, m_masks[day][r]);
        m_keptStarts[r].reset();
        m_keptEnds[r].reset();
        // A start of 25:10 is kept as that pair, and storeDay writes 25:10 back unless the
        // operator edits the box.
        if (!isTimeOfDay(section.startHour, section.startMinute))
            m_keptStarts[r].emplace(section.startHour, section.startMinute);
        if (section.endHour != kEndOfDayHour && !isTimeOfDay(section.endHour, section.endMinute))
            m_keptEnds[r].emplace(section.endHour, section.endMinute);
    }
}

// An index that is neither a day nor kAllDays, such as the -1 of a box without a selection, writes
// nothing. Only the all-days case passes endOfDay as true.
void CWeekSchedule::storeRows(TimeSectionTable& table, Masks& masks, int shown) const
{
    if (shown == kAllDays) {
        for (int d = 0; d < MORROW_WEEK_DAYS; ++d)
            storeDay(table, masks, d, true);
    } else if (shown >= 0 && shown < MORROW_WEEK_DAYS) {
        storeDay(table, masks, shown, false);
    }
}

void CWeekSchedule::storeDay(TimeSectionTable& table, Masks& masks, int day, bool endOfDay) const
{
    for (int r = 0; r < MORROW_DAY_SECTIONS; ++r) {
        TimeSection& section = table.days[day][r];
        m_rows[r].store(section, masks[day][r], endOfDay);
        // A kept time replaces what the row has just written, so this has to come after the row's
        // own store.
        if (m_keptStarts[r])
            std::tie(section.startHour, section.startMinute) = *m_keptStarts[r];
        if (m_keptEnds[r])
            std::tie(section.endHour, section.endMinute) = *m_keptEnds[r];
    }
}
