/*
 * Lets the operator set each alarm output to one of three modes through a grid of radio buttons.
 * load() fills the grid from a record and store() reads it back into one. The "All" radios and the
 * single ones drive each other through their toggled signals: applyToAll() works from an "All"
 * radio to the outputs, followRows() the other way, and the exchange ends because setChecked()
 * emits nothing when the state stays the same. shownOutputs() bounds both directions as well as
 * loading and storing, so hidden outputs are neither counted nor written.
 */
#include "calarmoutputconfig.h"

#include "alarmpages.h"
#include "cconfigpagelayout.h"
#include "cconfigpageregistry.h"
#include "cdeviceconfigwidget.h"
#include "cfieldnames.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpacerItem>
#include <QToolButton>
#include <algorithm>

namespace {

// Columns 0 and 1 hold the row titles and the "All" radios, so output 1 stands in column 2 and
// output 8 in column 9.
constexpr int kFirstOutputColumn = 2;

QLabel* gridLabel(const QString& text, const QString& name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

} // namespace

CAlarmOutputConfig::CAlarmOutputConfig(QWidget* parent) : CRecordPage(OVK_CFG_ALARM_OUT, parent)
{
    setObjectName(QStringLiteral("CAlarmOutputConfig"));
    resize(617, 324);
    auto* frame = new CConfigPageLayout(this);
    auto* grid = new QGridLayout;
    frame->addForm(grid);
    grid->setHorizontalSpacing(20);
    grid->setVerticalSpacing(15);
    grid->addWidget(gridLabel(tr("AlarmMode"), QStringLiteral("labelAlarmMode"), this), 0, 0);
    m_allLabel = gridLabel(tr("All"), QStringLiteral("labelAll"), this);
    grid->addWidget(m_allLabel, 0, 1);
    grid->addWidget(gridLabel(tr("Auto"), QStringLiteral("labelAuto"), this), 1, 0);
    grid->addWidget(gridLabel(tr("Manual"), QStringLiteral("labelManual"), this), 2, 0);
    grid->addWidget(gridLabel(tr("Closed"), QStringLiteral("labelClosed"), this), 3, 0);
    grid->addWidget(gridLabel(tr("Status"), QStringLiteral("labelStatus"), this), 4, 0);
    // Row 0 is the heading, so a mode's row is its enum value plus one: Auto 1, Manual 2, Closed
    // 3.
    for (int mode = 0; mode < ModeCount; ++mode) {
        auto* all = new QRadioButton(this);
        all->setObjectName(QStringLiteral("radioButton0_%1").arg(mode + 1));
        // Each "All" radio is checked and cleared by itself and by its rule.
        all->setAutoExclusive(false);
        grid->addWidget(all, mode + 1, 1);
        m_all[size_t(mode)] = all;
    }
    for (int n = 0; n < kOutputs; ++n) {
        const int column = kFirstOutputColumn + n;
        m_numbers[size_t(n)] = gridLabel(
            QString::number(n + 1),
            n == 0 ? QStringLiteral("label") : QStringLiteral("label_%1").arg(n + 1), this);
        grid->addWidget(m_numbers[size_t(n)], 0, column);
        // The output radios share this page as parent, and Qt would let only one of them be
        // checked at a time. A group for each output limits the exclusion to its own three modes.
        m_rows[size_t(n)] = new QButtonGroup(this);
        for (int mode = 0; mode < ModeCount; ++mode) {
            auto* radio = new QRadioButton(this);
            radio->setObjectName(QStringLiteral("radioButton%1_%2").arg(n + 1).arg(mode + 1));
            m_rows[size_t(n)]->addButton(radio);
            grid->addWidget(radio, mode + 1, column);
            m_modes[size_t(mode)][size_t(n)] = radio;
        }
        auto* status = new QCheckBox(this);
        status->setObjectName(QStringLiteral("checkBox%1").arg(n + 1));
        // It shows the status the device reports; nothing is written from it.
        status->setEnabled(false);
        grid->addWidget(status, 4, column);
        m_status[size_t(n)] = status;
    }
    // The two spacers take up the spare width and height, which keeps the radios together at the
    // top left.
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding), 0, 11);
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 5, 0);
    QToolButton* apply = frame->addCommand(tr("Apply"));
    QToolButton* ok = frame->addCommand(tr("OK"));
    QToolButton* cancel = frame->addCommand(tr("Cancel"));
    CFieldNames::byRowAndHeading(grid);

    connect(apply, &QToolButton::clicked, this, &CAlarmOutputConfig::onApply);
    connect(ok, &QToolButton::clicked, this, &CAlarmOutputConfig::onOK);
    // Cancel is tied straight to the signal, so it leaves the page without a call to
    // onSaveConfig().
    connect(cancel, &QToolButton::clicked, this, &CAlarmOutputConfig::returnToMainPanel);
    connect(m_all[Auto], &QRadioButton::toggled, this, &CAlarmOutputConfig::onAutoAllToggled);
    connect(m_all[Manual], &QRadioButton::toggled, this, &CAlarmOutputConfig::onManualAllToggled);
    connect(m_all[Closed], &QRadioButton::toggled, this, &CAlarmOutputConfig::onCloseAllToggled);
    for (int n = 0; n < kOutputs; ++n) {
        connect(m_modes[Auto][size_t(n)], &QRadioButton::toggled, this,
                &CAlarmOutputConfig::onAutoBtnToggled);
        connect(m_modes[Manual][size_t(n)], &QRadioButton::toggled, this,
                &CAlarmOutputConfig::onManualBtnToggled);
        connect(m_modes[Closed][size_t(n)], &QRadioButton::toggled, this,
                &CAlarmOutputConfig::onCloseBtnToggled);
    }
}

