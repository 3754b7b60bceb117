/*
 * Emulates a recorder's disk by repeating one short clip: a file is only a name, a time span and a
 * size, and its frames are worked out from the clip when they are needed. addFiles() fills the
 * lists that find() searches, and serve() opens a playback, registers it and streams it on the
 * calling thread through run(). Meanwhile control(), the fault setters and stop() change shared
 * state under the mutex and write to the playback's eventfd, which wakes run() to read that state
 * again. The frame and byte getters build the same frames, so a test can compare them with what a
 * client received.
 */
#include "recordstore.h"

#include "streamframe.h"
#include "vtwire.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

constexpr int32_t kErrInvalidArg = -10002;
constexpr int32_t kErrNotFound = -10007;

using Clock = std::chrono::steady_clock;

const char* typeTag(int type)
{
    switch (type) {
    case 1:
        return "[A]";
    case 2:
        return "[M]";
    case 4:
        return "[H]";
    default:
        return "[R]";
    }
}

// Writes eight integers in local time, with the weekday fourth and the daylight saving flag last.
// readDeviceTime() reads a shorter form of six without these two, so the layouts can't be swapped.
void putTimeRecord(uint8_t* p, int64_t seconds)
{
    const time_t s = time_t(seconds);
    tm t{};
    localtime_r(&s, &t);
    const int32_t f[8] = {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_wday,
                          t.tm_hour,        t.tm_min,     t.tm_sec,  t.tm_isdst > 0 ? 1 : 0};
    wire::putInts(p, f, 8);
}

// Sends both parts in full or returns false, after which the stream may stop in the middle of a
// message and the connection is of no more use. MSG_NOSIGNAL turns a closed peer into an error
// instead of a SIGPIPE that would end the process.
bool sendParts(int fd, const uint8_t* head, size_t headSize, const uint8_t* body, size_t bodySize)
{
    iovec parts[2] = {{const_cast<uint8_t*>(head), headSize},
                      {const_cast<uint8_t*>(body), bodySize}};
    size_t left = headSize + bodySize;
    while (left > 0) {
        msghdr msg{};
        msg.msg_iov = parts;
        msg.msg_iovlen = 2;
        const ssize_t n = sendmsg(fd, &msg, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        left -= size_t(n);
        size_t used = size_t(n);
        // Moves both parts past what was taken. With a head of 16 bytes, a body of 100 and 20
        // sent, the head drops to 0 and the body starts 4 bytes further on, with 96 left.
        for (iovec& part : parts) {
            const size_t take = std::min(used, part.iov_len);
            part.iov_base = static_cast<uint8_t*>(part.iov_base) + take;
            part.iov_len -= take;
            used -= take;
        }
    }
    return true;
}

bool sendMessage(int fd, unsigned type, const uint8_t* payload, size_t size)
{
    uint8_t head[VTW_HEADER_SIZE];
    vtwWriteHeader(head, type, 0, uint32_t(size));
    return sendParts(fd, head, sizeof head, payload, size);
}

} // namespace

// One open playback, shared by the thread in run() and the map through which control() finds it.
// The fields up to eventFd are set before it enters the map and stay as they are, so run() reads
// them without the lock. The frames point into the store's clip and don't own their data.
struct RecordStore::Playback
{
    int32_t id = 0;
    int device = 0;
    uint32_t session = 0;
    int mode = 0;
    int channel = 0;
    std::vector<FrameRef> frames;
    int64_t total = 0;
    int eventFd = -1;
    // Guarded by the store's mutex.
    bool paused = false;
    int speedShift = 0; // frames per second times 2^shift
    int64_t seekSeconds = -1;
    bool repace = false;

    ~Playback()
    {
        if (eventFd >= 0)
            close(eventFd);
    }
};

// Adds up where each frame starts, header included, with the total as the last entry. m_offsets
// must already hold its first entry here, since back() is read for the first frame. The clip is
// kept along with the frames because they only point into it.
DevSimFrames::DevSimFrames(std::shared_ptr<const TestClip> clip, int channel,
                           std::vector<Ref> frames)
    : m_clip(std::move(clip)), m_channel(channel), m_frames(std::move(frames))
{
    m_offsets.reserve(m_frames.size() + 1);
    for (const Ref& r : m_frames)
        m_offsets.push_back(m_offsets.back() + STREAM_FRAME_HEADER_SIZE +
                            int64_t(r.frame->data.size()));
}

