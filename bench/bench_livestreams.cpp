// Live-stream cost: the devsim program serves 64 live streams at 25 fps to one client through the
// native layer. Prints the CPU of devsim and of the client per stream, against a one-stream
// baseline measured in the same run. Run by hand: bench_livestreams [seconds per phase].
#include "processcpu.h"
#include "streamframe.h"
#include "vantrel.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Sets both the simulated device's channel count and the size of the large run, so that run opens
// each channel once.
constexpr int kChannels = 64;
constexpr int kFps = 25;

// Atomic because onData() adds to them from whichever thread the library calls it on, while
// measure() reads them.
std::atomic<long> gFrames{0};
std::atomic<long> gBadFrames{0};

// Each call counts as one frame, judged by its header alone; nothing is decoded, so the client's
// cost is that of receiving.
void onData(int32_t, int32_t, const uint8_t* data, int32_t length, void*)
{
    StreamFrameHeader h{};
    if (streamFrameReadHeader(data, size_t(length), &h) == STREAM_FRAME_OK)
        ++gFrames;
    else
        ++gBadFrames;
}

// User plus system time of all threads since the process began, so only the difference of two
// readings means anything.
double selfCpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct Devsim
{
    // These defaults mean "not started": main() rejects a pid or port that is not positive.
    pid_t pid = -1;
    int port = 0;
};

// Starts the devsim program on a configuration with one device of 64 channels and reads the
// device's port from its output.
Devsim startDevsim()
{
    // A writable array, since mkstemp() replaces the X's in place and the result is the path
    // handed to devsim.
    char configPath[] = "/tmp/bench_devsimXXXXXX";
    const int fd = mkstemp(configPath);
    const std::string config =
        "{\"fps\":" + std::to_string(kFps) +
        ",\"devices\":[{\"serial\":\"BENCH\",\"analogChannels\":" + std::to_string(kChannels) +
        "}]}";
    if (fd < 0 || write(fd, config.data(), config.size()) != ssize_t(config.size()))
        return {};
    close(fd);
    int out[2];
    if (pipe(out) != 0)
        return {};
    Devsim d;
    d.pid = fork();
    if (d.pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        execl(DEVSIM_PROGRAM, "devsim", configPath, static_cast<char*>(nullptr));
        // Reached only if execl() fails. _exit() skips the exit handlers and stdio buffers
        // inherited from the parent.
        _exit(127);
    }
    // While the parent held this write end, a child that died before printing "ready" would never
    // give end of file, and fgets() would block forever.
    close(out[1]);
    FILE* output = fdopen(out[0], "r");
    char line[256];
    while (output && fgets(line, sizeof line, output)) {
        int device = 0, port = 0;
        if (sscanf(line, "device %d port %d", &device, &port) == 2 && device == 0)
            d.port = port;
        if (strcmp(line, "ready\n") == 0)
            break;
    }
    unlink(configPath);
    return d;
}

struct Sample
{
    int streams;
    double devsimCpu; // share of one core
    double clientCpu;
    double fps; // frames received per second and stream
};

// Opens the streams, then takes CPU and frame counts as differences over one timed wait.
Sample measure(int32_t login, pid_t devsim, int streams, double seconds)
{
    std::vector<int32_t> handles;
    for (int i = 0; i < streams; ++i) {
        const VT_ClientInfo client{i % kChannels, 0, {0, 0, 0}};
        const int32_t h = VT_StartRealPlay(login, &client);
        // A stream that fails to start is left out, so Sample::streams is the number opened, not
        // the number asked for.
        if (h > 0) {
            VT_SetRealDataCallback(h, onData, nullptr);
            handles.push_back(h);
        }
    }
    std::this_thread::sleep_for(std::chrono::seconds(1)); // let the streams settle
    const double devsim0 = processCpuSeconds(devsim);
    const double client0 = selfCpuSeconds();
    const long frames0 = gFrames;
    const auto t0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    // The sleep may overrun, so rates are divided by the time that really passed.
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // For example, 8000 frames in 5 s over 64 streams give 8000 / 5 / 64 = 25 fps. The max()
    // avoids dividing by zero when no stream opened.
    Sample s{int(handles.size()), (processCpuSeconds(devsim) - devsim0) / wall,
             (selfCpuSeconds() - client0) / wall,
             double(gFrames - frames0) / wall / double(std::max<size_t>(handles.size(), 1))};
    for (int32_t h : handles)
        VT_StopRealPlay(h, nullptr);
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? atof(argv[1]) : 5.0;
    const Devsim devsim = startDevsim();
    if (devsim.pid <= 0 || devsim.port <= 0) {
        fprintf(stderr, "bench: devsim did not start (%s)\n", DEVSIM_PROGRAM);
        return 1;
    }
    VT_Init(nullptr, nullptr);
    uint8_t info[VT_DEVICE_INFO_SIZE];
    int32_t error = 0;
    const int32_t login =
        VT_Login("127.0.0.1", uint16_t(devsim.port), "admin", "", info, &error, 0);
    int rc = 0;
    if (login <= 0) {
        fprintf(stderr, "bench: login failed (%d)\n", error);
        rc = 1;
    } else {
        const Sample one = measure(login, devsim.pid, 1, seconds);
        const Sample all = measure(login, devsim.pid, kChannels, seconds);
        printf("streams  fps/stream  devsim cpu/stream  client cpu/stream\n");
        for (const Sample& s : {one, all})
            printf("%7d  %10.1f  %16.4f%%  %16.4f%%\n", s.streams, s.fps,
                   100.0 * s.devsimCpu / s.streams, 100.0 * s.clientCpu / s.streams);
        // 1.00 means cost grows linearly: 0.5% of a core for one stream and 32% for 64 give 0.5 /
        // 0.5. The 1e-9 floor covers a baseline too small to register.
        printf("cost per stream at %d streams relative to one stream: devsim %.2f, client %.2f\n",
               all.streams, (all.devsimCpu / all.streams) / std::max(one.devsimCpu, 1e-9),
               (all.clientCpu / all.streams) / std::max(one.clientCpu, 1e-9));
        printf("whole load at %d streams: devsim %.1f%% of a core, client %.1f%% of a core\n",
               all.streams, 100.0 * all.devsimCpu, 100.0 * all.clientCpu);
        // The total over both runs, as the counter is never reset.
        if (gBadFrames)
            printf("bad frames: %ld\n", gBadFrames.load());
        VT_Logout(login);
    }
    VT_Cleanup();
    kill(devsim.pid, SIGTERM);
    waitpid(devsim.pid, nullptr, 0);
    return rc;
}
