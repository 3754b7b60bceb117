// Memory across reconnections (run by hand, not a test): 16 windows of 160 x 128 on a private Xvfb
// play the sub streams of 7 devices served by the devsim program (2 native of 4 channels, 2 Dahua
// of 2, 3 ONVIF cameras of 1, 1 and 2 sources) through the library's exports. Then the devsim
// program is ended and started again on the same ports, over and over: the library closes the
// windows, logs the devices in again, and the windows are opened again as the program does. Real
// windows, so that the drawing surfaces each opening makes are counted as the program's are.
// After each cycle it prints the resident memory, threads and open files of the client, and last
// the growth per cycle from the second cycle on, and the ratio of the last cycle's memory to the
// second's.
//
//   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
//   cmake --build build/release --target bench_reconnect devsim
//   build/release/bin/bench_reconnect [cycles] [default]
//
// The allocator is set as the program sets it, unless "default" asks for glibc's own setting.
#include "callbacklog.h"
#include "cdeviceinfomanager.h"
#include "cdeviceprobe.h"
#include "cstorethread.h"
#include "ctiming.h"
#include "cuserdatafolder.h"
#include "cuserinfomanager.h"
#include "mallocarenas.h"
#include "ovkclient.h"
#include "waitfor.h"
#include "xvfbserver.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <malloc.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
// Xlib's macros come after the other headers.
#include <X11/Xlib.h>

