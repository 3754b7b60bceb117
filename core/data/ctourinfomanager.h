// The tour projects, tour.db: for each project its name, stay time, window layout and 64 window
// slots (device, channel, stream), kept in the file and in a map ordered by the project's index.
// One cursor walks the map for every caller; what it hands out are copies.
#pragma once

#include "ovkclient.h"

#include <QObject>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

class CSqlStore;

class CTourInfoManager : public QObject
{
    Q_OBJECT

public:
    static constexpr const char* FILE_NAME = "tour.db";

    // The process's store, made at the first call and never destroyed.
    static CTourInfoManager& instance();
    CTourInfoManager();
    ~CTourInfoManager() override;

    int count();
    // first restarts the shared walk at the smallest index; next goes on from the project handed
    // out last. None when the map is empty or the walk has ended.
    std::optional<OVK_ProjectInfo> first();
    std::optional<OVK_ProjectInfo> next();
    std::optional<OVK_ProjectInfo> project(int index);

    // Stores a new project under the next free index, which is written into the caller's
    // record before the file is touched. File and map change together or not at all.
    bool append(OVK_ProjectInfo& project);
    // Replaces a stored project (its index stays); false when it is not stored or the file
    // refused the change.
    bool edit(int index, const OVK_ProjectInfo& project);
    // True when the file no longer holds the index, also when it never did.
    bool remove(int index);
    // Refills the map from the file; false, with the map kept, when the projects cannot be read.
    bool load();

private:
    std::unique_ptr<CSqlStore> m_sql;
    // Guards the map and the cursor; no statement runs under it.
    std::recursive_mutex m_mutex;
    std::map<int, OVK_ProjectInfo> m_projects;
    // Index handed out last by the walk; none before the first walk and after its end.
    std::optional<int> m_cursor;
    // Keeps writers and loads in one order, so that the map ends as the file does. It is held
    // over statements but never taken on the store thread nor under m_mutex.
    std::recursive_mutex m_writes;
};
