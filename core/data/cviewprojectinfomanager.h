// The view projects, view.db: named sets of up to 64 live windows (device, channel, stream per
// slot) made from the window states, kept in the file and in a map ordered by project id. One
// cursor walks the map for every caller; what it hands out are copies.
#pragma once

#include "cprojectstore.h"
#include "ovkclient.h"

#include <QObject>

class CViewProjectInfoManager : public QObject, public CProjectStore<OVK_ViewProjectInfo>
{
    Q_OBJECT

public:
    static constexpr const char* kFileName = "view.db";

    // The process's store, made at the first call and never destroyed.
    static CViewProjectInfoManager& instance();
    CViewProjectInfoManager();
    ~CViewProjectInfoManager() override;

    // Whether a stored project has exactly this name (bytes, case counts).
    bool findByName(const char* name);

    // Stores the project under the next free id and returns it, or -1 when the file refused it;
    // file and map change together or not at all.
    int append(OVK_ViewProjectInfo project);
    // Deletes the project from the file and, when it was in memory, tells the program (3/20,
    // with the project's record) before it goes. True also when no project had the id.
    bool remove(int id);
};