// Reads any range of the stream as if it were one buffer, building the headers on the way, so a
// large file needn't be held in memory. A range past the end is cut short, and an offset outside
// the stream gives nothing.
std::vector<uint8_t> DevSimFrames::read(int64_t at, size_t size) const
{
    if (at < 0 || at >= bytes())
        return {};
    std::vector<uint8_t> out(size_t(std::min<int64_t>(int64_t(size), bytes() - at)));
    // The frame that holds the offset, then the ones after it.
    size_t i =
        size_t(std::upper_bound(m_offsets.begin(), m_offsets.end(), at) - m_offsets.begin()) - 1;
    for (size_t done = 0; done < out.size(); ++i) {
        const Ref& r = m_frames[i];
        const StreamFrameHeader h{STREAM_CODEC_H264,
                                  uint8_t(r.frame->key ? STREAM_FRAME_KEY : STREAM_FRAME_DELTA),
                                  uint16_t(m_channel), r.captureMs, uint32_t(r.frame->data.size())};
        uint8_t head[STREAM_FRAME_HEADER_SIZE];
        streamFrameWriteHeader(&h, head);
        size_t from = size_t(at + int64_t(done) - m_offsets[i]);
        // A read may start or stop inside a header. If the header alone fills the output, the
        // payload step below copies 0 bytes and the loop ends.
        if (from < sizeof head) {
            const size_t take = std::min(sizeof head - from, out.size() - done);
            std::memcpy(out.data() + done, head + from, take);
            done += take;
            from = sizeof head;
        }
        const size_t inPayload = from - sizeof head;
        const size_t take = std::min(r.frame->data.size() - inPayload, out.size() - done);
        std::memcpy(out.data() + done, r.frame->data.data() + inPayload, take);
        done += take;
    }
    return out;
}

RecordStore::RecordStore(std::shared_ptr<const TestClip> clip, int fps)
    : m_clip(std::move(clip)), m_fps(fps > 0 ? fps : 25)
{}

RecordStore::~RecordStore()
{
    stop();
}

// Names use local time and count channels from 1: channel 0, type 2, from 08:00:00 to 08:10:00
// gives the day, then /001/08.00.00-08.10.00[M].h264. Only the day of the begin is named. Files of
// a channel with the same span and type share a name, and findFile() then returns the first.
std::string RecordStore::fileName(int channel, int64_t begin, int64_t end, int type) const
{
    const time_t b = time_t(begin), e = time_t(end);
    tm tb{}, te{};
    localtime_r(&b, &tb);
    localtime_r(&e, &te);
    char name[VTW_FILE_NAME_SIZE];
    snprintf(name, sizeof name, "%04d-%02d-%02d/%03d/%02d.%02d.%02d-%02d.%02d.%02d%s.h264",
             tb.tm_year + 1900, tb.tm_mon + 1, tb.tm_mday, channel + 1, tb.tm_hour, tb.tm_min,
             tb.tm_sec, te.tm_hour, te.tm_min, te.tm_sec, typeTag(type));
    return name;
}

// Must agree with the frames framesOf() makes, or the size listed differs from the bytes sent. At
// 25 frames per second, 5 seconds of a 50-frame clip are 125 frames: two whole loops and the first
// 25 frames of a third.
int64_t RecordStore::bytesOf(int64_t seconds) const
{
    const auto& clip = m_clip->frames();
    int64_t loop = 0;
    for (const auto& f : clip)
        loop += STREAM_FRAME_HEADER_SIZE + int64_t(f.data.size());
    const int64_t frames = seconds * m_fps;
    const int64_t whole = frames / int64_t(clip.size());
    int64_t bytes = whole * loop;
    for (int64_t i = 0; i < frames % int64_t(clip.size()); ++i)
        bytes += STREAM_FRAME_HEADER_SIZE + int64_t(clip[size_t(i)].data.size());
    return bytes;
}

