#include "ctourinfomanager.h"

#include "csqlstore.h"
#include "cuserdatafolder.h"
#include "projectrows.h"

#include <cstring>
#include <set>
#include <vector>

namespace {

const QString INSERT_SLOT =
    QStringLiteral("INSERT INTO ProjectVideo (ProjectIndex, WndNo, DeviceID, Channel, Stream, "
                   "isValid)VALUES(?, ?, ?, ?, ?, ?)");
const QString INSERT_PROJECT = QStringLiteral(
    "INSERT INTO Projects (TourIndex, Name, StayTime, WindowMode,isValid)VALUES(?,?,?, ?, ?)");
const QString UPDATE_SLOT =
    QStringLiteral("UPDATE ProjectVideo SET DeviceID=?, Channel=?,Stream=?,isValid=? WHERE "
                   "ProjectIndex=? AND WndNo=?");
const QString UPDATE_PROJECT = QStringLiteral(
    "UPDATE Projects SET Name=?,StayTime = ?, WindowMode=?,isValid=? WHERE TourIndex=?");
const QString DELETE_PROJECT = QStringLiteral("DELETE From Projects WHERE TourIndex=?");
const QString DELETE_SLOTS = QStringLiteral("DELETE From ProjectVideo WHERE ProjectIndex=?");
const QString SELECT_SLOTS = QStringLiteral("SELECT * FROM ProjectVideo WHERE ProjectIndex = ?");

void createTables(QSqlDatabase& db)
{
    CSqlStore::exec(db, QStringLiteral("CREATE TABLE Projects (ID INTEGER PRIMARY KEY "
                                       "AUTOINCREMENT,TourIndex INTEGER NOT NULL,Name VARCHAR(64) "
                                       "NOT NULL,StayTime INTEGER NOT NULL,WindowMode INTEGER NOT "
                                       "NULL,isValid INTEGER NOT NULL)"));
    CSqlStore::exec(db, QStringLiteral("CREATE TABLE ProjectVideo (ID INTEGER PRIMARY KEY "
                                       "AUTOINCREMENT,ProjectIndex INTEGER NOT NULL,WndNo INTEGER "
                                       "NOT NULL,DeviceID INTEGER NOT NULL,Channel INTEGER NOT "
                                       "NULL,Stream INTEGER NOT NULL,isValid INTEGER)"));
}

OVK_ProjectInfo projectFromRow(const QVariantList& row)
{
    OVK_ProjectInfo project;
    std::memset(&project, 0, sizeof project);
    project.TourIndex = row.value(1).toInt();
    setProjectName(project.Name, row.value(2).toString());
    project.StayTime = row.value(3).toInt();
    project.WindowMode = row.value(4).toInt();
    return project;
}

} // namespace

CTourInfoManager& CTourInfoManager::instance()
{
    static CTourInfoManager* store = new CTourInfoManager;
    return *store;
}

CTourInfoManager::CTourInfoManager()
    : m_sql(std::make_unique<CSqlStore>(
          QStringLiteral("tour"), [] { return CUserDataFolder::fileIn(FILE_NAME); }, createTables))
{}

CTourInfoManager::~CTourInfoManager() = default;

int CTourInfoManager::count()
{
    std::lock_guard lock(m_mutex);
    return int(m_projects.size());
}

std::optional<OVK_ProjectInfo> CTourInfoManager::first()
{
    std::lock_guard lock(m_mutex);
    m_cursor.reset();
    if (m_projects.empty())
        return std::nullopt;
    m_cursor = m_projects.begin()->first;
    return m_projects.begin()->second;
}

std::optional<OVK_ProjectInfo> CTourInfoManager::next()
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

std::optional<OVK_ProjectInfo> CTourInfoManager::project(int index)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_projects.find(index);
    if (it == m_projects.end())
        return std::nullopt;
    return it->second;
}

