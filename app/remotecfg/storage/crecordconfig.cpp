/*
 * Edits the recording settings of a channel: switches, lengths, mode and a weekly schedule. Simple
 * values are bound to the record, while the schedule widget works on the record's arrays and is
 * driven through load(), store() and day changes. A picked mode is written to the record straight
 * away. Apply and OK check the record length before they pass to the common save, which also has
 * inputAcceptable() to consult for the fields and the schedule.
 */
#include "crecordconfig.h"

#include "cconfigpagelayout.h"
#include "cconfigpageregistry.h"
#include "cdeviceconfigwidget.h"
#include "cweekschedule.h"
#include "fancymessagebox.h"
#include "scheduleformrows.h"
#include "storagepages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kLengthWidth = 80;
// The binding takes 0 to 120, but recordLengthGiven() refuses 0 for Apply and OK, which leaves 1
// to 120.
constexpr int kLongestRecordMinutes = 120;
constexpr int kLongestPreRecordSeconds = 30;

// The texts are matched by position: the week label, eight day entries from Sunday to "All days",
// the three recording types, then six time sections. Changing the order puts texts in the wrong
// places without a compile error.
ScheduleTexts recordScheduleTexts()
{
    return {CRecordConfig::tr("Week"),
            {CRecordConfig::tr("Sunday"), CRecordConfig::tr("Monday"), CRecordConfig::tr("Tuesday"),
             CRecordConfig::tr("Wednesday"), CRecordConfig::tr("Thursday"),
             CRecordConfig::tr("Friday"), CRecordConfig::tr("Saturday"),
             CRecordConfig::tr("All days")},
            CRecordConfig::tr("General"),
            CRecordConfig::tr("Detect"),
            CRecordConfig::tr("Alarm"),
            {CRecordConfig::tr("TimeSection1"), CRecordConfig::tr("TimeSection2"),
             CRecordConfig::tr("TimeSection3"), CRecordConfig::tr("TimeSection4"),
             CRecordConfig::tr("TimeSection5"), CRecordConfig::tr("TimeSection6")}};
}

} // namespace

// The date comes from a callable, so the page does not depend on the clock itself. It must not be
// empty: load() calls it each time, and an empty std::function throws.
CRecordConfig::CRecordConfig(QWidget* parent, std::function<QDate()> today)
    : CRecordPage(OVK_CFG_RECORD, parent), m_today(std::move(today))
{
    setObjectName(QStringLiteral("CRecordConfig"));
    auto* frame = new CConfigPageLayout(this);
    auto* page = new QVBoxLayout;
    frame->addForm(page);

    auto* switches = new QHBoxLayout;
    auto* redundancy = named(new QCheckBox(tr("Redundancy"), this), "checkBoxEnableReduce");
    m_sd = named(new QCheckBox(tr("SD"), this), "checkBoxEnableSD");
    m_usb = named(new QCheckBox(tr("USB"), this), "checkBoxEnableUSB");
    switches->addWidget(redundancy);
    switches->addWidget(m_sd);
    switches->addWidget(m_usb);
    switches->addStretch();
    page->addLayout(switches);

    auto* numbers = new QGridLayout;
    m_recordLength = named(new QLineEdit(this), "lineEditRecordLen");
    auto* preRecord = named(new QLineEdit(this), "lineEditPreRecord");
    m_recordLength->setMaximumWidth(kLengthWidth);
    preRecord->setMaximumWidth(kLengthWidth);
    const QString lengthName = tr("RecordLen");
    const QString preRecordName = tr("PreRecord");
    numbers->addWidget(new QLabel(lengthName, this), 0, 0);
    numbers->addWidget(m_recordLength, 0, 1);
    numbers->addWidget(new QLabel(tr("Minute"), this), 0, 2);
    numbers->addWidget(new QLabel(preRecordName, this), 1, 0);
    numbers->addWidget(preRecord, 1, 1);
    numbers->addWidget(new QLabel(tr("Second"), this), 1, 2);
    numbers->setColumnStretch(3, 1);
    page->addLayout(numbers);

    const ScheduleModeRadios modes =
        addModeRow(this, page, tr("Mode"), tr("Auto"), tr("Manual"), tr("Close"));
    m_auto = modes.autoMode;
    m_manual = modes.manual;
    m_closed = modes.closed;
    // clicked is sent for the operator's picks but not for setChecked(), so showing a record in
    // load() does not write a mode back.
    for (QRadioButton* radio : {m_auto, m_manual, m_closed})
        connect(radio, &QRadioButton::clicked, this, &CRecordConfig::onModeChanged);

    // A reference, not a copy: the schedule and the bindings below have to work on the page's own
    // record.
    RECORDSETTING_CONFIG& r = record();
    m_schedule = new CWeekSchedule(recordScheduleTexts(), r.schedule, r.sectionTypes, this);
    page->addWidget(m_schedule);
    page->addStretch();

    QToolButton* apply = frame->addCommand(tr("Apply"));
    QToolButton* ok = frame->addCommand(tr("OK"));
    QToolButton* cancel = frame->addCommand(tr("Cancel"));
    connect(ok, &QToolButton::clicked, this, &CRecordConfig::onOK);
    connect(cancel, &QToolButton::clicked, this, &CRecordConfig::returnToMainPanel);
    connect(apply, &QToolButton::clicked, this, &CRecordConfig::onApply);

    bindings().flag(redundancy, r.redundancy);
    bindings().flag(m_sd, r.sdEnabled);
    bindings().flag(m_usb, r.usbEnabled);
    bindings().integer(m_recordLength, r.recordLengthMinutes, 0, kLongestRecordMinutes);
    bindings().integer(preRecord, r.preRecordSeconds, 0, kLongestPreRecordSeconds);
    fieldChecks().number(m_recordLength, lengthName);
    fieldChecks().number(preRecord, preRecordName);
}

