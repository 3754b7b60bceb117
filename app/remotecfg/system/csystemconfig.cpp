/*
 * Shows a GENERAL_CONFIG_INFO record in a form and takes the edits back into it. The constructor
 * fills the lists that do not depend on the record; load() fills the language and video standard
 * lists from it. Standby time and the DST flag are tied to the record by bindings, while the other
 * fields pass through load() and store(). The two daylight-saving points have no widget here: a
 * dialog edits them, and the result goes straight into the record.
 */
#include "csystemconfig.h"

#include "cconfigpagelayout.h"
#include "cconfigpageregistry.h"
#include "cdeviceconfigwidget.h"
#include "cdstsettingdlg.h"
#include "devicetimetext.h"
#include "generalconfigtext.h"
#include "systempages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDebug>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimeEdit>
#include <QToolButton>

namespace {

constexpr int kListWidth = 120;

// The list position is the value exchanged with the record, so this table and the two below must
// keep their order: date format 1 is "MMDDYY", time format 0 is "24H" and disk action 1 is
// "OverWrite".
const char* const DATE_FORMATS[] = {
    QT_TRANSLATE_NOOP("CSystemConfig", "YYMMDD"),
    QT_TRANSLATE_NOOP("CSystemConfig", "MMDDYY"),
    QT_TRANSLATE_NOOP("CSystemConfig", "DDMMYY"),
};
const char* const TIME_FORMATS[] = {
    QT_TRANSLATE_NOOP("CSystemConfig", "24H"),
    QT_TRANSLATE_NOOP("CSystemConfig", "12H"),
};
const char* const DISK_FULL_ACTIONS[] = {
    QT_TRANSLATE_NOOP("CSystemConfig", "StopRecord"),
    QT_TRANSLATE_NOOP("CSystemConfig", "OverWrite"),
};

// findData() returns -1 for a value the list lacks, and setCurrentIndex(-1) then leaves the combo
// without a choice instead of with a wrong one.
void selectData(QComboBox* combo, int value)
{
    combo->setCurrentIndex(combo->findData(value));
}

} // namespace

