/*
 * Emulates a set of network video devices for tests: TCP listeners for the devices, a relay port
 * for logins by serial, and a UDP socket for LAN searches. One accept thread polls them, passes
 * Dahua sockets to that dialect and gives other accepted connections their own thread in serve. A
 * login registers a session; stream, playback and talk connections then arrive separately and name
 * that session by its id. TCP answers built here go through answer, which applies the delays and
 * faults a test has set up. m_mutex guards the sessions, connections, counters and pending faults.
 * A successful start must come before any traffic, and stop undoes it in a fixed order.
 */
#include "devsim.h"

#include "audioclip.h"
#include "configstore.h"
#include "dahuadialect.h"
#include "livestreamer.h"
#include "netio.h"
#include "ptzlog.h"
#include "recordstore.h"
#include "testclip.h"
#include "vtwire.h"
#include "wireexchange.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <optional>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

// Error words of the protocol (the same values the native layer reports).
constexpr int32_t kErrInvalidArg = -10002;
// Used both for an unknown session id and for a channel or stream number the device does not have.
constexpr int32_t kErrNotFound = -10007;
constexpr int32_t kErrPassword = -11301;
constexpr int32_t kErrUser = -11302;
constexpr int32_t kErrUserLocked = -11303;
constexpr int32_t kErrOffline = -11307;
constexpr int32_t kErrNetRejected = -11404;

using netio::sendAll;

// Opens a TCP or UDP socket by type and returns its descriptor, or -1 with nothing left open. With
// port 0 the kernel picks a free port, so boundPort is read back with getsockname instead of being
// copied from the argument.
int openListener(const std::string& address, int port, int type, int* boundPort)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    if (inet_pton(AF_INET, address.c_str(), &a.sin_addr) != 1)
        return -1;
    const int fd = socket(AF_INET, type | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const int one = 1;
    // Lets a restarted emulator bind a fixed port again while connections of the previous run are
    // still in TIME_WAIT.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    socklen_t len = sizeof a;
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        (type == SOCK_STREAM && listen(fd, 64) != 0) ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        close(fd);
        return -1;
    }
    *boundPort = ntohs(a.sin_port);
    return fd;
}

void putAddress(uint8_t* out, const std::string& text)
{
    in_addr a{};
    inet_pton(AF_INET, text.c_str(), &a);
    memcpy(out, &a, 4);
}

std::string getAddress(const uint8_t* in)
{
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, in, text, sizeof text);
    return text;
}

} // namespace

// One accepted socket that is not a Dahua one. The serving thread and the session both keep raw
// pointers to it, so it may be erased only after its thread was joined; by then serve has taken
// the session out of m_sessions.
struct DevSim::Connection
{
    int fd = -1;
    int device = -1; // -1 on the relay port until a login by serial names the device
    // Answers come from the connection's own thread and alarms from whichever thread raises them.
    // The lock keeps two messages on the same socket from mixing.
    std::mutex sendMutex;
    std::shared_ptr<Session> session;
    // Set for talk connections as well. Once it is true, serve, stop, dropConnections and the
    // reaping in acceptLoop neither shut down nor close the descriptor.
    bool streaming = false; // the socket belongs to the streamer
    // Set as the last step of serve, under m_mutex. Whoever sees it while holding that lock can
    // join the thread without a deadlock, because the thread needs the lock no more.
    std::atomic<bool> finished{false};
    std::thread thread;
};

// A login, found by id in m_sessions and also held by its connection. alarmListen and the map are
// touched under m_mutex, which also keeps the connection pointer valid for raiseAlarmAt.
struct DevSim::Session
{
    uint32_t id = 0;
    int device = 0;
    Connection* connection = nullptr;
    bool alarmListen = false;
};

DevSim::DevSim(DevSimConfig config) : m_config(std::move(config))
{
    // m_current is the copy that network changes from the LAN modify; m_config.devices stays as
    // configured and keeps deciding logins, users and channel counts.
    m_current = m_config.devices;
    m_states.resize(m_config.devices.size());
    m_configStore = std::make_unique<DevSimConfigStore>(m_config.devices);
    // Channels are numbered across both kinds: a device with 4 analog and 2 digital channels has
    // 6, numbered 0 to 5.
    std::vector<int> channels;
    for (const DevSimDevice& d : m_config.devices)
        channels.push_back(d.analogChannels + d.digitalChannels);
    m_ptzLog = std::make_unique<DevSimPtzLog>(std::move(channels));
}

DevSim::~DevSim()
{
    stop();
}

