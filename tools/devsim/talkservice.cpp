/*
 * Runs one thread per talk connection, which in a single loop reads the client's frames and sends
 * the clip's audio on a 40 ms beat. add starts the thread; closeDevice and closeSession only shut
 * the socket down, which wakes the thread's poll and lets serve leave by itself. The thread is
 * joined and the descriptor closed later, by reap on the next add or by stop. One mutex guards the
 * connection list and the per-device counters, which outlive their connections.
 */
#include "talkservice.h"

#include "audioclip.h"
#include "netio.h"
#include "streamframe.h"
#include "vtwire.h"

#include <cerrno>
#include <chrono>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kAudioPeriodMs = 40;
// At 8000 samples a second this gives 8000 * 40 / 1000 = 320 samples, one byte each in A-law.
constexpr int kSamplesPerFrame = AudioClip::kSampleRate * kAudioPeriodMs / 1000;

using netio::sendAll;

} // namespace

TalkService::TalkService(std::function<int64_t()> clockMs) : m_clockMs(std::move(clockMs)) {}

TalkService::~TalkService()
{
    stop();
}

void TalkService::add(int fd, int device, uint32_t session)
{
    std::lock_guard lock(m_mutex);
    reap();
    // Checked under the lock: stop sets the flag before closeDevice takes the same lock, so a talk
    // is either refused here or already in the list that stop shuts down.
    if (m_stopping) {
        close(fd);
        return;
    }
    auto c = std::make_unique<Connection>();
    c->fd = fd;
    c->device = device;
    c->session = session;
    Connection* raw = c.get();
    m_connections.push_back(std::move(c));
    ++m_states[device].talks;
    raw->thread = std::thread(&TalkService::serve, this, raw);
}

void TalkService::reap()
{
    for (auto it = m_connections.begin(); it != m_connections.end();) {
        // serve sets finished as its last act, under the mutex that add holds here, so the join
        // waits only for the thread to return.
        if ((*it)->finished) {
            (*it)->thread.join();
            close((*it)->fd);
            it = m_connections.erase(it);
        } else {
            ++it;
        }
    }
}

void TalkService::closeDevice(int device)
{
    std::lock_guard lock(m_mutex);
    for (auto& c : m_connections)
        if (device < 0 || c->device == device)
            shutdown(c->fd, SHUT_RDWR);
}

void TalkService::closeSession(uint32_t session)
{
    std::lock_guard lock(m_mutex);
    for (auto& c : m_connections)
        if (c->session == session)
            shutdown(c->fd, SHUT_RDWR);
}

void TalkService::stop()
{
    m_stopping = true;
    closeDevice(-1);
    std::list<std::unique_ptr<Connection>> all;
    {
        std::lock_guard lock(m_mutex);
        all.swap(m_connections);
    }
    // Joined without the mutex, because serve locks it on its way out and would otherwise deadlock
    // with this loop.
    for (auto& c : all) {
        c->thread.join();
        close(c->fd);
    }
}

TalkService::State TalkService::state(int device) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_states.find(device);
    return it == m_states.end() ? State{} : it->second;
}

bool TalkService::takeFrames(int device, std::vector<uint8_t>& buffer)
{
    size_t used = 0;
    // A partial frame at the end stays in buffer until more bytes arrive; used moves past the
    // whole ones, which are erased together after the loop.
    while (buffer.size() - used >= VTW_TALK_FRAME_HEADER_SIZE) {
        const int n = vtwTalkFrameAudioSize(buffer.data() + used);
        if (n < 0)
            return false;
        const size_t whole = VTW_TALK_FRAME_HEADER_SIZE + size_t(n);
        if (buffer.size() - used < whole)
            break;
        const uint8_t* audio = buffer.data() + used + VTW_TALK_FRAME_HEADER_SIZE;
        {
            std::lock_guard lock(m_mutex);
            State& s = m_states[device];
            ++s.framesReceived;
            s.audio.insert(s.audio.end(), audio, audio + n);
        }
        used += whole;
    }
    buffer.erase(buffer.begin(), buffer.begin() + long(used));
    return true;
}

void TalkService::serve(Connection* c)
{
    using Clock = std::chrono::steady_clock;
    const auto clip = AudioClip::get(STREAM_CODEC_G711A, kSamplesPerFrame);
    size_t position = 0;
    std::vector<uint8_t> buffer;
    std::vector<uint8_t> out;
    auto next = Clock::now();
    bool open = clip != nullptr;
    while (open && !m_stopping) {
        const auto wait =
            std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now());
        pollfd p{c->fd, POLLIN, 0};
        // The timeout is zero once the beat is due, so pending input is still read but sending
        // does not wait for it.
        const int rc = poll(&p, 1, wait.count() > 0 ? int(wait.count()) : 0);
        if (rc < 0 && errno != EINTR)
            break;
        if (rc > 0) {
            uint8_t chunk[4096];
            const ssize_t n = recv(c->fd, chunk, sizeof chunk, 0);
            if (n <= 0)
                break;
            buffer.insert(buffer.end(), chunk, chunk + n);
            if (!takeFrames(c->device, buffer)) {
                std::lock_guard lock(m_mutex);
                ++m_states[c->device].badFrames;
                break; // not the protocol: the device hangs up
            }
        }
        if (Clock::now() < next)
            continue;
        // Counted from the planned time, not from now, so a late wake-up does not shift the beat;
        // after a hold-up the overdue frames follow one another without a pause.
        next += std::chrono::milliseconds(kAudioPeriodMs);
        const std::vector<uint8_t>& audio = clip->frames()[position];
        position = (position + 1) % clip->frames().size();
        StreamFrameHeader h{};
        h.codec = STREAM_CODEC_G711A;
        h.kind = STREAM_FRAME_AUDIO;
        h.captureMs = m_clockMs();
        h.payloadSize = uint32_t(audio.size());
        out.resize(STREAM_FRAME_HEADER_SIZE + audio.size());
        streamFrameWriteHeader(&h, out.data());
        memcpy(out.data() + STREAM_FRAME_HEADER_SIZE, audio.data(), audio.size());
        open = sendAll(c->fd, out.data(), out.size());
        std::lock_guard lock(m_mutex);
        m_states[c->device].audioFramesSent += open;
    }
    shutdown(c->fd, SHUT_RDWR);
    std::lock_guard lock(m_mutex);
    --m_states[c->device].talks;
    c->finished = true;
}
