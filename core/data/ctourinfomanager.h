// The tour projects, tour.db: for each project its name, stay time, window layout and 64 window
// slots (device, channel, stream), kept in the file and in a map ordered by the project's index.
// One cursor walks the map for every caller; what it hands out are copies.
#pragma once

#include "cprojectstore.h"
#include "ovkclient.h"

#include <QObject>

class CTourInfoManager : public QObject, public CProjectStore<OVK_ProjectInfo>
{
    Q_OBJECT

public:
    static constexpr const char* kFileName = "tour.db";

    // The process's store, made at the first call and never destroyed.
    static CTourInfoManager& instance();
    CTourInfoManager();
    ~CTourInfoManager() override;

    // Replaces a stored project (its index stays); false when it is not stored or the file
    // refused the change.
    bool edit(int index, const OVK_ProjectInfo& project);
};