// Runs for every record shown. Qt::UniqueConnection keeps the connection at the end single;
// without it, each further load would add one more call of onWeekChanged() per day change.
void CRecordConfig::load(const RECORDSETTING_CONFIG& record)
{
    m_schedule->setAlarmShown(record.hasAlarmType != 0);
    m_sd->setVisible(record.hasSd != 0);
    m_usb->setVisible(record.hasUsb != 0);
    m_schedule->load(m_today());
    // The sections are enabled here directly because setChecked() does not reach onModeChanged().
    // Only the automatic mode uses them.
    switch (record.recordMode) {
    case ScheduleClosed:
        m_closed->setChecked(true);
        m_schedule->enableSections(false);
        break;
    case ScheduleManual:
        m_manual->setChecked(true);
        m_schedule->enableSections(false);
        break;
    case ScheduleAuto:
        m_auto->setChecked(true);
        m_schedule->enableSections(true);
        break;
    // An unknown mode leaves the radio buttons and sections as they were, and the record keeps its
    // value.
    default:
        break;
    }
    // Only the operator's picks switch days; the load's own selection is none.
    connect(m_schedule->week(), &QComboBox::currentIndexChanged, this,
            &CRecordConfig::onWeekChanged, Qt::UniqueConnection);
}

void CRecordConfig::store(RECORDSETTING_CONFIG&)
{
    // The parameter is not needed: the schedule was given the record's arrays when it was built.
    m_schedule->store();
}

void CRecordConfig::onWeekChanged(int index)
{
    m_schedule->switchDay(index, saveAllowed());
}

// The mode goes into the record at once, not only with the next save.
void CRecordConfig::onModeChanged()
{
    // sender() is set only while a signal is being delivered. Called directly, this slot would get
    // null and choose ScheduleClosed.
    const QObject* radio = sender();
    const ScheduleMode mode = radio == m_auto     ? ScheduleAuto
                              : radio == m_manual ? ScheduleManual
                                                  : ScheduleClosed;
    m_schedule->enableSections(mode == ScheduleAuto);
    // Without this permission the buttons and sections still change, but the record keeps its
    // mode.
    if (saveAllowed())
        record().recordMode = mode;
}

bool CRecordConfig::recordLengthGiven() const
{
    // toInt() gives 0 for a blank or unreadable text, so "" and "0" are both refused while "15"
    // passes.
    if (m_recordLength->text().toInt() > 0)
        return true;
    FancyMessageBox::showMessage(tr("record length can't empty"), m_recordLength);
    return false;
}

// A page without a record of the bound channel tells why it sends nothing before it judges
// its fields.
void CRecordConfig::onApply()
{
    // If saving is not allowed, the length is not judged and onSaveConfig() is still called. If it
    // is allowed, a missing length shows its message and ends here.
    if (!saveAllowed() || recordLengthGiven())
        onSaveConfig();
}

void CRecordConfig::onOK()
{
    // A missing length keeps the page open before leavesOnOk() is even asked.
    if ((saveAllowed() && !recordLengthGiven()) || !leavesOnOk())
        return;
    // Goes through the length check once more, then saves; the page is left only afterwards.
    onApply();
    emit returnToMainPanel();
}

// A section of the schedule that ends before it starts stops the save, as a field does.
bool CRecordConfig::inputAcceptable()
{
    // The schedule is asked only when the fields have passed.
    return CRecordPage::inputAcceptable() && m_schedule->ordered(BoundDevice.channel);
}

ConfigPageRegistration recordConfigPage()
{
    return {RecordScheduleFunction, &CConfigPageRegistry::build<CRecordConfig>, nullptr};
}
