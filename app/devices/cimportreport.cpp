#include "cimportreport.h"

#include "cgloballogic.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

namespace {

constexpr int kNamesShown = 5;

// An entry's line names its columns, ID and GroupID before Name; the name is a quoted text
// with its inner apostrophes doubled.
const QRegularExpression& entryName()
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^insert into Devices\(ID,GroupID,Name,.*\) values\(-?\d*,-?\d*,'((?:[^']|'')*)',)"));
    return pattern;
}

} // namespace

// The library takes the lines in order and refuses a name its store holds, also one an earlier
// line of the same dump brought in.
CImportReport::CImportReport(const QString& folder, const QStringList& listed)
{
    QFile file(QDir(folder).filePath(QStringLiteral("devices.backup")));
    if (folder.isEmpty() || !file.open(QIODevice::ReadOnly))
        return;
    QSet<QString> names(listed.begin(), listed.end());
    QTextStream stream(&file);
    stream.setEncoding(QStringConverter::System);
    while (!stream.atEnd()) {
        const QRegularExpressionMatch entry = entryName().match(stream.readLine());
        if (!entry.hasMatch())
            continue;
        const QString name = entry.captured(1).replace(QStringLiteral("''"), QStringLiteral("'"));
        if (names.contains(name))
            m_held.append(name);
        else
            names.insert(name);
    }
}

QString CImportReport::reasons(int skipped) const
{
    QStringList lines;
    const int held = int(qMin<qsizetype>(m_held.size(), skipped));
    if (held > 0) {
        QStringList shown = m_held.mid(0, qMin(held, kNamesShown));
        for (QString& name : shown)
            name = QStringLiteral("\"%1\"").arg(name);
        QString text = tr("Already in the device list: %1").arg(shown.join(QStringLiteral(", ")));
        if (held > kNamesShown)
            text += QLatin1Char(' ') + tr("and %1 more").arg(held - kNamesShown);
        lines.append(text);
    }
    if (skipped > held)
        lines.append(tr("Lines without a complete device entry (name, user name, address, "
                        "port): %1")
                         .arg(skipped - held));
    return lines.join(QLatin1Char('\n'));
}

QStringList CImportReport::listedNames()
{
    QStringList names;
    OVK_DeviceInfo device;
    for (int found = CGlobalLogic::instance()->getFirstDevice(&device); found > 0;
         found = CGlobalLogic::instance()->getNextDevice(&device))
        names.append(QString::fromLocal8Bit(device.Name));
    return names;
}