int64_t DevSim::nowMs() const
{
    if (m_config.clockMs)
        return m_config.clockMs();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Sets up clips, sockets, services and the accept thread in that order. Any failure goes through
// fail, which reports the reason and calls stop to release whatever was already opened.
bool DevSim::start(std::string* error)
{
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        stop();
        return false;
    };
    std::string clipError;
    m_mainClip = TestClip::get(m_config.mainWidth, m_config.mainHeight, m_config.fps, &clipError);
    m_subClip = TestClip::get(m_config.subWidth, m_config.subHeight, m_config.fps, &clipError);
    if (!m_mainClip || !m_subClip)
        return fail(clipError);
    for (const DevSimDevice& d : m_config.devices) {
        int port = 0;
        const int fd = openListener(m_config.listenAddress, d.port, SOCK_STREAM, &port);
        if (fd < 0)
            return fail("cannot listen on port " + std::to_string(d.port));
        // Listeners are stored in device order. acceptLoop finds the device of a new connection
        // from that position alone, so no device may be skipped here.
        m_listenFds.push_back(fd);
        m_ports.push_back(port);
    }
    m_relayFd = openListener(m_config.listenAddress, m_config.relayPort, SOCK_STREAM, &m_relayPort);
    m_searchFd =
        openListener(m_config.listenAddress, m_config.searchPort, SOCK_DGRAM, &m_searchPort);
    if (m_relayFd < 0 || m_searchFd < 0)
        return fail("cannot open the relay or search port");
    if (pipe2(m_wakePipe, O_CLOEXEC) != 0)
        return fail("cannot make the wake pipe");
    m_records = std::make_unique<RecordStore>(m_mainClip, m_config.fps);
    m_streamer = std::make_unique<LiveStreamer>(
        m_config.fps, [this] { return nowMs(); },
        [this](int device) { return m_hold.held(device); });
    m_streamer->start();
    m_hold.restart();
    // Built after the streamer and the record store, because it keeps references to both.
    m_dahua = std::make_unique<DahuaDialect>(
        m_config.devices, *m_streamer, *m_records, m_mainClip, m_subClip,
        [this] { return nowMs(); }, m_hold);
    m_talk = std::make_unique<TalkService>([this] { return nowMs(); });
    m_stopping = false;
    // Started last: the accept thread uses the sockets, the wake pipe and the Dahua dialect
    // without a lock, so they must all be in place.
    m_acceptThread = std::thread(&DevSim::acceptLoop, this);
    return true;
}

// Ends the work in dependency order: wake the waiting answers, join the accept thread so no
// connection can be added, stop the services, then end the connection threads. It also runs after
// a failed start and again from the destructor, so each step copes with parts that were not made
// or are already gone.
void DevSim::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_stopWake.notify_all();
    m_hold.stop();
    if (m_wakePipe[1] >= 0) {
        const uint8_t byte = 1;
        [[maybe_unused]] ssize_t n = write(m_wakePipe[1], &byte, 1);
    }
    if (m_acceptThread.joinable())
        m_acceptThread.join();
    if (m_records)
        m_records->stop();
    if (m_dahua)
        m_dahua->stop();
    {
        // shutdown wakes a thread blocked in a read but keeps the descriptor number taken. Closing
        // comes after the joins, so a thread cannot touch a number that was reused meanwhile.
        std::lock_guard lock(m_mutex);
        for (auto& c : m_connections)
            if (!c->streaming)
                shutdown(c->fd, SHUT_RDWR);
    }
    // Joined without m_mutex, because serve takes that lock on its way out.
    for (auto& c : m_connections)
        if (c->thread.joinable())
            c->thread.join();
    for (auto& c : m_connections)
        if (!c->streaming)
            close(c->fd);
    m_connections.clear();
    m_sessions.clear();
    // Destroyed before the streamer, to which it holds a reference.
    m_dahua.reset();
    if (m_streamer)
        m_streamer->stop();
    m_streamer.reset();
    if (m_talk)
        m_talk->stop();
    for (int fd : m_listenFds)
        close(fd);
    m_listenFds.clear();
    for (int* fd : {&m_relayFd, &m_searchFd, &m_wakePipe[0], &m_wakePipe[1]}) {
        if (*fd >= 0)
            close(*fd);
        *fd = -1;
    }
}

// The port really bound, which matters when the configured port is 0. Gives 0 for an index without
// a listener.
int DevSim::devicePort(int device) const
{
    return device >= 0 && device < int(m_ports.size()) ? m_ports[size_t(device)] : 0;
}

