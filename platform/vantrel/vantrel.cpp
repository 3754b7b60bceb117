// The native device layer: one control connection per login with a reader thread that takes
// answers and pushed alarms, one connection per live stream with a reader thread that hands
// whole frames to the data callback, and UDP for the LAN search and network change.
#include "vantrel.h"

#include "netio.h"
#include "streamframe.h"
#include "vtinternal.h"
#include "vtwire.h"

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <random>
#include <string>
#include <sys/socket.h>
#include <sys/time.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

thread_local int32_t tLastError = 0;

int32_t setError(int32_t error)
{
    tLastError = error;
    return error;
}

// Device-reported counts beyond this are taken as a corrupt answer.
constexpr int32_t kMaxCount = 1024;

struct Settings
{
    std::atomic<int32_t> connectMs{5000};
    std::atomic<int32_t> connectTries{1};
    std::atomic<int32_t> answerMs{5000};
    std::mutex mutex;
    std::string cloudAddress;
    int32_t cloudPort = 0;
    std::string searchAddress = "255.255.255.255";
    int32_t searchPort = 34569;
};

Settings& settings()
{
    static Settings s;
    return s;
}

// ---- sockets --------------------------------------------------------------------------------

using netio::parseAddress;
using netio::remainingMs;
using netio::sendAll;

constexpr netio::ErrorWords kSocketWords{VT_OK, VT_ERR_TIMEOUT, VT_ERR_CONNECTION_LOST,
                                         VT_ERR_TIMEOUT, VT_ERR_CONNECT};

// Connects within timeoutMs; -1 with *error set on failure.
int connectTo(const sockaddr_in& address, int timeoutMs, int32_t* error)
{
    return netio::connectTo(address, timeoutMs, kSocketWords, error);
}

int32_t recvExact(int fd, uint8_t* data, size_t size, const Clock::time_point* deadline)
{
    return netio::recvExact(fd, data, size, deadline, kSocketWords);
}

bool sendMessage(int fd, unsigned type, uint32_t sequence, const uint8_t* payload, size_t size)
{
    std::vector<uint8_t> out(VTW_HEADER_SIZE + size);
    vtwWriteHeader(out.data(), type, sequence, uint32_t(size));
    if (size)
        memcpy(out.data() + VTW_HEADER_SIZE, payload, size);
    return sendAll(fd, out.data(), out.size());
}

// Reads one message: VT_ERR_PROTOCOL for anything the protocol does not allow.
int32_t readMessage(int fd, VtwHeader* header, std::vector<uint8_t>* payload,
                    const Clock::time_point* deadline)
{
    uint8_t raw[VTW_HEADER_SIZE];
    int32_t rc = recvExact(fd, raw, sizeof raw, deadline);
    if (rc != VT_OK)
        return rc;
    if (vtwReadHeader(raw, sizeof raw, header) != VTW_OK)
        return VT_ERR_PROTOCOL;
    payload->resize(header->length);
    if (header->length == 0)
        return VT_OK;
    rc = recvExact(fd, payload->data(), header->length, deadline);
    // A message cut short is a broken peer, not a quiet one.
    return rc == VT_ERR_CONNECTION_LOST ? VT_ERR_PROTOCOL : rc;
}

// An answer's result word: 0 or a negative error; anything else is not the protocol.
int32_t answerResult(const std::vector<uint8_t>& payload)
{
    const int32_t result = vtwGetInt(payload.data());
    return result <= 0 ? result : VT_ERR_PROTOCOL;
}

// ---- logins and streams ---------------------------------------------------------------------

struct Pending
{
    unsigned answerType = 0;
    bool done = false;
    int32_t error = VT_OK;
    std::vector<uint8_t> payload;
};

struct Session
{
    int32_t handle = 0;
    int fd = -1;
    sockaddr_in peer{};
    std::string peerText;
    uint32_t sessionId = 0;
    std::atomic<uint32_t> nextSequence{1};
    bool closing = false; // guarded by mutex
    std::mutex sendMutex;
    std::mutex mutex;
    std::condition_variable answered;
    bool dead = false;
    int32_t deadError = VT_OK;
    std::map<uint32_t, Pending*> pending;
    std::thread reader;

