// The native device layer: one control connection per login with a reader thread that takes
// answers and pushed alarms, one connection per live stream with a reader thread that hands
// whole frames to the data callback, and UDP for the LAN search and network change.
#include "vantrel.h"

#include "netio.h"
#include "vtinternal.h"
#include "vtwire.h"
#include "wireexchange.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// One value for each thread, so VT_GetLastError tells a caller about its own calls and has to be
// called on the thread that made the failing call.
thread_local int32_t tLastError = 0;

// Returns its argument, so a function can record an error and return it in one statement.
int32_t setError(int32_t error)
{
    tLastError = error;
    return error;
}

// Device-reported counts beyond this are taken as a corrupt answer.
constexpr int32_t kMaxCount = 1024;

// The numbers are atomics that can be read and set without a lock. The mutex guards the two
// address and port pairs, so a reader never sees a new address with an old port.
struct Settings
{
    std::atomic<int32_t> connectMs{5000};
    std::atomic<int32_t> connectTries{1};
    std::atomic<int32_t> answerMs{5000};
    // 0 means no limit: streamReader then reads frames without a deadline.
    std::atomic<int32_t> streamSilenceMs{0};
    std::atomic<int32_t> keepAliveMs{0};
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

using netio::parseAddress;
using vtinternal::Clock;
using vtinternal::kProtocol;

// ---- logins and streams ---------------------------------------------------------------------

using wire::Session;

// One live stream, shared by the stream table, its reader thread and any call working on it.
// callbackMutex guards callback, user and everSet; handle, login and fd are set before the reader
// starts and do not change afterwards.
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
    wire::ReaderThread reader;

    // The descriptor is closed only here, once the last shared_ptr is gone. Other code merely
    // shuts the socket down, so the number cannot be reused for another connection while the
    // reader still uses it.
    ~Stream()
    {
        if (fd >= 0)
            close(fd);
    }
};

// State of the whole layer, guarded by mutex. A session or stream whose connection broke stays in
// its table until a logout, a stop or VT_Cleanup takes it out.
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

    // Called with the layer mutex held. Logins and streams draw from the same counter, which goes
    // from 2147483647 back to 1, so a handle is never 0, the value that reports failure.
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

// Returns a shared copy, so the session stays alive for the caller even when VT_Logout erases it
// from the table a moment later.
std::shared_ptr<Session> findSession(int32_t login)
{
    Layer& l = layer();
    std::lock_guard lock(l.mutex);
    const auto it = l.sessions.find(login);
    return it == l.sessions.end() ? nullptr : it->second;
}

// Everything on a control connection but a pushed alarm answers a request.
bool isAnswer(unsigned type)
{
    return type != VTW_ALARM_EVENT;
}

// Thread body of one login. It runs until receive fails, passing on the pushed alarms, and then
// reports the lost connection unless the exchange says there is nothing to report. It holds its
// own reference to the session, which therefore outlives its table entry.
void sessionReader(std::shared_ptr<Session> s)
{
    int32_t error = VT_OK;
    std::vector<uint8_t> payload;
    for (;;) {
        VtwHeader h{};
        error = s->exchange.receive(&h, &payload, isAnswer);
        if (error != VT_OK)
            break;
        // Fetched anew for each alarm, as a pair under the layer mutex, so a callback changed by
        // VT_SetMessageCallback applies from the next alarm on and is never combined with the old
        // user pointer.
        const auto [callback, user] =
            wire::callbackOf(layer().mutex, layer().message, layer().messageUser);
        // The payload is passed by pointer and size, and the buffer is used again for the next
        // message, so a callback has to copy what it wants to keep.
        if (callback)
            callback(s->handle, reinterpret_cast<const char*>(payload.data()),
                     int32_t(payload.size()), user);
    }
    // A logout marks the exchange as closing beforehand, which keeps a wanted end from reaching
    // the disconnect callback.
    if (!s->exchange.end(error))
        return;
    const auto [callback, user] =
        wire::callbackOf(layer().mutex, layer().disconnect, layer().disconnectUser);
    if (callback)
        callback(s->handle, s->peerText.c_str(), ntohs(s->peer.sin_port), user);
}

