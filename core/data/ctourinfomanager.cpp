/*
 * Describes tour projects to the CProjectStore template: the table, the statements and the two
 * mappings between a record and its row. Only the edit is written out here, because it updates the
 * 64 window rows in ProjectVideo as well as the project's own row.
 */
#include "ctourinfomanager.h"

#include "csqlstore.h"
#include "projectrows.h"

namespace {

// The placeholders are bound by position: four new values first, then the project index and the
// slot that select the row.
const QString kUpdateSlot =
    QStringLiteral("UPDATE ProjectVideo SET DeviceID=?, Channel=?,Stream=?,isValid=? WHERE "
                   "ProjectIndex=? AND WndNo=?");
const QString kUpdateProject = QStringLiteral(
    "UPDATE Projects SET Name=?,StayTime = ?, WindowMode=?,isValid=? WHERE TourIndex=?");

CProjectStore<OVK_ProjectInfo>::Layout tourLayout()
{
    // The initialisers are positional, so their order must follow the members of Layout.
    return {
        &OVK_ProjectInfo::TourIndex,
        QString::fromLatin1(CTourInfoManager::kFileName),
        QStringLiteral("CREATE TABLE Projects (ID INTEGER PRIMARY KEY "
                       "AUTOINCREMENT,TourIndex INTEGER NOT NULL,Name VARCHAR(64) "
                       "NOT NULL,StayTime INTEGER NOT NULL,WindowMode INTEGER NOT "
                       "NULL,isValid INTEGER NOT NULL)"),
        QStringLiteral("ProjectIndex"),
        QStringLiteral("INSERT INTO Projects (TourIndex, Name, StayTime, WindowMode,isValid)"
                       "VALUES(?,?,?, ?, ?)"),
        [](const OVK_ProjectInfo& project) -> QVariantList {
            // Same order as the columns named in the INSERT; the closing 1 fills isValid.
            return {project.TourIndex, projectNameValue(project.Name), project.StayTime,
                    project.WindowMode, 1};
        },
        [](OVK_ProjectInfo& project, const QVariantList& row) {
            // Columns count from 0 in the order of CREATE TABLE: ID, TourIndex and Name are 0 to
            // 2, so StayTime is 3 and WindowMode 4.
            project.StayTime = row.value(3).toInt();
            project.WindowMode = row.value(4).toInt();
        },
        QStringLiteral("DELETE From Projects WHERE TourIndex=?"),
    };
}

} // namespace

CTourInfoManager& CTourInfoManager::instance()
{
    static CTourInfoManager* store = new CTourInfoManager;
    return *store;
}

CTourInfoManager::CTourInfoManager() : CProjectStore(QStringLiteral("tour"), tourLayout()) {}

CTourInfoManager::~CTourInfoManager() = default;

bool CTourInfoManager::edit(int index, const OVK_ProjectInfo& project)
{
    return CProjectStore::edit(index, project, [](QSqlDatabase& db, const OVK_ProjectInfo& stored) {
        // Writes every slot, also the unused ones, so that a window cleared in the new record is
        // cleared in the file. An UPDATE adds no rows: it reaches only slots that already have
        // one. The first refused statement ends the work with false.
        for (int slot = 0; slot < OVK_PROJECT_WINDOWS; ++slot) {
            const OVK_ProjectWindow& w = stored.Windows[slot];
            if (!CSqlStore::exec(
                     db, kUpdateSlot,
                     {w.DeviceID, w.Channel, w.Stream, int(w.isValid), stored.TourIndex, slot})
                     .ok)
                return false;
        }
        return CSqlStore::exec(db, kUpdateProject,
                               {projectNameValue(stored.Name), stored.StayTime, stored.WindowMode,
                                1, stored.TourIndex})
            .ok;
    });
}
