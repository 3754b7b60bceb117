// The player's input: the bytes played as a live or playback stream on one port and, as a
// recording file, opened and played by the file source on another, then played again from a
// position. Nothing is drawn (no window), sound goes to the "null" device, and the engine does
// not wait out capture times, so an input takes only the time its decoding takes.
#include "fuzztarget.h"
#include "mediaseeds.h"

#include <playerengine.h>

extern "C" {
#include <libavutil/log.h>
}

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sys/mman.h>
#include <thread>

namespace {

using playerengine::PlayerEngine;

constexpr int kStreamPort = 0;
constexpr int kFilePort = 1;
constexpr size_t kBuffer = 64 * 1024;
// A port that has not played its input through by then hangs: a fault.
constexpr auto kLimit = std::chrono::seconds(30);

PlayerEngine& engine()
{
    static PlayerEngine instance(playerengine::Pacing::Immediate);
    return instance;
}

template <typename Done> void waitUntil(Done done, const char* what)
{
    const auto deadline = std::chrono::steady_clock::now() + kLimit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            fprintf(stderr, "the player hangs: %s\n", what);
            abort();
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}

bool drained(int port)
{
    const playerengine::PortStats s = engine().stats(port);
    return s.framesPlayed >= s.framesQueued;
}

void setSpeed(int port, int level)
{
    // A port keeps its speed from one opening to the next.
    level -= engine().speedLevel(port);
    for (int i = 0; i < level; ++i)
        engine().fast(port);
    for (int i = 0; i > level; --i)
        engine().slow(port);
}

struct Ends
{
    std::mutex mutex;
    std::condition_variable changed;
    int count = 0;

    void wait(int atLeast)
    {
        std::unique_lock lock(mutex);
        if (!changed.wait_for(lock, kLimit, [&] { return count >= atLeast; })) {
            fprintf(stderr, "the player hangs: a file never ends\n");
            abort();
        }
    }
};

Ends ends;

// The recording file: kept in memory, reached by path.
const std::string& filePath()
{
    static const std::string path = [] {
        const int fd = memfd_create("fuzz-playerinput", 0);
        if (fd < 0)
            abort();
        return "/proc/self/fd/" + std::to_string(fd);
    }();
    return path;
}

void playStream(const uint8_t* data, size_t size, int mode, int speed, bool sound, size_t piece)
{
    PlayerEngine& e = engine();
    e.setStreamMode(kStreamPort, mode);
    e.openStream(kStreamPort, kBuffer);
    setSpeed(kStreamPort, speed);
    if (sound)
        e.playSound(kStreamPort);
    e.startDataRecord(kStreamPort, "/dev/null");
    e.play(kStreamPort, 0);
    for (size_t at = 0; at < size; at += piece) {
        const size_t n = std::min(piece, size - at);
        if (e.inputData(kStreamPort, data + at, n))
            continue;
        // Full: what is queued plays out, then the piece fits or the stream is given up.
        waitUntil([] { return drained(kStreamPort); }, "a stream never drains");
        if (!e.inputData(kStreamPort, data + at, n))
            break;
    }
    waitUntil([] { return drained(kStreamPort); }, "a stream never drains");
    e.stopDataRecord(kStreamPort);
    e.closeStream(kStreamPort);
}

void playFile(const uint8_t* data, size_t size, int speed, float position)
{
    FILE* f = fopen(filePath().c_str(), "w");
    if (!f)
        abort();
    fwrite(data, 1, size, f);
    fclose(f);
    PlayerEngine& e = engine();
    if (!e.openFile(kFilePort, filePath().c_str()))
        return;
    int seen;
    {
        std::lock_guard lock(ends.mutex);
        seen = ends.count;
    }
    setSpeed(kFilePort, speed);
    e.play(kFilePort, 0);
    ends.wait(seen + 1);
    if (e.setPosition(kFilePort, position))
        ends.wait(seen + 2);
    e.closeFile(kFilePort);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    PlayerEngine::setAudioDevices("null", "null");
    // The decoder's complaints about damaged pictures are the expected case here.
    av_log_set_level(AV_LOG_QUIET);
    engine().setEndCallback(kFilePort, [](int) {
        std::lock_guard lock(ends.mutex);
        ++ends.count;
        ends.changed.notify_all();
    });
    return 0;
}

// Input: a control byte (bit 0 playback mode, bits 1-3 speed step, bit 4 sound), the piece length
// in 16-byte steps, the position to play the file again from in 255ths, then the stream.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const uint8_t control = data[0];
    const int mode = control & 1 ? playerengine::STREAM_FILE : playerengine::STREAM_REALTIME;
    const int speed = ((control >> 1) & 7) - 4;
    const bool sound = control & 0x10;
    const size_t piece = size_t(data[1]) * 16 + 1;
    const float position = float(data[2]) / 255.0f;
    playStream(data + 3, size - 3, mode, speed, sound, piece);
    playFile(data + 3, size - 3, speed, position);
    return 0;
}

std::vector<std::string> ulpFuzzSeeds()
{
    std::vector<std::string> seeds;
    std::string longer;
    for (const std::string& stream : clipStreams()) {
        seeds.push_back(std::string("\x08\xff\x00", 3) + stream); // live, whole, normal speed
        seeds.push_back(std::string("\x19\x05\x80", 3) + stream); // playback, sound, pieces
        seeds.push_back(std::string("\x0f\x00\xff", 3) + stream); // playback, fast, bytes
        while (!stream.empty() && longer.size() <= kBuffer)
            longer += stream;
    }
    // More than the stream's buffer takes at once and than one window of the file's index.
    seeds.push_back(std::string("\x09\xff\x40", 3) + longer);
    return seeds;
}
