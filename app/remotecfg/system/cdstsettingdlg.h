// The dialog in which the operator edits a device's daylight-saving rule: a begin and an end
// point, each a calendar date or a weekday in a week of a month, with a time of day. It draws its
// own title band and edge, so that it shows as a dialog with or without a window manager.
#pragma once

#include "morrow.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QGridLayout;
class QRadioButton;
class QTimeEdit;
class QVBoxLayout;

class CDSTSettingDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CDSTSettingDlg(QWidget* parent = nullptr);

    // Both points into the dialog and its widgets; nothing when either is null.
    void setDstTimes(const DstTimePoint* begin, const DstTimePoint* end);
    // The dialog's two points out; nothing when either is null.
    void getDstTimes(DstTimePoint* begin, DstTimePoint* end) const;

public slots:
    void onSelectWeek(bool week);
    // Reads the widgets into the two points, then accepts.
    void onSaveConfig();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Row
    {
        QComboBox* month;
        QComboBox* index;
        QComboBox* weekday;
        QDateEdit* date;
        QTimeEdit* time;
    };

    Row buildRow(QGridLayout* grid, int line, const QString& labelName, const QString& caption,
                 const char* suffix);
    void showMode(bool week);
    void selectWeekdays();
    void setDates();
    static void readRow(const Row& row, bool week, DstTimePoint& point);

    QRadioButton* m_week;
    QRadioButton* m_date;
    Row m_beginRow{};
    Row m_endRow{};
    DstTimePoint m_begin{};
    DstTimePoint m_end{};
};