// Poll slots have a fixed layout: 0 is the wake pipe, 1 the search socket, 2 the relay port, and
// from 3 on the device listeners. A connection on slot 5 therefore belongs to device 2. The loop
// ends once stop writes to the pipe.
void DevSim::acceptLoop()
{
    for (;;) {
        std::vector<pollfd> fds;
        fds.push_back({m_wakePipe[0], POLLIN, 0});
        fds.push_back({m_searchFd, POLLIN, 0});
        fds.push_back({m_relayFd, POLLIN, 0});
        for (int fd : m_listenFds)
            fds.push_back({fd, POLLIN, 0});
        if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR)
            return;
        if (fds[0].revents)
            return;
        if (fds[1].revents & POLLIN)
            handleDatagram();
        for (size_t i = 2; i < fds.size(); ++i) {
            if (!(fds[i].revents & POLLIN))
                continue;
            const int fd = accept4(fds[i].fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            // Answers are small and awaited one by one; without this, Nagle's algorithm could hold
            // them back.
            const int one = 1;
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            // A client that stops reading does not wedge the emulator.
            const timeval sendLimit{5, 0};
            setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &sendLimit, sizeof sendLimit);
            // The relay slot is left out because it stands for no device. After adopt the dialect
            // owns the socket, so no Connection is made for it here.
            if (i > 2 && m_config.devices[i - 3].vendor == DevSimDevice::kDahua) {
                m_dahua->adopt(fd, int(i) - 3);
                continue;
            }
            auto c = std::make_unique<Connection>();
            c->fd = fd;
            c->device = i == 2 ? -1 : int(i) - 3;
            Connection* raw = c.get();
            std::lock_guard lock(m_mutex);
            // Finished connections are reaped here, so a long run does not pile them up.
            for (auto it = m_connections.begin(); it != m_connections.end();) {
                if ((*it)->finished) {
                    (*it)->thread.join();
                    if (!(*it)->streaming)
                        close((*it)->fd);
                    it = m_connections.erase(it);
                } else {
                    ++it;
                }
            }
            m_connections.push_back(std::move(c));
            // Assigned while m_mutex is held. serve needs that lock to set finished, so the thread
            // cannot be seen as finished before this member is filled in.
            raw->thread = std::thread(&DevSim::serve, this, raw);
        }
    }
}

// Reads requests until the peer leaves, breaks the protocol or logs out. Without a session the
// connection accepts a login, which keeps it open, or a single stream, playback or talk open,
// after which this thread ends. With a session everything but a logout goes to handleRequest.
void DevSim::serve(Connection* c)
{
    std::vector<uint8_t> payload;
    for (;;) {
        VtwHeader h{};
        if (wire::readMessage(kVtwDialect, c->fd, &h, &payload) != wire::Read::Ok)
            break; // a peer that does not speak the protocol is dropped
        if (!c->session) {
            if (h.type == VTW_LOGIN_REQ) {
                if (!handleLogin(c, h.sequence, payload.data()))
                    break;
                continue;
            }
            if (h.type == VTW_STREAM_OPEN_REQ)
                handleStreamOpen(c, h.sequence, payload.data());
            if (h.type == VTW_PB_OPEN_REQ)
                handlePlaybackOpen(c, h.sequence, payload.data());
            else if (h.type == VTW_TALK_OPEN_REQ)
                handleTalkOpen(c, h.sequence, payload.data());
            break;
        }
        if (h.type == VTW_LOGOUT_REQ) {
            answer(c, h.type, h.sequence, nullptr, 0);
            break;
        }
        handleRequest(c, h.type, h.sequence, payload.data());
    }
    // The stores drop what they keep for the session before m_mutex is taken, so their code does
    // not run under that lock.
    if (c->session)
        m_configStore->forgetSession(c->session->id);
    if (c->session && m_talk)
        m_talk->closeSession(c->session->id);
    std::lock_guard lock(m_mutex);
    if (c->session)
        m_sessions.erase(c->session->id);
    c->session.reset();
    // Only shut down here; the reaper or stop closes the descriptor after joining this thread. A
    // socket handed over to the streamer or the talk service is left open.
    if (!c->streaming)
        shutdown(c->fd, SHUT_RDWR);
    c->finished = true;
}

// Sends the answer to a request after any hold or delay, with the pending faults applied to a copy
// of the payload. The first word must be the result. False means the emulator is stopping, the
// send failed or the answer was cut short on purpose, and callers then end the connection.
bool DevSim::answer(Connection* c, unsigned requestType, uint32_t sequence, uint8_t* payload,
                    size_t size)
{
    if (!waitDelay(c->device))
        return false;
    std::vector<uint8_t> body(payload, payload + size);
    // A logout passes no payload at all; the zero fill turns that into a plain success result.
    if (body.size() < VTW_RESULT_SIZE)
        body.resize(VTW_RESULT_SIZE, 0);
    std::optional<Garbage> garbage;
    {
        std::lock_guard lock(m_mutex);
        if (const auto it = m_failNext.find(int(requestType)); it != m_failNext.end()) {
            vtwPutInt(body.data(), it->second);
            // The error also goes into the caller's buffer, so handleLogin and handleTalkOpen can
            // see that their success was turned into a failure.
            if (payload)
                vtwPutInt(payload, it->second);
            m_failNext.erase(it);
        }
        if (const auto it = m_garbleNext.find(int(requestType)); it != m_garbleNext.end()) {
            garbage = it->second;
            m_garbleNext.erase(it);
        }
        // Unlike the two faults above, a rewrite stays until it is removed, and it sees the result
        // word after failNext has changed it. It runs under m_mutex, so it must not call back into
        // methods that take that lock.
        if (const auto it = m_rewrites.find(int(requestType)); it != m_rewrites.end())
            it->second(body.data(), body.size());
    }
    std::vector<uint8_t> out =
        wire::message(kVtwDialect, requestType + 1, sequence, body.data(), body.size());
    // m_mutex is released by now. raiseAlarmAt takes m_mutex first and sendMutex second, so taking
    // them here in the opposite order could deadlock.
    std::lock_guard lock(c->sendMutex);
    // Only the header bytes are overwritten and the message keeps its full length. The result is
    // that of the send, so the emulator's side leaves the connection open.
    if (garbage == Garbage::BadHeader) {
        std::fill(out.begin(), out.begin() + VTW_HEADER_SIZE, uint8_t(0xA5));
        return sendAll(c->fd, out.data(), out.size());
    }
    // The header still announces the whole body but half of it follows: 20 bytes of a 40-byte
    // body. Returning false makes the caller close, so the peer sees the message end early.
    if (garbage == Garbage::Truncated) {
        sendAll(c->fd, out.data(), VTW_HEADER_SIZE + body.size() / 2);
        return false;
    }
    return sendAll(c->fd, out.data(), out.size());
}

