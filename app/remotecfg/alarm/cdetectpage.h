// The base of the detection pages (camera masking, video loss, motion): the linkage slots that
// each of them offers by name, acting on the page's form and its record's linkage block.
#pragma once

#include "cconfigpagebase.h"
#include "cdetectlinkage.h"

#include <memory>

class CDetectPage : public CConfigPageBase
{
    Q_OBJECT

public:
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
    virtual void onEnableCheckStatusChanged(int state);
    void onGetAlarmPeriod();

protected:
    explicit CDetectPage(QWidget* parent);

    // The page's form, connected to these slots, and its record's block, which lies in the
    // page's buffer for the page's life.
    void setForm(std::unique_ptr<CDetectLinkage> form, AlarmEventHandler& block);
    CDetectLinkage& form() const { return *m_form; }
    // Follows the enable byte as the enable box would, then fills the form.
    void loadForm(uint8_t enable, const DetectRecordHeader& header, const AlarmEventHandler& block);

private:
    std::unique_ptr<CDetectLinkage> m_form;
    AlarmEventHandler* m_block = nullptr;
};