// A request whose answer is only a result word; 1 on success, else the error word.
int32_t simpleRequest(int32_t login, unsigned type, const uint8_t* payload, size_t size,
                      int timeoutMs)
{
    const auto s = findSession(login);
    if (!s)
        return setError(VT_ERR_NOT_FOUND);
    // The result is recorded as the thread's last error in either case, so a success also clears
    // an older error.
    const int32_t rc = setError(s->exchange.simpleRequest(type, payload, size, timeoutMs));
    return rc == VT_OK ? 1 : rc;
}

// Thread body of one stream: waits for the first callback, then reads frames until an error, the
// end of the connection or the silence limit. An end that closeStream did not ask for is reported
// through the sub-connect callback.
void streamReader(std::shared_ptr<Stream> st)
{
    {
        // The first frames (with the key frame) are kept for the callback, not dropped.
        std::unique_lock lock(st->callbackMutex);
        st->callbackSet.wait(lock, [&] { return st->everSet || st->stopping; });
    }
    // Read once, after the wait, so a later VT_SetSilenceTime does not affect a stream that is
    // already delivering.
    const int silenceMs = settings().streamSilenceMs;
    std::vector<uint8_t> frame;
    wire::Read read;
    for (;;) {
        // The deadline is renewed for each frame, so it limits the gap before the next whole frame
        // and not the life of the stream. With 5000, a frame that is not complete after five
        // seconds ends the loop.
        const auto deadline = Clock::now() + std::chrono::milliseconds(silenceMs);
        read = wire::readFrame(st->fd, &frame, nullptr, silenceMs > 0 ? &deadline : nullptr);
        if (read != wire::Read::Ok)
            break;
        const auto [callback, user] = wire::callbackOf(st->callbackMutex, st->callback, st->user);
        // With the callback set back to null, frames are still read but dropped, which keeps the
        // socket drained.
        if (callback && !st->stopping)
            callback(st->handle, VT_DATA_FRAME, frame.data(), int32_t(frame.size()), user);
    }
    // Ends the connection at once, while the descriptor itself stays valid until the Stream is
    // destroyed.
    shutdown(st->fd, SHUT_RDWR);
    if (st->stopping)
        return;
    // A silent stream is a device that stopped answering: its login ends as a lost one.
    if (read == wire::Read::Timeout)
        if (const auto s = findSession(st->login))
            s->exchange.shutdown();
    // Reached after a silent stream too, so the application can get both this report and the
    // disconnect report of the login.
    const auto [callback, user] =
        wire::callbackOf(layer().mutex, layer().subConnect, layer().subConnectUser);
    if (callback)
        callback(st->login, st->handle, 0, user);
}

// Ends the reader thread wherever it is blocked: the notification wakes a reader still waiting for
// its first callback, the socket shutdown one that is inside a read. The layer mutex must not be
// held here, because the reader may need it before it can finish.
void closeStream(const std::shared_ptr<Stream>& st)
{
    st->reader.end([&st] {
        {
            // The flag is set under the mutex of the condition variable. Otherwise the reader
            // could test it, miss the notification and then wait forever.
            std::lock_guard lock(st->callbackMutex);
            st->stopping = true;
        }
        st->callbackSet.notify_all();
        shutdown(st->fd, SHUT_RDWR);
    });
}

// Forgets a stream once it has closed, unless the handle has gone to another since.
void forgetStream(const std::shared_ptr<Stream>& st)
{
    std::lock_guard lock(layer().mutex);
    const auto it = layer().streams.find(st->handle);
    if (it != layer().streams.end() && it->second == st)
        layer().streams.erase(it);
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
        // Accepts 0 to 1024 inclusive; -1 or 1025 makes the whole answer count as corrupt.
        const int32_t v = vtwGetInt(info + offset);
        if (v < 0 || v > kMaxCount)
            return false;
    }
    return true;
}

// One login attempt on a fresh connection: the connection, or -1 with *error set.
int loginOnce(const sockaddr_in& target, int timeoutMs, const uint8_t* loginRequest,
              std::vector<uint8_t>* answer, int32_t* error)
{
    // In the login answer the session id stands at byte 4 and the device information starts at
    // byte 8.
    const int fd = kProtocol.login(target, timeoutMs, VTW_LOGIN_REQ, 0, loginRequest,
                                   VTW_LOGIN_REQ_SIZE, answer, error);
    // A failed attempt returns before the answer is looked at, with the error that login has set.
    if (fd < 0 || deviceInfoSane(answer->data() + 8))
        return fd;
    // The device accepted the login but described itself with impossible counts. VT_Login does not
    // repeat an attempt that ends in this error.
    close(fd);
    *error = VT_ERR_PROTOCOL;
    return -1;
}

