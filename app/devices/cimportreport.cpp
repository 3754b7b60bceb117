#include "cimportreport.h"

#include "cmodelmanager.h"
#include "ovkimportline.h"

namespace {

constexpr int kNamesShown = 5;

} // namespace

CImportReport::CImportReport(const CGlobalLogic::ImportCounts& counts) : m_counts(counts) {}

QString CImportReport::notes() const
{
    QMap<int, QStringList> named;
    for (const CGlobalLogic::ImportLine& line : m_counts.lines)
        named[line.outcome].append(line.name);
    // Up to five names, the rest counted.
    const auto names = [&](int outcome) {
        const QStringList& all = named.value(outcome);
        QStringList shown;
        for (const QString& name : all.mid(0, kNamesShown))
            shown.append(QStringLiteral("\"%1\"").arg(name));
        QString text = shown.join(QStringLiteral(", "));
        if (all.size() > kNamesShown)
            text += QLatin1Char(' ') + tr("and %1 more").arg(all.size() - kNamesShown);
        return text;
    };
    QStringList lines;
    if (named.contains(OVK_IMPORT_NAME_LISTED))
        lines.append(tr("Already in the device list: %1").arg(names(OVK_IMPORT_NAME_LISTED)));
    if (named.contains(OVK_IMPORT_NUMBER_LISTED))
        lines.append(tr("Their number is held by another device of the list: %1")
                         .arg(names(OVK_IMPORT_NUMBER_LISTED)));
    if (named.contains(OVK_IMPORT_NOT_AN_ENTRY))
        lines.append(
            tr("Lines that are not a device entry: %1").arg(named[OVK_IMPORT_NOT_AN_ENTRY].size()));
    if (named.contains(OVK_IMPORT_INCOMPLETE))
        lines.append(tr("Lines without a complete device entry (name, user name, address, "
                        "port): %1")
                         .arg(named[OVK_IMPORT_INCOMPLETE].size()));
    if (named.contains(OVK_IMPORT_REFUSED))
        lines.append(tr("Refused by the device list, which did not tell why: %1")
                         .arg(names(OVK_IMPORT_REFUSED)));
    // Lines the library counted but did not tell of, or told of by a reason unknown here.
    qsizetype told = 0;
    for (int outcome : {OVK_IMPORT_NAME_LISTED, OVK_IMPORT_NUMBER_LISTED, OVK_IMPORT_NOT_AN_ENTRY,
                        OVK_IMPORT_INCOMPLETE, OVK_IMPORT_REFUSED})
        told += named.value(outcome).size();
    if (m_counts.failed > told)
        lines.append(tr("Lines not imported for a reason that cannot be told: %1")
                         .arg(m_counts.failed - told));
    if (named.contains(OVK_IMPORT_IN_DEFAULT_GROUP))
        lines.append(
            tr("Their groups are not in your list, so \"%1\" shows them: %2")
                .arg(CModelManager::defaultGroupName(), names(OVK_IMPORT_IN_DEFAULT_GROUP)));
    return lines.join(QLatin1Char('\n'));
}
