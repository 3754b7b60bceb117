// What the tour and view stores share: Projects rows with 64 ProjectVideo slots each, mirrored in
// a map by the project's key that one cursor walks for every caller; it hands out copies.
#pragma once

#include "ovkclient.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

class CSqlStore;

template <typename Project> class CProjectStore
{
public:
    // What one kind of project has of its own. The slot table, ProjectVideo, differs only in the
    // name of its key column.
    struct Layout
    {
        // The project's key field: TourIndex or ProjectID.
        int32_t Project::*key;
        QString fileName;
        QString createProjects;
        QString slotKey;
        QString insertProject;
        std::function<QVariantList(const Project&)> projectValues;
        // The fields of a Projects row after its key (column 1) and name (column 2).
        std::function<void(Project&, const QVariantList&)> readRow;
        // Takes the key.
        QString deleteProject;
    };
    using Statements = std::function<bool(QSqlDatabase&, const Project&)>;

    CProjectStore(const QString& connectionName, Layout layout);
    ~CProjectStore();

    int count();
    // first restarts the shared walk at the smallest key; next goes on from the project handed
    // out last. None when the map is empty or the walk has ended.
    std::optional<Project> first();
    std::optional<Project> next();
    std::optional<Project> project(int key);
    // Whether a stored project matches.
    bool any(const std::function<bool(const Project&)>& match);

    // Stores a new project under the next free key, which is written into the caller's record
    // before the file is touched. File and map change together or not at all.
    bool append(Project& project);
    // Replaces a stored project through statements, its key kept; false when it is not stored
    // or the file refused the change.
    bool edit(int key, const Project& project, const Statements& statements);
    // True when the file no longer holds the key, also when it never did. leaving sees the
    // stored record, under the map's lock, before it leaves the map.
    bool remove(int key, const std::function<void(const Project&)>& leaving = {});
    // Refills the map from the file; false, with the map kept, when the projects cannot be read.
    bool load();

private:
    bool write(const Project& project, const Statements& statements);
    // Puts a written project into the map.
    void keep(const Project& project);

    const Layout m_layout;
    const QString m_insertSlot;
    const QString m_deleteSlots;
    const QString m_selectSlots;
    std::unique_ptr<CSqlStore> m_sql;
    // Guards the map and the cursor; no statement runs under it.
    std::recursive_mutex m_mutex;
    std::map<int, Project> m_projects;
    // Key handed out last by the walk; none before the first walk and after its end.
    std::optional<int> m_cursor;
    // Keeps writers and loads in one order, so that the map ends as the file does. It is held
    // over statements but never taken on the store thread nor under m_mutex.
    std::recursive_mutex m_writes;
};

extern template class CProjectStore<OVK_ProjectInfo>;
extern template class CProjectStore<OVK_ViewProjectInfo>;
