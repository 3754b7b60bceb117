// Live-view benchmark (run by hand, not a test): 4, 16, 64 and 256 windows of 160 x 128 on a
// private Xvfb show the kCif sub streams of emulated 4-channel devices (25 fps) through the
// library's exports, one window count after the other in one run. For each count it prints the
// CPU of the client and the X server together per stream, next to what libavcodec alone costs to
// decode the same frames with one decoder and with as many decoders as windows in turn (measured
// in the same run), the memory over the idle client next to that of the bare decoders, threads,
// context switches per picture and the live latency (capture time stamped by the emulator to the
// picture handed to the window: median and 99th percentile).
//
//   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build/bench --target bench_liveview
//   build/bench/bin/bench_liveview [seconds per phase] [window counts ...]
#include "callbacklog.h"
#include "cdeviceinfomanager.h"
#include "cdeviceprobe.h"
#include "cstorethread.h"
#include "cuserdatafolder.h"
#include "cuserinfomanager.h"
#include "kinzo.h"
#include "livebench.h"
#include "ovkclient.h"
#include "processcpu.h"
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
#include <dirent.h>
#include <fstream>
#include <thread>
#include <vector>
// Xlib's macros come after the other headers.
#include <X11/Xlib.h>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace {

constexpr int kMostWindows = 256;
constexpr int kColumns = 16;
constexpr int kWindowW = 160;
constexpr int kWindowH = 128;
constexpr int kStream = 1; // the sub stream
constexpr int kWaitMs = 60000;
constexpr double kDecodeOnlySeconds = 3;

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

int threads()
{
    int n = 0;
    if (DIR* dir = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(dir))
            n += entry->d_name[0] != '.';
        closedir(dir);
    }
    return n;
}

long contextSwitches()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_nvcsw + usage.ru_nivcsw;
}