    ~Session()
    {
        if (fd >= 0)
            close(fd);
    }
};

struct Stream
{
    int32_t handle = 0;
    int32_t login = 0;
    int fd = -1;
    std::atomic<bool> stopping{false};
    std::mutex callbackMutex;
    std::condition_variable callbackSet;
    bool everSet = false; // until the first callback is set, frames wait in the socket
    VT_RealDataCallback callback = nullptr;
    void* user = nullptr;
    std::thread reader;

    ~Stream()
    {
        if (fd >= 0)
            close(fd);
    }
};

struct Layer
{
    std::mutex mutex;
    bool initialised = false;
    VT_DisconnectCallback disconnect = nullptr;
    void* disconnectUser = nullptr;
    VT_MessageCallback message = nullptr;
    void* messageUser = nullptr;
    VT_SubConnectCallback subConnect = nullptr;
    void* subConnectUser = nullptr;
    std::map<int32_t, std::shared_ptr<Session>> sessions;
    std::map<int32_t, std::shared_ptr<Stream>> streams;
    int32_t nextHandle = 1;

    int32_t newHandle()
    {
        const int32_t h = nextHandle;
        nextHandle = nextHandle == INT32_MAX ? 1 : nextHandle + 1;
        return h;
    }
};

Layer& layer()
{
    static Layer l;
    return l;
}

std::shared_ptr<Session> findSession(int32_t login)
{
    Layer& l = layer();
    std::lock_guard lock(l.mutex);
    const auto it = l.sessions.find(login);
    return it == l.sessions.end() ? nullptr : it->second;
}

// Joins a reader, or lets it finish on its own when the caller is that reader (a callback that
// logs out or stops its own stream).
void finishThread(std::thread& t)
{
    if (!t.joinable())
        return;
    if (t.get_id() == std::this_thread::get_id())
        t.detach();
    else
        t.join();
}

void failPending(Session& s, int32_t error)
{
    std::lock_guard lock(s.mutex);
    s.dead = true;
    s.deadError = error;
    for (auto& [sequence, p] : s.pending) {
        p->done = true;
        p->error = error;
    }
    s.answered.notify_all();
}

void sessionReader(std::shared_ptr<Session> s)
{
    int32_t error = VT_OK;
    std::vector<uint8_t> payload;
    for (;;) {
        VtwHeader h{};
        error = readMessage(s->fd, &h, &payload, nullptr);
        if (error != VT_OK)
            break;
        if (h.type == VTW_ALARM_EVENT) {
            VT_MessageCallback callback;
            void* user;
            {
                std::lock_guard lock(layer().mutex);
                callback = layer().message;
                user = layer().messageUser;
            }
            if (callback)
                callback(s->handle, reinterpret_cast<const char*>(payload.data()),
                         int32_t(payload.size()), user);
            continue;
        }
        std::lock_guard lock(s->mutex);
        const auto it = s->pending.find(h.sequence);
        if (it == s->pending.end())
            continue; // the request gave up waiting
        if (it->second->answerType != h.type) {
            error = VT_ERR_PROTOCOL;
            break;
        }
        it->second->payload = payload;
        it->second->done = true;
        s->pending.erase(it);
        s->answered.notify_all();
    }
    bool lost;
    {
        // Decided under the lock a logout takes, so a loss seen first is reported even when a
        // logout follows at once.
        std::lock_guard lock(s->mutex);
        lost = !s->closing;
    }
    failPending(*s, lost ? error : VT_ERR_CONNECTION_LOST);
    // A malformed peer is not talked to again.
    shutdown(s->fd, SHUT_RDWR);
    if (!lost)
        return;
    VT_DisconnectCallback callback;
    void* user;
    {
        std::lock_guard lock(layer().mutex);
        callback = layer().disconnect;
        user = layer().disconnectUser;
    }
    if (callback)
        callback(s->handle, s->peerText.c_str(), ntohs(s->peer.sin_port), user);
}

