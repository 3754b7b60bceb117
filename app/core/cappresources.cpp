/*
 * Finds the program's files by name, asking the file system anew on each call, so a file put into
 * the home folder later is picked up without a restart.
 */
#include "cappresources.h"

#include "capphome.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// What the program shows or plays; without version.txt it only offers no update.
const char* const kShownFolders[] = {"skin", "sound", "translations"};

// While this is empty, programFolder() asks Qt, which needs the application object to exist.
QString g_programFolder;

QString programFolder()
{
    return g_programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : g_programFolder;
}

} // namespace

QString CAppResources::path(const QString& name)
{
    const QString home = CAppHome::path() + QLatin1Char('/') + name;
    if (QFileInfo::exists(home))
        return home;
    // Returned without checking that it exists, which is why missing() tests the result again.
    return programFolder() + QLatin1Char('/') + name;
}

QStringList CAppResources::missing()
{
    QStringList missing;
    for (const char* name : kShownFolders) {
        if (!QFileInfo::exists(path(QLatin1String(name))))
            missing << QLatin1String(name);
    }
    return missing;
}

void CAppResources::setProgramFolder(const QString& folder)
{
    g_programFolder = folder;
}