bool CTourInfoManager::append(OVK_ProjectInfo& project)
{
    std::lock_guard writes(m_writes);
    {
        std::lock_guard lock(m_mutex);
        project.TourIndex = m_projects.empty() ? 1 : m_projects.rbegin()->first + 1;
    }
    const OVK_ProjectInfo stored = project;
    const bool written = m_sql->run([&](QSqlDatabase& db) {
        return inTransaction(db, [&] {
            for (int slot = 0; slot < OVK_PROJECT_WINDOWS; ++slot) {
                const OVK_ProjectWindow& w = stored.Windows[slot];
                if (!CSqlStore::exec(
                         db, INSERT_SLOT,
                         {stored.TourIndex, slot, w.DeviceID, w.Channel, w.Stream, int(w.isValid)})
                         .ok)
                    return false;
            }
            return CSqlStore::exec(db, INSERT_PROJECT,
                                   {stored.TourIndex, projectNameValue(stored.Name),
                                    stored.StayTime, stored.WindowMode, 1})
                .ok;
        });
    });
    if (!written)
        return false;
    std::lock_guard lock(m_mutex);
    m_projects[stored.TourIndex] = stored;
    return true;
}

bool CTourInfoManager::edit(int index, const OVK_ProjectInfo& project)
{
    std::lock_guard writes(m_writes);
    if (!this->project(index))
        return false;
    OVK_ProjectInfo stored = project;
    stored.TourIndex = index;
    const bool written = m_sql->run([&](QSqlDatabase& db) {
        return inTransaction(db, [&] {
            for (int slot = 0; slot < OVK_PROJECT_WINDOWS; ++slot) {
                const OVK_ProjectWindow& w = stored.Windows[slot];
                if (!CSqlStore::exec(db, UPDATE_SLOT,
                                     {w.DeviceID, w.Channel, w.Stream, int(w.isValid), index, slot})
                         .ok)
                    return false;
            }
            return CSqlStore::exec(db, UPDATE_PROJECT,
                                   {projectNameValue(stored.Name), stored.StayTime,
                                    stored.WindowMode, 1, index})
                .ok;
        });
    });
    if (!written)
        return false;
    std::lock_guard lock(m_mutex);
    m_projects[index] = stored;
    return true;
}

bool CTourInfoManager::remove(int index)
{
    std::lock_guard writes(m_writes);
    const bool written = m_sql->run([&](QSqlDatabase& db) {
        return inTransaction(db, [&] {
            return CSqlStore::exec(db, DELETE_PROJECT, {index}).ok &&
                   CSqlStore::exec(db, DELETE_SLOTS, {index}).ok;
        });
    });
    if (!written)
        return false;
    std::lock_guard lock(m_mutex);
    m_projects.erase(index);
    return true;
}

bool CTourInfoManager::load()
{
    std::lock_guard writes(m_writes);
    const std::optional<std::vector<OVK_ProjectInfo>> loaded =
        m_sql->run([&](QSqlDatabase& db) -> std::optional<std::vector<OVK_ProjectInfo>> {
            const CSqlResult projects =
                CSqlStore::exec(db, QStringLiteral("SELECT * FROM Projects"));
            if (!projects.ok)
                return std::nullopt;
            std::vector<OVK_ProjectInfo> out;
            std::set<int> seen;
            for (const QVariantList& row : projects.rows) {
                OVK_ProjectInfo project = projectFromRow(row);
                // The first row of an index wins.
                if (!seen.insert(project.TourIndex).second)
                    continue;
                fillProjectSlots(project.Windows,
                                 CSqlStore::exec(db, SELECT_SLOTS, {project.TourIndex}).rows);
                out.push_back(project);
            }
            return out;
        });
    if (!loaded)
        return false;
    std::lock_guard lock(m_mutex);
    m_projects.clear();
    for (const OVK_ProjectInfo& project : *loaded)
        m_projects.emplace(project.TourIndex, project);
    return true;
}
