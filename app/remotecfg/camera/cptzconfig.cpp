/*
 * Builds the form for one channel's serial PTZ settings and moves the values between its widgets
 * and the record. load() picks the bound channel's entry, lists the protocol names that the record
 * itself carries and selects the stored values; store() writes the picks back into an entry of the
 * same channel. Both find it through boundEntry(), and holdsEntry() is the test that there is one.
 * Apply hands over to onSaveConfig(), and OK does the same before it asks for the main panel.
 */
#include "cptzconfig.h"

#include "camerapages.h"
#include "cconfigpagelayout.h"
#include "cconfigpageregistry.h"
#include "cdeviceconfigwidget.h"
#include "cnumberrange.h"
#include "fancymessagebox.h"

#include <QComboBox>
#include <QDebug>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSpacerItem>
#include <QToolButton>
#include <algorithm>
#include <iterator>

namespace {

// load() turns a stored rate into its position here, so 9600 shows as index 3. store() reads the
// number back from the item's text, which must therefore stay a plain decimal.
const int BAUD_RATES[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
// The position is the stored value: load() shows entry->parity as an index with no offset, so
// reordering the names would change what gets written.
const char* const PARITIES[] = {
    QT_TRANSLATE_NOOP("CPTZConfig", "None"), QT_TRANSLATE_NOOP("CPTZConfig", "Odd"),
    QT_TRANSLATE_NOOP("CPTZConfig", "Even"), QT_TRANSLATE_NOOP("CPTZConfig", "Mark"),
    QT_TRANSLATE_NOOP("CPTZConfig", "Space")};
constexpr int kFieldWidth = 100;
// Room for a sign and three digits, as in "-255".
constexpr int kAddressLength = 4;
constexpr int kHighestAddress = 255;
// Item 0 of the data bits means 5, so a stored 8 shows as index 3.
constexpr int kFirstDataBits = 5;
constexpr int kFirstStopBits = 1;

// Reads a fixed field that may fill all N bytes without a terminator; the length stops at the
// first null or at N.
template <std::size_t N> QString latin1(const char (&field)[N])
{
    return QString::fromLatin1(field, qsizetype(qstrnlen(field, N)));
}

} // namespace

CPTZConfig::CPTZConfig(QWidget* parent) : CRecordPage(OVK_CFG_PTZ, parent)
{
    setObjectName(QStringLiteral("CPTZConfig"));
    resize(739, 398);
    auto* frame = new CConfigPageLayout(this);
    auto* grid = new QGridLayout;
    frame->addForm(grid);
    grid->setSpacing(6);
    grid->setVerticalSpacing(15);
    const auto field = [this, grid](int row, const QString& caption, QWidget* widget,
                                    const char* name) {
        grid->addWidget(new QLabel(caption, this), row, 0, 1, 2);
        widget->setObjectName(QLatin1String(name));
        widget->setFixedWidth(kFieldWidth);
        grid->addWidget(widget, row, 2);
    };
    m_protocol = new QComboBox(this);
    field(0, tr("Protocol"), m_protocol, "comboBoxProtocol");
    m_address = new QLineEdit(this);
    m_address->setMaxLength(kAddressLength);
    m_address->setContextMenuPolicy(Qt::NoContextMenu);
    // Digits and a sign only: the range rule below brings any number into range, but text
    // that is no number would go to the device as address 0.
    m_address->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]+")), m_address));
    const QString addressName = tr("Address");
    field(1, addressName, m_address, "lineEditAddress");
    fieldChecks().number(m_address, addressName, 0, kHighestAddress);
    // A record's address shows corrected; a typed one is corrected at the keystroke, and told.
    CNumberRange::of(m_address)->correctTo(1, kHighestAddress);
    m_baudRate = new QComboBox(this);
    field(2, tr("Baud Rate"), m_baudRate, "comboBoxBaudRate");
    m_dataBits = new QComboBox(this);
    field(3, tr("Data Bits"), m_dataBits, "comboBoxDataBits");
    m_stopBits = new QComboBox(this);
    field(4, tr("Stop Bits"), m_stopBits, "comboBoxStopBits");
    m_parity = new QComboBox(this);
    field(5, tr("Parity"), m_parity, "comboBoxPartity");
    // The two expanding spacers take up the spare width and height, which keeps the fields
    // together at the top left.
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 2, 3);
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 7, 7);

    QToolButton* apply = frame->addCommand(tr("Apply"));
    QToolButton* ok = frame->addCommand(tr("OK"));
    QToolButton* cancel = frame->addCommand(tr("Cancel"));

    for (int rate : BAUD_RATES)
        m_baudRate->addItem(QString::number(rate));
    for (const char* bits : {"5", "6", "7", "8"})
        m_dataBits->addItem(QLatin1String(bits));
    for (const char* bits : {"1", "2"})
        m_stopBits->addItem(QLatin1String(bits));
    for (const char* parity : PARITIES)
        m_parity->addItem(tr(parity));

    connect(ok, &QToolButton::clicked, this, &CPTZConfig::onOK);
    connect(apply, &QToolButton::clicked, this, &CPTZConfig::onApply);
    // Connected signal to signal, so leaving by Cancel runs neither onApply() nor store().
    connect(cancel, &QToolButton::clicked, this, &CPTZConfig::returnToMainPanel);
}