CSystemConfig::CSystemConfig(QWidget* parent) : CRecordPage(OVK_CFG_GENERAL, parent)
{
    setObjectName(QStringLiteral("CSystemConfig"));
    resize(855, 504);
    auto* frame = new CConfigPageLayout(this);
    auto* grid = new QGridLayout;
    frame->addForm(grid);
    grid->setVerticalSpacing(15);

    m_timeZoneLabel = new QLabel(tr("TimeZone"), this);
    m_timeZoneLabel->setObjectName(QStringLiteral("labelTimeZone"));
    grid->addWidget(m_timeZoneLabel, 0, 0);
    m_timeZone = new QComboBox(this);
    m_timeZone->setObjectName(QStringLiteral("comboBoxTimeZone"));
    grid->addWidget(m_timeZone, 0, 1, 1, 3);

    auto* timeLabel = new QLabel(tr("System Time"), this);
    timeLabel->setObjectName(QStringLiteral("label_2"));
    grid->addWidget(timeLabel, 1, 0);
    m_date = new QDateEdit(this);
    m_date->setObjectName(QStringLiteral("dateEditDate"));
    // Digits only: the platform's month names would not follow the program's language.
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    grid->addWidget(m_date, 1, 1);
    m_time = new QTimeEdit(this);
    m_time->setObjectName(QStringLiteral("timeEditTime"));
    grid->addWidget(m_time, 1, 2);
    m_dst = new QCheckBox(tr("DST"), this);
    m_dst->setObjectName(QStringLiteral("checkBoxDST"));
    grid->addWidget(m_dst, 1, 3);
    m_dstSetting = new QToolButton(this);
    m_dstSetting->setObjectName(QStringLiteral("toolButtonDSTSetting"));
    m_dstSetting->setText(tr("Setting"));
    grid->addWidget(m_dstSetting, 1, 4);

    m_dateFormat = addCombo(grid, 2, tr("Date Format"), "label_3", "comboBoxDateFormat");
    m_dateSeparator = addCombo(grid, 3, tr("Date Separator"), "label_4", "comboBoxDateSeparator");
    m_timeFormat = addCombo(grid, 4, tr("Time Format"), "label_5", "comboBoxTimeFormat");
    m_language = addCombo(grid, 5, tr("Language"), "label_6", "comboBoxLanguage");
    m_diskFull =
        addCombo(grid, 6, tr("Operation When Disk Full"), "label_7", "comboBoxOprWhenDiskFull");
    m_videoStandard = addCombo(grid, 7, tr("Video Standard"), "label_8", "comboBoxVideoStandard");

    auto* standbyLabel = new QLabel(tr("Standby Time"), this);
    standbyLabel->setObjectName(QStringLiteral("label_9"));
    grid->addWidget(standbyLabel, 8, 0);
    m_standby = new QLineEdit(this);
    m_standby->setObjectName(QStringLiteral("lineEditStandbyTime"));
    m_standby->setMaximumWidth(kListWidth);
    grid->addWidget(m_standby, 8, 1);
    auto* minutes = new QLabel(tr("Minutes"), this);
    minutes->setObjectName(QStringLiteral("label_10"));
    grid->addWidget(minutes, 8, 2);

    // Rows 0 to 8 and columns 0 to 4 hold the form; the empty row 9 and column 5 take the spare
    // space and keep the fields together.
    grid->setRowStretch(9, 1);
    grid->setColumnStretch(5, 1);
    QToolButton* apply = frame->addCommand(tr("Apply"));
    QToolButton* ok = frame->addCommand(tr("OK"));
    QToolButton* cancel = frame->addCommand(tr("Cancel"));

    for (const char* text : DATE_FORMATS)
        m_dateFormat->addItem(tr(text));
    for (const char* separator : DATE_SEPARATORS)
        m_dateSeparator->addItem(QLatin1String(separator));
    for (const char* text : TIME_FORMATS)
        m_timeFormat->addItem(tr(text));
    for (const char* text : DISK_FULL_ACTIONS)
        m_diskFull->addItem(tr(text));
    for (const TimeZoneItem& zone : timeZoneItems())
        m_timeZone->addItem(tr(zone.text), zone.value);

    // Standby time is bound with the limits 0 and 60. Neither load() nor store() moves this field
    // or the DST box, as the bindings hold both.
    bindings().integer(m_standby, record().standbyMinutes, 0, 60);
    fieldChecks().number(m_standby, standbyLabel->text());
    bindings().flag(m_dst, record().dstEnabled);

    connect(ok, &QToolButton::clicked, this, &CSystemConfig::onOK);
    connect(cancel, &QToolButton::clicked, this, &CSystemConfig::returnToMainPanel);
    connect(apply, &QToolButton::clicked, this, &CSystemConfig::onApply);
    connect(m_dstSetting, &QToolButton::clicked, this, &CSystemConfig::onBtnDstSetting);
    connect(m_dst, &QCheckBox::stateChanged, this, &CSystemConfig::onEnableDst);
}

// Puts a caption in column 0 and an empty list in column 1 of the row, both owned by the page; the
// caller fills the list.
QComboBox* CSystemConfig::addCombo(QGridLayout* grid, int row, const QString& caption,
                                   const char* label, const char* name)
{
    auto* text = new QLabel(caption, this);
    text->setObjectName(QLatin1String(label));
    grid->addWidget(text, row, 0);
    auto* combo = new QComboBox(this);
    combo->setObjectName(QLatin1String(name));
    combo->setMaximumWidth(kListWidth);
    grid->addWidget(combo, row, 1);
    return combo;
}

