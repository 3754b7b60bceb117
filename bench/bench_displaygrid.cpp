// Live grid benchmark (run by hand, not a test): on a private Xvfb, 64 cells of the program's
// window grid host play the kCif sub streams of 16 emulated devices (4 channels each, 25 fps)
// through the program's gateway; then the library alone plays the same streams into 64 bare X
// windows of the cells' render-target size. Prints the whole process's CPU of each and their
// ratio, measured in the same run, and the time of a 64 -> 1 -> 64 split change.
//
//   bench_displaygrid [seconds per phase] [split changes]
#include "cgloballogic.h"
#include "csqllogmanager.h"
#include "hostwindow.h"
#include "livebench.h"
#include "ovkclient.h"
#include "xvfbserver.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>
// Xlib's macros come after the other headers.
#include <X11/Xlib.h>

namespace {

constexpr int kSubStream = 1;
constexpr int kWaitMs = 60000;

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The whole process's CPU, in cores, while the event loop runs for this long.
double coresOver(int seconds)
{
    const double cpuStart = cpuSeconds();
    const auto wallStart = Clock::now();
    QTest::qWait(seconds * 1000);
    return (cpuSeconds() - cpuStart) / (msSince(wallStart) / 1000);
}

// Where the X server shows a window.
struct Place
{
    bool viewable = false;
    int width = 0;
    int height = 0;
};

Place xPlace(Display* display, unsigned long w)
{
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, w, &a))
        return {};
    return {a.map_state == IsViewable, a.width, a.height};
}

// Counts the gateway's answers to opened and closed windows.
struct Answers
{
    int opened = 0;
    int closed = 0;
};

struct SplitTimes
{
    std::vector<double> callTo1, shownAt1, callTo64, shownAt64, whole;
};

// 64 -> 1 -> 64, each way timed to the return of the call and to the X server showing the
// render targets at their new places: the one larger than a cell, then all 64 back at the
// sizes they had.
bool changeSplit(Display* display, const HostWindow& grid, const std::vector<Place>& cells,
                 SplitTimes* times)
{
    auto start = Clock::now();
    grid.host->setWindowMode(1);
    times->callTo1.push_back(msSince(start));
    const bool one = QTest::qWaitFor(
        [&] {
            const Place first = xPlace(display, grid.target(0));
            return first.viewable && first.width > cells[0].width &&
                   first.height > cells[0].height &&
                   !xPlace(display, grid.target(kWindows - 1)).viewable;
        },
        kWaitMs);
    times->shownAt1.push_back(msSince(start));

    start = Clock::now();
    grid.host->setWindowMode(kWindows);
    times->callTo64.push_back(msSince(start));
    const bool all = QTest::qWaitFor(
        [&] {
            for (int i = 0; i < kWindows; ++i) {
                const Place w = xPlace(display, grid.target(i));
                if (!w.viewable || w.width != cells[size_t(i)].width ||
                    w.height != cells[size_t(i)].height)
                    return false;
            }
            return true;
        },
        kWaitMs);
    times->shownAt64.push_back(msSince(start));
    times->whole.push_back(times->shownAt1.back() + times->shownAt64.back());
    return one && all;
}

