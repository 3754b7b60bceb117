/*
 * Runs playback and download of files recorded on devices, and the record searches, for the
 * application side. Requests arrive in onRequest, are matched to a task by device, channel and
 * mode, and are answered through the router, while progress, failures and search rows travel
 * separately as notifications. The request registry turns a playback id into the device and
 * channel that form the task key, so most operations consult it before the task map. Search
 * results and task events may come from other threads: the first pass through a locked sink, and a
 * stalled download is handed back to the module as a message to itself, so that deletion stays on
 * one thread.
 */
#include "cplaybackmdl.h"

#include "cclientcontext.h"
#include "cdatacenter.h"
#include "clogicmdl.h"
#include "connectorfactory.h"
#include "cplaybackregistry.h"
#include "devicetime.h"
#include "fixedtext.h"
#include "isocketinterface.h"
#include "messagecodes.h"

#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Where the connector's search threads hand their results: the module while it exists. The
// sink outlives every module, so a search that ends after the module went finds nobody.
struct SearchSink
{
    // Held for the whole delivery of a batch, not just for reading the pointer, so the module
    // cannot be destroyed while its rows are being posted.
    std::mutex mutex;
    CPlayBackMdl* module = nullptr;
};

SearchSink& searchSink()
{
    static SearchSink sink;
    return sink;
}

// What a search hands its connector as user: the vendor whose layer numbered the login, so a
// result finds its device even when another vendor's layer gave a login the same number, and
// the serial the search was asked with, which each of its answers carries back to the program.
// Both travel in the user word itself: the module never learns when a connector is done with a
// search that found files, so nothing it could point at would know when to go.
struct SearchTag
{
    // Only the low 8 bits fit in the user word, so a vendor number must stay within 0..255 to come
    // back unchanged.
    int vendor = 0;
    int serial = 0;

    // The 48 bits are 32 for the serial, 8 for the vendor and 8 for the lowest byte, which holds
    // the mark.
    static_assert(sizeof(uintptr_t) >= 8, "a search tag needs 48 bits of the user word");
    // Marks a word built here. Even vendor 0 with serial 0 gives 1 and not a null pointer, so of()
    // can tell a tag from an absent user value.
    static constexpr uintptr_t kTagged = 1;

    // Packs the serial from bit 16 up, the vendor in bits 8 to 15 and the mark in bit 0: vendor 2
    // with serial 5 gives 0x50201. The serial is made unsigned at 32 bits before it is widened, so
    // a negative one does not fill the bits above its own.
    void* word() const
    {
        return reinterpret_cast<void*>(uintptr_t(uint32_t(serial)) << 16 |
                                       uintptr_t(uint8_t(vendor)) << 8 | kTagged);
    }
    static std::optional<SearchTag> of(const void* user)
    {
        const auto word = reinterpret_cast<uintptr_t>(user);
        if (!(word & kTagged))
            return std::nullopt;
        // The narrowing casts cut each field out of the word: 0x50201 >> 8 is 0x502, whose low
        // byte is vendor 2, and 0x50201 >> 16 is serial 5. A negative serial comes back negative
        // through the 32-bit cast.
        return SearchTag{int(uint8_t(word >> 8)), int(uint32_t(word >> 16))};
    }
};

// The vendors whose searches are passed on. For another vendor searchRecords reports
// OVK_ERR_NOT_SUPPORTED even if a connector exists.
bool servesSearches(int vendor)
{
    return vendor == OVK_VENDOR_NATIVE || vendor == OVK_VENDOR_ONVIF || vendor == OVK_VENDOR_DAHUA;
}

std::optional<OVK_DeviceInfo> deviceById(int id)
{
    return CDataCenter::instance()->findDevice(id);
}

// Year, month, day, weekday, hour, minute, second of a search row.
std::optional<int64_t> rowSeconds(const int32_t* t)
{
    // Index 3, the weekday, is left out because the date already fixes it. An empty result makes
    // recordOfRow refuse the row.
    return deviceLocalSeconds(t[0], t[1], t[2], t[4], t[5], t[6]);
}

// The program's download state row (3/11) for a device file.
void reportDownloadState(int deviceId, int channel, int state, const std::string& name)
{
    // The last word is the address of the name's characters, not a copy. It is valid only as long
    // as the caller's string, which in some calls is a temporary, so a receiver that keeps the
    // name has to copy it.
    CClientContext::instance().notifyGui(OVK_MSG_VIDEO, Row::Video::kDownloadRefused, deviceId,
                                         channel, state, reinterpret_cast<intptr_t>(name.c_str()));
}

} // namespace

