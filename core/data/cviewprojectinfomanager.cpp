#include "cviewprojectinfomanager.h"

#include "cclientcontext.h"
#include "csqlstore.h"
#include "cuserdatafolder.h"
#include "projectrows.h"

#include <cstring>
#include <set>
#include <vector>

namespace {

const QString INSERT_SLOT =
    QStringLiteral("INSERT INTO ProjectVideo (ProjectID, WndNo, DeviceID, Channel, Stream, "
                   "isValid)VALUES(?, ?, ?, ?, ?, ?)");
const QString INSERT_PROJECT =
    QStringLiteral("INSERT INTO Projects (ProjectID, Name, WindowMode,isValid)VALUES(?,?,?, ?)");
const QString DELETE_PROJECT = QStringLiteral("DELETE From Projects WHERE ProjectID=?");
const QString DELETE_SLOTS = QStringLiteral("DELETE From ProjectVideo WHERE ProjectID=?");
const QString SELECT_SLOTS = QStringLiteral("SELECT * FROM ProjectVideo WHERE ProjectID = ?");

void createTables(QSqlDatabase& db)
{
    CSqlStore::exec(db, QStringLiteral("CREATE TABLE Projects (ID INTEGER PRIMARY KEY "
                                       "AUTOINCREMENT,ProjectID INTEGER,Name VARCHAR(64) NOT "
                                       "NULL,WindowMode INTEGER NOT NULL,isValid INTEGER NOT "
                                       "NULL)"));
    CSqlStore::exec(db, QStringLiteral("CREATE TABLE ProjectVideo (ID INTEGER PRIMARY KEY "
                                       "AUTOINCREMENT,ProjectID INTEGER NOT NULL,WndNo INTEGER "
                                       "NOT NULL,DeviceID INTEGER NOT NULL,Channel INTEGER NOT "
                                       "NULL,Stream INTEGER NOT NULL,isValid INTEGER)"));
}

} // namespace

CViewProjectInfoManager& CViewProjectInfoManager::instance()
{
    static CViewProjectInfoManager* store = new CViewProjectInfoManager;
    return *store;
}

CViewProjectInfoManager::CViewProjectInfoManager()
    : m_sql(std::make_unique<CSqlStore>(
          QStringLiteral("view"), [] { return CUserDataFolder::fileIn(FILE_NAME); }, createTables))
{}

CViewProjectInfoManager::~CViewProjectInfoManager() = default;

bool CViewProjectInfoManager::findByName(const char* name)
{
    if (!name)
        return false;
    const QByteArray wanted(name);
    std::lock_guard lock(m_mutex);
    for (const auto& [id, project] : m_projects) {
        if (QByteArray(project.Name, qsizetype(strnlen(project.Name, sizeof project.Name))) ==
            wanted)
            return true;
    }
    return false;
}

std::optional<OVK_ViewProjectInfo> CViewProjectInfoManager::project(int id)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_projects.find(id);
    if (it == m_projects.end())
        return std::nullopt;
    return it->second;
}

std::optional<OVK_ViewProjectInfo> CViewProjectInfoManager::first()
{
    std::lock_guard lock(m_mutex);
    m_cursor.reset();
    if (m_projects.empty())
        return std::nullopt;
    m_cursor = m_projects.begin()->first;
    return m_projects.begin()->second;
}

std::optional<OVK_ViewProjectInfo> CViewProjectInfoManager::next()
{
    std::lock_guard lock(m_mutex);
    if (!m_cursor)
        return std::nullopt;
    const auto it = m_projects.upper_bound(*m_cursor);
    if (it == m_projects.end()) {
        m_cursor.reset();
        return std::nullopt;
    }
    m_cursor = it->first;
    return it->second;
}

int CViewProjectInfoManager::append(OVK_ViewProjectInfo project)
{
    std::lock_guard writes(m_writes);
    {
        std::lock_guard lock(m_mutex);
        project.ProjectID = m_projects.empty() ? 1 : m_projects.rbegin()->first + 1;
    }
    const bool written = m_sql->run([&](QSqlDatabase& db) {
        return inTransaction(db, [&] {
            for (int slot = 0; slot < OVK_PROJECT_WINDOWS; ++slot) {
                const OVK_ProjectWindow& w = project.Windows[slot];
                if (!CSqlStore::exec(
                         db, INSERT_SLOT,
                         {project.ProjectID, slot, w.DeviceID, w.Channel, w.Stream, int(w.isValid)})
                         .ok)
                    return false;
            }
            return CSqlStore::exec(
                       db, INSERT_PROJECT,
                       {project.ProjectID, projectNameValue(project.Name), project.WindowMode, 1})
                .ok;
        });
    });
    if (!written)
        return OVK_ERR_INVALID_ARG;
    std::lock_guard lock(m_mutex);
    m_projects[project.ProjectID] = project;
    return project.ProjectID;
}

bool CViewProjectInfoManager::remove(int id)
{
    std::lock_guard writes(m_writes);
    const bool written = m_sql->run([&](QSqlDatabase& db) {
        return inTransaction(db, [&] {
            return CSqlStore::exec(db, DELETE_PROJECT, {id}).ok &&
                   CSqlStore::exec(db, DELETE_SLOTS, {id}).ok;
        });
    });
    if (!written)
        return false;
    std::lock_guard lock(m_mutex);
    const auto it = m_projects.find(id);
    if (it != m_projects.end()) {
        CClientContext::instance().notifyGui(OVK_MSG_VIDEO, 20, -1, -1, -1,
                                             reinterpret_cast<intptr_t>(&it->second), 0, 0);
        // The callback may have changed the map; look again.
        m_projects.erase(id);
    }
    return true;
}

bool CViewProjectInfoManager::load()
{
    std::lock_guard writes(m_writes);
    const std::optional<std::vector<OVK_ViewProjectInfo>> loaded =
        m_sql->run([&](QSqlDatabase& db) -> std::optional<std::vector<OVK_ViewProjectInfo>> {
            const CSqlResult projects =
                CSqlStore::exec(db, QStringLiteral("SELECT * FROM Projects"));
            if (!projects.ok)
                return std::nullopt;
            std::vector<OVK_ViewProjectInfo> out;
            std::set<int> seen;
            for (const QVariantList& row : projects.rows) {
                OVK_ViewProjectInfo project;
                std::memset(&project, 0, sizeof project);
                project.ProjectID = row.value(1).toInt();
                setProjectName(project.Name, row.value(2).toString());
                project.WindowMode = row.value(3).toInt();
                // The first row of an id wins.
                if (!seen.insert(project.ProjectID).second)
                    continue;
                fillProjectSlots(project.Windows,
                                 CSqlStore::exec(db, SELECT_SLOTS, {project.ProjectID}).rows);
                out.push_back(project);
            }
            return out;
        });
    if (!loaded)
        return false;
    std::lock_guard lock(m_mutex);
    m_projects.clear();
    for (const OVK_ViewProjectInfo& project : *loaded)
        m_projects.emplace(project.ProjectID, project);
    return true;
}