// Sends a request on a login's connection and waits for its answer within timeoutMs.
int32_t request(Session& s, unsigned type, const uint8_t* payload, size_t size,
                std::vector<uint8_t>* answer, int timeoutMs)
{
    Pending p;
    p.answerType = type + 1;
    const uint32_t sequence = s.nextSequence++;
    {
        std::lock_guard lock(s.mutex);
        if (s.dead)
            return s.deadError ? s.deadError : VT_ERR_CONNECTION_LOST;
        s.pending[sequence] = &p;
    }
    bool sent;
    {
        std::lock_guard lock(s.sendMutex);
        sent = sendMessage(s.fd, type, sequence, payload, size);
    }
    std::unique_lock lock(s.mutex);
    if (!sent) {
        s.pending.erase(sequence);
        return VT_ERR_CONNECTION_LOST;
    }
    const bool done =
        s.answered.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return p.done; });
    s.pending.erase(sequence);
    if (!done)
        return VT_ERR_TIMEOUT;
    if (p.error != VT_OK)
        return p.error;
    *answer = std::move(p.payload);
    return VT_OK;
}

// A request whose answer is only a result word; 1 on success, else the error word.
int32_t simpleRequest(int32_t login, unsigned type, const uint8_t* payload, size_t size,
                      int timeoutMs)
{
    const auto s = findSession(login);
    if (!s)
        return setError(VT_ERR_NOT_FOUND);
    std::vector<uint8_t> answer;
    int32_t rc = request(*s, type, payload, size, &answer, timeoutMs);
    if (rc == VT_OK)
        rc = answerResult(answer);
    setError(rc);
    return rc == VT_OK ? 1 : rc;
}

void streamReader(std::shared_ptr<Stream> st)
{
    {
        // The first frames (with the key frame) are kept for the callback, not dropped.
        std::unique_lock lock(st->callbackMutex);
        st->callbackSet.wait(lock, [&] { return st->everSet || st->stopping; });
    }
    std::vector<uint8_t> frame;
    for (;;) {
        uint8_t head[STREAM_FRAME_HEADER_SIZE];
        if (recvExact(st->fd, head, sizeof head, nullptr) != VT_OK)
            break;
        StreamFrameHeader h{};
        if (streamFrameReadHeader(head, sizeof head, &h) != STREAM_FRAME_OK)
            break;
        frame.resize(STREAM_FRAME_HEADER_SIZE + h.payloadSize);
        memcpy(frame.data(), head, sizeof head);
        if (recvExact(st->fd, frame.data() + sizeof head, h.payloadSize, nullptr) != VT_OK)
            break;
        VT_RealDataCallback callback;
        void* user;
        {
            std::lock_guard lock(st->callbackMutex);
            callback = st->callback;
            user = st->user;
        }
        if (callback && !st->stopping)
            callback(st->handle, VT_DATA_FRAME, frame.data(), int32_t(frame.size()), user);
    }
    shutdown(st->fd, SHUT_RDWR);
    if (st->stopping)
        return;
    VT_SubConnectCallback callback;
    void* user;
    {
        std::lock_guard lock(layer().mutex);
        callback = layer().subConnect;
        user = layer().subConnectUser;
    }
    if (callback)
        callback(st->login, st->handle, 0, user);
}

void closeSession(const std::shared_ptr<Session>& s)
{
    {
        std::lock_guard lock(s->mutex);
        s->closing = true;
    }
    shutdown(s->fd, SHUT_RDWR);
    finishThread(s->reader);
}

void closeStream(const std::shared_ptr<Stream>& st)
{
    {
        std::lock_guard lock(st->callbackMutex);
        st->stopping = true;
    }
    st->callbackSet.notify_all();
    shutdown(st->fd, SHUT_RDWR);
    finishThread(st->reader);
}

