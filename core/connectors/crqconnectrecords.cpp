// The native connector's record files: searches on the ring of workers, playback and download
// by file or time, and their control.
#include "crqconnect.h"
#include "ctiming.h"
#include "fixedtext.h"
#include "mapsdkerror.h"
#include "vantrel.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>

namespace {

// Writes year, month, day, hour, minute and second in local time, so the array must have room for
// six values. The largest unit comes first, which laterThan relies on.
void toSix(int32_t* six, int64_t seconds)
{
    const time_t t = time_t(seconds);
    tm local{};
    localtime_r(&t, &local);
    const int32_t f[6] = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                          local.tm_hour,        local.tm_min,     local.tm_sec};
    memcpy(six, f, sizeof f);
}

// Like toSix, but as the layer's record; the weekday and daylight fields stay 0.
VT_Time toTimeRecord(int64_t seconds)
{
    const time_t t = time_t(seconds);
    tm local{};
    localtime_r(&t, &local);
    return VT_Time{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, 0,
                   local.tm_hour,        local.tm_min,     local.tm_sec,  0};
}

// The order of the eight fields is the layout of an entry's begin and end, so out must hold eight
// values.
void toEntryTime(int32_t* out, const VT_Time& t)
{
    const int32_t f[8] = {t.year, t.month,  t.day,    t.weekday,
                          t.hour, t.minute, t.second, t.daylight};
    memcpy(out, f, sizeof f);
}

// Rebuilds the layer's file record from what an earlier search gave the caller. The channel comes
// from the info, which is why the by-file methods ignore their channel argument. A null info
// returns false and leaves out unwritten.
bool fileRecordOf(const PlaybackFileInfo* info, VT_FileRecord* out)
{
    if (!info)
        return false;
    *out = VT_FileRecord{};
    out->channel = info->channel;
    out->sizeKB = info->size;
    fixedtext::copyField(out->name, sizeof out->name, info->fileName, sizeof info->fileName);
    out->begin = toTimeRecord(info->begin);
    out->end = toTimeRecord(info->end);
    return true;
}

// Whether a is later than b, six fields each.
bool laterThan(const int32_t* a, const int32_t* b)
{
    // The first field that differs decides, so 2024-01-01 is later than 2023-12-31 by its year
    // alone.
    for (int i = 0; i < 6; ++i)
        if (a[i] != b[i])
            return a[i] > b[i];
    // Equal times are not later; runSearch relies on this to stop when the begin time would not
    // move.
    return false;
}

} // namespace

// The tags are looked for in this order anywhere in the name, so with several of them "[R]" wins
// over "[M]", then "[H]", then "[A]". The name must end in a zero byte.
int CRQConnect::recordTypeOfName(const char* name)
{
    if (strstr(name, "[R]"))
        return OVK_RECORD_REGULAR;
    if (strstr(name, "[M]"))
        return OVK_RECORD_MOTION_ALARM;
    if (strstr(name, "[H]"))
        return OVK_RECORD_MANUAL;
    if (strstr(name, "[A]"))
        return OVK_RECORD_IO_ALARM;
    return OVK_RECORD_REGULAR;
}

void CRQConnect::makeSearchRing()
{
    for (int i = 0; i < kSearchWorkers; ++i) {
        // Each worker has its own allocation, so the pointer given to its thread stays valid while
        // the vector grows. No thread is started here.
        auto worker = std::make_unique<SearchWorker>();
        worker->owner = this;
        worker->thread.setTask(&CRQConnect::recordSearchTask, worker.get());
        m_searchRing.push_back(std::move(worker));
    }
}

void CRQConnect::stopSearches()
{
    // The flag is set under the mutex that findRecordFiles holds while it queues, so no search can
    // slip in afterwards. Searches still waiting are dropped without a callback; a running one
    // sees the flag around its next device call.
    std::lock_guard lock(m_searchMutex);
    m_searchStopping = true;
    m_searchQueue.clear();
}

