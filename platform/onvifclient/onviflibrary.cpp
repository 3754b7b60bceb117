/*
 * Keeps the logins, live streams and event listeners that callers address by integer handles, and
 * passes each request to the session, reader or listener behind its handle. Callers, stream and
 * event callbacks and the keep-alive thread share these maps under m_mutex, which is released
 * before anything that waits on a device or joins a thread. After such a wait the code looks the
 * handle up again, since a logout or cleanup may have come in between. Broken streams and
 * unanswered pulls end up in m_suspects, from which keepAlive decides whether to call the
 * disconnect callback. Logins are refused until init has run.
 */
#include "onviflibrary.h"

#include "onvifsettings.h"
#include "wsdiscoveryclient.h"

#include <cstring>
#include <curl/curl.h>

extern "C" {
#include <libavformat/avformat.h>
}

namespace onvif {

namespace {

// A device that answers at all, even with a refusal, is still there.
bool answered(int rc)
{
    // A refused password, ONVIF_ERR_AUTH, therefore counts as an answer and resets the misses in
    // keepAlive, while a time-out counts as a miss.
    return rc != ONVIF_ERR_UNREACHABLE && rc != ONVIF_ERR_TIMEOUT && rc != ONVIF_ERR_PROTOCOL;
}

} // namespace

OnvifLibrary& OnvifLibrary::instance()
{
    static OnvifLibrary library;
    return library;
}

OnvifLibrary::~OnvifLibrary()
{
    // Does nothing if cleanup has already run. Otherwise it joins m_keepAlive, because destroying
    // a std::thread that is still joinable ends the process.
    cleanup();
}

int OnvifLibrary::init()
{
    // This is a separate mutex because cleanup holds it while joining the keep-alive thread, and
    // that thread needs m_mutex to finish.
    std::lock_guard life(m_lifecycle);
    if (m_running)
        return 1;
    static std::once_flag globals;
    // Runs once per process however often init and cleanup alternate; cleanup leaves these two
    // libraries initialised.
    std::call_once(globals, [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        avformat_network_init();
    });
    // Must be set before the thread starts, or keepAlive could find it false and end at once.
    m_running = true;
    m_keepAlive = std::thread([this] { keepAlive(); });
    return 1;
}

void OnvifLibrary::cleanup()
{
    std::lock_guard life(m_lifecycle);
    if (!m_running)
        return;
    // The maps are emptied into locals so that the stops below run without m_mutex. A stream
    // callback may be waiting for that mutex in stopRealPlay, and joining its thread while holding
    // it would never end.
    std::map<int, Login> logins;
    std::map<int, Stream> streams;
    std::vector<std::unique_ptr<RtspReader>> stopped;
    {
        std::lock_guard lock(m_mutex);
        // Changed under m_mutex so that keepAlive cannot miss it between testing its condition and
        // going to sleep, and so that a login or realPlay still in progress sees it before storing
        // anything.
        m_running = false;
        logins.swap(m_logins);
        streams.swap(m_streams);
        stopped.swap(m_stoppedFromInside);
        m_suspects.clear();
    }
    m_wake.notify_all();
    // Joined before the streams are stopped, so no disconnect is reported from here on. It may
    // first have to wait for a ping in progress.
    m_keepAlive.join();
    for (auto& [id, s] : streams)
        s.reader->stop();
    for (auto& r : stopped)
        r->stop();
    for (auto& [id, l] : logins)
        if (l.listener)
            l.listener->stop();
}

void OnvifLibrary::settingsChanged()
{
    {
        std::lock_guard lock(m_mutex);
        // A counter lets keepAlive compare against the value it last saw. If it goes from 3 to 5
        // before the thread wakes, the settings are simply read once.
        ++m_settingsGeneration;
    }
    m_wake.notify_all();
}

int OnvifLibrary::setDisconnectCallback(ONVIF_DisconnectCallback callback, void* user)
{
    std::lock_guard lock(m_mutex);
    // Both are replaced under the lock, so keepAlive never pairs a new callback with the old user
    // pointer.
    m_disconnect = callback;
    m_disconnectUser = user;
    return 1;
}

// Returns a shared copy, so a request in progress keeps its session even if logout erases the
// login meanwhile. An unknown handle gives nullptr.
std::shared_ptr<OnvifSession> OnvifLibrary::session(int login)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_logins.find(login);
    return it == m_logins.end() ? nullptr : it->second.session;
}

