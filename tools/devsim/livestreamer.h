// Sends the stored test clips to every live-stream connection from one pacing thread: each
// tick writes the next frame of each stream with a fresh capture time, without blocking on a
// slow reader.
#pragma once

#include "audioclip.h"
#include "testclip.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class LiveStreamer
{
public:
    struct Target
    {
        int fd = -1; // non-blocking; owned by the streamer from add() on
        int device = 0;
        uint32_t session = 0;
        int channel = 0;
        int stream = 0;
        std::shared_ptr<const TestClip> clip;
        std::shared_ptr<const AudioClip> audio; // sent with each video frame when set
    };

    enum class Corruption
    {
        BadHeader, // a frame header with a wrong magic
        Truncated, // a header announcing more payload than is sent, then the end
    };

    // held tells the devices whose streams send nothing for now (their connections stay open).
    LiveStreamer(int fps, std::function<int64_t()> clockMs, std::function<bool(int device)> held);
    ~LiveStreamer();

    void start();
    void stop();

    void add(const Target& target);
    // Closes the streams of a device (all when device < 0).
    void closeDevice(int device);
    // Restarts the matching streams at their next key frame.
    void requestKeyFrame(uint32_t session, int channel, int stream);
    // The next frame of each stream of the device is replaced by a broken one.
    void corruptDevice(int device, Corruption kind);
    int count(int device) const;
    // Frames sent so far to the streams of the device.
    int64_t framesSent(int device) const;

private:
    struct Subscriber
    {
        Target target;
        size_t position = 0;
        size_t audioPosition = 0;
        bool waitKey = false;
        bool corrupt = false;
        Corruption corruption = Corruption::BadHeader;
        bool closed = false;
        std::vector<uint8_t> backlog; // bytes the socket did not take yet
    };

    void run();
    void sendFrame(Subscriber& s, int64_t now);
    static bool flush(Subscriber& s);

    const int m_fps;
    const std::function<int64_t()> m_clockMs;
    const std::function<bool(int device)> m_held;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::list<Subscriber> m_subscribers;
    std::map<int, int64_t> m_framesSent;
    std::thread m_thread;
};
