/*
 * Maps account names to folders in a process-wide map whose accesses all go through one mutex.
 */
#include "cremovedaccounts.h"

#include <QMap>
#include <mutex>

namespace {

std::mutex& removedLock()
{
    static std::mutex mutex;
    return mutex;
}

QMap<QByteArray, QString>& removedFolders()
{
    static QMap<QByteArray, QString> map;
    return map;
}

} // namespace

void CRemovedAccounts::note(const QByteArray& name, const QString& folder)
{
    std::lock_guard guard(removedLock());
    // insert() replaces the value of an existing key, which keeps the newest removal.
    removedFolders().insert(name, folder);
}

std::optional<QString> CRemovedAccounts::folderOf(const QByteArray& name)
{
    std::lock_guard guard(removedLock());
    const auto found = removedFolders().constFind(name);
    // A noted empty folder is returned as an empty text, distinct from no entry.
    if (found == removedFolders().cend())
        return std::nullopt;
    return *found;
}
