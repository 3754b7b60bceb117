// What the parts of the Dahua layer share inside the library (nothing here is exported): the
// layer's side of the Dahua dialect, the logins and the connections of streams, playbacks and
// downloads that dhnetsdk.cpp keeps, and the calls that reach them.
#pragma once

#include "dhnetsdk.h"
#include "dhwire.h"
#include "wireexchange.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace dhinternal {

using Clock = wire::Clock;

inline constexpr wire::Protocol kProtocol{
    kDhwDialect,
    {{0, DHW_ERR_TIMEOUT, DHW_ERR_NETWORK, DHW_ERR_CONNECT_TIMEOUT, DHW_ERR_CONNECT},
     DHW_ERR_PROTOCOL}};

using wire::Session;

// A live stream, playback or download connection.
struct Link
{
    enum class Kind
    {
        Live,
        Playback,
        Download,
    };

    Kind kind = Kind::Live;
    int32_t handle = 0;
    int32_t login = 0;
    wire::Exchange exchange{kProtocol}; // playback and download: control requests and answers
    std::atomic<bool> stopping{false};
    std::mutex callbackMutex;
    std::condition_variable callbackSet;
    bool everSet = false; // live: until the first callback is set, frames wait in the socket
    DHN_DataCallback data = nullptr;
    void* dataUser = nullptr;
    DHN_PositionCallback position = nullptr;
    void* positionUser = nullptr;
    int32_t totalKb = 0;
    FILE* file = nullptr; // download: owned by the reader once it runs
    wire::ReaderThread reader;

    ~Link()
    {
        if (file)
            fclose(file);
    }
};

int32_t setError(int32_t error);
// For calls that answer non-zero on success: records the error and answers 0 or 1.
int32_t outcome(int32_t error);
int answerMs();
// Longest a live stream may bring nothing (0: no limit).
int streamSilenceMs();

std::shared_ptr<Session> findSession(int32_t login);
// A request on a login's control connection whose answer is only a result word; 0 or an error
// word.
int32_t sessionRequest(int32_t login, unsigned type, const uint8_t* payload, size_t size);

// Opens a stream, playback or download connection of a login with a request whose first word,
// the login's session id, is filled in here. The connection in *fd, or an error word.
int32_t openLink(int32_t login, unsigned type, uint8_t* request, size_t size,
                 std::vector<uint8_t>* answer, int* fd);
// Publishes a link and starts its reader, unless the layer was cleaned up meanwhile; the handle
// or 0.
int32_t startLink(const std::shared_ptr<Link>& link, void (*reader)(std::shared_ptr<Link>));
std::shared_ptr<Link> findLink(int32_t handle, Link::Kind kind);
// Stops the link of the handle when it is of the kind; outcome() of that.
int32_t stopLink(int32_t handle, Link::Kind kind);
void stopLink(const std::shared_ptr<Link>& link);

inline void putTime(uint8_t* p, const DHN_Time& t)
{
    const int32_t fields[6] = {t.year, t.month, t.day, t.hour, t.minute, t.second};
    dhwPutTime(p, fields);
}

inline bool timeValid(const DHN_Time* t)
{
    if (!t)
        return false;
    const int32_t f[6] = {t->year, t->month, t->day, t->hour, t->minute, t->second};
    return dhwTimeValid(f) != 0;
}

} // namespace dhinternal
