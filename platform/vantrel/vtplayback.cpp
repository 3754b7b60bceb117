// Record files in the native layer: searches and playback control go over a login's control
// connection; each playback or download has a connection of its own whose reader thread hands
// frames to the data callback (or writes them into the download file) and reports progress.
#include "netio.h"
#include "streamframe.h"
#include "vantrel.h"
#include "vtinternal.h"
#include "vtwire.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace vtinternal;

namespace {

// Runs each playback or download as one object shared by the registry and its reader thread.
// openPlayback is the common way in: it opens the connection, then registers the object and starts
// playbackReader in one locked step. The reader handles frames and messages in arrival order and
// reports a final mark when the transfer ends by itself. The entry stays registered even then, so
// the caller still has to stop the handle. Stopping removes the entry first and then ends the
// thread; the socket is closed when the last reference goes.
struct Playback
{
    int32_t handle = 0;
    int32_t login = 0;
    int32_t deviceId = 0; // the device's number of this playback
    int fd = -1;
    FILE* file = nullptr; // downloads only
    VT_PositionCallback position = nullptr;
    void* positionUser = nullptr;
    VT_PlayDataCallback data = nullptr;
    void* dataUser = nullptr;
    // Starts with the size from the open answer; after that only the reader changes it, with each
    // position message.
    int32_t total = 0;
    // Set by the stopping thread while the reader tests it, hence atomic. It is never cleared
    // again.
    std::atomic<bool> stopping{false};
    std::thread reader;