// Sends one datagram to the search target and hands each valid answer of answerType to
// onAnswer until the time-out passes (or onAnswer returns false).
int32_t askSearchTarget(unsigned type, const uint8_t* payload, size_t size, unsigned answerType,
                        int timeoutMs, const std::function<bool(const uint8_t*)>& onAnswer)
{
    sockaddr_in target{};
    {
        // The lock covers only the parsing of the address, not the wait for answers, which can
        // last the whole time-out and would hold up the setters.
        Settings& s = settings();
        std::lock_guard lock(s.mutex);
        if (!parseAddress(s.searchAddress.c_str(), s.searchPort, &target))
            return VT_ERR_INVALID_ARG;
    }
    // VT_OK does not mean that anyone answered; callers that need an answer have to note its
    // arrival in onAnswer.
    return wire::askDatagram(kVtwDialect, target, nullptr, type, payload, size, answerType,
                             timeoutMs, onAnswer)
               ? VT_OK
               : VT_ERR_CONNECT;
}

} // namespace

extern "C" {

// A repeated call only replaces the disconnect callback; existing logins and streams carry on.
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

// Ends playbacks and talks first, then the live streams, then the logins.
void VT_Cleanup(void)
{
    vtinternal::stopAllPlaybacks();
    vtinternal::closeAllTalks();
    Layer& l = layer();
    std::map<int32_t, std::shared_ptr<Session>> sessions;
    std::map<int32_t, std::shared_ptr<Stream>> streams;
    {
        // The tables are emptied under the lock but closed outside it, since the readers being
        // waited for take the same mutex. Clearing initialised in the same step makes a login or
        // stream start still under way give up instead of adding an entry that nobody would close.
        std::lock_guard lock(l.mutex);
        sessions.swap(l.sessions);
        streams.swap(l.streams);
        l.initialised = false;
    }
    for (auto& [h, st] : streams)
        closeStream(st);
    for (auto& [h, s] : sessions)
        s->close();
    // The callbacks are dropped only now, after the readers have been ended, so whatever a reader
    // reports while closing still finds its callback.
    std::lock_guard lock(l.mutex);
    l.disconnect = nullptr;
    l.message = nullptr;
    l.subConnect = nullptr;
}

// A value that is not positive leaves its setting alone, so (3000, 0) changes the time-out and
// keeps the number of tries.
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

// Negative values count as 0. The keep-alive time is read at login, so it applies to later logins
// only.
void VT_SetSilenceTime(int32_t streamMs, int32_t keepAliveMs)
{
    settings().streamSilenceMs = std::max(streamMs, 0);
    settings().keepAliveMs = std::max(keepAliveMs, 0);
}

void VT_SetCloudServer(const char* address, int32_t port)
{
    std::lock_guard lock(settings().mutex);
    // A null pointer is replaced first, because a std::string must not be assigned from null.
    settings().cloudAddress = address ? address : "";
    settings().cloudPort = port;
}

void VT_SetSearchTarget(const char* address, int32_t port)
{
    std::lock_guard lock(settings().mutex);
    settings().searchAddress = address ? address : "";
    settings().searchPort = port;
}

// Returns the login handle, or 0 with the reason both in *error, if given, and in the thread's
// last error. With VTW_MODE_BY_SERIAL, address is the device's serial, port is unused and the
// connection goes to the cloud server; any other connMode connects directly. info is written only
// after the device accepted the login.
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
    // The request is the mode word followed by three text fields of VTW_TEXT_SIZE bytes: serial,
    // user and password. The serial field is left empty for a direct login.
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
        // Each try gets a fresh connection and the full time-out. With two tries, a time-out on
        // the first leads to the second, while a success or a refused password leaves the loop at
        // once.
        fd = loginOnce(target, timeoutMs, req, &answer, &rc);
        // Only a missing connection is worth another try; a refusal stays a refusal.
        if (rc != VT_ERR_CONNECT && rc != VT_ERR_TIMEOUT)
            break;
    }
    if (rc != VT_OK) {
        *err = setError(rc);
        return 0;
    }
    memcpy(info, answer.data() + 8, VT_DEVICE_INFO_SIZE);
    auto s = std::make_shared<Session>(kProtocol);
    s->exchange.adopt(fd);
    s->exchange.keepAlive(VTW_KEEP_ALIVE_REQ, settings().keepAliveMs, settings().answerMs);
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
        // The handle has to be set before the thread starts, because sessionReader passes it to
        // the callbacks.
        s->handle = layer().newHandle();
        s->reader = std::thread(sessionReader, s);
        layer().sessions[s->handle] = s;
    }
    setError(VT_OK);
    return s->handle;
}

