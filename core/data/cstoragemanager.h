// The local record store, storage.db: the index of the recording files the library wrote to the
// record disks (table ManualRecord), the choice of the oldest of them when space runs short, and
// the stored record plans of the windows (table Plan).
#pragma once

#include "crecordsettingsstore.h"
#include "ovkclient.h"

#include <QList>
#include <QObject>
#include <QString>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>

class CSqlStore;

// One recording as it passes between the preview handle, this store and the record query.
struct CLocalRecordRow
{
    int32_t deviceId = 0;
    uint8_t type = 0;
    uint8_t channel = 0;
    uint8_t window = 0;
    int32_t start = 0; // seconds since 1970, UTC
    int32_t end = 0;
    char path[256] = {}; // UTF-8
    int32_t sizeKB = 0;
    int32_t provider = 0; // OVK_Vendor of the device
};

class CStorageManager : public QObject
{
    Q_OBJECT

public:
    static constexpr const char* kFileName = "storage.db";
    static constexpr int kOldestBatch = 10;

    // The process's store, made at the first call and never destroyed.
    static CStorageManager& instance();
    CStorageManager();
    ~CStorageManager() override;

    // Indexes a closed recording; its disk (FileDriver) is the root of the mounted file system
    // holding an absolute path, the drive letter of a "D:" path.
    bool addRecordFile(const CLocalRecordRow& row);
    // The recordings of the device channel that overlap [begin, end] and whose file still
    // exists, in the table's order; returns how many.
    int queryRecords(int deviceId, int channel, int64_t begin, int64_t end,
                     QList<CLocalRecordRow>& rows);
    // Up to ten of the oldest recordings on the disks (on any disk when the list is empty),
    // whether their files exist or not.
    int selectOldestFiles(QList<CLocalRecordRow>& rows, const std::list<std::string>& disks);
    bool removeRecordFile(const QString& path);
    // Deletes the files of the oldest recordings on the record disks, and their rows; a file
    // that cannot be deleted keeps its row.
    void deleteOldestFiles();

    bool insertPlan(const OVK_RecordPlan& plan);
    bool updatePlan(const OVK_RecordPlan& plan);
    // Sets the window's plan in the plan map and in its row, which a new window gets first.
    void savePlan(const OVK_RecordPlan& plan,
                  CRecordSettingsStore& store = CRecordSettingsStore::instance());
    // Puts the stored plans into the store's plan map, every one for every day of the week.
    void loadPlans(CRecordSettingsStore& store = CRecordSettingsStore::instance());

private:
    std::unique_ptr<CSqlStore> m_sql;
    // Keeps plan writers in one order, so that the rows end as the map does. It is held over
    // statements but never taken on the store thread, and the settings and plan locks are never
    // held while it is taken.
    std::recursive_mutex m_planWrites;
};
