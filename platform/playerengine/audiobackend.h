// Where the engine's sound goes: speaker output for one port at a time and microphone capture.
// Opening output or capture fails cleanly on a machine without a sound device.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace playerengine {

class AudioBackend
{
public:
    using MicCallback = std::function<void(const uint8_t* data, size_t size)>;

    virtual ~AudioBackend() = default;
    virtual bool openOutput() = 0;
    virtual void closeOutput() = 0;
    // G.711 samples of the stream codec given (16 A-law, 17 mu-law), 8000 Hz mono.
    virtual void writeOutput(int codec, const uint8_t* data, size_t size) = 0;
    virtual void setOutputVolume(int volume) = 0;
    virtual bool startCapture(MicCallback callback, int bitsPerSample, int sampleRate,
                              int frameBytes) = 0;
    virtual void stopCapture() = 0;
};

} // namespace playerengine