bool initialised()
{
    std::lock_guard lock(layer().mutex);
    return layer().initialised;
}

// Validates what the protocol lets a device say about itself.
bool deviceInfoSane(const uint8_t* info)
{
    for (unsigned offset : {VTW_INFO_ANALOG, VTW_INFO_ALARM_IN, VTW_INFO_ALARM_OUT,
                            VTW_INFO_DIGITAL, VTW_INFO_TYPE}) {
        const int32_t v = vtwGetInt(info + offset);
        if (v < 0 || v > kMaxCount)
            return false;
    }
    return true;
}

// One login attempt on a fresh connection; the connection is kept in *fd on success.
int32_t loginOnce(const sockaddr_in& target, int timeoutMs, const uint8_t* loginRequest,
                  std::vector<uint8_t>* answer, int* fd)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    int32_t error = VT_OK;
    *fd = connectTo(target, timeoutMs, &error);
    if (*fd < 0)
        return error;
    VtwHeader h{};
    if (!sendMessage(*fd, VTW_LOGIN_REQ, 0, loginRequest, VTW_LOGIN_REQ_SIZE))
        error = VT_ERR_CONNECTION_LOST;
    else
        error = readMessage(*fd, &h, answer, &deadline);
    if (error == VT_OK && h.type != VTW_LOGIN_ANS)
        error = VT_ERR_PROTOCOL;
    if (error == VT_OK)
        error = answerResult(*answer);
    if (error == VT_OK &&
        (vtwGet32(answer->data() + 4) == 0 || !deviceInfoSane(answer->data() + 8)))
        error = VT_ERR_PROTOCOL;
    if (error != VT_OK) {
        close(*fd);
        *fd = -1;
    }
    return error;
}

// Sends one datagram to the search target and hands each valid answer of answerType to
// onAnswer until the time-out passes (or onAnswer returns false).
template <typename OnAnswer>
int32_t udpExchange(unsigned type, const uint8_t* payload, size_t size, unsigned answerType,
                    int timeoutMs, OnAnswer onAnswer)
{
    sockaddr_in target{};
    {
        Settings& s = settings();
        std::lock_guard lock(s.mutex);
        if (!parseAddress(s.searchAddress.c_str(), s.searchPort, &target))
            return VT_ERR_INVALID_ARG;
    }
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return VT_ERR_CONNECT;
    const int one = 1;
    if (target.sin_addr.s_addr == htonl(INADDR_BROADCAST))
        setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
    static std::atomic<uint32_t> counter{uint32_t(std::random_device{}())};
    const uint32_t sequence = counter++;
    std::vector<uint8_t> out(VTW_HEADER_SIZE + size);
    vtwWriteHeader(out.data(), type, sequence, uint32_t(size));
    if (size)
        memcpy(out.data() + VTW_HEADER_SIZE, payload, size);
    if (sendto(fd, out.data(), out.size(), 0, reinterpret_cast<const sockaddr*>(&target),
               sizeof target) != ssize_t(out.size())) {
        close(fd);
        return VT_ERR_CONNECT;
    }
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    uint8_t datagram[VTW_HEADER_SIZE + VTW_MAX_PAYLOAD];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        const int rc = poll(&p, 1, remainingMs(deadline));
        if (rc < 0 && errno == EINTR)
            continue;
        if (rc <= 0)
            break;
        const ssize_t n = recv(fd, datagram, sizeof datagram, 0);
        VtwHeader h{};
        if (n <= 0 || vtwReadHeader(datagram, size_t(n), &h) != VTW_OK || h.type != answerType ||
            h.sequence != sequence || size_t(n) != VTW_HEADER_SIZE + h.length)
            continue; // stray or malformed datagrams are ignored
        if (!onAnswer(datagram + VTW_HEADER_SIZE))
            break;
    }
    close(fd);
    return VT_OK;
}

} // namespace

