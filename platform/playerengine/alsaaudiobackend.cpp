#include "alsaaudiobackend.h"

#include "streamframe.h"

#include <alsa/asoundlib.h>
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
}

namespace playerengine {

namespace {

constexpr unsigned kSampleRate = 8000;
// Latency asked of the device: short enough for talk, long enough not to stutter.
constexpr unsigned kOutputLatencyUs = 100000;
constexpr unsigned kCaptureLatencyUs = 100000;
// Samples the writer hands to the device at once (40 ms).
constexpr size_t kWriteChunk = 320;
// Decoded samples waiting for the device; older ones are dropped beyond this (250 ms), so a
// source a little faster than the device does not build up delay.
constexpr size_t kMaxPending = kSampleRate / 4;
// How long the capture thread waits for data before it looks at its stop flag.
constexpr int kCaptureWaitMs = 50;
// Falling this far behind the microphone's pace (a stalled device) starts the pace anew instead
// of handing the backlog on in a burst.
constexpr auto kMaxCaptureLag = std::chrono::milliseconds(500);

std::mutex settingsMutex;
std::string playbackName = "default";
std::string captureName = "default";

// ALSA prints its errors to stderr by default; a machine without sound is not an error here.
void silentAlsaErrors(const char*, int, const char*, int, const char*, ...) {}

void installSilentHandler()
{
    static std::once_flag once;
    std::call_once(once, [] { snd_lib_error_set_handler(&silentAlsaErrors); });
}

snd_pcm_t* openPcm(const std::string& name, snd_pcm_stream_t stream, int mode, unsigned rate,
                   unsigned latencyUs)
{
    installSilentHandler();
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, name.c_str(), stream, mode) < 0)
        return nullptr;
    if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1, rate, 1,
                           latencyUs) < 0) {
        snd_pcm_close(pcm);
        return nullptr;
    }
    return pcm;
}

AVCodecContext* openDecoder(AVCodecID id)
{
    const AVCodec* codec = avcodec_find_decoder(id);
    if (!codec)
        return nullptr;
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    if (!ctx)
        return nullptr;
    ctx->sample_rate = kSampleRate;
    av_channel_layout_default(&ctx->ch_layout, 1);
    if (avcodec_open2(ctx, codec, nullptr) < 0)
        avcodec_free_context(&ctx);
    return ctx;
}

} // namespace

void setAlsaDevices(const char* playback, const char* capture)
{
    std::lock_guard lock(settingsMutex);
    playbackName = playback && *playback ? playback : "default";
    captureName = capture && *capture ? capture : "default";
}

std::string alsaPlaybackDevice()
{
    std::lock_guard lock(settingsMutex);
    return playbackName;
}

std::string alsaCaptureDevice()
{
    std::lock_guard lock(settingsMutex);
    return captureName;
}

AlsaAudioBackend::AlsaAudioBackend()
    : m_alaw(openDecoder(AV_CODEC_ID_PCM_ALAW)), m_mulaw(openDecoder(AV_CODEC_ID_PCM_MULAW)),
      m_packet(av_packet_alloc()), m_frame(av_frame_alloc())
{}

AlsaAudioBackend::~AlsaAudioBackend()
{
    stopCapture();
    closeOutput();
    avcodec_free_context(&m_alaw);
    avcodec_free_context(&m_mulaw);
    av_packet_free(&m_packet);
    av_frame_free(&m_frame);
}

bool AlsaAudioBackend::openOutput()
{
    closeOutput();
    snd_pcm_t* pcm =
        openPcm(alsaPlaybackDevice(), SND_PCM_STREAM_PLAYBACK, 0, kSampleRate, kOutputLatencyUs);
    if (!pcm)
        return false;
    std::lock_guard lock(m_outMutex);
    m_out = pcm;
    m_outStop = false;
    m_pending.clear();
    m_writer = std::thread(&AlsaAudioBackend::writerLoop, this, pcm);
    return true;
}

void AlsaAudioBackend::closeOutput()
{
    snd_pcm_t* pcm;
    {
        std::lock_guard lock(m_outMutex);
        pcm = m_out;
        m_out = nullptr;
        m_outStop = true;
        m_pending.clear();
    }
    m_outWake.notify_all();
    if (m_writer.joinable())
        m_writer.join();
    if (pcm) {
        snd_pcm_drop(pcm);
        snd_pcm_close(pcm);
    }
}

void AlsaAudioBackend::writeOutput(int codec, const uint8_t* data, size_t size)
{
    std::unique_lock lock(m_outMutex);
    if (!m_out || !data || size == 0)
        return;
    if (!decode(codec, data, size, &m_decoded))
        return;
    m_pending.insert(m_pending.end(), m_decoded.begin(), m_decoded.end());
    while (m_pending.size() > kMaxPending)
        m_pending.pop_front();
    lock.unlock();
    m_outWake.notify_one();
}

void AlsaAudioBackend::setOutputVolume(int volume)
{
    m_volume = volume < 0 ? 0 : (volume > 0xffff ? 0xffff : volume);
}

