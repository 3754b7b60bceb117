// The player engine behind both player layers: a table of ports, each decoding one stream or one
// file of our stream framing with libavcodec and drawing it into an X11 window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#define PLAYERENGINE_API __attribute__((visibility("default")))

namespace playerengine {

enum Error
{
    ERR_NONE = 0,
    ERR_PORT = 1,          // port number outside the table
    ERR_ORDER = 2,         // call not allowed in the port's state (not open, already open ...)
    ERR_PARAMETER = 3,     // bad argument
    ERR_OPEN_FILE = 4,     // file missing or holding no frame of our framing
    ERR_BUFFER_FULL = 5,   // stream buffer cannot take the data now
    ERR_NO_PICTURE = 6,    // nothing decoded yet
    ERR_WRITE_FILE = 7,    // a picture or record file cannot be written
    ERR_NO_AUDIO = 8,      // no audio device
    ERR_NOT_SUPPORTED = 9, // not possible for this kind of source
    ERR_RESOURCES = 10,    // the system gives no more descriptors or threads
};

// Stream modes: real time shows frames as they come; file-like paces them by capture time.
enum StreamMode
{
    STREAM_REALTIME = 0,
    STREAM_FILE = 1,
};

// Kinds of buffers reset by resetBuffer.
enum BufferKind
{
    BUFFER_SOURCE_VIDEO = 1, // undecoded stream data
    BUFFER_SOURCE_AUDIO = 2,
    BUFFER_DECODED_VIDEO = 3, // decoded pictures waiting to be shown
    BUFFER_DECODED_AUDIO = 4,
};

// How ports pace file-like streams and files by capture time.
enum class Pacing
{
    RealTime,  // each frame waits its capture-time distance from the one before
    Immediate, // frames follow each other at once, paced by the same reckoning (fuzzing)
};

// Colour values 0..128, 64 leaves the picture unchanged.
struct Color
{
    int brightness = 64;
    int contrast = 64;
    int saturation = 64;
    int hue = 64;
};

// A rectangle of the picture in 1/8192 of its width and height (8192 is the picture's right or
// bottom edge whatever its size), right and bottom exclusive.
constexpr int kRegionScale = 8192;
struct Region
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// One picture shown (or decoded, without a window).
struct FrameInfo
{
    int64_t captureMs = 0;
    int width = 0;
    int height = 0;
    bool key = false;
};

// Counters of a port since it was opened.
struct PortStats
{
    int64_t framesQueued = 0;   // whole frames taken from the input
    int64_t framesPlayed = 0;   // frames played through (heard, decoded or dropped), again
                                // when stepped back over
    int64_t framesDecoded = 0;  // pictures out of the decoder
    int64_t framesSkipped = 0;  // frames dropped while waiting for a key frame
    int64_t framesDrawn = 0;    // pictures put into the window
    int64_t bytesDiscarded = 0; // input bytes skipped while looking for a frame header
    int64_t resyncs = 0;        // times the input lost and found the framing again
};

class AudioBackend;
class PlayerPort;

class PLAYERENGINE_API PlayerEngine
{
public:
    static constexpr int MAX_PORTS = 512;

    using EndCallback = std::function<void(int port)>;
    using IndexCallback = std::function<void(int port, bool indexed)>;
    using FrameCallback = std::function<void(int port, const FrameInfo& frame)>;
    using MicCallback = std::function<void(const uint8_t* data, size_t size)>;

    explicit PlayerEngine(Pacing pacing = Pacing::RealTime);
    ~PlayerEngine();
    PlayerEngine(const PlayerEngine&) = delete;
    PlayerEngine& operator=(const PlayerEngine&) = delete;

    bool setStreamMode(int port, int mode);
    bool openStream(int port, size_t bufferSize);
    bool closeStream(int port);
    bool inputData(int port, const uint8_t* data, size_t size);
    // Frames buffered before a stream starts playing (jitter buffer); 0 starts at once.
    bool setStartFrames(int port, int frames);

    bool setIndexCallback(int port, IndexCallback callback);
    bool openFile(int port, const char* path);
    bool closeFile(int port);

    // A null window decodes without drawing. On a port that is already playing a null window
    // resumes it and keeps its window; another window moves the drawing there.
    bool play(int port, unsigned long window);
    bool stop(int port);
    bool pause(int port, bool paused);
    bool fast(int port);
    bool slow(int port);
    // Speed step: 0 normal, +n 2^n times faster, -n 2^n times slower. Closing the file or
    // stream returns the port to normal speed.
    int speedLevel(int port);

    bool setPosition(int port, float position);
    float position(int port);
    // Capture time of the picture shown, -1 before the first one.
    int64_t playedTimeMs(int port);
    bool nextFrame(int port);
    bool prevFrame(int port);
    bool refresh(int port);
    bool resetBuffer(int port, int kind);
    size_t bufferedBytes(int port);

    bool setDisplayRegion(int port, const Region* region, bool enable);
    bool setColor(int port, const Color& color);
    bool color(int port, Color* color);
    bool pictureSize(int port, int* width, int* height);
    bool snapshot(int port, const char* bmpPath);

    bool startDataRecord(int port, const char* path);
    bool stopDataRecord(int port);

    bool setEndCallback(int port, EndCallback callback);
    bool setFrameCallback(int port, FrameCallback callback);

    bool playSound(int port);
    bool stopSound();
    bool setVolume(int port, int volume);
    int volume(int port);
    bool startMicCapture(MicCallback callback, int bitsPerSample, int sampleRate, int frameBytes);
    bool stopMicCapture();
    // The ALSA devices of speaker and microphone for every engine of the process; null or empty
    // names "default". Taken at the next open.
    static void setAudioDevices(const char* playback, const char* capture);
    // Runs the callbacks already due and ends the callback thread every engine of the process
    // shares; the next callback starts it again.
    static void stopCallbackThread();

    int lastError(int port);
    // Records an error found by a layer above (a bad argument of its own call); false.
    bool reject(int port, Error error);
    PortStats stats(int port);

private:
    PlayerPort* portOf(int port);
    void stopSoundOf(int port);
    bool fail(int port, Error error);

    std::unique_ptr<AudioBackend> m_audio;
    std::unique_ptr<std::unique_ptr<PlayerPort>[]> m_ports;
};

} // namespace playerengine