bool RecordStore::addFiles(int device, int channel, int64_t begin, int count, int seconds, int type)
{
    if (seconds < 1 || seconds > kLongestFileSeconds)
        return false;
    std::lock_guard lock(m_mutex);
    auto& list = m_files[device][channel];
    for (int i = 0; i < count; ++i) {
        DevSimRecordFile f;
        f.channel = channel;
        f.begin = begin + int64_t(i) * seconds;
        f.end = f.begin + seconds;
        f.type = type;
        f.name = fileName(channel, f.begin, f.end, type);
        f.bytes = bytesOf(seconds);
        list.push_back(f);
    }
    // find() and playback by time walk the list in order and count on ascending begins, also when
    // files are added out of order. Files with the same begin stay in the order they were added.
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a.begin < b.begin; });
    return true;
}

std::vector<DevSimRecordFile> RecordStore::files(int device, int channel) const
{
    std::lock_guard lock(m_mutex);
    const auto d = m_files.find(device);
    if (d == m_files.end())
        return {};
    const auto c = d->second.find(channel);
    return c == d->second.end() ? std::vector<DevSimRecordFile>{} : c->second;
}

// The caller must hold the mutex for as long as it uses the pointer: it points into the list,
// which addFiles() can move or sort.
const DevSimRecordFile* RecordStore::findFile(int device, int channel,
                                              const std::string& name) const
{
    const auto d = m_files.find(device);
    if (d == m_files.end())
        return nullptr;
    const auto c = d->second.find(channel);
    if (c == d->second.end())
        return nullptr;
    for (const auto& f : c->second)
        if (f.name == name)
            return &f;
    return nullptr;
}

// Each file starts the clip again at its first frame. Times are multiplied before they are
// divided, so rounding doesn't add up: at 30 frames per second the frames lie at 0, 33, 66 and 100
// ms.
std::vector<RecordStore::FrameRef> RecordStore::framesOf(const DevSimRecordFile& file) const
{
    const auto& clip = m_clip->frames();
    const int64_t n = (file.end - file.begin) * m_fps;
    std::vector<FrameRef> out;
    out.reserve(size_t(n));
    for (int64_t i = 0; i < n; ++i)
        out.push_back({&clip[size_t(i) % clip.size()], file.begin * 1000 + i * 1000 / m_fps});
    return out;
}

DevSimFrames RecordStore::fileFrames(int device, int channel, const std::string& name) const
{
    std::lock_guard lock(m_mutex);
    const DevSimRecordFile* f = findFile(device, channel, name);
    if (!f)
        return {};
    return DevSimFrames(m_clip, channel, framesOf(*f));
}

// Takes frames from beginMs up to but not including endMs. Unlike playback by time in serve(), it
// doesn't go back to a key frame, so the result can start with a delta frame.
DevSimFrames RecordStore::spanFrames(int device, int channel, int64_t beginMs, int64_t endMs) const
{
    std::vector<FrameRef> frames;
    std::lock_guard lock(m_mutex);
    const auto d = m_files.find(device);
    if (d == m_files.end())
        return {};
    const auto c = d->second.find(channel);
    if (c == d->second.end())
        return {};
    for (const DevSimRecordFile& f : c->second)
        if (f.end * 1000 > beginMs && f.begin * 1000 < endMs)
            for (const FrameRef& r : framesOf(f))
                if (r.captureMs >= beginMs && r.captureMs < endMs)
                    frames.push_back(r);
    return DevSimFrames(m_clip, channel, std::move(frames));
}

std::vector<uint8_t> RecordStore::fileBytes(int device, int channel, const std::string& name) const
{
    const DevSimFrames frames = fileFrames(device, channel, name);
    return frames.read(0, size_t(frames.bytes()));
}

std::vector<uint8_t> RecordStore::spanBytes(int device, int channel, int64_t beginMs,
                                            int64_t endMs) const
{
    const DevSimFrames frames = spanFrames(device, channel, beginMs, endMs);
    return frames.read(0, size_t(frames.bytes()));
}

int RecordStore::frameCount(int device, int channel, const std::string& name) const
{
    std::lock_guard lock(m_mutex);
    const DevSimRecordFile* f = findFile(device, channel, name);
    return f ? int((f->end - f->begin) * m_fps) : 0;
}

