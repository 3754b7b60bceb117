// Drawing into real X11 windows on a private Xvfb: colours read back from the server, resize,
// expose, zoom, colour adjustment and windows that vanish while a port draws into them.
#include "clipmaker.h"
#include "playerengine.h"
#include "playertestutil.h"
#include "servergrab.h"
#include "testdisplay.h"
#include "waitfor.h"

#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
// Xlib's macros (None, Bool ...) must come after the test framework's headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

using namespace playerengine;

namespace {

constexpr size_t kBuffer = 4 * 1024 * 1024;

class PlayerDrawingTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The program's own handler, there before the player's: errors of the program's
        // connections must still reach it.
        XSetErrorHandler([](Display* d, XErrorEvent*) {
            if (d == display)
                ++programErrors;
            return 0;
        });
        screen = new TestDisplay;
        display = screen->display();
    }

    static void TearDownTestSuite()
    {
        display = nullptr;
        delete screen;
        screen = nullptr;
    }

    void SetUp() override { ASSERT_NE(display, nullptr) << "Xvfb did not start"; }

    void TearDown() override
    {
        engine.reset();
        screen->destroyWindows();
    }

    static Window makeWindow(int width, int height) { return screen->makeWindow(width, height); }

    static uint32_t pixel(Window w, int x, int y) { return screen->pixel(w, x, y); }

    bool waitColour(Window w, int x, int y, uint32_t rgb, int tolerance = 48)
    {
        return waitFor([&] { return colourNear(pixel(w, x, y), rgb, tolerance); });
    }

    // Plays the clip as a live stream into the window.
    void playClip(int port, Window w, const std::vector<ClipFrame>& clip)
    {
        ASSERT_TRUE(engine->openStream(port, kBuffer));
        engine->setFrameCallback(port, shown.callback());
        ASSERT_TRUE(engine->play(port, w));
        const auto bytes = joinFrames(clip);
        ASSERT_TRUE(engine->inputData(port, bytes.data(), bytes.size()));
        ASSERT_TRUE(waitFor([&] { return shown.count() == clip.size(); }));
    }

    static const std::vector<ClipFrame>& clip()
    {
        static const auto c = makeClip({STREAM_CODEC_H264, 352, 288, 12, 6});
        return c;
    }

    static inline TestDisplay* screen = nullptr;
    static inline Display* display = nullptr;
    static inline std::atomic<int> programErrors{0};
    std::unique_ptr<PlayerEngine> engine = std::make_unique<PlayerEngine>();
    FrameLog shown;
    // One per port of a test with several; kept until TearDown has stopped the ports that
    // report into them, as a port may still be playing when the test's body ends.
    std::vector<std::unique_ptr<FrameLog>> logs;
};

struct Point
{
    int x, y;
    uint32_t rgb;
};

// Quadrant centres of a window of the given size.
std::vector<Point> quadrants(int w, int h)
{
    return {{w / 4, h / 4, kClipTopLeft},
            {w * 3 / 4, h / 4, kClipTopRight},
            {w / 4, h * 3 / 4, kClipBottomLeft},
            {w * 3 / 4, h * 3 / 4, kClipBottomRight}};
}

TEST_F(PlayerDrawingTest, DrawsClipColoursIntoWindow)
{
    const Window w = makeWindow(400, 300);
    playClip(0, w, clip());
    for (const Point& p : quadrants(400, 300))
        EXPECT_TRUE(waitColour(w, p.x, p.y, p.rgb))
            << p.x << "," << p.y << " is " << std::hex << pixel(w, p.x, p.y);
    EXPECT_GT(engine->stats(0).framesDrawn, 0);
}

TEST_F(PlayerDrawingTest, ResizedWindowIsFilledAtNewSize)
{
    const Window w = makeWindow(200, 150);
    playClip(1, w, clip());
    ASSERT_TRUE(waitColour(w, 150, 110, kClipBottomRight));
    XResizeWindow(display, w, 640, 480);
    XSync(display, False);
    // Drawn again from the last picture, without new frames.
    for (const Point& p : quadrants(640, 480))
        EXPECT_TRUE(waitColour(w, p.x, p.y, p.rgb)) << p.x << "," << p.y;
}