// Waits first for the device's hold to be lifted and then for the answer delay. False means the
// emulator is stopping and nothing should be sent.
bool DevSim::waitDelay(int device)
{
    if (!m_hold.waitWhileHeld(device))
        return false;
    std::unique_lock lock(m_mutex);
    const auto start = std::chrono::steady_clock::now();
    // Computed anew on every turn, so setAnswerDelay also affects answers already waiting. If the
    // delay drops from 5000 to 200 ms one second into a wait, the end has passed and the answer
    // goes out at once.
    const auto end = [&] { return start + std::chrono::milliseconds(m_delayMs); };
    while (!m_stopping && std::chrono::steady_clock::now() < end())
        m_stopWake.wait_until(lock, end());
    return !m_stopping;
}

// Index of the native device with this serial, or -1. An empty serial matches nothing, so a device
// configured without one cannot be reached this way.
int DevSim::findDevice(const std::string& serial) const
{
    for (size_t i = 0; i < m_config.devices.size(); ++i)
        if (!serial.empty() && m_config.devices[i].serial == serial &&
            m_config.devices[i].vendor == DevSimDevice::kNative)
            return int(i);
    return -1;
}

// The payload is a mode word and three text fields: target, user and password. Checks run in the
// order mode, device, user, lock, password, so a locked user gets the lock error even with a wrong
// password. A failed login ends the connection.
bool DevSim::handleLogin(Connection* c, uint32_t sequence, const uint8_t* payload)
{
    const int32_t mode = vtwGetInt(payload);
    const std::string target = wire::text(payload + 4, VTW_TEXT_SIZE);
    const std::string user = wire::text(payload + 4 + VTW_TEXT_SIZE, VTW_TEXT_SIZE);
    const std::string password = wire::text(payload + 4 + 2 * VTW_TEXT_SIZE, VTW_TEXT_SIZE);
    uint8_t out[VTW_LOGIN_ANS_SIZE] = {};
    int device = c->device;
    int32_t result = 0;
    if (mode == VTW_MODE_BY_SERIAL)
        device = findDevice(target);
    else if (mode != VTW_MODE_DIRECT)
        result = kErrInvalidArg;
    // Covers an unknown serial and also a direct login on the relay port, where the connection has
    // no device yet.
    if (result == 0 && device < 0)
        result = kErrOffline;
    if (result == 0) {
        const auto& users = m_config.devices[size_t(device)].users;
        const auto it = std::find_if(users.begin(), users.end(),
                                     [&](const DevSimUser& u) { return u.name == user; });
        if (it == users.end())
            result = kErrUser;
        else if (it->locked)
            result = kErrUserLocked;
        else if (it->password != password)
            result = kErrPassword;
    }
    if (result == 0) {
        const DevSimDevice& d = m_config.devices[size_t(device)];
        auto s = std::make_shared<Session>();
        s->device = device;
        s->connection = c;
        {
            // The session is registered before the answer goes out, so a client may open a stream
            // with the new id on another connection as soon as it reads it.
            std::lock_guard lock(m_mutex);
            s->id = m_nextSession++;
            m_sessions[s->id] = s;
            c->device = device;
        }
        c->session = s;
        vtwPut32(out + 4, s->id);
        uint8_t* info = out + 8;
        vtwPutText(info + VTW_INFO_SERIAL, VTW_TEXT_SIZE, d.serial.c_str());
        vtwPutInt(info + VTW_INFO_ANALOG, d.analogChannels);
        vtwPutInt(info + VTW_INFO_ALARM_IN, d.alarmInputs);
        vtwPutInt(info + VTW_INFO_ALARM_OUT, d.alarmOutputs);
        vtwPutInt(info + VTW_INFO_DIGITAL, d.digitalChannels);
        vtwPutInt(info + VTW_INFO_TYPE, d.deviceType);
    }
    vtwPutInt(out, result);
    const bool sent = answer(c, VTW_LOGIN_REQ, sequence, out, sizeof out);
    // out is read again because failNext may have replaced a zero result. In that case the session
    // registered above has to be withdrawn.
    if (!sent || result != 0 || vtwGetInt(out) != 0) {
        std::lock_guard lock(m_mutex);
        if (c->session)
            m_sessions.erase(c->session->id);
        c->session.reset();
        return false;
    }
    return true;
}

