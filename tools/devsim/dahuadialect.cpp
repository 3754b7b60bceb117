/*
 * Plays the device side of a Dahua-style protocol for tests, over TCP connections and search
 * datagrams. An adopted socket gets a thread that runs serve(): a login turns it into a control
 * connection, while a stream, playback or download request names a session opened elsewhere and
 * uses up the connection. Live streams are handed to the shared LiveStreamer together with the
 * socket; recordings are sent from the connection's own thread. Sessions, connections, per-device
 * counters and injected faults sit behind m_mutex, and writes to a socket behind its sendMutex.
 * Where both are held, m_mutex is taken first.
 */
#include "dahuadialect.h"

#include "dhwire.h"
#include "livestreamer.h"
#include "netio.h"
#include "recordstore.h"
#include "streamframe.h"
#include "testclip.h"
#include "wireexchange.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Session ids of this dialect live apart from the native ones, so the shared streamer never
// takes one for the other.
constexpr uint32_t kSessionBase = 0x40000000u;

using netio::sendAll;

} // namespace

// One accepted socket and the thread that serves it. The object must outlive that thread, so it is
// destroyed only after a join, in adopt() or stop().
struct DahuaDialect::Connection
{
    int fd = -1;
    int device = 0;
    // Keeps whole messages apart: an alarm raised from another thread may be sent while the
    // serving thread writes an answer.
    std::mutex sendMutex;
    // Null until a login succeeds. Stream and transfer connections leave it null, since the
    // session they name belongs to another connection.
    std::shared_ptr<Session> session;
    bool streaming = false; // the socket belongs to the streamer
    // Set by serve() as its last step, under m_mutex. Whoever holds m_mutex and sees it true can
    // join the thread without waiting for a lock it holds itself.
    std::atomic<bool> finished{false};
    std::thread thread;
};

struct DahuaDialect::Session
{
    uint32_t id = 0;
    int device = 0;
    // Not owned. It stays valid for as long as the session is in m_sessions, because serve() takes
    // the session out under m_mutex before the connection can be reaped.
    Connection* connection = nullptr;
    bool alarmListen = false;
};

// Makes one state entry per device, found by the device's index in the list. state() checks that
// index; adopt() and the request handlers use it as given, so callers must pass a valid one.
DahuaDialect::DahuaDialect(const std::vector<DevSimDevice>& devices, LiveStreamer& streamer,
                           RecordStore& records, std::shared_ptr<const TestClip> mainClip,
                           std::shared_ptr<const TestClip> subClip,
                           std::function<int64_t()> clockMs, AnswerHold& hold)
    : m_devices(devices), m_streamer(streamer), m_records(records), m_mainClip(std::move(mainClip)),
      m_subClip(std::move(subClip)), m_clockMs(std::move(clockMs)), m_hold(hold),
      m_states(devices.size())
{}

DahuaDialect::~DahuaDialect()
{
    stop();
}

// Shutting the sockets down wakes threads blocked in a read, a send or a poll. The list is swapped
// out so that the joins happen without m_mutex, which each thread needs to finish. A second call,
// such as the destructor's after an explicit stop, finds an empty list.
void DahuaDialect::stop()
{
    std::list<std::unique_ptr<Connection>> connections;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        for (auto& c : m_connections)
            if (!c->streaming)
                shutdown(c->fd, SHUT_RDWR);
        connections.swap(m_connections);
    }
    for (auto& c : connections) {
        if (c->thread.joinable())
            c->thread.join();
        // Closed only after the join, so the descriptor number cannot be reused while the thread
        // still works with it. A streaming socket is the streamer's to close.
        if (!c->streaming)
            close(c->fd);
    }
    std::lock_guard lock(m_mutex);
    m_sessions.clear();
}

// Takes ownership of the socket: after stop() it is closed at once, otherwise a new connection
// keeps it.
void DahuaDialect::adopt(int fd, int device)
{
    auto c = std::make_unique<Connection>();
    c->fd = fd;
    c->device = device;
    Connection* raw = c.get();
    std::lock_guard lock(m_mutex);
    if (m_stopping) {
        close(fd);
        return;
    }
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
    // Started with m_mutex held. Even a thread whose peer hangs up at once must wait for that lock
    // before it can report itself finished, so the thread member is set by the time anyone joins
    // it.
    raw->thread = std::thread(&DahuaDialect::serve, this, raw);
}

// Analog channels come first in the sum and digital ones add to it: 4 analog and 2 digital give 6,
// so the requests accept channels 0 to 5.
int DahuaDialect::channelCount(int device) const
{
    const DevSimDevice& d = m_devices[size_t(device)];
    return d.analogChannels + d.digitalChannels;
}

