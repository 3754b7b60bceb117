/*
 * Shows and edits what the device does on each abnormal event, such as a storage failure or an IP
 * conflict, with one set of widgets shared by the events. load lists the supported events;
 * selecting one runs onEventSelected, which fills the widgets from that event's part of the
 * record, and store writes them back to the same part. Only the selected event is stored, and
 * selecting another replaces the widgets' values with the record's. The recording channels are
 * edited as items of their own combo box and become a bit mask in store.
 */
#include "cexceptionhandling.h"

#include "alarmpages.h"
#include "cconfigpagelayout.h"
#include "cconfigpageregistry.h"
#include "cdeviceconfigwidget.h"
#include "cinputvalidators.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>

namespace {

// A mask has a bit for each of the first 32 channels.
constexpr int kMaskChannels = 32;
constexpr int kHighestLowerLimit = 99;

// Ties an event to its text and to the record byte that tells whether it is supported. The byte is
// a pointer to member, so load can test a record in one loop; the text is only marked here and is
// translated when the list is filled.
struct EventRow
{
    CExceptionHandling::Event event;
    const char* text;
    uint8_t ABNORMAL_ALARM_CONFIG_INFO::*supported;
};

// In the list's order.
const EventRow EVENT_ROWS[] = {
    {CExceptionHandling::NoStorageEvent,
     QT_TRANSLATE_NOOP("CExceptionHandling", "Storage Device Not Exist"),
     &ABNORMAL_ALARM_CONFIG_INFO::noStorageSupported},
    {CExceptionHandling::StorageLowEvent,
     QT_TRANSLATE_NOOP("CExceptionHandling", "Storage Space Lack Alarm"),
     &ABNORMAL_ALARM_CONFIG_INFO::storageLowSupported},
    {CExceptionHandling::StorageFailureEvent,
     QT_TRANSLATE_NOOP("CExceptionHandling", "Storage Failure"),
     &ABNORMAL_ALARM_CONFIG_INFO::storageFailureSupported},
    {CExceptionHandling::IpConflictEvent, QT_TRANSLATE_NOOP("CExceptionHandling", "IP Conflict"),
     &ABNORMAL_ALARM_CONFIG_INFO::ipConflictSupported},
    {CExceptionHandling::NetworkAbortEvent,
     QT_TRANSLATE_NOOP("CExceptionHandling", "Network Abort"),
     &ABNORMAL_ALARM_CONFIG_INFO::netAbortSupported},
};

// Returns a reference, so one choice serves for reading in onEventSelected and for writing in
// store. A number without a case of its own gets the no-storage event's byte.
uint8_t& enableOf(ABNORMAL_ALARM_CONFIG_INFO& record, int event)
{
    switch (event) {
    case CExceptionHandling::StorageLowEvent:
        return record.storageLow.enable;
    case CExceptionHandling::StorageFailureEvent:
        return record.storageFailure.enable;
    case CExceptionHandling::IpConflictEvent:
        return record.ipConflict.enable;
    case CExceptionHandling::NetworkAbortEvent:
        return record.networkAbort.enable;
    default:
        return record.noStorageDevice.enable;
    }
}

// Its cases must match those of enableOf, or an event's enable byte and its block would come from
// different events.
AlarmEventHandler& blockOf(ABNORMAL_ALARM_CONFIG_INFO& record, int event)
{
    switch (event) {
    case CExceptionHandling::StorageLowEvent:
        return record.storageLow.handler;
    case CExceptionHandling::StorageFailureEvent:
        return record.storageFailure.handler;
    case CExceptionHandling::IpConflictEvent:
        return record.ipConflict.handler;
    case CExceptionHandling::NetworkAbortEvent:
        return record.networkAbort.handler;
    default:
        return record.noStorageDevice.handler;
    }
}

QLabel* exceptionLabel(QWidget* page, const char* name, const QString& text)
{
    auto* widget = new QLabel(text, page);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QCheckBox* checkBox(QWidget* page, const char* name, const QString& text)
{
    auto* widget = new QCheckBox(text, page);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

CExceptionHandling::CExceptionHandling(QWidget* parent)
    : CRecordPage(OVK_CFG_ABNORMAL_ALARM, parent)
{
    setObjectName(QStringLiteral("CExceptionHandling"));
    auto* frame = new CConfigPageLayout(this);
    auto* grid = new QGridLayout;
    frame->addForm(grid);
    grid->setSpacing(6);

    m_eventLabel = exceptionLabel(this, "labelEventTag", tr("Event"));
    grid->addWidget(m_eventLabel, 0, 0);
    m_events = new QComboBox(this);
    m_events->setObjectName(QStringLiteral("comboBoxExceptionHandlingEvent"));
    m_events->setMinimumSize(200, 0);
    grid->addWidget(m_events, 0, 1, 1, 2);
    m_enable = checkBox(this, "checkBoxEnable", tr("Enable"));
    grid->addWidget(m_enable, 0, 4);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 5);

    m_lowerLimitLabel = exceptionLabel(this, "labelLowerLimit", tr("Lower Limit"));
    grid->addWidget(m_lowerLimitLabel, 1, 0);
    m_lowerLimit = new QLineEdit(this);
    m_lowerLimit->setObjectName(QStringLiteral("lineEditLowerLimit"));
    m_lowerLimit->setFixedWidth(100);
    m_lowerLimit->setContextMenuPolicy(Qt::NoContextMenu);
    // Two digits of percent; a letter would go to the device as 0.
    m_lowerLimit->setValidator(new CStrictIntValidator(0, kHighestLowerLimit, m_lowerLimit));
    fieldChecks().number(m_lowerLimit, m_lowerLimitLabel->text());
    grid->addWidget(m_lowerLimit, 1, 1);
    m_percent = exceptionLabel(this, "labelPercent", QStringLiteral("%"));
    grid->addWidget(m_percent, 1, 2);

    m_screenTip = checkBox(this, "checkBoxScreenTip", tr("Screen Tip"));
    m_buzzer = checkBox(this, "checkBoxBusser", tr("Buzzer"));
    m_writeLog = checkBox(this, "checkBoxWriteLog", tr("WriteLog"));
    m_sendEmail = checkBox(this, "checkBoxSendEmail", tr("Send Email"));
    m_phoneReport = checkBox(this, "checkBoxPMS", tr("Phone Report"));
    // The five boxes take rows 2 to 6, just above the record row, which is fixed at 7; a sixth
    // would share that row.
    int row = 2;
    for (QCheckBox* box : {m_screenTip, m_buzzer, m_writeLog, m_sendEmail, m_phoneReport})
        grid->addWidget(box, row++, 0, 1, 2);
    // Never shown, yet still filled and stored, so the record's log setting survives a save.
    m_writeLog->hide();

    m_recordLabel = exceptionLabel(this, "labelRecord", tr("Record"));
    grid->addWidget(m_recordLabel, 7, 0);
    m_recordChannels = new QComboBox(this);
    m_recordChannels->setObjectName(QStringLiteral("comboBoxRecordChannel"));
    grid->addWidget(m_recordChannels, 7, 1);
    m_recordEnable = checkBox(this, "checkBoxEnableRecord", tr("Enable"));
    grid->addWidget(m_recordEnable, 7, 2);
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 8, 4);

    QToolButton* apply = frame->addCommand(tr("Apply"));
    QToolButton* ok = frame->addCommand(tr("OK"));
    QToolButton* cancel = frame->addCommand(tr("Cancel"));
    // What stays usable while the event is switched off: enough to switch it on again, choose
    // another event, save or leave.
    m_keptEnabled = {m_enable, m_events, m_eventLabel, apply, ok, cancel};

    connect(ok, &QToolButton::clicked, this, &CExceptionHandling::onOK);
    connect(cancel, &QToolButton::clicked, this, &CExceptionHandling::returnToMainPanel);
    connect(apply, &QToolButton::clicked, this, &CExceptionHandling::onApply);
    connect(m_events, &QComboBox::currentIndexChanged, this, &CExceptionHandling::onEventSelected);
    connect(m_recordChannels, &QComboBox::currentIndexChanged, this,
            &CExceptionHandling::onSelectRecordChannel);
    connect(m_recordEnable, &QCheckBox::stateChanged, this,
            &CExceptionHandling::onEnableChannelRecord);
    connect(m_enable, &QCheckBox::stateChanged, this, &CExceptionHandling::onEnableFunction);
}

void CExceptionHandling::load(const ABNORMAL_ALARM_CONFIG_INFO& record)
{
    qDebug() << "Update ExceptionHandling";
    // Clearing a filled list and adding the first item each change the current row, so
    // onEventSelected runs in the middle of this method. It reads record() and not the parameter,
    // so the buffer must already hold the new record.
    m_events->clear();
    for (const EventRow& row : EVENT_ROWS) {
        if (record.*row.supported != 0)
            m_events->addItem(tr(row.text), int(row.event));
    }
    // With no event supported the list stays empty and the row stays -1, for which store writes
    // nothing.
    m_events->setCurrentIndex(0);
}

// Asked both when the record rows are shown and when they are stored, so the mask is written only
// under the condition that shows its rows.
bool CExceptionHandling::recordLinkageOffered() const
{
    return record().netAbortRecord[0] != 0 && record().netAbortRecord[1] != 0;
}

// Channels count from 0 in the mask and from 1 on the screen: index 0 while recording reads
// "Channel1 Enable" when untranslated.
QString CExceptionHandling::channelText(int index, bool recording) const
{
    QString text = tr("Channel") + QString::number(index + 1);
    if (recording)
        text += QLatin1Char(' ') + tr("Enable");
    return text;
}

void CExceptionHandling::onEventSelected(int row)
{
    ABNORMAL_ALARM_CONFIG_INFO& info = record();
    // What the record offers for all events is applied first; the rules for single events follow
    // and have the last word.
    m_recordLabel->setVisible(info.showRecordLabel != 0);
    m_buzzer->setVisible(info.canBuzzer != 0);
    m_phoneReport->setVisible(info.canPhoneReport != 0);
    m_sendEmail->setVisible(info.canSendEmail != 0);
    m_writeLog->hide();
    if (row < 0)
        return;
    const int event = m_events->itemData(row).toInt();
    const AlarmEventHandler& block = blockOf(info, event);
    m_enable->setChecked(enableOf(info, event) != 0);
    m_buzzer->setChecked(block.buzzer != 0);
    m_screenTip->setChecked(block.showMessage != 0);
    m_sendEmail->setChecked(block.sendEmail != 0);
    m_writeLog->setChecked(block.writeLog != 0);
    m_phoneReport->setChecked(block.phoneReport != 0);

    const bool lowerLimit = event == StorageLowEvent;
    for (QWidget* widget : {static_cast<QWidget*>(m_lowerLimitLabel),
                            static_cast<QWidget*>(m_lowerLimit), static_cast<QWidget*>(m_percent)})
        widget->setVisible(lowerLimit);
    if (lowerLimit)
        m_lowerLimit->setText(QString::number(info.storageLow.lowerLimit));
    // Hidden boxes keep their ticks, so these settings still go back to the record.
    if (event == IpConflictEvent || event == NetworkAbortEvent) {
        m_sendEmail->hide();
        m_writeLog->hide();
        m_phoneReport->hide();
    }
    const bool recordRows = event == NetworkAbortEvent && recordLinkageOffered();
    for (QWidget* widget :
         {static_cast<QWidget*>(m_recordLabel), static_cast<QWidget*>(m_recordChannels),
          static_cast<QWidget*>(m_recordEnable)})
        widget->setVisible(recordRows);
    if (!recordRows)
        return;
    // A mask holds 32 channels: a 33rd row would switch channel 1.
    const int channels = std::clamp(BoundDevice.analogChannels, 0, kMaskChannels);
    // The first item added becomes current, which makes onSelectRecordChannel set the box for
    // channel 1.
    m_recordChannels->clear();
    for (int i = 0; i < channels; ++i) {
        // Unsigned, so that bit 31 shifts down without the sign. A mask of 5 marks channels 1 and
        // 3.
        const bool recording = (uint32_t(block.recordMask) >> i) & 1U;
        m_recordChannels->addItem(channelText(i, recording), recording);
    }
}

// When the box changes state here, onEnableChannelRecord runs and writes the row's own value back
// to it, which alters nothing. Row -1 comes from clearing the list.
void CExceptionHandling::onSelectRecordChannel(int row)
{
    if (row >= 0)
        m_recordEnable->setChecked(m_recordChannels->itemData(row).toBool());
}

// The item data is the working copy of the channel's mask bit, and the text only shows it. The
// list can be empty when the box changes, so the row is tested first.
void CExceptionHandling::onEnableChannelRecord(int state)
{
    const int row = m_recordChannels->currentIndex();
    if (row < 0)
        return;
    const bool recording = state == Qt::Checked;
    m_recordChannels->setItemText(row, channelText(row, recording));
    m_recordChannels->setItemData(row, recording);
}

// Changes only whether widgets can be used; which of them are visible is left to onEventSelected.
void CExceptionHandling::onEnableFunction(int state)
{
    for (QObject* child : children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && !m_keptEnabled.contains(widget))
            widget->setEnabled(state == Qt::Checked);
    }
}

