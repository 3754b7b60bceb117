/*
 * Shows the device's version record with one label per value; the page has no store() of its own,
 * and OK just leaves. The constructor binds a shortened request and builds the labels, load()
 * turns the record's fields into text, and shownValues() lists the same eight labels.
 */
#include "csystemversion.h"

#include "cconfigpagelayout.h"
#include "cconfigpageregistry.h"
#include "cdeviceconfigwidget.h"
#include "systempages.h"

#include <QDateTime>
#include <QDebug>
#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QToolButton>

namespace {

// A request carries only the first 440 bytes of the record; the page reads nothing beyond.
constexpr int kRequestBytes = 440;

const char* const NAT_STATES[] = {
    QT_TRANSLATE_NOOP("CSystemVersion", "Disabled"),
    QT_TRANSLATE_NOOP("CSystemVersion", "Detecting DNS"),
    QT_TRANSLATE_NOOP("CSystemVersion", "Connecting"),
    QT_TRANSLATE_NOOP("CSystemVersion", "Connected"),
};

// The terminating zero may be missing when the text fills the field; qstrnlen() then stops at N,
// so a full char[4] gives four characters.
template <std::size_t N> QString latin1(const char (&field)[N])
{
    return QString::fromLatin1(field, qsizetype(qstrnlen(field, N)));
}

} // namespace

CSystemVersion::CSystemVersion(QWidget* parent) : CRecordPage(OVK_CFG_SYSTEM_VERSION, parent)
{
    // Serves only as the call's out parameter; load() gets the record as an argument.
    char* record = nullptr;
    bindConfigBuffer(OVK_CFG_SYSTEM_VERSION, &record, kRequestBytes);
    setObjectName(QStringLiteral("CSystemVersion"));
    resize(675, 509);
    auto* frame = new CConfigPageLayout(this);
    auto* grid = new QGridLayout;
    frame->addForm(grid);
    grid->setSpacing(6);
    const auto row = [this, grid](int at, const QString& caption, const char* name) {
        grid->addWidget(new QLabel(caption, this), at, 0);
        auto* value = new QLabel(this);
        // The values come from the device, and by default a QLabel would show text that looks like
        // markup as rich text.
        value->setTextFormat(Qt::PlainText);
        value->setObjectName(QLatin1String(name));
        grid->addWidget(value, at, 1);
        return value;
    };
    m_version = row(0, tr("Version"), "labelVersionInfo");
    m_cloudId = row(1, tr("Cloud ID"), "labelCloudID");
    m_buildTime = row(2, tr("Build Time"), "labelBuilTimeInfo");
    m_runStatus = row(3, tr("Run Status"), "labelRunStatusInfo");
    m_recordChannels = row(4, tr("Record Channels"), "labelRecordChansInfo");
    m_alarmIn = row(6, tr("Alarm In Channels"), "labelAlarmInChannels");
    m_alarmOut = row(7, tr("Alarm Out Channels"), "labelAlarmOutChannels");
    m_natStatus = row(8, tr("Nat Status"), "labelNatStatus");
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 4, 4);
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 9, 4);
    QToolButton* ok = frame->addCommand(tr("OK"));
    connect(ok, &QToolButton::clicked, this, &CSystemVersion::returnToMainPanel);
}

// The status indexes NAT_STATES, so both ends are checked first: 0 gives "Disabled", 3 gives
// "Connected", and -1 or 4 gives an empty text.
QString CSystemVersion::natStatusText(int32_t status)
{
    return status >= 0 && status < int32_t(std::size(NAT_STATES)) ? tr(NAT_STATES[status])
                                                                  : QString();
}

void CSystemVersion::load(const SYSTEM_VIRSION_INFO& record)
{
    qDebug() << "Update System Version";
    m_version->setText(latin1(record.softwareVersion));
    // Qt takes an invalid time beside a valid date as midnight: both must be valid.
    const QDate date(record.buildYear, record.buildMonth, record.buildDay);
    const QTime time(record.buildHour, record.buildMinute, record.buildSecond);
    m_buildTime->setText(date.isValid() && time.isValid()
                             ? QDateTime(date, time).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                             : QString());
    m_runStatus->setText(QString::number(record.runTime / 60));
    // Widened before the addition, so that two large 32-bit counts cannot overflow: 2147483647 + 1
    // shows as 2147483648.
    m_recordChannels->setText(
        QString::number(qint64(record.channelCountA) + qint64(record.channelCountB)));
    m_alarmIn->setText(QString::number(record.alarmInCount));
    m_alarmOut->setText(QString::number(record.alarmOutCount));
    // When the marker's first byte is zero, the serial of BoundDevice is shown in place of the
    // record's cloud id.
    m_cloudId->setText(
        record.cloudIdMarker[0] != '\0'
            ? CRecordBindings::readText(record.cloudId, sizeof record.cloudId)
            : CRecordBindings::readText(BoundDevice.serial, sizeof BoundDevice.serial));
    // Both texts go into one arg() call: with two calls in a row, a "%2" inside natDetail would be
    // taken for the second placeholder. A status outside the table leaves nothing after the slash.
    m_natStatus->setText(
        QStringLiteral("%1/%2").arg(latin1(record.natDetail), natStatusText(record.natStatus)));
}

QList<QWidget*> CSystemVersion::shownValues() const
{
    return {m_version,        m_cloudId, m_buildTime, m_runStatus,
            m_recordChannels, m_alarmIn, m_alarmOut,  m_natStatus};
}

ConfigPageRegistration versionConfigPage()
{
    return {VersionFunction, &CConfigPageRegistry::build<CSystemVersion>, nullptr};
}