// Runs one connection from its first message to its end. Without a session only a login keeps the
// loop going: a stream or transfer request is carried out and then ends the loop, and anything
// else ends it unanswered.
void DahuaDialect::serve(Connection* c)
{
    std::vector<uint8_t> payload;
    for (;;) {
        DhwHeader h{};
        if (wire::readMessage(kDhwDialect, c->fd, &h, &payload) != wire::Read::Ok)
            break; // a peer that does not speak the dialect is dropped
        if (!c->session) {
            if (h.type == DHW_LOGIN_REQ) {
                if (!handleLogin(c, h.sequence, payload.data()))
                    break;
                continue;
            }
            if (h.type == DHW_STREAM_OPEN_REQ) {
                handleStreamOpen(c, h.sequence, payload.data());
            } else if (h.type == DHW_PLAYBACK_OPEN_REQ || h.type == DHW_DOWNLOAD_OPEN_REQ) {
                serveTransfer(c, h.type, h.sequence, payload.data());
            }
            break;
        }
        if (h.type == DHW_LOGOUT_REQ) {
            uint8_t out[DHW_RESULT_SIZE] = {};
            answer(c, h.type, h.sequence, out, sizeof out);
            break;
        }
        handleRequest(c, h.type, h.sequence, payload.data());
    }
    // Removing the session and marking the connection finished happen under one lock, so
    // raiseAlarm() never finds a session whose connection may already be gone. The descriptor is
    // only shut down here; adopt() or stop() closes it after joining this thread.
    std::lock_guard lock(m_mutex);
    if (c->session)
        m_sessions.erase(c->session->id);
    c->session.reset();
    if (!c->streaming)
        shutdown(c->fd, SHUT_RDWR);
    c->finished = true;
}

// Sends the answer to a request, its type being the request's plus one, after applying the test
// hooks. An error set by failNext() is written into the caller's payload, so callers read its
// first word afterwards to learn what the client was told. False means that nothing usable was
// sent and the connection should end.
bool DahuaDialect::answer(Connection* c, unsigned requestType, uint32_t sequence, uint8_t* payload,
                          size_t size)
{
    if (!m_hold.waitWhileHeld(c->device))
        return false;
    {
        std::lock_guard lock(m_mutex);
        if (const auto it = m_failNext.find(int(requestType)); it != m_failNext.end()) {
            dhwPutInt(payload, it->second);
            m_failNext.erase(it);
        }
    }
    // An answer that carries an error carries nothing else.
    if (dhwGetInt(payload) != 0 && requestType == DHW_FIND_REQ)
        size = DHW_FIND_ANS_MIN;
    if (dhwGetInt(payload) != 0)
        memset(payload + 4, 0, size - 4);
    // The edit works on a copy, which it may also lengthen or shorten, since the message is sent
    // with the copy's size. The caller's payload keeps the unedited result, so an edit changes
    // what the client sees but not what the device does next.
    std::vector<uint8_t> body(payload, payload + size);
    std::function<void(std::vector<uint8_t>&)> edit;
    {
        std::lock_guard lock(m_mutex);
        if (const auto it = m_editNext.find(int(requestType)); it != m_editNext.end()) {
            edit = std::move(it->second);
            m_editNext.erase(it);
        }
    }
    // Called with no lock held, so an edit may itself call methods that take m_mutex, such as
    // failNext().
    if (edit)
        edit(body);
    std::lock_guard lock(c->sendMutex);
    return wire::sendMessage(kDhwDialect, c->fd, requestType + 1, sequence, body.data(),
                             body.size());
}

