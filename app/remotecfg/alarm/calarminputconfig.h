// The "Alarm Input" function: one alarm input of the bound device and channel, the device's own
// (local) or that of the IP camera on the bound digital channel, with its sensor type, arming
// periods, interval and linkage.
#pragma once

#include "calarmlinkageeditor.h"
#include "crecordpage.h"
#include "morrow.h"

#include <memory>

class CAlarmPeriod;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

class CAlarmInputConfig : public CRecordPage<ALARM_IN_CONFIG_INFO>
{
    Q_OBJECT

public:
    explicit CAlarmInputConfig(QWidget* parent = nullptr);

    CAlarmPeriod* periodDialog() const { return m_period; }

signals:
    void returnToMainPanel();

public slots:
    void onAlarmTypeSelected(int index);
    void onApply();
    void onOK();
    void onBtnPeriodSetting();
    void onGetAlarmPeriod();
    void onEnableCheckStatusChanged(int state);
    void onRecordChannelSelected(int index);
    void onAlarmOutChannelSelected(int index);
    void onSnapshotChannelSelected(int index);
    void onTourChannelSelected(int index);
    void onRecordEnableStatusChanged(int state);
    void onAlarmOutEnableStatusChanged(int state);
    void onSnapshotEnableStatusChanged(int state);
    void onTourEnableStatusChanged(int state);
    void onPTZActivitionChannelSelected(int index);
    void onPTZActiveOprSelected(int action);
    void onPTZActivitionParamEdit(const QString& text);

protected:
    void load(const ALARM_IN_CONFIG_INFO& record) override;
    void store(ALARM_IN_CONFIG_INFO& record) override;
    bool holdsEntry() override;

private:
    bool localShown() const;
    AlarmInElement& currentElement();
    void loadElement(const AlarmInElement& element);

    QLabel* m_alarmTypeLabel;
    QComboBox* m_alarmType;
    QCheckBox* m_enable;
    QComboBox* m_sensorType;
    QToolButton* m_periodButton;
    QLineEdit* m_interval;
    QLabel* m_mobileLabel;
    QComboBox* m_mobile;
    QLabel* m_multiMediaLabel;
    QComboBox* m_multiMedia;
    std::unique_ptr<CAlarmLinkageEditor> m_linkage;
    CAlarmPeriod* m_period;

    bool m_localAlarm = false;
    bool m_ipcAlarm = false;
    // The element of the bound digital channel's camera: channel minus the analog count.
    int m_ipcIndex = 0;
};