void CSystemConfig::load(const GENERAL_CONFIG_INFO& record)
{
    qDebug() << "updateSystemConfig";
    // The zone row shows only when the first flag is set and the second is clear: 1, 0 shows it,
    // while 1, 1 and 0, 0 hide it.
    const bool zoneShown = record.timeZoneFlags[0] != 0 && record.timeZoneFlags[1] == 0;
    m_timeZone->setHidden(!zoneShown);
    m_timeZoneLabel->setHidden(!zoneShown);
    // Selected even when hidden, because store() reads the list either way.
    selectData(m_timeZone, timeZoneValue(record.timeZoneBias));
    // Set directly and not left to onEnableDst(): stateChanged comes only on a change, so a record
    // with DST off would leave an already clear box silent and the button enabled.
    m_dstSetting->setEnabled(record.dstEnabled != 0);
    // Qt's date and time editors ignore an invalid value, so such a record leaves what they showed
    // before, and store() then writes that.
    m_date->setDate(QDate(record.sysYear, record.sysMonth, record.sysDay));
    m_time->setTime(QTime(record.sysHour, record.sysMinute, record.sysSecond));
    CRecordBindings::showIndex(m_dateFormat, record.dateFormat);
    CRecordBindings::showIndex(m_dateSeparator, record.dateSeparator);
    CRecordBindings::showIndex(m_timeFormat, record.timeFormat);

    // Emptied first, as each load would otherwise add the languages again. The language number
    // goes in as item data because it need not equal the position: with 0, 2 and 5 offered,
    // language 5 sits at position 2.
    m_language->clear();
    for (int index : offeredLanguages(record))
        m_language->addItem(tr(languageIdentifiers()[size_t(index)]), index);
    selectData(m_language, record.language);

    CRecordBindings::showIndex(m_diskFull, record.diskFullAction);
    m_videoStandard->clear();
    // A name without a translation shows as the device sent it.
    for (const QString& name : videoStandardNames(record))
        m_videoStandard->addItem(tr(name.toUtf8().constData()));
    CRecordBindings::showIndex(m_videoStandard, record.videoStandard);
}

void CSystemConfig::store(GENERAL_CONFIG_INFO& record)
{
    // Without a choice the record keeps its bias; currentData() would be empty then, and toInt()
    // would make it 0.
    if (CRecordBindings::pickedIndex(m_timeZone))
        record.timeZoneBias = timeZoneBias(m_timeZone->currentData().toInt());
    const QDate date = m_date->date();
    record.sysYear = date.year();
    record.sysMonth = date.month();
    record.sysDay = date.day();
    const QTime time = m_time->time();
    record.sysHour = time.hour();
    record.sysMinute = time.minute();
    record.sysSecond = time.second();
    CRecordBindings::storeIndex(m_dateFormat, record.dateFormat);
    CRecordBindings::storeIndex(m_dateSeparator, record.dateSeparator);
    CRecordBindings::storeIndex(m_timeFormat, record.timeFormat);
    // Taken from the item data, unlike the lists around it, since the position is not the language
    // number.
    CRecordBindings::storeData(m_language, record.language);
    CRecordBindings::storeIndex(m_diskFull, record.diskFullAction);
    CRecordBindings::storeIndex(m_videoStandard, record.videoStandard);
}

void CSystemConfig::onEnableDst(int state)
{
    m_dstSetting->setEnabled(state == Qt::Checked);
}

// The points are edited in the buffer and reach the device with the next save.
void CSystemConfig::onBtnDstSetting()
{
    if (!saveAllowed())
        return;
    GENERAL_CONFIG_INFO& general = record();
    // Both points get the year held in the record, which can differ from the one in m_date until
    // store() has run.
    general.dstEnd.year = general.sysYear;
    general.dstBegin.year = general.sysYear;
    CDSTSettingDlg dialog;
    dialog.setDstTimes(&general.dstBegin, &general.dstEnd);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // getDstTimes() hands out the dialog's points and not its widgets, so the widgets have to be
    // read first.
    dialog.onSaveConfig();
    dialog.getDstTimes(&general.dstBegin, &general.dstEnd);
}

void CSystemConfig::onOK()
{
    if (!leavesOnOk())
        return;
    onApply();
    emit returnToMainPanel();
}

void CSystemConfig::onApply()
{
    onSaveConfig();
}

// Pairs SystemFunction with the builder of this page. The null stands where
// toolManagerConfigPage() gives a function that connects its page to the window.
ConfigPageRegistration systemConfigPage()
{
    return {SystemFunction, &CConfigPageRegistry::build<CSystemConfig>, nullptr};
}