// Checks the user, then the lock, then the password, so a locked user is told of the lock even
// with a wrong password. It sends its answer directly rather than through answer(): an error from
// failNext() is applied here, but holds and edits do not reach logins.
bool DahuaDialect::handleLogin(Connection* c, uint32_t sequence, const uint8_t* payload)
{
    const std::string user = wire::text(payload, DHW_TEXT_SIZE);
    const std::string password = wire::text(payload + DHW_TEXT_SIZE, DHW_TEXT_SIZE);
    const DevSimDevice& d = m_devices[size_t(c->device)];
    uint8_t out[DHW_LOGIN_ANS_SIZE] = {};
    int32_t result = 0;
    const auto it = std::find_if(d.users.begin(), d.users.end(),
                                 [&](const DevSimUser& u) { return u.name == user; });
    if (it == d.users.end())
        result = DHW_ERR_USER;
    else if (it->locked)
        result = DHW_ERR_USER_LOCKED;
    else if (it->password != password)
        result = DHW_ERR_PASSWORD;
    std::shared_ptr<Session> s;
    {
        std::lock_guard lock(m_mutex);
        // Each attempt is recorded, including those that fail.
        m_states[size_t(c->device)].users.push_back(user);
        if (const auto fail = m_failNext.find(DHW_LOGIN_REQ); fail != m_failNext.end()) {
            result = fail->second;
            m_failNext.erase(fail);
        }
        // The session is registered before the answer leaves, so a client may use the new id on a
        // second connection as soon as it has read it. If the send fails, the entry is taken out
        // again below.
        if (result == 0) {
            s = std::make_shared<Session>();
            s->id = kSessionBase + m_nextSession++;
            s->device = c->device;
            s->connection = c;
            m_sessions[s->id] = s;
        }
    }
    dhwPutInt(out, result);
    if (s) {
        dhwPut32(out + 4, s->id);
        uint8_t* info = out + 8;
        dhwPutText(info + DHW_INFO_SERIAL, DHW_INFO_SERIAL_SIZE, d.serial.c_str());
        // The counts travel in single bytes, so larger values are capped: 300 channels are
        // reported as 255.
        info[DHW_INFO_ALARM_OUT] = uint8_t(std::clamp(d.alarmOutputs, 0, 255));
        info[DHW_INFO_ALARM_IN] = uint8_t(std::clamp(d.alarmInputs, 0, 255));
        info[DHW_INFO_DISKS] = 1;
        info[DHW_INFO_TYPE] = uint8_t(std::clamp(d.deviceType, 0, 255));
        info[DHW_INFO_CHANNELS] = uint8_t(std::clamp(channelCount(c->device), 0, 255));
    }
    bool sent;
    {
        std::lock_guard lock(c->sendMutex);
        sent = wire::sendMessage(kDhwDialect, c->fd, DHW_LOGIN_ANS, sequence, out, sizeof out);
    }
    if (!s || !sent) {
        if (s) {
            std::lock_guard lock(m_mutex);
            m_sessions.erase(s->id);
        }
        return false; // a failed login ends the connection
    }
    c->session = s;
    return true;
}

// Opens a live stream for a session that logged in on another connection to the same device. Once
// the answer is out, the socket passes to the streamer and this connection's thread ends.
void DahuaDialect::handleStreamOpen(Connection* c, uint32_t sequence, const uint8_t* payload)
{
    const uint32_t sessionId = dhwGet32(payload);
    const int32_t channel = dhwGetInt(payload + 4);
    const int32_t playType = dhwGetInt(payload + 8);
    uint8_t out[DHW_OPEN_ANS_SIZE] = {};
    int32_t result = 0;
    int32_t streamId = 0;
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_sessions.find(sessionId);
        if (it == m_sessions.end() || it->second->device != c->device)
            result = DHW_ERR_NO_HANDLE;
        else if (channel < 0 || channel >= channelCount(c->device))
            result = DHW_ERR_NO_RECORD;
        else if (playType != DHW_PLAY_DEFAULT && playType != DHW_PLAY_MAIN &&
                 playType != DHW_PLAY_SUB)
            result = DHW_ERR_NOT_SUPPORTED;
        else
            streamId = m_nextStream++;
    }
    dhwPutInt(out, result);
    dhwPutInt(out + 4, streamId);
    // The word is read back because answer() may have replaced a success with an injected error;
    // the stream must then not start.
    if (!answer(c, DHW_STREAM_OPEN_REQ, sequence, out, sizeof out) || dhwGetInt(out) != 0)
        return;
    const int stream = playType == DHW_PLAY_SUB ? 1 : 0;
    {
        // The stopping check and the streaming flag share one lock with stop(). Either stop() sees
        // the flag and leaves the socket alone, or this call sees the stop and returns with the
        // socket still owned by the connection.
        std::lock_guard lock(m_mutex);
        if (m_stopping)
            return;
        c->streaming = true;
        m_states[size_t(c->device)].playTypes.push_back(playType);
    }
    // Switched to non-blocking only now, since the answer above was still sent in the ordinary way
    // from this thread.
    fcntl(c->fd, F_SETFL, fcntl(c->fd, F_GETFL) | O_NONBLOCK);
    LiveStreamer::Target t;
    t.fd = c->fd;
    t.device = c->device;
    t.session = sessionId;
    t.channel = channel;
    t.stream = stream;
    t.clip = stream == 0 ? m_mainClip : m_subClip;
    m_streamer.add(t);
}