CPlayBackMdl::CPlayBackMdl(CLogicMdl* router) : CProcessBase(router)
{
    std::lock_guard lock(searchSink().mutex);
    searchSink().module = this;
}

// Leaves the sink before anything is torn down: taking its mutex waits for a search batch being
// delivered, and later batches find no module. Only then are the tasks deleted.
CPlayBackMdl::~CPlayBackMdl()
{
    {
        std::lock_guard lock(searchSink().mutex);
        // A module created after this one has already put itself in the sink and must stay there.
        if (searchSink().module == this)
            searchSink().module = nullptr;
    }
    std::lock_guard lock(m_taskMutex);
    for (auto& [key, task] : m_tasks)
        delete task;
    m_tasks.clear();
}

// Device 12, channel 3 and mode 1 give "12:3:1". The separators keep device 1 channel 23 apart
// from device 12 channel 3, and the mode lets one channel have a playback and a download at once,
// but not two of either.
QByteArray CPlayBackMdl::taskKey(int deviceId, int channel, int mode)
{
    return QByteArray::number(deviceId) + ':' + QByteArray::number(channel) + ':' +
           QByteArray::number(mode);
}

// The lock covers only the lookup, not the use of the returned pointer. The pointer stays good
// because tasks are deleted on the module's own thread, so callers have to run there too.
CPlaybackTask* CPlayBackMdl::findTask(const QByteArray& key)
{
    std::lock_guard lock(m_taskMutex);
    const auto it = m_tasks.find(key);
    return it == m_tasks.end() ? nullptr : it->second;
}

// Takes the task out of the map under the lock but deletes it after the lock is released, so its
// teardown neither holds up nor deadlocks with users of the map. An unknown key is ignored.
void CPlayBackMdl::removeTask(const QByteArray& key)
{
    CPlaybackTask* task = nullptr;
    {
        std::lock_guard lock(m_taskMutex);
        const auto it = m_tasks.find(key);
        if (it == m_tasks.end())
            return;
        task = it->second;
        m_tasks.erase(it);
    }
    delete task;
}

void CPlayBackMdl::answer(const ProcessMessage& request, int result)
{
    // Every request is answered, so the application side forgets it.
    if (!router())
        return;
    ProcessMessage reply;
    makeReply(request, reply, result);
    router()->enqueue(reply);
}

// Works on its own copy of the message, so postSearchRows can go on filling the same one for the
// next row.
void CPlayBackMdl::toApplication(ProcessMessage message)
{
    message.kind = MSG_NOTIFY;
    message.source = MODULE_PLAYBACK;
    message.destination = MODULE_APP;
    postMessage(message);
}

// Returns 0 once the request has been answered, even if the answer reports a failure, and -1
// without answering for a code it does not know.
int CPlayBackMdl::onRequest(const ProcessMessage& message)
{
    switch (message.code) {
    case Msg::Playback::kSearchRecords: {
        // The answer only tells whether the search started; the rows follow later as notifications
        // with the same code.
        const int result = searchRecords(message);
        answer(message, result);
        return 0;
    }
    case Msg::Playback::kOpenByFile:
        answer(message, openByFile(message));
        return 0;
    case Msg::Playback::kCloseByFile:
        answer(message, closeByFile(message));
        return 0;
    default:
        break;
    }
    const int mode = int(message.args[1]);
    // Pause and seek carry the playback id in the first word, the speed and single-frame requests
    // in the device word. Reading the wrong one would address another playback.
    const bool byFirstWord =
        message.code == Msg::Playback::kPause || message.code == Msg::Playback::kSeek;
    const int playbackId = int(byFirstWord ? message.args[0] : message.args[kArgDevice]);
    CPlaybackTask* task = nullptr;
    // Sorts out unknown codes before any task is looked up, so they are returned as unhandled and
    // not answered as a missing task.
    switch (message.code) {
    case Msg::Playback::kPause:
    case Msg::Playback::kSeek:
    case Msg::Playback::kFaster:
    case Msg::Playback::kSlower:
    case Msg::Playback::kNextFrame:
    case Msg::Playback::kPrevFrame:
        task = taskOfRequest(playbackId, mode);
        break;
    default:
        return -1;
    }
    if (!task) {
        answer(message, -1);
        return 0;
    }
    bool ok = false;
    switch (message.code) {
    case Msg::Playback::kPause:
        ok = task->togglePause();
        break;
    case Msg::Playback::kSeek:
        // Seeking needs the request's file list as well as the task. If the request has gone since
        // the lookup, ok stays false and the answer is -1.
        if (const auto request = CPlaybackRegistry::instance().request(playbackId))
            ok = task->seek(int(message.args[7]), *request);
        break;
    case Msg::Playback::kFaster:
        ok = task->setSpeed(CPlaybackTask::kStepFaster);
        break;
    case Msg::Playback::kSlower:
        ok = task->setSpeed(CPlaybackTask::kStepSlower);
        break;
    case Msg::Playback::kNextFrame:
        ok = task->nextFrame();
        break;
    // Can only be kPrevFrame, since the first switch let no other code through.
    default:
        ok = task->prevFrame();
        break;
    }
    answer(message, ok ? 0 : -1);
    return 0;
}