// libavcodec alone: CPU seconds per frame, decoding the emulator's clip over and over with the
// given number of decoders in turn, each frame of the clip through every decoder. One decoder
// keeps its state in the caches; many show what decoding that many streams costs by itself.
double decodeOnlySecondsPerFrame(int decoders)
{
    const auto clip = TestClip::get(kWidth, kHeight, kFps);
    if (!clip)
        return 0;
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
    std::vector<AVCodecContext*> contexts;
    for (int i = 0; i < decoders; ++i) {
        AVCodecContext* ctx = avcodec_alloc_context3(codec);
        ctx->thread_count = 1;
        avcodec_open2(ctx, codec, nullptr);
        contexts.push_back(ctx);
    }
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    long frames = 0;
    const double start = cpuSeconds();
    // Long enough for the clock's tick and the machine's moods to even out.
    while (cpuSeconds() - start < kDecodeOnlySeconds)
        for (const TestClip::Frame& f : clip->frames())
            for (AVCodecContext* ctx : contexts) {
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
    for (AVCodecContext*& ctx : contexts)
        avcodec_free_context(&ctx);
    return frames ? spent / double(frames) : 0;
}

// libavcodec alone: resident memory per decoder, of decoders that each decoded the clip once.
double decodeOnlyKbPerStream(int decoders)
{
    const auto clip = TestClip::get(kWidth, kHeight, kFps);
    if (!clip)
        return 0;
    const long before = residentKb();
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
    std::vector<AVCodecContext*> contexts;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    for (int i = 0; i < decoders; ++i) {
        AVCodecContext* ctx = avcodec_alloc_context3(codec);
        ctx->thread_count = 1;
        avcodec_open2(ctx, codec, nullptr);
        for (const TestClip::Frame& f : clip->frames()) {
            packet->data = const_cast<uint8_t*>(f.data.data());
            packet->size = int(f.data.size());
            avcodec_send_packet(ctx, packet);
            while (avcodec_receive_frame(ctx, frame) == 0)
                av_frame_unref(frame);
        }
        contexts.push_back(ctx);
    }
    const long after = residentKb();
    for (AVCodecContext*& ctx : contexts)
        avcodec_free_context(&ctx);
    av_frame_free(&frame);
    packet->data = nullptr;
    packet->size = 0;
    av_packet_free(&packet);
    return double(after - before) / decoders;
}

double percentile(std::vector<int64_t> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return double(values[at]);
}

struct Row
{
    int windows = 0;
    int opened = 0;
    double cores = 0;       // client and X server together
    double clientCores = 0; // the client alone
    long rssKb = 0;
    int threads = 0;
    double switchesPerPicture = 0;
    double picturesPerSecond = 0; // per window
    double latencyMedian = 0;
    double latencyP99 = 0;
};

// The library with every emulated device logged in, and the windows it draws into.
class Client
{
public:
    Client(const EmulatorChild& emulator, Display* display, pid_t server) : m_server(server)
    {
        setenv("ULP_HOME", qPrintable(m_home.path()), 1);
        CDeviceProbe::setProbe(
            [](const char* host, int) { return std::strncmp(host, "127.", 4) == 0; });
        const QString folder = m_home.filePath(QStringLiteral("data/users/admin"));
        QDir().mkpath(folder);
        CUserDataFolder::set(folder);
        for (size_t i = 0; i < emulator.ports.size(); ++i) {
            OVK_DeviceInfo d;
            std::snprintf(d.Name, sizeof d.Name, "cam%zu", i);
            std::strcpy(d.Address, "127.0.0.1");
            std::strcpy(d.Password, "pw");
            d.Port = emulator.ports[i];
            CDeviceInfoManager::instance().addDevice(&d);
            m_ids.push_back(d.ID);
        }
        CStoreThread::instance().stop();
        CUserDataFolder::set(QString());
        OVK_Client_Init(0, &CallbackLog::record, reinterpret_cast<intptr_t>(&m_log));
        OVK_Client_UserLogin(CUserInfoManager::kAdminName, CUserInfoManager::kAdminPasswordDefault,
                             OVK_PLATFORM_LOCAL, nullptr);
        for (int i = 0; i < kMostWindows; ++i) {
            const Window w =
                XCreateSimpleWindow(display, DefaultRootWindow(display), (i % kColumns) * kWindowW,
                                    (i / kColumns) * kWindowH, kWindowW, kWindowH, 0, 0, 0);
            XMapWindow(display, w);
            OVK_Client_CreatePlayWindow(i, intptr_t(w), 0);
        }
        XSync(display, False);
    }
    ~Client() { OVK_Client_UnInit(); }

    bool loggedIn()
    {
        return waitFor([&] { return count(OVK_MSG_DEVICE, 3, 1) >= m_ids.size(); }, kWaitMs);
    }

    // Client and X server cores, resident memory and threads of the client with nothing open.
    Row idle(int seconds)
    {
        Row row;
        const double clientStart = cpuSeconds();
        const double serverStart = processCpuSeconds(m_server);
        const long switchesStart = contextSwitches();
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        row.clientCores = (cpuSeconds() - clientStart) / seconds;
        row.cores = row.clientCores + (processCpuSeconds(m_server) - serverStart) / seconds;
        m_idleSwitchesPerSecond = double(contextSwitches() - switchesStart) / seconds;
        row.rssKb = residentKb();
        row.threads = threads();
        return row;
    }

    Row measure(int windows, int seconds)
    {
        Row row;
        row.windows = windows;
        const size_t opened = count(OVK_MSG_VIDEO, 0, -1);
        const size_t closed = count(OVK_MSG_VIDEO, 1, -1);
        for (int i = 0; i < windows; ++i)
            OVK_Client_StartPreview(m_ids[size_t(i / kChannels)], i, i % kChannels, kStream);
        waitFor([&] { return count(OVK_MSG_VIDEO, 0, -1) - opened >= size_t(windows); }, kWaitMs);
        row.opened = int(count(OVK_MSG_VIDEO, 0, -1) - opened);
        std::this_thread::sleep_for(std::chrono::seconds(2));
        if (row.opened == windows) {
            cost(row, seconds);
            latency(row, seconds);
        }
        for (int i = 0; i < windows; ++i)
            OVK_Client_StopPreviewByWnd(i);
        waitFor([&] { return count(OVK_MSG_VIDEO, 1, -1) - closed >= size_t(row.opened); },
                kWaitMs);
        return row;
    }

private:
    size_t count(int type, int subType, int a5)
    {
        size_t n = 0;
        for (size_t i = 0; i < m_log.size(); ++i) {
            const OVK_ClientMessage m = m_log.at(i).message;
            n += m.type == type && m.subType == subType && (a5 < 0 || m.a5 == a5);
        }
        return n;
    }

    // Nothing else running in the process: CPU, memory, threads and context switches.
    void cost(Row& row, int seconds)
    {
        const double clientStart = cpuSeconds();
        const double serverStart = processCpuSeconds(m_server);
        const long switchesStart = contextSwitches();
        const auto wallStart = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        row.clientCores = (cpuSeconds() - clientStart) / wall;
        row.cores = row.clientCores + (processCpuSeconds(m_server) - serverStart) / wall;
        row.rssKb = residentKb();
        row.threads = threads();
        m_switchesPerSecond = double(contextSwitches() - switchesStart) / wall;
    }

    // The capture time of the picture each window shows, polled every 0.5 ms: latency, and the
    // pictures a second that the context switches of the cost phase are divided by.
    void latency(Row& row, int seconds)
    {
        std::vector<int64_t> latencies;
        std::vector<long long> shown(size_t(row.windows), 0);
        const auto start = std::chrono::steady_clock::now();
        const auto end = start + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < end) {
            for (int port = 0; port < row.windows; ++port) {
                const long long captured = KINZO_PLAY_GetPlayedAbsTime(port);
                if (captured != shown[size_t(port)]) {
                    if (shown[size_t(port)] != 0)
                        latencies.push_back(wallMs() - captured);
                    shown[size_t(port)] = captured;
                }
            }
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        row.picturesPerSecond = double(latencies.size()) / wall / row.windows;
        row.latencyMedian = percentile(latencies, 0.5);
        row.latencyP99 = percentile(latencies, 0.99);
        const double pictures = row.picturesPerSecond * row.windows;
        row.switchesPerPicture =
            pictures > 0 ? (m_switchesPerSecond - m_idleSwitchesPerSecond) / pictures : 0;
    }

    QTemporaryDir m_home;
    CallbackLog m_log;
    std::vector<int> m_ids;
    pid_t m_server;
    double m_switchesPerSecond = 0;
    double m_idleSwitchesPerSecond = 0;
};

std::vector<int> windowCounts(int argc, char** argv)
{
    std::vector<int> counts;
    for (int i = 2; i < argc; ++i)
        counts.push_back(std::clamp(std::atoi(argv[i]), 1, kMostWindows));
    if (counts.empty())
        counts = {4, 16, 64, 256};
    return counts;
}

} // namespace

