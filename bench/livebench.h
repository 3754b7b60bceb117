// What the live-video benchmarks share: the 64 windows they play, the emulator in a child
// process, so that the process measured is the client's alone, and the clocks they measure with.
#pragma once

#include "devsim.h"

#include <chrono>
#include <csignal>
#include <cstdint>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// 64 windows showing the kCif sub streams of 16 emulated devices of 4 channels each.
constexpr int kDevices = 16;
constexpr int kChannels = 4;
constexpr int kWindows = kDevices * kChannels;
constexpr int kFps = 25;
constexpr int kWidth = 352;
constexpr int kHeight = 288;
// The emulator stamps frames in microseconds; the player reports the capture time of the frame
// it shows in thousandths of the stamp's unit, which is then milliseconds.
constexpr int64_t kStampScale = 1000;

inline int64_t wallMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// User and system time of the whole process so far.
inline double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The emulator's devices of 4 channels each (16 for the 64 windows), capture times stamped from
// the wall clock.
inline DevSimConfig liveWindowsConfig(int devices = kDevices)
{
    DevSimConfig config;
    config.fps = kFps;
    config.subWidth = kWidth;
    config.subHeight = kHeight;
    config.clockMs = [] { return wallMs() * kStampScale; };
    for (int i = 0; i < devices; ++i) {
        DevSimDevice d;
        d.serial = "SN" + std::to_string(i);
        d.mac = "00:11:22:33:44:" + std::to_string(10 + i);
        d.analogChannels = kChannels;
        d.users = {{"admin", "pw", false}};
        config.devices.push_back(d);
    }
    return config;
}

// The emulator serving in a child process until stop().
struct EmulatorChild
{
    pid_t pid = -1;
    std::vector<int> ports; // one per device; fewer when it did not start

    void stop()
    {
        if (pid <= 0)
            return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
};

// Forks the emulator with these devices; called before the process starts any thread.
inline EmulatorChild startEmulator(const DevSimConfig& config)
{
    int out[2];
    if (pipe(out) != 0)
        return {};
    EmulatorChild e;
    e.pid = fork();
    if (e.pid == 0) {
        close(out[0]);
        DevSim sim(config);
        std::string error;
        if (!sim.start(&error))
            _exit(1);
        for (size_t i = 0; i < config.devices.size(); ++i) {
            const int port = sim.devicePort(int(i));
            if (write(out[1], &port, sizeof port) != sizeof port)
                _exit(1);
        }
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGTERM);
        sigprocmask(SIG_BLOCK, &set, nullptr);
        int signal = 0;
        sigwait(&set, &signal);
        sim.stop();
        _exit(0);
    }
    close(out[1]);
    for (size_t i = 0; i < config.devices.size(); ++i) {
        int port = 0;
        if (read(out[0], &port, sizeof port) != sizeof port)
            break;
        e.ports.push_back(port);
    }
    close(out[0]);
    return e;
}
