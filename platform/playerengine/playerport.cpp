#include "playerport.h"

#include "audiobackend.h"
#include "picturescaler.h"
#include "videodecoder.h"
#include "x11surface.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

#include <cmath>
#include <poll.h>
#include <sys/eventfd.h>
#include <system_error>
#include <unistd.h>

namespace playerengine {

namespace {

constexpr size_t kMinBuffer = 64 * 1024;
constexpr size_t kMaxBuffer = 64 * 1024 * 1024;
constexpr int kMaxSpeedLevel = 4;
// Longest wait between two frames of a file: a gap in a recording is not waited out.
constexpr int64_t kMaxFrameGapMs = 1000;
// Falling this far behind the pace starts it anew instead of rushing to catch up.
constexpr auto kMaxLag = std::chrono::milliseconds(500);
// Stream pictures kept for stepping back; a longer group of pictures cannot be stepped through.
constexpr size_t kMaxHistoryFrames = 300;

// Milliseconds a frame captured at to waits after one captured at from. Capture times are the
// device's word: they may go back or lie any distance apart, so the difference is taken without
// overflow and held within [0, kMaxFrameGapMs].
int64_t frameGapMs(int64_t from, int64_t to)
{
    if (to <= from)
        return 0;
    const uint64_t gap = static_cast<uint64_t>(to) - static_cast<uint64_t>(from);
    return gap > static_cast<uint64_t>(kMaxFrameGapMs) ? kMaxFrameGapMs : static_cast<int64_t>(gap);
}

} // namespace

PlayerPort::PlayerPort(int number, AudioBackend& audio, CallbackQueue& callbacks, Pacing pacing)
    : m_number(number), m_audio(audio), m_callbacks(callbacks), m_pacing(pacing)
{
    m_lastFrame = av_frame_alloc();
}

PlayerPort::~PlayerPort()
{
    close();
    av_frame_free(&m_lastFrame);
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

void PlayerPort::close()
{
    stopWorker();
    std::lock_guard lock(m_mutex);
    {
        std::lock_guard input(m_inputMutex);
        m_input.reset();
        m_recorder.stop();
    }
    m_file.reset();
    m_source = Source::None;
    m_seekIndex = -1;
    m_endFired = false;
    m_endUndelivered = false;
    m_playedMs = -1;
    m_shownIndex = -1;
    m_sound = false;
    // The next file or stream starts at normal speed, whatever this one was played at.
    m_speed = 0;
    if (m_lastFrame)
        av_frame_unref(m_lastFrame);
}

bool PlayerPort::isOpen()
{
    std::lock_guard lock(m_mutex);
    return m_source != Source::None;
}

Error PlayerPort::setStreamMode(int mode)
{
    if (mode != STREAM_REALTIME && mode != STREAM_FILE)
        return ERR_PARAMETER;
    std::lock_guard lock(m_mutex);
    m_streamMode = mode;
    m_reanchor = true;
    wake();
    return ERR_NONE;
}

Error PlayerPort::openStream(size_t bufferSize)
{
    if (bufferSize < kMinBuffer || bufferSize > kMaxBuffer)
        return ERR_PARAMETER;
    std::lock_guard lock(m_mutex);
    if (m_source != Source::None)
        return ERR_ORDER;
    std::lock_guard input(m_inputMutex);
    m_input = std::make_unique<StreamInput>(bufferSize);
    m_source = Source::Stream;
    m_stats = PortStats{};
    return ERR_NONE;
}

Error PlayerPort::closeStream()
{
    if (!isOpen())
        return ERR_ORDER;
    close();
    return ERR_NONE;
}

Error PlayerPort::inputData(const uint8_t* data, size_t size)
{
    if (!data && size > 0)
        return ERR_PARAMETER;
    {
        std::lock_guard input(m_inputMutex);
        if (!m_input)
            return ERR_ORDER;
        if (!m_input->push(data, size, m_recorder.active() ? &m_recorder : nullptr))
            return ERR_BUFFER_FULL;
    }
    if (!playHere())
        wake();
    return ERR_NONE;
}

Error PlayerPort::setStartFrames(int frames)
{
    if (frames < 0 || frames > 1000)
        return ERR_PARAMETER;
    std::lock_guard lock(m_mutex);
    m_startFrames = frames;
    return ERR_NONE;
}

Error PlayerPort::setIndexCallback(PlayerEngine::IndexCallback callback)
{
    std::lock_guard lock(m_mutex);
    m_indexCallback = std::move(callback);
    return ERR_NONE;
}

Error PlayerPort::openFile(const char* path)
{
    if (!path)
        return ERR_PARAMETER;
    PlayerEngine::IndexCallback indexed;
    {
        std::lock_guard lock(m_mutex);
        if (m_source != Source::None)
            return ERR_ORDER;
        auto file = std::make_unique<FileSource>();
        if (!file->open(path))
            return ERR_OPEN_FILE;
        m_file = std::move(file);
        m_source = Source::File;
        m_stats = PortStats{};
        indexed = m_indexCallback;
    }
    if (indexed)
        indexed(m_number, true);
    return ERR_NONE;
}

Error PlayerPort::closeFile()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_source != Source::File)
            return ERR_ORDER;
    }
    close();
    return ERR_NONE;
}