extern "C" {

int32_t VT_Init(VT_DisconnectCallback callback, void* user)
{
    Layer& l = layer();
    std::lock_guard lock(l.mutex);
    l.initialised = true;
    l.disconnect = callback;
    l.disconnectUser = user;
    setError(VT_OK);
    return 1;
}

void VT_SetMessageCallback(VT_MessageCallback callback, void* user)
{
    std::lock_guard lock(layer().mutex);
    layer().message = callback;
    layer().messageUser = user;
}

void VT_SetSubConnectCallback(VT_SubConnectCallback callback, void* user)
{
    std::lock_guard lock(layer().mutex);
    layer().subConnect = callback;
    layer().subConnectUser = user;
}

void VT_Cleanup(void)
{
    vtinternal::stopAllPlaybacks();
    vtinternal::closeAllTalks();
    Layer& l = layer();
    std::map<int32_t, std::shared_ptr<Session>> sessions;
    std::map<int32_t, std::shared_ptr<Stream>> streams;
    {
        std::lock_guard lock(l.mutex);
        sessions.swap(l.sessions);
        streams.swap(l.streams);
        l.initialised = false;
    }
    for (auto& [h, st] : streams)
        closeStream(st);
    for (auto& [h, s] : sessions)
        closeSession(s);
    std::lock_guard lock(l.mutex);
    l.disconnect = nullptr;
    l.message = nullptr;
    l.subConnect = nullptr;
}

void VT_SetConnectTime(int32_t timeoutMs, int32_t tries)
{
    if (timeoutMs > 0)
        settings().connectMs = timeoutMs;
    if (tries > 0)
        settings().connectTries = tries;
}

void VT_SetAnswerTime(int32_t timeoutMs)
{
    if (timeoutMs > 0)
        settings().answerMs = timeoutMs;
}

void VT_SetCloudServer(const char* address, int32_t port)
{
    std::lock_guard lock(settings().mutex);
    settings().cloudAddress = address ? address : "";
    settings().cloudPort = port;
}

void VT_SetSearchTarget(const char* address, int32_t port)
{
    std::lock_guard lock(settings().mutex);
    settings().searchAddress = address ? address : "";
    settings().searchPort = port;
}

int32_t VT_Login(const char* address, uint16_t port, const char* user, const char* password,
                 uint8_t* info, int32_t* error, int32_t connMode)
{
    int32_t scratch = 0;
    int32_t* err = error ? error : &scratch;
    *err = VT_OK;
    if (!initialised()) {
        *err = setError(VT_ERR_NOT_INITIALISED);
        return 0;
    }
    if (!address || !user || !password || !info) {
        *err = setError(VT_ERR_INVALID_ARG);
        return 0;
    }
    sockaddr_in target{};
    bool valid;
    if (connMode == VTW_MODE_BY_SERIAL) {
        std::lock_guard lock(settings().mutex);
        valid = parseAddress(settings().cloudAddress.c_str(), settings().cloudPort, &target);
    } else {
        valid = parseAddress(address, port, &target);
    }
    if (!valid) {
        *err = setError(connMode == VTW_MODE_BY_SERIAL ? VT_ERR_CONNECT : VT_ERR_INVALID_ARG);
        return 0;
    }
    uint8_t req[VTW_LOGIN_REQ_SIZE];
    const bool bySerial = connMode == VTW_MODE_BY_SERIAL;
    vtwPutInt(req, bySerial ? VTW_MODE_BY_SERIAL : VTW_MODE_DIRECT);
    vtwPutText(req + 4, VTW_TEXT_SIZE, bySerial ? address : "");
    vtwPutText(req + 4 + VTW_TEXT_SIZE, VTW_TEXT_SIZE, user);
    vtwPutText(req + 4 + 2 * VTW_TEXT_SIZE, VTW_TEXT_SIZE, password);

    const int tries = settings().connectTries;
    const int timeoutMs = settings().connectMs;
    std::vector<uint8_t> answer;
    int fd = -1;
    int32_t rc = VT_ERR_CONNECT;
    for (int i = 0; i < tries; ++i) {
        rc = loginOnce(target, timeoutMs, req, &answer, &fd);
        // Only a missing connection is worth another try; a refusal stays a refusal.
        if (rc != VT_ERR_CONNECT && rc != VT_ERR_TIMEOUT)
            break;
    }
    if (rc != VT_OK) {
        *err = setError(rc);
        return 0;
    }
    memcpy(info, answer.data() + 8, VT_DEVICE_INFO_SIZE);
    auto s = std::make_shared<Session>();
    s->fd = fd;
    s->peer = target;
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &target.sin_addr, text, sizeof text);
    s->peerText = text;
    s->sessionId = vtwGet32(answer.data() + 4);
    {
        // The reader starts before the handle is visible, so a logout or clean-up running at the
        // same time always finds a thread to join.
        std::lock_guard lock(layer().mutex);
        if (!layer().initialised) { // cleaned up while logging in
            *err = setError(VT_ERR_NOT_INITIALISED);
            return 0;
        }
        s->handle = layer().newHandle();
        s->reader = std::thread(sessionReader, s);
        layer().sessions[s->handle] = s;
    }
    setError(VT_OK);
    return s->handle;
}

