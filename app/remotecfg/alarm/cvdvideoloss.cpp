#include "cvdvideoloss.h"

#include <QGridLayout>

CVDVideoLoss::CVDVideoLoss(QWidget* parent) : CRecordPage(OVK_CFG_VIDEO_LOSS_ALARM, parent)
{
    setObjectName(QStringLiteral("CVDVideoLoss"));
    m_form = std::make_unique<CDetectLinkage>(this, new QGridLayout(this), 0, "CVDVideoLoss",
                                              QStringLiteral("toolButtoPeriodSetting"),
                                              QStringLiteral("labelSecond"));
    m_form->connectSlots(this);
}

void CVDVideoLoss::load(const VIDEO_LOSS_ALARM_CONFIG_INFO& record)
{
    m_form->load(record.enable, record.header, record.handler);
}

void CVDVideoLoss::store(VIDEO_LOSS_ALARM_CONFIG_INFO& record)
{
    m_form->save(record.enable, record.handler);
}

void CVDVideoLoss::onRecordChannelSelected(int index)
{
    m_form->editor().channelSelected(CAlarmLinkageEditor::RecordList, index);
}

void CVDVideoLoss::onAlarmOutChannelSelected(int index)
{
    m_form->editor().channelSelected(CAlarmLinkageEditor::AlarmOutList, index);
}

void CVDVideoLoss::onSnapshotChannelSelected(int index)
{
    m_form->editor().channelSelected(CAlarmLinkageEditor::SnapshotList, index);
}

void CVDVideoLoss::onTourChannelSelected(int index)
{
    m_form->editor().channelSelected(CAlarmLinkageEditor::TourList, index);
}

void CVDVideoLoss::onPTZActivitionChannelSelected(int index)
{
    m_form->editor().ptzChannelSelected(index);
}

void CVDVideoLoss::onPTZActiveOprSelected(int action)
{
    m_form->editor().ptzActionSelected(action);
}

void CVDVideoLoss::onRecordEnableStatusChanged(int state)
{
    m_form->editor().channelEnableChanged(CAlarmLinkageEditor::RecordList, state);
}

void CVDVideoLoss::onAlarmOutEnableStatusChanged(int state)
{
    m_form->editor().channelEnableChanged(CAlarmLinkageEditor::AlarmOutList, state);
}

void CVDVideoLoss::onSnapshotEnableStatusChanged(int state)
{
    m_form->editor().channelEnableChanged(CAlarmLinkageEditor::SnapshotList, state);
}

void CVDVideoLoss::onTourEnableStatusChanged(int state)
{
    m_form->editor().channelEnableChanged(CAlarmLinkageEditor::TourList, state);
}

void CVDVideoLoss::onPTZActivitionParamEdit(const QString& text)
{
    m_form->editor().ptzValueEdited(text);
}

void CVDVideoLoss::onBtnPeriodSetting()
{
    m_form->showPeriod(record().handler);
}

void CVDVideoLoss::onEnableCheckStatusChanged(int state)
{
    m_form->followEnable(this, state);
}

// The buffer is written only while it holds the bound record and no read is filling it.
void CVDVideoLoss::onGetAlarmPeriod()
{
    if (saveAllowed())
        m_form->takePeriod(record().handler);
}