    // Runs once registry, reader and callers have all let go, so no thread can still be using the
    // socket or the file. A stopped or broken download's file is closed here and stays on disk
    // with what was written.
    ~Playback()
    {
        if (fd >= 0)
            close(fd);
        if (file)
            fclose(file);
    }
};

// The mutex guards the map and the next handle. It must not be held while waiting for a reader,
// whose callback may itself call into the registry.
struct Registry
{
    std::mutex mutex;
    std::map<int32_t, std::shared_ptr<Playback>> playbacks;
    int32_t next = 1;
};

Registry& registry()
{
    static Registry r;
    return r;
}

// Returns a shared reference, so the playback stays valid for the caller even if another thread
// stops it meanwhile; null for an unknown handle.
std::shared_ptr<Playback> findPlayback(int32_t handle)
{
    std::lock_guard lock(registry().mutex);
    const auto it = registry().playbacks.find(handle);
    return it == registry().playbacks.end() ? nullptr : it->second;
}

// Eight 4-byte integers in the member order of VT_Time. The weekday sits at offset 12, before the
// hour, unlike the six-integer times of the requests.
VT_Time readTimeRecord(const uint8_t* p)
{
    return VT_Time{vtwGetInt(p),      vtwGetInt(p + 4),  vtwGetInt(p + 8),  vtwGetInt(p + 12),
                   vtwGetInt(p + 16), vtwGetInt(p + 20), vtwGetInt(p + 24), vtwGetInt(p + 28)};
}

// Ends with the file (or span) done: the file is complete before the end is reported. False when
// the download's file could not be completed.
bool finishDownload(Playback& p)
{
    if (!p.file)
        return true;
    // fclose writes out what is still buffered, so a full disk may show only here. The pointer is
    // cleared whatever the result, or the destructor would close the file a second time.
    const bool written = fclose(p.file) == 0;
    p.file = nullptr;
    return written;
}

// One frame off the connection: handed to the caller or written to the download file. False
// when the playback cannot go on.
bool deliverFrame(Playback& p, const std::vector<uint8_t>& frame)
{
    if (p.stopping)
        return false;
    if (p.file)
        return fwrite(frame.data(), 1, frame.size(), p.file) == frame.size();
    // Without a data callback the frames are read and dropped, and progress is still reported.
    if (p.data)
        p.data(p.handle, VT_DATA_FRAME, frame.data(), int32_t(frame.size()), p.dataUser);
    return true;
}

// The stopping test also silences the final mark: a stop makes the reader's receive fail, which
// would otherwise be told as VT_DONE_BROKEN.
void reportPosition(Playback& p, int32_t done)
{
    if (p.position && !p.stopping)
        p.position(p.handle, p.total, done, p.positionUser);
}

// The device sends frames in the stream framing and, between them, progress and end messages
// of the wire protocol; the two are told apart by their magic.
void playbackReader(std::shared_ptr<Playback> p)
{
    std::vector<uint8_t> buffer;
    // Anything but the device's end, whole on disk, broke the transfer.
    bool ended = false;
    for (;;) {
        // Only the 4-byte magic is read at first, because the two kinds of header are told apart
        // by it and the rest is read to the size of the kind found.
        uint8_t head[STREAM_FRAME_HEADER_SIZE];
        if (!netio::recvAll(p->fd, head, 4))
            break;
        const uint32_t magic = vtwGet32(head);
        if (magic == STREAM_FRAME_MAGIC) {
            StreamFrameHeader h{};
            if (!netio::recvAll(p->fd, head + 4, sizeof head - 4) ||
                streamFrameReadHeader(head, sizeof head, &h) != STREAM_FRAME_OK)
                break;
            // Header and payload go into one buffer, since both the callback and the download file
            // get the whole frame.
            buffer.resize(sizeof head + h.payloadSize);
            memcpy(buffer.data(), head, sizeof head);
            if (!netio::recvAll(p->fd, buffer.data() + sizeof head, h.payloadSize) ||
                !deliverFrame(*p, buffer))
                break;
            continue;
        }
        if (magic != VTW_MAGIC)
            break;
        uint8_t raw[VTW_HEADER_SIZE];
        memcpy(raw, head, 4);
        VtwHeader h{};
        if (!netio::recvAll(p->fd, raw + 4, sizeof raw - 4) ||
            vtwReadHeader(raw, sizeof raw, &h) != kVtwOk)
            break;
        buffer.resize(h.length);
        if (h.length && !netio::recvAll(p->fd, buffer.data(), h.length))
            break;
        if (h.type == VTW_PB_POSITION) {
            const int32_t done = vtwGetInt(buffer.data());
            const int32_t total = vtwGetInt(buffer.data() + 4);
            // Keeps a device's number from passing for a mark, as the negative values of done
            // belong to VtPositionMark. With a total of 1000, done 1000 is accepted and 1001 ends
            // the transfer as broken.
            if (done < 0 || total <= 0 || done > total)
                break;
            p->total = total;
            reportPosition(*p, done);
            continue;
        }
        // An end message with a non-zero word leaves ended false, and so does a download file that
        // fails to close; both are reported as VT_DONE_BROKEN.
        if (h.type == VTW_PB_END && vtwGetInt(buffer.data()) == 0)
            ended = finishDownload(*p);
        break; // the end, or a message that has no place here
    }
    // The descriptor stays open until the caller stops the handle, so the connection is shut down
    // here to end it at once.
    shutdown(p->fd, SHUT_RDWR);
    reportPosition(*p, ended ? VT_DONE_END : VT_DONE_BROKEN);
}

// Opens a playback connection of the login and starts its reader; the handle, or 0.
int32_t openPlayback(int32_t login, int32_t mode, int32_t channel, const char* name,
                     const int32_t* begin, const int32_t* end, const char* savePath,
                     VT_PositionCallback position, void* positionUser, VT_PlayDataCallback data,
                     void* dataUser)
{
    if (!initialised()) {
        setError(VT_ERR_NOT_INITIALISED);
        return 0;
    }
    auto p = std::make_shared<Playback>();
    // A file that cannot be written is found out before the device is asked.
    if (savePath) {
        p->file = fopen(savePath, "wb");
        if (!p->file) {
            setError(VT_ERR_INVALID_ARG);
            return 0;
        }
    }
    // For failures before the reader starts: closes and deletes the new file. Clearing the pointer
    // keeps the destructor from closing it again.
    const auto discard = [&] {
        if (p->file) {
            fclose(p->file);
            p->file = nullptr;
            remove(savePath);
        }
    };
    // The first word stays zero here; openConnection fills in the session id. Times that are not
    // given stay zero too.
    uint8_t req[VTW_PB_OPEN_REQ_SIZE] = {};
    vtwPutInt(req + 4, mode);
    vtwPutInt(req + 8, channel);
    vtwPutText(req + 12, VTW_FILE_NAME_SIZE, name);
    if (begin)
        wire::putInts(req + 12 + VTW_FILE_NAME_SIZE, begin, 6);
    // The begin time takes 24 bytes, six integers of 4, and the end time follows it.
    if (end)
        wire::putInts(req + 12 + VTW_FILE_NAME_SIZE + 24, end, 6);
    std::vector<uint8_t> answer;
    int32_t error = VT_OK;
    p->fd = openConnection(login, VTW_PB_OPEN_REQ, req, sizeof req, &answer, &error);
    if (p->fd >= 0 && vtwGetInt(answer.data() + 8) < 0)
        error = VT_ERR_PROTOCOL;
    if (error != VT_OK) {
        discard();
        setError(error);
        return 0;
    }
    p->login = login;
    p->deviceId = vtwGetInt(answer.data() + 4);
    p->total = vtwGetInt(answer.data() + 8);
    p->position = position;
    p->positionUser = positionUser;
    p->data = data;
    p->dataUser = dataUser;
    {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        // Tested under the registry lock, so that no playback slips in after stopAllPlaybacks has
        // emptied the map. This counts on the clean-up ending the initialised state before it
        // calls that function.
        if (!initialised()) { // cleaned up meanwhile
            discard();
            setError(VT_ERR_NOT_INITIALISED);
            return 0;
        }
        p->handle = r.next;
        // Wraps to 1, not 0, because 0 is the failure result of the open calls.
        r.next = r.next == INT32_MAX ? 1 : r.next + 1;
        // The handle is set before the thread starts, as callbacks pass it on. The lock is held
        // until the entry is in the map, so a first callback that stops its own handle waits and
        // then finds it.
        p->reader = std::thread(playbackReader, p);
        r.playbacks[p->handle] = p;
    }
    setError(VT_OK);
    return p->handle;
}

// The flag must be set before the shutdown: the shutdown wakes a reader blocked in a receive,
// which then has to see that it was stopped. The descriptor is not closed here, since its number
// could be reused while the reader still holds it.
void closePlayback(const std::shared_ptr<Playback>& p)
{
    p->stopping = true;
    shutdown(p->fd, SHUT_RDWR);
    wire::finishThread(p->reader);
}

int32_t stopPlayback(int32_t handle)
{
    std::shared_ptr<Playback> p;
    {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        const auto it = r.playbacks.find(handle);
        if (it == r.playbacks.end()) {
            setError(VT_ERR_NOT_FOUND);
            return 0;
        }
        p = it->second;
        // Erasing under the lock lets only one of two simultaneous stops go on; the other gets
        // VT_ERR_NOT_FOUND. The local reference keeps the object alive for closePlayback.
        r.playbacks.erase(it);
    }
    closePlayback(p);
    setError(VT_OK);
    return 1;
}

} // namespace

