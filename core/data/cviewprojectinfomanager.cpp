/*
 * Describes view projects to the CProjectStore template and adapts its calls for this store:
 * append answers with the new id, remove tells the GUI, and findByName searches the records in
 * memory.
 */
#include "cviewprojectinfomanager.h"

#include "cclientcontext.h"
#include "csqlstore.h"
#include "messagecodes.h"
#include "projectrows.h"

#include <cstring>

namespace {

CProjectStore<OVK_ViewProjectInfo>::Layout viewLayout()
{
    return {
        &OVK_ViewProjectInfo::ProjectID,
        QString::fromLatin1(CViewProjectInfoManager::kFileName),
        QStringLiteral("CREATE TABLE Projects (ID INTEGER PRIMARY KEY "
                       "AUTOINCREMENT,ProjectID INTEGER,Name VARCHAR(64) NOT "
                       "NULL,WindowMode INTEGER NOT NULL,isValid INTEGER NOT "
                       "NULL)"),
        QStringLiteral("ProjectID"),
        QStringLiteral(
            "INSERT INTO Projects (ProjectID, Name, WindowMode,isValid)VALUES(?,?,?, ?)"),
        [](const OVK_ViewProjectInfo& project) -> QVariantList {
            // Bound by position to the INSERT above; the closing 1 fills isValid.
            return {project.ProjectID, projectNameValue(project.Name), project.WindowMode, 1};
        },
        [](OVK_ViewProjectInfo& project, const QVariantList& row) {
            // Columns 0 to 2 are ID, ProjectID and Name. There is no stay time here, so WindowMode
            // is 3 and not 4 as for the tours.
            project.WindowMode = row.value(3).toInt();
        },
        QStringLiteral("DELETE From Projects WHERE ProjectID=?"),
    };
}

} // namespace

CViewProjectInfoManager& CViewProjectInfoManager::instance()
{
    static CViewProjectInfoManager* store = new CViewProjectInfoManager;
    return *store;
}

CViewProjectInfoManager::CViewProjectInfoManager()
    : CProjectStore(QStringLiteral("view"), viewLayout())
{}

CViewProjectInfoManager::~CViewProjectInfoManager() = default;

bool CViewProjectInfoManager::findByName(const char* name)
{
    if (!name)
        return false;
    const QByteArray wanted(name);
    return any([&](const OVK_ViewProjectInfo& project) {
        // strnlen stops at the field's size, so a name that fills it without a NUL is not read
        // beyond its end.
        return QByteArray(project.Name, qsizetype(strnlen(project.Name, sizeof project.Name))) ==
               wanted;
    });
}

// Taken by value: the id given by the base's append lands in this copy, and the caller learns it
// only from the return value.
int CViewProjectInfoManager::append(OVK_ViewProjectInfo project)
{
    if (!CProjectStore::append(project))
        return OVK_ERR_INVALID_ARG;
    return project.ProjectID;
}

bool CViewProjectInfoManager::remove(int id)
{
    return CProjectStore::remove(id, [](const OVK_ViewProjectInfo& project) {
        // The message carries the record's address and not a copy, so a receiver that needs the
        // record after this callback must copy it.
        CClientContext::instance().notifyGui(OVK_MSG_VIDEO, Row::Video::kViewProjectRemoved, -1, -1,
                                             -1, reinterpret_cast<intptr_t>(&project), 0, 0);
    });
}
