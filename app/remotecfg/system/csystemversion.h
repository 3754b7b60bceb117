// The read-only page of the bound device's version: software, cloud id, build time, run status,
// channel counts and NAT state.
#pragma once

#include "crecordpage.h"
#include "morrow.h"

class QLabel;

class CSystemVersion : public CRecordPage<SYSTEM_VIRSION_INFO>
{
    Q_OBJECT

public:
    explicit CSystemVersion(QWidget* parent = nullptr);

    // The text of a NAT state; empty for a state the device should not send.
    static QString natStatusText(int32_t status);

signals:
    void returnToMainPanel();

protected:
    void load(const SYSTEM_VIRSION_INFO& record) override;
    QList<QWidget*> shownValues() const override;

private:
    QLabel* m_version;
    QLabel* m_cloudId;
    QLabel* m_buildTime;
    QLabel* m_runStatus;
    QLabel* m_recordChannels;
    QLabel* m_alarmIn;
    QLabel* m_alarmOut;
    QLabel* m_natStatus;
};