int32_t VT_Logout(int32_t login)
{
    std::shared_ptr<Session> s;
    std::vector<std::shared_ptr<Stream>> streams;
    {
        Layer& l = layer();
        std::lock_guard lock(l.mutex);
        const auto it = l.sessions.find(login);
        if (it == l.sessions.end()) {
            setError(VT_ERR_NOT_FOUND);
            return 0;
        }
        s = it->second;
        l.sessions.erase(it);
        for (auto st = l.streams.begin(); st != l.streams.end();) {
            if (st->second->login == login) {
                streams.push_back(st->second);
                st = l.streams.erase(st);
            } else {
                ++st;
            }
        }
    }
    std::vector<uint8_t> answer;
    // Set first, so the device closing after its answer is not reported as a lost connection.
    {
        std::lock_guard lock(s->mutex);
        s->closing = true;
    }
    // The device is told when it can still hear; a lost connection still ends the login here.
    request(*s, VTW_LOGOUT_REQ, nullptr, 0, &answer, settings().answerMs);
    for (auto& st : streams)
        closeStream(st);
    closeSession(s);
    setError(VT_OK);
    return 1;
}

int32_t VT_SetDeviceTime(int32_t login, const VT_Time* time)
{
    if (!time)
        return setError(VT_ERR_INVALID_ARG);
    uint8_t payload[VTW_TIME_SIZE];
    const int32_t fields[8] = {time->year, time->month,  time->day,    time->weekday,
                               time->hour, time->minute, time->second, time->daylight};
    for (int i = 0; i < 8; ++i)
        vtwPutInt(payload + 4 * i, fields[i]);
    return simpleRequest(login, VTW_SET_TIME_REQ, payload, sizeof payload, settings().answerMs);
}

int32_t VT_StartRealPlay(int32_t login, const VT_ClientInfo* client)
{
    if (!client) {
        setError(VT_ERR_INVALID_ARG);
        return 0;
    }
    const auto s = findSession(login);
    if (!s) {
        setError(VT_ERR_NOT_FOUND);
        return 0;
    }
    const int answerMs = settings().answerMs;
    int32_t error = VT_OK;
    const int fd = connectTo(s->peer, settings().connectMs, &error);
    if (fd < 0) {
        setError(error);
        return 0;
    }
    uint8_t req[VTW_STREAM_OPEN_REQ_SIZE];
    vtwPut32(req, s->sessionId);
    vtwPutInt(req + 4, client->channel);
    vtwPutInt(req + 8, client->stream);
    const auto deadline = Clock::now() + std::chrono::milliseconds(answerMs);
    VtwHeader h{};
    std::vector<uint8_t> answer;
    if (!sendMessage(fd, VTW_STREAM_OPEN_REQ, 1, req, sizeof req))
        error = VT_ERR_CONNECTION_LOST;
    else
        error = readMessage(fd, &h, &answer, &deadline);
    if (error == VT_OK && h.type != VTW_STREAM_OPEN_ANS)
        error = VT_ERR_PROTOCOL;
    if (error == VT_OK)
        error = answerResult(answer);
    if (error == VT_OK && vtwGetInt(answer.data() + 4) <= 0)
        error = VT_ERR_PROTOCOL;
    if (error != VT_OK) {
        close(fd);
        setError(error);
        return 0;
    }
    auto st = std::make_shared<Stream>();
    st->fd = fd;
    st->login = login;
    {
        std::lock_guard lock(layer().mutex);
        if (!layer().initialised) {
            setError(VT_ERR_NOT_INITIALISED);
            return 0;
        }
        st->handle = layer().newHandle();
        st->reader = std::thread(streamReader, st);
        layer().streams[st->handle] = st;
    }
    setError(VT_OK);
    return st->handle;
}

