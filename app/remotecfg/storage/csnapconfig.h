// The bound channel's snapshot settings: mode, pre-snap picture count and the weekly snapshot
// schedule, edited as on the record schedule page.
#pragma once

#include "crecordpage.h"
#include "morrow.h"

#include <QDate>
#include <functional>

class CWeekSchedule;
class QLineEdit;
class QRadioButton;

class CSnapConfig : public CRecordPage<SDK_SnapshotConfig>
{
    Q_OBJECT

public:
    // today: the local date whose day the page opens on.
    explicit CSnapConfig(QWidget* parent = nullptr,
                         std::function<QDate()> today = &QDate::currentDate);

signals:
    void returnToMainPanel();

public slots:
    void onWeekChanged(int index);
    void onModeChanged();
    void onOK();
    void onApply();

protected:
    void load(const SDK_SnapshotConfig& record) override;
    void store(SDK_SnapshotConfig& record) override;
    bool inputAcceptable() override;

private:
    std::function<QDate()> m_today;
    QLineEdit* m_preSnap;
    QRadioButton* m_auto;
    QRadioButton* m_manual;
    QRadioButton* m_closed;
    CWeekSchedule* m_schedule;
};
