// Pulls one live RTSP stream (RTP over TCP) with libavformat on its own thread and hands each
// video access unit, and G.711 sound, on in our stream framing. A broken stream is told to its
// owner and opened again until stopped.
#pragma once

#include "onvifclient.h"
#include "onvifparser.h"

#include <QUrl>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

struct AVFormatContext;
struct StreamFrameHeader;

namespace onvif {

class RtspReader
{
public:
    using Sink = std::function<void(const ONVIF_FrameInfo&, const uint8_t*, int32_t)>;
    // How a stream that was playing, or was being opened again, broke.
    enum class Break
    {
        Closed,  // the connection ended or failed, or the stream could not be opened
        Stalled, // the connection stayed open but brought nothing for the stream time-out
    };
    // Called on the reader's thread each time the stream breaks, before it is opened again.
    using BreakSink = std::function<void(Break)>;

    RtspReader(QUrl uri, int channel, MediaProfile profile, Sink sink, BreakSink broken);
    ~RtspReader();
    RtspReader(const RtspReader&) = delete;
    RtspReader& operator=(const RtspReader&) = delete;

    // Opens the stream on the caller's thread; ONVIF_OK or ONVIF_ERR_STREAM.
    int open();
    // Starts reading the opened stream on the reader's own thread.
    void startReading();
    // Stops and joins; when called from the reader's own thread (inside the sink) it only asks.
    void stop();
    bool onReaderThread() const { return std::this_thread::get_id() == m_thread.get_id(); }
    // The reader thread has left its loop (it may still need joining).
    bool finished() const { return m_finished.load(); }

private:
    void close();
    void run();
    Break readUntilBroken();
    struct Clock
    {
        int64_t firstPts = INT64_MIN;
        int64_t baseMs = 0;
        int64_t captureMs(int64_t ptsMs);
    };

    void emitUnit(const std::vector<uint8_t>& data, bool key, int64_t pts);
    void emitAudio(const uint8_t* data, size_t size, int64_t pts);
    void deliver(const StreamFrameHeader& header, const uint8_t* payload, ONVIF_FrameInfo& info);
    static int interrupt(void* self);

    const QUrl m_uri;
    const int m_channel;
    const MediaProfile m_profile;
    const Sink m_sink;
    const BreakSink m_broken;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_finished{false};
    std::atomic<int64_t> m_deadlineMs{0}; // steady-clock ms after which I/O gives up
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::thread m_thread;
    AVFormatContext* m_ctx = nullptr;
    int m_videoIndex = -1;
    bool m_hevc = false;
    int64_t m_sequence = 0;
    int m_audioIndex = -1;
    int m_audioCodec = 0;
    Clock m_videoClock;
    Clock m_audioClock;
    std::vector<uint8_t> m_frame; // reused framing buffer
};

} // namespace onvif