int fail(EmulatorChild* emulator, const char* why)
{
    fprintf(stderr, "%s\n", why);
    emulator->stop();
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const int changes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 9;
    // Forked before any thread exists.
    EmulatorChild emulator = startEmulator(liveWindowsConfig());
    if (emulator.pid <= 0 || int(emulator.ports.size()) != kDevices)
        return fail(&emulator, "the emulator did not start");
    XvfbServer server;
    Display* display = server.running() ? XOpenDisplay(server.display().c_str()) : nullptr;
    if (!display)
        return fail(&emulator, "Xvfb did not start");
    QTemporaryDir home;
    setenv("ULP_HOME", qPrintable(home.path()), 1);
    {
        QSettings settings(home.filePath("config.ini"), QSettings::IniFormat);
        settings.setValue("Sound/PlaybackDevice", "null");
        settings.setValue("Sound/CaptureDevice", "null");
    }
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    // As the program runs: only the render targets and what must lie above them are native.
    QApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    QApplication app(argc, argv);

    CGlobalLogic* gateway = CGlobalLogic::instance();
    Answers answers;
    QObject::connect(gateway, &CGlobalLogic::showVideoRsp, &app, [&] { ++answers.opened; });
    QObject::connect(gateway, &CGlobalLogic::closeVideoRsp, &app, [&] { ++answers.closed; });
    int connected = 0;
    QObject::connect(gateway, &CGlobalLogic::deviceConnected, &app, [&] { ++connected; });
    if (gateway->userLogin("admin", "watch", OVK_PLATFORM_LOCAL, nullptr) != 1)
        return fail(&emulator, "the local user did not log in");
    std::vector<int> ids;
    for (int i = 0; i < kDevices; ++i)
        ids.push_back(gateway->addDevice(0, false, "127.0.0.1", emulator.ports[size_t(i)],
                                         QString(), "admin", "pw", QStringLiteral("cam%1").arg(i),
                                         OVK_VENDOR_NATIVE));
    if (!QTest::qWaitFor([&] { return connected >= kDevices; }, kWaitMs))
        return fail(&emulator, "the devices did not log in");
    const double idleCores = coresOver(1);

    // Phase 1: 64 cells of the grid host, filling the screen.
    // Cells of 160 x 128 fill the screen.
    auto grid = std::make_unique<HostWindow>(kWindows, QSize(1280, 1024));
    if (!grid->show())
        return fail(&emulator, "the grid was not shown");
    for (int i = 0; i < kWindows; ++i)
        gateway->startPreview(ids[size_t(i / kChannels)], i % kChannels, i, kSubStream);
    if (!QTest::qWaitFor([&] { return answers.opened >= kWindows; }, kWaitMs))
        return fail(&emulator, "not every cell opened");
    std::vector<Place> cells;
    for (int i = 0; i < kWindows; ++i)
        cells.push_back(xPlace(display, grid->target(i)));
    const Place cell = cells.front();
    QTest::qWait(2000);
    const double gridCores = coresOver(seconds);

    // Phase 2: split changes while the 64 cells play.
    SplitTimes times;
    for (int i = 0; i < changes; ++i)
        if (!changeSplit(display, *grid, cells, &times))
            return fail(&emulator, "a split change did not reach the X server");

    for (int i = 0; i < kWindows; ++i)
        gateway->stopPreviewByWnd(i);
    if (!QTest::qWaitFor([&] { return answers.closed >= kWindows; }, kWaitMs))
        return fail(&emulator, "not every cell closed");
    grid.reset();

    // Phase 3: the library alone, 64 bare windows of the render targets' size.
    std::vector<unsigned long> windows;
    for (int i = 0; i < kWindows; ++i) {
        const unsigned long w = XCreateSimpleWindow(
            display, DefaultRootWindow(display), (i % 8) * cell.width, (i / 8) * cell.height,
            unsigned(cell.width), unsigned(cell.height), 0, 0, 0);
        XMapWindow(display, w);
        windows.push_back(w);
        OVK_Client_CreatePlayWindow(i, intptr_t(w), 0);
    }
    XSync(display, False);
    answers = {};
    for (int i = 0; i < kWindows; ++i)
        OVK_Client_StartPreview(ids[size_t(i / kChannels)], i, i % kChannels, kSubStream);
    if (!QTest::qWaitFor([&] { return answers.opened >= kWindows; }, kWaitMs))
        return fail(&emulator, "not every bare window opened");
    QTest::qWait(2000);
    const double libraryCores = coresOver(seconds);
    for (int i = 0; i < kWindows; ++i)
        OVK_Client_StopPreviewByWnd(i);
    if (!QTest::qWaitFor([&] { return answers.closed >= kWindows; }, kWaitMs))
        fprintf(stderr, "not every bare window closed\n");
    for (int i = 0; i < kWindows; ++i)
        OVK_Client_CreatePlayWindow(i, 0, 0);
    // The log writer asks the gateway for the user: it stops first, as in the program.
    CSqlLogManager::shutdown();
    CGlobalLogic::destroyInstance();
    emulator.stop();
    XCloseDisplay(display);

    printf("64 live windows, kCif %dx%d sub streams at %d fps, drawn into %dx%d on Xvfb; "
           "%d s per phase\n",
           kWidth, kHeight, kFps, cell.width, cell.height, seconds);
    printf("process CPU, grid host with 64 playing cells: %.2f cores\n", gridCores);
    printf("process CPU, library alone with 64 bare windows: %.2f cores\n", libraryCores);
    printf("ratio grid / library alone: %.2f (idle with the devices logged in: %.3f cores)\n",
           libraryCores > 0 ? gridCores / libraryCores : 0.0, idleCores);
    printf("split change 64 -> 1 -> 64, median of %d: the calls return after %.1f + %.1f ms; "
           "the X server shows 1 after %.1f ms, 64 after %.1f ms; whole change %.1f ms\n",
           changes, median(times.callTo1), median(times.callTo64), median(times.shownAt1),
           median(times.shownAt64), median(times.whole));
    return 0;
}
