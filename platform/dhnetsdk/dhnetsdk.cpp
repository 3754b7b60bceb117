// The Dahua device layer: its state, logins and their control connections (whose reader takes
// answers and pushed alarms) and the UDP LAN search; live streams, device control and record
// files are in dhlive.cpp, dhcontrol.cpp and dhrecords.cpp.
#include "dhinternal.h"
#include "netio.h"

#include <arpa/inet.h>
#include <map>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// The login answer is copied into DHN_DeviceInfo byte for byte, so size and offsets must match the
// wire: 48 bytes of serial and five single bytes make 53, with channels at 52. In DHN_FileRecord,
// channel, name and sizeKb take 4 + 128 + 4 bytes, so begin lies at 136, end at 160, disk at 184
// and recordType at 192. A field added or moved stops the build here.
static_assert(sizeof(DHN_DeviceInfo) == DHN_DEVICE_INFO_SIZE);
static_assert(sizeof(DHN_NetParams) == DHN_NET_PARAMS_SIZE);
static_assert(sizeof(DHN_FileRecord) == DHN_FILE_RECORD_SIZE);
static_assert(offsetof(DHN_DeviceInfo, alarmOutputs) == DHW_INFO_ALARM_OUT);
static_assert(offsetof(DHN_DeviceInfo, channels) == DHW_INFO_CHANNELS);
static_assert(offsetof(DHN_FileRecord, sizeKb) == DHW_FILE_SIZE);
static_assert(offsetof(DHN_FileRecord, begin) == DHW_FILE_BEGIN);
static_assert(offsetof(DHN_FileRecord, end) == DHW_FILE_END);
static_assert(offsetof(DHN_FileRecord, disk) == DHW_FILE_DISK);
static_assert(offsetof(DHN_FileRecord, recordType) == DHW_FILE_TYPE);
static_assert(DHN_ERR_NO_RECORD == DHW_ERR_NO_RECORD && DHN_ERR_CONNECT == DHW_ERR_CONNECT);

namespace dhinternal {
namespace {

// One per thread: a failure on one thread is not seen by DHN_GetLastError on another, and
// callbacks on a reader thread have their own value.
thread_local int32_t tLastError = 0;

// The numbers are atomic and read without a lock. The mutex guards only searchAddress and
// searchPort, which have to be changed and read as a pair.
struct Settings
{
    std::atomic<int32_t> connectMs{5000};
    std::atomic<int32_t> connectTries{1};
    std::atomic<int32_t> answerMs{5000};
    std::atomic<int32_t> subConnectMs{3000};
    std::atomic<int32_t> subTries{1};
    std::atomic<int32_t> subRetryMs{100};
    std::atomic<int32_t> streamSilenceMs{0};
    std::atomic<int32_t> keepAliveMs{0};
    std::mutex mutex;
    std::string searchAddress = "255.255.255.255";
    int32_t searchPort = 37810;
};

Settings& settings()
{
    static Settings s;
    return s;
}

// Handles start above 1: callers take 0 and 1 for failures.
constexpr int32_t kFirstHandle = 2;

// The mutex guards every field, the callbacks included. It must not be held while a reader is
// joined or a user callback runs, because readers take it themselves and callbacks may call back
// into the layer.
struct Layer
{
    std::mutex mutex;
    bool initialised = false;
    DHN_DisconnectCallback disconnect = nullptr;
    void* disconnectUser = nullptr;
    DHN_MessageCallback message = nullptr;
    void* messageUser = nullptr;
    std::map<int32_t, std::shared_ptr<Session>> sessions;
    std::map<int32_t, std::shared_ptr<Link>> links;
    int32_t nextHandle = kFirstHandle;

