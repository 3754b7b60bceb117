// Player benchmark (run by hand, not a test): N live streams of CIF or 1080p H.264 at 25 fps
// decoded and drawn into N windows of a private Xvfb, against libavcodec decoding the same
// frames alone in the same run. Prints CPU per stream (in cores) and the ratio, and the picture
// step alone (decoded picture to window pixels) per picture size and window size.
//
//   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build/bench --target player_bench && build/bench/bin/player_bench
#include "clipmaker.h"
#include "picturescaler.h"
#include "playerengine.h"
#include "xvfbserver.h"

#include <benchmark/benchmark.h>
// Xlib's macros come after the other headers.
#include <X11/Xlib.h>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

using namespace playerengine;

namespace {

constexpr int kFps = 25;
constexpr auto kRunTime = std::chrono::seconds(6);

struct Kind
{
    const char* name;
    int width, height;    // picture
    int windowW, windowH; // window it is drawn into
};

constexpr Kind kCif{"CIF", 352, 288, 352, 288};
constexpr Kind kHd{"1080p", 1920, 1080, 640, 360};
// The live-view grid: 64 windows of 160 x 128 fill the screen.
constexpr Kind kCifGrid{"CIF in the grid", 352, 288, 160, 128};

const std::vector<ClipFrame>& clipOf(const Kind& kind)
{
    static const auto cif =
        makeClip({STREAM_CODEC_H264, kCif.width, kCif.height, 50, 25, 25, 1700000000000, true});
    static const auto hd =
        makeClip({STREAM_CODEC_H264, kHd.width, kHd.height, 50, 25, 25, 1700000000000, true});
    return kind.width == kCif.width ? cif : hd;
}

double processCpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

// Context switches of all the process's threads so far, voluntary or not.
long contextSwitches()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_nvcsw + u.ru_nivcsw;
}

// Threads of the process now.
int threadCount()
{
    FILE* f = fopen("/proc/self/status", "r");
    if (!f)
        return 0;
    char line[256];
    int threads = 0;
    while (fgets(line, sizeof line, f))
        if (sscanf(line, "Threads: %d", &threads) == 1)
            break;
    fclose(f);
    return threads;
}

