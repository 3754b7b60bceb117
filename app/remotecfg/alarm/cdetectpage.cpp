/*
 * Passes the slots of a detection page on to its form, naming the editor list that each channel
 * slot is about. A derived page must call setForm before any of these slots or loadForm runs,
 * because they use the form without a test. The period slots work on the record's block, which the
 * form doesn't hold and is given at each call.
 */
#include "cdetectpage.h"

CDetectPage::CDetectPage(QWidget* parent) : CConfigPageBase(parent) {}

void CDetectPage::setForm(std::unique_ptr<CDetectLinkage> form, AlarmEventHandler& block)
{
    m_form = std::move(form);
    m_block = &block;
    // Connected last, when the form and the block that the slots use are in place.
    m_form->connectSlots(this);
}

void CDetectPage::loadForm(uint8_t enable, const DetectRecordHeader& header,
                           const AlarmEventHandler& block)
{
    // Called directly because the box signals only a change: loading an enabled record over
    // another enabled one would send nothing. It runs before the load, so what the load does to
    // the widgets comes last.
    onEnableCheckStatusChanged(enable != 0 ? Qt::Checked : Qt::Unchecked);
    m_form->load(enable, header, block);
}

void CDetectPage::onRecordChannelSelected(int index)
{
    m_form->editor().channelSelected(CAlarmLinkageEditor::RecordList, index);
}

void CDetectPage::onAlarmOutChannelSelected(int index)
{
    m_form->editor().channelSelected(CAlarmLinkageEditor::AlarmOutList, index);
}

void CDetectPage::onSnapshotChannelSelected(int index)
{
    m_form->editor().channelSelected(CAlarmLinkageEditor::SnapshotList, index);
}

void CDetectPage::onTourChannelSelected(int index)
{
    m_form->editor().channelSelected(CAlarmLinkageEditor::TourList, index);
}

void CDetectPage::onPTZActivitionChannelSelected(int index)
{
    m_form->editor().ptzChannelSelected(index);
}

void CDetectPage::onPTZActiveOprSelected(int action)
{
    m_form->editor().ptzActionSelected(action);
}

void CDetectPage::onRecordEnableStatusChanged(int state)
{
    m_form->editor().channelEnableChanged(CAlarmLinkageEditor::RecordList, state);
}

void CDetectPage::onAlarmOutEnableStatusChanged(int state)
{
    m_form->editor().channelEnableChanged(CAlarmLinkageEditor::AlarmOutList, state);
}

void CDetectPage::onSnapshotEnableStatusChanged(int state)
{
    m_form->editor().channelEnableChanged(CAlarmLinkageEditor::SnapshotList, state);
}

void CDetectPage::onTourEnableStatusChanged(int state)
{
    m_form->editor().channelEnableChanged(CAlarmLinkageEditor::TourList, state);
}

void CDetectPage::onPTZActivitionParamEdit(const QString& text)
{
    m_form->editor().ptzValueEdited(text);
}

void CDetectPage::onBtnPeriodSetting()
{
    m_form->showPeriod(*m_block);
}

void CDetectPage::onEnableCheckStatusChanged(int state)
{
    m_form->followEnable(state);
}

// The buffer is written only while it holds the bound record and no read is filling it.
void CDetectPage::onGetAlarmPeriod()
{
    if (saveAllowed())
        m_form->takePeriod(*m_block);
}