void CPlayBackMdl::onNotify(const ProcessMessage& message)
{
    if (message.code == Msg::Playback::kDeviceGone) {
        failDownloadsOf(int(message.args[kArgDevice]));
        return;
    }
    if (message.code == Msg::Playback::kDownloadStalled) {
        onDownloadStalled(message);
        return;
    }
    if (message.code != Msg::Playback::kDisplayRegion && message.code != Msg::Playback::kSoundOn &&
        message.code != Msg::Playback::kSoundOff)
        return;
    // The mode comes from args[7] here, not from args[1] as in requests, because a display region
    // uses args[1] for one of its dimensions.
    CPlaybackTask* task = findTask(taskKey(int(message.args[kArgDevice]),
                                           int(message.args[kArgChannel]), int(message.args[7])));
    if (!task)
        return;
    if (message.code == Msg::Playback::kSoundOn) {
        task->openSound();
    } else if (message.code == Msg::Playback::kSoundOff) {
        task->closeSound();
    } else {
        int32_t from[2] = {};
        int32_t to[2] = {};
        // Each text field carries one corner as two 32-bit integers. They are copied out because a
        // character buffer need not be aligned for integers.
        memcpy(from, message.text1, sizeof from);
        memcpy(to, message.text2, sizeof to);
        task->setDisplayRegion(message.args[4], from[0], from[1], to[0], to[1],
                               int(message.args[1]), int(message.args[2]), message.args[3] != 0);
    }
}

void CPlayBackMdl::onReply(const ProcessMessage&, const ProcessMessage&) {}

void CPlayBackMdl::failDownloadsOf(int deviceId)
{
    // The matches are gathered first because failDownload ends in removeTask, which takes the same
    // mutex and erases from the map being walked. Playback tasks of the device are gathered too;
    // failDownload passes over them.
    std::vector<std::pair<QByteArray, CPlaybackTask*>> downloads;
    {
        std::lock_guard lock(m_taskMutex);
        for (const auto& [key, task] : m_tasks)
            if (task->deviceId() == deviceId)
                downloads.emplace_back(key, task);
    }
    // Only this thread deletes tasks: the ones found stay valid here.
    for (const auto& [key, task] : downloads)
        failDownload(key, task);
}

void CPlayBackMdl::onDownloadStalled(const ProcessMessage& message)
{
    const QByteArray key = taskKey(int(message.args[kArgDevice]), int(message.args[kArgChannel]),
                                   CPlaybackTask::kModeDownload);
    CPlaybackTask* task = findTask(key);
    // A later download of the channel has a new id and is not the one that stalled.
    if (task && task->playbackId() == int(message.args[7]))
        failDownload(key, task);
}

// Ends a download that is still running, tells the program and forgets its request. Playbacks,
// tasks without a connector session and downloads already finished are left as they are.
void CPlayBackMdl::failDownload(const QByteArray& key, CPlaybackTask* task)
{
    if (task->mode() != CPlaybackTask::kModeDownload || task->connectorHandle() == 0 ||
        task->downloadState() != CPlaybackTask::kDownloading)
        return;
    // These are copied because removeTask deletes the task, and because the report passes the name
    // by address.
    const int playbackId = task->playbackId();
    const int deviceId = task->deviceId();
    const int channel = task->channel();
    const std::string name = task->fileName();
    task->close();
    reportDownloadState(deviceId, channel, kDownloadFailed, name);
    CPlaybackRegistry::instance().removeRequest(playbackId);
    removeTask(key);
}