    // The caller holds the layer mutex. Logins and links draw from the same sequence, which after
    // INT32_MAX goes on at 2, so 0 and 1 are never given out.
    int32_t newHandle()
    {
        const int32_t h = nextHandle;
        nextHandle = nextHandle == INT32_MAX ? kFirstHandle : nextHandle + 1;
        return h;
    }
};

Layer& layer()
{
    static Layer l;
    return l;
}

bool initialised()
{
    std::lock_guard lock(layer().mutex);
    return layer().initialised;
}

// The answers a control connection carries; data, progress and openings have no place on it.
bool isControlAnswer(unsigned type)
{
    return type == DHW_LOGOUT_ANS || type == DHW_SET_TIME_ANS || type == DHW_KEY_FRAME_ANS ||
           type == DHW_PTZ_ANS || type == DHW_ALARM_LISTEN_ANS || type == DHW_REBOOT_ANS ||
           type == DHW_FIND_ANS || type == DHW_KEEP_ALIVE_ANS;
}

// The thread of one login. receive() is told by isControlAnswer which types are answers to
// requests; what it returns here must be a pushed alarm, and another type ends the connection as a
// protocol error. After a loss the session stays in the map, so its handle is still to be given to
// DHN_Logout.
void sessionReader(std::shared_ptr<Session> s)
{
    int32_t error = 0;
    std::vector<uint8_t> payload;
    for (;;) {
        DhwHeader h{};
        error = s->exchange.receive(&h, &payload, isControlAnswer);
        if (error != 0)
            break;
        if (h.type != DHW_ALARM_EVENT) {
            error = DHW_ERR_PROTOCOL;
            break;
        }
        // The callback and its user pointer are read together under the layer mutex, so a change
        // by DHN_SetMessageCallback cannot mix an old one with a new one. The call itself is made
        // without the lock.
        const auto [callback, user] =
            wire::callbackOf(layer().mutex, layer().message, layer().messageUser);
        if (callback)
            callback(DHN_MSG_ALARM, s->handle, payload.data(), int32_t(payload.size()), user);
    }
    // A connection that was marked as closing, as DHN_Logout does, ends here without the
    // disconnect callback.
    if (!s->exchange.end(error))
        return;
    const auto [callback, user] =
        wire::callbackOf(layer().mutex, layer().disconnect, layer().disconnectUser);
    if (callback)
        callback(s->handle, s->peerText.c_str(), ntohs(s->peer.sin_port), user);
}

// Forgets a link once it has stopped, unless the handle has gone to another since.
void forgetLink(const std::shared_ptr<Link>& link)
{
    std::lock_guard lock(layer().mutex);
    const auto it = layer().links.find(link->handle);
    if (it != layer().links.end() && it->second == link)
        layer().links.erase(it);
}

} // namespace

int32_t setError(int32_t error)
{
    tLastError = error;
    return error;
}

// Success clears the thread's last error as well: outcome(0) answers 1 and leaves 0 behind,
// another value answers 0 and is kept.
int32_t outcome(int32_t error)
{
    setError(error);
    return error == 0 ? 1 : 0;
}

int answerMs()
{
    return settings().answerMs;
}

int streamSilenceMs()
{
    return settings().streamSilenceMs;
}

std::shared_ptr<Session> findSession(int32_t login)
{
    // The lock covers only the lookup. The shared_ptr handed out keeps the session alive for the
    // caller even if a logout takes it out of the map meanwhile.
    std::lock_guard lock(layer().mutex);
    const auto it = layer().sessions.find(login);
    return it == layer().sessions.end() ? nullptr : it->second;
}

int32_t sessionRequest(int32_t login, unsigned type, const uint8_t* payload, size_t size)
{
    const auto s = findSession(login);
    if (!s)
        return DHW_ERR_NO_HANDLE;
    return s->exchange.simpleRequest(type, payload, size, settings().answerMs);
}

// Makes a new connection to the address of the login, separate from its control connection.
// request must have at least four bytes, since its start is overwritten with the session id that
// ties the connection to the login.
int32_t openLink(int32_t login, unsigned type, uint8_t* request, size_t size,
                 std::vector<uint8_t>* answer, int* fd)
{
    const auto s = findSession(login);
    if (!s)
        return DHW_ERR_NO_HANDLE;
    dhwPut32(request, s->sessionId);
    // The time-out counts separately for the connection and for the open answer, and the pause
    // comes only between attempts. With 3000 ms, 3 tries and a 100 ms pause, three failed
    // connections take up to about 9200 ms.
    const int timeoutMs = settings().subConnectMs;
    const int tries = settings().subTries;
    int32_t error = DHW_ERR_CONNECT;
    for (int attempt = 0; attempt < tries; ++attempt) {
        if (attempt > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(settings().subRetryMs));
        *fd = kProtocol.connect(s->peer, timeoutMs, &error);
        if (*fd < 0)
            continue; // only a missing connection is worth another try
        error = kProtocol.open(*fd, type, request, size, answer,
                               Clock::now() + std::chrono::milliseconds(timeoutMs));
        // The caller gets a descriptor only together with error 0.
        if (error != 0)
            *fd = -1;
        break;
    }
    return error;
}

int32_t startLink(const std::shared_ptr<Link>& link, void (*reader)(std::shared_ptr<Link>))
{
    // Held from the check to the insertion, so DHN_Cleanup runs either before, and the link is
    // refused, or after, and finds the link in the map to stop it.
    std::lock_guard lock(layer().mutex);
    if (!layer().initialised) {
        setError(DHW_ERR_NOT_INITIALISED);
        return 0;
    }
    // The reader starts before the handle is visible, so a stop running at the same time
    // always finds a thread to join.
    link->handle = layer().newHandle();
    link->reader.start(std::thread(reader, link));
    layer().links[link->handle] = link;
    setError(0);
    return link->handle;
}

std::shared_ptr<Link> findLink(int32_t handle, Link::Kind kind)
{
    std::lock_guard lock(layer().mutex);
    const auto it = layer().links.find(handle);
    // A handle of another kind counts as unknown, so a playback handle given to DHN_StopRealPlay
    // fails with DHW_ERR_NO_HANDLE.
    return it == layer().links.end() || it->second->kind != kind ? nullptr : it->second;
}

int32_t stopLink(int32_t handle, Link::Kind kind)
{
    // The link stays listed until its reader is done, so a stop that meets the logout's stop of
    // the same link waits for it.
    const auto link = findLink(handle, kind);
    if (!link)
        return outcome(DHW_ERR_NO_HANDLE);
    stopLink(link);
    forgetLink(link);
    return outcome(0);
}

void stopLink(const std::shared_ptr<Link>& link)
{
    // The steps given to end() get the reader out of whatever it waits in: the notification wakes
    // a live reader with no callback yet, the shutdown one that is blocked on the socket.
    link->reader.end([&link] {
        {
            // stopping is atomic, yet it is set under the mutex of the wait. Otherwise it could
            // change between the reader's check and its sleep, and the notification would be lost.
            std::lock_guard lock(link->callbackMutex);
            link->stopping = true;
        }
        link->callbackSet.notify_all();
        // Marked before the shutdown, so that the end of the connection already counts as wanted
        // when the reader notices it.
        link->exchange.markClosing();
        link->exchange.shutdown();
    });
}

} // namespace dhinternal