void PlayerPort::wake()
{
    const int fd = m_wakeFd.load();
    if (fd < 0)
        return;
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t n = write(fd, &one, sizeof one);
}

Error PlayerPort::startWorker()
{
    // Made on first play and kept: ports that never play hold no descriptor. A worker without
    // it could never be woken, and the next stop would wait for it for good.
    if (m_wakeFd.load() < 0)
        m_wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_wakeFd.load() < 0)
        return ERR_RESOURCES;
    m_stopWorker = false;
    m_paused = false;
    m_step = 0;
    m_refresh = false;
    m_dropPending = false;
    m_reanchor = true;
    try {
        m_worker = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        return ERR_RESOURCES;
    }
    return ERR_NONE;
}

void PlayerPort::stopWorker()
{
    std::thread worker;
    {
        std::unique_lock lock(m_mutex);
        if (!m_worker.joinable()) {
            // Another caller is stopping it: what follows a stop may free what the worker uses.
            m_workerJoined.wait(lock, [this] { return !m_joiningWorker; });
            return;
        }
        m_stopWorker = true;
        m_joiningWorker = true;
        worker = std::move(m_worker);
    }
    wake();
    worker.join();
    std::lock_guard lock(m_mutex);
    m_joiningWorker = false;
    // Told under the lock: a waiter may free the port as soon as it runs.
    m_workerJoined.notify_all();
}

Error PlayerPort::play(unsigned long window)
{
    std::unique_lock lock(m_mutex);
    // A worker started while another is being stopped would take the stop meant for that one.
    m_workerJoined.wait(lock, [this] { return !m_joiningWorker; });
    if (m_source == Source::None)
        return ERR_ORDER;
    if (m_worker.joinable()) {
        if (window)
            m_window = window;
        m_paused = false;
        m_reanchor = true;
        wake();
        return ERR_NONE;
    }
    const Error started = startWorker();
    if (started == ERR_NONE)
        m_window = window;
    return started;
}

Error PlayerPort::stop()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_source == Source::None)
            return ERR_ORDER;
    }
    stopWorker();
    std::lock_guard lock(m_mutex);
    m_window = 0;
    m_endFired = false;
    m_endUndelivered = false;
    if (m_source == Source::File && m_seekIndex < 0)
        m_shownIndex = -1; // a later play starts the file from its beginning
    return ERR_NONE;
}

Error PlayerPort::pause(bool paused)
{
    std::lock_guard lock(m_mutex);
    if (!m_worker.joinable())
        return ERR_ORDER;
    m_paused = paused;
    m_reanchor = true;
    wake();
    return ERR_NONE;
}