// Goes from the playback id to the stored request, and from its device and channel to the task
// key. Null if the request is gone or nothing is open for that mode.
CPlaybackTask* CPlayBackMdl::taskOfRequest(int playbackId, int mode)
{
    const auto request = CPlaybackRegistry::instance().request(playbackId);
    if (!request)
        return nullptr;
    return findTask(taskKey(request->deviceId, request->channel, mode));
}

// Starts a search on the device's connector and returns the connector's value, or -1 if it was
// never asked. Each failure path also posts a search end, so the program hears of it in the same
// way as of results.
int CPlayBackMdl::searchRecords(const ProcessMessage& message)
{
    RecordSearchQuery query;
    query.deviceId = int32_t(message.args[kArgDevice]);
    query.channel = int32_t(message.args[kArgChannel]);
    query.begin = int64_t(message.args[8]);
    query.end = int64_t(message.args[9]);
    query.recordType = int32_t(message.args[2]);
    query.batchSize = 64;
    const int serial = int(message.args[Msg::Playback::kSearchSerialArg]);
    // A search that cannot start is told, so that the program does not wait for it.
    const auto device = deviceById(query.deviceId);
    // A known device without a positive login handle counts as offline; an unknown one as not
    // existing.
    if (!device || device->loginHandle <= 0) {
        postSearchEnd(query.deviceId, query.channel, device ? OVK_ERR_OFFLINE : OVK_ERR_NOT_EXIST,
                      serial);
        return -1;
    }
    query.loginHandle = device->loginHandle;
    ISocketInterFace* connector = getConnector(device->DeviceType, device->Vendor);
    if (!connector || !servesSearches(device->Vendor)) {
        postSearchEnd(query.deviceId, query.channel, OVK_ERR_NOT_SUPPORTED, serial);
        return -1;
    }
    // The user word carries vendor and serial by value, so nothing has to be freed when the search
    // finishes.
    const int started = connector->findRecordFiles(query, &CPlayBackMdl::onSearchResult,
                                                   SearchTag{device->Vendor, serial}.word());
    if (started < 0)
        postSearchEnd(query.deviceId, query.channel, started, serial);
    return started;
}

// Uses the same message code as a found row; the receiver tells them apart by the result, which is
// 0 for a row and the status for an end. The channel goes along because no record is attached.
void CPlayBackMdl::postSearchEnd(int deviceId, int channel, int status, int serial)
{
    ProcessMessage m;
    m.code = Msg::Playback::kSearchRecords;
    m.args[kArgDevice] = deviceId;
    m.args[Msg::Playback::kSearchSerialArg] = serial;
    m.args[7] = channel;
    m.result = status;
    toApplication(m);
}

// Called by the connector with one batch of rows. The batch is dropped if the module is gone or
// the user word has no mark.
void CPlayBackMdl::onSearchResult(int loginHandle, RecordFileEntry* entries, int count, void* user)
{
    const std::optional<SearchTag> tag = SearchTag::of(user);
    SearchSink& sink = searchSink();
    std::lock_guard lock(sink.mutex);
    if (sink.module && tag)
        sink.module->postSearchRows(loginHandle, tag->vendor, tag->serial, entries, count);
}

void CPlayBackMdl::postSearchRows(int loginHandle, int vendor, int serial,
                                  const RecordFileEntry* entries, int count)
{
    // Login handles are unique only within a vendor, so both are needed. If the device is no
    // longer known, the batch is dropped without an end notice.
    const auto device = CDataCenter::instance()->findDeviceByLoginHandle(loginHandle, vendor);
    if (!device || device->ID < 1)
        return;
    ProcessMessage m;
    m.code = Msg::Playback::kSearchRecords;
    m.args[kArgDevice] = device->ID;
    m.args[Msg::Playback::kSearchSerialArg] = serial;
    if (count <= 0) {
        // An empty batch becomes status -1, while a negative count is itself the error and passes
        // through: 0 gives -1, -5 gives -5. Entries may be null here, and the channel is then 0.
        postSearchEnd(device->ID, entries ? entries->channel : 0, count < 0 ? count : -1, serial);
        return;
    }
    int posted = 0;
    for (int i = 0; i < count; ++i) {
        OVK_RecordInfo record;
        if (!recordOfRow(entries[i], device->ID, &record))
            continue;
        // Keeps the build from succeeding if the record outgrows the text field it is copied into.
        static_assert(sizeof record <= sizeof m.text1);
        // The message is reused for every row, so the field is cleared before the next record goes
        // in.
        memset(m.text1, 0, sizeof m.text1);
        memcpy(m.text1, &record, sizeof record);
        m.result = 0;
        toApplication(m);
        ++posted;
    }
    // A search whose every row was refused found nothing the application can use.
    if (posted == 0)
        postSearchEnd(device->ID, entries->channel, -1, serial);
}