// Turns this connection into a live stream of an existing session: stream 0 sends the main clip,
// stream 1 the sub clip. The device comes from the session, not from the port the client connected
// to.
void DevSim::handleStreamOpen(Connection* c, uint32_t sequence, const uint8_t* payload)
{
    const uint32_t sessionId = vtwGet32(payload);
    const int32_t channel = vtwGetInt(payload + 4);
    const int32_t stream = vtwGetInt(payload + 8);
    int device = -1;
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_sessions.find(sessionId);
        if (it != m_sessions.end())
            device = it->second->device;
    }
    uint8_t out[VTW_STREAM_OPEN_ANS_SIZE] = {};
    int32_t result = 0;
    if (device < 0) {
        result = kErrNotFound;
    } else {
        const DevSimDevice& d = m_config.devices[size_t(device)];
        if (channel < 0 || channel >= d.analogChannels + d.digitalChannels ||
            (stream != 0 && stream != 1))
            result = kErrNotFound;
    }
    int32_t streamId = 0;
    if (result == 0) {
        std::lock_guard lock(m_mutex);
        streamId = m_nextStream++;
    }
    vtwPutInt(out, result);
    vtwPutInt(out + 4, streamId);
    if (!answer(c, VTW_STREAM_OPEN_REQ, sequence, out, sizeof out) || result != 0)
        return;
    {
        // stop sets m_stopping under the same lock, so the socket is either marked as handed over
        // before that or stays with the connection for stop to close.
        std::lock_guard lock(m_mutex);
        if (m_stopping)
            return;
        c->streaming = true;
    }
    // Switched only after the answer, which was sent with the socket still blocking.
    fcntl(c->fd, F_SETFL, fcntl(c->fd, F_GETFL) | O_NONBLOCK);
    LiveStreamer::Target t;
    t.fd = c->fd;
    t.device = device;
    t.session = sessionId;
    t.channel = channel;
    t.stream = stream;
    t.clip = stream == 0 ? m_mainClip : m_subClip;
    // Codec 0 means no audio. The second argument is the number of samples per video frame: 8000
    // samples a second at 25 frames would give 320.
    if (const int codec = m_config.devices[size_t(device)].audioCodec)
        t.audio = AudioClip::get(codec, AudioClip::kSampleRate / m_config.fps);
    m_streamer->add(t);
}

// An unknown session is passed on as device -1 with no channels. The callback captures locals by
// reference, so it can be used only while this call runs.
void DevSim::handlePlaybackOpen(Connection* c, uint32_t sequence, const uint8_t* payload)
{
    const uint32_t sessionId = vtwGet32(payload);
    int device = -1;
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_sessions.find(sessionId);
        if (it != m_sessions.end())
            device = it->second->device;
    }
    const int channels = device < 0 ? 0
                                    : m_config.devices[size_t(device)].analogChannels +
                                          m_config.devices[size_t(device)].digitalChannels;
    // Lets answer apply the hold of the right device and lets dropConnections find this
    // connection, since playback does not set streaming.
    c->device = device;
    m_records->serve(c->fd, device, channels, sessionId, payload, [&](uint8_t* out, size_t size) {
        return answer(c, VTW_PB_OPEN_REQ, sequence, out, size);
    });
}

// Answers first and then hands the socket to the talk service. Talk ids come from the same counter
// as stream ids, so the two do not clash; a refused open reports id 0.
void DevSim::handleTalkOpen(Connection* c, uint32_t sequence, const uint8_t* payload)
{
    const uint32_t sessionId = vtwGet32(payload);
    int device = -1;
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_sessions.find(sessionId);
        if (it != m_sessions.end())
            device = it->second->device;
    }
    uint8_t out[VTW_TALK_OPEN_ANS_SIZE] = {};
    int32_t talkId = 0;
    {
        std::lock_guard lock(m_mutex);
        talkId = m_nextStream++;
    }
    vtwPutInt(out, device < 0 ? kErrNotFound : 0);
    vtwPutInt(out + 4, device < 0 ? 0 : talkId);
    if (!answer(c, VTW_TALK_OPEN_REQ, sequence, out, sizeof out) || vtwGetInt(out) != 0)
        return;
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping)
            return;
        c->streaming = true; // the socket is the talk service's now
    }
    m_talk->add(c->fd, device, sessionId);
}