void RecordStore::stallAt(int device, int perMille)
{
    setFaultAt(m_stall, device, perMille);
}

bool RecordStore::stalls(int device, int64_t done, int64_t total) const
{
    std::lock_guard lock(m_mutex);
    return faultReached(m_stall, device, done, total);
}

void RecordStore::cutAt(int device, int perMille)
{
    setFaultAt(m_cut, device, perMille);
}

bool RecordStore::cuts(int device, int64_t done, int64_t total) const
{
    std::lock_guard lock(m_mutex);
    return faultReached(m_cut, device, done, total);
}

// A negative value removes the fault. The device's playbacks are woken in either case, since one
// that is stalled waits without a timeout and would otherwise not notice that its fault is gone.
void RecordStore::setFaultAt(std::map<int, int>& faults, int device, int perMille)
{
    std::lock_guard lock(m_mutex);
    if (perMille < 0)
        faults.erase(device);
    else
        faults[device] = perMille;
    for (const auto& [id, p] : m_playbacks)
        if (p->device == device)
            eventfd_write(p->eventFd, 1);
}

// The caller must hold the mutex. With 8000 bytes in total, a fault at 500 is reached at byte
// 4000; one at 0 is reached before the first frame, and an empty stream reaches none.
bool RecordStore::faultReached(const std::map<int, int>& faults, int device, int64_t done,
                               int64_t total)
{
    const auto fault = faults.find(device);
    return fault != faults.end() && total > 0 && done * 1000 / total >= fault->second;
}

int RecordStore::activePlaybacks(int device) const
{
    std::lock_guard lock(m_mutex);
    return int(std::count_if(m_playbacks.begin(), m_playbacks.end(),
                             [&](const auto& p) { return p.second->device == device; }));
}

std::pair<int, int> RecordStore::lastControl(int device) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_lastControl.find(device);
    return it == m_lastControl.end() ? std::pair{-1, 0} : it->second;
}

int RecordStore::controlCount(int device) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_controlCount.find(device);
    return it == m_controlCount.end() ? 0 : it->second;
}

// A bad request leaves the count at 0 beside its error code, while a search without matches is a
// success with count 0. Type 0 finds all types. Sizes are rounded up, so 1025 bytes are listed as
// 2 KB.
void RecordStore::find(int device, int channels, const uint8_t* request, uint8_t* answer) const
{
    memset(answer, 0, VTW_FIND_ANS_SIZE);
    const int32_t channel = vtwGetInt(request);
    const int32_t type = vtwGetInt(request + 4);
    const int64_t begin = readDeviceTime(request + 8);
    const int64_t end = readDeviceTime(request + 32);
    const int32_t capacity = vtwGetInt(request + 56);
    if (channel < 0 || channel >= channels) {
        vtwPutInt(answer, kErrNotFound);
        return;
    }
    if (begin < 0 || end < 0 || type < 0 || type > 4 || capacity < 1 ||
        capacity > int32_t(VTW_FIND_BATCH)) {
        vtwPutInt(answer, kErrInvalidArg);
        return;
    }
    std::lock_guard lock(m_mutex);
    int count = 0;
    const auto d = m_files.find(device);
    if (d != m_files.end()) {
        const auto c = d->second.find(channel);
        // A file is found when it ends after the span's begin and starts at or before its end:
        // a search that goes on from the end time of the last file found repeats nothing.
        for (size_t i = 0; c != d->second.end() && i < c->second.size() && count < capacity; ++i) {
            const DevSimRecordFile& f = c->second[i];
            if ((type != 0 && f.type != type) || f.end <= begin || f.begin > end)
                continue;
            uint8_t* r = answer + 8 + size_t(count) * VTW_FILE_RECORD_SIZE;
            vtwPutInt(r + VTW_FILE_CHANNEL, channel);
            vtwPutInt(r + VTW_FILE_SIZE_KB, int32_t((f.bytes + 1023) / 1024));
            vtwPutText(r + VTW_FILE_NAME, VTW_FILE_NAME_SIZE, f.name.c_str());
            putTimeRecord(r + VTW_FILE_BEGIN, f.begin);
            putTimeRecord(r + VTW_FILE_END, f.end);
            vtwPutInt(r + VTW_FILE_ATTRIBUTE, 1); // the disk the file lies on
            ++count;
        }
    }
    vtwPutInt(answer + 4, count);
}