// Handles a request on a logged-in connection: each case does its work and leaves a result word,
// and the shared end sends the answer. Effects come before the answer, so an error from failNext()
// alters what the client is told but does not undo them.
void DahuaDialect::handleRequest(Connection* c, unsigned type, uint32_t sequence,
                                 const uint8_t* payload)
{
    const int device = c->device;
    const int channels = channelCount(device);
    int32_t result = 0;
    std::vector<uint8_t> out(DHW_RESULT_SIZE, 0);
    switch (type) {
    case DHW_SET_TIME_REQ: {
        int32_t t[6];
        dhwGetTime(payload, t);
        if (!dhwTimeValid(t)) {
            result = DHW_ERR_INVALID_ARG;
            break;
        }
        // The lock ends with the case's block. It must not last until the answer, because answer()
        // takes m_mutex itself.
        std::lock_guard lock(m_mutex);
        // The time is only recorded for state(); alarms go on using m_clockMs.
        m_states[size_t(device)].lastTime.assign(t, t + 6);
        ++m_states[size_t(device)].timeSets;
        break;
    }
    case DHW_KEY_FRAME_REQ: {
        const int32_t channel = dhwGetInt(payload);
        const int32_t stream = dhwGetInt(payload + 4);
        if (channel < 0 || channel >= channels || (stream != 0 && stream != 1)) {
            result = DHW_ERR_NO_RECORD;
            break;
        }
        // The streams were opened on other connections but carry this session's id, which is how
        // the streamer can tell whose stream is meant.
        m_streamer.requestKeyFrame(c->session->id, channel, stream);
        std::lock_guard lock(m_mutex);
        ++m_states[size_t(device)].keyFrameRequests;
        break;
    }
    case DHW_PTZ_REQ: {
        PtzCommand p{dhwGetInt(payload), dhwGetInt(payload + 4), dhwGetInt(payload + 8),
                     dhwGetInt(payload + 12) != 0};
        if (p.channel < 0 || p.channel >= channels) {
            result = DHW_ERR_NO_RECORD;
            break;
        }
        if (p.command < 0 || p.command >= DHW_PTZ_COMMANDS) {
            result = DHW_ERR_NOT_SUPPORTED;
            break;
        }
        std::lock_guard lock(m_mutex);
        m_states[size_t(device)].ptz.push_back(p);
        break;
    }
    case DHW_ALARM_LISTEN_REQ: {
        std::lock_guard lock(m_mutex);
        c->session->alarmListen = dhwGetInt(payload) != 0;
        break;
    }
    case DHW_KEEP_ALIVE_REQ:
        break;
    case DHW_REBOOT_REQ: {
        // Counted before the answer, so a client that has the answer sees the count.
        std::lock_guard lock(m_mutex);
        ++m_states[size_t(device)].reboots;
        break;
    }
    case DHW_FIND_REQ:
        // Room for the largest answer is made first because find() writes straight into the
        // buffer; the second resize cuts it to the size find() returns. The result is read back
        // since the shared end writes that word again.
        out.resize(DHW_FIND_ANS_MIN + DHW_FIND_MAX * DHW_FILE_RECORD_SIZE, 0);
        out.resize(find(device, payload, out.data()));
        result = dhwGetInt(out.data());
        break;
    default:
        result = DHW_ERR_INVALID_ARG; // a request that has no place on a logged-in connection
        break;
    }
    dhwPutInt(out.data(), result);
    const bool sent = answer(c, type, sequence, out.data(), out.size());
    // The reboot cuts connections only once its answer has been sent, this one included: its next
    // read then fails and serve() ends.
    if (type == DHW_REBOOT_REQ && sent)
        dropConnections(device);
    if (!sent)
        shutdown(c->fd, SHUT_RDWR);
}

// Sends an alarm to the device's sessions that asked to listen. The message is built once, with
// sequence 0 as it answers no request, and stamped with the simulated clock in local time.
void DahuaDialect::raiseAlarm(int device, int channel, int event, int state)
{
    uint8_t out[DHW_HEADER_SIZE + DHW_ALARM_SIZE] = {};
    dhwWriteHeader(out, DHW_ALARM_EVENT, 0, DHW_ALARM_SIZE);
    uint8_t* a = out + DHW_HEADER_SIZE;
    dhwPutInt(a, channel);
    dhwPutInt(a + 4, event);
    dhwPutInt(a + 8, state);
    const time_t now = time_t(m_clockMs() / 1000);
    tm t{};
    localtime_r(&now, &t);
    const int32_t fields[6] = {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                               t.tm_hour,        t.tm_min,     t.tm_sec};
    dhwPutTime(a + 12, fields);
    // Held through the sends so that no session or connection disappears while its socket is in
    // use. A listener that stops reading can therefore delay everything else that needs m_mutex.
    std::lock_guard lock(m_mutex);
    for (auto& [id, s] : m_sessions) {
        if (s->device != device || !s->alarmListen)
            continue;
        std::lock_guard sendLock(s->connection->sendMutex);
        sendAll(s->connection->fd, out, sizeof out);
    }
}

// Ends a device's connections without closing their sockets: the shutdown makes each serving
// thread leave its read or transfer and tidy up after itself. Live streams are closed by the
// streamer, which is called after m_mutex is released.
void DahuaDialect::dropConnections(int device)
{
    {
        std::lock_guard lock(m_mutex);
        for (auto& c : m_connections)
            if (c->device == device && !c->streaming && !c->finished)
                shutdown(c->fd, SHUT_RDWR);
    }
    m_streamer.closeDevice(device);
}

