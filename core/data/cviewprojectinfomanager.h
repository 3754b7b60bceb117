// The view projects, view.db: named sets of up to 64 live windows (device, channel, stream per
// slot) made from the window states, kept in the file and in a map ordered by project id. One
// cursor walks the map for every caller; what it hands out are copies.
#pragma once

#include "ovkclient.h"

#include <QObject>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

class CSqlStore;

class CViewProjectInfoManager : public QObject
{
    Q_OBJECT

public:
    static constexpr const char* FILE_NAME = "view.db";

    // The process's store, made at the first call and never destroyed.
    static CViewProjectInfoManager& instance();
    CViewProjectInfoManager();
    ~CViewProjectInfoManager() override;

    // Whether a stored project has exactly this name (bytes, case counts).
    bool findByName(const char* name);
    std::optional<OVK_ViewProjectInfo> project(int id);
    std::optional<OVK_ViewProjectInfo> first();
    std::optional<OVK_ViewProjectInfo> next();

    // Stores the project under the next free id and returns it, or -1 when the file refused it;
    // file and map change together or not at all.
    int append(OVK_ViewProjectInfo project);
    // Deletes the project from the file and, when it was in memory, tells the program (3/20,
    // with the project's record) before it goes. True also when no project had the id.
    bool remove(int id);
    // Refills the map from the file; false, with the map kept, when the projects cannot be read.
    bool load();

private:
    std::unique_ptr<CSqlStore> m_sql;
    // Guards the map and the cursor; no statement runs under it.
    std::recursive_mutex m_mutex;
    std::map<int, OVK_ViewProjectInfo> m_projects;
    // Id handed out last by the walk; none before the first walk and after its end.
    std::optional<int> m_cursor;
    // Keeps writers and loads in one order, so that the map ends as the file does. It is held
    // over statements but never taken on the store thread nor under m_mutex.
    std::recursive_mutex m_writes;
};
