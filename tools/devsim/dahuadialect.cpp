#include "dahuadialect.h"

#include "dhwire.h"
#include "livestreamer.h"
#include "testclip.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Session ids of this dialect live apart from the native ones, so the shared streamer never
// takes one for the other.
constexpr uint32_t kSessionBase = 0x40000000u;

bool recvExact(int fd, uint8_t* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = recv(fd, data, size, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

bool sendAll(int fd, const uint8_t* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

std::string getText(const uint8_t* p, size_t size)
{
    std::vector<char> out(size + 1);
    dhwGetText(p, size, out.data());
    return out.data();
}

} // namespace

struct DahuaDialect::Connection
{
    int fd = -1;
    int device = 0;
    std::mutex sendMutex;
    std::shared_ptr<Session> session;
    bool streaming = false; // the socket belongs to the streamer
    std::atomic<bool> finished{false};
    std::thread thread;
};

struct DahuaDialect::Session
{
    uint32_t id = 0;
    int device = 0;
    Connection* connection = nullptr;
    bool alarmListen = false;
};

DahuaDialect::DahuaDialect(const std::vector<DevSimDevice>& devices, LiveStreamer& streamer,
                           std::shared_ptr<const TestClip> mainClip,
                           std::shared_ptr<const TestClip> subClip,
                           std::function<int64_t()> clockMs)
    : m_devices(devices), m_streamer(streamer), m_mainClip(std::move(mainClip)),
      m_subClip(std::move(subClip)), m_clockMs(std::move(clockMs)), m_states(devices.size())
{}

DahuaDialect::~DahuaDialect()
{
    stop();
}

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
        if (!c->streaming)
            close(c->fd);
    }
    std::lock_guard lock(m_mutex);
    m_sessions.clear();
}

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
    raw->thread = std::thread(&DahuaDialect::serve, this, raw);
}

int DahuaDialect::channelCount(int device) const
{
    const DevSimDevice& d = m_devices[size_t(device)];
    return d.analogChannels + d.digitalChannels;
}