// Holds one error per request type for all devices, used up by the next answer of that type;
// setting it again before then replaces it. Pause and seek during a playback are answered without
// looking here.
void DahuaDialect::failNext(int requestType, int32_t error)
{
    std::lock_guard lock(m_mutex);
    m_failNext[requestType] = error;
}

void DahuaDialect::editNext(int requestType, std::function<void(std::vector<uint8_t>&)> edit)
{
    std::lock_guard lock(m_mutex);
    m_editNext[requestType] = std::move(edit);
}

// Copies the recorded state and adds the figures that are counted on demand. An index outside the
// device list gives an empty state.
DahuaDialect::DeviceState DahuaDialect::state(int device) const
{
    DeviceState s;
    {
        std::lock_guard lock(m_mutex);
        if (device < 0 || device >= int(m_states.size()))
            return s;
        s = m_states[size_t(device)];
        // The comparisons count as 0 or 1, so each session of this device adds one, and a second
        // one to the listeners if it listens.
        for (const auto& [id, session] : m_sessions) {
            s.sessions += session->device == device;
            s.alarmListeners += session->device == device && session->alarmListen;
        }
    }
    s.liveStreams = m_streamer.count(device);
    s.framesSent = m_streamer.framesSent(device);
    return s;
}

void DahuaDialect::fillLanAnswer(const DevSimDevice& d, uint8_t* out) const
{
    memset(out, 0, DHW_LAN_ANSWER_SIZE);
    dhwPutText(out + DHW_LAN_ADDRESS, DHW_ADDRESS_TEXT_SIZE, d.address.c_str());
    dhwPutInt(out + DHW_LAN_PORT, d.lanPort);
    dhwPutText(out + DHW_LAN_NETMASK, DHW_ADDRESS_TEXT_SIZE, d.netmask.c_str());
    dhwPutText(out + DHW_LAN_GATEWAY, DHW_ADDRESS_TEXT_SIZE, d.gateway.c_str());
    dhwPutText(out + DHW_LAN_MAC, DHW_LAN_MAC_SIZE, d.mac.c_str());
    dhwPutText(out + DHW_LAN_NAME, DHW_LAN_NAME_SIZE, d.hostName.c_str());
    // Without this the serial stays empty, as the answer was zeroed first.
    if (d.serialInSearch)
        dhwPutText(out + DHW_LAN_SERIAL, DHW_LAN_ANSWER_SIZE - DHW_LAN_SERIAL, d.serial.c_str());
}

// Returns whether the datagram belongs to this dialect, not whether it was answered, so the caller
// can offer it to another handler on false. One search brings a separate answer for each Dahua
// device, all with the request's sequence number.
bool DahuaDialect::handleDatagram(int socket, const uint8_t* data, size_t size,
                                  const sockaddr_in& from)
{
    if (!dhwIsDialect(data, size))
        return false;
    DhwHeader h{};
    if (dhwReadHeader(data, size, &h) != kDhwOk || size != DHW_HEADER_SIZE + h.length ||
        h.type != DHW_SEARCH_REQ)
        return true; // ours, but malformed or not a search: ignored
    for (const DevSimDevice& d : m_devices) {
        if (d.vendor != DevSimDevice::kDahua)
            continue;
        uint8_t out[DHW_HEADER_SIZE + DHW_LAN_ANSWER_SIZE];
        dhwWriteHeader(out, DHW_SEARCH_ANS, h.sequence, DHW_LAN_ANSWER_SIZE);
        fillLanAnswer(d, out + DHW_HEADER_SIZE);
        sendto(socket, out, sizeof out, 0, reinterpret_cast<const sockaddr*>(&from), sizeof from);
    }
    return true;
}

// ---- recordings ------------------------------------------------------------------------------

