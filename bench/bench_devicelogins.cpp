// Device logins at scale: the devsim program plays 256 devices; the library logs a user in and
// with it every device. Prints the time from the user login to the last device logged in next to
// the pace the login module keeps (one device per pass), and the library's CPU and memory while
// the devices stay logged in and idle, against the idle library measured first in the same run.
// Run by hand: bench_devicelogins [devices] [seconds per idle phase].
#include "cdeviceinfomanager.h"
#include "cstorethread.h"
#include "ctiming.h"
#include "cuserdatafolder.h"
#include "cuserinfomanager.h"
#include "ovkclient.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Raised by the library's callback while main() polls them without running an event loop, hence
// atomic.
std::atomic<int> gLoggedIn{0};
std::atomic<int> gFailed{0};

void OVK_CALL onEvent(int32_t type, int32_t subType, intptr_t, intptr_t, intptr_t a5, intptr_t,
                      intptr_t, intptr_t, intptr_t)
{
    // Counts events, not devices: a device that fails twice adds two to gFailed.
    if (type == OVK_MSG_DEVICE && subType == 3)
        (a5 == 1 ? gLoggedIn : gFailed)++;
}

// User and system time of all this process's threads together. The devsim child is not included,
// so its load does not blur the library's figures.
double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

long residentKb()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    // Takes the first word of each line and skips the rest, so a value is never mistaken for a
    // key. Without a VmRSS line the result is 0.
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> value;
            return value;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

// The kernel keeps one directory per thread here; the main thread is counted too.
int threadCount()
{
    return int(QDir(QStringLiteral("/proc/self/task"))
                   .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                   .size());
}

// The port's index is the device's number; 0 means that devsim named no port for it. A pid of -1
// means that it was not started.
struct Devsim
{
    pid_t pid = -1;
    std::vector<int> ports;
};

// Writes a configuration file, starts devsim on it and reads its output through a pipe until it
// says ready. Blocks until then or until the output ends.
Devsim startDevsim(int devices)
{
    // A writable array, since mkstemp puts the real name in place of the X's.
    char configPath[] = "/tmp/bench_logins_XXXXXX";
    const int fd = mkstemp(configPath);
    std::string config = "{\"devices\":[";
    for (int i = 0; i < devices; ++i)
        config += std::string(i ? "," : "") + "{\"serial\":\"SN" + std::to_string(i) +
                  "\",\"analogChannels\":4,\"users\":[{\"name\":\"admin\",\"password\":\"pw\"}]}";
    config += "]}";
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
        // Reached only when execl fails. _exit leaves out the exit handlers and buffers copied
        // from the parent; the pipe then closes and the parent's read loop ends.
        _exit(127);
    }
    // While the parent held the write end, the loop below would never see the end of the output if
    // devsim died early.
    close(out[1]);
    d.ports.assign(size_t(devices), 0);
    FILE* output = fdopen(out[0], "r");
    char line[256];
    while (output && fgets(line, sizeof line, output)) {
        int device = 0, port = 0;
        // "device 3 port 40001" sets ports[3] to 40001; other lines and numbers out of range are
        // passed over.
        if (sscanf(line, "device %d port %d", &device, &port) == 2 && device >= 0 &&
            device < devices)
            d.ports[size_t(device)] = port;
        if (strcmp(line, "ready\n") == 0)
            break;
    }
    // Only after the loop, as devsim opens the file by its path.
    unlink(configPath);
    return d;
}

struct Idle
{
    double cpuPerSecond;
    long rssKb;
    int threads;
};

