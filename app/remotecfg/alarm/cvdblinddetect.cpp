#include "cvdblinddetect.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

namespace {
const char* const SENSITIVITIES[] = {
    QT_TRANSLATE_NOOP("CVDBlindDetect", "Lowest"),
    QT_TRANSLATE_NOOP("CVDBlindDetect", "Lower"),
    QT_TRANSLATE_NOOP("CVDBlindDetect", "Middle"),
    QT_TRANSLATE_NOOP("CVDBlindDetect", "Higher"),
    QT_TRANSLATE_NOOP("CVDBlindDetect", "Very High"),
    QT_TRANSLATE_NOOP("CVDBlindDetect", "Highest"),
};
} // namespace

CVDBlindDetect::CVDBlindDetect(QWidget* parent) : CRecordPage(OVK_CFG_SHELTER_ALARM, parent)
{
    setObjectName(QStringLiteral("CVDBlindDetect"));
    auto* grid = new QGridLayout(this);
    m_form = std::make_unique<CDetectLinkage>(this, grid, 1, "CVDBlindDetect",
                                              QStringLiteral("toolButtonPeriodSetting"),
                                              QStringLiteral("labelSecond"));
    auto* label = new QLabel(tr("Sensitivity"), this);
    label->setObjectName(QStringLiteral("labelSensitivity"));
    grid->addWidget(label, 1, 0);
    m_sensitivity = new QComboBox(this);
    m_sensitivity->setObjectName(QStringLiteral("comboBoxSensitivity"));
    for (const char* text : SENSITIVITIES)
        m_sensitivity->addItem(tr(text));
    grid->addWidget(m_sensitivity, 1, 1);
    m_form->connectSlots(this);
}

// The sensitivity is 1 to 6; any other shows no item and is saved as 0.
void CVDBlindDetect::load(const SHELTER_ALARM_CONFIG_INFO& record)
{
    m_sensitivity->setCurrentIndex(
        record.sensitivity >= 1 && record.sensitivity <= 6 ? record.sensitivity - 1 : -1);
    m_form->load(record.enable, record.header, record.handler);
}

void CVDBlindDetect::store(SHELTER_ALARM_CONFIG_INFO& record)
{
    m_form->save(record.enable, record.handler);
    record.sensitivity = m_sensitivity->currentIndex() + 1;
}

void CVDBlindDetect::onRecordChannelSelected(int index)
{
    m_form->editor().channelSelected(CAlarmLinkageEditor::RecordList, index);
}

void CVDBlindDetect::onAlarmOutChannelSelected(int index)
{
    m_form->editor().channelSelected(CAlarmLinkageEditor::AlarmOutList, index);
}

void CVDBlindDetect::onSnapshotChannelSelected(int index)
{
    m_form->editor().channelSelected(CAlarmLinkageEditor::SnapshotList, index);
}

void CVDBlindDetect::onTourChannelSelected(int index)
{
    m_form->editor().channelSelected(CAlarmLinkageEditor::TourList, index);
}

void CVDBlindDetect::onPTZActivitionChannelSelected(int index)
{
    m_form->editor().ptzChannelSelected(index);
}

void CVDBlindDetect::onPTZActiveOprSelected(int action)
{
    m_form->editor().ptzActionSelected(action);
}

void CVDBlindDetect::onRecordEnableStatusChanged(int state)
{
    m_form->editor().channelEnableChanged(CAlarmLinkageEditor::RecordList, state);
}

void CVDBlindDetect::onAlarmOutEnableStatusChanged(int state)
{
    m_form->editor().channelEnableChanged(CAlarmLinkageEditor::AlarmOutList, state);
}

void CVDBlindDetect::onSnapshotEnableStatusChanged(int state)
{
    m_form->editor().channelEnableChanged(CAlarmLinkageEditor::SnapshotList, state);
}

void CVDBlindDetect::onTourEnableStatusChanged(int state)
{
    m_form->editor().channelEnableChanged(CAlarmLinkageEditor::TourList, state);
}

void CVDBlindDetect::onPTZActivitionParamEdit(const QString& text)
{
    m_form->editor().ptzValueEdited(text);
}

void CVDBlindDetect::onBtnPeriodSetting()
{
    m_form->showPeriod(record().handler);
}

void CVDBlindDetect::onEnableCheckStatusChanged(int state)
{
    m_form->followEnable(this, state);
}

// The buffer is written only while it holds the bound record and no read is filling it.
void CVDBlindDetect::onGetAlarmPeriod()
{
    if (saveAllowed())
        m_form->takePeriod(record().handler);
}