namespace {

// Writes seconds since the epoch as local calendar fields; tm counts years from 1900 and months
// from 0, hence the additions.
void putTime(uint8_t* p, int64_t seconds)
{
    const time_t s = time_t(seconds);
    tm t{};
    localtime_r(&s, &t);
    const int32_t f[6] = {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
    dhwPutTime(p, f);
}

// The store's record types (1 alarm, 2 motion, 3 regular, 4 manual) as this dialect's.
uint8_t wireType(int type)
{
    switch (type) {
    case 1:
        return 1;
    case 2:
        return 2;
    case 4:
        return 3;
    default:
        return 0;
    }
}

// Rounds up, so a file that is not empty never shows as size 0: 1 byte gives 1, 1024 give 1 and
// 1025 give 2.
int32_t kilobytes(int64_t bytes)
{
    return int32_t((bytes + 1023) / 1024);
}

bool sendMessage(int fd, std::mutex& sendMutex, unsigned type, uint32_t sequence,
                 const uint8_t* payload, size_t size)
{
    std::lock_guard lock(sendMutex);
    return wire::sendMessage(kDhwDialect, fd, type, sequence, payload, size);
}

bool sendPosition(int fd, std::mutex& sendMutex, int32_t total, int32_t done)
{
    uint8_t p[DHW_POSITION_SIZE];
    dhwPutInt(p, total);
    dhwPutInt(p + 4, done);
    return sendMessage(fd, sendMutex, DHW_POSITION, 0, p, sizeof p);
}

} // namespace

// The id must be the file's place in the store's list for its channel, counted from 1, because a
// download request finds the file again by it.
void DahuaDialect::fillFileRecord(const DevSimRecordFile& f, int fileId, uint8_t* out) const
{
    memset(out, 0, DHW_FILE_RECORD_SIZE);
    dhwPutInt(out + DHW_FILE_CHANNEL, f.channel);
    dhwPutText(out + DHW_FILE_NAME, DHW_FILE_NAME_SIZE, f.name.c_str());
    dhwPutInt(out + DHW_FILE_SIZE, kilobytes(f.bytes));
    putTime(out + DHW_FILE_BEGIN, f.begin);
    putTime(out + DHW_FILE_END, f.end);
    dhwPutInt(out + DHW_FILE_DISK, 1);
    dhwPutInt(out + DHW_FILE_ID, fileId);
    out[DHW_FILE_TYPE] = wireType(f.type);
}

// Writes the answer into a buffer that must have room for DHW_FIND_MAX records and returns the
// bytes used. A bad channel, time, type or limit gives just the fixed part with an error word;
// finding no files is a success with count 0.
size_t DahuaDialect::find(int device, const uint8_t* request, uint8_t* answer) const
{
    const int32_t channel = dhwGetInt(request);
    const int32_t type = dhwGetInt(request + 4);
    const int64_t begin = readDeviceTime(request + 8);
    const int64_t end = readDeviceTime(request + 8 + DHW_TIME_SIZE);
    const int32_t most = dhwGetInt(request + 8 + 2 * DHW_TIME_SIZE);
    memset(answer, 0, DHW_FIND_ANS_MIN);
    if (channel < 0 || channel >= channelCount(device)) {
        dhwPutInt(answer, DHW_ERR_NO_RECORD);
        return DHW_FIND_ANS_MIN;
    }
    if (begin < 0 || end < 0 || type < 0 || type > 4 || most < 1 || most > int32_t(DHW_FIND_MAX)) {
        dhwPutInt(answer, DHW_ERR_INVALID_ARG);
        return DHW_FIND_ANS_MIN;
    }
    const auto files = m_records.files(device, channel);
    int32_t count = 0;
    for (size_t i = 0; i < files.size() && count < most; ++i) {
        const DevSimRecordFile& f = files[i];
        // Type 0 takes any file. Touching the span is not enough: a file from 10:00 to 10:30 is
        // left out of a search that begins at 10:30 or ends at 10:00.
        if ((type != 0 && f.type != type) || f.end <= begin || f.begin >= end)
            continue;
        // The id comes from the place in the full list, not among the matches: if only the third
        // file fits, it is the first record but has id 3.
        fillFileRecord(f, int(i) + 1,
                       answer + DHW_FIND_ANS_MIN + size_t(count) * DHW_FILE_RECORD_SIZE);
        ++count;
    }
    dhwPutInt(answer + 4, count);
    return DHW_FIND_ANS_MIN + size_t(count) * DHW_FILE_RECORD_SIZE;
}

// Gives the connection's device if the session exists and was opened on that same device,
// otherwise -1.
int DahuaDialect::sessionDevice(Connection* c, uint32_t session) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_sessions.find(session);
    return it != m_sessions.end() && it->second->device == c->device ? c->device : -1;
}

