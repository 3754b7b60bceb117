/*
 * One thread walks a list of subscribers at a fixed rate and writes each one's next clip frame,
 * led by a stream header, to its socket. Calls such as add, closeDevice and requestKeyFrame only
 * edit that list under m_mutex, and the next tick acts on the change. Bytes a socket refuses wait
 * in the subscriber's backlog and go out ahead of later frames. Descriptors are closed by the
 * thread, or by stop() once the thread has been joined.
 */
#include "livestreamer.h"

#include "streamframe.h"

#include <cerrno>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

// A reader that lets this much pile up is too slow: frames are skipped until it catches up.
constexpr size_t kMaxBacklog = 2u * 1024u * 1024u;

} // namespace

// A rate of zero or less falls back to 25. Both callbacks run on the pacing thread with m_mutex
// held, so they must not call back into this object.
LiveStreamer::LiveStreamer(int fps, std::function<int64_t()> clockMs,
                           std::function<bool(int device)> held)
    : m_fps(fps > 0 ? fps : 25), m_clockMs(std::move(clockMs)), m_held(std::move(held))
{}

LiveStreamer::~LiveStreamer()
{
    stop();
}

void LiveStreamer::start()
{
    std::lock_guard lock(m_mutex);
    // A second start does nothing while the thread exists; after stop() has joined it, a new one
    // can begin.
    if (m_thread.joinable())
        return;
    m_stopping = false;
    m_thread = std::thread(&LiveStreamer::run, this);
}

void LiveStreamer::stop()
{
    {
        std::lock_guard lock(m_mutex);
        // Set under the lock, so that run() cannot test the flag, miss the change and then sleep
        // through the wake-up.
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    // The join comes first because the thread may still be writing to these descriptors until it
    // ends.
    std::lock_guard lock(m_mutex);
    for (auto& s : m_subscribers)
        close(s.target.fd);
    m_subscribers.clear();
}

void LiveStreamer::add(const Target& target)
{
    std::lock_guard lock(m_mutex);
    Subscriber s;
    s.target = target;
    m_subscribers.push_back(std::move(s));
}

void LiveStreamer::closeDevice(int device)
{
    std::lock_guard lock(m_mutex);
    for (auto& s : m_subscribers)
        if (device < 0 || s.target.device == device) {
            // Shut down, not closed: the peer sees the end at once, while the descriptor number
            // stays taken until run() closes it and drops the entry.
            shutdown(s.target.fd, SHUT_RDWR);
            s.closed = true;
        }
}

// Going back to frame 0 gives a key frame only if the clip opens with one. Bytes already in the
// backlog still go out first.
void LiveStreamer::requestKeyFrame(uint32_t session, int channel, int stream)
{
    std::lock_guard lock(m_mutex);
    for (auto& s : m_subscribers)
        if (s.target.session == session && s.target.channel == channel && s.target.stream == stream)
            s.position = 0;
}

void LiveStreamer::corruptDevice(int device, Corruption kind)
{
    std::lock_guard lock(m_mutex);
    for (auto& s : m_subscribers)
        if (s.target.device == device) {
            s.corrupt = true;
            s.corruption = kind;
        }
}

int LiveStreamer::count(int device) const
{
    std::lock_guard lock(m_mutex);
    int n = 0;
    for (const auto& s : m_subscribers)
        n += !s.closed && s.target.device == device;
    return n;
}

int64_t LiveStreamer::framesSent(int device) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_framesSent.find(device);
    return it == m_framesSent.end() ? 0 : it->second;
}

