#include "crecordmdl.h"

#include "cdiskspace.h"
#include "clogicmdl.h"
#include "cmythread.h"
#include "crecordsettingsstore.h"
#include "cstoragemanager.h"
#include "ctiming.h"
#include "messagecodes.h"

#include <QDebug>
#include <QDir>

CRecordMdl* CRecordMdl::instance()
{
    static CRecordMdl* supervisor = new CRecordMdl; // lives to process end
    return supervisor;
}

CRecordMdl::CRecordMdl() : m_disk(new CMyThread), m_plan(new CMyThread), m_covering(new CMyThread)
{
    m_disk->setTask(&CRecordMdl::diskEntry, this);
    m_plan->setTask(&CRecordMdl::planEntry, this);
    m_covering->setTask(&CRecordMdl::coveringEntry, this);
}

CRecordMdl::~CRecordMdl()
{
    stop();
    delete m_disk;
    delete m_plan;
    delete m_covering;
}

void CRecordMdl::start(CLogicMdl* hub)
{
    stop();
    m_hub = hub;
    {
        std::lock_guard lock(m_stopMutex);
        m_stop = false;
    }
    m_disk->start(QThread::InheritPriority);
}

void CRecordMdl::stop()
{
    {
        std::lock_guard lock(m_stopMutex);
        m_stop = true;
    }
    m_stopWake.notify_all();
    m_disk->wait();
    m_plan->wait();
    m_covering->wait();
    m_hub = nullptr;
}

bool CRecordMdl::pause(int ms)
{
    std::unique_lock lock(m_stopMutex);
    return !m_stopWake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_stop; });
}

int64_t CRecordMdl::diskMargin(const QString& disk, int reserveMB)
{
    uint64_t freeMiB = 0;
    CDiskSpace::freeMiB(disk, &freeMiB);
    return int64_t(freeMiB) - reserveMB;
}

void CRecordMdl::diskEntry(void* user)
{
    static_cast<CRecordMdl*>(user)->diskThread();
}

void CRecordMdl::planEntry(void* user)
{
    static_cast<CRecordMdl*>(user)->planThread();
}

void CRecordMdl::coveringEntry(void*)
{
    CStorageManager::instance().deleteOldestFiles();
}

// Request 161 goes straight to the hub this run started with: its answer reaches nobody, and
// the hub outlives the disk thread.
void CRecordMdl::stopAllPlanRecords()
{
    CLogicMdl* hub = m_hub;
    if (!hub)
        return;
    ProcessMessage m;
    m.kind = MSG_REQUEST;
    m.code = Msg::Monitor::kStopAllPlanRecords;
    hub->postFromApp(m);
}

void CRecordMdl::notifyDiskFull()
{
    CLogicMdl* hub = m_hub;
    if (!hub)
        return;
    ProcessMessage m;
    m.kind = MSG_NOTIFY;
    m.code = Msg::App::kDiskFull;
    m.source = MODULE_MONITOR;
    m.destination = MODULE_APP;
    hub->enqueue(m);
}

void CRecordMdl::diskThread()
{
    CRecordSettingsStore& store = CRecordSettingsStore::instance();
    const CTiming& timing = CTiming::instance();
    bool active = false;
    for (;;) {
        int wait = timing.diskPassMs;
        {
            std::unique_lock lock(store.mutex());
            const OVK_RecordSettings& settings = store.settingsLocked();
            if (settings.Disks.empty()) {
                if (active) {
                    store.setDiskReady(false);
                    stopAllPlanRecords();
                    active = false;
                }
                wait = timing.diskIdleMs;
            } else {
                QString chosen;
                // The set counts by its best disk: recording stops only when no disk has room.
                int64_t status = INT64_MIN;
                for (const std::string& text : settings.Disks) {
                    active = true;
                    const QString disk = QString::fromLocal8Bit(text.c_str());
                    const int64_t margin = diskMargin(disk, settings.LeaveSpace);
                    if (margin > kCoverMarginMb) {
                        chosen = disk;
                        qDebug() << "record disk" << disk << margin;
                    }
                    status = std::max(status, margin);
                }
                if (status < 1) {
                    qDebug("disk is full or no disk");
                    store.setDiskReady(false);
                    stopAllPlanRecords();
                    notifyDiskFull();
                    // The back-off waits without the settings lock, which exports need.
                    wait += timing.diskFullBackoffMs;
                }
                if (settings.IsCover && status <= kCoverMarginMb) {
                    qDebug("disk covering..");
                    if (!m_covering->isRunning())
                        m_covering->start(QThread::InheritPriority);
                }
                if (!chosen.isEmpty()) {
                    const std::string folder = QDir(chosen)
                                                   .filePath(QStringLiteral("Records"))
                                                   .toLocal8Bit()
                                                   .toStdString();
                    if (folder != store.recordFolderLocked())
                        store.recordFolderLocked() = folder;
                    store.setDiskReady(true);
                    if (!m_plan->isRunning())
                        m_plan->start(QThread::InheritPriority);
                }
            }
        }
        if (!pause(wait))
            return;
    }
}

void CRecordMdl::planThread()
{
    CRecordSettingsStore& store = CRecordSettingsStore::instance();
    do {
        if (store.diskReady())
            store.checkPlans();
    } while (pause(CTiming::instance().planCheckMs));
}