// Widths that are not a multiple of eight with even heights take libswscale's fast conversion,
// which writes eight pixels at a time.
TEST_F(PlayerDrawingTest, LastColumnIsDrawnAtEveryWidth)
{
    const struct
    {
        int width, height;
    } sizes[] = {{215, 118}, {161, 120}, {97, 64}, {216, 118}, {215, 119}};
    int port = 10;
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        const Window w = makeWindow(size.width, size.height);
        shown.clear();
        playClip(port++, w, clip());
        const int right = size.width - 1;
        EXPECT_TRUE(waitColour(w, right, size.height / 4, kClipTopRight))
            << std::hex << pixel(w, right, size.height / 4);
        EXPECT_TRUE(waitColour(w, right, size.height * 3 / 4, kClipBottomRight))
            << std::hex << pixel(w, right, size.height * 3 / 4);
    }
}

TEST_F(PlayerDrawingTest, ExposedWindowIsDrawnAgain)
{
    const Window w = makeWindow(320, 240);
    playClip(2, w, clip());
    ASSERT_TRUE(waitColour(w, 80, 60, kClipTopLeft));
    XUnmapWindow(display, w);
    XMapWindow(display, w);
    XSync(display, False);
    EXPECT_TRUE(waitColour(w, 80, 60, kClipTopLeft));
    EXPECT_TRUE(waitColour(w, 240, 180, kClipBottomRight));
}

// The window is painted over and told to draw again, with pictures coming and with none.
TEST_F(PlayerDrawingTest, ExposeIsRedrawnWhilePlayingAndWhenIdle)
{
    struct Case
    {
        const char* name;
        bool playing;
    };
    int port = 60;
    for (const Case c : {Case{"playing", true}, Case{"idle", false}}) {
        SCOPED_TRACE(c.name);
        const Window w = makeWindow(320, 240);
        const auto frames = makeClip({STREAM_CODEC_H264, 352, 288, c.playing ? 100 : 6, 10});
        const auto bytes = joinFrames(frames);
        FrameLog& log = *logs.emplace_back(std::make_unique<FrameLog>());
        if (c.playing) {
            ASSERT_TRUE(engine->setStreamMode(port, STREAM_FILE)); // paced: still playing
        }
        ASSERT_TRUE(engine->openStream(port, kBuffer));
        engine->setFrameCallback(port, log.callback());
        ASSERT_TRUE(engine->play(port, w));
        ASSERT_TRUE(engine->inputData(port, bytes.data(), bytes.size()));
        if (!c.playing) {
            ASSERT_TRUE(waitFor([&] { return log.count() == frames.size(); }));
        }
        ASSERT_TRUE(waitColour(w, 240, 180, kClipBottomRight));
        const int64_t drawn = engine->stats(port).framesDrawn;

        GC gc = XCreateGC(display, w, 0, nullptr);
        XSetForeground(display, gc, BlackPixel(display, 0));
        XFillRectangle(display, w, gc, 0, 0, 320, 240);
        XFreeGC(display, gc);
        XEvent expose{};
        expose.xexpose.type = Expose;
        expose.xexpose.window = w;
        expose.xexpose.width = 320;
        expose.xexpose.height = 240;
        XSendEvent(display, w, False, ExposureMask, &expose);
        XSync(display, False);

        // With nothing playing, only the redraw of the last picture draws.
        EXPECT_TRUE(waitFor([&] { return engine->stats(port).framesDrawn > drawn; }));
        for (const Point& p : quadrants(320, 240))
            EXPECT_TRUE(waitColour(w, p.x, p.y, p.rgb)) << p.x << "," << p.y;
        ++port;
    }
}

