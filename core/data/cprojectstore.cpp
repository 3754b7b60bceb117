/*
 * Stores projects in an SQLite file and mirrors them in a map, from which every lookup is
 * answered. A change takes m_writes, runs its statements in one transaction through m_sql and
 * touches the map under m_mutex only once the file has accepted it. load() goes the other way and
 * replaces the map with what the file holds. The Layout supplies whatever differs between the two
 * kinds of project: key field, SQL texts and row conversion.
 */
#include "cprojectstore.h"

#include "csqlstore.h"
#include "cuserdatafolder.h"
#include "projectrows.h"

#include <cstring>
#include <set>
#include <vector>

// The slot statements and both callbacks read m_layout, so it must stay declared before them in
// the class. The callbacks capture this, so the store is tied to the object's address.
template <typename Project>
CProjectStore<Project>::CProjectStore(const QString& connectionName, Layout layout)
    : m_layout(std::move(layout)),
      m_insertSlot(QStringLiteral("INSERT INTO ProjectVideo (%1, WndNo, DeviceID, Channel, Stream, "
                                  "isValid)VALUES(?, ?, ?, ?, ?, ?)")
                       .arg(m_layout.slotKey)),
      m_deleteSlots(QStringLiteral("DELETE From ProjectVideo WHERE %1=?").arg(m_layout.slotKey)),
      m_selectSlots(
          QStringLiteral("SELECT * FROM ProjectVideo WHERE %1 = ?").arg(m_layout.slotKey)),
      m_sql(std::make_unique<CSqlStore>(
          connectionName, [this] { return CUserDataFolder::fileIn(m_layout.fileName); },
          [this](QSqlDatabase& db) {
              CSqlStore::exec(db, m_layout.createProjects);
              CSqlStore::exec(db, QStringLiteral("CREATE TABLE ProjectVideo (ID INTEGER PRIMARY "
                                                 "KEY AUTOINCREMENT,%1 INTEGER NOT NULL,WndNo "
                                                 "INTEGER NOT NULL,DeviceID INTEGER NOT "
                                                 "NULL,Channel INTEGER NOT NULL,Stream INTEGER "
                                                 "NOT NULL,isValid INTEGER)")
                                      .arg(m_layout.slotKey));
          }))
{}

template <typename Project> CProjectStore<Project>::~CProjectStore() = default;

template <typename Project> int CProjectStore<Project>::count()
{
    std::lock_guard lock(m_mutex);
    return int(m_projects.size());
}

template <typename Project> std::optional<Project> CProjectStore<Project>::first()
{
    std::lock_guard lock(m_mutex);
    m_cursor.reset();
    if (m_projects.empty())
        return std::nullopt;
    m_cursor = m_projects.begin()->first;
    return m_projects.begin()->second;
}

template <typename Project> std::optional<Project> CProjectStore<Project>::next()
{
    std::lock_guard lock(m_mutex);
    if (!m_cursor)
        return std::nullopt;
    // Looks for the next larger key rather than the old one, so the walk survives a removal: with
    // keys 1, 3 and 5 and the cursor at 3, next() gives 5 even if 3 has gone since.
    const auto it = m_projects.upper_bound(*m_cursor);
    if (it == m_projects.end()) {
        m_cursor.reset();
        return std::nullopt;
    }
    m_cursor = it->first;
    return it->second;
}

template <typename Project> std::optional<Project> CProjectStore<Project>::project(int key)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_projects.find(key);
    if (it == m_projects.end())
        return std::nullopt;
    return it->second;
}

template <typename Project>
bool CProjectStore<Project>::any(const std::function<bool(const Project&)>& match)
{
    // match runs under the lock, so it should be quick; the mutex is recursive, so it may query
    // this store from the same thread.
    std::lock_guard lock(m_mutex);
    for (const auto& entry : m_projects)
        if (match(entry.second))
            return true;
    return false;
}