// Only changes the playback's state and wakes run(), which acts on it between two frames; success
// therefore doesn't mean that the change has taken effect. Another login's playback is answered
// like one that doesn't exist. Refused actions are neither counted nor remembered.
int32_t RecordStore::control(uint32_t session, const uint8_t* request)
{
    const int32_t id = vtwGetInt(request);
    const int32_t action = vtwGetInt(request + 4);
    const int32_t value = vtwGetInt(request + 8);
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_playbacks.find(id);
        // Only the login that opened a playback steers it.
        if (it == m_playbacks.end() || it->second->session != session)
            return kErrNotFound;
        Playback& p = *it->second;
        switch (action) {
        case VTW_PB_PAUSE:
        case VTW_PB_RESUME:
            p.paused = action == VTW_PB_PAUSE;
            break;
        case VTW_PB_SEEK:
            if (value < 0)
                return kErrInvalidArg;
            p.seekSeconds = value;
            break;
        case VTW_PB_FAST:
        case VTW_PB_SLOW:
            if (value < 0 || value > 3 || (action == VTW_PB_SLOW && value == 0))
                return kErrInvalidArg;
            // The shift is a power of two: fast 2 gives four times the speed, slow 2 a quarter,
            // and fast 0 returns to normal.
            p.speedShift = action == VTW_PB_FAST ? value : -value;
            break;
        default:
            return kErrInvalidArg;
        }
        // Starts the schedule again at the current frame. Otherwise the new speed would also be
        // applied to the frames already sent, and going faster would put the next ones far in the
        // past and send them in a burst.
        p.repace = true;
        m_lastControl[p.device] = {action, value};
        ++m_controlCount[p.device];
        eventfd_write(p.eventFd, 1);
    }
    return 0;
}

// Handles one playback connection from the open request to its end and blocks until then, so it
// needs a thread of its own. The frame list is complete before the answer goes out, as the answer
// carries the total size and the frame count.
void RecordStore::serve(int fd, int device, int channels, uint32_t session, const uint8_t* request,
                        const std::function<bool(uint8_t*, size_t)>& sendAnswer)
{
    const int32_t mode = vtwGetInt(request + 4);
    const int32_t channel = vtwGetInt(request + 8);
    std::vector<char> nameBuffer(VTW_FILE_NAME_SIZE + 1);
    vtwGetText(request + 12, VTW_FILE_NAME_SIZE, nameBuffer.data());
    const std::string name = nameBuffer.data();
    const int64_t begin = readDeviceTime(request + 12 + VTW_FILE_NAME_SIZE);
    const int64_t end = readDeviceTime(request + 12 + VTW_FILE_NAME_SIZE + 24);

    auto p = std::make_shared<Playback>();
    int32_t result = 0;
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping || device < 0 || channel < 0 || channel >= channels) {
            result = kErrNotFound;
        } else if (mode == VTW_PB_PLAY_FILE || mode == VTW_PB_DOWNLOAD_FILE) {
            const DevSimRecordFile* f = findFile(device, channel, name);
            if (f)
                p->frames = framesOf(*f);
            else
                result = kErrNotFound;
        } else if (mode == VTW_PB_PLAY_TIME) {
            if (begin < 0 || end <= begin) {
                result = kErrInvalidArg;
            } else if (const auto d = m_files.find(device); d != m_files.end()) {
                if (const auto c = d->second.find(channel); c != d->second.end())
                    for (const auto& f : c->second)
                        if (f.end > begin && f.begin < end)
                            for (const FrameRef& r : framesOf(f))
                                p->frames.push_back(r);
            }
            // From the key frame at or before the begin up to the end.
            auto first = std::find_if(p->frames.begin(), p->frames.end(), [&](const FrameRef& r) {
                return r.captureMs >= begin * 1000;
            });
            while (first != p->frames.begin() && first != p->frames.end() && !first->frame->key)
                --first;
            p->frames.erase(p->frames.begin(), first);
            p->frames.erase(
                std::find_if(p->frames.begin(), p->frames.end(),
                             [&](const FrameRef& r) { return r.captureMs >= end * 1000; }),
                p->frames.end());
            if (result == 0 && p->frames.empty())
                result = kErrNotFound;
        } else {
            result = kErrInvalidArg;
        }
        if (result == 0) {
            p->eventFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
            p->id = m_nextPlayback++;
            p->device = device;
            p->session = session;
            p->mode = mode;
            p->channel = channel;
            for (const FrameRef& r : p->frames)
                p->total += STREAM_FRAME_HEADER_SIZE + int64_t(r.frame->data.size());
            // Known before the answer goes out: a client may steer it as soon as it has the id.
            m_playbacks[p->id] = p;
        }
    }
    uint8_t out[VTW_PB_OPEN_ANS_SIZE] = {};
    vtwPutInt(out, result);
    vtwPutInt(out + 4, p->id);
    vtwPutInt(out + 8, int32_t(std::min<int64_t>(p->total, INT32_MAX)));
    vtwPutInt(out + 12, int32_t(p->frames.size()));
    const bool sent = sendAnswer(out, sizeof out);
    if (result != 0)
        return;
    // The callback gets a buffer it can write to, so the result is read back: frames follow only
    // if the answer was sent and still says success.
    if (sent && vtwGetInt(out) == 0)
        run(*p, fd);
    std::lock_guard lock(m_mutex);
    // Done under the mutex, so control(), stop() and the fault setters find the playback either
    // with its eventfd open or not at all. The descriptor closes when the last reference goes.
    m_playbacks.erase(p->id);
}