namespace {

constexpr int kWindowW = 160;
constexpr int kWindowH = 128;
constexpr int kColumns = 4;
constexpr int kStream = 1; // the sub stream
constexpr int kWaitMs = 60000;
constexpr int kSettleMs = 3000; // pictures flowing in every window before memory is read

struct Device
{
    int vendor;
    int channels;
};
// Native and Dahua devices first, in the devsim program's order, then the ONVIF cameras.
const Device kDevices[] = {{OVK_VENDOR_NATIVE, 4}, {OVK_VENDOR_NATIVE, 4}, {OVK_VENDOR_DAHUA, 2},
                           {OVK_VENDOR_DAHUA, 2},  {OVK_VENDOR_ONVIF, 1},  {OVK_VENDOR_ONVIF, 1},
                           {OVK_VENDOR_ONVIF, 2}};
constexpr int kDeviceCount = int(std::size(kDevices));

long statusKb(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == field) {
            status >> value;
            return value;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

int entries(const char* folder)
{
    int n = 0;
    if (DIR* dir = opendir(folder)) {
        while (const dirent* entry = readdir(dir))
            n += entry->d_name[0] != '.';
        closedir(dir);
    }
    return n;
}

// The devsim program on fixed ports (0 the first time: it picks them and says which).
class DevsimProgram
{
public:
    bool start()
    {
        std::string devices;
        std::string cameras;
        for (int i = 0; i < kDeviceCount; ++i) {
            const Device& d = kDevices[i];
            const int port = m_ports.empty() ? 0 : m_ports[size_t(i)];
            if (d.vendor == OVK_VENDOR_ONVIF) {
                cameras += std::string(cameras.empty() ? "" : ",") +
                           "{\"videoSources\":" + std::to_string(d.channels) +
                           ",\"port\":" + std::to_string(port) + "}";
            } else {
                devices += std::string(devices.empty() ? "" : ",") +
                           "{\"vendor\":" + std::to_string(d.vendor) + ",\"serial\":\"SN" +
                           std::to_string(i) +
                           "\",\"analogChannels\":" + std::to_string(d.channels) +
                           ",\"port\":" + std::to_string(port) +
                           ",\"users\":[{\"name\":\"admin\",\"password\":\"pw\"}]}";
            }
        }
        const std::string config =
            "{\"fps\":25,\"devices\":[" + devices + "],\"onvifCameras\":[" + cameras + "]}";
        char path[] = "/tmp/bench_reconnectXXXXXX";
        const int fd = mkstemp(path);
        if (fd < 0 || write(fd, config.data(), config.size()) != ssize_t(config.size()))
            return false;
        close(fd);
        int out[2];
        if (pipe(out) != 0)
            return false;
        m_pid = fork();
        if (m_pid == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            execl(DEVSIM_PROGRAM, "devsim", path, static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        std::vector<int> native;
        std::vector<int> onvif;
        bool ready = false;
        FILE* output = fdopen(out[0], "r");
        char line[256];
        while (output && fgets(line, sizeof line, output)) {
            int n = 0;
            int port = 0;
            if (std::sscanf(line, "device %d port %d", &n, &port) == 2)
                native.push_back(port);
            else if (std::sscanf(line, "onvif %d port %d", &n, &port) == 2)
                onvif.push_back(port);
            else if (std::strncmp(line, "ready", 5) == 0) {
                ready = true;
                break;
            }
        }
        // Kept open: the program may write more, and a closed pipe would end it.
        m_output = output;
        unlink(path);
        native.insert(native.end(), onvif.begin(), onvif.end());
        if (!ready || int(native.size()) != kDeviceCount) {
            fprintf(stderr, "the devsim program did not serve all %d devices\n", kDeviceCount);
            return false;
        }
        m_ports = native;
        return true;
    }

    void stop()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            fprintf(stderr, "the devsim program ended with status %d\n", status);
        m_pid = -1;
        if (m_output)
            fclose(m_output);
        m_output = nullptr;
    }

    const std::vector<int>& ports() const { return m_ports; }

private:
    pid_t m_pid = -1;
    FILE* m_output = nullptr;
    std::vector<int> m_ports;
};

// The allocator's own count tells memory in use from memory it holds for later.
struct Sample
{
    long rssKb = 0;
    long heapInUseKb = 0; // handed out by malloc and not freed
    long heapHeldKb = 0;  // taken from the system by malloc, in use or not
    int threads = 0;
    int files = 0;
};

class Client
{
public:
    Client(const std::vector<int>& ports, Display* display)
    {
        setenv("ULP_HOME", qPrintable(m_home.path()), 1);
        CDeviceProbe::setProbe(
            [](const char* host, int) { return std::strncmp(host, "127.", 4) == 0; });
        const QString folder = m_home.filePath(QStringLiteral("data/users/admin"));
        QDir().mkpath(folder);
        CUserDataFolder::set(folder);
        for (int i = 0; i < kDeviceCount; ++i) {
            OVK_DeviceInfo d;
            std::snprintf(d.Name, sizeof d.Name, "dev%d", i);
            std::strcpy(d.Address, "127.0.0.1");
            const bool onvif = kDevices[i].vendor == OVK_VENDOR_ONVIF;
            std::strcpy(d.Password, onvif ? "admin" : "pw");
            d.Port = ports[size_t(i)];
            d.Vendor = kDevices[i].vendor;
            d.AnalogChan = kDevices[i].channels;
            CDeviceInfoManager::instance().addDevice(&d);
            for (int c = 0; c < kDevices[i].channels; ++c)
                m_windows.push_back({d.ID, c});
        }
        CStoreThread::instance().stop();
        CUserDataFolder::set(QString());
        OVK_Client_Init(0, &CallbackLog::record, reinterpret_cast<intptr_t>(&m_log));
        OVK_Client_UserLogin(CUserInfoManager::kAdminName, CUserInfoManager::kAdminPasswordDefault,
                             OVK_PLATFORM_LOCAL, nullptr);
        for (size_t i = 0; i < m_windows.size(); ++i) {
            const Window w = XCreateSimpleWindow(
                display, DefaultRootWindow(display), int(i % kColumns) * kWindowW,
                int(i / kColumns) * kWindowH, kWindowW, kWindowH, 0, 0, 0);
            XMapWindow(display, w);
            OVK_Client_CreatePlayWindow(int(i), intptr_t(w), 0);
        }
        XSync(display, False);
    }
    ~Client() { OVK_Client_UnInit(); }

    size_t windows() const { return m_windows.size(); }

    // Waits for every device's login number n (1 the first), then opens every window.
    bool play(size_t logins)
    {
        if (!waitFor([&] { return count(OVK_MSG_DEVICE, 3, 1) >= logins * kDeviceCount; }, kWaitMs))
            return false;
        const size_t opened = count(OVK_MSG_VIDEO, 0, -1);
        for (size_t i = 0; i < m_windows.size(); ++i)
            OVK_Client_StartPreview(m_windows[i].device, int(i), m_windows[i].channel, kStream);
        return waitFor([&] { return count(OVK_MSG_VIDEO, 0, -1) - opened >= m_windows.size(); },
                       kWaitMs);
    }

    // Waits until the library has told of every device's loss. Not the windows' close messages:
    // reopening a window closes what it held first, and the answer to that close may reset the
    // new opening, so that a later loss closes the window without telling.
    bool disconnected(size_t drops)
    {
        return waitFor([&] { return count(OVK_MSG_DEVICE, 4, -1) >= drops * kDeviceCount; },
                       kWaitMs);
    }

    void report()
    {
        fprintf(stderr, "logins %zu, losses %zu, windows opened %zu, closed %zu\n",
                count(OVK_MSG_DEVICE, 3, 1), count(OVK_MSG_DEVICE, 4, -1),
                count(OVK_MSG_VIDEO, 0, -1), count(OVK_MSG_VIDEO, 1, -1));
    }

private:
    struct Slot
    {
        int device;
        int channel;
    };

    size_t count(int type, int subType, int a5)
    {
        size_t n = 0;
        for (const OVK_ClientMessage& m : m_log.of(type, subType))
            n += a5 < 0 || m.a5 == a5;
        return n;
    }

    QTemporaryDir m_home;
    CallbackLog m_log;
    std::vector<Slot> m_windows;
};

Sample sample()
{
    const struct mallinfo2 heap = mallinfo2();
    return {statusKb("VmRSS:"), long((heap.uordblks + heap.hblkhd) / 1024),
            long((heap.arena + heap.hblkhd) / 1024), entries("/proc/self/task"),
            entries("/proc/self/fd")};
}

} // namespace

int main(int argc, char** argv)
{
    if (argc <= 2 || std::strcmp(argv[2], "default") != 0)
        limitMallocArenas();
    const int cycles = argc > 1 ? std::max(3, std::atoi(argv[1])) : 20;
    QCoreApplication app(argc, argv);
    // The ONVIF cameras are checked as often as the other roads notice a closed connection.
    CTiming::instance().onvifRetryMs = 500;
    DevsimProgram devsim;
    if (!devsim.start()) {
        fprintf(stderr, "the devsim program did not start\n");
        return 1;
    }
    XvfbServer server(std::to_string(kColumns * kWindowW) + "x" + std::to_string(4 * kWindowH) +
                      "x24");
    Display* display = server.running() ? XOpenDisplay(server.display().c_str()) : nullptr;
    if (!display) {
        fprintf(stderr, "Xvfb did not start\n");
        devsim.stop();
        return 1;
    }
    std::vector<Sample> samples;
    bool ok = true;
    {
        Client client(devsim.ports(), display);
        ok = client.play(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(kSettleMs));
        const Sample first = sample();
        printf("%zu windows playing: RSS %.1f MB, heap in use %.1f MB of %.1f MB held, %d "
               "threads, %d open files\n",
               client.windows(), double(first.rssKb) / 1024, double(first.heapInUseKb) / 1024,
               double(first.heapHeldKb) / 1024, first.threads, first.files);
        for (int cycle = 1; ok && cycle <= cycles; ++cycle) {
            devsim.stop();
            ok = client.disconnected(size_t(cycle)) && devsim.start() &&
                 client.play(size_t(cycle) + 1);
            if (!ok)
                client.report();
            std::this_thread::sleep_for(std::chrono::milliseconds(kSettleMs));
            samples.push_back(sample());
            const Sample& s = samples.back();
            const Sample& before = samples.size() > 1 ? samples[samples.size() - 2] : first;
            printf("cycle %2d: RSS %.1f MB (%+.1f MB), heap in use %.1f MB of %.1f MB held, %d "
                   "threads, %d open files\n",
                   cycle, double(s.rssKb) / 1024, double(s.rssKb - before.rssKb) / 1024,
                   double(s.heapInUseKb) / 1024, double(s.heapHeldKb) / 1024, s.threads, s.files);
            fflush(stdout);
        }
    }
    devsim.stop();
    XCloseDisplay(display);
    if (!ok || samples.size() < 2) {
        fprintf(stderr, "a cycle did not complete: devices not back or windows not reopened\n");
        return 1;
    }
    const Sample& second = samples[1];
    const Sample& last = samples.back();
    printf("last vs second cycle: RSS %.3f (%+.1f MB over %zu cycles, %+.2f MB a cycle), threads "
           "%+d, open files %+d\n",
           double(last.rssKb) / double(second.rssKb), double(last.rssKb - second.rssKb) / 1024,
           samples.size() - 2,
           double(last.rssKb - second.rssKb) / 1024 / double(samples.size() - 2),
           last.threads - second.threads, last.files - second.files);
    return 0;
}
