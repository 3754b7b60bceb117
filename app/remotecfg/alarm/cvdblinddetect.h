// The "Camera Masking" tab: whether the device raises its alarm when the bound channel's camera
// is covered, how sensitive that is, and the alarm's linkage.
#pragma once

#include "cdetectlinkage.h"
#include "crecordpage.h"
#include "morrow.h"

#include <memory>

class QComboBox;

class CVDBlindDetect : public CRecordPage<SHELTER_ALARM_CONFIG_INFO>
{
    Q_OBJECT

public:
    explicit CVDBlindDetect(QWidget* parent = nullptr);

    CAlarmPeriod* periodDialog() const { return m_form->period(); }

public slots:
    void onRecordChannelSelected(int index);
    void onAlarmOutChannelSelected(int index);
    void onSnapshotChannelSelected(int index);
    void onTourChannelSelected(int index);
    void onPTZActivitionChannelSelected(int index);
    void onPTZActiveOprSelected(int action);
    void onRecordEnableStatusChanged(int state);
    void onAlarmOutEnableStatusChanged(int state);
    void onSnapshotEnableStatusChanged(int state);
    void onTourEnableStatusChanged(int state);
    void onPTZActivitionParamEdit(const QString& text);
    void onBtnPeriodSetting();
    void onEnableCheckStatusChanged(int state);
    void onGetAlarmPeriod();

protected:
    void load(const SHELTER_ALARM_CONFIG_INFO& record) override;
    void store(SHELTER_ALARM_CONFIG_INFO& record) override;

private:
    std::unique_ptr<CDetectLinkage> m_form;
    QComboBox* m_sensitivity;
};
