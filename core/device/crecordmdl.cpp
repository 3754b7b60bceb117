#include "crecordmdl.h"

#include "cclientcontext.h"
#include "cdiskspace.h"
#include "clogicmdl.h"
#include "cmythread.h"
#include "crecordsettingsstore.h"
#include "cstoragemanager.h"
#include "ctiming.h"
#include "messagecodes.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <optional>
#include <unistd.h>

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
    m_told = kUntold;
    m_seenFolder.clear();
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

int64_t CRecordMdl::diskMargin(const QString& disk, int reserveMB, bool* read)
{
    uint64_t freeMiB = 0;
    const bool answered = CDiskSpace::freeMiB(disk, &freeMiB);
    if (read)
        *read = answered;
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

// Recordings make their folder when it is missing; a folder missing that was there at the last
// pass was taken away with the files being written in it.
int CRecordMdl::folderState(const QString& folder)
{
    const bool wasThere = m_seenFolder == folder;
    const bool there = QFileInfo(folder).isDir();
    const bool usable = (there || QDir().mkpath(folder)) && QFileInfo(folder).isDir() &&
                        ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
    m_seenFolder = usable ? folder : QString();
    if (!usable)
        return OVK_RECORD_FOLDER_UNWRITABLE;
    return there || !wasThere ? OVK_RECORD_GOES_ON : OVK_RECORD_FOLDER_GONE;
}

// Called without the settings lock: the program may ask the exports back.
void CRecordMdl::tell(int state, const QString& place)
{
    if (state == m_told)
        return;
    const bool first = m_told == kUntold;
    m_told = state;
    // Recording that goes on is news only after it had stopped.
    if (state == OVK_RECORD_GOES_ON && first)
        return;
    const QByteArray text = place.toLocal8Bit();
    CClientContext::instance().notifyGui(OVK_MSG_STORE, Row::Store::kRecordState, 0, 0, state,
                                         reinterpret_cast<intptr_t>(text.constData()));
}

void CRecordMdl::diskThread()
{
    CRecordSettingsStore& store = CRecordSettingsStore::instance();
    const CTiming& timing = CTiming::instance();
    bool active = false;
    for (;;) {
        int wait = timing.diskPassMs;
        // What the pass found of local recording, and the place it concerns.
        std::optional<std::pair<int, QString>> found;
        {
            std::unique_lock lock(store.mutex());
            const OVK_RecordSettings& settings = store.settingsLocked();
            if (settings.Disks.empty()) {
                if (active) {
                    store.setDiskReady(false);
                    stopAllPlanRecords();
                    active = false;
                }
                // The operator's own choice: nothing to tell, now or when disks come back.
                m_told = kUntold;
                m_seenFolder.clear();
                wait = timing.diskIdleMs;
            } else {
                QString chosen;
                QStringList disks;
                bool anyRead = false;
                // The set counts by its best disk: recording stops only when no disk has room.
                int64_t status = INT64_MIN;
                for (const std::string& text : settings.Disks) {
                    active = true;
                    const QString disk = QString::fromLocal8Bit(text.c_str());
                    bool read = false;
                    const int64_t margin = diskMargin(disk, settings.LeaveSpace, &read);
                    anyRead = anyRead || read;
                    disks << disk;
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
                    found.emplace(anyRead ? OVK_RECORD_NO_ROOM : OVK_RECORD_DISK_UNREADABLE,
                                  disks.join(QStringLiteral(", ")));
                    // The back-off waits without the settings lock, which exports need.
                    wait += timing.diskFullBackoffMs;
                }
                if (settings.IsCover && status <= kCoverMarginMb) {
                    qDebug("disk covering..");
                    if (!m_covering->isRunning())
                        m_covering->start(QThread::InheritPriority);
                }
                if (!chosen.isEmpty()) {
                    const QString folderText = QDir(chosen).filePath(QStringLiteral("Records"));
                    const std::string folder = folderText.toLocal8Bit().toStdString();
                    if (folder != store.recordFolderLocked())
                        store.recordFolderLocked() = folder;
                    store.setDiskReady(true);
                    if (!m_plan->isRunning())
                        m_plan->start(QThread::InheritPriority);
                    const int state = folderState(folderText);
                    // Recordings whose files went with the folder end; the plans start them
                    // again once the folder takes files.
                    if (state != OVK_RECORD_GOES_ON && state != m_told)
                        stopAllPlanRecords();
                    found.emplace(state, folderText);
                }
            }
        }
        if (found)
            tell(found->first, found->second);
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