// Returns 0 once the search is queued; files and failures come later through the callback, on a
// worker's thread.
int CRQConnect::findRecordFiles(RecordSearchQuery query, RecordSearchCallback callback, void* user)
{
    std::lock_guard lock(m_searchMutex);
    if (m_searchStopping || !callback)
        return OVK_ERR_INVALID_ARG;
    m_searchQueue.push_back({query, callback, user});
    // The next free worker from the ring index on; when all are busy, the first to finish its
    // search takes this one from the queue.
    for (int i = 0; i < kSearchWorkers; ++i) {
        // The start point moves round the ring. With the index at 63 and worker 63 busy, the next
        // try is (63 + 1) % 64 = 0, and the index then becomes 1.
        const int index = (m_ringIndex + i) % kSearchWorkers;
        SearchWorker& w = *m_searchRing[size_t(index)];
        if (w.busy)
            continue;
        w.busy = true;
        // Waiting with the mutex held cannot deadlock, because a worker clears busy as its last
        // step under this mutex and does not take it again.
        w.thread.wait(); // it gave up its last task; let its thread end before the next start
        w.thread.start();
        m_ringIndex = (index + 1) % kSearchWorkers;
        break;
    }
    return 0;
}

void CRQConnect::recordSearchTask(void* user)
{
    auto* w = static_cast<SearchWorker*>(user);
    CRQConnect* self = w->owner;
    for (;;) {
        SearchJob job;
        {
            std::lock_guard lock(self->m_searchMutex);
            // The empty check and the clearing of busy share one lock. Otherwise a search queued
            // between them would see a busy worker that is about to leave, and would stay in the
            // queue.
            if (self->m_searchQueue.empty() || self->m_searchStopping) {
                w->busy = false;
                self->m_searchIdle.notify_all();
                return;
            }
            job = self->m_searchQueue.front();
            self->m_searchQueue.pop_front();
        }
        // Runs without the mutex, so other searches can be queued meanwhile, also from inside the
        // callback.
        self->runSearch(job);
    }
}

bool CRQConnect::waitSearchesDone(int timeoutMs)
{
    std::unique_lock lock(m_searchMutex);
    return m_searchIdle.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] {
        // Both tests are needed: a search taken from the queue leaves it empty while its worker is
        // still busy.
        return m_searchQueue.empty() && std::none_of(m_searchRing.begin(), m_searchRing.end(),
                                                     [](const auto& w) { return w->busy; });
    });
}

// Asks the device for one batch after another and calls back once per batch. A positive count
// comes with that many entries; otherwise the callback gets one entry holding only the channel,
// with 0 for nothing found or a failure code.
void CRQConnect::runSearch(const SearchJob& job)
{
    if (!job.callback)
        return;
    const RecordSearchQuery& q = job.query;
    VT_SearchCondition condition{};
    condition.channel = q.channel;
    condition.recordType = q.recordType;
    toSix(condition.begin, q.begin);
    toSix(condition.end, q.end);
    // A batch size of 0, below 0 or above VT_FIND_BATCH becomes VT_FIND_BATCH.
    const int capacity =
        q.batchSize > 0 && q.batchSize <= VT_FIND_BATCH ? q.batchSize : VT_FIND_BATCH;
    std::vector<VT_FileRecord> records(static_cast<size_t>(capacity));
    std::vector<RecordFileEntry> entries(static_cast<size_t>(capacity));
    for (;;) {
        if (m_searchStopping)
            return;
        std::fill(records.begin(), records.end(), VT_FileRecord{});
        int32_t count = 0;
        const int32_t ok = VT_FindFile(q.loginHandle, &condition, records.data(),
                                       int32_t(records.size() * sizeof(VT_FileRecord)), &count,
                                       CTiming::instance().nativeFindFileMs);
        // Checked again because the device call can take long, and the connector may have begun to
        // shut down meanwhile.
        if (m_searchStopping)
            return;
        if (ok <= 0 || count <= 0) {
            RecordFileEntry none;
            none.channel = q.channel;
            // A search the device did not answer is not one that found nothing.
            job.callback(q.loginHandle, &none,
                         ok <= 0 ? searchFailure(VT_GetLastError(), kSdkKindNative) : 0, job.user);
            return;
        }
        // Keeps the loops below inside the vectors, should the layer report more files than it was
        // given room for.
        count = std::min(count, capacity);
        int kept = 0;
        for (int i = 0; i < count; ++i) {
            const VT_FileRecord& r = records[size_t(i)];
            // A file of another channel than the one searched is not an answer to the search.
            if (r.channel != q.channel)
                continue;
            // Accepted files are packed to the front, so the callback gets them without gaps.
            RecordFileEntry& e = entries[size_t(kept++)];
            e = RecordFileEntry{};
            e.channel = r.channel;
            e.size = r.sizeKB;
            fixedtext::copyField(e.fileName, sizeof e.fileName, r.name, sizeof r.name);
            // The type comes from the tag in the file name, not from the record type that was
            // searched for.
            e.recordType = recordTypeOfName(e.fileName);
            toEntryTime(e.begin, r.begin);
            toEntryTime(e.end, r.end);
            e.vendorWord = r.attribute;
        }
        if (kept > 0) {
            job.callback(q.loginHandle, entries.data(), kept, job.user);
        } else {
            // After a full batch this 0 does not end the search: the next batch may still hold
            // files of the channel.
            RecordFileEntry none;
            none.channel = q.channel;
            job.callback(q.loginHandle, &none, 0, job.user);
        }
        // Compares the files received, not those kept, since only a short batch shows that the
        // device has no more. With a capacity of 100, batches of 100, 100 and 50 end after the
        // third.
        if (count < capacity)
            return;
        // The next batch begins where the last file ended; a device that does not move on
        // ends the search instead of repeating it.
        const VT_Time& last = records[size_t(count - 1)].end;
        const int32_t next[6] = {last.year, last.month,  last.day,
                                 last.hour, last.minute, last.second};
        // If the last file ends at 10:00:00 and the search already began at 10:00:00, the next
        // request would be the same one, so the search stops.
        if (!laterThan(next, condition.begin))
            return;
        memcpy(condition.begin, next, sizeof next);
    }
}

