#include "caccountfolder.h"

#include "capphome.h"
#include "cdatacenter.h"
#include "clibraryconfig.h"
#include "cuserdatafolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <optional>

namespace {

// The place inside the new folder, or nothing when the text names no place inside the old one.
std::optional<QString> followed(const QString& text, const QString& oldFolder,
                                const QString& newFolder)
{
    if (text.isEmpty())
        return std::nullopt;
    const QString cleaned = QDir::cleanPath(text);
    if (cleaned == oldFolder)
        return newFolder;
    if (cleaned.startsWith(oldFolder + QLatin1Char('/')))
        return newFolder + cleaned.mid(oldFolder.size());
    return std::nullopt;
}

// What a folder holds besides the map pictures.
QStringList movable(const QString& folder)
{
    QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    entries.removeAll(QLatin1String(CAccountFolder::kMapPictures));
    return entries;
}

bool moveEntries(const QString& source, const QString& target)
{
    if (!QDir().mkpath(target))
        return false;
    bool moved = true;
    for (const QString& entry : movable(source))
        moved &=
            QDir().rename(source + QLatin1Char('/') + entry, target + QLatin1Char('/') + entry);
    // An emptied folder goes; one that keeps map pictures stays.
    QDir().rmdir(source);
    return moved;
}

QString freeName(const QString& base)
{
    QString candidate = base;
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = base + QStringLiteral(" (%1)").arg(n);
    return candidate;
}

} // namespace

QString CAccountFolder::of(const QByteArray& name)
{
    const QString home = CAppHome::path();
    if (home.isEmpty() || !CDataCenter::isSafeUserName(name.constData()))
        return {};
    return QDir::cleanPath(home + QStringLiteral("/data/users/") + QString::fromLocal8Bit(name));
}

bool CAccountFolder::inUse(const QByteArray& name)
{
    const QString current = CUserDataFolder::path();
    return !current.isEmpty() && QFileInfo(current).fileName() == QString::fromLocal8Bit(name);
}

bool CAccountFolder::rename(const QByteArray& oldName, const QByteArray& newName)
{
    const QString source = of(oldName);
    const QString target = of(newName);
    if (source.isEmpty() || target.isEmpty())
        return false;
    if (source == target || movable(source).isEmpty())
        return true;
    if (!movable(target).isEmpty() || !moveEntries(source, target))
        return false;
    followFolder(target + QLatin1Char('/') + QLatin1String(CLibraryConfig::kFileName), source,
                 target);
    return true;
}

QString CAccountFolder::putAside(const QByteArray& name)
{
    const QString source = of(name);
    if (source.isEmpty() || movable(source).isEmpty())
        return {};
    const QString removed =
        QDir::cleanPath(CAppHome::path() + QLatin1Char('/') + QLatin1String(kRemovedFolder));
    const QString target =
        freeName(removed + QLatin1Char('/') + QString::fromLocal8Bit(name) + QLatin1Char(' ') +
                 QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh.mm.ss")));
    if (!moveEntries(source, target))
        return {};
    // The store's own side files go with it.
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(target + QLatin1Char('/') + QLatin1String(kDeviceList) +
                      QLatin1String(suffix));
    followFolder(target + QLatin1Char('/') + QLatin1String(CLibraryConfig::kFileName), source,
                 target);
    return target;
}

void CAccountFolder::followFolder(const QString& settingsFile, const QString& oldFolder,
                                  const QString& newFolder)
{
    if (!QFileInfo(settingsFile).isFile())
        return;
    const QString from = QDir::cleanPath(oldFolder);
    const QString to = QDir::cleanPath(newFolder);
    QSettings file(settingsFile, QSettings::IniFormat);
    for (const QString& key : file.allKeys()) {
        const QVariant value = file.value(key);
        if (value.typeId() == QMetaType::QStringList) {
            QStringList texts = value.toStringList();
            bool changed = false;
            for (QString& text : texts) {
                if (const std::optional<QString> moved = followed(text, from, to)) {
                    text = *moved;
                    changed = true;
                }
            }
            if (changed)
                file.setValue(key, texts);
        } else if (value.typeId() == QMetaType::QString) {
            if (const std::optional<QString> moved = followed(value.toString(), from, to))
                file.setValue(key, *moved);
        }
    }
    file.sync();
}