int OnvifLibrary::login(const char* address, int port, const char* user, const char* password,
                        int* error)
{
    // Stores the error code if the caller wants it and returns 0, which is never a login handle
    // because m_nextLogin starts at 1.
    auto fail = [error](int word) {
        if (error)
            *error = word;
        return 0;
    };
    if (!m_running)
        return fail(ONVIF_ERR_NOT_INITIALISED);
    if (!address || !*address || port <= 0 || port > 65535)
        return fail(ONVIF_ERR_PARAM);
    auto s = std::make_shared<OnvifSession>(QString::fromUtf8(address), port,
                                            QString::fromUtf8(user ? user : ""),
                                            QString::fromUtf8(password ? password : ""));
    // Talks to the device without m_mutex, so a slow device does not hold up requests on other
    // handles.
    if (const int rc = s->login(); rc != ONVIF_OK)
        return fail(rc);
    std::lock_guard lock(m_mutex);
    // Checked again because cleanup may have emptied the maps while the device was answering; a
    // login stored now would outlive it.
    if (!m_running)
        return fail(ONVIF_ERR_NOT_INITIALISED);
    // Cleanup does not reset the counter, so a handle from before a restart does not name a newer
    // login.
    const int handle = m_nextLogin++;
    m_logins[handle].session = std::move(s);
    if (error)
        *error = ONVIF_OK;
    return handle;
}

void OnvifLibrary::stopStreams(std::vector<std::unique_ptr<RtspReader>> readers)
{
    // Declared outside the locked block so that the finished readers are destroyed after m_mutex
    // is released.
    std::vector<std::unique_ptr<RtspReader>> done;
    {
        // Readers stopped from their own callback earlier are joined once they have ended.
        std::lock_guard lock(m_mutex);
        auto& pending = m_stoppedFromInside;
        for (auto it = pending.begin(); it != pending.end();)
            if ((*it)->finished()) {
                done.push_back(std::move(*it));
                it = pending.erase(it);
            } else {
                ++it;
            }
    }
    for (auto& r : readers) {
        r->stop();
        // The call came from this reader's own callback. A thread cannot join itself, and the
        // reader is still executing, so it is kept alive here instead of being destroyed with the
        // vector on return.
        if (r->onReaderThread()) {
            std::lock_guard lock(m_mutex);
            m_stoppedFromInside.push_back(std::move(r));
        }
    }
}

int OnvifLibrary::logout(int login)
{
    std::unique_ptr<PullPointListener> listener;
    std::vector<std::unique_ptr<RtspReader>> readers;
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_logins.find(login);
        if (it == m_logins.end())
            return 0;
        // The listener and readers are moved out in the same locked section that erases the login,
        // so a realPlay still opening a stream finds the login gone and drops its reader.
        listener = std::move(it->second.listener);
        m_logins.erase(it);
        for (auto s = m_streams.begin(); s != m_streams.end();) {
            if (s->second.login == login) {
                readers.push_back(std::move(s->second.reader));
                s = m_streams.erase(s);
            } else {
                ++s;
            }
        }
    }
    // Has to come after the lock is released, since stopStreams takes m_mutex itself and the mutex
    // is not recursive.
    stopStreams(std::move(readers));
    if (listener)
        listener->stop();
    return 1;
}

