// The "Abnormality" function: how the device reacts to its own faults (no storage device,
// storage low, storage failure, an IP conflict, a lost network), one event at a time.
#pragma once

#include "crecordpage.h"
#include "morrow.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class CExceptionHandling : public CRecordPage<ABNORMAL_ALARM_CONFIG_INFO>
{
    Q_OBJECT

public:
    enum Event
    {
        NoStorageEvent,
        StorageLowEvent,
        StorageFailureEvent,
        IpConflictEvent,
        NetworkAbortEvent,
    };

    explicit CExceptionHandling(QWidget* parent = nullptr);

signals:
    void returnToMainPanel();

public slots:
    void onEventSelected(int row);
    void onSelectRecordChannel(int row);
    void onEnableChannelRecord(int state);
    void onEnableFunction(int state);
    void onOK();
    void onApply();

protected:
    void load(const ABNORMAL_ALARM_CONFIG_INFO& record) override;
    void store(ABNORMAL_ALARM_CONFIG_INFO& record) override;

private:
    QString channelText(int index, bool recording) const;
    bool recordLinkageOffered() const;

    QLabel* m_eventLabel;
    QComboBox* m_events;
    QCheckBox* m_enable;
    QLabel* m_lowerLimitLabel;
    QLineEdit* m_lowerLimit;
    QLabel* m_percent;
    QCheckBox* m_screenTip;
    QCheckBox* m_buzzer;
    QCheckBox* m_writeLog;
    QCheckBox* m_sendEmail;
    QCheckBox* m_phoneReport;
    QLabel* m_recordLabel;
    QComboBox* m_recordChannels;
    QCheckBox* m_recordEnable;
    QList<QWidget*> m_keptEnabled;
};