int main(int argc, char** argv)
{
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const std::vector<int> counts = windowCounts(argc, argv);
    const int most = *std::max_element(counts.begin(), counts.end());
    // Forked before any thread exists.
    EmulatorChild emulator = startEmulator(liveWindowsConfig((most + kChannels - 1) / kChannels));
    if (emulator.pid <= 0 || int(emulator.ports.size()) * kChannels < most) {
        fprintf(stderr, "the emulator did not start\n");
        return 1;
    }
    QCoreApplication app(argc, argv);
    XvfbServer server(std::to_string(kColumns * kWindowW) + "x" +
                      std::to_string(kMostWindows / kColumns * kWindowH) + "x24");
    Display* display = server.running() ? XOpenDisplay(server.display().c_str()) : nullptr;
    if (!display) {
        fprintf(stderr, "Xvfb did not start\n");
        emulator.stop();
        return 1;
    }
    std::vector<Row> rows;
    Row idle;
    {
        Client client(emulator, display, server.pid());
        if (!client.loggedIn()) {
            fprintf(stderr, "devices did not log in\n");
            emulator.stop();
            return 1;
        }
        idle = client.idle(2);
        for (int windows : counts)
            rows.push_back(client.measure(windows, seconds));
    }
    emulator.stop();
    XCloseDisplay(display);

    const double decodePerStream = decodeOnlySecondsPerFrame(1) * kFps;
    const double decodeKb = decodeOnlyKbPerStream(64);
    printf("kCif %dx%d at %d fps into %dx%d windows on Xvfb, %d s a phase; cores are client "
           "plus X server\n",
           kWidth, kHeight, kFps, kWindowW, kWindowH, seconds);
    printf("idle (devices logged in, no window playing): %.3f cores, RSS %ld kB, %d threads\n",
           idle.cores, idle.rssKb, idle.threads);
    printf("libavcodec decode only, same frames, same run: one decoder %.4f cores per stream; "
           "%.0f kB per decoder\n\n",
           decodePerStream, decodeKb);
    printf("windows  cores/stream  (client)  decode-only  ratio  in turn  ratio  vs first  "
           "memory over idle  decoders alone  threads  switches/picture  pictures/s  latency "
           "median  p99\n");
    const Row* first = nullptr;
    for (const Row& row : rows) {
        if (row.opened != row.windows) {
            printf("%7d  only %d windows opened\n", row.windows, row.opened);
            continue;
        }
        const double perStream = (row.cores - idle.cores) / row.windows;
        const double inTurn = decodeOnlySecondsPerFrame(row.windows) * kFps;
        if (!first)
            first = &row;
        const double firstPerStream = (first->cores - idle.cores) / first->windows;
        printf("%7d  %12.4f  %8.4f  %11.4f  %5.2f  %7.4f  %5.2f  %8.2f  %13.1f MB  %11.1f MB  "
               "%7d  %16.2f  %10.1f  %11.0f ms  %3.0f ms\n",
               row.windows, perStream, (row.clientCores - idle.clientCores) / row.windows,
               decodePerStream, decodePerStream > 0 ? perStream / decodePerStream : 0.0, inTurn,
               inTurn > 0 ? perStream / inTurn : 0.0,
               firstPerStream > 0 ? perStream / firstPerStream : 0.0,
               double(row.rssKb - idle.rssKb) / 1024, decodeKb * row.windows / 1024, row.threads,
               row.switchesPerPicture, row.picturesPerSecond, row.latencyMedian, row.latencyP99);
    }
    printf("\ncores, memory and switches are counted over the idle client's; ratio: cores per "
           "stream over decode-only of one decoder, then over decode-only of as many decoders "
           "as windows in turn; vs first: cores per stream over the first row's (1.00 when the "
           "cost is linear in the window count); decoders alone: the memory of as many bare "
           "decoders as windows\n");
    return 0;
}
