// Live-view benchmark (run by hand, not a test): 64 windows of a private Xvfb show the kCif sub
// streams of 16 emulated devices (4 channels each, 25 fps) through the library's exports. Prints
// the CPU and memory of the whole process and the live latency (capture time stamped by the
// emulator to the frame being shown: median and 99th percentile), next to what libavcodec alone
// costs to decode the same frames, measured in the same run.
//
//   bench_liveview [seconds per phase]
#include "callbacklog.h"
#include "cdeviceinfomanager.h"
#include "cdeviceprobe.h"
#include "cstorethread.h"
#include "cuserdatafolder.h"
#include "cuserinfomanager.h"
#include "kinzo.h"
#include "livebench.h"
#include "ovkclient.h"
#include "testclip.h"
#include "waitfor.h"
#include "xvfbserver.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>
// Xlib's macros come after the other headers.
#include <X11/Xlib.h>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace {

long residentKb()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> value;
            return value;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

// libavcodec alone: CPU seconds per frame, decoding the emulator's clip over and over.
double decodeOnlySecondsPerFrame()
{
    const auto clip = TestClip::get(kWidth, kHeight, kFps);
    if (!clip)
        return 0;
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    ctx->thread_count = 1;
    avcodec_open2(ctx, codec, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    long frames = 0;
    const double start = cpuSeconds();
    for (int pass = 0; pass < 20; ++pass)
        for (const TestClip::Frame& f : clip->frames()) {
            packet->data = const_cast<uint8_t*>(f.data.data());
            packet->size = int(f.data.size());
            avcodec_send_packet(ctx, packet);
            while (avcodec_receive_frame(ctx, frame) == 0)
                ++frames;
        }
    const double spent = cpuSeconds() - start;
    av_frame_free(&frame);
    packet->data = nullptr;
    packet->size = 0;
    av_packet_free(&packet);
    avcodec_free_context(&ctx);
    return frames ? spent / double(frames) : 0;
}

double percentile(std::vector<int64_t> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return double(values[at]);
}

} // namespace