Error PlayerPort::changeSpeed(int step)
{
    std::lock_guard lock(m_mutex);
    if (m_source == Source::None)
        return ERR_ORDER;
    const int level = m_speed + step;
    if (level > kMaxSpeedLevel || level < -kMaxSpeedLevel)
        return ERR_ORDER;
    m_speed = level;
    m_reanchor = true;
    wake();
    return ERR_NONE;
}

int PlayerPort::speedLevel()
{
    std::lock_guard lock(m_mutex);
    return m_speed;
}

Error PlayerPort::setPosition(float position)
{
    if (!(position >= 0.0f && position <= 1.0f))
        return ERR_PARAMETER;
    std::lock_guard lock(m_mutex);
    if (m_source != Source::File)
        return m_source == Source::None ? ERR_ORDER : ERR_NOT_SUPPORTED;
    const auto offset = static_cast<int64_t>(position * static_cast<double>(m_file->fileSize()));
    const size_t index = m_file->videoAtOffset(offset);
    if (index >= m_file->count())
        return ERR_NOT_SUPPORTED;
    m_seekIndex = static_cast<long>(index);
    m_endFired = false;
    m_endUndelivered = false;
    wake();
    return ERR_NONE;
}

float PlayerPort::position()
{
    std::lock_guard lock(m_mutex);
    if (m_source != Source::File || m_file->fileSize() <= 0)
        return 0.0f;
    if (m_endFired)
        return 1.0f;
    const long index = m_seekIndex >= 0 ? m_seekIndex : m_shownIndex;
    if (index < 0)
        return 0.0f;
    return static_cast<float>(static_cast<double>(m_file->entry(index).offset) /
                              static_cast<double>(m_file->fileSize()));
}

int64_t PlayerPort::playedTimeMs()
{
    std::lock_guard lock(m_mutex);
    return m_playedMs;
}

Error PlayerPort::nextFrame()
{
    std::lock_guard lock(m_mutex);
    if (!m_worker.joinable())
        return ERR_ORDER;
    m_paused = true;
    m_step = 1;
    wake();
    return ERR_NONE;
}

Error PlayerPort::prevFrame()
{
    std::lock_guard lock(m_mutex);
    if (m_source == Source::None || !m_worker.joinable())
        return ERR_ORDER;
    // Streams step back within the pictures kept since their last key frame.
    const bool possible =
        m_source == Source::Stream
            ? m_canStepBack.load()
            : m_shownIndex >= 0 &&
                  m_file->previousVideo(static_cast<size_t>(m_shownIndex)) < m_file->count();
    if (!possible)
        return ERR_ORDER;
    m_paused = true;
    m_step = -1;
    wake();
    return ERR_NONE;
}

Error PlayerPort::refresh()
{
    std::lock_guard lock(m_mutex);
    if (m_source == Source::None)
        return ERR_ORDER;
    m_refresh = true;
    m_reanchor = true;
    wake();
    return ERR_NONE;
}

Error PlayerPort::resetBuffer(int kind)
{
    if (kind < BUFFER_SOURCE_VIDEO || kind > BUFFER_DECODED_AUDIO)
        return ERR_PARAMETER;
    std::lock_guard lock(m_mutex);
    if (m_source == Source::None)
        return ERR_ORDER;
    if (kind == BUFFER_SOURCE_VIDEO && m_source == Source::Stream) {
        std::lock_guard input(m_inputMutex);
        m_input->clear();
    }
    if (kind == BUFFER_DECODED_VIDEO)
        m_dropPending = true;
    m_reanchor = true;
    wake();
    return ERR_NONE;
}

size_t PlayerPort::bufferedBytes()
{
    std::lock_guard input(m_inputMutex);
    return m_input ? m_input->bytes() : 0;
}

Error PlayerPort::setDisplayRegion(const Region* region, bool enable)
{
    if (enable && (!region || region->right <= region->left || region->bottom <= region->top ||
                   region->left < 0 || region->top < 0))
        return ERR_PARAMETER;
    std::lock_guard lock(m_mutex);
    if (m_source == Source::None)
        return ERR_ORDER;
    m_regionOn = enable;
    if (enable)
        m_region = *region;
    m_refresh = true;
    wake();
    return ERR_NONE;
}