// False means the connection has failed. True means that the backlog is empty or that the socket
// is full and the rest waits for a later tick.
bool LiveStreamer::flush(Subscriber& s)
{
    while (!s.backlog.empty()) {
        const ssize_t n =
            send(s.target.fd, s.backlog.data(), s.backlog.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        if (n <= 0)
            return false;
        s.backlog.erase(s.backlog.begin(), s.backlog.begin() + n);
    }
    return true;
}

void LiveStreamer::sendFrame(Subscriber& s, int64_t now)
{
    if (!flush(s)) {
        s.closed = true;
        return;
    }
    const auto& frames = s.target.clip->frames();
    const TestClip::Frame& frame = frames[s.position];
    // The position moves on even when the frame is skipped below, so a slow reader loses pictures
    // instead of lagging behind. In a clip of 50 frames, 49 is followed by 0.
    s.position = (s.position + 1) % frames.size();
    if (s.backlog.size() > kMaxBacklog)
        s.waitKey = true;
    if (s.waitKey && !(frame.key && s.backlog.empty()))
        return; // a skipped frame breaks the pictures up to the next key frame
    s.waitKey = false;

    StreamFrameHeader h{};
    h.codec = STREAM_CODEC_H264;
    h.kind = frame.key ? STREAM_FRAME_KEY : STREAM_FRAME_DELTA;
    h.channel = uint16_t(s.target.channel);
    h.captureMs = now;
    h.payloadSize = uint32_t(frame.data.size());
    uint8_t head[STREAM_FRAME_HEADER_SIZE];
    streamFrameWriteHeader(&h, head);
    size_t payloadSize = frame.data.size();
    // The header already announces the full size, so a truncated frame of 1000 bytes is announced
    // as 1000 and sent as 500.
    if (s.corrupt) {
        if (s.corruption == Corruption::BadHeader)
            head[0] ^= 0xFF;
        else
            payloadSize /= 2;
    }
    iovec parts[2] = {{head, sizeof head}, {const_cast<uint8_t*>(frame.data.data()), payloadSize}};
    const size_t total = sizeof head + payloadSize;
    size_t sent = 0;
    if (s.backlog.empty()) {
        msghdr msg{};
        msg.msg_iov = parts;
        msg.msg_iovlen = 2;
        const ssize_t n = sendmsg(s.target.fd, &msg, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            s.closed = true;
            return;
        }
        sent = n > 0 ? size_t(n) : 0;
    }
    ++m_framesSent[s.target.device];
    // sent counts header and payload as one run: if the socket took the header and 10 more bytes,
    // copying resumes at payload byte 10. With older bytes waiting, sent is 0 and the whole frame
    // queues behind them.
    for (size_t i = sent; i < total; ++i)
        s.backlog.push_back(i < sizeof head ? head[i] : frame.data[i - sizeof head]);
    // Sound goes through the backlog because part of the picture may still be waiting there and
    // must stay ahead of it.
    if (s.target.audio && !s.corrupt) {
        const auto& audio = s.target.audio->frames()[s.audioPosition];
        s.audioPosition = (s.audioPosition + 1) % s.target.audio->frames().size();
        StreamFrameHeader a{};
        a.codec = uint8_t(s.target.audio->codec());
        a.kind = STREAM_FRAME_AUDIO;
        a.channel = uint16_t(s.target.channel);
        a.captureMs = now;
        a.payloadSize = uint32_t(audio.size());
        uint8_t audioHead[STREAM_FRAME_HEADER_SIZE];
        streamFrameWriteHeader(&a, audioHead);
        s.backlog.insert(s.backlog.end(), audioHead, audioHead + sizeof audioHead);
        s.backlog.insert(s.backlog.end(), audio.begin(), audio.end());
        if (!flush(s))
            s.closed = true;
    }
    if (s.corrupt) {
        // The peer is left to notice the broken frame; this stream ends here.
        flush(s);
        shutdown(s.target.fd, SHUT_WR);
        s.closed = true;
    }
}

void LiveStreamer::run()
{
    const auto period = std::chrono::microseconds(1000000 / m_fps);
    auto next = std::chrono::steady_clock::now();
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        const int64_t now = m_clockMs();
        for (auto it = m_subscribers.begin(); it != m_subscribers.end();) {
            // A held device's streams are passed over, but a closed entry is still removed below.
            if (!it->closed && !m_held(it->target.device))
                sendFrame(*it, now);
            if (it->closed) {
                close(it->target.fd);
                it = m_subscribers.erase(it);
            } else {
                ++it;
            }
        }
        next += period;
        const auto late = std::chrono::steady_clock::now() - next;
        // At 25 frames a second the period is 40 ms, so falling more than 200 ms behind restarts
        // the schedule from now.
        if (late > period * 5)
            next = std::chrono::steady_clock::now(); // after a stall, no burst to catch up
        // The wait releases m_mutex, which is when the other methods get their turn.
        m_wake.wait_until(lock, next, [this] { return m_stopping; });
    }
}