// Answers a playback or download request and then sends the recording on the same connection. The
// session is checked only at the start, so a transfer under way does not depend on the login
// connection staying open.
void DahuaDialect::serveTransfer(Connection* c, unsigned type, uint32_t sequence,
                                 const uint8_t* payload)
{
    const bool download = type == DHW_DOWNLOAD_OPEN_REQ;
    uint8_t out[DHW_TRANSFER_ANS_SIZE] = {};
    int32_t result = 0;
    // Only the frames' places are known before the answer: their bytes are framed as they go.
    DevSimFrames frames;
    const int device = sessionDevice(c, dhwGet32(payload));
    const int32_t channel = dhwGetInt(payload + 4);
    if (device < 0) {
        result = DHW_ERR_NO_HANDLE;
    } else if (channel < 0 || channel >= channelCount(device)) {
        result = DHW_ERR_NO_RECORD;
    } else if (download) {
        // The file is named by disk and id; its channel and times must be its own.
        const uint8_t* record = payload + 4;
        const int32_t fileId = dhwGetInt(record + DHW_FILE_ID);
        const auto files = m_records.files(device, channel);
        uint8_t own[DHW_FILE_RECORD_SIZE];
        const bool known =
            dhwGetInt(record + DHW_FILE_DISK) == 1 && fileId >= 1 && size_t(fileId) <= files.size();
        if (known)
            fillFileRecord(files[size_t(fileId) - 1], fileId, own);
        // The comparison runs only for a known file, since the record to compare with is otherwise
        // never filled. It covers begin and end in one go and so relies on the two times lying
        // next to each other.
        if (!known ||
            memcmp(own + DHW_FILE_BEGIN, record + DHW_FILE_BEGIN, 2 * DHW_TIME_SIZE) != 0) {
            result = DHW_ERR_NO_RECORD;
        } else {
            const DevSimRecordFile& f = files[size_t(fileId) - 1];
            frames = m_records.fileFrames(device, channel, f.name);
        }
    } else {
        const int64_t begin = readDeviceTime(payload + 8);
        const int64_t end = readDeviceTime(payload + 8 + DHW_TIME_SIZE);
        if (begin < 0 || end <= begin) {
            result = DHW_ERR_INVALID_ARG;
        } else {
            // Only the frames inside the span are played.
            frames = m_records.spanFrames(device, channel, begin * 1000, end * 1000);
            if (frames.empty())
                result = DHW_ERR_NO_RECORD;
        }
    }
    {
        // Counted before the answer, so a client that has the answer sees it in state(). The open
        // count follows only after a successful answer and is taken back however the sending ends.
        std::lock_guard lock(m_mutex);
        if (result == 0 && device >= 0)
            ++m_states[size_t(device)].transfers;
    }
    dhwPutInt(out, result);
    dhwPutInt(out + 4, result == 0 ? 1 : 0);
    dhwPutInt(out + 8, kilobytes(frames.bytes()));
    if (!answer(c, type, sequence, out, sizeof out) || dhwGetInt(out) != 0)
        return;
    {
        std::lock_guard lock(m_mutex);
        ++m_states[size_t(device)].openTransfers;
    }
    if (download)
        sendDownload(c, frames);
    else
        sendPlayback(c, frames);
    std::lock_guard lock(m_mutex);
    --m_states[size_t(device)].openTransfers;
}

// Sends the frames' bytes in chunks as fast as the socket takes them, each followed by a position.
// With 150000 bytes the chunks start at 0, 65536 and 131072, and the total is given as 147 KB.
// Only a complete download ends with DHW_END.
void DahuaDialect::sendDownload(Connection* c, const DevSimFrames& frames)
{
    constexpr size_t kChunk = 64 * 1024;
    const int64_t bytes = frames.bytes();
    const int32_t total = kilobytes(bytes);
    for (int64_t at = 0; at < bytes; at += int64_t(kChunk)) {
        // Held by a stall, the connection stays open until the client or the device ends it; a
        // cut closes it without the end.
        for (;;) {
            if (m_records.cuts(c->device, at, bytes))
                return;
            if (!m_records.stalls(c->device, at, bytes))
                break;
            // Waits in steps of 100 ms so that a lifted stall or a new cut is noticed soon. A
            // download takes no requests, so anything readable, the client's hang-up included,
            // ends it.
            pollfd p{c->fd, POLLIN, 0};
            const int rc = poll(&p, 1, 100);
            if (rc > 0 || (rc < 0 && errno != EINTR))
                return;
        }
        const std::vector<uint8_t> chunk = frames.read(at, kChunk);
        if (!sendMessage(c->fd, c->sendMutex, DHW_DATA, 0, chunk.data(), chunk.size()) ||
            !sendPosition(c->fd, c->sendMutex, total, int32_t((at + int64_t(chunk.size())) / 1024)))
            return;
    }
    uint8_t end[DHW_RESULT_SIZE] = {};
    sendMessage(c->fd, c->sendMutex, DHW_END, 0, end, sizeof end);
}

