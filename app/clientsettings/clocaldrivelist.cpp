/*
 * Filters the mounted volumes down to ready, writable ones on a /dev/ device and adds the home
 * folder, each path ending in a slash.
 */
#include "clocaldrivelist.h"

#include <QDir>
#include <QStorageInfo>

namespace {

QString withSlash(const QString& path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

} // namespace

QStringList CLocalDriveList::drives() const
{
    QStringList list;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        // Memory and kernel file systems have no block device behind them.
        const bool real = volume.device().startsWith("/dev/");
        if (volume.isValid() && volume.isReady() && !volume.isReadOnly() && real)
            list.append(withSlash(volume.rootPath()));
    }
    list.append(withSlash(QDir::homePath()));
    // A volume mounted exactly at the home folder is added by both steps; the first copy stays.
    list.removeDuplicates();
    return list;
}