int OnvifLibrary::getConfig(int login, int command, void* buffer, int size, int* returned,
                            bool fresh)
{
    const auto s = session(login);
    if (!s || !buffer)
        return ONVIF_ERR_PARAM;
    // A failed refresh returns its error with the buffer untouched, so old data is not passed off
    // as fresh.
    if (fresh)
        if (const int rc = s->refresh(); rc != ONVIF_OK)
            return rc;
    int written = 0;
    switch (command) {
    case ONVIF_CFG_DEVICE_INFO:
        // This exact size selects the I/O record, so it is tested before the size is taken as room
        // for the device record.
        if (size == ONVIF_IO_INFO_REQUEST) {
            ONVIF_IoInfo io;
            s->ioInfo(io);
            // Copied bytewise because a void pointer from the caller promises no alignment for the
            // record type.
            std::memcpy(buffer, &io, sizeof io);
            written = sizeof io;
        } else if (size >= static_cast<int>(sizeof(ONVIF_DeviceInfo))) {
            ONVIF_DeviceInfo info;
            s->deviceInfo(info);
            std::memcpy(buffer, &info, sizeof info);
            written = sizeof info;
        } else {
            return ONVIF_ERR_PARAM;
        }
        break;
    case ONVIF_CFG_CHANNEL_TABLE: {
        if (size < static_cast<int>(sizeof(ONVIF_ChannelTable)))
            return ONVIF_ERR_PARAM;
        auto table = std::make_unique<ONVIF_ChannelTable>();
        s->channelTable(*table);
        std::memcpy(buffer, table.get(), sizeof *table);
        written = sizeof *table;
        break;
    }
    case ONVIF_CFG_CHANNEL_ROW: {
        if (size < static_cast<int>(sizeof(int32_t)))
            return ONVIF_ERR_PARAM;
        const int32_t row = 0; // the table has one row: the device as it is
        std::memcpy(buffer, &row, sizeof row);
        written = sizeof row;
        break;
    }
    default:
        return ONVIF_ERR_NOT_SUPPORTED;
    }
    if (returned)
        *returned = written;
    return 1;
}

int OnvifLibrary::realPlay(int login, const ONVIF_ClientInfo& client, ONVIF_FrameCallback callback,
                           void* user)
{
    const auto s = session(login);
    // Channels run from 0 to 65535 inclusive.
    if (!s || !callback || client.channel < 0 || client.channel > 0xffff)
        return ONVIF_ERR_PARAM;
    StreamTarget target;
    if (const int rc = s->streamTarget(client.channel, client.stream, target); rc != ONVIF_OK)
        return rc;
    int handle = 0;
    {
        std::lock_guard lock(m_mutex);
        // Taken before the reader exists because its frame callback captures the handle. If
        // opening then fails the number is skipped: after a failed 5 the next stream is 6.
        handle = m_nextStream++;
    }
    auto reader = std::make_unique<RtspReader>(
        target.uri, client.channel, target.profile,
        [handle, callback, user](const ONVIF_FrameInfo& info, const uint8_t* data, int32_t n) {
            callback(handle, &info, data, n, user);
        },
        [this, login](RtspReader::Break how) { streamBroke(login, how); });
    if (const int rc = reader->open(); rc != ONVIF_OK)
        return rc;
    std::lock_guard lock(m_mutex);
    // The login may have ended while the stream was opening; the reader is then dropped without
    // ever being stored.
    if (!m_running || !m_logins.count(login))
        return ONVIF_ERR_PARAM;
    // Known before its first frame: the frame's callback may stop the stream by its handle.
    RtspReader& started = *reader;
    m_streams[handle] = Stream{login, std::move(reader)};
    // Started while the lock is still held, so a logout on another thread cannot remove and
    // destroy the reader between storing and starting it. The reference stays valid because moving
    // the unique_ptr does not move the reader.
    started.startReading();
    return handle;
}

int OnvifLibrary::stopRealPlay(int stream)
{
    std::vector<std::unique_ptr<RtspReader>> readers;
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_streams.find(stream);
        if (it == m_streams.end())
            return 0;
        // Moved out under the lock, so of two callers stopping the same handle one gets the reader
        // and the other gets 0.
        readers.push_back(std::move(it->second.reader));
        m_streams.erase(it);
    }
    stopStreams(std::move(readers));
    return 1;
}

int OnvifLibrary::channelRequest(int login, int channel, int stream)
{
    const auto s = session(login);
    return s && s->synchronise(channel, stream) == ONVIF_OK ? 1 : 0;
}

