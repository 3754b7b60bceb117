/*
 * Carries messages, stream frames and datagram questions over sockets, and matches answers to the
 * requests of several threads on one connection. Protocol sends a question and reads the answer
 * itself, so it suits a connection no other thread is reading. Exchange splits this: callers wait
 * in request while a reader runs receive, which hands over each answer by its sequence number. The
 * table of waiting requests is guarded by one mutex and sending by another. Once fail or end has
 * run, waiters are woken with an error and new requests are refused.
 */
#include "wireexchange.h"

#include "streamframe.h"

#include <arpa/inet.h>
#include <cerrno>
#include <poll.h>
#include <random>
#include <sys/socket.h>
#include <unistd.h>

namespace wire {

bool sendMessage(const Dialect& d, int fd, unsigned type, uint32_t sequence, const uint8_t* payload,
                 size_t size)
{
    const std::vector<uint8_t> out = message(d, type, sequence, payload, size);
    return netio::sendAll(fd, out.data(), out.size());
}

// Lost means that no whole header arrived, Malformed that the header was refused or the payload
// broke off.
Read readMessage(const Dialect& d, int fd, Header* h, std::vector<uint8_t>* payload,
                 const Clock::time_point* deadline)
{
    uint8_t raw[kHeaderSize];
    netio::Result rc = netio::recvExact(fd, raw, sizeof raw, deadline);
    if (rc != netio::Result::Ok)
        return rc == netio::Result::Timeout ? Read::Timeout : Read::Lost;
    // The length comes from the peer, so the header must pass before it sizes the buffer.
    if (readHeader(d, raw, sizeof raw, h) != Parse::Ok)
        return Read::Malformed;
    payload->resize(h->length);
    if (h->length == 0)
        return Read::Ok;
    rc = netio::recvExact(fd, payload->data(), h->length, deadline);
    if (rc == netio::Result::Ok)
        return Read::Ok;
    // A message cut short is a broken peer, not a quiet one.
    return rc == netio::Result::Timeout ? Read::Timeout : Read::Malformed;
}

// Returns the frame with its header in front. A null keep accepts every kind; a frame that keep
// refuses is Malformed, not skipped, so its payload stays unread and the stream can't be
// continued.
Read readFrame(int fd, std::vector<uint8_t>* frame, bool (*keep)(const StreamFrameHeader&),
               const Clock::time_point* deadline)
{
    // The same receive failure counts as Lost before a frame has begun and as Malformed inside
    // one.
    const auto outcome = [](netio::Result rc, Read failed) {
        return rc == netio::Result::Ok        ? Read::Ok
               : rc == netio::Result::Timeout ? Read::Timeout
                                              : failed;
    };
    uint8_t head[STREAM_FRAME_HEADER_SIZE];
    StreamFrameHeader h{};
    const Read begun = outcome(netio::recvExact(fd, head, sizeof head, deadline), Read::Lost);
    if (begun != Read::Ok)
        return begun;
    if (streamFrameReadHeader(head, sizeof head, &h) != STREAM_FRAME_OK || (keep && !keep(h)))
        return Read::Malformed;
    frame->resize(STREAM_FRAME_HEADER_SIZE + h.payloadSize);
    memcpy(frame->data(), head, sizeof head);
    return outcome(netio::recvExact(fd, frame->data() + sizeof head, h.payloadSize, deadline),
                   Read::Malformed);
}

// True says that the question went out, not that an answer came. Answers are collected until the
// time is up or onAnswer returns false, so one broadcast can gather many devices.
bool askDatagram(const Dialect& d, const sockaddr_in& target, const sockaddr_in* local,
                 unsigned type, const uint8_t* payload, size_t size, unsigned answerType,
                 int timeoutMs, const std::function<bool(const uint8_t* answer)>& onAnswer)
{
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const int one = 1;
    // The system refuses to send to the broadcast address without this option.
    if (target.sin_addr.s_addr == htonl(INADDR_BROADCAST))
        setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
    // Shared by all calls and started at random, so a late answer to an earlier question is
    // unlikely to match this one.
    static std::atomic<uint32_t> counter{uint32_t(std::random_device{}())};
    const uint32_t sequence = counter++;
    const std::vector<uint8_t> out = message(d, type, sequence, payload, size);
    if ((local && bind(fd, reinterpret_cast<const sockaddr*>(local), sizeof *local) != 0) ||
        sendto(fd, out.data(), out.size(), 0, reinterpret_cast<const sockaddr*>(&target),
               sizeof target) != ssize_t(out.size())) {
        close(fd);
        return false;
    }
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // As large as a datagram can be, so an oversized answer shows by its size.
    std::vector<uint8_t> datagram(65536);
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        const int rc = poll(&p, 1, netio::remainingMs(deadline));
        // The wait is recomputed from the deadline, so signals don't prolong it.
        if (rc < 0 && errno == EINTR)
            continue;
        if (rc <= 0)
            break;
        const ssize_t n = recv(fd, datagram.data(), datagram.size(), 0);
        Header h{};
        // Anyone can send to this port, so a datagram that doesn't fit is ignored and the wait
        // goes on. The size must match exactly: trailing bytes disqualify an answer too.
        if (n <= 0 || readHeader(d, datagram.data(), size_t(n), &h) != Parse::Ok ||
            h.type != answerType || h.sequence != sequence || size_t(n) != kHeaderSize + h.length)
            continue;
        if (!onAnswer(datagram.data() + kHeaderSize))
            break;
    }
    close(fd);
    return true;
}

