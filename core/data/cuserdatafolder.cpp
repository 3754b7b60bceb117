#include "cuserdatafolder.h"

#include <QDir>
#include <mutex>

namespace {

std::mutex g_mutex;
QString g_folder;

} // namespace

QString CUserDataFolder::path()
{
    std::lock_guard lock(g_mutex);
    return g_folder;
}

void CUserDataFolder::set(const QString& folder)
{
    QString cleaned = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
    std::lock_guard lock(g_mutex);
    g_folder = cleaned;
}

QString CUserDataFolder::fileIn(const QString& fileName)
{
    const QString folder = path();
    if (folder.isEmpty() || folder == QLatin1String("/"))
        return {};
    return folder + QLatin1Char('/') + fileName;
}