int main(int argc, char** argv)
{
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    // Forked before any thread exists.
    EmulatorChild emulator = startEmulator(liveWindowsConfig());
    if (emulator.pid <= 0 || int(emulator.ports.size()) != kDevices) {
        fprintf(stderr, "the emulator did not start\n");
        return 1;
    }
    QCoreApplication app(argc, argv);
    XvfbServer server;
    Display* display = server.running() ? XOpenDisplay(server.display().c_str()) : nullptr;
    if (!display) {
        fprintf(stderr, "Xvfb did not start\n");
        emulator.stop();
        return 1;
    }
    QTemporaryDir home;
    setenv("ULP_HOME", qPrintable(home.path()), 1);
    CDeviceProbe::setProbe(
        [](const char* host, int) { return std::strncmp(host, "127.", 4) == 0; });
    const QString folder = home.filePath(QStringLiteral("data/users/admin"));
    QDir().mkpath(folder);
    CUserDataFolder::set(folder);
    std::vector<int> ids;
    for (int i = 0; i < kDevices; ++i) {
        OVK_DeviceInfo d;
        std::snprintf(d.Name, sizeof d.Name, "cam%d", i);
        std::strcpy(d.Address, "127.0.0.1");
        std::strcpy(d.Password, "pw");
        d.Port = emulator.ports[size_t(i)];
        CDeviceInfoManager::instance().addDevice(&d);
        ids.push_back(d.ID);
    }
    CStoreThread::instance().stop();
    CUserDataFolder::set(QString());

    CallbackLog log;
    OVK_Client_Init(0, &CallbackLog::record, reinterpret_cast<intptr_t>(&log));
    OVK_Client_UserLogin(CUserInfoManager::kAdminName, CUserInfoManager::kAdminPasswordDefault,
                         OVK_PLATFORM_LOCAL, nullptr);
    auto count = [&](int type, int subType, int a5) {
        size_t n = 0;
        for (size_t i = 0; i < log.size(); ++i) {
            const OVK_ClientMessage m = log.at(i).message;
            n += m.type == type && m.subType == subType && (a5 < 0 || m.a5 == a5);
        }
        return n;
    };
    if (!waitFor([&] { return count(OVK_MSG_DEVICE, 3, 1) >= size_t(kDevices); }, 30000)) {
        fprintf(stderr, "devices did not log in\n");
        return 1;
    }

    const double idleCpuStart = cpuSeconds();
    const long idleRss = residentKb();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const double idleCores = cpuSeconds() - idleCpuStart;

    // 64 windows of 160 x 128 fill the screen; the kCif pictures are scaled into them.
    std::vector<Window> windows;
    for (int i = 0; i < kWindows; ++i) {
        const Window w = XCreateSimpleWindow(display, DefaultRootWindow(display), (i % 8) * 160,
                                             (i / 8) * 128, 160, 128, 0, 0, 0);
        XMapWindow(display, w);
        windows.push_back(w);
        OVK_Client_CreatePlayWindow(i, intptr_t(w), 0);
    }
    XSync(display, False);
    for (int i = 0; i < kWindows; ++i)
        OVK_Client_StartPreview(ids[size_t(i / kChannels)], i, i % kChannels, 1);
    if (!waitFor([&] { return count(OVK_MSG_VIDEO, 0, -1) >= size_t(kWindows); }, 30000)) {
        fprintf(stderr, "only %zu of %d windows opened\n", count(OVK_MSG_VIDEO, 0, -1), kWindows);
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));

    // Phase 1: the cost of 64 live windows, nothing else running.
    const double cpuStart = cpuSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double liveCores = (cpuSeconds() - cpuStart) / wall;
    const long liveRss = residentKb();

    // Phase 2: latency, by watching the capture time of the frame each port shows.
    std::vector<int64_t> latencies;
    std::vector<long long> shown(kWindows, 0);
    const auto latencyEnd = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < latencyEnd) {
        for (int port = 0; port < kWindows; ++port) {
            const long long captured = KINZO_PLAY_GetPlayedAbsTime(port);
            if (captured != shown[size_t(port)]) {
                if (shown[size_t(port)] != 0)
                    latencies.push_back(wallMs() - captured);
                shown[size_t(port)] = captured;
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }

    for (int i = 0; i < kWindows; ++i)
        OVK_Client_StopPreviewByWnd(i);
    waitFor([&] { return count(OVK_MSG_VIDEO, 1, -1) >= size_t(kWindows); }, 10000);
    OVK_Client_UnInit();
    emulator.stop();

    const double decodeSeconds = decodeOnlySecondsPerFrame();
    const double decodeCores = decodeSeconds * kFps * kWindows;
    printf("64 live windows, kCif %dx%d at %d fps, drawn into 160x128 windows on Xvfb\n", kWidth,
           kHeight, kFps);
    printf("process CPU: %.2f cores (%.3f per window); library idle before: %.3f cores\n",
           liveCores, liveCores / kWindows, idleCores);
    printf("memory: RSS %ld kB with 64 windows, %ld kB before (%.0f kB per window)\n", liveRss,
           idleRss, double(liveRss - idleRss) / kWindows);
    printf("live latency, capture to shown: median %.0f ms, p99 %.0f ms over %zu frames "
           "(polled every 0.5 ms; %.1f frames/s per window seen)\n",
           percentile(latencies, 0.5), percentile(latencies, 0.99), latencies.size(),
           double(latencies.size()) / seconds / kWindows);
    printf("libavcodec decode only, same frames: %.3f ms per frame = %.2f cores for 64 x %d fps\n",
           decodeSeconds * 1000, decodeCores, kFps);
    printf("ratio library / decode only: %.2f\n", decodeCores > 0 ? liveCores / decodeCores : 0.0);
    XCloseDisplay(display);
    return 0;
}