TEST_F(PlayerDrawingTest, WindowDestroyedWhilePlayingCausesNoCrash)
{
    const auto long_clip = makeClip({STREAM_CODEC_H264, 352, 288, 40, 10});
    const Window w = makeWindow(352, 288);
    ASSERT_TRUE(engine->setStreamMode(3, STREAM_FILE)); // paced: still drawing when it goes
    ASSERT_TRUE(engine->openStream(3, kBuffer));
    engine->setFrameCallback(3, shown.callback());
    ASSERT_TRUE(engine->play(3, w));
    const auto bytes = joinFrames(long_clip);
    ASSERT_TRUE(engine->inputData(3, bytes.data(), bytes.size()));
    ASSERT_TRUE(waitFor([&] { return engine->stats(3).framesDrawn >= 3; }));

    XDestroyWindow(display, w);
    XSync(display, False);
    screen->forget(w);
    ASSERT_TRUE(engine->fast(3));
    ASSERT_TRUE(engine->fast(3));
    ASSERT_TRUE(waitFor([&] { return shown.count() == long_clip.size(); }));
    EXPECT_LT(engine->stats(3).framesDrawn, static_cast<int64_t>(long_clip.size()));

    // The port goes on drawing into the next window it is given.
    const Window next = makeWindow(200, 200);
    ASSERT_TRUE(engine->play(3, next));
    ASSERT_TRUE(engine->refresh(3));
    EXPECT_TRUE(waitColour(next, 50, 50, kClipTopLeft));
}

// The server reads nothing of the player's while it is grabbed: the pictures of the windows
// wait, put or queued, while the windows go.
TEST_F(PlayerDrawingTest, WindowsDestroyedWhileTheirPicturesAreQueued)
{
    constexpr int kPorts = 8;
    constexpr int kFirstPort = 40;
    const auto long_clip = makeClip({STREAM_CODEC_H264, 176, 144, 50, 10});
    // The first pictures before the grab, the others under it: however late the ports run, they
    // have pictures left to draw while the server is held.
    const auto first = joinFrames({long_clip.begin(), long_clip.begin() + 10});
    const auto rest = joinFrames({long_clip.begin() + 10, long_clip.end()});
    std::vector<Window> windows;
    for (int i = 0; i < kPorts; ++i) {
        const int port = kFirstPort + i;
        windows.push_back(screen->makeWindow(120, 90, i * 130, 400));
        FrameLog& log = *logs.emplace_back(std::make_unique<FrameLog>());
        ASSERT_TRUE(engine->setStreamMode(port, STREAM_FILE)); // paced: still drawing later
        ASSERT_TRUE(engine->openStream(port, kBuffer));
        engine->setFrameCallback(port, log.callback());
        ASSERT_TRUE(engine->play(port, windows.back()));
        ASSERT_TRUE(engine->inputData(port, first.data(), first.size()));
    }
    auto drawn = [&](int i) { return engine->stats(kFirstPort + i).framesDrawn; };
    for (int i = 0; i < kPorts; ++i)
        ASSERT_TRUE(waitFor([&] { return drawn(i) >= 2; }));

    const int programErrorsBefore = programErrors;
    ServerGrab grab(display);
    std::vector<int64_t> atGrab;
    for (int i = 0; i < kPorts; ++i) {
        atGrab.push_back(drawn(i));
        ASSERT_TRUE(engine->inputData(kFirstPort + i, rest.data(), rest.size()));
    }
    for (int i = 0; i < kPorts; ++i)
        ASSERT_TRUE(waitFor([&] { return drawn(i) >= atGrab[size_t(i)] + 2; }));
    for (const Window w : windows) {
        XDestroyWindow(display, w);
        screen->forget(w);
    }
    grab.release();

    for (int i = 0; i < kPorts; ++i) {
        ASSERT_TRUE(engine->fast(kFirstPort + i));
        ASSERT_TRUE(waitFor([&] { return logs[size_t(i)]->count() == long_clip.size(); }));
        EXPECT_LT(drawn(i), static_cast<int64_t>(long_clip.size())) << "port " << i;
    }
    // The errors of the puts into the vanished windows were the player's own.
    EXPECT_EQ(programErrors, programErrorsBefore);
    // The shared connection goes on drawing into the next window.
    const Window next = makeWindow(200, 200);
    ASSERT_TRUE(engine->play(kFirstPort, next));
    ASSERT_TRUE(engine->refresh(kFirstPort));
    EXPECT_TRUE(waitColour(next, 50, 50, kClipTopLeft));
}

