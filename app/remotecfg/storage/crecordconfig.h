// The bound channel's record settings: mode, record length, pre-record time, storage switches
// and the weekly record schedule.
#pragma once

#include "crecordpage.h"
#include "morrow.h"

#include <QDate>
#include <functional>

class CWeekSchedule;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

class CRecordConfig : public CRecordPage<RECORDSETTING_CONFIG>
{
    Q_OBJECT

public:
    // today: the local date whose day the page opens on.
    explicit CRecordConfig(QWidget* parent = nullptr,
                           std::function<QDate()> today = &QDate::currentDate);

signals:
    void returnToMainPanel();

public slots:
    void onWeekChanged(int index);
    void onModeChanged();
    void onOK();
    void onApply();

protected:
    void load(const RECORDSETTING_CONFIG& record) override;
    void store(RECORDSETTING_CONFIG& record) override;
    bool inputAcceptable() override;

private:
    // A record length of at least a minute; otherwise the tip, and false.
    bool recordLengthGiven() const;

    std::function<QDate()> m_today;
    QCheckBox* m_sd;
    QCheckBox* m_usb;
    QLineEdit* m_recordLength;
    QRadioButton* m_auto;
    QRadioButton* m_manual;
    QRadioButton* m_closed;
    CWeekSchedule* m_schedule;
};