// A thread can't join itself, so one that ends its own connection is detached. Either way the
// object is no longer joinable, and destroying it won't terminate the process.
void finishThread(std::thread& t)
{
    if (!t.joinable())
        return;
    if (t.get_id() == std::this_thread::get_id())
        t.detach();
    else
        t.join();
}

void ReaderThread::start(std::thread t)
{
    std::lock_guard lock(m_mutex);
    // Kept apart because the thread object loses its id once joined or detached, while end still
    // has to recognise calls from that thread.
    m_id = t.get_id();
    m_thread = std::move(t);
}

// The first caller stops and finishes the thread; others wait until that is done. The thread
// itself never waits here, since the first caller may be joining it and both would hang.
void ReaderThread::end(const std::function<void()>& stop)
{
    std::unique_lock lock(m_mutex);
    const bool self = std::this_thread::get_id() == m_id;
    if (m_state == State::Ending && !self)
        m_ended.wait(lock, [this] { return m_state == State::Ended; });
    if (m_state != State::Running)
        return;
    m_state = State::Ending;
    // Released because the thread may call end itself while it is being joined, and would block on
    // this mutex.
    lock.unlock();
    stop();
    finishThread(m_thread);
    lock.lock();
    m_state = State::Ended;
    m_ended.notify_all();
}

int Protocol::connect(const sockaddr_in& address, int timeoutMs, int32_t* error) const
{
    return netio::connectTo(address, timeoutMs, words, error);
}

bool Protocol::send(int fd, unsigned type, uint32_t sequence, const uint8_t* payload,
                    size_t size) const
{
    return sendMessage(dialect, fd, type, sequence, payload, size);
}

int32_t Protocol::read(int fd, Header* h, std::vector<uint8_t>* payload,
                       const Clock::time_point* deadline) const
{
    const Read r = readMessage(dialect, fd, h, payload, deadline);
    return r == Read::Ok        ? words.ok
           : r == Read::Timeout ? words.timeout
           : r == Read::Lost    ? words.lost
                                : words.protocol;
}

// Zero and negative words pass through as the peer's result; a positive one is no valid result and
// becomes a protocol error.
int32_t Protocol::result(const std::vector<uint8_t>& answer) const
{
    const int32_t word = getInt(answer.data());
    return word <= 0 ? word : words.protocol;
}