// More windows than an X server takes clients (256 by default) draw at once.
TEST_F(PlayerDrawingTest, ThreeHundredWindowsDrawAtOnce)
{
    constexpr int kWindows = 300;
    constexpr int kFirstPort = 100;
    constexpr int kColumns = 20;
    const auto small = makeClip({STREAM_CODEC_H264, 176, 144, 4, 4});
    const auto bytes = joinFrames(small);
    std::vector<Window> windows;
    for (int i = 0; i < kWindows; ++i)
        windows.push_back(screen->makeWindow(64, 48, i % kColumns * 64, i / kColumns * 64));
    for (int i = 0; i < kWindows; ++i) {
        ASSERT_TRUE(engine->openStream(kFirstPort + i, kBuffer));
        ASSERT_TRUE(engine->play(kFirstPort + i, windows[size_t(i)]));
        ASSERT_TRUE(engine->inputData(kFirstPort + i, bytes.data(), bytes.size()));
    }
    for (int i = 0; i < kWindows; ++i)
        ASSERT_TRUE(waitFor([&] { return engine->stats(kFirstPort + i).framesDrawn > 0; }))
            << "window " << i;
    for (const int i : {0, 57, 123, 256, 299})
        for (const Point& p : quadrants(64, 48))
            EXPECT_TRUE(waitColour(windows[size_t(i)], p.x, p.y, p.rgb))
                << "window " << i << " at " << p.x << "," << p.y;
}

TEST_F(PlayerDrawingTest, ErrorsOfOtherConnectionsReachTheProgramsHandler)
{
    const Window w = makeWindow(100, 100);
    playClip(7, w, clip()); // the player's handler is in place from its first window
    const int before = programErrors;
    XWindowAttributes attributes;
    XGetWindowAttributes(display, w + 0x100000, &attributes); // no such window
    XSync(display, False);
    EXPECT_EQ(programErrors, before + 1);
}

TEST_F(PlayerDrawingTest, NullWindowDecodesWithoutDrawing)
{
    const Window w = makeWindow(200, 200);
    playClip(4, 0, clip());
    EXPECT_EQ(engine->stats(4).framesDrawn, 0);
    EXPECT_EQ(engine->stats(4).framesDecoded, static_cast<int64_t>(clip().size()));
    EXPECT_EQ(pixel(w, 50, 50), 0u);
}

TEST_F(PlayerDrawingTest, DisplayRegionZoomsIntoPicture)
{
    const Window w = makeWindow(320, 240);
    playClip(5, w, clip());
    // A quarter in 1/8192 of the picture: in pixels it would be the whole 352 x 288 picture.
    const playerengine::Region topLeft{0, 0, 4096, 4096};
    ASSERT_TRUE(engine->setDisplayRegion(5, &topLeft, true));
    for (const Point& p : quadrants(320, 240))
        EXPECT_TRUE(waitColour(w, p.x, p.y, kClipTopLeft)) << p.x << "," << p.y;
    ASSERT_TRUE(engine->setDisplayRegion(5, nullptr, false));
    EXPECT_TRUE(waitColour(w, 240, 180, kClipBottomRight));
    const playerengine::Region empty{10, 10, 10, 50};
    EXPECT_FALSE(engine->setDisplayRegion(5, &empty, true));
}

