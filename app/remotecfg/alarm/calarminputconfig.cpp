/*
 * Shows one element of an alarm input record as a form and writes the form back into that element.
 * load() reads the record's header to decide which alarm types to offer, and loadElement() fills
 * the fields from the element chosen; store() writes to the element that currentElement() picks by
 * the same rule. The linkage part of the form belongs to a CAlarmLinkageEditor, whose widgets
 * signal slots of this page, which hand the call straight back to the editor. The time sections
 * take their own way: the period dialog's result goes into the record at once, not through
 * store().
 */
#include "calarminputconfig.h"

#include "alarmpages.h"
#include "calarmperiod.h"
#include "cconfigpagelayout.h"
#include "cconfigpageregistry.h"
#include "cdeviceconfigwidget.h"
#include "cinputvalidators.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>

namespace {

// The page's own fields fill grid rows 0 to 4. From row 5 on the linkage editor lays out its part:
// channel lists in rows 5 to 8, the PTZ link in row 9 and the notices from row 10. A new field
// above needs this number raised.
constexpr int kLinkageRow = 5;
// The device type of an IP camera, which shows no messages.
constexpr int kIpCameraDevice = 2;

QLabel* inputLabel(QWidget* page, const char* name, const QString& text)
{
    auto* widget = new QLabel(text, page);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QComboBox* inputCombo(QWidget* page, const char* name)
{
    auto* widget = new QComboBox(page);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QToolButton* inputButton(QWidget* page, const char* name, const QString& text)
{
    auto* widget = new QToolButton(page);
    widget->setObjectName(QLatin1String(name));
    widget->setText(text);
    return widget;
}

} // namespace

CAlarmInputConfig::CAlarmInputConfig(QWidget* parent) : CRecordPage(OVK_CFG_ALARM_IN, parent)
{
    setObjectName(QStringLiteral("CAlarmInputConfig"));
    auto* frame = new CConfigPageLayout(this);
    auto* grid = new QGridLayout;
    frame->addForm(grid);

    m_alarmTypeLabel = inputLabel(this, "labelAlarmType", tr("AlarmType"));
    m_alarmType = inputCombo(this, "comboBoxAlarmType");
    grid->addWidget(m_alarmTypeLabel, 0, 0);
    grid->addWidget(m_alarmType, 0, 1);
    m_enable = new QCheckBox(tr("Enable"), this);
    m_enable->setObjectName(QStringLiteral("checkBoxEnable"));
    grid->addWidget(m_enable, 1, 0);
    m_sensorType = inputCombo(this, "comboBoxType");
    m_sensorType->addItem(tr("Normal Close"));
    m_sensorType->addItem(tr("Normal Open"));
    grid->addWidget(inputLabel(this, "labelType", tr("Type")), 2, 0);
    grid->addWidget(m_sensorType, 2, 1);
    m_periodButton = inputButton(this, "toolButtoPeriodSetting", tr("Setting"));
    grid->addWidget(inputLabel(this, "labelPeriod", tr("Period")), 3, 0);
    grid->addWidget(m_periodButton, 3, 1);
    m_interval = new QLineEdit(this);
    m_interval->setObjectName(QStringLiteral("lineEditInterval"));
    m_interval->setValidator(new CStrictIntValidator(0, 600, m_interval));
    const QString intervalName = tr("Interval");
    grid->addWidget(inputLabel(this, "label", intervalName), 4, 0);
    grid->addWidget(m_interval, 4, 1);
    grid->addWidget(inputLabel(this, "label_2", tr("Seconds")), 4, 2);

    m_linkage = std::make_unique<CAlarmLinkageEditor>(this, grid, kLinkageRow, "CAlarmInputConfig");
    fieldChecks().number(m_interval, intervalName);
    m_linkage->addChecks(fieldChecks());
    m_mobileLabel = inputLabel(this, "labelMobileMsg", tr("MobileMsg"));
    m_mobile = inputCombo(this, "comboBoxMobileMsg");
    m_multiMediaLabel = inputLabel(this, "labelMultiMedia", tr("MultiMedia"));
    m_multiMedia = inputCombo(this, "comboBoxMultiMedia");
    // OFF first and ON second makes the combo index equal to the flag value that loadElement()
    // shows in it.
    for (QComboBox* notice : {m_mobile, m_multiMedia}) {
        notice->addItem(tr("OFF"));
        notice->addItem(tr("ON"));
    }
    // These two share the grid with the editor's notices. Row 11 has the buzzer and FTP in columns
    // 0 to 3, so the mobile message starts at column 4.
    grid->addWidget(m_mobileLabel, kLinkageRow + 6, 4);
    grid->addWidget(m_mobile, kLinkageRow + 6, 5);
    grid->addWidget(m_multiMediaLabel, kLinkageRow + 7, 2);
    grid->addWidget(m_multiMedia, kLinkageRow + 7, 3);
    for (QWidget* widget :
         {static_cast<QWidget*>(m_mobileLabel), static_cast<QWidget*>(m_mobile),
          static_cast<QWidget*>(m_multiMediaLabel), static_cast<QWidget*>(m_multiMedia)})
        widget->hide();

    // The room to spare goes under the form.
    grid->setRowStretch(grid->rowCount(), 1);
    grid->setColumnStretch(6, 1);
    QToolButton* apply = frame->addCommand(tr("Apply"));
    QToolButton* ok = frame->addCommand(tr("OK"));
    QToolButton* cancel = frame->addCommand(tr("Cancel"));

    m_period = new CAlarmPeriod(this);
    // The editor looks up the page's slots by name at run time, so renaming one of them or
    // changing its parameters still compiles but leaves the widget unconnected.
    m_linkage->connectSlots(this);
    connect(m_alarmType, &QComboBox::currentIndexChanged, this,
            &CAlarmInputConfig::onAlarmTypeSelected);
    connect(m_periodButton, &QToolButton::clicked, this, &CAlarmInputConfig::onBtnPeriodSetting);
    connect(m_enable, &QCheckBox::stateChanged, this,
            &CAlarmInputConfig::onEnableCheckStatusChanged);
    connect(m_period, &CAlarmPeriod::getAlarmPeriod, this, &CAlarmInputConfig::onGetAlarmPeriod);
    connect(apply, &QToolButton::clicked, this, &CAlarmInputConfig::onApply);
    connect(ok, &QToolButton::clicked, this, &CAlarmInputConfig::onOK);
    connect(cancel, &QToolButton::clicked, this, &CAlarmInputConfig::returnToMainPanel);
}

// Index 0 alone does not mean the local alarm: when the device has no local inputs, the IPC alarm
// is the first item. Both the position and the flag must hold.
bool CAlarmInputConfig::localShown() const
{
    return m_alarmType->currentIndex() == 0 && m_localAlarm;
}

// The local alarm has an element of its own behind those of the cameras. load() lets m_ipcIndex
// take values from 0 to below MORROW_LOCAL_ALARM_IN_ELEMENT and nothing else, so the index stays
// within the array even when neither type is offered.
AlarmInElement& CAlarmInputConfig::currentElement()
{
    return record().elements[localShown() ? MORROW_LOCAL_ALARM_IN_ELEMENT : m_ipcIndex];
}

void CAlarmInputConfig::load(const ALARM_IN_CONFIG_INFO& record)
{
    const AlarmInHeader& header = record.header;
    // The record has elements for the cameras of the first 32 digital channels only.
    const qint64 element = qint64(BoundDevice.channel) - header.analogChannelCount;
    // The subtraction runs in 64 bits so that an analog channel comes out negative. With 4 analog
    // channels, channel 6 gives element 2, while channel 1 gives -3 and so has no camera element;
    // m_ipcIndex then keeps its earlier value and m_ipcAlarm stays false.
    const bool ipcElement = element >= 0 && element < MORROW_LOCAL_ALARM_IN_ELEMENT;
    if (ipcElement)
        m_ipcIndex = int(element);
    for (QWidget* widget :
         {static_cast<QWidget*>(m_mobileLabel), static_cast<QWidget*>(m_mobile),
          static_cast<QWidget*>(m_multiMediaLabel), static_cast<QWidget*>(m_multiMedia)})
        widget->hide();
    m_alarmTypeLabel->setVisible(header.canAlarmType != 0);
    m_alarmType->setVisible(header.canAlarmType != 0);

    // Flags follow their items, so the combo's own selection loads nothing here.
    m_localAlarm = false;
    m_ipcAlarm = false;
    m_alarmType->clear();
    // The local item has to be added before the IPC one, because localShown() and
    // onAlarmTypeSelected() take index 0 for it.
    if (header.localAlarmInCount != 0) {
        m_alarmType->addItem(tr("Local Alarm"));
        m_localAlarm = true;
    }
    if (header.digitalChannelCount != 0 && ipcElement) {
        m_alarmType->addItem(tr("IPC Alarm"));
        m_ipcAlarm = true;
    }
    // The selection made while the combo was filled loaded nothing, so the element is loaded here
    // by hand. With both types present the local item is the current one, which is why it is
    // tested first.
    if (m_localAlarm) {
        loadElement(record.elements[MORROW_LOCAL_ALARM_IN_ELEMENT]);
        m_linkage->setShowMessageShown(BoundDevice.deviceType != kIpCameraDevice);
    } else if (m_ipcAlarm) {
        loadElement(record.elements[m_ipcIndex]);
    }
}

void CAlarmInputConfig::loadElement(const AlarmInElement& element)
{
    const AlarmInHeader& header = record().header;
    // Called directly because the check box signals changes only: an unchecked box that receives a
    // disabled element emits nothing, and the fields would keep the enabled state they had.
    onEnableCheckStatusChanged(element.enable != 0 ? Qt::Checked : Qt::Unchecked);
    CRecordBindings::showIndex(m_sensorType, element.sensorType);
    m_enable->setChecked(element.enable != 0);
    const AlarmEventHandler& block = element.handler;
    // Analog and digital channels are counted together, as the linkage may name channels of either
    // kind. The sum is made in 64 bits and the editor clamps it.
    m_linkage->load(block, qint64(header.digitalChannelCount) + header.analogChannelCount,
                    header.alarmOutCount,
                    {header.canRecord != 0, header.canSnapshot != 0, header.canPtz != 0,
                     header.canWriteLog != 0, header.canPhoneReport != 0, header.canFtp != 0});
    m_interval->setText(QString::number(block.interval));
    CRecordBindings::showIndex(m_mobile, block.mobileMessage);
    CRecordBindings::showIndex(m_multiMedia, block.multiMedia);
    m_period->setPeriod(&block.timeSections);
}

// With neither alarm type no element is the page's: nothing is sent.
bool CAlarmInputConfig::holdsEntry()
{
    return m_localAlarm || m_ipcAlarm;
}

// The parameter stays unused, since currentElement() reaches into the page's record itself. Only
// the element shown is written; the other alarm type's element keeps what the record holds. The
// sensor type is stored for the local alarm alone, so a camera's element keeps the value received.
// The mobile and multimedia flags are shown but not written here.
void CAlarmInputConfig::store(ALARM_IN_CONFIG_INFO&)
{
    const bool local = localShown();
    AlarmInElement& element = currentElement();
    element.enable = m_enable->isChecked() ? 1 : 0;
    if (local)
        CRecordBindings::storeIndex(m_sensorType, element.sensorType);
    m_linkage->save(element.handler);
    element.handler.interval = m_interval->text().toInt();
}

// Refills the form from the record, so edits that have not been stored are replaced when the type
// changes. Index 0 falls through to the camera's element when there is no local alarm. While
// load() rebuilds the combo both flags are false and neither branch runs.
void CAlarmInputConfig::onAlarmTypeSelected(int index)
{
    if (index == 0 && m_localAlarm)
        loadElement(record().elements[MORROW_LOCAL_ALARM_IN_ELEMENT]);
    else if (m_ipcAlarm)
        loadElement(record().elements[m_ipcIndex]);
}

void CAlarmInputConfig::onApply()
{
    onSaveConfig();
}

void CAlarmInputConfig::onOK()
{
    // When leavesOnOk() says no, nothing is saved and the page stays open.
    if (!leavesOnOk())
        return;
    onApply();
    emit returnToMainPanel();
}

void CAlarmInputConfig::onBtnPeriodSetting()
{
    // The dialog is filled anew each time it opens, so it starts from the sections of the alarm
    // type selected now and drops anything left in it from an earlier opening.
    m_period->setPeriod(&currentElement().handler.timeSections);
    m_period->show();
}

// The buffer is written only while it holds the bound record and no read is filling it.
void CAlarmInputConfig::onGetAlarmPeriod()
{
    if (saveAllowed())
        currentElement().handler.timeSections = m_period->period();
}

// Combo boxes and labels are found by searching the page's whole widget tree, which takes in the
// linkage editor's too, as they are created with this page as parent. Buttons, check boxes and
// line edits are listed by hand: a new one must be added to the array to follow the enable box.
void CAlarmInputConfig::onEnableCheckStatusChanged(int state)
{
    const bool enabled = state == Qt::Checked;
    for (QComboBox* widget : findChildren<QComboBox*>())
        widget->setEnabled(enabled);
    for (QLabel* widget : findChildren<QLabel*>())
        widget->setEnabled(enabled);
    QWidget* const fixed[] = {m_periodButton,
                              m_linkage->enableBox(CAlarmLinkageEditor::AlarmOutList),
                              m_linkage->enableBox(CAlarmLinkageEditor::RecordList),
                              m_linkage->enableBox(CAlarmLinkageEditor::SnapshotList),
                              m_linkage->enableBox(CAlarmLinkageEditor::TourList),
                              m_linkage->alarmOutDelay(),
                              m_linkage->recordDelay(),
                              m_linkage->ptzValue(),
                              m_interval};
    for (QWidget* widget : fixed)
        widget->setEnabled(enabled);
    // These three must come last. The searches above have just disabled the alarm type and its
    // label; left like that, a disabled input would keep the operator from switching to the other
    // type, and the enable box is the way back.
    m_enable->setEnabled(true);
    m_alarmTypeLabel->setEnabled(true);
    m_alarmType->setEnabled(true);
}

// The editor connects its widgets to slots with these names. Each slot adds the list it stands for
// and passes the index on, including -1, which a cleared list sends.
void CAlarmInputConfig::onRecordChannelSelected(int index)
{
    m_linkage->channelSelected(CAlarmLinkageEditor::RecordList, index);
}

void CAlarmInputConfig::onAlarmOutChannelSelected(int index)
{
    m_linkage->channelSelected(CAlarmLinkageEditor::AlarmOutList, index);
}

void CAlarmInputConfig::onSnapshotChannelSelected(int index)
{
    m_linkage->channelSelected(CAlarmLinkageEditor::SnapshotList, index);
}

void CAlarmInputConfig::onTourChannelSelected(int index)
{
    m_linkage->channelSelected(CAlarmLinkageEditor::TourList, index);
}

// Runs for a click and also when the editor sets the box itself after a channel was selected; in
// the second case it writes back the state the channel already has.
void CAlarmInputConfig::onRecordEnableStatusChanged(int state)
{
    m_linkage->channelEnableChanged(CAlarmLinkageEditor::RecordList, state);
}

void CAlarmInputConfig::onAlarmOutEnableStatusChanged(int state)
{
    m_linkage->channelEnableChanged(CAlarmLinkageEditor::AlarmOutList, state);
}

void CAlarmInputConfig::onSnapshotEnableStatusChanged(int state)
{
    m_linkage->channelEnableChanged(CAlarmLinkageEditor::SnapshotList, state);
}

void CAlarmInputConfig::onTourEnableStatusChanged(int state)
{
    m_linkage->channelEnableChanged(CAlarmLinkageEditor::TourList, state);
}

// The PTZ slots need no list argument, because the editor has a single PTZ row and finds the link
// concerned from its channel combo.
void CAlarmInputConfig::onPTZActivitionChannelSelected(int index)
{
    m_linkage->ptzChannelSelected(index);
}

void CAlarmInputConfig::onPTZActiveOprSelected(int action)
{
    m_linkage->ptzActionSelected(action);
}

void CAlarmInputConfig::onPTZActivitionParamEdit(const QString& text)
{
    m_linkage->ptzValueEdited(text);
}

ConfigPageRegistration alarmInputConfigPage()
{
    return {AlarmInputFunction, &CConfigPageRegistry::build<CAlarmInputConfig>, nullptr};
}