// Serves one request of a logged-in connection, whose device index the login has already checked.
// When an answer cannot be sent the socket is shut down, which makes the next read in serve fail
// and leads to the normal cleanup.
void DevSim::handleRequest(Connection* c, unsigned type, uint32_t sequence, const uint8_t* payload)
{
    const int device = c->device;
    const DevSimDevice& d = m_config.devices[size_t(device)];
    if (DevSimPtzLog::handles(type)) {
        std::vector<uint8_t> out = m_ptzLog->handle(device, type, payload);
        if (!answer(c, type, sequence, out.data(), out.size()))
            shutdown(c->fd, SHUT_RDWR);
        return;
    }
    int32_t result = 0;
    if (type == VTW_FIND_REQ) {
        std::vector<uint8_t> out(VTW_FIND_ANS_SIZE);
        m_records->find(device, d.analogChannels + d.digitalChannels, payload, out.data());
        if (!answer(c, type, sequence, out.data(), out.size()))
            shutdown(c->fd, SHUT_RDWR);
        return;
    }
    switch (type) {
    case VTW_PB_CONTROL_REQ:
        result = m_records->control(c->session->id, payload);
        break;
    case VTW_SET_TIME_REQ: {
        // Eight words in the order raiseAlarm uses: year, month, day, weekday, hour, minute,
        // second and a last word. The weekday and the last word are not checked, and second 60 is
        // let through for a leap second.
        std::vector<int32_t> t(8);
        wire::getInts(payload, t.data(), t.size());
        if (t[0] < 1970 || t[0] > 2100 || t[1] < 1 || t[1] > 12 || t[2] < 1 || t[2] > 31 ||
            t[4] < 0 || t[4] > 23 || t[5] < 0 || t[5] > 59 || t[6] < 0 || t[6] > 60) {
            result = kErrInvalidArg;
            break;
        }
        std::lock_guard lock(m_mutex);
        m_states[size_t(device)].lastTime = t;
        ++m_states[size_t(device)].timeSets;
        break;
    }
    case VTW_KEY_FRAME_REQ: {
        const int32_t channel = vtwGetInt(payload);
        const int32_t stream = vtwGetInt(payload + 4);
        if (channel < 0 || channel >= d.analogChannels + d.digitalChannels ||
            (stream != 0 && stream != 1)) {
            result = kErrNotFound;
            break;
        }
        // Addressed by session id, so it concerns streams opened with this login's id.
        m_streamer->requestKeyFrame(c->session->id, channel, stream);
        std::lock_guard lock(m_mutex);
        ++m_states[size_t(device)].keyFrameRequests;
        break;
    }
    case VTW_ALARM_LISTEN_REQ: {
        std::lock_guard lock(m_mutex);
        c->session->alarmListen = vtwGetInt(payload) != 0;
        break;
    }
    case VTW_KEEP_ALIVE_REQ:
        break;
    case VTW_REBOOT_REQ: {
        // Counted before the answer, so a client that has the answer sees the count.
        std::lock_guard lock(m_mutex);
        ++m_states[size_t(device)].reboots;
        break;
    }
    case VTW_CONFIG_GET_REQ:
    case VTW_CONFIG_SET_REQ: {
        std::vector<uint8_t> out = m_configStore->handle(device, c->session->id, type, payload);
        if (!answer(c, type, sequence, out.data(), out.size()))
            shutdown(c->fd, SHUT_RDWR);
        return;
    }
    default:
        result = kErrInvalidArg; // a request that has no place on a logged-in connection
        break;
    }
    uint8_t out[VTW_RESULT_SIZE];
    vtwPutInt(out, result);
    const bool sent = answer(c, type, sequence, out, sizeof out);
    // Comes after the answer because it shuts down this connection too, along with the device's
    // streams and talks.
    if (type == VTW_REBOOT_REQ && sent)
        dropConnections(device);
    if (!sent)
        shutdown(c->fd, SHUT_RDWR);
}

// Stamps the alarm with the emulator's clock in local time. tm counts years from 1900 and months
// from 0, so Tuesday 5 March 2024, 14:30 becomes 2024, 3, 5, 2, 14, 30, 0, 0.
void DevSim::raiseAlarm(int device, int channel, int event, int state)
{
    const time_t now = time_t(nowMs() / 1000);
    tm t{};
    localtime_r(&now, &t);
    raiseAlarmAt(
        device, channel, event, state,
        {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_wday, t.tm_hour, t.tm_min, t.tm_sec, 0});
}

// Sends the alarm to the device's sessions that asked to listen. For a Dahua device the call goes
// to the dialect, which is not given the time.
void DevSim::raiseAlarmAt(int device, int channel, int event, int state,
                          const std::array<int32_t, 8>& time)
{
    if (device >= 0 && device < int(m_config.devices.size()) &&
        m_config.devices[size_t(device)].vendor == DevSimDevice::kDahua) {
        if (m_dahua)
            m_dahua->raiseAlarm(device, channel, event, state);
        return;
    }
    uint8_t out[VTW_HEADER_SIZE + VTW_ALARM_SIZE] = {};
    vtwWriteHeader(out, VTW_ALARM_EVENT, 0, VTW_ALARM_SIZE);
    uint8_t* a = out + VTW_HEADER_SIZE;
    vtwPutInt(a + VTW_ALARM_CHANNEL, channel);
    vtwPutInt(a + VTW_ALARM_EVENT_NO, event);
    vtwPutInt(a + VTW_ALARM_STATE, state);
    wire::putInts(a + VTW_ALARM_TIME, time.data(), time.size());
    // Held through the sends: serve removes a session under this lock, so the connections used in
    // the loop cannot go away meanwhile.
    std::lock_guard lock(m_mutex);
    if (device < 0 || device >= int(m_config.devices.size()))
        return;
    vtwPutText(a + VTW_ALARM_SERIAL, VTW_TEXT_SIZE,
               m_config.devices[size_t(device)].serial.c_str());
    for (auto& [id, s] : m_sessions) {
        if (s->device != device || !s->alarmListen)
            continue;
        std::lock_guard sendLock(s->connection->sendMutex);
        sendAll(s->connection->fd, out, sizeof out);
    }
}

