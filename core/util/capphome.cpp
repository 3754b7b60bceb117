/*
 * Looks the folder up anew on each call and keeps nothing, so a change of ULP_HOME shows in the
 * next path.
 */
#include "capphome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString CAppHome::path()
{
    const QString fromEnvironment = qEnvironmentVariable("ULP_HOME");
    if (!fromEnvironment.isEmpty())
        return QDir::cleanPath(fromEnvironment);
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Dropping the last part turns /opt/x/app into /opt/x.
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget().section('/', 0, -2);
}

QString CAppHome::globalSettingsFile()
{
    return path() + QStringLiteral("/config.ini");
}