int32_t Protocol::ask(int fd, unsigned type, uint32_t sequence, const uint8_t* payload, size_t size,
                      std::vector<uint8_t>* answer, Clock::time_point deadline,
                      bool* answered) const
{
    Header h{};
    int32_t error =
        send(fd, type, sequence, payload, size) ? read(fd, &h, answer, &deadline) : words.lost;
    // An answer's type is its request's plus one, such as 1 for a login request and 2 for its
    // answer.
    if (error == words.ok && h.type != type + 1)
        error = words.protocol;
    if (error != words.ok)
        return error;
    // Set before the result is judged, so a caller can tell a peer that refused from one that
    // never answered properly.
    if (answered)
        *answered = true;
    return result(*answer);
}

// On success the caller owns the returned descriptor; on failure it is closed and -1 returned with
// the reason in error.
int Protocol::login(const sockaddr_in& target, int timeoutMs, unsigned type, uint32_t sequence,
                    const uint8_t* payload, size_t size, std::vector<uint8_t>* answer,
                    int32_t* error, bool* answered) const
{
    // Taken before connecting, so connecting and asking share one timeout.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    const int fd = connect(target, timeoutMs, error);
    if (fd < 0)
        return -1;
    *error = ask(fd, type, sequence, payload, size, answer, deadline, answered);
    // The word after the result must not be zero, even when the result reports success.
    if (*error == words.ok && get32(answer->data() + 4) == 0)
        *error = words.protocol;
    if (*error == words.ok)
        return fd;
    close(fd);
    return -1;
}

// Takes over the descriptor on failure: it is closed here and the caller must not close it again.
// On success it stays open for the caller.
int32_t Protocol::open(int fd, unsigned type, const uint8_t* payload, size_t size,
                       std::vector<uint8_t>* answer, Clock::time_point deadline) const
{
    int32_t error = ask(fd, type, 1, payload, size, answer, deadline);
    if (error == words.ok && getInt(answer->data() + 4) <= 0)
        error = words.protocol;
    if (error != words.ok)
        close(fd);
    return error;
}

void Session::close()
{
    // Marked first, so that the reader, woken by the shutdown, reports an intended end and not a
    // loss. The shutdown must precede the join, or a blocked reader would never finish.
    exchange.markClosing();
    exchange.shutdown();
    finishThread(reader);
}

Exchange::~Exchange()
{
    if (m_fd >= 0)
        close(m_fd);
}

// The pending entry lives on this stack frame and the table holds only a pointer to it, so every
// path must take it out of the table before returning.
int32_t Exchange::request(unsigned type, const uint8_t* payload, size_t size,
                          std::vector<uint8_t>* answer, int timeoutMs)
{
    const Words& words = m_protocol.words;
    Pending p;
    p.answerType = type + 1;
    const uint32_t sequence = m_nextSequence++;
    {
        std::lock_guard lock(m_mutex);
        if (m_dead)
            return m_deadError != words.ok ? m_deadError : words.lost;
        // Registered before sending, because the answer may arrive before the send has returned.
        m_pending[sequence] = &p;
    }
    bool sent;
    {
        std::lock_guard lock(m_sendMutex);
        sent = m_protocol.send(m_fd, type, sequence, payload, size);
    }
    std::unique_lock lock(m_mutex);
    if (!sent) {
        m_pending.erase(sequence);
        return words.lost;
    }
    const bool done =
        m_answered.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return p.done; });
    // After a timeout this drops the pointer, and a late answer finds no entry and is discarded.
    // After an answer or a failure the entry is already gone and this does nothing.
    m_pending.erase(sequence);
    if (!done)
        return words.timeout;
    if (p.error != words.ok)
        return p.error;
    *answer = std::move(p.payload);
    return words.ok;
}

int32_t Exchange::simpleRequest(unsigned type, const uint8_t* payload, size_t size, int timeoutMs)
{
    std::vector<uint8_t> answer;
    const int32_t rc = request(type, payload, size, &answer, timeoutMs);
    return rc != m_protocol.words.ok ? rc : m_protocol.result(answer);
}

