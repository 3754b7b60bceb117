#include "cuserdatafolder.h"

#include <QDir>
#include <mutex>

namespace {

std::mutex g_folderMutex;
QString g_folder;

} // namespace

QString CUserDataFolder::path()
{
    std::lock_guard lock(g_folderMutex);
    // Handed out unshared: a login replaces the folder while store threads still build file
    // names from their copies, and a shared text's last reference would then be dropped inside
    // Qt, where the thread checker cannot follow it.
    return QString(g_folder.constData(), g_folder.size());
}

void CUserDataFolder::set(const QString& folder)
{
    QString cleaned = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
    // Made before it is handed out: a store thread may open its file the moment it is set.
    if (!cleaned.isEmpty())
        QDir().mkpath(cleaned);
    std::lock_guard lock(g_folderMutex);
    g_folder = cleaned;
}

QString CUserDataFolder::fileIn(const QString& fileName)
{
    const QString folder = path();
    if (folder.isEmpty() || folder == QLatin1String("/"))
        return {};
    return folder + QLatin1Char('/') + fileName;
}