// Returns true when run() should look at its state again, be it after a wake-up or the timeout,
// and false when the client has gone, poll failed or the store is stopping. An event written
// before poll() starts isn't lost, because the eventfd stays readable until it is read here.
// Several writes count as one wake-up.
bool RecordStore::waitEvent(Playback& p, int fd, int timeoutMs)
{
    pollfd fds[2] = {{fd, POLLIN, 0}, {p.eventFd, POLLIN, 0}};
    int rc;
    do
        rc = poll(fds, 2, timeoutMs);
    while (rc < 0 && errno == EINTR);
    if (rc < 0)
        return false;
    if (fds[1].revents & POLLIN) {
        eventfd_t value;
        eventfd_read(p.eventFd, &value);
    }
    // The client says nothing after its open request: anything readable is its end.
    if (fds[0].revents)
        return false;
    std::lock_guard lock(m_mutex);
    return !m_stopping;
}

// Each round reads the shared state under the lock, then waits or sends one frame without it, so a
// slow client doesn't block the store. After a wait the round starts again instead of sending,
// because a seek, pause or stop may have come in. Downloads skip the pacing but still obey pause,
// seek and faults.
void RecordStore::run(Playback& p, int fd)
{
    const bool download = p.mode == VTW_PB_DOWNLOAD_FILE;
    const double periodMs = 1000.0 / m_fps;
    std::vector<int64_t> offsets(p.frames.size() + 1, 0);
    for (size_t i = 0; i < p.frames.size(); ++i)
        offsets[i + 1] =
            offsets[i] + STREAM_FRAME_HEADER_SIZE + int64_t(p.frames[i].frame->data.size());
    size_t index = 0;
    auto paceStart = Clock::now();
    size_t paceIndex = 0;
    for (;;) {
        bool paused, stalled, cut;
        int shift;
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping)
                return;
            if (p.seekSeconds >= 0 && !p.frames.empty()) {
                // Seconds count from the first frame of the playback, which for playback by time
                // can lie before the begin asked for. A target past the end becomes the last
                // frame; from there, too, the loop goes back to a key frame.
                const int64_t target = p.frames.front().captureMs + p.seekSeconds * 1000;
                index =
                    size_t(std::find_if(p.frames.begin(), p.frames.end(),
                                        [&](const FrameRef& r) { return r.captureMs >= target; }) -
                           p.frames.begin());
                if (index == p.frames.size())
                    --index;
                while (index > 0 && !p.frames[index].frame->key)
                    --index;
                p.seekSeconds = -1;
            }
            if (p.repace) {
                paceStart = Clock::now();
                paceIndex = index;
                p.repace = false;
            }
            paused = p.paused;
            shift = p.speedShift;
            // offsets has one entry more than there are frames, so this also works once the last
            // frame is sent. A cut at 1000 is reached just then, and since it is tested before the
            // end, the client gets all the frames but no end message.
            stalled = faultReached(m_stall, p.device, offsets[index], p.total);
            cut = faultReached(m_cut, p.device, offsets[index], p.total);
        }
        if (cut)
            return; // the connection closes without the end
        if (index >= p.frames.size()) {
            uint8_t end[VTW_PB_END_SIZE] = {};
            sendMessage(fd, VTW_PB_END, end, sizeof end);
            return;
        }
        if (paused || stalled) {
            if (!waitEvent(p, fd, -1))
                return;
            // The time spent waiting must not count as playing time, or the frames that fell due
            // meanwhile would all go out at once.
            paceStart = Clock::now();
            paceIndex = index;
            continue;
        }
        if (!download) {
            // At 25 frames per second a frame lasts 40 ms: the eighth frame after the start of the
            // schedule is due after 320 ms, at shift 2 after 80 ms. Counting from the start keeps
            // small delays from adding up.
            const double speed = shift >= 0 ? double(1 << shift) : 1.0 / double(1 << -shift);
            const auto due = paceStart + std::chrono::microseconds(int64_t(
                                             double(index - paceIndex) * periodMs * 1000 / speed));
            const auto now = Clock::now();
            if (now < due) {
                // The cast drops the fraction, so one is added: with 39.6 ms left, a wait of 39
                // would end early and the loop would spin on waits of 0.
                const auto waitMs =
                    std::chrono::duration_cast<std::chrono::milliseconds>(due - now).count() + 1;
                if (!waitEvent(p, fd, int(waitMs)))
                    return;
                continue;
            }
        }
        const FrameRef& r = p.frames[index];
        StreamFrameHeader h{STREAM_CODEC_H264,
                            uint8_t(r.frame->key ? STREAM_FRAME_KEY : STREAM_FRAME_DELTA),
                            uint16_t(p.channel), r.captureMs, uint32_t(r.frame->data.size())};
        uint8_t head[STREAM_FRAME_HEADER_SIZE];
        streamFrameWriteHeader(&h, head);
        if (!sendParts(fd, head, sizeof head, r.frame->data.data(), r.frame->data.size()))
            return;
        ++index;
        // Progress once per group of pictures; the end is told by its own message.
        if (index < p.frames.size() && p.frames[index].frame->key) {
            uint8_t position[VTW_PB_POSITION_SIZE];
            vtwPutInt(position, int32_t(std::min<int64_t>(offsets[index], INT32_MAX)));
            vtwPutInt(position + 4, int32_t(std::min<int64_t>(p.total, INT32_MAX)));
            if (!sendMessage(fd, VTW_PB_POSITION, position, sizeof position))
                return;
        }
    }
}