int OnvifLibrary::ptz(int login, int channel, const ONVIF_PtzParam& param, bool stop)
{
    const auto s = session(login);
    if (!s)
        return ONVIF_ERR_PARAM;
    const int rc = s->ptz(channel, param, stop);
    return rc == ONVIF_OK ? 1 : rc;
}

int OnvifLibrary::search(ONVIF_LanAnswer* answers, int capacity, int* found, int timeoutMs)
{
    // Set before any check, so a failed search leaves a count of 0.
    if (found)
        *found = 0;
    if (!m_running || !answers || !found || capacity <= 0 || timeoutMs < 0)
        return 0;
    std::vector<ProbeMatch> matches;
    if (WsDiscoveryClient::probe(timeoutMs, matches) != ONVIF_OK)
        return 0;
    // With 12 matches and a capacity of 8, the first 8 are written and found becomes 8; the rest
    // are dropped.
    const int n = std::min(capacity, static_cast<int>(matches.size()));
    for (int i = 0; i < n; ++i)
        WsDiscoveryClient::lanAnswer(matches[static_cast<size_t>(i)], answers[i]);
    *found = n;
    return 1;
}

int OnvifLibrary::deviceControl(int login, int command, const void* record, int size)
{
    const auto s = session(login);
    if (!s)
        return ONVIF_ERR_PARAM;
    switch (command) {
    case ONVIF_CTRL_REBOOT:
        return s->reboot();
    case ONVIF_CTRL_SET_TIME: {
        // A longer record is accepted, but only the bytes of ONVIF_TimeInfo are read from it.
        if (!record || size < static_cast<int>(sizeof(ONVIF_TimeInfo)))
            return ONVIF_ERR_PARAM;
        ONVIF_TimeInfo time;
        std::memcpy(&time, record, sizeof time);
        return s->setTime(time);
    }
    default:
        return ONVIF_ERR_NOT_SUPPORTED;
    }
}

int OnvifLibrary::startAlarmListen(int login)
{
    const auto s = session(login);
    if (!s)
        return 0;
    const QString url = s->eventsUrl();
    if (url.isEmpty())
        return 0;
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_logins.find(login);
        if (it == m_logins.end())
            return 0;
        if (it->second.listener)
            return 1; // already listening
    }
    auto listener =
        std::make_unique<PullPointListener>(url, s->user(), s->password(), s->clockOffsetMs(),
                                            [this, login](int error) { pullFailed(login, error); });
    if (listener->start() != ONVIF_OK)
        return 0;
    std::unique_lock lock(m_mutex);
    const auto it = m_logins.find(login);
    // Two callers can both pass the first check and start a listener. The later one finds the
    // other's stored, stops its own and still reports success; if the login is gone the result is
    // 0.
    if (it == m_logins.end() || it->second.listener) {
        lock.unlock();
        listener->stop();
        return it == m_logins.end() ? 0 : 1;
    }
    it->second.listener = std::move(listener);
    return 1;
}

int OnvifLibrary::stopAlarmListen(int login)
{
    std::unique_ptr<PullPointListener> listener;
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_logins.find(login);
        if (it == m_logins.end())
            return 0;
        // Leaves the login with a null listener, so startAlarmListen can start a new one. Stopping
        // a login that was not listening also returns 1.
        listener = std::move(it->second.listener);
    }
    if (listener)
        listener->stop();
    return 1;
}

void OnvifLibrary::streamBroke(int login, RtspReader::Break how)
{
    suspect(login, how == RtspReader::Break::Stalled ? Sign::Stalled : Sign::Unanswered);
}

// A device holds the pull open, so its end cuts the pull at once; a refusal or fault is an answer
// and asks nothing more of a device that is there.
void OnvifLibrary::pullFailed(int login, int error)
{
    if (!answered(error))
        suspect(login, Sign::Unanswered);
}