Error PlayerPort::setColor(const Color& color)
{
    for (int v : {color.brightness, color.contrast, color.saturation, color.hue})
        if (v < 0 || v > 128)
            return ERR_PARAMETER;
    std::lock_guard lock(m_mutex);
    if (m_source == Source::None)
        return ERR_ORDER;
    m_color = color;
    m_refresh = true;
    wake();
    return ERR_NONE;
}

Color PlayerPort::color()
{
    std::lock_guard lock(m_mutex);
    return m_color;
}

Error PlayerPort::pictureSize(int* width, int* height)
{
    std::lock_guard lock(m_mutex);
    if (m_source == Source::None)
        return ERR_ORDER;
    if (!m_lastFrame->data[0])
        return ERR_NO_PICTURE;
    *width = m_lastFrame->width;
    *height = m_lastFrame->height;
    return ERR_NONE;
}

Error PlayerPort::snapshot(const char* path)
{
    if (!path || !*path)
        return ERR_PARAMETER;
    AVFrame* picture = av_frame_alloc();
    if (!picture)
        return ERR_NO_PICTURE;
    {
        std::lock_guard lock(m_mutex);
        if (m_lastFrame->data[0])
            av_frame_ref(picture, m_lastFrame);
    }
    Error result = ERR_NO_PICTURE;
    if (picture->data[0])
        result = writeBmp(picture, path) ? ERR_NONE : ERR_WRITE_FILE;
    av_frame_free(&picture);
    return result;
}

Error PlayerPort::startDataRecord(const char* path)
{
    if (!path || !*path)
        return ERR_PARAMETER;
    std::unique_lock lock(m_mutex);
    std::lock_guard input(m_inputMutex);
    if (!m_input)
        return m_source != Source::None ? ERR_NOT_SUPPORTED : ERR_ORDER;
    // The file is made without holding up the callers that need only the port's lock.
    lock.unlock();
    return m_recorder.start(path) ? ERR_NONE : ERR_WRITE_FILE;
}

Error PlayerPort::stopDataRecord()
{
    std::lock_guard input(m_inputMutex);
    if (!m_recorder.active())
        return ERR_ORDER;
    return m_recorder.stop() ? ERR_NONE : ERR_WRITE_FILE;
}

Error PlayerPort::setEndCallback(PlayerEngine::EndCallback callback)
{
    std::lock_guard lock(m_mutex);
    m_endCallback = std::move(callback);
    if (m_endCallback && m_endUndelivered) {
        m_endUndelivered = false;
        m_callbacks.post([callback = m_endCallback, port = m_number] { callback(port); });
    }
    return ERR_NONE;
}

Error PlayerPort::setFrameCallback(PlayerEngine::FrameCallback callback)
{
    std::lock_guard lock(m_mutex);
    m_frameCallback = std::move(callback);
    return ERR_NONE;
}

PortStats PlayerPort::stats()
{
    PortStats s;
    {
        std::lock_guard lock(m_mutex);
        s = m_stats;
    }
    std::lock_guard input(m_inputMutex);
    if (m_input) {
        s.framesQueued = m_input->framesQueued();
        s.bytesDiscarded = m_input->bytesDiscarded();
        s.resyncs = m_input->resyncs();
    }
    return s;
}

// ---- worker thread ----

void PlayerPort::run()
{
    {
        std::lock_guard pass(m_passMutex);
        beginRun();
    }
    for (;;) {
        int timeoutMs = -1;
        bool played = false;
        {
            std::lock_guard pass(m_passMutex);
            if (!runPass(&played, &timeoutMs))
                break;
        }
        if (!played)
            waitForWork(timeoutMs);
    }
    std::lock_guard pass(m_passMutex);
    endRun();
}

// One look at the callers' requests and the pending packet; false when the worker is to stop.
bool PlayerPort::runPass(bool* played, int* timeoutMs)
{
    Requests asked;
    if (!takeRequests(&asked))
        return false;
    followWindow(&asked);
    seekAndStep(&asked);
    if (asked.redraw)
        redrawLast();
    *played = !asked.paused && playDue(asked, timeoutMs);
    w_realtime = asked.realtime && !asked.paused;
    return true;
}