using namespace dhinternal;

extern "C" {

int32_t DHN_Init(DHN_DisconnectCallback callback, void* user)
{
    // A second call keeps the logins and links there are and only replaces the disconnect
    // callback.
    Layer& l = layer();
    std::lock_guard lock(l.mutex);
    l.initialised = true;
    l.disconnect = callback;
    l.disconnectUser = user;
    setError(0);
    return 1;
}

void DHN_SetMessageCallback(DHN_MessageCallback callback, void* user)
{
    std::lock_guard lock(layer().mutex);
    layer().message = callback;
    layer().messageUser = user;
}

void DHN_Cleanup(void)
{
    Layer& l = layer();
    std::map<int32_t, std::shared_ptr<Session>> sessions;
    std::map<int32_t, std::shared_ptr<Link>> links;
    {
        // Emptying the maps and clearing initialised in one locked step makes handles unknown at
        // once and refuses a login or link that is just being set up. The stops follow without the
        // lock, because the readers being joined may need it to finish.
        std::lock_guard lock(l.mutex);
        sessions.swap(l.sessions);
        links.swap(l.links);
        l.initialised = false;
    }
    for (auto& [h, link] : links)
        stopLink(link);
    for (auto& [h, s] : sessions)
        s->close();
    // The callbacks are cleared only after the readers have been stopped.
    std::lock_guard lock(l.mutex);
    l.disconnect = nullptr;
    l.message = nullptr;
}

// DHN_Login reads both values once at its start, so a change counts from the next login.
void DHN_SetConnectTime(int32_t timeoutMs, int32_t tries)
{
    if (timeoutMs > 0)
        settings().connectMs = timeoutMs;
    if (tries > 0)
        settings().connectTries = tries;
}

void DHN_SetNetworkParams(const DHN_NetParams* params)
{
    if (!params)
        return;
    // A value of 0 or below leaves the setting as it stands: after streamSilenceMs 8000, a call
    // with 0 there still leaves 8000. keepAliveMs is taken over at login and streamSilenceMs when
    // a live reader begins, so streams and logins already running keep theirs.
    Settings& s = settings();
    if (params->answerMs > 0)
        s.answerMs = params->answerMs;
    if (params->subConnectMs > 0)
        s.subConnectMs = params->subConnectMs;
    if (params->subTries > 0)
        s.subTries = params->subTries;
    if (params->subRetryMs > 0)
        s.subRetryMs = params->subRetryMs;
    if (params->streamSilenceMs > 0)
        s.streamSilenceMs = params->streamSilenceMs;
    if (params->keepAliveMs > 0)
        s.keepAliveMs = params->keepAliveMs;
}

void DHN_SetSearchTarget(const char* address, int32_t port)
{
    // The target is not checked here; a bad address makes the later DHN_SearchDevices fail with
    // DHW_ERR_INVALID_ARG.
    std::lock_guard lock(settings().mutex);
    settings().searchAddress = address ? address : "";
    settings().searchPort = port;
}

int32_t DHN_Login(const char* address, uint16_t port, const char* user, const char* password,
                  DHN_DeviceInfo* info, int32_t* error)
{
    int32_t scratch = 0;
    // With no error pointer the reason goes to scratch, so the paths below can write *err without
    // a check.
    int32_t* err = error ? error : &scratch;
    *err = 0;
    if (!initialised()) {
        *err = setError(DHW_ERR_NOT_INITIALISED);
        return 0;
    }
    sockaddr_in target{};
    if (!user || !password || !netio::parseAddress(address, port, &target)) {
        *err = setError(DHW_ERR_INVALID_ARG);
        return 0;
    }
    uint8_t request[DHW_LOGIN_REQ_SIZE];
    dhwPutText(request, DHW_TEXT_SIZE, user);
    dhwPutText(request + DHW_TEXT_SIZE, DHW_TEXT_SIZE, password);

    const int tries = settings().connectTries;
    const int timeoutMs = settings().connectMs;
    std::vector<uint8_t> answer;
    int fd = -1;
    int32_t rc = DHW_ERR_CONNECT;
    for (int i = 0; i < tries; ++i) {
        bool answered = false;
        // With 3 tries, a device that does not answer is asked three times, while a refused
        // password ends the loop at the first answer, so retries do not add further failed logins
        // on the device.
        fd = kProtocol.login(target, timeoutMs, DHW_LOGIN_REQ, 1, request, sizeof request, &answer,
                             &rc, &answered);
        // Only a missing connection or answer is worth another try; a refusal stays a refusal.
        if (answered ||
            (rc != DHW_ERR_CONNECT && rc != DHW_ERR_CONNECT_TIMEOUT && rc != DHW_ERR_TIMEOUT))
            break;
    }
    if (rc != 0) {
        *err = setError(rc);
        return 0;
    }
    // In the answer the session id lies at byte 4 and the device information begins at byte 8.
    if (info)
        memcpy(info, answer.data() + 8, DHN_DEVICE_INFO_SIZE);
    auto s = std::make_shared<Session>(kProtocol);
    s->exchange.adopt(fd);
    s->exchange.keepAlive(DHW_KEEP_ALIVE_REQ, settings().keepAliveMs, settings().answerMs);
    s->peer = target;
    s->peerText = address;
    s->sessionId = dhwGet32(answer.data() + 4);
    {
        std::lock_guard lock(layer().mutex);
        if (!layer().initialised) { // cleaned up while logging in
            *err = setError(DHW_ERR_NOT_INITIALISED);
            return 0;
        }
        // The handle is set before the thread starts, because the reader passes it to callbacks.
        // Those need the layer mutex first, so none runs before the session is listed, though one
        // may run before this call has returned the handle.
        s->handle = layer().newHandle();
        s->reader = std::thread(sessionReader, s);
        layer().sessions[s->handle] = s;
    }
    setError(0);
    return s->handle;
}

int32_t DHN_GetLastError(void)
{
    return tLastError;
}

int32_t DHN_Logout(int32_t login)
{
    std::shared_ptr<Session> s;
    std::vector<std::shared_ptr<Link>> links;
    {
        Layer& l = layer();
        std::lock_guard lock(l.mutex);
        const auto it = l.sessions.find(login);
        if (it == l.sessions.end())
            return outcome(DHW_ERR_NO_HANDLE);
        s = it->second;
        // Taken out first, so new requests and a second logout of the handle fail with
        // DHW_ERR_NO_HANDLE. The login's links are only collected under the lock and stopped after
        // it is released, since their readers may need it.
        l.sessions.erase(it);
        for (const auto& [handle, link] : l.links)
            if (link->login == login)
                links.push_back(link);
    }
    for (auto& link : links) {
        stopLink(link);
        forgetLink(link);
    }
    // Set first, so the device closing after its answer is not reported as a lost connection.
    s->exchange.markClosing();
    // The device is told when it can still hear; a lost connection still ends the login here.
    s->exchange.simpleRequest(DHW_LOGOUT_REQ, nullptr, 0, settings().answerMs);
    // Runs whatever the logout request brought, so a known handle is given up with success even
    // when the device is gone.
    s->close();
    return outcome(0);
}

int32_t DHN_SearchDevices(uint8_t* buffer, int32_t size, int32_t* bytesReturned, int32_t timeoutMs,
                          const char* localAddress)
{
    if (!buffer || size < 0 || !bytesReturned || timeoutMs < 0)
        return outcome(DHW_ERR_INVALID_ARG);
    sockaddr_in target{};
    {
        std::lock_guard lock(settings().mutex);
        if (!netio::parseAddress(settings().searchAddress.c_str(), settings().searchPort, &target))
            return outcome(DHW_ERR_INVALID_ARG);
    }
    sockaddr_in local{};
    local.sin_family = AF_INET;
    if (localAddress && inet_pton(AF_INET, localAddress, &local.sin_addr) != 1)
        return outcome(DHW_ERR_INVALID_ARG);
    int32_t used = 0;
    // A buffer of 400 bytes takes two answers: after 312 bytes only 88 are left, fewer than the
    // 156 of one more, and the search ends before its time. With less than 156 bytes from the
    // start the wait is 0 and no answer is copied.
    const auto room = [&] { return size - used >= int32_t(DHW_LAN_ANSWER_SIZE); };
    // Answers are taken while the buffer has room for one more.
    if (!wire::askDatagram(kDhwDialect, target, localAddress ? &local : nullptr, DHW_SEARCH_REQ,
                           nullptr, 0, DHW_SEARCH_ANS, room() ? timeoutMs : 0,
                           [&](const uint8_t* answer) {
                               // Checked before the copy too, for a buffer that had no room to
                               // begin with.
                               if (!room())
                                   return false;
                               memcpy(buffer + used, answer, DHW_LAN_ANSWER_SIZE);
                               used += int32_t(DHW_LAN_ANSWER_SIZE);
                               return room();
                           }))
        return outcome(DHW_ERR_NETWORK);
    *bytesReturned = used;
    return outcome(0);
}

} // extern "C"