void CExceptionHandling::store(ABNORMAL_ALARM_CONFIG_INFO& info)
{
    const int row = m_events->currentIndex();
    if (row < 0)
        return;
    const int event = m_events->itemData(row).toInt();
    AlarmEventHandler& block = blockOf(info, event);
    // Flags go back as 0 or 1, so any other non-zero byte in the record becomes 1.
    enableOf(info, event) = m_enable->isChecked() ? 1 : 0;
    block.buzzer = m_buzzer->isChecked() ? 1 : 0;
    block.showMessage = m_screenTip->isChecked() ? 1 : 0;
    block.sendEmail = m_sendEmail->isChecked() ? 1 : 0;
    block.writeLog = m_writeLog->isChecked() ? 1 : 0;
    block.phoneReport = m_phoneReport->isChecked() ? 1 : 0;
    // For other events the field holds an earlier text or none, which must not reach the record.
    if (event == StorageLowEvent)
        info.storageLow.lowerLimit = m_lowerLimit->text().toInt();
    // Without record linkage offered the rows are an earlier record's: the mask stays.
    if (event != NetworkAbortEvent || !recordLinkageOffered())
        return;
    // Built from 0, so bits past the listed channels are cleared: channels 1 and 3 ticked out of 4
    // give 5. The list's own count bounds the loop as well, because the device's channel number is
    // read afresh and may differ from the one the list was filled with.
    uint32_t mask = 0;
    const int channels = std::clamp(BoundDevice.analogChannels, 0, kMaskChannels);
    for (int i = 0; i < channels && i < m_recordChannels->count(); ++i) {
        if (m_recordChannels->itemData(i).toBool())
            mask |= 1U << i;
    }
    // Channel 32 makes the number negative; the bits stay the same, and onEventSelected casts them
    // back.
    block.recordMask = int32_t(mask);
}

void CExceptionHandling::onOK()
{
    if (!leavesOnOk())
        return;
    onSaveConfig();
    emit returnToMainPanel();
}

void CExceptionHandling::onApply()
{
    onSaveConfig();
}

// Holds a pointer to the builder, so no page is made until that is called.
ConfigPageRegistration abnormalityConfigPage()
{
    return {AbnormalityFunction, &CConfigPageRegistry::build<CExceptionHandling>, nullptr};
}