bool AlsaAudioBackend::decode(int codec, const uint8_t* data, size_t size,
                              std::vector<int16_t>* out)
{
    out->clear();
    AVCodecContext* ctx = codec == STREAM_CODEC_G711A   ? m_alaw
                          : codec == STREAM_CODEC_G711U ? m_mulaw
                                                        : nullptr;
    if (!ctx || !m_packet || !m_frame)
        return false;
    m_packet->data = const_cast<uint8_t*>(data);
    m_packet->size = int(size);
    const int sent = avcodec_send_packet(ctx, m_packet);
    m_packet->data = nullptr;
    m_packet->size = 0;
    if (sent < 0)
        return false;
    while (avcodec_receive_frame(ctx, m_frame) == 0) {
        if (m_frame->format == AV_SAMPLE_FMT_S16) {
            const auto* samples = reinterpret_cast<const int16_t*>(m_frame->data[0]);
            out->insert(out->end(), samples, samples + m_frame->nb_samples);
        }
        av_frame_unref(m_frame);
    }
    return !out->empty();
}

void AlsaAudioBackend::writerLoop(snd_pcm_t* pcm)
{
    std::vector<int16_t> chunk;
    for (;;) {
        {
            std::unique_lock lock(m_outMutex);
            m_outWake.wait(lock, [&] { return m_outStop || !m_pending.empty(); });
            if (m_outStop)
                return;
            const size_t n = std::min(kWriteChunk, m_pending.size());
            chunk.assign(m_pending.begin(), m_pending.begin() + long(n));
            m_pending.erase(m_pending.begin(), m_pending.begin() + long(n));
        }
        // Scaled here, so a new volume is heard as soon as the device's own buffer has played.
        const int volume = m_volume.load();
        for (int16_t& sample : chunk)
            sample = int16_t(int32_t(sample) * volume / 0xffff);
        size_t done = 0;
        while (done < chunk.size()) {
            snd_pcm_sframes_t n = snd_pcm_writei(pcm, chunk.data() + done, chunk.size() - done);
            if (n < 0)
                n = snd_pcm_recover(pcm, int(n), 1);
            if (n < 0)
                break; // the device is gone: this chunk is lost, the next one tries again
            done += size_t(n);
        }
    }
}

bool AlsaAudioBackend::startCapture(MicCallback callback, int bitsPerSample, int sampleRate,
                                    int frameBytes)
{
    if (!callback || bitsPerSample != 16 || sampleRate <= 0 || frameBytes <= 0 || frameBytes % 2)
        return false;
    std::lock_guard lock(m_captureMutex);
    // A second start replaces the first capture.
    endCapture();
    snd_pcm_t* pcm = openPcm(alsaCaptureDevice(), SND_PCM_STREAM_CAPTURE, SND_PCM_NONBLOCK,
                             unsigned(sampleRate), kCaptureLatencyUs);
    if (!pcm)
        return false;
    if (snd_pcm_start(pcm) < 0) {
        snd_pcm_close(pcm);
        return false;
    }
    m_captureStop = false;
    m_reader = std::thread(&AlsaAudioBackend::readerLoop, this, pcm, std::move(callback),
                           frameBytes, sampleRate);
    return true;
}

void AlsaAudioBackend::stopCapture()
{
    std::lock_guard lock(m_captureMutex);
    endCapture();
}

void AlsaAudioBackend::endCapture()
{
    {
        std::lock_guard lock(m_captureWaitMutex);
        m_captureStop = true;
    }
    m_captureWake.notify_all();
    if (m_reader.joinable())
        m_reader.join();
}

void AlsaAudioBackend::readerLoop(snd_pcm_t* pcm, MicCallback callback, int frameBytes,
                                  int sampleRate)
{
    using Clock = std::chrono::steady_clock;
    std::vector<uint8_t> block(static_cast<size_t>(frameBytes));
    const snd_pcm_uframes_t blockFrames = snd_pcm_uframes_t(frameBytes / 2);
    // Blocks go on at the microphone's real pace whatever the device does: one that never
    // blocks (the "null" device) would otherwise be read as fast as the processor goes.
    const auto blockTime = std::chrono::microseconds(int64_t(blockFrames) * 1000000 / sampleRate);
    Clock::time_point due = Clock::now() + blockTime;
    snd_pcm_uframes_t filled = 0;
    while (!m_captureStop) {
        snd_pcm_wait(pcm, kCaptureWaitMs);
        snd_pcm_sframes_t n = snd_pcm_readi(pcm, block.data() + filled * 2, blockFrames - filled);
        if (n == -EAGAIN)
            continue;
        if (n < 0) {
            if (snd_pcm_recover(pcm, int(n), 1) < 0 || snd_pcm_start(pcm) < 0)
                break; // the device is gone; capture ends
            continue;
        }
        filled += snd_pcm_uframes_t(n);
        if (filled < blockFrames)
            continue;
        filled = 0;
        {
            std::unique_lock lock(m_captureWaitMutex);
            if (m_captureWake.wait_until(lock, due, [&] { return m_captureStop.load(); }))
                break;
        }
        const auto now = Clock::now();
        due = now - due > kMaxCaptureLag ? now + blockTime : due + blockTime;
        callback(block.data(), block.size());
    }
    snd_pcm_drop(pcm);
    snd_pcm_close(pcm);
}

} // namespace playerengine