// Wakes the playbacks and returns without waiting for them; each serve() call ends on its own
// thread when run() sees the flag. New open requests are refused from here on.
void RecordStore::stop()
{
    std::lock_guard lock(m_mutex);
    m_stopping = true;
    for (const auto& [id, p] : m_playbacks)
        eventfd_write(p->eventFd, 1);
}

// Returns -1 for fields out of range, which callers test as a negative time. The day is checked
// only against 31, so 31 February passes and mktime() moves it into March. With tm_isdst at -1,
// mktime() works out itself whether daylight saving applies.
int64_t readDeviceTime(const uint8_t* p)
{
    int32_t f[6];
    wire::getInts(p, f, 6);
    if (f[0] < 1970 || f[0] > 2100 || f[1] < 1 || f[1] > 12 || f[2] < 1 || f[2] > 31 || f[3] < 0 ||
        f[3] > 23 || f[4] < 0 || f[4] > 59 || f[5] < 0 || f[5] > 60)
        return -1;
    tm t{};
    t.tm_year = f[0] - 1900;
    t.tm_mon = f[1] - 1;
    t.tm_mday = f[2];
    t.tm_hour = f[3];
    t.tm_min = f[4];
    t.tm_sec = f[5];
    t.tm_isdst = -1;
    return int64_t(mktime(&t));
}
