// Talk with a device: one connection per talk that carries talk audio frames to the device and
// the device's audio frames back, with a reader thread that hands them to the talk callback.
#include "netio.h"
#include "streamframe.h"
#include "vantrel.h"
#include "vtinternal.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace vtinternal;

namespace {

struct Talk
{
    int32_t handle = 0;
    int fd = -1;
    std::atomic<bool> stopping{false};
    std::mutex sendMutex;
    VT_TalkDataCallback callback = nullptr;
    void* user = nullptr;
    std::thread reader;

    ~Talk()
    {
        if (fd >= 0)
            close(fd);
    }
};

struct Talks
{
    std::mutex mutex;
    std::map<int32_t, std::shared_ptr<Talk>> map;
    int32_t nextHandle = 1;
};

Talks& talks()
{
    static Talks t;
    return t;
}

std::shared_ptr<Talk> findTalk(int32_t handle)
{
    std::lock_guard lock(talks().mutex);
    const auto it = talks().map.find(handle);
    return it == talks().map.end() ? nullptr : it->second;
}

bool isAudio(const StreamFrameHeader& h)
{
    return h.kind == STREAM_FRAME_AUDIO;
}

// Device audio until the connection ends; anything but audio frames ends it too.
void talkReader(std::shared_ptr<Talk> t)
{
    std::vector<uint8_t> frame;
    while (wire::readFrame(t->fd, &frame, isAudio) == wire::Read::Ok) {
        if (!t->stopping)
            t->callback(t->handle, frame.data(), int32_t(frame.size()), VT_DATA_FRAME, t->user);
    }
    shutdown(t->fd, SHUT_RDWR);
}

void closeTalk(const std::shared_ptr<Talk>& t)
{
    t->stopping = true;
    shutdown(t->fd, SHUT_RDWR);
    wire::finishThread(t->reader);
}

} // namespace

void vtinternal::closeAllTalks()
{
    std::map<int32_t, std::shared_ptr<Talk>> all;
    {
        std::lock_guard lock(talks().mutex);
        all.swap(talks().map);
    }
    for (auto& [handle, t] : all)
        closeTalk(t);
}

extern "C" {

int32_t VT_StartTalk(int32_t login, VT_TalkDataCallback callback, void* user)
{
    if (!initialised()) {
        setError(VT_ERR_NOT_INITIALISED);
        return 0;
    }
    if (!callback) {
        setError(VT_ERR_INVALID_ARG);
        return 0;
    }
    uint8_t req[VTW_TALK_OPEN_REQ_SIZE];
    std::vector<uint8_t> answer;
    int32_t error = VT_OK;
    const int fd = openConnection(login, VTW_TALK_OPEN_REQ, req, sizeof req, &answer, &error);
    if (fd < 0) {
        setError(error);
        return 0;
    }
    auto t = std::make_shared<Talk>();
    t->fd = fd;
    t->callback = callback;
    t->user = user;
    {
        std::lock_guard lock(talks().mutex);
        t->handle = talks().nextHandle;
        talks().nextHandle = talks().nextHandle == INT32_MAX ? 1 : talks().nextHandle + 1;
        // Started before the handle is visible, so a stop always finds a thread to join.
        t->reader = std::thread(talkReader, t);
        talks().map[t->handle] = t;
    }
    setError(VT_OK);
    return t->handle;
}

int32_t VT_StopTalk(int32_t talk)
{
    std::shared_ptr<Talk> t;
    {
        std::lock_guard lock(talks().mutex);
        const auto it = talks().map.find(talk);
        if (it == talks().map.end()) {
            setError(VT_ERR_NOT_FOUND);
            return 0;
        }
        t = it->second;
        talks().map.erase(it);
    }
    closeTalk(t);
    setError(VT_OK);
    return 1;
}

uint8_t VT_SendTalkData(int32_t talk, const uint8_t* frame, int32_t length)
{
    // Only whole frames go out: one malformed frame would end the device's side of the talk.
    if (!frame || length < int32_t(VTW_TALK_FRAME_HEADER_SIZE) ||
        vtwTalkFrameAudioSize(frame) != length - int32_t(VTW_TALK_FRAME_HEADER_SIZE)) {
        setError(VT_ERR_INVALID_ARG);
        return 0;
    }
    const auto t = findTalk(talk);
    if (!t) {
        setError(VT_ERR_NOT_FOUND);
        return 0;
    }
    bool sent;
    {
        std::lock_guard lock(t->sendMutex);
        sent = !t->stopping && netio::sendAll(t->fd, frame, size_t(length));
    }
    setError(sent ? VT_OK : VT_ERR_CONNECTION_LOST);
    return sent ? 1 : 0;
}

} // extern "C"
