/*
 * Decides whether an account's folder can take a new name, and renames it, using the paths
 * CAppSettings builds.
 */
#include "cuserfolder.h"

#include "cappsettings.h"

#include <QDir>
#include <QFileInfo>

namespace CUserFolder {

bool canTake(const QString& oldName, const QString& newName)
{
    if (oldName == newName)
        return true;
    // An empty path means the name cannot serve as a folder.
    const QString target = CAppSettings::userDirectory(newName);
    return !target.isEmpty() && !QFileInfo::exists(target);
}

void move(const QString& oldName, const QString& newName)
{
    const QString source = CAppSettings::userDirectory(oldName);
    const QString target = CAppSettings::userDirectory(newName);
    // An account without a folder has nothing to move.
    if (oldName != newName && !source.isEmpty() && !target.isEmpty() && QFileInfo(source).isDir())
        QDir().rename(source, target);
}

} // namespace CUserFolder
