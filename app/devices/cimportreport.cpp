/*
 * Turns the outcome of an import into text for the operator. The totals come straight from the
 * stored counts, while the notes walk the reported lines once, sort them into added and left out,
 * and put each refusal into words through reason(). Failures that the totals include but no line
 * explains are added as a remainder, so the two texts agree.
 */
#include "cimportreport.h"

#include "cdeviceendpoint.h"
#include "cmodelmanager.h"
#include "ovkimportline.h"

#include <algorithm>

namespace {

// The names added end in a count: the device list shows them all. Every line left out is told;
// the message box scrolls a long report.
constexpr int kNamesShown = 5;

} // namespace

// The counts are copied, so the report does not depend on the caller's object staying alive.
CImportReport::CImportReport(const CGlobalLogic::ImportCounts& counts) : m_counts(counts) {}

QString CImportReport::counts() const
{
    return tr("Devices imported: %1, already in the list: %2, failed: %3")
        .arg(m_counts.imported)
        .arg(m_counts.listed)
        .arg(m_counts.failed);
}

QString CImportReport::reason(int outcome)
{
    switch (outcome) {
    case OVK_IMPORT_DEVICE_LISTED:
        return tr("this device is in the device list already");
    case OVK_IMPORT_NAME_LISTED:
        return tr("another device of the list has this name");
    case OVK_IMPORT_NUMBER_LISTED:
        return tr("another device of the list has this ID");
    case OVK_IMPORT_NOT_AN_ENTRY:
        return tr("not a device entry");
    case OVK_IMPORT_INCOMPLETE:
        return tr("no complete device entry (name, user name, address, port)");
    case OVK_IMPORT_PORT_OUT_OF_RANGE:
        return tr("port out of range (%1-%2)")
            .arg(CDeviceEndpoint::kLowestPort)
            .arg(CDeviceEndpoint::kHighestPort);
    case OVK_IMPORT_UNKNOWN_VENDOR:
        return tr("unknown vendor");
    case OVK_IMPORT_UNKNOWN_DEVICE_TYPE:
        return tr("unknown device type");
    case OVK_IMPORT_UNKNOWN_LOGIN_TYPE:
        return tr("unknown login type");
    case OVK_IMPORT_REFUSED:
        return tr("refused by the device list, which did not tell why");
    // An outcome without a case of its own still gets a sentence, so the line is not dropped from
    // the report.
    default:
        return tr("not imported for a reason that cannot be told");
    }
}

QString CImportReport::notes() const
{
    QStringList added;
    QStringList inDefaultGroup;
    QStringList leftOut;
    for (const CGlobalLogic::ImportLine& line : m_counts.lines) {
        const QString name = QStringLiteral("\"%1\"").arg(line.name);
        if (line.outcome == OVK_IMPORT_ADDED || line.outcome == OVK_IMPORT_IN_DEFAULT_GROUP) {
            added.append(name);
            // Such a device was added too, so its name appears in both lists: under the added ones
            // and in the closing note on groups.
            if (line.outcome == OVK_IMPORT_IN_DEFAULT_GROUP)
                inDefaultGroup.append(name);
            continue;
        }
        // The test is on the raw name, since the quoted one is never empty. Name and reason go
        // into one arg() call, so a "%3" inside a device name is not taken for a placeholder.
        leftOut.append(line.name.isEmpty()
                           ? tr("Line %1: %2").arg(line.line).arg(reason(line.outcome))
                           : tr("Line %1, %2: %3").arg(line.line).arg(name, reason(line.outcome)));
    }
    // Seven names give the first five, joined by commas, followed by "and 2 more"; five or fewer
    // are listed in full.
    const auto names = [](const QStringList& all) {
        QString text = all.mid(0, kNamesShown).join(QStringLiteral(", "));
        if (all.size() > kNamesShown)
            text += QLatin1Char(' ') + tr("and %1 more").arg(all.size() - kNamesShown);
        return text;
    };
    QStringList text;
    if (!added.isEmpty())
        text.append(tr("Added: %1").arg(names(added)));
    text.append(leftOut);
    // Lines the library counted but did not tell of.
    const qsizetype toldFailed =
        leftOut.size() - std::count_if(m_counts.lines.cbegin(), m_counts.lines.cend(),
                                       [](const CGlobalLogic::ImportLine& line) {
                                           // Lines already listed are told as left out but are not
                                           // failures, so they are taken off before the comparison
                                           // with the failed count.
                                           return line.outcome == OVK_IMPORT_DEVICE_LISTED;
                                       });
    // With four lines left out, one of them already listed, three failures are told; a failed
    // count of 5 then reports 2 untold ones.
    if (m_counts.failed > toldFailed)
        text.append(tr("Lines not imported for a reason that cannot be told: %1")
                        .arg(m_counts.failed - toldFailed));
    if (!inDefaultGroup.isEmpty())
        text.append(tr("Their groups are not in your list, so \"%1\" shows them: %2")
                        .arg(CModelManager::defaultGroupName(), names(inDefaultGroup)));
    return text.join(QLatin1Char('\n'));
}