void DahuaDialect::serve(Connection* c)
{
    std::vector<uint8_t> payload;
    for (;;) {
        uint8_t raw[DHW_HEADER_SIZE];
        DhwHeader h{};
        if (!recvExact(c->fd, raw, sizeof raw) || dhwReadHeader(raw, sizeof raw, &h) != DHW_OK)
            break; // a peer that does not speak the dialect is dropped
        payload.resize(h.length);
        if (h.length && !recvExact(c->fd, payload.data(), h.length))
            break;
        if (!c->session) {
            if (h.type == DHW_LOGIN_REQ) {
                if (!handleLogin(c, h.sequence, payload.data()))
                    break;
                continue;
            }
            if (h.type == DHW_STREAM_OPEN_REQ) {
                handleStreamOpen(c, h.sequence, payload.data());
            } else if (h.type == DHW_PLAYBACK_OPEN_REQ || h.type == DHW_DOWNLOAD_OPEN_REQ) {
                // These devices keep no recordings yet.
                uint8_t out[DHW_TRANSFER_ANS_SIZE] = {};
                dhwPutInt(out, DHW_ERR_NOT_SUPPORTED);
                answer(c, h.type, h.sequence, out, sizeof out);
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
    std::lock_guard lock(m_mutex);
    if (c->session)
        m_sessions.erase(c->session->id);
    c->session.reset();
    if (!c->streaming)
        shutdown(c->fd, SHUT_RDWR);
    c->finished = true;
}

bool DahuaDialect::answer(Connection* c, unsigned requestType, uint32_t sequence, uint8_t* payload,
                          size_t size)
{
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
    std::vector<uint8_t> out(DHW_HEADER_SIZE + size);
    dhwWriteHeader(out.data(), requestType + 1, sequence, uint32_t(size));
    memcpy(out.data() + DHW_HEADER_SIZE, payload, size);
    std::lock_guard lock(c->sendMutex);
    return sendAll(c->fd, out.data(), out.size());
}

bool DahuaDialect::handleLogin(Connection* c, uint32_t sequence, const uint8_t* payload)
{
    const std::string user = getText(payload, DHW_TEXT_SIZE);
    const std::string password = getText(payload + DHW_TEXT_SIZE, DHW_TEXT_SIZE);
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
        m_states[size_t(c->device)].users.push_back(user);
        if (const auto fail = m_failNext.find(DHW_LOGIN_REQ); fail != m_failNext.end()) {
            result = fail->second;
            m_failNext.erase(fail);
        }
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
        info[DHW_INFO_ALARM_OUT] = uint8_t(std::clamp(d.alarmOutputs, 0, 255));
        info[DHW_INFO_ALARM_IN] = uint8_t(std::clamp(d.alarmInputs, 0, 255));
        info[DHW_INFO_DISKS] = 1;
        info[DHW_INFO_TYPE] = uint8_t(std::clamp(d.deviceType, 0, 255));
        info[DHW_INFO_CHANNELS] = uint8_t(std::clamp(channelCount(c->device), 0, 255));
    }
    std::vector<uint8_t> bytes(DHW_HEADER_SIZE + sizeof out);
    dhwWriteHeader(bytes.data(), DHW_LOGIN_ANS, sequence, sizeof out);
    memcpy(bytes.data() + DHW_HEADER_SIZE, out, sizeof out);
    bool sent;
    {
        std::lock_guard lock(c->sendMutex);
        sent = sendAll(c->fd, bytes.data(), bytes.size());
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
    if (!answer(c, DHW_STREAM_OPEN_REQ, sequence, out, sizeof out) || dhwGetInt(out) != 0)
        return;
    const int stream = playType == DHW_PLAY_SUB ? 1 : 0;
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping)
            return;
        c->streaming = true;
        m_states[size_t(c->device)].playTypes.push_back(playType);
    }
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
        std::lock_guard lock(m_mutex);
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
    case DHW_REBOOT_REQ: {
        // Counted before the answer, so a client that has the answer sees the count.
        std::lock_guard lock(m_mutex);
        ++m_states[size_t(device)].reboots;
        break;
    }
    case DHW_FIND_REQ:
        // These devices keep no recordings yet.
        result = DHW_ERR_NOT_SUPPORTED;
        out.resize(DHW_FIND_ANS_MIN, 0);
        break;
    default:
        result = DHW_ERR_INVALID_ARG; // a request that has no place on a logged-in connection
        break;
    }
    dhwPutInt(out.data(), result);
    const bool sent = answer(c, type, sequence, out.data(), out.size());
    if (type == DHW_REBOOT_REQ && sent)
        dropConnections(device);
    if (!sent)
        shutdown(c->fd, SHUT_RDWR);
}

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
    std::lock_guard lock(m_mutex);
    for (auto& [id, s] : m_sessions) {
        if (s->device != device || !s->alarmListen)
            continue;
        std::lock_guard sendLock(s->connection->sendMutex);
        sendAll(s->connection->fd, out, sizeof out);
    }
}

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

void DahuaDialect::failNext(int requestType, int32_t error)
{
    std::lock_guard lock(m_mutex);
    m_failNext[requestType] = error;
}

DahuaDialect::DeviceState DahuaDialect::state(int device) const
{
    DeviceState s;
    {
        std::lock_guard lock(m_mutex);
        if (device < 0 || device >= int(m_states.size()))
            return s;
        s = m_states[size_t(device)];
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
    if (d.serialInSearch)
        dhwPutText(out + DHW_LAN_SERIAL, DHW_LAN_ANSWER_SIZE - DHW_LAN_SERIAL, d.serial.c_str());
}

bool DahuaDialect::handleDatagram(int socket, const uint8_t* data, size_t size,
                                  const sockaddr_in& from)
{
    if (!dhwIsDialect(data, size))
        return false;
    DhwHeader h{};
    if (dhwReadHeader(data, size, &h) != DHW_OK || size != DHW_HEADER_SIZE + h.length ||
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