// Live pictures are due as they arrive: the thread that brings one plays it while the worker
// is idle, which spares a wake-up of the worker for every picture. False when the worker must
// look (it is busy, or something waits for a time).
bool PlayerPort::playHere()
{
    std::unique_lock pass(m_passMutex, std::try_to_lock);
    if (!pass.owns_lock() || !w_running || !w_realtime)
        return false;
    bool played = true;
    int timeoutMs = -1;
    while (played)
        if (!runPass(&played, &timeoutMs))
            return false;
    return timeoutMs < 0;
}

void PlayerPort::beginRun()
{
    w_running = true;
    w_realtime = false;
    w_decoder = std::make_unique<VideoDecoder>();
    w_scaler = std::make_unique<PictureScaler>();
    w_pending.reset();
    forgetHistory();
    w_needKey = true;
    w_primed = false;
    w_anchored = false;
    std::lock_guard lock(m_mutex);
    // A stopped file starts again where a seek asked, else from its beginning.
    w_fileNext = 0;
}

void PlayerPort::endRun()
{
    w_running = false;
    w_pending.reset();
    forgetHistory();
    w_surface.reset();
    w_scaler.reset();
    w_decoder.reset();
}

// Takes the callers' requests and settings over to the worker; false when it is to stop.
bool PlayerPort::takeRequests(Requests* asked)
{
    std::lock_guard lock(m_mutex);
    if (m_stopWorker)
        return false;
    asked->window = m_window;
    asked->seek = m_seekIndex;
    m_seekIndex = -1;
    asked->step = m_step;
    m_step = 0;
    asked->redraw = m_refresh;
    m_refresh = false;
    asked->dropPending = m_dropPending;
    m_dropPending = false;
    if (m_reanchor)
        w_anchored = false;
    m_reanchor = false;
    asked->paused = m_paused;
    asked->speed = m_speed;
    asked->source = m_source;
    asked->realtime = asked->source == Source::Stream && m_streamMode == STREAM_REALTIME;
    w_keepHistory = asked->source == Source::Stream && !asked->realtime;
    asked->startFrames = m_startFrames;
    w_region = m_region;
    w_regionOn = m_regionOn;
    w_color = m_color;
    return true;
}

// Draws into the window the callers named now; a new window, or one the display changed, is
// drawn again.
void PlayerPort::followWindow(Requests* asked)
{
    if (!w_surface ? asked->window != 0 : w_surface->window() != asked->window) {
        w_surface.reset();
        if (asked->window)
            w_surface = std::make_unique<X11Surface>(asked->window, [this] { wake(); });
        asked->redraw = true;
    }
    if (w_surface && w_surface->processEvents())
        asked->redraw = true;
}

// A seek or a step shows a picture of its own, so the last one need not be drawn again.
void PlayerPort::seekAndStep(Requests* asked)
{
    if (asked->dropPending) {
        w_pending.reset();
        forgetHistory();
        w_needKey = true;
        w_primed = false;
    }
    if (asked->seek >= 0) {
        seekTo(static_cast<size_t>(asked->seek));
        asked->redraw = false;
    }
    if (asked->step != 0) {
        step(asked->step);
        asked->redraw = false;
    }
}

void PlayerPort::redrawLast()
{
    std::unique_lock lock(m_mutex);
    if (!m_lastFrame->data[0])
        return;
    AVFrame* copy = av_frame_clone(m_lastFrame);
    lock.unlock();
    if (copy)
        draw(copy);
    av_frame_free(&copy);
}

