// The record disk supervisor: watches the free space of the record disks, chooses the record
// folder, turns plan recording off when no disk has room, starts the deletion of the oldest
// recordings when overwriting is on, and runs the plan check. The program is told when local
// recording stops for want of a disk, room or a record folder it can write, and when it goes on.
#pragma once

#include "cframeparts.h"

#include <QString>
#include <atomic>
#include <condition_variable>
#include <mutex>

class CLogicMdl;
class CMyThread;

class CRecordMdl : public IRecordModule
{
public:
    // Margins at or below this many MiB above the reserve start the covering pass.
    static constexpr int kCoverMarginMb = 50;

    // One object for the process; each library start starts its disk thread again.
    static CRecordMdl* instance();
    // Starts the disk thread for the hub's run of the library.
    void start(CLogicMdl* hub);
    // Stops and joins all three threads.
    void stop() override;

    // Free MiB of the disk minus the reserve; a failed query counts as nothing free (and clears
    // *read).
    static int64_t diskMargin(const QString& disk, int reserveMB, bool* read = nullptr);

private:
    CRecordMdl();
    ~CRecordMdl() override;

    static void diskEntry(void* user);
    static void planEntry(void* user);
    static void coveringEntry(void* user);
    void diskThread();
    void planThread();
    void stopAllPlanRecords();
    void notifyDiskFull();
    // Whether the chosen record folder takes files (OVK_RecordState); made when missing.
    int folderState(const QString& folder);
    // Tells the program a state of local recording it was not told last.
    void tell(int state, const QString& place);
    // Sleeps up to ms; false when stopping.
    bool pause(int ms);

    CMyThread* m_disk;
    CMyThread* m_plan;
    CMyThread* m_covering;
    std::atomic<CLogicMdl*> m_hub{nullptr};
    std::mutex m_stopMutex;
    std::condition_variable m_stopWake;
    bool m_stop = false;
    // Disk thread only: the state the program was told last, and the record folder that was
    // there at the last pass.
    static constexpr int kUntold = -1;
    int m_told = kUntold;
    QString m_seenFolder;
};