// A record of no output or more than eight changes nothing and leaves the page covered.
void CAlarmOutputConfig::onUpdateConfig(int code, long device, int channel)
{
    const int count = record().outputCount;
    // The count matters only for this page's own code; other codes go on to the base class
    // whatever the record holds.
    if (code == configCode() && (count < 1 || count > kOutputs))
        return;
    CRecordPage::onUpdateConfig(code, device, channel);
}

int CAlarmOutputConfig::shownOutputs() const
{
    // A count outside 1 to 8 gives 0 and is not clipped: 9 yields no output, not eight. This keeps
    // the loops that use it inside the eight-element arrays.
    const int count = record().outputCount;
    return count >= 1 && count <= kOutputs ? count : 0;
}

void CAlarmOutputConfig::load(const ALARM_OUT_CONFIG_INFO& record)
{
    const int count = shownOutputs();
    // The "All" column goes by the device's number of outputs, the single columns by the record's
    // count. With one output it would only repeat that output's own radios.
    const bool allShown = BoundDevice.alarmOutputs > 1;
    m_allLabel->setVisible(allShown);
    for (QRadioButton* all : m_all)
        all->setVisible(allShown);
    for (int n = 0; n < kOutputs; ++n) {
        const bool shown = n < count;
        for (const auto& mode : m_modes)
            mode[size_t(n)]->setVisible(shown);
        m_status[size_t(n)]->setVisible(shown);
        m_numbers[size_t(n)]->setVisible(shown);
    }
    // Checking a radio emits toggled, so followRows() brings the "All" radios into line while the
    // record loads.
    for (int n = 0; n < count; ++n) {
        const AlarmOutEntry& entry = record.outputs[n];
        // Another mode value leaves the row as it was.
        if (entry.mode >= Auto && entry.mode < ModeCount)
            m_modes[size_t(entry.mode)][size_t(n)]->setChecked(true);
        m_status[size_t(n)]->setChecked(entry.status != 0);
    }
}

void CAlarmOutputConfig::store(ALARM_OUT_CONFIG_INFO& record)
{
    for (int n = 0; n < shownOutputs(); ++n) {
        AlarmOutEntry& entry = record.outputs[n];
        // An output with none of its radios checked is stored as Auto.
        if (m_modes[Manual][size_t(n)]->isChecked())
            entry.mode = Manual;
        else if (m_modes[Closed][size_t(n)]->isChecked())
            entry.mode = Closed;
        else
            entry.mode = Auto;
        // The field is cleared whatever the box shows, so a status the device reported does not
        // stay in the record.
        entry.status = 0;
    }
}

void CAlarmOutputConfig::onApply()
{
    onSaveConfig();
}

void CAlarmOutputConfig::onOK()
{
    onApply();
    emit returnToMainPanel();
}

void CAlarmOutputConfig::applyToAll(Mode mode, bool checked)
{
    // followRows() clears an "All" radio when one output leaves the mode. The other outputs must
    // keep theirs then, so clearing does nothing here.
    if (!checked)
        return;
    // With three outputs on Manual, choosing "All" Auto clears that radio and checks it again on
    // the way: after output 1 followRows() still finds two missing, after output 3 none. The
    // nested call this causes finds every output already set and ends there.
    for (int n = 0; n < shownOutputs(); ++n)
        m_modes[size_t(mode)][size_t(n)]->setChecked(true);
    for (int other = 0; other < ModeCount; ++other) {
        if (other != mode)
            m_all[size_t(other)]->setChecked(false);
    }
}

void CAlarmOutputConfig::followRows(Mode mode)
{
    const int count = shownOutputs();
    const auto& rows = m_modes[size_t(mode)];
    // Only the first count radios are asked, since those of hidden outputs may keep an older
    // state.
    const bool every = std::all_of(rows.begin(), rows.begin() + count,
                                   [](QRadioButton* r) { return r->isChecked(); });
    m_all[size_t(mode)]->setChecked(every);
}

void CAlarmOutputConfig::onAutoAllToggled(bool checked)
{
    applyToAll(Auto, checked);
}

void CAlarmOutputConfig::onManualAllToggled(bool checked)
{
    applyToAll(Manual, checked);
}

void CAlarmOutputConfig::onCloseAllToggled(bool checked)
{
    applyToAll(Closed, checked);
}

// The argument is not needed: a radio gained and a radio lost both call for a fresh look at the
// shown outputs.
void CAlarmOutputConfig::onAutoBtnToggled(bool)
{
    followRows(Auto);
}

void CAlarmOutputConfig::onManualBtnToggled(bool)
{
    followRows(Manual);
}

void CAlarmOutputConfig::onCloseBtnToggled(bool)
{
    followRows(Closed);
}

ConfigPageRegistration alarmOutputConfigPage()
{
    return {AlarmOutputFunction, &CConfigPageRegistry::build<CAlarmOutputConfig>, nullptr};
}
