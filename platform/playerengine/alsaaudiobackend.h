// Speaker output and microphone capture through ALSA, on the devices the settings name. Stream
// audio is decoded from G.711 with libavcodec, scaled by the volume and handed to a writer
// thread, so a slow sound device never holds up the video of the port that feeds it.
#pragma once

#include "audiobackend.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;
typedef struct _snd_pcm snd_pcm_t;

namespace playerengine {

// The ALSA devices every engine of the process opens; "default" until set.
void setAlsaDevices(const char* playback, const char* capture);
std::string alsaPlaybackDevice();
std::string alsaCaptureDevice();

class AlsaAudioBackend : public AudioBackend
{
public:
    AlsaAudioBackend();
    ~AlsaAudioBackend() override;

    bool openOutput() override;
    void closeOutput() override;
    void writeOutput(int codec, const uint8_t* data, size_t size) override;
    void setOutputVolume(int volume) override;
    bool startCapture(MicCallback callback, int bitsPerSample, int sampleRate,
                      int frameBytes) override;
    void stopCapture() override;

private:
    void writerLoop(snd_pcm_t* pcm);
    void readerLoop(snd_pcm_t* pcm, MicCallback callback, int frameBytes, int sampleRate);
    // Stops the reader and waits for it; m_captureMutex held.
    void endCapture();
    bool decode(int codec, const uint8_t* data, size_t size, std::vector<int16_t>* out);

    std::atomic<int> m_volume{0xffff};

    std::mutex m_outMutex; // guards the output state below and the decoders
    std::condition_variable m_outWake;
    snd_pcm_t* m_out = nullptr;
    bool m_outStop = false;
    std::deque<int16_t> m_pending;
    std::thread m_writer;
    AVCodecContext* m_alaw = nullptr;
    AVCodecContext* m_mulaw = nullptr;
    AVPacket* m_packet = nullptr;
    AVFrame* m_frame = nullptr;
    std::vector<int16_t> m_decoded;

    std::mutex m_captureMutex; // serialises start and stop of capture
    std::atomic<bool> m_captureStop{false};
    std::mutex m_captureWaitMutex; // the reader's wait for its next block's time
    std::condition_variable m_captureWake;
    std::thread m_reader;
};

} // namespace playerengine