// Ends a login together with its streams. Erasing the session first means that a second logout of
// the same handle, or a new request on it, gets VT_ERR_NOT_FOUND while this one is still working.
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
        // The streams stay listed until their readers are done, so a stop of one of them
        // meanwhile waits for its reader too.
        for (const auto& [handle, st] : l.streams)
            if (st->login == login)
                streams.push_back(st);
    }
    std::vector<uint8_t> answer;
    // Set first, so the device closing after its answer is not reported as a lost connection.
    s->exchange.markClosing();
    // The device is told when it can still hear; a lost connection still ends the login here.
    s->exchange.request(VTW_LOGOUT_REQ, nullptr, 0, &answer, settings().answerMs);
    // Done without the layer mutex, which forgetStream and the readers take themselves.
    for (auto& st : streams) {
        closeStream(st);
        forgetStream(st);
    }
    s->close();
    setError(VT_OK);
    return 1;
}

// Returns 1 or the error word, unlike the calls that answer 0 on failure.
int32_t VT_SetDeviceTime(int32_t login, const VT_Time* time)
{
    if (!time)
        return setError(VT_ERR_INVALID_ARG);
    uint8_t payload[VTW_TIME_SIZE];
    // The order of the fields is the order on the wire: the weekday comes between day and hour.
    const int32_t fields[8] = {time->year, time->month,  time->day,    time->weekday,
                               time->hour, time->minute, time->second, time->daylight};
    wire::putInts(payload, fields, 8);
    return simpleRequest(login, VTW_SET_TIME_REQ, payload, sizeof payload, settings().answerMs);
}

// Opens a separate connection for the stream and returns its handle, or 0. Nothing is delivered
// until VT_SetRealDataCallback supplies a callback.
int32_t VT_StartRealPlay(int32_t login, const VT_ClientInfo* client)
{
    if (!client) {
        setError(VT_ERR_INVALID_ARG);
        return 0;
    }
    uint8_t req[VTW_STREAM_OPEN_REQ_SIZE];
    // The first four bytes are left unset here; openConnection writes the session id into them
    // before sending.
    vtwPutInt(req + 4, client->channel);
    vtwPutInt(req + 8, client->stream);
    std::vector<uint8_t> answer;
    int32_t error = VT_OK;
    const int fd =
        vtinternal::openConnection(login, VTW_STREAM_OPEN_REQ, req, sizeof req, &answer, &error);
    if (fd < 0) {
        setError(error);
        return 0;
    }
    auto st = std::make_shared<Stream>();
    // From here on the Stream owns the descriptor, so the early return below closes it too.
    st->fd = fd;
    st->login = login;
    {
        std::lock_guard lock(layer().mutex);
        if (!layer().initialised) {
            setError(VT_ERR_NOT_INITIALISED);
            return 0;
        }
        st->handle = layer().newHandle();
        // Started and listed under one lock, so VT_Cleanup either finds the stream in the table or
        // has already cleared initialised.
        st->reader.start(std::thread(streamReader, st));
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
        // Stays true once a callback has been given. Passing null before that leaves the reader
        // waiting; passing null later makes it discard frames.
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
    }
    // Closed before it is taken out of the table, so a second stop arriving meanwhile still finds
    // the stream and waits for the same reader.
    closeStream(st);
    forgetStream(st);
    setError(VT_OK);
    return 1;
}

// Asks the device for a key frame of the given channel and stream; 1 on success, else the error
// word.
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
    // The error word is reduced to 0 here; simpleRequest has already stored it for
    // VT_GetLastError.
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

