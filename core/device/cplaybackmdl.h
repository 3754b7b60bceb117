// The playback module (module 3): searches device recordings, opens, steers and closes the
// playback and download sessions of device files (one task per device channel and mode), and
// turns their progress into notifications for the application side.
#pragma once

#include "cplaybacktask.h"
#include "cprocessbase.h"

#include <QByteArray>
#include <map>
#include <mutex>

struct RecordFileEntry;

class CPlayBackMdl : public CProcessBase, public IPlaybackListener
{
public:
    // a5 of the download state row for a download that ended before its end: its device was
    // lost, its connection broke or it stalled. Its unfinished file is gone.
    static constexpr int kDownloadFailed = -3;
    // The word of a playback failure's notification that says why it failed.
    static constexpr int kPlaybackFailureArg = 7;

    explicit CPlayBackMdl(CLogicMdl* router);
    ~CPlayBackMdl() override;

    // "device:channel:mode"
    static QByteArray taskKey(int deviceId, int channel, int mode);
    CPlaybackTask* findTask(const QByteArray& key);

    void onPlaybackEvent(int kind, CPlaybackTask* task, int value) override;

    // A search row as the record the application gets; false for a row whose begin or end is
    // not a time (a field out of range), which is left out of the answer.
    static bool recordOfRow(const RecordFileEntry& row, int deviceId, OVK_RecordInfo* out);

protected:
    int onRequest(const ProcessMessage& message) override;
    void onNotify(const ProcessMessage& message) override;
    void onReply(const ProcessMessage& reply, const ProcessMessage& request) override;

private:
    int searchRecords(const ProcessMessage& message);
    int openByFile(const ProcessMessage& message);
    int closeByFile(const ProcessMessage& message);
    // The task of a stored request's device channel and the message's mode.
    CPlaybackTask* taskOfRequest(int playbackId, int mode);
    void removeTask(const QByteArray& key);
    void failDownloadsOf(int deviceId);
    void onDownloadStalled(const ProcessMessage& message);
    // Ends a download that is still running and tells the program it failed.
    void failDownload(const QByteArray& key, CPlaybackTask* task);
    void answer(const ProcessMessage& request, int result);
    void toApplication(ProcessMessage message);
    // Tells the playback handle that the window's playback of that request did not go on, and
    // why (OVK_ResultCode).
    void reportPlaybackFailed(int playbackId, int serial, int reason);

    static void onSearchResult(int loginHandle, RecordFileEntry* entries, int count, void* user);
    void postSearchRows(int loginHandle, int vendor, int serial, const RecordFileEntry* entries,
                        int count);
    // The end of a device channel's search, with its status (below 0).
    void postSearchEnd(int deviceId, int channel, int status, int serial);

    std::mutex m_taskMutex;
    std::map<QByteArray, CPlaybackTask*> m_tasks;
};