// Sends frames at recording speed while listening for pause and seek on the same socket. Returning
// early leaves out DHW_END, and serve() then shuts the connection down.
void DahuaDialect::sendPlayback(Connection* c, const DevSimFrames& frames)
{
    using Clock = std::chrono::steady_clock;
    const int64_t bytes = frames.bytes();
    const int32_t total = kilobytes(bytes);
    const int device = c->device;
    size_t next = 0;
    bool paused = false;
    // Frames leave at their capture times, measured from where the playback (re)started.
    auto base = Clock::now();
    int64_t baseCapture = frames.empty() ? 0 : frames.captureMs(0);
    // Steps back to the nearest key frame, as a decoder cannot start between two, and restarts the
    // timing there. Resuming after a pause or stall goes through here too, so frames sent since
    // that key frame may be sent again.
    auto seekTo = [&](size_t index) {
        while (index > 0 && !frames.key(index))
            --index;
        next = index;
        base = Clock::now();
        baseCapture = frames.captureMs(index);
    };
    bool stalled = false;
    while (next < frames.count()) {
        // Held by a stall, the connection stays open and takes control requests, and nothing is
        // sent until the stall is lifted; the frames then go on from where they stopped.
        const bool stalls = m_records.stalls(device, frames.offset(next), bytes);
        if (stalled && !stalls)
            seekTo(next);
        stalled = stalls;
        // A frame is due as long after the restart as it was captured after the restart frame:
        // restarting at 2000 ms, the frame captured at 2120 ms leaves 120 ms later.
        const auto due = base + std::chrono::milliseconds(frames.captureMs(next) - baseCapture);
        const int waitMs =
            paused ? 1000
            : stalled
                ? 100
                : int(std::max<int64_t>(
                      0, std::chrono::duration_cast<std::chrono::milliseconds>(due - Clock::now())
                             .count()));
        // One call serves as both the frame timer and the wait for requests, so a request is taken
        // at once even during the long wait of a pause. A frame already late gives a wait of 0.
        pollfd p{c->fd, POLLIN, 0};
        const int rc = poll(&p, 1, waitMs);
        if (rc < 0 && errno != EINTR)
            return;
        if (rc > 0) {
            // A control request, or the client's end of the playback.
            uint8_t raw[DHW_HEADER_SIZE];
            DhwHeader h{};
            uint8_t request[8] = {};
            if (!netio::recvAll(c->fd, raw, sizeof raw) ||
                dhwReadHeader(raw, sizeof raw, &h) != kDhwOk ||
                (h.type != DHW_PAUSE_REQ && h.type != DHW_SEEK_REQ) ||
                !netio::recvAll(c->fd, request, h.length))
                return;
            int32_t result = 0;
            std::string control;
            if (h.type == DHW_PAUSE_REQ) {
                const bool pause = dhwGetInt(request) != 0;
                if (paused && !pause)
                    seekTo(next); // goes on from the next frame, without a burst
                paused = pause;
                control = "pause " + std::to_string(pause ? 1 : 0);
            } else {
                const int32_t seconds = dhwGetInt(request);
                const int32_t offsetKb = dhwGetInt(request + 4);
                // Starts past the last frame, which stands for not found; a seek beyond the end is
                // then refused and playback goes on where it was.
                size_t target = frames.count();
                for (size_t i = 0; i < frames.count(); ++i) {
                    // Seconds count from the first frame, so 10 picks the first frame at least
                    // 10000 ms after it. Negative seconds select by size instead: an offset of 512
                    // picks the first frame at or after byte 524288.
                    const bool reached =
                        seconds >= 0
                            ? frames.captureMs(i) - frames.captureMs(0) >= int64_t(seconds) * 1000
                            : frames.offset(i) >= int64_t(offsetKb) * 1024;
                    if (reached) {
                        target = i;
                        break;
                    }
                }
                if (target >= frames.count())
                    result = DHW_ERR_INVALID_ARG;
                else
                    seekTo(target);
                control = "seek " + std::to_string(seconds) + " " + std::to_string(offsetKb);
            }
            {
                // Recorded before the answer, so a client that has the answer finds its request in
                // state(); refused seeks are recorded as well.
                std::lock_guard lock(m_mutex);
                m_states[size_t(device)].controls.push_back(control);
            }
            uint8_t out[DHW_RESULT_SIZE];
            dhwPutInt(out, result);
            if (!sendMessage(c->fd, c->sendMutex, h.type + 1, h.sequence, out, sizeof out))
                return;
            // Back to the top, as the request may have changed the next frame, the pause or the
            // timing used for the wait.
            continue;
        }
        // The poll can return early, because the wait is cut to whole milliseconds and a signal
        // may interrupt it, so the due time is checked again before sending.
        if (paused || stalled || Clock::now() < due)
            continue;
        const int64_t at = frames.offset(next);
        // The frame's size is the distance to the next offset, so for the last frame the offset
        // one past it must exist.
        const int64_t after = frames.offset(next + 1);
        if (m_records.cuts(device, at, bytes))
            return;
        const std::vector<uint8_t> frame = frames.read(at, size_t(after - at));
        if (!sendMessage(c->fd, c->sendMutex, DHW_DATA, 0, frame.data(), frame.size()))
            return;
        ++next;
        // Progress about once a second of recording.
        if (next % 25 == 0 && !sendPosition(c->fd, c->sendMutex, total, int32_t(after / 1024)))
            return;
    }
    uint8_t end[DHW_RESULT_SIZE] = {};
    // The closing position repeats the total as the amount done, since the running ones round down
    // and come only every 25 frames.
    if (sendPosition(c->fd, c->sendMutex, total, total))
        sendMessage(c->fd, c->sendMutex, DHW_END, 0, end, sizeof end);
}