bool PlayerPort::playDue(const Requests& asked, int* timeoutMs)
{
    const auto now = Clock::now();
    if (!w_pending)
        w_pending = fetchWhenPrimed(asked);
    if (!w_pending) {
        if (asked.source == Source::File)
            reportEndOfFile();
        return false;
    }
    if (!w_pending->isVideo()) {
        handleAudio(*w_pending);
        w_pending.reset();
        countPlayed();
        return true;
    }
    const Clock::time_point due = dueTime(*w_pending, asked, now);
    if (due > now && m_pacing != Pacing::Immediate) {
        *timeoutMs =
            static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(due - now).count());
        return false;
    }
    w_anchored = true;
    w_lastDue = due;
    w_prevCapture = w_pending->header.captureMs;
    decodeForward(std::move(w_pending));
    countPlayed();
    return true;
}

// The next packet; a stream gives none before it holds the frames asked to start with.
PacketPtr PlayerPort::fetchWhenPrimed(const Requests& asked)
{
    if (asked.source == Source::Stream && !w_primed) {
        std::lock_guard input(m_inputMutex);
        w_primed = m_input && m_input->frames() >= static_cast<size_t>(asked.startFrames);
    }
    if (asked.source == Source::File || w_primed)
        return nextPacket();
    return nullptr;
}

// When a picture is due: its capture time's distance from the last one's at the chosen speed.
// Live streams, and the first picture after a change of pace, are due at once.
PlayerPort::Clock::time_point PlayerPort::dueTime(const Packet& packet, const Requests& asked,
                                                  Clock::time_point now)
{
    if (asked.realtime || !w_anchored)
        return now;
    const int64_t gap = frameGapMs(w_prevCapture, packet.header.captureMs);
    const Clock::time_point due =
        w_lastDue + std::chrono::microseconds(static_cast<int64_t>(
                        std::ldexp(static_cast<double>(gap) * 1000.0, -asked.speed)));
    return now - due > kMaxLag ? now : due;
}

void PlayerPort::reportEndOfFile()
{
    std::lock_guard lock(m_mutex);
    if (m_endFired || !m_file || w_fileNext < m_file->count())
        return;
    m_endFired = true;
    // A callback set after the end (short files) still hears of it.
    m_endUndelivered = !m_endCallback;
    if (auto callback = m_endCallback)
        m_callbacks.post([callback, port = m_number] { callback(port); });
}

// Sleeps until a caller or the window's drawing thread wakes the worker, or the time is out.
void PlayerPort::waitForWork(int timeoutMs)
{
    pollfd fd{m_wakeFd, POLLIN, 0};
    poll(&fd, 1, timeoutMs);
    uint64_t drained;
    [[maybe_unused]] ssize_t n = read(m_wakeFd, &drained, sizeof drained);
}

PacketPtr PlayerPort::nextPacket()
{
    if (m_source == Source::Stream) {
        if (!w_redo.empty()) {
            PacketPtr packet = std::move(w_redo.back());
            w_redo.pop_back();
            return packet;
        }
        std::lock_guard input(m_inputMutex);
        return m_input ? m_input->pop() : nullptr;
    }
    while (m_file && w_fileNext < m_file->count()) {
        PacketPtr packet = m_file->read(w_fileNext++);
        if (packet)
            return packet;
    }
    return nullptr;
}

void PlayerPort::countPlayed()
{
    std::lock_guard lock(m_mutex);
    ++m_stats.framesPlayed;
}

void PlayerPort::handleAudio(const Packet& packet)
{
    if (m_sound)
        m_audio.writeOutput(packet.header.codec, packet.av->data, packet.header.payloadSize);
}

// Decodes one video frame; frames after lost data wait for the next key frame.
bool PlayerPort::decode(const Packet& packet, bool showIt)
{
    if (packet.afterGap)
        w_needKey = true;
    if (w_needKey && !packet.isKey()) {
        std::lock_guard lock(m_mutex);
        ++m_stats.framesSkipped;
        return false;
    }
    if (packet.isKey() && w_needKey)
        w_decoder->flush();
    bool produced = false;
    const bool whole = w_decoder->decode(packet, [&](AVFrame* frame) {
        produced = true;
        {
            std::lock_guard lock(m_mutex);
            ++m_stats.framesDecoded;
        }
        if (showIt)
            show(frame, packet.index);
    });
    w_needKey = !whole;
    if (!whole) {
        std::lock_guard lock(m_mutex);
        ++m_stats.framesSkipped;
    }
    return produced;
}