void VT_SetRealDataCallback(int32_t stream, VT_RealDataCallback callback, void* user)
{
    std::shared_ptr<Stream> st;
    {
        std::lock_guard lock(layer().mutex);
        const auto it = layer().streams.find(stream);
        if (it == layer().streams.end()) {
            setError(VT_ERR_NOT_FOUND);
            return;
        }
        st = it->second;
    }
    {
        std::lock_guard lock(st->callbackMutex);
        st->callback = callback;
        st->user = user;
        st->everSet = st->everSet || callback;
    }
    st->callbackSet.notify_all();
    setError(VT_OK);
}

int32_t VT_StopRealPlay(int32_t stream, void*)
{
    std::shared_ptr<Stream> st;
    {
        std::lock_guard lock(layer().mutex);
        const auto it = layer().streams.find(stream);
        if (it == layer().streams.end()) {
            setError(VT_ERR_NOT_FOUND);
            return 0;
        }
        st = it->second;
        layer().streams.erase(it);
    }
    closeStream(st);
    setError(VT_OK);
    return 1;
}

int32_t VT_ChannelRequest(int32_t login, int32_t channel, int32_t stream)
{
    uint8_t payload[VTW_KEY_FRAME_REQ_SIZE];
    vtwPutInt(payload, channel);
    vtwPutInt(payload + 4, stream);
    return simpleRequest(login, VTW_KEY_FRAME_REQ, payload, sizeof payload, settings().answerMs);
}

int32_t VT_SetAlarmListenOn(int32_t login)
{
    uint8_t payload[VTW_ALARM_LISTEN_REQ_SIZE];
    vtwPutInt(payload, 1);
    const int32_t rc =
        simpleRequest(login, VTW_ALARM_LISTEN_REQ, payload, sizeof payload, settings().answerMs);
    return rc == 1 ? 1 : 0;
}

int32_t VT_SetAlarmListenOff(int32_t login)
{
    uint8_t payload[VTW_ALARM_LISTEN_REQ_SIZE];
    vtwPutInt(payload, 0);
    const int32_t rc =
        simpleRequest(login, VTW_ALARM_LISTEN_REQ, payload, sizeof payload, settings().answerMs);
    return rc == 1 ? 1 : 0;
}

int32_t VT_SearchDevices(uint8_t* buffer, int32_t size, int32_t* bytesReturned, int32_t timeoutMs)
{
    if (!buffer || size < 0 || !bytesReturned || timeoutMs < 0) {
        setError(VT_ERR_INVALID_ARG);
        return 0;
    }
    int32_t used = 0;
    const int32_t rc =
        udpExchange(VTW_SEARCH_REQ, nullptr, 0, VTW_SEARCH_ANS, timeoutMs, [&](const uint8_t* a) {
            if (size - used < int32_t(VT_LAN_ANSWER_SIZE))
                return false;
            memcpy(buffer + used, a, VT_LAN_ANSWER_SIZE);
            used += VT_LAN_ANSWER_SIZE;
            return true;
        });
    setError(rc);
    if (rc != VT_OK)
        return 0;
    *bytesReturned = used;
    return 1;
}

