/*
 * Reads and writes the library's keys in the settings file and holds the folder paths in memory.
 * loadConfig() fills the members and passes the record settings on to their own store; the setters
 * change memory only, and saveConfig() brings the folders to the file. One mutex guards the
 * members and another the file, and the two are never held together. The file's place is worked
 * out anew at each access, so it follows the current user folder.
 */
#include "clibraryconfig.h"

#include "capphome.h"
#include "crecordsettingsstore.h"
#include "cuserdatafolder.h"

#include <QDir>
#include <QSettings>

namespace {

// File access is serialised so that two writers never interleave their read-modify-write.
std::mutex g_fileMutex;

QString folderOfFile()
{
    const QString userFolder = CUserDataFolder::path();
    return userFolder.isEmpty() ? CAppHome::path() : userFolder;
}

QString defaultFolder(const QString& base, const QString& name)
{
    const QString folder = base + QLatin1Char('/') + name;
    QDir().mkpath(folder);
    return folder;
}

} // namespace

CLibraryConfig& CLibraryConfig::instance()
{
    // Never deleted, so code that runs while static objects are being destroyed can still use it.
    static CLibraryConfig* config = new CLibraryConfig;
    return *config;
}

QString CLibraryConfig::filePath()
{
    return folderOfFile() + QLatin1Char('/') + QLatin1String(kFileName);
}

bool CLibraryConfig::loadConfig()
{
    // Taken once, so that the settings and the default folders created below come from the same
    // place even if the user folder changes meanwhile.
    const QString base = folderOfFile();
    QString capture;
    QString download;
    OVK_RecordSettings record;
    {
        std::lock_guard fileLock(g_fileMutex);
        QSettings file(base + QLatin1Char('/') + QLatin1String(kFileName), QSettings::IniFormat);
        capture = file.value(QStringLiteral("Path/CapturePath")).toString();
        download = file.value(QStringLiteral("Path/DownloadPath")).toString();
        // The second argument is the value used when the key is missing: a new file gives no
        // cover, 0 for LeaveSpace and 30 for PackageTime.
        record.IsCover = file.value(QStringLiteral("Record/IsCover"), false).toBool();
        record.LeaveSpace = file.value(QStringLiteral("Record/LeaveSpace"), 0).toInt();
        record.PackageTime = file.value(QStringLiteral("Record/PackageTime"), 30).toInt();
        const QStringList disks = file.value(QStringLiteral("Record/Disks")).toStringList();
        // The record holds disks as bytes in the local 8-bit encoding; saveRecordSettings()
        // decodes them the same way, and the two must stay a pair.
        for (const QString& disk : disks)
            record.Disks.push_back(disk.toLocal8Bit().toStdString());
    }
    // A default is not written to the file here; it gets there with the next saveConfig(), which
    // writes whatever the members hold.
    if (capture.isEmpty())
        capture = defaultFolder(base, QStringLiteral("pictures"));
    if (download.isEmpty())
        download = defaultFolder(base, QStringLiteral("downloads"));
    {
        std::lock_guard lock(m_mutex);
        m_capturePath = capture;
        m_downloadPath = download;
    }
    // Called with both locks released, so the other store may take its own locks freely.
    CRecordSettingsStore::instance().setSettings(record);
    return true;
}

bool CLibraryConfig::saveConfig()
{
    QString capture;
    QString download;
    QString recordFolder;
    {
        // The members are copied out first, so that getters and setters do not wait for the disk.
        std::lock_guard lock(m_mutex);
        capture = m_capturePath;
        download = m_downloadPath;
        recordFolder = m_recordPath;
    }
    std::lock_guard fileLock(g_fileMutex);
    // QSettings changes only the keys set here and keeps the rest of the file, which the program's
    // own keys depend on.
    QSettings file(filePath(), QSettings::IniFormat);
    file.setValue(QStringLiteral("Path/CapturePath"), capture);
    file.setValue(QStringLiteral("Path/RecordPath"), recordFolder);
    file.setValue(QStringLiteral("Path/DownloadPath"), download);
    file.sync();
    return true;
}

void CLibraryConfig::saveRecordSettings(const OVK_RecordSettings& settings)
{
    QStringList disks;
    for (const std::string& disk : settings.Disks)
        disks.append(QString::fromLocal8Bit(disk.data(), qsizetype(disk.size())));
    std::lock_guard fileLock(g_fileMutex);
    QSettings file(filePath(), QSettings::IniFormat);
    file.setValue(QStringLiteral("Record/IsCover"), settings.IsCover);
    file.setValue(QStringLiteral("Record/LeaveSpace"), settings.LeaveSpace);
    file.setValue(QStringLiteral("Record/PackageTime"), settings.PackageTime);
    file.setValue(QStringLiteral("Record/Disks"), disks);
    file.sync();
}

QString CLibraryConfig::capturePath()
{
    std::lock_guard lock(m_mutex);
    return m_capturePath;
}

// Lasts only until the next loadConfig() unless saveConfig() is called.
void CLibraryConfig::setCapturePath(const QString& folder)
{
    std::lock_guard lock(m_mutex);
    m_capturePath = folder;
}

QString CLibraryConfig::downloadPath()
{
    std::lock_guard lock(m_mutex);
    return m_downloadPath;
}

void CLibraryConfig::setDownloadPath(const QString& folder)
{
    std::lock_guard lock(m_mutex);
    m_downloadPath = folder;
}

QString CLibraryConfig::recordPath()
{
    std::lock_guard lock(m_mutex);
    return m_recordPath;
}

void CLibraryConfig::setRecordPath(const QString& folder)
{
    std::lock_guard lock(m_mutex);
    m_recordPath = folder;
}