void DevSim::holdAnswers(int device, bool on)
{
    m_hold.hold(device, on);
}

// Cuts the device's connections as a reboot or network loss would. The sockets are only shut down;
// each serving thread then notices and cleans up after itself. Relay connections count too once a
// login has set their device.
void DevSim::dropConnections(int device)
{
    if (m_dahua && device >= 0 && device < int(m_config.devices.size()) &&
        m_config.devices[size_t(device)].vendor == DevSimDevice::kDahua) {
        m_dahua->dropConnections(device);
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        for (auto& c : m_connections)
            if (c->device == device && !c->streaming && !c->finished)
                shutdown(c->fd, SHUT_RDWR);
    }
    if (m_streamer)
        m_streamer->closeDevice(device);
    if (m_talk)
        m_talk->closeDevice(device);
}

void DevSim::setAnswerDelay(int delayMs)
{
    {
        std::lock_guard lock(m_mutex);
        m_delayMs = delayMs;
    }
    // Wakes the answers waiting in waitDelay so that they work out their end again with the new
    // delay.
    m_stopWake.notify_all();
}

// Holds one error per request type: a second call before the answer replaces the first, and the
// answer that uses it removes it.
void DevSim::failNext(int requestType, int32_t error)
{
    std::lock_guard lock(m_mutex);
    m_failNext[requestType] = error;
}

// An empty function removes the rewrite for that request type.
void DevSim::rewriteAnswers(int requestType, std::function<void(uint8_t*, size_t)> rewrite)
{
    std::lock_guard lock(m_mutex);
    if (rewrite)
        m_rewrites[requestType] = std::move(rewrite);
    else
        m_rewrites.erase(requestType);
}

void DevSim::garbleNext(int requestType, Garbage kind)
{
    std::lock_guard lock(m_mutex);
    m_garbleNext[requestType] = kind;
}

void DevSim::corruptStreams(int device, Garbage kind)
{
    if (m_streamer)
        m_streamer->corruptDevice(device, kind == Garbage::BadHeader
                                              ? LiveStreamer::Corruption::BadHeader
                                              : LiveStreamer::Corruption::Truncated);
}

// A snapshot that joins the stored counters with figures counted on the spot from the sessions and
// the streamer. An unknown index gives a default state.
DevSim::DeviceState DevSim::state(int device) const
{
    std::lock_guard lock(m_mutex);
    DeviceState s;
    if (device < 0 || device >= int(m_states.size()))
        return s;
    s = m_states[size_t(device)];
    s.current = m_current[size_t(device)];
    for (const auto& [id, session] : m_sessions) {
        s.sessions += session->device == device;
        s.alarmListeners += session->device == device && session->alarmListen;
    }
    if (m_streamer) {
        s.liveStreams = m_streamer->count(device);
        s.framesSent = m_streamer->framesSent(device);
    }
    return s;
}

// Describes the device from m_current, so a search shows the network settings changed since the
// start. The caller holds m_mutex.
void DevSim::fillLanAnswer(int device, uint8_t* out) const
{
    const DevSimDevice& d = m_current[size_t(device)];
    memset(out, 0, VTW_LAN_ANSWER_SIZE);
    vtwPutText(out + VTW_LAN_HOST, VTW_TEXT_SIZE, d.hostName.c_str());
    putAddress(out + VTW_LAN_ADDRESS, d.address);
    putAddress(out + VTW_LAN_NETMASK, d.netmask);
    putAddress(out + VTW_LAN_GATEWAY, d.gateway);
    vtwPutInt(out + VTW_LAN_PORT, d.lanPort);
    // Must stay the same as the table in applyNetChange, or values set over the LAN would come
    // back in other fields. The offsets are not evenly spaced: 80 is left out.
    const unsigned intOffsets[7] = {76, 84, 88, 92, 96, 100, 104};
    for (int i = 0; i < 7; ++i)
        vtwPutInt(out + intOffsets[i], d.netParams[size_t(i)]);
    out[VTW_LAN_FLAG] = d.netFlag;
    vtwPutText(out + VTW_LAN_MAC, VTW_LAN_MAC_SIZE, d.mac.c_str());
    if (d.serialInSearch) {
        // The serial field holds 32 bytes and need not be terminated.
        memcpy(out + VTW_LAN_SERIAL, d.serial.data(),
               std::min<size_t>(d.serial.size(), VTW_LAN_SERIAL_SIZE));
    }
}

