/*
 * Edits one channel's snapshot record: the mode, the pre-snap picture count and the weekly
 * schedule. The constructor builds the form and ties the count box and the schedule editor to
 * fields inside record(), so both work on that one object. load shows the record, a change of day
 * or mode writes into it only while saveAllowed() holds, and Apply and OK go through onSaveConfig.
 * The manual and closed modes disable the schedule rows.
 */
#include "csnapconfig.h"

#include "cconfigpagelayout.h"
#include "cconfigpageregistry.h"
#include "cdeviceconfigwidget.h"
#include "cnumberrange.h"
#include "cweekschedule.h"
#include "scheduleformrows.h"
#include "storagepages.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kCountWidth = 80;
// What the box takes while typing: a second digit always takes the count past 3, which then
// becomes 3.
constexpr int kLongestTypedCount = 99;
constexpr int kFewestPictures = 1;
constexpr int kMostPictures = 3;

// A day's position in the list is its index in the schedule table, Sunday being 0, and the item
// after Saturday has to be the all-days one, because its index is CWeekSchedule::kAllDays. The
// texts are translated on each call, so a page gets the language in force when it is built.
ScheduleTexts snapScheduleTexts()
{
    return {CSnapConfig::tr("Week"),
            {CSnapConfig::tr("Sunday"), CSnapConfig::tr("Monday"), CSnapConfig::tr("Tuesday"),
             CSnapConfig::tr("Wednesday"), CSnapConfig::tr("Thursday"), CSnapConfig::tr("Friday"),
             CSnapConfig::tr("Saturday"), CSnapConfig::tr("All days")},
            CSnapConfig::tr("General"),
            CSnapConfig::tr("Detect"),
            CSnapConfig::tr("Alarm"),
            {CSnapConfig::tr("TimeSection1"), CSnapConfig::tr("TimeSection2"),
             CSnapConfig::tr("TimeSection3"), CSnapConfig::tr("TimeSection4"),
             CSnapConfig::tr("TimeSection5"), CSnapConfig::tr("TimeSection6")}};
}

} // namespace

CSnapConfig::CSnapConfig(QWidget* parent, std::function<QDate()> today)
    : CRecordPage(OVK_CFG_SNAPSHOT, parent), m_today(std::move(today))
{
    setObjectName(QStringLiteral("CSnapConfig"));
    auto* frame = new CConfigPageLayout(this);
    auto* page = new QVBoxLayout;
    frame->addForm(page);

    auto* count = new QHBoxLayout;
    m_preSnap = named(new QLineEdit(this), "lineEditPreRecord");
    m_preSnap->setMaximumWidth(kCountWidth);
    const QString preSnapName = tr("Pre Snap");
    count->addWidget(new QLabel(preSnapName, this));
    count->addWidget(m_preSnap);
    count->addWidget(new QLabel(tr("Pictures"), this));
    count->addStretch();
    page->addLayout(count);

    const ScheduleModeRadios modes =
        addModeRow(this, page, tr("Mode"), tr("Auto"), tr("Manual"), tr("Close"));
    m_auto = modes.autoMode;
    m_manual = modes.manual;
    m_closed = modes.closed;
    for (QRadioButton* radio : {m_auto, m_manual, m_closed})
        connect(radio, &QRadioButton::clicked, this, &CSnapConfig::onModeChanged);

    // The editor keeps references to these two members and writes through them, so record() has to
    // stay the same object for as long as the page lives.
    SDK_SnapshotConfig& r = record();
    m_schedule = new CWeekSchedule(snapScheduleTexts(), r.schedule, r.sectionTypes, this);
    page->addWidget(m_schedule);
    page->addStretch();

    QToolButton* apply = frame->addCommand(tr("Apply"));
    QToolButton* ok = frame->addCommand(tr("OK"));
    QToolButton* cancel = frame->addCommand(tr("Cancel"));
    connect(ok, &QToolButton::clicked, this, &CSnapConfig::onOK);
    connect(cancel, &QToolButton::clicked, this, &CSnapConfig::returnToMainPanel);
    connect(apply, &QToolButton::clicked, this, &CSnapConfig::onApply);

    bindings().integer(m_preSnap, r.preSnapCount, 0, kLongestTypedCount);
    fieldChecks().number(m_preSnap, preSnapName, kFewestPictures, kMostPictures);
    // A record's count shows corrected; a typed one is corrected at the keystroke, and told. The
    // box can still be emptied and typed over.
    CNumberRange::of(m_preSnap)->correctTo(kFewestPictures, kMostPictures);
}

void CSnapConfig::load(const SDK_SnapshotConfig& record)
{
    m_schedule->load(m_today());
    // A mode outside the three known values leaves the radios and the rows' enabled state as they
    // were.
    switch (record.snapshotMode) {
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
    default:
        break;
    }
    // Only the operator's picks switch days; the load's own selection is none.
    connect(m_schedule->week(), &QComboBox::currentIndexChanged, this, &CSnapConfig::onWeekChanged,
            Qt::UniqueConnection);
}

void CSnapConfig::store(SDK_SnapshotConfig&)
{
    // The parameter is not needed: the editor writes its rows through the references it got in the
    // constructor.
    m_schedule->store();
}

void CSnapConfig::onWeekChanged(int index)
{
    // When saving is not allowed the picked day still shows, but edits to the day being left are
    // dropped.
    m_schedule->switchDay(index, saveAllowed());
}

// The mode goes into the record at once, not only with the next save.
void CSnapConfig::onModeChanged()
{
    // sender() is set only in a call made through a signal; a direct call gets null here and
    // counts as the closed mode.
    const QObject* radio = sender();
    const ScheduleMode mode = radio == m_auto     ? ScheduleAuto
                              : radio == m_manual ? ScheduleManual
                                                  : ScheduleClosed;
    m_schedule->enableSections(mode == ScheduleAuto);
    if (saveAllowed())
        record().snapshotMode = mode;
}

void CSnapConfig::onApply()
{
    onSaveConfig();
}

void CSnapConfig::onOK()
{
    // onApply returns no result, so the decision to leave is made before it; on false there is
    // neither a save nor a return to the main panel.
    if (!leavesOnOk())
        return;
    onApply();
    emit returnToMainPanel();
}

// A section of the schedule that ends before it starts stops the save, as a field does.
bool CSnapConfig::inputAcceptable()
{
    // The schedule is judged only after the base checks pass, so a refused field keeps the
    // schedule's own message from appearing as well.
    return CRecordPage::inputAcceptable() && m_schedule->ordered(BoundDevice.channel);
}

ConfigPageRegistration snapConfigPage()
{
    return {SnapScheduleFunction, &CConfigPageRegistry::build<CSnapConfig>, nullptr};
}
