// The "Video Loss" tab: whether the device raises its video-loss alarm on the bound channel,
// and the alarm's linkage.
#pragma once

#include "cdetectlinkage.h"
#include "crecordpage.h"
#include "morrow.h"

#include <memory>

class CVDVideoLoss : public CRecordPage<VIDEO_LOSS_ALARM_CONFIG_INFO>
{
    Q_OBJECT

public:
    explicit CVDVideoLoss(QWidget* parent = nullptr);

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
    void load(const VIDEO_LOSS_ALARM_CONFIG_INFO& record) override;
    void store(VIDEO_LOSS_ALARM_CONFIG_INFO& record) override;

private:
    std::unique_ptr<CDetectLinkage> m_form;
};
