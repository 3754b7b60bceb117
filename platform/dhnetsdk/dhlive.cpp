// Live streams of the Dahua layer: one connection per stream whose reader hands whole frames to
// the data callback.
#include "dhinternal.h"

#include <sys/socket.h>

using namespace dhinternal;

namespace {

// Runs on the thread that startLink starts, until a frame cannot be read. Its shared_ptr keeps the
// link alive for as long as the thread runs, even after the link has left the layer's map.
void liveReader(std::shared_ptr<Link> link)
{
    {
        // The first frames (with the key frame) are kept for the callback, not dropped.
        std::unique_lock lock(link->callbackMutex);
        // stopping is part of the condition so that a stream stopped before it ever had a callback
        // still wakes up and can be joined.
        link->callbackSet.wait(lock, [&] { return link->everSet || link->stopping; });
    }
    const int fd = link->exchange.fd();
    const int silenceMs = streamSilenceMs();
    std::vector<uint8_t> frame;
    wire::Read read;
    for (;;) {
        // The deadline is renewed for each frame, so it limits the gap and not the stream's
        // length: with 5000 ms, a frame every 4 seconds keeps the stream going indefinitely.
        const auto deadline = Clock::now() + std::chrono::milliseconds(silenceMs);
        read = wire::readFrame(fd, &frame, nullptr, silenceMs > 0 ? &deadline : nullptr);
        if (read != wire::Read::Ok)
            break;
        const auto [callback, user] =
            wire::callbackOf(link->callbackMutex, link->data, link->dataUser);
        // The callback runs outside callbackMutex, so it may itself call DHN_SetRealDataCallback.
        // stopping is looked at again because a stop may have come while the frame was being read.
        if (callback && !link->stopping)
            callback(link->handle, DHN_DATA_FRAME, frame.data(), int32_t(frame.size()), user);
    }
    // Shut down but not closed: the descriptor still belongs to link->exchange, which stopLink may
    // yet use.
    shutdown(fd, SHUT_RDWR);
    // A silent stream is a device that stopped answering: its login ends as a lost one.
    if (read == wire::Read::Timeout && !link->stopping)
        if (const auto s = findSession(link->login))
            s->exchange.shutdown();
}

} // namespace

extern "C" {

int32_t DHN_StartRealPlay(int32_t login, int32_t channel, unsigned long window, int32_t playType)
{
    if (window != 0 || channel < 0 ||
        (playType != DHN_PLAY_DEFAULT && playType != DHN_PLAY_MAIN && playType != DHN_PLAY_SUB))
        return outcome(DHW_ERR_INVALID_ARG);
    // The first four bytes are left unset here; openLink writes the session id into them.
    uint8_t request[DHW_STREAM_OPEN_REQ_SIZE];
    dhwPutInt(request + 4, channel);
    dhwPutInt(request + 8, playType);
    std::vector<uint8_t> answer;
    int fd = -1;
    const int32_t error =
        openLink(login, DHW_STREAM_OPEN_REQ, request, sizeof request, &answer, &fd);
    if (error != 0)
        return outcome(error);
    auto link = std::make_shared<Link>();
    link->kind = Link::Kind::Live;
    link->login = login;
    link->exchange.adopt(fd);
    return startLink(link, liveReader);
}

int32_t DHN_SetRealDataCallback(int32_t stream, DHN_DataCallback callback, void* user)
{
    const auto link = findLink(stream, Link::Kind::Live);
    if (!link)
        return outcome(DHW_ERR_NO_HANDLE);
    {
        std::lock_guard lock(link->callbackMutex);
        link->data = callback;
        link->dataUser = user;
        // Stays true once set. Clearing the callback later therefore makes the reader drop frames
        // instead of holding them in the socket again.
        link->everSet = link->everSet || callback;
    }
    link->callbackSet.notify_all();
    return outcome(0);
}

int32_t DHN_StopRealPlay(int32_t stream)
{
    return stopLink(stream, Link::Kind::Live);
}

int32_t DHN_RequestKeyFrame(int32_t login, int32_t channel, int32_t stream)
{
    // Goes over the login's control connection; stream is the stream's number on the channel, not
    // a handle from DHN_StartRealPlay.
    uint8_t payload[DHW_KEY_FRAME_REQ_SIZE];
    dhwPutInt(payload, channel);
    dhwPutInt(payload + 4, stream);
    return outcome(sessionRequest(login, DHW_KEY_FRAME_REQ, payload, sizeof payload));
}

} // extern "C"