int CRQConnect::playBackByFile(int loginHandle, int, PlaybackFileInfo* info,
                               PositionCallback position, StreamDataCallback data, void* user)
{
    VT_FileRecord record;
    if (!fileRecordOf(info, &record))
        return 0;
    // The layer calls the caller's two callbacks directly, both with the same user pointer; the
    // stream table of live play is not involved.
    const int handle = VT_PlayBackByFile(loginHandle, &record, position, data, user);
    // A playback that does not open says why, so the operator is told.
    return handle > 0 ? handle : requestFailure(VT_GetLastError(), kSdkKindNative);
}

int CRQConnect::downloadByFile(int loginHandle, int, PlaybackFileInfo* info, const char* savePath,
                               PositionCallback position, void* user)
{
    VT_FileRecord record;
    if (!fileRecordOf(info, &record))
        return 0;
    // Unlike playBackByFile, returns the layer's result as it is, without turning a failure into
    // an error code.
    return VT_DownloadByFile(loginHandle, &record, savePath, position, user, 0);
}

int CRQConnect::playBackByTime(int loginHandle, int channel, int begin, int end,
                               PositionCallback position, StreamDataCallback data, void* user, int)
{
    VT_SearchCondition condition{};
    condition.channel = channel;
    // The begin and end seconds become local time fields, as in a record search.
    toSix(condition.begin, begin);
    toSix(condition.end, end);
    // The user pointer is passed twice, once for the data callback and once for the position
    // callback.
    return VT_PlayBackByTime(loginHandle, &condition, data, user, position, user);
}

bool CRQConnect::pausePlayBack(int handle, int, int, bool pause)
{
    return VT_PlayBackControl(handle, pause ? VT_PLAY_PAUSE : VT_PLAY_RESUME, 0) != 0;
}

bool CRQConnect::stopPlayBack(int handle, int, int)
{
    // Handle 0 is what a playback that did not start can return, so it is refused without asking
    // the layer.
    return handle != 0 && VT_StopPlayBack(handle) != 0;
}

bool CRQConnect::stopDownload(int handle, int, int)
{
    return handle != 0 && VT_StopDownload(handle) != 0;
}

bool CRQConnect::seekPlayBack(int handle, int seconds, int, int, int)
{
    // Only the seconds are used; the byte offset is ignored.
    return VT_PlayBackControl(handle, VT_PLAY_SEEK, seconds) != 0;
}

bool CRQConnect::fastPlayBack(int handle, int, int level)
{
    // The level goes to the layer unchanged, with no range check here.
    return VT_PlayBackControl(handle, VT_PLAY_FAST, level) != 0;
}

bool CRQConnect::slowPlayBack(int handle, int, int level)
{
    return VT_PlayBackControl(handle, VT_PLAY_SLOW, level) != 0;
}
