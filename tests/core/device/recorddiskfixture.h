// Live video with the record disk's free space faked: a record disk that the tests fill and
// empty at will, record plans, and recordings planted in the local record index.
#pragma once

#include "crecordsettingsstore.h"
#include "cstoragemanager.h"
#include "livefixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <optional>
#include <string>

inline constexpr int kReserve = 100;

class RecordDiskTest : public LiveFixture
{
protected:
    void SetUp() override
    {
        LiveFixture::SetUp();
        CRecordSettingsStore& store = CRecordSettingsStore::instance();
        {
            std::lock_guard lock(store.mutex());
            store.recordFolderLocked().clear();
        }
        store.setDiskReady(false);
        CDiskSpace::setProvider([this](const QString& disk) -> std::optional<uint64_t> {
            ++m_queries;
            if (disk != m_disk.path())
                return std::nullopt;
            const int64_t value = m_free;
            if (value < 0)
                return std::nullopt;
            return uint64_t(value);
        });
    }

    void TearDown() override
    {
        OVK_RecordSettings none;
        none.Disks.clear();
        CRecordSettingsStore::instance().setSettings(none);
        CTiming::instance().packetMinuteMs = 60000;
        LiveFixture::TearDown();
    }

    void setDisk(bool cover, int packageMinutes = 60)
    {
        OVK_RecordSettings settings;
        settings.LeaveSpace = kReserve;
        settings.PackageTime = packageMinutes;
        settings.IsCover = cover;
        settings.Disks = {m_disk.path().toStdString()};
        ASSERT_EQ(OVK_Client_SetRecordSettings(&settings), OVK_SUCCESS);
    }

    // Waits until the supervisor has looked at the disk a few more times.
    bool passes(int n = 3)
    {
        const int target = m_queries + n;
        return waitFor([&] { return m_queries >= target; });
    }

    // An indexed recording on the disk, older than anything the test records.
    QString plantRecording(int deviceId, const QString& name)
    {
        const QString path = m_disk.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'r'));
        file.close();
        CLocalRecordRow row;
        row.deviceId = deviceId;
        row.type = 4;
        row.start = 100;
        row.end = 200;
        std::strncpy(row.path, qPrintable(path), sizeof row.path - 1);
        row.sizeKB = 4;
        EXPECT_TRUE(CStorageManager::instance().addRecordFile(row));
        return path;
    }

    // A whole-day plan of the window, on or off.
    static void setPlan(int window, bool enable)
    {
        OVK_RecordPlan plan;
        plan.Wnd = window;
        plan.Enable = enable ? 1 : 0;
        plan.DaysOfWeek = 1;
        ASSERT_EQ(OVK_Client_SetRecordPlan(&plan), OVK_SUCCESS);
    }

    static std::string recordFolder()
    {
        CRecordSettingsStore& store = CRecordSettingsStore::instance();
        std::lock_guard lock(store.mutex());
        return store.recordFolderLocked();
    }

    QTemporaryDir m_disk;
    std::atomic<int64_t> m_free{100000};
    std::atomic<int> m_queries{0};
};