// CPU seconds the X server has used so far.
double serverCpuSeconds(pid_t pid)
{
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/stat", pid);
    FILE* f = fopen(path, "r");
    if (!f)
        return 0;
    unsigned long utime = 0, stime = 0;
    // Fields 14 and 15 (user and system ticks); the name in field 2 has no spaces here.
    [[maybe_unused]] int n =
        fscanf(f, "%*d %*s %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime);
    fclose(f);
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// libavcodec alone: CPU seconds per frame over a few passes of the clip.
double decodeOnlySecondsPerFrame(const std::vector<ClipFrame>& clip)
{
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    ctx->thread_count = 1;
    avcodec_open2(ctx, codec, nullptr);
    AVPacket* pkt = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    const int passes = clip.front().header.payloadSize > 100000 ? 4 : 40;
    const double start = threadCpuSeconds();
    int frames = 0;
    for (int pass = 0; pass < passes; ++pass)
        for (const ClipFrame& f : clip) {
            av_new_packet(pkt, static_cast<int>(f.payload.size()));
            memcpy(pkt->data, f.payload.data(), f.payload.size());
            avcodec_send_packet(ctx, pkt);
            av_packet_unref(pkt);
            while (avcodec_receive_frame(ctx, frame) == 0) {
                ++frames;
                av_frame_unref(frame);
            }
        }
    const double spent = threadCpuSeconds() - start;
    av_frame_free(&frame);
    av_packet_free(&pkt);
    avcodec_free_context(&ctx);
    return spent / frames;
}

struct Phase
{
    double clientCores = 0; // the player's process
    double serverCores = 0; // the X server
    double fps = 0;         // pictures decoded per second and stream
    double drawn = 0;       // pictures drawn per second and stream
    double switches = 0;    // context switches per picture decoded
    int threads = 0;        // threads of the process while the streams play
};

// Streams fed one frame each 40 ms like live streams, measured after a second of start.
Phase measure(const std::vector<ClipFrame>& clip, int streams, const std::vector<Window>& windows,
              pid_t server)
{
    auto engine = std::make_unique<PlayerEngine>();
    for (int i = 0; i < streams; ++i) {
        engine->openStream(i, 8 * 1024 * 1024);
        engine->play(i, windows.empty() ? 0 : windows[i]);
    }
    std::atomic<bool> stop{false};
    std::thread feeder([&] {
        auto next = std::chrono::steady_clock::now();
        for (int64_t n = 0; !stop; ++n) {
            ClipFrame f = clip[n % clip.size()];
            f.header.captureMs = 1700000000000 + n * 1000 / kFps;
            const auto bytes = f.bytes();
            for (int i = 0; i < streams; ++i)
                engine->inputData(i, bytes.data(), bytes.size());
            next += std::chrono::milliseconds(1000 / kFps);
            std::this_thread::sleep_until(next);
        }
    });
    auto totals = [&](int64_t PortStats::*field) {
        int64_t sum = 0;
        for (int i = 0; i < streams; ++i)
            sum += engine->stats(i).*field;
        return sum;
    };
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const double cpu0 = processCpuSeconds();
    const double server0 = serverCpuSeconds(server);
    const int64_t decoded0 = totals(&PortStats::framesDecoded);
    const int64_t drawn0 = totals(&PortStats::framesDrawn);
    const long switches0 = contextSwitches();
    const auto t0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(kRunTime);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    Phase phase;
    phase.clientCores = (processCpuSeconds() - cpu0) / wall / streams;
    phase.serverCores = (serverCpuSeconds(server) - server0) / wall / streams;
    phase.fps = static_cast<double>(totals(&PortStats::framesDecoded) - decoded0) / wall / streams;
    phase.drawn = static_cast<double>(totals(&PortStats::framesDrawn) - drawn0) / wall / streams;
    phase.switches =
        static_cast<double>(contextSwitches() - switches0) /
        static_cast<double>(std::max<int64_t>(1, totals(&PortStats::framesDecoded) - decoded0));
    phase.threads = threadCount();
    stop = true;
    feeder.join();
    return phase;
}

void runStreams(benchmark::State& state, const Kind& kind)
{
    const int streams = static_cast<int>(state.range(0));
    const auto& clip = clipOf(kind);
    XvfbServer server;
    Display* display = XOpenDisplay(server.display().c_str());
    if (!display) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    std::vector<Window> windows;
    const int columns = std::max(1, 1280 / kind.windowW);
    const int rows = std::max(1, 1024 / kind.windowH);
    for (int i = 0; i < streams; ++i) {
        const Window w = XCreateSimpleWindow(
            display, DefaultRootWindow(display), (i % columns) * kind.windowW,
            (i / columns % rows) * kind.windowH, kind.windowW, kind.windowH, 0, 0, 0);
        XMapWindow(display, w);
        windows.push_back(w);
    }
    XSync(display, False);

    for (auto _ : state) {
        const double loop = decodeOnlySecondsPerFrame(clip) * kFps;
        const Phase bare = measure(clip, streams, {}, server.pid());
        const Phase drawing = measure(clip, streams, windows, server.pid());
        const double drawCost = drawing.clientCores + drawing.serverCores;
        state.counters["fps"] = drawing.fps;
        state.counters["drawn_fps"] = drawing.drawn;
        state.counters["avcodec_loop"] = loop;
        state.counters["no_window"] = bare.clientCores;
        state.counters["no_window_fps"] = bare.fps;
        state.counters["drawing"] = drawing.clientCores;
        state.counters["xserver"] = drawing.serverCores;
        state.counters["draw_vs_no_window"] = drawCost / bare.clientCores;
        state.counters["draw_vs_avcodec_loop"] = drawCost / loop;
        state.counters["cores_all_streams"] = drawCost * streams;
        state.counters["switches_per_picture"] = drawing.switches;
        state.counters["threads"] = drawing.threads;
    }
    XCloseDisplay(display);
}

void CifStreams(benchmark::State& state)
{
    runStreams(state, kCif);
}

void CifGridStreams(benchmark::State& state)
{
    runStreams(state, kCifGrid);
}

void HdStreams(benchmark::State& state)
{
    runStreams(state, kHd);
}

// One picture of the clip, as the decoder gives it.
AVFrame* decodedPicture(const std::vector<ClipFrame>& clip)
{
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    avcodec_open2(ctx, codec, nullptr);
    AVPacket* pkt = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    for (const ClipFrame& f : clip) {
        av_new_packet(pkt, static_cast<int>(f.payload.size()));
        memcpy(pkt->data, f.payload.data(), f.payload.size());
        avcodec_send_packet(ctx, pkt);
        av_packet_unref(pkt);
        if (avcodec_receive_frame(ctx, frame) == 0)
            break;
    }
    av_packet_free(&pkt);
    avcodec_free_context(&ctx);
    return frame;
}

// The picture step alone: arguments picture width and height, window width and height.
void PictureStep(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0));
    const Kind kind = width == kHd.width ? kHd : kCif;
    AVFrame* picture = decodedPicture(clipOf(kind));
    const int windowW = static_cast<int>(state.range(2));
    const int windowH = static_cast<int>(state.range(3));
    std::vector<uint8_t> pixels(static_cast<size_t>(windowW) * windowH * 4);
    PictureScaler scaler;
    for (auto _ : state)
        if (!scaler.convert(picture, nullptr, Color{}, pixels.data(), windowW * 4, windowW, windowH,
                            AV_PIX_FMT_BGRA))
            state.SkipWithError("the picture was not converted");
    av_frame_free(&picture);
}

} // namespace

BENCHMARK(PictureStep)
    ->Args({352, 288, 160, 128})
    ->Args({352, 288, 352, 288})
    ->Args({352, 288, 704, 576})
    ->Args({1920, 1080, 640, 360})
    ->Args({1920, 1080, 1280, 720})
    ->Unit(benchmark::kMicrosecond);

// Argument: streams. Counters are cores per stream unless named otherwise: avcodec_loop is
// libavcodec decoding the same frames in a loop, no_window the player decoding without drawing
// (no_window_fps its pictures per second and stream), drawing and xserver the player and the X
// server while drawing into the windows. While drawing: switches_per_picture is the process's
// context switches per picture decoded, threads its threads.
BENCHMARK(CifStreams)->Arg(16)->Arg(64)->Iterations(1)->UseRealTime();
BENCHMARK(CifGridStreams)->Arg(64)->Arg(256)->Iterations(1)->UseRealTime();
BENCHMARK(HdStreams)->Arg(4)->Arg(8)->Iterations(1)->UseRealTime();

BENCHMARK_MAIN();