template <typename Project> bool CProjectStore<Project>::append(Project& project)
{
    // Held from the choice of the key until the map has the project; otherwise two appends could
    // pick the same key.
    std::lock_guard writes(m_writes);
    {
        std::lock_guard lock(m_mutex);
        // One above the largest key, so gaps are not filled: keys 1, 2 and 5 give 6, and an empty
        // map gives 1. If the write fails, the caller's record still carries the new key.
        project.*m_layout.key = m_projects.empty() ? 1 : m_projects.rbegin()->first + 1;
    }
    return write(project, [this](QSqlDatabase& db, const Project& stored) {
        const int key = stored.*m_layout.key;
        // Every window gets a row, unused ones too, with its index as WndNo. A failing insert ends
        // the transaction without the project row, so no half project is left.
        for (int slot = 0; slot < OVK_PROJECT_WINDOWS; ++slot) {
            const OVK_ProjectWindow& w = stored.Windows[slot];
            if (!CSqlStore::exec(db, m_insertSlot,
                                 {key, slot, w.DeviceID, w.Channel, w.Stream, int(w.isValid)})
                     .ok)
                return false;
        }
        return CSqlStore::exec(db, m_layout.insertProject, m_layout.projectValues(stored)).ok;
    });
}

template <typename Project>
bool CProjectStore<Project>::edit(int key, const Project& project, const Statements& statements)
{
    std::lock_guard writes(m_writes);
    // The parameter hides the method of the same name, hence this->.
    if (!this->project(key))
        return false;
    // The key argument wins over the one inside the caller's record, so an edit cannot land on
    // another project.
    Project stored = project;
    stored.*m_layout.key = key;
    return write(stored, statements);
}

template <typename Project>
bool CProjectStore<Project>::write(const Project& project, const Statements& statements)
{
    // The statements and the map are given this same copy, so file and memory cannot receive
    // different data.
    const Project stored = project;
    const bool written = m_sql->run([&](QSqlDatabase& db) {
        return inTransaction(db, [&] { return statements(db, stored); });
    });
    if (!written)
        return false;
    keep(stored);
    return true;
}

template <typename Project> void CProjectStore<Project>::keep(const Project& project)
{
    std::lock_guard lock(m_mutex);
    m_projects[project.*m_layout.key] = project;
}

template <typename Project>
bool CProjectStore<Project>::remove(int key, const std::function<void(const Project&)>& leaving)
{
    std::lock_guard writes(m_writes);
    const bool written = m_sql->run([&](QSqlDatabase& db) {
        return inTransaction(db, [&] {
            return CSqlStore::exec(db, m_layout.deleteProject, {key}).ok &&
                   CSqlStore::exec(db, m_deleteSlots, {key}).ok;
        });
    });
    if (!written)
        return false;
    // Taken only now, because no statement may run under m_mutex.
    std::lock_guard lock(m_mutex);
    const auto it = m_projects.find(key);
    // leaving gets a reference into the map, valid only during the call; it must copy what it
    // wants to keep.
    if (it != m_projects.end() && leaving)
        leaving(it->second);
    // leaving may have changed the map: the key is looked up again.
    m_projects.erase(key);
    return true;
}

template <typename Project> bool CProjectStore<Project>::load()
{
    std::lock_guard writes(m_writes);
    // Nothing returned means the read failed, and the map is kept; an empty list means the file
    // has no projects, and the map is emptied.
    const std::optional<std::vector<Project>> loaded =
        m_sql->run([&](QSqlDatabase& db) -> std::optional<std::vector<Project>> {
            const CSqlResult projects =
                CSqlStore::exec(db, QStringLiteral("SELECT * FROM Projects"));
            if (!projects.ok)
                return std::nullopt;
            std::vector<Project> out;
            std::set<int> seen;
            for (const QVariantList& row : projects.rows) {
                Project project;
                // Fields that no column fills are then zero rather than random. This works only
                // while the project types stay plain C structs.
                std::memset(static_cast<void*>(&project), 0, sizeof project);
                // SELECT * gives columns by position, so the column order in createProjects must
                // match these indexes and those in readRow.
                project.*m_layout.key = row.value(1).toInt();
                setProjectName(project.Name, row.value(2).toString());
                m_layout.readRow(project, row);
                // The first row of a key wins.
                if (!seen.insert(project.*m_layout.key).second)
                    continue;
                fillProjectSlots(project.Windows,
                                 CSqlStore::exec(db, m_selectSlots, {project.*m_layout.key}).rows);
                out.push_back(project);
            }
            return out;
        });
    if (!loaded)
        return false;
    // The list was built aside, so readers see the old map or the new one, never a mixture. The
    // cursor stays, and a walk goes on from its last key in the new map.
    std::lock_guard lock(m_mutex);
    m_projects.clear();
    for (const Project& project : *loaded)
        m_projects.emplace(project.*m_layout.key, project);
    return true;
}

// The template's bodies are visible only here, so a further project type needs its own
// instantiation here and an extern line in the header.
template class CProjectStore<OVK_ProjectInfo>;
template class CProjectStore<OVK_ViewProjectInfo>;
