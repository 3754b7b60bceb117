// Device playback speed benchmark (run by hand, not a test): a recording played back from the
// emulator through the native layer, first at normal speed, then at each faster level. Prints the
// seconds of video that arrive per second of wall time at each level and the ratio to normal
// speed measured in the same run (fast level n should come near 2^n).
//
//   bench_playbackspeed [seconds per level]
#include "devsim.h"
#include "recordstore.h"
#include "streamframe.h"
#include "vantrel.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>

namespace {

std::atomic<int64_t> g_lastCapture{0};

int32_t onFrame(int32_t, int32_t dataType, const uint8_t* data, int32_t length, void*)
{
    StreamFrameHeader h{};
    if (dataType == VT_DATA_FRAME &&
        streamFrameReadHeader(data, size_t(length), &h) == STREAM_FRAME_OK)
        g_lastCapture = h.captureMs;
    return 0;
}

void onPosition(int32_t, int32_t, int32_t, void*) {}

// Seconds of video per second of wall time over the period.
double videoPerWallSecond(double seconds)
{
    const int64_t from = g_lastCapture;
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return double(g_lastCapture - from) / 1000.0 / wall;
}

} // namespace

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::max(0.5, std::atof(argv[1])) : 2.0;
    DevSimDevice device;
    device.serial = "SN0001";
    DevSimConfig config;
    config.devices = {device};
    DevSim sim(config);
    std::string error;
    if (!sim.start(&error)) {
        fprintf(stderr, "the emulator does not start: %s\n", error.c_str());
        return 1;
    }
    // One recording long enough for every level: the fastest plays 8 s of video a second.
    sim.records().addFiles(0, 0, int64_t(time(nullptr)) - 86400, 1, 3600);
    const DevSimRecordFile file = sim.records().files(0, 0).front();

    VT_Init(nullptr, nullptr);
    uint8_t info[VT_DEVICE_INFO_SIZE];
    int32_t loginError = 0;
    const int32_t login =
        VT_Login("127.0.0.1", uint16_t(sim.devicePort(0)), "admin", "", info, &loginError, 0);
    VT_FileRecord record{};
    record.channel = file.channel;
    std::strncpy(record.name, file.name.c_str(), sizeof record.name - 1);
    const int32_t handle =
        login > 0 ? VT_PlayBackByFile(login, &record, onPosition, onFrame, nullptr) : 0;
    if (handle <= 0) {
        fprintf(stderr, "the playback does not open\n");
        VT_Cleanup();
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::seconds(1)); // the stream settles
    const double normal = videoPerWallSecond(seconds);
    printf("normal speed: %.2f s of video per second\n", normal);
    for (int level = 1; level <= 3; ++level) {
        VT_PlayBackControl(handle, VT_PLAY_FAST, level);
        const double fast = videoPerWallSecond(seconds);
        printf("fast level %d: %.2f s of video per second (ratio %.2f, nominal %d)\n", level, fast,
               normal > 0 ? fast / normal : 0.0, 1 << level);
    }
    VT_StopPlayBack(handle);
    VT_Cleanup();
    sim.stop();
    return 0;
}