void PlayerPort::show(AVFrame* frame, long index)
{
    PlayerEngine::FrameCallback callback;
    FrameInfo info;
    {
        std::lock_guard lock(m_mutex);
        av_frame_unref(m_lastFrame);
        av_frame_ref(m_lastFrame, frame);
        m_playedMs = frame->pts;
        m_shownIndex = index;
        callback = m_frameCallback;
        info = {frame->pts, frame->width, frame->height, frame->key_frame != 0};
    }
    draw(frame);
    if (callback)
        callback(m_number, info);
}

void PlayerPort::draw(AVFrame* frame)
{
    if (!w_surface || !w_surface->usable())
        return;
    int stride = 0;
    AVPixelFormat format = AV_PIX_FMT_NONE;
    uint8_t* pixels = w_surface->image(&stride, &format);
    if (!pixels)
        return;
    if (!w_scaler->convert(frame, w_regionOn ? &w_region : nullptr, w_color, pixels, stride,
                           w_surface->width(), w_surface->height(), format))
        return;
    if (w_surface->present()) {
        std::lock_guard lock(m_mutex);
        ++m_stats.framesDrawn;
    }
}

// Decodes from the key frame before index up to index and shows that frame.
void PlayerPort::seekTo(size_t index)
{
    if (!m_file || index >= m_file->count())
        return;
    w_pending.reset();
    w_needKey = true;
    w_anchored = false;
    const size_t key = m_file->keyAtOrBefore(index);
    for (size_t i = key; i <= index; ++i) {
        if (m_file->entry(i).kind == STREAM_FRAME_AUDIO)
            continue;
        if (PacketPtr packet = m_file->read(i))
            decode(*packet, i == index);
    }
    w_fileNext = index + 1;
}

void PlayerPort::step(int direction)
{
    if (direction < 0 && m_source == Source::Stream) {
        stepBackInStream();
        return;
    }
    if (direction < 0) {
        long shown;
        {
            std::lock_guard lock(m_mutex);
            shown = m_shownIndex;
        }
        if (m_file && shown >= 0) {
            const size_t previous = m_file->previousVideo(static_cast<size_t>(shown));
            if (previous < m_file->count())
                seekTo(previous);
        }
        return;
    }
    for (;;) {
        PacketPtr packet = w_pending ? std::move(w_pending) : nextPacket();
        if (!packet)
            return;
        if (!packet->isVideo()) {
            handleAudio(*packet);
            countPlayed();
            continue;
        }
        w_prevCapture = packet->header.captureMs;
        w_anchored = false;
        const bool shown = decodeForward(std::move(packet));
        countPlayed();
        if (shown)
            return;
    }
}

bool PlayerPort::decodeForward(PacketPtr packet)
{
    // Only paced streams (device playback) step; live ones keep nothing.
    if (!w_keepHistory || !packet->isVideo())
        return decode(*packet, true);
    if (packet->isKey() || w_history.size() >= kMaxHistoryFrames)
        w_history.clear();
    w_history.push_back(std::move(packet));
    // Known before the picture is shown: whoever acts on it may step back at once.
    m_canStepBack = w_history.size() >= 2;
    return decode(*w_history.back(), true);
}

void PlayerPort::forgetHistory()
{
    w_history.clear();
    w_redo.clear();
    m_canStepBack = false;
}

// One picture back in a stream: decoded again from the key frame it depends on.
void PlayerPort::stepBackInStream()
{
    if (w_history.size() < 2)
        return;
    w_redo.push_back(std::move(w_history.back())); // shown again by the next step forward
    w_history.pop_back();
    m_canStepBack = w_history.size() >= 2;
    w_decoder->flush();
    w_needKey = true;
    for (size_t i = 0; i < w_history.size(); ++i)
        decode(*w_history[i], i + 1 == w_history.size());
}

} // namespace playerengine
