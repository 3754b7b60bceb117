// The weekly schedule editor of the record and snapshot schedule pages: a week box over six
// rows of sections (the last two hidden), each with a start, an end and three type boxes, edited
// one day at a time or for all days at once, over a schedule and its type masks in the page's
// record.
#pragma once

#include "crecordbindings.h"
#include "morrow.h"

#include <QStringList>
#include <QWidget>
#include <array>
#include <optional>
#include <utility>

class QComboBox;
class QLabel;
class QDate;

// A schedule's mode in its record; the rows are editable in the automatic one only.
enum ScheduleMode : int32_t
{
    ScheduleClosed = 0,
    ScheduleManual = 1,
    ScheduleAuto = 2,
};

// The texts of the editor, translated by the page that shows it.
struct ScheduleTexts
{
    QString week;
    // Sunday to Saturday, then the item for all days.
    QStringList days;
    QString general;
    QString detect;
    QString alarm;
    // One label per row.
    QStringList rows;
};

class CWeekSchedule : public QWidget
{
    Q_OBJECT

public:
    using Masks = int32_t[MORROW_WEEK_DAYS][MORROW_DAY_SECTIONS];
    // The week box's last item: the rows stand for every day.
    static constexpr int kAllDays = MORROW_WEEK_DAYS;

    CWeekSchedule(const ScheduleTexts& texts, TimeSectionTable& table, Masks& masks,
                  QWidget* parent = nullptr);

    QComboBox* week() const { return m_week; }
    // The day the rows stand for, kAllDays for every day.
    int shownDay() const { return m_shownDay; }

    // Shows today's sections and selects today, or "All days" when every day is the same; the
    // selection stores nothing.
    void load(const QDate& today);
    // The operator picked another item: the rows go into the day they stood for (unless
    // keepRows is false: the buffer may not be written), then the picked day shows.
    void switchDay(int index, bool keepRows = true);
    // The rows into the week box's day, or into every day, where 23:59 ends the day.
    void store();
    // Whether the table as a save would leave it holds no shown section that ends before it
    // starts, while the rows are enabled; when it does, the operator has been told which one
    // of `channel`.
    bool ordered(int channel) const;
    void enableSections(bool on);
    // The "Alarm" title and the Alarm boxes of the shown rows.
    void setAlarmShown(bool shown);

private:
    // A box's loaded hour and minute when they are no time of day; such a time goes back as it
    // came unless the operator edits the box.
    using KeptTime = std::optional<std::pair<int32_t, int32_t>>;

    // A row's label, its two time boxes and its three type boxes.
    std::array<QWidget*, 6> rowWidgets(int r) const;
    void showDay(int day);
    // The rows as store() writes them, into the given table and masks.
    void storeRows(TimeSectionTable& table, Masks& masks, int shown) const;
    void storeDay(TimeSectionTable& table, Masks& masks, int day, bool endOfDay) const;

    QStringList m_dayNames;
    QStringList m_rowNames;
    TimeSectionTable& m_table;
    Masks& m_masks;
    QComboBox* m_week;
    QLabel* m_alarmTitle;
    std::array<QLabel*, MORROW_DAY_SECTIONS> m_labels{};
    std::array<ScheduleRow, MORROW_DAY_SECTIONS> m_rows{};
    std::array<KeptTime, MORROW_DAY_SECTIONS> m_keptStarts{};
    std::array<KeptTime, MORROW_DAY_SECTIONS> m_keptEnds{};
    int m_shownDay = 0;
    bool m_sectionsEnabled = true;
};