void Exchange::keepAlive(unsigned type, int periodMs, int answerMs)
{
    m_keepAliveType = type;
    m_keepAlivePeriodMs = periodMs;
    m_keepAliveAnswerMs = answerMs;
}

// Returns ok once there is something to read. With a period of 10000 and an answer time of 3000,
// silence brings a keep-alive after 10 seconds and a timeout after 13.
int32_t Exchange::awaitMessage()
{
    if (m_keepAlivePeriodMs <= 0)
        return m_protocol.words.ok;
    bool asked = false;
    for (;;) {
        pollfd p{m_fd, POLLIN, 0};
        const int rc = poll(&p, 1, asked ? m_keepAliveAnswerMs : m_keepAlivePeriodMs);
        if (rc < 0 && errno == EINTR)
            continue;
        // Readable, ended or failed: the read tells which.
        if (rc != 0)
            return m_protocol.words.ok;
        if (asked)
            return m_protocol.words.timeout;
        // Shared with request, so a keep-alive never lands in the middle of another message.
        std::lock_guard lock(m_sendMutex);
        if (!m_protocol.send(m_fd, m_keepAliveType, m_nextSequence++, nullptr, 0))
            return m_protocol.words.lost;
        asked = true;
    }
}

// Handles answers itself and returns only for other messages, with ok, or for an error. Keep-alive
// answers have no pending entry and are dropped, their arrival being enough.
int32_t Exchange::receive(Header* h, std::vector<uint8_t>* payload, bool (*isAnswer)(unsigned))
{
    for (;;) {
        if (const int32_t quiet = awaitMessage(); quiet != m_protocol.words.ok)
            return quiet;
        // A message begun is whole within the answer time, when the connection is watched.
        const auto deadline = Clock::now() + std::chrono::milliseconds(m_keepAliveAnswerMs);
        const int32_t error =
            m_protocol.read(m_fd, h, payload, m_keepAlivePeriodMs > 0 ? &deadline : nullptr);
        if (error != m_protocol.words.ok || !isAnswer(h->type))
            return error;
        std::lock_guard lock(m_mutex);
        const auto it = m_pending.find(h->sequence);
        if (it == m_pending.end())
            continue;
        // The entry stays in the table, so the waiting request is woken when the caller passes the
        // error to fail or end.
        if (it->second->answerType != h->type)
            return m_protocol.words.protocol;
        // Filled in under the mutex, so the request can't return and take its entry away
        // meanwhile.
        it->second->payload = std::move(*payload);
        it->second->done = true;
        m_pending.erase(it);
        m_answered.notify_all();
    }
}

// Permanent: later requests get this error at once instead of waiting for an answer nobody will
// read.
void Exchange::fail(int32_t error)
{
    std::lock_guard lock(m_mutex);
    m_dead = true;
    m_deadError = error;
    for (auto& [sequence, p] : m_pending) {
        p->done = true;
        p->error = error;
    }
    m_pending.clear();
    m_answered.notify_all();
}

void Exchange::markClosing()
{
    std::lock_guard lock(m_mutex);
    m_closing = true;
}

// Returns true when the connection was lost and false when this side was already closing it; in
// that case waiters get the lost word instead of the given error.
bool Exchange::end(int32_t error)
{
    bool lost;
    {
        // Decided under the lock the client's end takes, so a loss seen first is reported even
        // when a logout follows at once.
        std::lock_guard lock(m_mutex);
        lost = !m_closing;
    }
    fail(lost ? error : m_protocol.words.lost);
    // A malformed peer is not talked to again.
    shutdown();
    return lost;
}

// Wakes a thread blocked on the socket but keeps the descriptor open until the destructor, so its
// number can't be reused under a thread still using it.
void Exchange::shutdown()
{
    ::shutdown(m_fd, SHUT_RDWR);
}

} // namespace wire