// Collects the answers as consecutive records of VT_LAN_ANSWER_SIZE bytes. *bytesReturned is set
// only on success and is 0 when no device answered.
int32_t VT_SearchDevices(uint8_t* buffer, int32_t size, int32_t* bytesReturned, int32_t timeoutMs)
{
    if (!buffer || size < 0 || !bytesReturned || timeoutMs < 0) {
        setError(VT_ERR_INVALID_ARG);
        return 0;
    }
    int32_t used = 0;
    const int32_t rc = askSearchTarget(VTW_SEARCH_REQ, nullptr, 0, VTW_SEARCH_ANS, timeoutMs,
                                       [&](const uint8_t* a) {
                                           // Only whole records are stored. A buffer with room for
                                           // two and a half takes two, and the third answer ends
                                           // the search early, which still counts as success.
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

// The search takes the full time-out, because the handler asks for more after every answer.
int32_t VT_SearchDevicesByCallback(VT_LanAnswerCallback callback, void* user, int32_t timeoutMs)
{
    if (!callback || timeoutMs < 0) {
        setError(VT_ERR_INVALID_ARG);
        return 0;
    }
    const int32_t rc = askSearchTarget(VTW_SEARCH_REQ, nullptr, 0, VTW_SEARCH_ANS, timeoutMs,
                                       [&](const uint8_t* a) {
                                           callback(a, user);
                                           return true;
                                       });
    setError(rc);
    return rc == VT_OK ? 1 : 0;
}

// Returns 1 or an error word. The channel is accepted but not used, and size must match
// VT_NET_CONFIG_SIZE exactly, as that many bytes are copied.
int32_t VT_SetNetWithoutLogin(int32_t command, int32_t channel, const uint8_t* config, int32_t size,
                              int32_t timeoutMs)
{
    if (command != VT_CMD_NET_WITHOUT_LOGIN || !config || size != VT_NET_CONFIG_SIZE ||
        timeoutMs < 0)
        return setError(VT_ERR_INVALID_ARG);
    uint8_t payload[VTW_NET_SET_REQ_SIZE];
    vtwPutInt(payload, command);
    memcpy(payload + 4, config, VT_NET_CONFIG_SIZE);
    // Holds unless an answer arrives, so silence from the device is reported as a time-out.
    int32_t result = VT_ERR_TIMEOUT;
    const int32_t rc = askSearchTarget(VTW_NET_SET_REQ, payload, sizeof payload, VTW_NET_SET_ANS,
                                       timeoutMs, [&](const uint8_t* a) {
                                           const int32_t r = vtwGetInt(a);
                                           // A positive word is no valid result. Passed on as it
                                           // is, a 1 would look like success to the caller, so it
                                           // becomes VT_ERR_PROTOCOL.
                                           result = r <= 0 ? r : VT_ERR_PROTOCOL;
                                           // The first valid answer decides; there is no need to
                                           // wait out the time-out.
                                           return false;
                                       });
    // When the exchange itself failed, its error replaces the assumed time-out.
    if (rc != VT_OK)
        result = rc;
    setError(result);
    return result == VT_OK ? 1 : result;
}

// Uses the caller's time-out instead of the one from VT_SetAnswerTime; the second parameter is
// ignored.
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
    // The leading :: picks the function of the unnamed namespace; without it this function would
    // call itself.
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

// Sends a request on the login's control connection and leaves the whole answer to the caller. It
// returns VT_OK or an error word, not 1, and does not touch the thread's last error.
int32_t loginRequest(int32_t login, unsigned type, const uint8_t* payload, size_t size,
                     std::vector<uint8_t>* answer, int timeoutMs)
{
    const auto s = findSession(login);
    if (!s)
        return VT_ERR_NOT_FOUND;
    const int32_t rc = s->exchange.request(type, payload, size, answer, timeoutMs);
    // A failed exchange takes precedence; the result word is read only from an answer that
    // arrived.
    return rc == VT_OK ? kProtocol.result(*answer) : rc;
}

// Opens an extra connection that belongs to a login. The first four bytes of request are
// overwritten with the session id, so the caller must reserve them. On success the caller owns the
// returned descriptor.
int openConnection(int32_t login, unsigned type, uint8_t* request, size_t size,
                   std::vector<uint8_t>* answer, int32_t* error)
{
    const auto s = findSession(login);
    if (!s) {
        *error = VT_ERR_NOT_FOUND;
        return -1;
    }
    const int answerMs = settings().answerMs;
    // Goes to the address the login used, which for a login by serial is the cloud server.
    // Connecting is limited by connectMs, and the request and its answer by answerMs, counted from
    // the moment the connection stands.
    const int fd = kProtocol.connect(s->peer, settings().connectMs, error);
    if (fd < 0)
        return -1;
    vtwPut32(request, s->sessionId);
    *error = kProtocol.open(fd, type, request, size, answer,
                            Clock::now() + std::chrono::milliseconds(answerMs));
    return *error == VT_OK ? fd : -1;
}

} // namespace vtinternal
