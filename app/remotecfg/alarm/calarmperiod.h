// The dialog in which an alarm page edits the weekly arming periods of its linkage block: one
// day at a time, four of its six sections, over a time line of the whole week. The page takes
// the edited table when the operator confirms with OK.
#pragma once

#include "morrow.h"

#include <QDate>
#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QToolButton;

class CAlarmPeriod : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kShownSections = 4;

    explicit CAlarmPeriod(QWidget* parent = nullptr);

    // Loads a table into the working and cancel copies (null: zeros) and shows today's day.
    void setPeriod(const TimeSectionTable* table);
    const TimeSectionTable& period() const { return m_table; }
    // Where "today" comes from; the system date unless set.
    void setClock(std::function<QDate()> today) { m_today = std::move(today); }

    // The time line's placeholder as last measured (its right and bottom lines lie just outside),
    // and its row lines.
    QRect timeLineArea() const { return QRect(m_left, m_top, m_width, m_bottom - m_top); }
    int rowLine(int row) const { return m_rows[size_t(row)]; }

signals:
    void getAlarmPeriod();

public slots:
    void onWeekChanged(int day);
    void onTimeChanged(const QString& text);
    void onTimeStateChanged(int state);
    void onbtnOK();
    void onbtnCancel();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void measureTimeLine();
    void drawTimeLine(QPainter& painter) const;
    // Writes the shown sections into the selected day, or into every day for "All days".
    void storeShown(bool times);
    // Brings time box `index` into its range and, for an hour of 24, its minute to 0; returns
    // the tip for the typed numbers it changed (empty for none) and the box the tip is about.
    QString correctTime(size_t index, QLineEdit*& about);
    // Whether no armed period ends before it starts; when one does, the operator is told which.
    bool ordered();

    TimeSectionTable m_table{};
    TimeSectionTable m_cancelCopy{};
    std::function<QDate()> m_today;
    bool m_loading = false;
    bool m_normalising = false;
    bool m_connected = false;

    QComboBox* m_week;
    QWidget* m_timeLine;
    QToolButton* m_ok;
    QToolButton* m_cancel;
    std::array<QCheckBox*, kShownSections> m_enables{};
    // Per section: start hour, start minute, end hour, end minute.
    std::array<QLineEdit*, kShownSections * 4> m_edits{};

    int m_left = 0;
    int m_right = 0;
    int m_top = 0;
    int m_bottom = 0;
    int m_width = 0;
    std::array<int, 8> m_rows{};
    std::array<int, 13> m_columns{};
};
