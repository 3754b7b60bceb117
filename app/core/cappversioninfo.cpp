/*
 * Reads the program's version record and runs a thread that asks the library at intervals for a
 * newer version. run() counts passes and calls checkUpdate(), which leaves the found flag and the
 * offered text for runUpdate(); that hands the text to the updater program and ends the loop. The
 * text is shared under m_offerMutex, the two flags are atomic. stop() is final for an object:
 * nothing sets m_running again.
 */
#include "cappversioninfo.h"

#include "capphome.h"
#include "cappresources.h"
#include "capptiming.h"
#include "cgloballogic.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <cstring>

namespace {

CAppVersionInfo* g_versionInfo = nullptr;

constexpr int kVersionField = 32;
constexpr int kUpdateTextOffset = 32;
constexpr int kUpdateTextField = 128;

QString homeFile(const char* name)
{
    return CAppHome::path() + QLatin1Char('/') + QLatin1String(name);
}

// A text field of the answer, up to its first NUL or its end.
QByteArray fieldText(const char* field, size_t size)
{
    return QByteArray(field, qsizetype(strnlen(field, size)));
}

} // namespace

CAppVersionInfo* CAppVersionInfo::instance()
{
    if (!g_versionInfo) {
        g_versionInfo = new CAppVersionInfo();
        g_versionInfo->start();
    }
    return g_versionInfo;
}

// Must come before CGlobalLogic::destroyInstance(): a check that ran afterwards would call
// CGlobalLogic::instance() and make a new gateway.
void CAppVersionInfo::stopChecker()
{
    if (g_versionInfo)
        g_versionInfo->stop();
}

void CAppVersionInfo::resetForTest()
{
    delete g_versionInfo;
    g_versionInfo = nullptr;
}

// Waits out the pass under way, so it can take one sleep of updatePassMs plus a running check.
void CAppVersionInfo::stop()
{
    m_running = false;
    wait();
}

CAppVersionInfo::~CAppVersionInfo()
{
    // A QThread must not be destroyed while it runs, and run() uses members of this class, so the
    // thread ends first.
    stop();
}

CAppVersionInfo::CAppVersionInfo()
    : m_own(readVersionFile(CAppResources::path(QStringLiteral("version.txt")))),
      m_hasVersionFile(QFile::exists(CAppResources::path(QStringLiteral("version.txt"))))
{}

AppVersionRecord CAppVersionInfo::readVersionFile(const QString& path)
{
    const QSettings file(path, QSettings::IniFormat);
    AppVersionRecord record;
    record.versionText = file.value(QStringLiteral("info/version")).toString();
    QStringList parts = record.versionText.split(QLatin1Char('.'));
    // "V2.20.1.4.7" gives 2, 20, 1, 4, 7; a part that is no number reads as 0. Fewer than five
    // parts leave every number at 0, while versionText keeps what was read.
    if (parts.size() >= 5) {
        if (parts[0].startsWith(QLatin1Char('V')))
            parts[0].remove(0, 1);
        for (size_t i = 0; i < record.version.size(); ++i)
            record.version[i] = parts[int(i)].toUInt(nullptr, 10);
    }
    record.releaseDate = QDateTime::fromString(
        file.value(QStringLiteral("info/releasedate")).toString(), QStringLiteral("yyyyMMdd"));
    record.email = file.value(QStringLiteral("info/email")).toString();
    record.homepage = file.value(QStringLiteral("info/homepage")).toString();
    record.updatable = file.value(QStringLiteral("info/updatable"), false).toBool();
    record.appName = file.value(QStringLiteral("info/appname")).toString();
    return record;
}

QByteArray CAppVersionInfo::requestText(const AppVersionRecord& record)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(int(record.version[0]) - 1)
        .arg(20)
        .arg(record.version[2])
        .arg(record.version[3])
        .toLatin1();
}

QString CAppVersionInfo::updaterPath()
{
    const QSettings settings(CAppHome::globalSettingsFile(), QSettings::IniFormat);
    return settings.value(QStringLiteral("Programs/Updater"), homeFile("Pemrick")).toString();
}

bool CAppVersionInfo::checkUpdate()
{
    char buffer[kRequestSize] = {};
    const QByteArray request = requestText(m_own);
    // At most 31 bytes go into the zeroed 32-byte field, so a NUL always ends it.
    std::memcpy(buffer, request.constData(), size_t(qMin(request.size(), kVersionField - 1)));
    const bool found = CGlobalLogic::instance()->checkAppUpdate(buffer);
    m_updateFound = found;
    {
        std::lock_guard lock(m_offerMutex);
        m_offeredText =
            QString::fromLocal8Bit(fieldText(buffer + kUpdateTextOffset, kUpdateTextField));
    }
    return found;
}

bool CAppVersionInfo::runUpdate()
{
    if (!m_updateFound)
        return false;
    qDebug() << "start run update";
    const QString updates = CAppHome::path() + QStringLiteral("/updates/");
    QDir().mkdir(updates);
    QString offered;
    {
        std::lock_guard lock(m_offerMutex);
        offered = m_offeredText;
    }
    const bool started = QProcess::startDetached(
        updaterPath(), {offered, updates, QCoreApplication::applicationName(), CAppHome::path()});
    m_updateFound = false;
    m_running = false;
    emit appUpdated(false);
    return started;
}

void CAppVersionInfo::run()
{
    const CAppTiming& timing = CAppTiming::instance();
    int counter = timing.updateCounterStart;
    while (m_running) {
        // With the usual values the eleventh pass checks, about one second after the start; then
        // the counter runs from 0 and a check comes about every ten minutes.
        if (counter++ == timing.updateCheckAt) {
            if (checkUpdate() && m_own.updatable)
                emit appUpdated(true);
            counter = 0;
        }
        QThread::msleep(unsigned(timing.updatePassMs));
    }
}