Idle measureIdle(int seconds)
{
    const double before = cpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    // The measured time, not the requested one, since a sleep may last longer. 0.2 s of CPU over
    // 10 s gives 0.02 cores.
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return {(cpuSeconds() - before) / wall, residentKb(), threadCount()};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int devices = argc > 1 ? std::atoi(argv[1]) : 256;
    const int idleSeconds = argc > 2 ? std::atoi(argv[2]) : 10;
    QTemporaryDir home;
    // Set ahead of the first use of the library's classes, to point them at a folder that is
    // removed when main() ends.
    setenv("ULP_HOME", qPrintable(home.path()), 1);

    const Devsim sim = startDevsim(devices);
    // The last port is still 0 when the output ended before devsim named it.
    if (sim.pid <= 0 || sim.ports.empty() || sim.ports.back() == 0) {
        fprintf(stderr, "devsim did not start\n");
        return 1;
    }
    // The administrator's device list, as an earlier run left it.
    const QString folder = home.filePath(QStringLiteral("data/users/admin"));
    QDir().mkpath(folder);
    CUserDataFolder::set(folder);
    for (int i = 0; i < devices; ++i) {
        OVK_DeviceInfo d;
        std::snprintf(d.Name, sizeof d.Name, "cam%d", i);
        std::strcpy(d.Address, "127.0.0.1");
        // Must match the password in the configuration startDevsim() writes.
        std::strcpy(d.Password, "pw");
        d.Port = sim.ports[size_t(i)];
        CDeviceInfoManager::instance().addDevice(&d);
    }
    // The store thread is stopped before the folder is unset, and both are done before the library
    // starts.
    CStoreThread::instance().stop();
    CUserDataFolder::set(QString());

    OVK_Client_Init(0, &onEvent, 0);
    // What starting the library costs is not part of its idle cost.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const Idle baseline = measureIdle(idleSeconds);

    const auto loginStart = std::chrono::steady_clock::now();
    OVK_Client_UserLogin(CUserInfoManager::kAdminName, CUserInfoManager::kAdminPasswordDefault,
                         OVK_PLATFORM_LOCAL, nullptr);
    // Ten seconds plus one for each device: 266 s for 256 devices. The wait gives up then, so
    // devices that never answer cannot hang the run.
    const auto limit = loginStart + std::chrono::seconds(10 + devices);
    while (gLoggedIn + gFailed < devices && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const double loginSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - loginStart).count();
    // With a pass of 100 ms, 256 devices would take 25.6 s; a ratio near 1 in the output means the
    // logins kept that pace.
    const double paceSeconds = devices * CTiming::instance().loginPassMs / 1000.0;

    // Lets the work of the last logins settle, so that it is not measured as idle cost.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const Idle loaded = measureIdle(idleSeconds);
    // The library is shut down before its devices vanish, so it does not have to deal with their
    // lost connections. waitpid then collects the ended child.
    OVK_Client_UnInit();
    kill(sim.pid, SIGTERM);
    waitpid(sim.pid, nullptr, 0);

    printf("devices: %d logged in, %d failed attempts\n", gLoggedIn.load(), gFailed.load());
    printf("user login to all logged in: %.2f s; pace of %d ms per device: %.2f s (ratio %.2f)\n",
           loginSeconds, CTiming::instance().loginPassMs.load(), paceSeconds,
           loginSeconds / paceSeconds);
    printf("idle library:          CPU %.4f cores, RSS %ld kB, %d threads\n", baseline.cpuPerSecond,
           baseline.rssKb, baseline.threads);
    printf("%3d devices logged in: CPU %.4f cores, RSS %ld kB, %d threads\n", devices,
           loaded.cpuPerSecond, loaded.rssKb, loaded.threads);
    // A baseline of no measurable CPU prints a ratio of 0 rather than dividing by zero. Growing
    // from 34400 to 60000 kB with 256 devices gives 100 kB per device.
    printf("ratios to the idle library: CPU %.2f, RSS %.2f; %.1f kB per device\n",
           baseline.cpuPerSecond > 0 ? loaded.cpuPerSecond / baseline.cpuPerSecond : 0.0,
           double(loaded.rssKb) / double(baseline.rssKb),
           double(loaded.rssKb - baseline.rssKb) / devices);
    // Success needs every login to have been counted, so a calling script can tell a partial run
    // by the exit code.
    return gLoggedIn == devices ? 0 : 1;
}