void vtinternal::stopAllPlaybacks()
{
    // The entries are moved out under the lock and closed after it is released, so a callback that
    // needs the registry can finish.
    std::map<int32_t, std::shared_ptr<Playback>> all;
    {
        std::lock_guard lock(registry().mutex);
        all.swap(registry().playbacks);
    }
    for (auto& [handle, p] : all)
        closePlayback(p);
}

extern "C" {

int32_t VT_FindFile(int32_t login, const VT_SearchCondition* condition, VT_FileRecord* buffer,
                    int32_t bufferBytes, int32_t* count, int32_t timeoutMs)
{
    // A buffer of 1000 bytes gives 5 records; one of 20000 would hold 106 and is capped at 64.
    // Zero or negative sizes come out below 1 and are refused.
    const int32_t capacity = std::min<int32_t>(bufferBytes / VT_FILE_RECORD_SIZE, VT_FIND_BATCH);
    if (!condition || !buffer || !count || capacity < 1 || timeoutMs < 0) {
        setError(VT_ERR_INVALID_ARG);
        return 0;
    }
    uint8_t req[VTW_FIND_REQ_SIZE];
    vtwPutInt(req, condition->channel);
    vtwPutInt(req + 4, condition->recordType);
    wire::putInts(req + 8, condition->begin, 6);
    wire::putInts(req + 32, condition->end, 6);
    vtwPutInt(req + 56, capacity);
    std::vector<uint8_t> answer;
    int32_t rc = loginRequest(login, VTW_FIND_REQ, req, sizeof req, &answer, timeoutMs);
    const int32_t found = rc == VT_OK ? vtwGetInt(answer.data() + 4) : 0;
    // The device's count is checked against the capacity before it drives the loop, which would
    // otherwise write past the caller's buffer.
    if (rc == VT_OK && (found < 0 || found > capacity))
        rc = VT_ERR_PROTOCOL;
    if (rc != VT_OK) {
        setError(rc);
        return 0;
    }
    for (int32_t i = 0; i < found; ++i) {
        const uint8_t* r = answer.data() + 8 + size_t(i) * VTW_FILE_RECORD_SIZE;
        VT_FileRecord& f = buffer[i];
        memset(&f, 0, sizeof f);
        f.channel = vtwGetInt(r + VTW_FILE_CHANNEL);
        f.sizeKB = vtwGetInt(r + VTW_FILE_SIZE_KB);
        char name[VTW_FILE_NAME_SIZE + 1];
        vtwGetText(r + VTW_FILE_NAME, VTW_FILE_NAME_SIZE, name);
        // Copies at most 107 characters; the memset above leaves the last byte zero, so the name
        // is always terminated.
        strncpy(f.name, name, sizeof f.name - 1);
        f.begin = readTimeRecord(r + VTW_FILE_BEGIN);
        f.end = readTimeRecord(r + VTW_FILE_END);
        f.attribute = vtwGetInt(r + VTW_FILE_ATTRIBUTE);
    }
    *count = found;
    setError(VT_OK);
    return 1;
}

int32_t VT_PlayBackByFile(int32_t login, const VT_FileRecord* file, VT_PositionCallback position,
                          VT_PlayDataCallback data, void* user)
{
    if (!file) {
        setError(VT_ERR_INVALID_ARG);
        return 0;
    }
    // One byte longer than the record's name, so a name that fills all 108 bytes still ends in a
    // zero.
    char name[sizeof file->name + 1] = {};
    memcpy(name, file->name, sizeof file->name);
    return openPlayback(login, VTW_PB_PLAY_FILE, file->channel, name, nullptr, nullptr, nullptr,
                        position, user, data, user);
}

int32_t VT_DownloadByFile(int32_t login, const VT_FileRecord* file, const char* savePath,
                          VT_PositionCallback position, void* user, int32_t)
{
    if (!file || !savePath || !*savePath) {
        setError(VT_ERR_INVALID_ARG);
        return 0;
    }
    char name[sizeof file->name + 1] = {};
    memcpy(name, file->name, sizeof file->name);
    // No data callback is passed: with a file open, deliverFrame writes the frames there.
    return openPlayback(login, VTW_PB_DOWNLOAD_FILE, file->channel, name, nullptr, nullptr,
                        savePath, position, user, nullptr, nullptr);
}

int32_t VT_PlayBackByTime(int32_t login, const VT_SearchCondition* condition,
                          VT_PlayDataCallback data, void* dataUser, VT_PositionCallback position,
                          void* positionUser)
{
    if (!condition) {
        setError(VT_ERR_INVALID_ARG);
        return 0;
    }
    return openPlayback(login, VTW_PB_PLAY_TIME, condition->channel, "", condition->begin,
                        condition->end, nullptr, position, positionUser, data, dataUser);
}

// Goes over the login's control connection, not the playback's own, so the device is given its own
// number of the playback. Action and value are passed on unchecked.
int32_t VT_PlayBackControl(int32_t handle, int32_t action, int32_t value)
{
    const auto p = findPlayback(handle);
    if (!p) {
        setError(VT_ERR_NOT_FOUND);
        return 0;
    }
    uint8_t req[VTW_PB_CONTROL_REQ_SIZE];
    vtwPutInt(req, p->deviceId);
    vtwPutInt(req + 4, action);
    vtwPutInt(req + 8, value);
    std::vector<uint8_t> answer;
    const int32_t rc =
        setError(loginRequest(p->login, VTW_PB_CONTROL_REQ, req, sizeof req, &answer, answerMs()));
    return rc == VT_OK ? 1 : 0;
}

// Playbacks and downloads share one registry and one range of handles, so this and VT_StopDownload
// do the same for either kind.
int32_t VT_StopPlayBack(int32_t handle)
{
    return stopPlayback(handle);
}

int32_t VT_StopDownload(int32_t handle)
{
    return stopPlayback(handle);
}

} // extern "C"
