#include "cimportreport.h"

#include "cmodelmanager.h"
#include "ovkimportline.h"

namespace {

// Longer lists end in a count, so the message keeps its size.
constexpr int kNamesShown = 5;

} // namespace

CImportReport::CImportReport(const CGlobalLogic::ImportCounts& counts) : m_counts(counts) {}

QString CImportReport::counts() const
{
    return tr("Devices imported: %1, already in the list: %2, failed: %3")
        .arg(m_counts.imported)
        .arg(m_counts.listed)
        .arg(m_counts.failed);
}

QString CImportReport::notes() const
{
    QMap<int, QList<CGlobalLogic::ImportLine>> told;
    for (const CGlobalLogic::ImportLine& line : m_counts.lines)
        told[line.outcome].append(line);
    const auto shortened = [](const QStringList& all) {
        QString text = all.mid(0, kNamesShown).join(QStringLiteral(", "));
        if (all.size() > kNamesShown)
            text += QLatin1Char(' ') + tr("and %1 more").arg(all.size() - kNamesShown);
        return text;
    };
    const auto names = [&](std::initializer_list<int> outcomes) {
        QStringList all;
        for (int outcome : outcomes)
            for (const CGlobalLogic::ImportLine& line : told.value(outcome))
                all.append(QStringLiteral("\"%1\"").arg(line.name));
        return shortened(all);
    };
    // A left-out line by its number, and its name where it has one.
    const auto lines = [&](int outcome) {
        QStringList all;
        for (const CGlobalLogic::ImportLine& line : told.value(outcome))
            all.append(line.name.isEmpty() ? tr("line %1").arg(line.line)
                                           : tr("line %1 (\"%2\")").arg(line.line).arg(line.name));
        return shortened(all);
    };
    QStringList text;
    if (told.contains(OVK_IMPORT_ADDED) || told.contains(OVK_IMPORT_IN_DEFAULT_GROUP))
        text.append(tr("Added: %1").arg(names({OVK_IMPORT_ADDED, OVK_IMPORT_IN_DEFAULT_GROUP})));
    if (told.contains(OVK_IMPORT_NAME_LISTED))
        text.append(tr("Already in the device list: %1").arg(names({OVK_IMPORT_NAME_LISTED})));
    if (told.contains(OVK_IMPORT_NUMBER_LISTED))
        text.append(tr("Their number is held by another device of the list: %1")
                        .arg(names({OVK_IMPORT_NUMBER_LISTED})));
    if (told.contains(OVK_IMPORT_NOT_AN_ENTRY))
        text.append(
            tr("Lines that are not a device entry: %1").arg(lines(OVK_IMPORT_NOT_AN_ENTRY)));
    if (told.contains(OVK_IMPORT_INCOMPLETE))
        text.append(tr("Lines without a complete device entry (name, user name, address, "
                       "port): %1")
                        .arg(lines(OVK_IMPORT_INCOMPLETE)));
    if (told.contains(OVK_IMPORT_REFUSED))
        text.append(tr("Refused by the device list, which did not tell why: %1")
                        .arg(names({OVK_IMPORT_REFUSED})));
    // Lines the library counted but did not tell of, or told of by a reason unknown here.
    qsizetype toldFailed = 0;
    for (int outcome : {OVK_IMPORT_NUMBER_LISTED, OVK_IMPORT_NOT_AN_ENTRY, OVK_IMPORT_INCOMPLETE,
                        OVK_IMPORT_REFUSED})
        toldFailed += told.value(outcome).size();
    if (m_counts.failed > toldFailed)
        text.append(tr("Lines not imported for a reason that cannot be told: %1")
                        .arg(m_counts.failed - toldFailed));
    if (told.contains(OVK_IMPORT_IN_DEFAULT_GROUP))
        text.append(
            tr("Their groups are not in your list, so \"%1\" shows them: %2")
                .arg(CModelManager::defaultGroupName(), names({OVK_IMPORT_IN_DEFAULT_GROUP})));
    return text.join(QLatin1Char('\n'));
}
