/*
 * Keeps one desktop file in the user's autostart folder. read, set and remove all start from
 * filePath, so the application name has to be set before the first call and stay the same. read
 * returns the Exec text still escaped, in the form programCommand builds.
 */
#include "cautostartentry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>

namespace {

const QString kGroup = QStringLiteral("[Desktop Entry]");
const QString kExec = QStringLiteral("Exec=");

} // namespace

QString CAutoStartEntry::filePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/") + QCoreApplication::applicationName() +
           QStringLiteral(".desktop");
}

// Inside quotes an Exec argument escapes '"', '`', '$' and '\'; the file's string values then
// escape every '\' once more.
QString CAutoStartEntry::programCommand()
{
    QString quoted(QLatin1Char('"'));
    for (const QChar c : QCoreApplication::applicationFilePath()) {
        if (QStringLiteral("\"`$\\").contains(c))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted += QLatin1Char('"');
    // Also doubles the backslashes just added: a $ in the path becomes \$ and then \\$, and a
    // single backslash ends up as four.
    return quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
}

QString CAutoStartEntry::read()
{
    QFile file(filePath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QTextStream in(&file);
    bool inGroup = false;
    QString line;
    while (in.readLineInto(&line)) {
        // Each bracketed header opens or closes the group, so an Exec line of another section is
        // passed over.
        if (line.startsWith(QLatin1Char('[')))
            inGroup = line == kGroup;
        else if (inGroup && line.startsWith(kExec))
            return line.mid(kExec.size());
    }
    return QString();
}

bool CAutoStartEntry::set(const QString& command)
{
    const QString path = filePath();
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    // The old entry is replaced only at commit, so a failed write leaves it whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&file);
    out << kGroup << '\n'
        << "Type=Application\n"
        << "Name=" << QCoreApplication::applicationName() << '\n'
        << kExec << command << '\n'
        << "X-GNOME-Autostart-enabled=true\n";
    // The stream buffers its text, which must reach the file before commit.
    out.flush();
    return file.commit();
}

bool CAutoStartEntry::remove()
{
    const QString path = filePath();
    return !QFileInfo::exists(path) || QFile::remove(path);
}