void OnvifLibrary::suspect(int login, Sign sign)
{
    {
        std::lock_guard lock(m_mutex);
        // An entry already present is kept by try_emplace, and only Stalled may overwrite it.
        // Stalled followed by Unanswered therefore stays Stalled and still skips the check.
        Sign& known = m_suspects.try_emplace(login, sign).first->second;
        if (sign == Sign::Stalled)
            known = sign;
    }
    m_wake.notify_all();
}

// Every login is checked each period. A suspect login (its stream broke, its event pull went
// unanswered) is checked at once instead, and a failed check then reports it without waiting for
// more misses, as a closed connection is reported on the other roads; so does a periodic check
// whose connection is refused or cut. A stream that stalled with its connection open reports its
// device without a check, since a device that hangs may still accept the check's connection.
// Only time-outs and garbled answers wait for the set number of misses: a busy device is slow.
void OnvifLibrary::keepAlive()
{
    using Clock = std::chrono::steady_clock;
    std::unique_lock lock(m_mutex);
    int generation = m_settingsGeneration;
    Settings s = Settings::current();
    Clock::time_point due = Clock::now() + std::chrono::milliseconds(s.values.keepAlivePeriodMs);
    while (m_running) {
        // The condition is tested before sleeping, so a suspect added while the lock was released
        // for pings or callbacks is handled at once.
        m_wake.wait_until(lock, due, [&] {
            return !m_running.load() || m_settingsGeneration != generation || !m_suspects.empty();
        });
        if (!m_running)
            break;
        if (m_settingsGeneration != generation) {
            // A new period takes effect at once, not after the old one ran out.
            generation = m_settingsGeneration;
            s = Settings::current();
            due = Clock::now() + std::chrono::milliseconds(s.values.keepAlivePeriodMs);
            continue;
        }
        // A wake for a suspect leaves the due time alone. With a period of 10000 ms, a suspect at
        // 4000 ms is checked alone and the full round still comes at 10000.
        const bool periodic = Clock::now() >= due;
        if (periodic)
            due = Clock::now() + std::chrono::milliseconds(s.values.keepAlivePeriodMs);
        std::map<int, Sign> suspects;
        // Signs that arrive during the checks go into the emptied map and are handled on the next
        // pass.
        suspects.swap(m_suspects);
        std::vector<std::pair<int, std::shared_ptr<OnvifSession>>> sessions;
        for (const auto& [id, l] : m_logins)
            if (periodic || suspects.count(id))
                sessions.emplace_back(id, l.session);
        // Sessions are pinged without the lock, held by the shared pointers copied above, so a
        // logout meanwhile does not destroy one in use.
        lock.unlock();
        struct Check
        {
            int id;
            bool ok;
            bool conclusive; // lost without waiting for more misses
        };
        std::vector<Check> checks;
        for (const auto& [id, session] : sessions) {
            const auto it = suspects.find(id);
            if (it != suspects.end() && it->second == Sign::Stalled) {
                checks.push_back({id, false, true});
                continue;
            }
            const int rc = session->ping(s.values.keepAliveAnswerMs);
            checks.push_back(
                {id, answered(rc), it != suspects.end() || rc == ONVIF_ERR_UNREACHABLE});
        }
        lock.lock();
        std::vector<int> lost;
        for (const Check& c : checks) {
            // A login that ended during the checks is skipped.
            const auto it = m_logins.find(c.id);
            if (it == m_logins.end())
                continue;
            Login& l = it->second;
            // Counts misses in a row. With a limit of 3, two time-outs followed by an answer bring
            // it back to 0, and three more are needed.
            l.misses = c.ok ? 0 : l.misses + 1;
            if (c.ok)
                l.reported = false;
            else if ((c.conclusive || l.misses >= s.values.keepAliveMisses) && !l.reported) {
                // One outage is reported once; the flag is cleared only when the device answers
                // again.
                l.reported = true;
                lost.push_back(c.id);
            }
        }
        const ONVIF_DisconnectCallback callback = m_disconnect;
        void* user = m_disconnectUser;
        // Released before calling out, because the callback may call logout or another method that
        // takes m_mutex.
        lock.unlock();
        if (callback)
            for (int id : lost)
                callback(id, 1, 0, user);
        lock.lock();
    }
}

} // namespace onvif