// Turns a connector row into the program's record, with the device's own id in place of the login.
// A row whose begin or end is not a valid time is refused, and out is then left untouched.
bool CPlayBackMdl::recordOfRow(const RecordFileEntry& row, int deviceId, OVK_RecordInfo* out)
{
    const std::optional<int64_t> begin = rowSeconds(row.begin);
    const std::optional<int64_t> end = rowSeconds(row.end);
    if (!begin || !end)
        return false;
    *out = OVK_RecordInfo{};
    out->deviceId = deviceId;
    out->channel = row.channel;
    out->isDeviceFile = 1;
    out->recordType = row.recordType;
    out->fileAttribute = row.fileAttribute;
    out->sizeKB = row.size;
    fixedtext::copyField(out->path, sizeof out->path, row.fileName, sizeof row.fileName);
    out->startTime = *begin;
    out->endTime = *end;
    return true;
}

// Answers 0 when the files were opened or the request is out of date, 2 when the channel is
// already in use by such a session, 5 for an unknown device and -1 when opening failed.
int CPlayBackMdl::openByFile(const ProcessMessage& message)
{
    const int playbackId = int(message.args[0]);
    const int mode = int(message.args[1]);
    const auto request = CPlaybackRegistry::instance().request(playbackId);
    // A request stopped before this message was handled is no longer registered; there is nothing
    // to open and no failure to report.
    if (!request)
        return 0;
    // A window's request replaced since this open was asked has its own open coming.
    if (mode == CPlaybackTask::kModePlayback && request->serial != int(message.args[2]))
        return 0;
    if (!deviceById(request->deviceId))
        return 5;
    const QByteArray key = taskKey(request->deviceId, request->channel, mode);
    CPlaybackTask* task;
    {
        std::lock_guard lock(m_taskMutex);
        // A new key yields a null slot, which is filled at once under the lock. The pointer is
        // copied out because the reference into the map should not be used after the lock is
        // released.
        CPlaybackTask*& slot = m_tasks[key];
        if (!slot)
            slot = new CPlaybackTask(this);
        task = slot;
    }
    if (task->connectorHandle() != 0) {
        if (mode == CPlaybackTask::kModePlayback) {
            // The channel's one session plays on; another window that asked for it would wait
            // for ever.
            if (task->playbackId() != playbackId)
                reportPlaybackFailed(playbackId, request->serial, OVK_ERR_PLAYING_ELSEWHERE);
            // The same window asking again gets this answer without a failure notice, since its
            // session goes on.
            return 2;
        }
        // A second download on a channel is refused while one runs, and the program is told state
        // -1 for the file it asked for. In any other state the same task is used again for the new
        // files.
        if (task->downloadState() == CPlaybackTask::kDownloading) {
            if (const OVK_RecordInfo* record = request->currentRecord())
                reportDownloadState(request->deviceId, request->channel, -1,
                                    CPlaybackRequest::pathOf(*record));
            return 2;
        }
    }
    // One byte longer than the text field, so the folder is zero-terminated even when the field is
    // full.
    char folder[kProcessMessageText + 1] = {};
    memcpy(folder, message.text1, kProcessMessageText);
    const int opened = task->openFiles(mode != CPlaybackTask::kModePlayback, *request, folder);
    // Only a positive value means opened; 0 counts as a failure just as a negative one does.
    if (opened > 0)
        return 0;
    // The program marked the download as started: it learns that none runs.
    if (mode == CPlaybackTask::kModeDownload) {
        if (const OVK_RecordInfo* record = request->currentRecord())
            reportDownloadState(request->deviceId, request->channel, kDownloadFailed,
                                CPlaybackRequest::pathOf(*record));
        CPlaybackRegistry::instance().removeRequest(playbackId);
    } else {
        reportPlaybackFailed(playbackId, request->serial, opened);
    }
    return -1;
}