// Finds the native device by MAC address, ignoring case, and changes its settings. The caller
// holds m_mutex and must look at device first: when it is -1 no device matched and the returned 0
// is not a success.
int32_t DevSim::applyNetChange(const uint8_t* config, int* device)
{
    const std::string mac = wire::text(config + VTW_LAN_MAC, VTW_LAN_MAC_SIZE);
    *device = -1;
    for (size_t i = 0; i < m_current.size(); ++i)
        if (m_current[i].vendor == DevSimDevice::kNative &&
            strcasecmp(m_current[i].mac.c_str(), mac.c_str()) == 0)
            *device = int(i);
    if (*device < 0)
        return 0;
    const std::string user = wire::text(config + VTW_NET_USER, VTW_TEXT_SIZE);
    const std::string password = wire::text(config + VTW_NET_PASSWORD, VTW_TEXT_SIZE);
    const auto& users = m_config.devices[size_t(*device)].users;
    const bool allowed = std::any_of(users.begin(), users.end(), [&](const DevSimUser& u) {
        return u.name == user && u.password == password && !u.locked;
    });
    if (!allowed)
        return kErrNetRejected;
    const int32_t port = vtwGetInt(config + VTW_LAN_PORT);
    if (port <= 0 || port > 65535)
        return kErrInvalidArg;
    // Reached only after all checks, so a refused request changes nothing. The new values show up
    // in searches and in state, while the listening sockets stay where they are.
    DevSimDevice& d = m_current[size_t(*device)];
    d.hostName = wire::text(config + VTW_LAN_HOST, VTW_TEXT_SIZE);
    d.address = getAddress(config + VTW_LAN_ADDRESS);
    d.netmask = getAddress(config + VTW_LAN_NETMASK);
    d.gateway = getAddress(config + VTW_LAN_GATEWAY);
    d.lanPort = port;
    const unsigned intOffsets[7] = {76, 84, 88, 92, 96, 100, 104};
    for (int i = 0; i < 7; ++i)
        d.netParams[size_t(i)] = vtwGetInt(config + intOffsets[i]);
    d.netFlag = config[VTW_LAN_FLAG];
    return 0;
}

// Handles one datagram from the search socket, offering it to the Dahua dialect first. A search
// gets one reply per native device; a network change is answered only when it names a device of
// this emulator.
void DevSim::handleDatagram()
{
    uint8_t in[VTW_HEADER_SIZE + VTW_MAX_PAYLOAD];
    sockaddr_in from{};
    socklen_t fromLen = sizeof from;
    const ssize_t n =
        recvfrom(m_searchFd, in, sizeof in, 0, reinterpret_cast<sockaddr*>(&from), &fromLen);
    if (n > 0 && m_dahua && m_dahua->handleDatagram(m_searchFd, in, size_t(n), from))
        return;
    VtwHeader h{};
    // A datagram must hold exactly one message; trailing or missing bytes get it ignored without a
    // reply.
    if (n <= 0 || vtwReadHeader(in, size_t(n), &h) != kVtwOk ||
        size_t(n) != VTW_HEADER_SIZE + h.length)
        return;
    auto reply = [&](unsigned type, const uint8_t* payload, size_t size) {
        const std::vector<uint8_t> out =
            wire::message(kVtwDialect, type, h.sequence, payload, size);
        sendto(m_searchFd, out.data(), out.size(), 0, reinterpret_cast<sockaddr*>(&from), fromLen);
    };
    if (h.type == VTW_SEARCH_REQ) {
        std::lock_guard lock(m_mutex);
        for (size_t i = 0; i < m_current.size(); ++i) {
            if (m_current[i].vendor != DevSimDevice::kNative)
                continue;
            uint8_t answerBytes[VTW_LAN_ANSWER_SIZE];
            fillLanAnswer(int(i), answerBytes);
            reply(VTW_SEARCH_ANS, answerBytes, sizeof answerBytes);
        }
    } else if (h.type == VTW_NET_SET_REQ) {
        int device = -1;
        int32_t result;
        {
            std::lock_guard lock(m_mutex);
            result = vtwGetInt(in + VTW_HEADER_SIZE) == 20
                         ? applyNetChange(in + VTW_HEADER_SIZE + 4, &device)
                         : kErrInvalidArg;
            // The pending error is used up only by a request that matched a device, so changes
            // meant for others on the LAN do not consume it. It replaces the reported result; a
            // change already made stays.
            if (const auto it = m_failNext.find(VTW_NET_SET_REQ);
                device >= 0 && it != m_failNext.end()) {
                result = it->second;
                m_failNext.erase(it);
            }
        }
        if (device < 0)
            return; // not ours: another device on the LAN may answer
        uint8_t out[VTW_RESULT_SIZE];
        vtwPutInt(out, result);
        reply(VTW_NET_SET_ANS, out, sizeof out);
    }
}