// The region's unit is the picture's size, whatever the picture, live or played from a file.
TEST_F(PlayerDrawingTest, DisplayRegionIsInEighthousandthsOfThePicture)
{
    QTemporaryDir dir;
    struct Case
    {
        const char* name;
        int width, height;
        bool file;
        playerengine::Region region;
        uint32_t left, right; // colours at the window's left and right quadrant centres
    };
    const Case cases[] = {
        {"live-cif-top-left", 352, 288, false, {0, 0, 4096, 4096}, kClipTopLeft, kClipTopLeft},
        {"live-4cif-top-left", 704, 576, false, {0, 0, 4096, 4096}, kClipTopLeft, kClipTopLeft},
        {"file-bottom-right",
         352,
         288,
         true,
         {4096, 4096, 8192, 8192},
         kClipBottomRight,
         kClipBottomRight},
        {"live-bottom-half",
         176,
         144,
         false,
         {0, 4096, 8192, 8192},
         kClipBottomLeft,
         kClipBottomRight},
        {"beyond-is-clamped",
         352,
         288,
         false,
         {0, 4096, 20000, 20000},
         kClipBottomLeft,
         kClipBottomRight},
    };
    int port = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Window w = makeWindow(320, 240);
        const auto frames = makeClip({STREAM_CODEC_H264, c.width, c.height, 6, 6});
        const auto bytes = joinFrames(frames);
        FrameLog& log = *logs.emplace_back(std::make_unique<FrameLog>());
        if (c.file) {
            const std::string path = dir.filePath(c.name).toStdString();
            writeFile(path, bytes);
            ASSERT_TRUE(engine->openFile(port, path.c_str()));
            engine->setFrameCallback(port, log.callback());
        } else {
            ASSERT_TRUE(engine->openStream(port, kBuffer));
            engine->setFrameCallback(port, log.callback());
            ASSERT_TRUE(engine->inputData(port, bytes.data(), bytes.size()));
        }
        ASSERT_TRUE(engine->play(port, w));
        ASSERT_TRUE(waitFor([&] { return log.count() == frames.size(); }));
        ASSERT_TRUE(engine->setDisplayRegion(port, &c.region, true));
        for (const int y : {60, 180}) {
            EXPECT_TRUE(waitColour(w, 80, y, c.left)) << "80," << y;
            EXPECT_TRUE(waitColour(w, 240, y, c.right)) << "240," << y;
        }
        ++port;
    }
}

TEST_F(PlayerDrawingTest, ColourSettingsChangeDrawnPixels)
{
    const Window w = makeWindow(320, 240);
    playClip(6, w, clip());
    ASSERT_TRUE(waitColour(w, 240, 180, kClipBottomRight));

    Color dark;
    dark.brightness = 16;
    ASSERT_TRUE(engine->setColor(6, dark));
    EXPECT_TRUE(waitFor([&] { return (pixel(w, 240, 180) & 0xff) < 0xc0; }));

    Color grey;
    grey.saturation = 0;
    ASSERT_TRUE(engine->setColor(6, grey));
    // Red without saturation: the three channels come close together.
    EXPECT_TRUE(waitFor([&] {
        const uint32_t p = pixel(w, 80, 60);
        const int r = p >> 16, g = (p >> 8) & 0xff, b = p & 0xff;
        return std::abs(r - g) < 24 && std::abs(r - b) < 24;
    }));

    Color turned;
    turned.hue = 0; // half a turn: red becomes a blue-green
    ASSERT_TRUE(engine->setColor(6, turned));
    EXPECT_TRUE(waitFor([&] {
        const uint32_t p = pixel(w, 80, 60);
        return (p >> 16) < 0x80 && (p & 0xff) > 0x80;
    }));
    Color back;
    ASSERT_TRUE(engine->color(6, &back));
    EXPECT_EQ(back.hue, 0);
    back.contrast = 200;
    EXPECT_FALSE(engine->setColor(6, back));
}

Display* grabbing = nullptr;

void failUnderAGrab()
{
    const ServerGrab grab(grabbing);
    ASSERT_TRUE(false) << "failed under the grab";
}

// A test that fails while it holds the server returns with the grab released: every other
// client, the player's drawing among them, is answered again.
TEST_F(PlayerDrawingTest, AGrabIsReleasedWhenTheTestFailsUnderIt)
{
    grabbing = display;
    EXPECT_FATAL_FAILURE(failUnderAGrab(), "failed under the grab");
    auto answered = std::async(std::launch::async, [name = std::string(DisplayString(display))] {
        Display* other = XOpenDisplay(name.c_str());
        if (!other)
            return false;
        XSync(other, False);
        XCloseDisplay(other);
        return true;
    });
    const bool inTime = answered.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    if (!inTime) {
        XUngrabServer(display);
        XSync(display, False);
    }
    EXPECT_TRUE(inTime) << "the server stayed grabbed";
    EXPECT_TRUE(answered.get());
}

} // namespace
