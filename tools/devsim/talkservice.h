// The device side of talk: each talk connection gets a thread that takes the client's talk audio
// frames and sends the device's own audio (a G.711 A-law tone) back every 40 ms, until either
// side closes it. Keeps what each device heard, for tests.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class TalkService
{
public:
    struct State
    {
        int talks = 0;               // talk connections open now
        int64_t framesReceived = 0;  // whole talk frames taken
        std::vector<uint8_t> audio;  // their A-law bytes, in order
        int64_t audioFramesSent = 0; // frames of device audio sent
        int badFrames = 0;           // connections ended by a frame that is not one
    };

    explicit TalkService(std::function<int64_t()> clockMs);
    ~TalkService();
    TalkService(const TalkService&) = delete;
    TalkService& operator=(const TalkService&) = delete;

    // Takes over the socket of an opened talk (blocking, owned from here on).
    void add(int fd, int device, uint32_t session);
    // Ends the talks of a device (all when device < 0), or of one login.
    void closeDevice(int device);
    void closeSession(uint32_t session);
    void stop();

    State state(int device) const;

private:
    struct Connection
    {
        int fd = -1;
        int device = 0;
        uint32_t session = 0;
        std::atomic<bool> finished{false};
        std::thread thread;
    };

    void serve(Connection* c);
    // Takes the whole frames at the front of buffer; false on a frame that is not one.
    bool takeFrames(int device, std::vector<uint8_t>& buffer);
    void reap();

    const std::function<int64_t()> m_clockMs;
    mutable std::mutex m_mutex;
    std::atomic<bool> m_stopping{false};
    std::list<std::unique_ptr<Connection>> m_connections;
    std::map<int, State> m_states;
};