// Takes ids and not a task, because a window refused a busy channel has no task of its own. The
// playback id travels in the device word, and the serial in args[2], where openByFile also reads
// it.
void CPlayBackMdl::reportPlaybackFailed(int playbackId, int serial, int reason)
{
    ProcessMessage failed;
    failed.code = Msg::App::kPlaybackProgress;
    failed.args[0] = kEventPlaybackFailed;
    failed.args[1] = CPlaybackTask::kModePlayback;
    failed.args[2] = serial;
    failed.args[kArgDevice] = playbackId;
    failed.args[kPlaybackFailureArg] = reason;
    toApplication(failed);
}

int CPlayBackMdl::closeByFile(const ProcessMessage& message)
{
    const int playbackId = int(message.args[0]);
    const int mode = int(message.args[1]);
    const auto request = CPlaybackRegistry::instance().request(playbackId);
    if (!request)
        return -1;
    const bool download = mode == CPlaybackTask::kModeDownload;
    // A download's device and channel come from its stored request. A playback's come from the
    // message, because the window's request may already have been replaced by one for another
    // channel, which would lead to the wrong session.
    const int deviceId = download ? request->deviceId : int(message.args[9]);
    const int channel = download ? request->channel : int(message.args[3]);
    // A device removed meanwhile still has its session closed.
    const QByteArray key = taskKey(deviceId, channel, mode);
    CPlaybackTask* task = findTask(key);
    if (!task)
        return -1;
    // The channel's session another window plays is not this window's to end.
    if (!download && task->connectorHandle() != 0 && task->playbackId() != playbackId)
        return -1;
    // State -2 is reported only when close() says it ended something.
    if (task->close() && download) {
        const OVK_RecordInfo* record = request->currentRecord();
        reportDownloadState(deviceId, channel, -2,
                            record ? CPlaybackRequest::pathOf(*record) : std::string());
    }
    // Only a download's request is dropped here; a playback's stays in the registry.
    if (download)
        CPlaybackRegistry::instance().removeRequest(playbackId);
    removeTask(key);
    return 0;
}

// Passes a task's event on to the application. The meaning of value depends on the kind: the
// request's serial for a failed or silent playback, otherwise the position or the download
// progress.
void CPlayBackMdl::onPlaybackEvent(int kind, CPlaybackTask* task, int value)
{
    if (kind == kEventPlaybackFailed || kind == kEventPlaybackSilent) {
        // The session's connection broke, or its device sent nothing for the silence period.
        reportPlaybackFailed(task->playbackId(), value,
                             kind == kEventPlaybackFailed ? OVK_ERR_OFFLINE : OVK_ERR_TIMEOUT);
        return;
    }
    ProcessMessage m;
    m.code = Msg::App::kPlaybackProgress;
    m.args[0] = kind;
    m.args[1] = task->mode();
    m.args[kArgDevice] = task->playbackId();
    if (kind == kEventPosition) {
        m.args[7] = value;
    } else if (kind == kEventDownload) {
        m.args[7] = value;
        m.args[2] = task->channel();
        // The device word already holds the playback id, so the device id goes in args[8].
        m.args[8] = task->deviceId();
        ProcessMessage::setText(m.text1, task->fileName().c_str());
        ProcessMessage::setText(m.text2, task->savePath().c_str());
        // Progress 1000 marks the download as finished, 0 to 999 as running, and values outside
        // that range leave the state alone. failDownload and openByFile rely on this state to tell
        // a running download from a finished one.
        if (value >= 0 && value <= 1000)
            task->setDownloadState(value == 1000 ? CPlaybackTask::kDownloaded
                                                 : CPlaybackTask::kDownloading);
    }
    toApplication(m);
    if (kind == kEventStalled) {
        // Left running, a silent or broken download would show as going on for ever: it is
        // ended on the module's thread, which owns the task.
        ProcessMessage stalled;
        stalled.kind = MSG_NOTIFY;
        stalled.code = Msg::Playback::kDownloadStalled;
        stalled.source = MODULE_PLAYBACK;
        stalled.destination = MODULE_PLAYBACK;
        stalled.args[kArgDevice] = task->deviceId();
        stalled.args[kArgChannel] = task->channel();
        // The playback id lets onDownloadStalled ignore this message if a newer download has taken
        // the channel by the time it is handled.
        stalled.args[7] = task->playbackId();
        enqueue(stalled);
    }
}