// The pointer leads into the given record, so a write through it changes that record in place. A
// negative channel gives null as well.
PtzChannelEntry* CPTZConfig::boundEntry(PTZ_CONFIG_INFO& record)
{
    const int32_t channel = BoundDevice.channel;
    return channel >= 0 && channel < int32_t(std::size(record.channels)) ? &record.channels[channel]
                                                                         : nullptr;
}

void CPTZConfig::load(const PTZ_CONFIG_INFO&)
{
    qDebug() << "Update PTZ Config";
    PtzChannelEntry* entry = boundEntry(record());
    // The widgets keep what they showed before, since nothing has been cleared yet.
    if (!entry) {
        FancyMessageBox::showMessage(resultTip(OVK_CFG_PTZ, false, -1));
        return;
    }
    const PTZ_CONFIG_INFO& r = record();
    m_protocol->clear();
    const QString stored = latin1(entry->protocolName);
    // The count comes with the record, so it is held to the array: -1 lists nothing, and a count
    // above the array's size stops at its last name.
    const int count =
        int(std::clamp<int32_t>(r.protocolCount, 0, int32_t(std::size(r.protocolNames))));
    // Stays -1, no selection, when the stored name is not in the list. Of two equal names the
    // later one is selected.
    int selected = -1;
    for (int i = 0; i < count; ++i) {
        const QString name = latin1(r.protocolNames[i]);
        m_protocol->addItem(name);
        if (name == stored)
            selected = i;
    }
    m_protocol->setCurrentIndex(selected);
    // As typed: an address out of range shows corrected.
    m_address->setText(QString::number(entry->ptzAddress));
    // A rate outside the list shows as no selection instead of a neighbouring rate.
    const auto baud = std::find(std::begin(BAUD_RATES), std::end(BAUD_RATES), entry->baudRate);
    m_baudRate->setCurrentIndex(baud == std::end(BAUD_RATES) ? -1
                                                             : int(baud - std::begin(BAUD_RATES)));
    // Widened before the subtraction so that a small value cannot wrap around: a stored 0 gives
    // -5, not a huge index.
    CRecordBindings::showIndex(m_dataBits, qlonglong(entry->dataBits) - kFirstDataBits);
    CRecordBindings::showIndex(m_stopBits, qlonglong(entry->stopBits) - kFirstStopBits);
    CRecordBindings::showIndex(m_parity, entry->parity);
}

// Changes the bound channel's entry and leaves the others as they were read. The entry has to
// exist, so holdsEntry() must have returned true first.
void CPTZConfig::store(PTZ_CONFIG_INFO& record)
{
    PtzChannelEntry* entry = boundEntry(record);
    if (CRecordBindings::pickedIndex(m_protocol))
        CRecordBindings::writeText(m_protocol->currentText(), entry->protocolName,
                                   sizeof entry->protocolName);
    entry->ptzAddress = m_address->text().toInt();
    if (CRecordBindings::pickedIndex(m_baudRate))
        entry->baudRate = m_baudRate->currentText().toInt();
    CRecordBindings::storeIndex(m_dataBits, entry->dataBits, kFirstDataBits);
    CRecordBindings::storeIndex(m_stopBits, entry->stopBits, kFirstStopBits);
    CRecordBindings::storeIndex(m_parity, entry->parity);
}

// Words the tip as a failed save, while load() reports the same lack of an entry as a failed read.
bool CPTZConfig::holdsEntry()
{
    if (boundEntry(record()))
        return true;
    FancyMessageBox::showMessage(resultTip(OVK_CFG_PTZ, true, -1));
    return false;
}

// When leavesOnOk() refuses, the page stays open and nothing is sent. onApply() returns no result,
// so the panel comes back whatever the save comes to.
void CPTZConfig::onOK()
{
    if (!leavesOnOk())
        return;
    onApply();
    emit returnToMainPanel();
}

void CPTZConfig::onApply()
{
    onSaveConfig();
}

// The null last field means that the page has no extra signals to relay.
ConfigPageRegistration ptzConfigPage()
{
    return {PtzFunction, &CConfigPageRegistry::build<CPTZConfig>, nullptr};
}