int32_t VT_SearchDevicesByCallback(VT_LanAnswerCallback callback, void* user, int32_t timeoutMs)
{
    if (!callback || timeoutMs < 0) {
        setError(VT_ERR_INVALID_ARG);
        return 0;
    }
    const int32_t rc =
        udpExchange(VTW_SEARCH_REQ, nullptr, 0, VTW_SEARCH_ANS, timeoutMs, [&](const uint8_t* a) {
            callback(a, user);
            return true;
        });
    setError(rc);
    return rc == VT_OK ? 1 : 0;
}

int32_t VT_SetNetWithoutLogin(int32_t command, int32_t channel, const uint8_t* config, int32_t size,
                              int32_t timeoutMs)
{
    if (command != VT_CMD_NET_WITHOUT_LOGIN || !config || size != VT_NET_CONFIG_SIZE ||
        timeoutMs < 0)
        return setError(VT_ERR_INVALID_ARG);
    uint8_t payload[VTW_NET_SET_REQ_SIZE];
    vtwPutInt(payload, command);
    memcpy(payload + 4, config, VT_NET_CONFIG_SIZE);
    int32_t result = VT_ERR_TIMEOUT;
    const int32_t rc = udpExchange(VTW_NET_SET_REQ, payload, sizeof payload, VTW_NET_SET_ANS,
                                   timeoutMs, [&](const uint8_t* a) {
                                       const int32_t r = vtwGetInt(a);
                                       result = r <= 0 ? r : VT_ERR_PROTOCOL;
                                       return false;
                                   });
    if (rc != VT_OK)
        result = rc;
    setError(result);
    return result == VT_OK ? 1 : result;
}

int32_t VT_Reboot(int32_t login, int32_t, int32_t timeoutMs)
{
    if (timeoutMs < 0)
        return setError(VT_ERR_INVALID_ARG);
    return simpleRequest(login, VTW_REBOOT_REQ, nullptr, 0, timeoutMs);
}

int32_t VT_GetLastError(void)
{
    return tLastError;
}

} // extern "C"

namespace vtinternal {

int32_t setError(int32_t error)
{
    return ::setError(error);
}

bool initialised()
{
    return ::initialised();
}

int answerMs()
{
    return settings().answerMs;
}

int connectMs()
{
    return settings().connectMs;
}

int32_t loginRequest(int32_t login, unsigned type, const uint8_t* payload, size_t size,
                     std::vector<uint8_t>* answer, int timeoutMs)
{
    const auto s = findSession(login);
    if (!s)
        return VT_ERR_NOT_FOUND;
    return request(*s, type, payload, size, answer, timeoutMs);
}

int connectToLogin(int32_t login, uint32_t* sessionId, int32_t* error)
{
    const auto s = findSession(login);
    if (!s) {
        *error = VT_ERR_NOT_FOUND;
        return -1;
    }
    *sessionId = s->sessionId;
    return connectTo(s->peer, settings().connectMs, error);
}

bool sendMessage(int fd, unsigned type, uint32_t sequence, const uint8_t* payload, size_t size)
{
    return ::sendMessage(fd, type, sequence, payload, size);
}

int32_t readMessage(int fd, VtwHeader* header, std::vector<uint8_t>* payload,
                    const Clock::time_point* deadline)
{
    return ::readMessage(fd, header, payload, deadline);
}

int32_t recvExact(int fd, uint8_t* data, size_t size, const Clock::time_point* deadline)
{
    return ::recvExact(fd, data, size, deadline);
}

bool sendAll(int fd, const uint8_t* data, size_t size)
{
    return ::sendAll(fd, data, size);
}

int32_t answerResult(const std::vector<uint8_t>& payload)
{
    return ::answerResult(payload);
}

void finishThread(std::thread& thread)
{
    ::finishThread(thread);
}

} // namespace vtinternal
