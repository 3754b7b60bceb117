// One port of the engine: an open stream or file, the thread that decodes it, paces it by
// capture time and draws it, and the controls callers change while it runs.
#pragma once

#include "callbackqueue.h"
#include "datarecorder.h"
#include "filesource.h"
#include "playerengine.h"
#include "streaminput.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct AVFrame;

namespace playerengine {

class AudioBackend;
class PictureScaler;
class VideoDecoder;
class X11Surface;

class PlayerPort
{
public:
    PlayerPort(int number, AudioBackend& audio, CallbackQueue& callbacks, Pacing pacing);
    ~PlayerPort();
    PlayerPort(const PlayerPort&) = delete;
    PlayerPort& operator=(const PlayerPort&) = delete;

    Error setStreamMode(int mode);
    Error openStream(size_t bufferSize);
    Error closeStream();
    Error inputData(const uint8_t* data, size_t size);
    Error setStartFrames(int frames);
    Error setIndexCallback(PlayerEngine::IndexCallback callback);
    Error openFile(const char* path);
    Error closeFile();

    Error play(unsigned long window);
    Error stop();
    Error pause(bool paused);
    Error changeSpeed(int step);
    int speedLevel();
    Error setPosition(float position);
    float position();
    int64_t playedTimeMs();
    Error nextFrame();
    Error prevFrame();
    Error refresh();
    Error resetBuffer(int kind);
    size_t bufferedBytes();

    Error setDisplayRegion(const Region* region, bool enable);
    Error setColor(const Color& color);
    Color color();
    Error pictureSize(int* width, int* height);
    Error snapshot(const char* path);
    Error startDataRecord(const char* path);
    Error stopDataRecord();
    Error setEndCallback(PlayerEngine::EndCallback callback);
    Error setFrameCallback(PlayerEngine::FrameCallback callback);

    bool isOpen();
    void setSound(bool on) { m_sound = on; }
    void setVolume(int volume) { m_volume = volume; }
    int volume() const { return m_volume; }
    PortStats stats();

    std::atomic<int> lastError{ERR_NONE};

private:
    enum class Source
    {
        None,
        Stream,
        File,
    };
    using Clock = std::chrono::steady_clock;

    // m_mutex held; fails when the worker or the descriptor that wakes it cannot be made.
    Error startWorker();
    // Returns once the worker has ended, also when another caller stops it.
    void stopWorker();
    void wake();
    void close();

    // What the callers asked of the worker since it last looked.
    struct Requests
    {
        unsigned long window = 0;
        long seek = -1;
        int step = 0;
        bool redraw = false;
        bool paused = false;
        bool realtime = false;
        bool dropPending = false;
        int speed = 0;
        int startFrames = 0;
        Source source = Source::None;
    };

    // Worker thread, and threads feeding live data while it is idle (under m_passMutex).
    void run();
    bool runPass(bool* played, int* timeoutMs);
    bool playHere();
    void beginRun();
    void endRun();
    bool takeRequests(Requests* asked);
    void followWindow(Requests* asked);
    void seekAndStep(Requests* asked);
    void redrawLast();
    // Plays the pending packet when it is due: false, with how long to wait, when none was.
    bool playDue(const Requests& asked, int* timeoutMs);
    PacketPtr fetchWhenPrimed(const Requests& asked);
    Clock::time_point dueTime(const Packet& packet, const Requests& asked, Clock::time_point now);
    void reportEndOfFile();
    void waitForWork(int timeoutMs);
    PacketPtr nextPacket();
    bool decode(const Packet& packet, bool show);
    void show(AVFrame* frame, long index);
    void draw(AVFrame* frame);
    void seekTo(size_t index);
    void step(int direction);
    // Decodes and shows a picture of forward play, kept first where streams step back.
    bool decodeForward(PacketPtr packet);
    void forgetHistory();
    void stepBackInStream();
    void handleAudio(const Packet& packet);
    void countPlayed();
    int waitMs(Clock::time_point now);

    const int m_number;
    AudioBackend& m_audio;
    CallbackQueue& m_callbacks;
    const Pacing m_pacing;
    std::atomic<int> m_wakeFd{-1};

    // Locks in one order: m_passMutex, m_mutex, m_inputMutex; a thread holding a later one takes
    // no earlier one.
    std::mutex m_mutex; // everything below up to the worker's own state
    Source m_source = Source::None;
    int m_streamMode = STREAM_REALTIME;
    int m_startFrames = 0;
    std::unique_ptr<FileSource> m_file;
    PlayerEngine::IndexCallback m_indexCallback;
    PlayerEngine::EndCallback m_endCallback;
    PlayerEngine::FrameCallback m_frameCallback;
    std::thread m_worker;
    bool m_stopWorker = false;
    bool m_joiningWorker = false; // a stop has taken the worker and waits for its end
    std::condition_variable m_workerJoined;
    unsigned long m_window = 0;
    bool m_paused = false;
    int m_speed = 0;
    bool m_reanchor = false;
    long m_seekIndex = -1;
    int m_step = 0;
    bool m_refresh = false;
    bool m_dropPending = false;
    Region m_region;
    bool m_regionOn = false;
    Color m_color;
    AVFrame* m_lastFrame = nullptr;
    int64_t m_playedMs = -1;
    long m_shownIndex = -1;
    bool m_endFired = false;
    bool m_endUndelivered = false; // the end came while no callback was set
    PortStats m_stats;

    std::mutex m_inputMutex; // the stream input and the data record
    std::unique_ptr<StreamInput> m_input;
    DataRecorder m_recorder;

    std::atomic<bool> m_sound{false};
    std::atomic<int> m_volume{0xffff};
    std::atomic<bool> m_canStepBack{false};

    // One pass of the worker's loop at a time, by the worker or by a thread feeding live data;
    // the worker's own state below is used under it.
    std::mutex m_passMutex;

    // Worker's own state.
    bool w_running = false;  // between the start and the end of the worker's run
    bool w_realtime = false; // the last pass played a live stream, not paused
    std::unique_ptr<VideoDecoder> w_decoder;
    std::unique_ptr<PictureScaler> w_scaler;
    std::unique_ptr<X11Surface> w_surface;
    PacketPtr w_pending;
    std::deque<PacketPtr> w_history; // stream frames since the last key frame, shown one last
    std::vector<PacketPtr> w_redo;   // stream frames stepped back over, next one last
    bool w_keepHistory = false;
    size_t w_fileNext = 0;
    bool w_needKey = true;
    bool w_primed = false;
    bool w_anchored = false;
    Clock::time_point w_lastDue;
    int64_t w_prevCapture = 0;
    Region w_region;
    bool w_regionOn = false;
    Color w_color;
};

} // namespace playerengine
