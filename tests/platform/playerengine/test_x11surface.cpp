// Drawing surfaces on a private Xvfb: a window's two images take turns, every picture reaches
// the window, a converted picture stays within its image, and a window may vanish while both
// its images are with the server.
#include "deadlockguard.h"
#include "descriptorshortage.h"
#include "picturescaler.h"
#include "playertestutil.h"
#include "servergrab.h"
#include "testdisplay.h"
#include "waitfor.h"
#include "x11surface.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/frame.h>
}

#include <algorithm>
#include <cstring>
#include <memory>
#include <unistd.h>
// Xlib's macros (None, Bool ...) must come after the test framework's headers.
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

using namespace playerengine;

namespace {

class X11SurfaceTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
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
    void TearDown() override { screen->destroyWindows(); }

    // Fills the surface's next image with one colour; its pixels, null when there is none.
    static uint8_t* paint(X11Surface& surface, uint32_t rgb)
    {
        int stride = 0;
        AVPixelFormat format = AV_PIX_FMT_NONE;
        uint8_t* pixels = surface.image(&stride, &format);
        if (!pixels || format != AV_PIX_FMT_BGRA)
            return nullptr;
        for (int y = 0; y < surface.height(); ++y) {
            auto* row = reinterpret_cast<uint32_t*>(pixels + static_cast<ptrdiff_t>(y) * stride);
            std::fill(row, row + surface.width(), rgb);
        }
        return pixels;
    }

    static bool waitColour(Window w, uint32_t rgb)
    {
        return waitFor([&] { return colourNear(screen->pixel(w, 20, 20), rgb, 8); });
    }

    static inline TestDisplay* screen = nullptr;
    static inline Display* display = nullptr;
};

TEST_F(X11SurfaceTest, PicturesInARowTakeTurnsInTheTwoImages)
{
    const Window w = screen->makeWindow(160, 120);
    X11Surface surface(w, [] {});
    ASSERT_TRUE(surface.usable());
    const uint32_t colours[] = {0xff0000, 0x0000ff, 0x00ff00, 0xffffff};
    std::vector<uint8_t*> images;
    for (const uint32_t rgb : colours) {
        uint8_t* pixels = paint(surface, rgb);
        ASSERT_NE(pixels, nullptr);
        images.push_back(pixels);
        ASSERT_TRUE(surface.present());
        // Each picture is taken and put before the next is drawn.
        EXPECT_TRUE(waitColour(w, rgb)) << std::hex << rgb;
    }
    EXPECT_NE(images[0], images[1]);
    EXPECT_EQ(images[2], images[0]);
    EXPECT_EQ(images[3], images[1]);
}

TEST_F(X11SurfaceTest, ResizedWindowGetsImagesOfItsNewSize)
{
    const Window w = screen->makeWindow(160, 120);
    X11Surface surface(w, [] {});
    ASSERT_NE(paint(surface, 0xff0000), nullptr);
    ASSERT_TRUE(surface.present());
    ASSERT_TRUE(waitColour(w, 0xff0000));
    XResizeWindow(display, w, 400, 300);
    XSync(display, False);
    ASSERT_TRUE(waitFor([&] {
        surface.processEvents();
        return surface.width() == 400 && surface.height() == 300;
    }));
    // Both images, the one put before and the other, come at the new size.
    for (const uint32_t rgb : {0x0000ffu, 0x00ff00u}) {
        ASSERT_NE(paint(surface, rgb), nullptr);
        ASSERT_TRUE(surface.present());
        EXPECT_TRUE(waitFor([&] { return colourNear(screen->pixel(w, 390, 290), rgb, 8); }))
            << std::hex << rgb;
    }
}

// The server reads nothing of the player's while it is grabbed: the images stay with it while
// the window goes.
TEST_F(X11SurfaceTest, WindowDestroyedWhileBothImagesAreOut)
{
    const Window w = screen->makeWindow(160, 120);
    {
        X11Surface surface(w, [] {});
        // Both images are made before the grab: making one waits for the server.
        for (const uint32_t rgb : {0xff0000u, 0xffffffu}) {
            ASSERT_NE(paint(surface, rgb), nullptr);
            ASSERT_TRUE(surface.present());
            ASSERT_TRUE(waitColour(w, rgb));
        }

        ServerGrab grab(display);
        uint8_t* first = paint(surface, 0x0000ff);
        ASSERT_NE(first, nullptr);
        ASSERT_TRUE(surface.present());
        // The same image comes back while its picture waits for the drawing thread; the other
        // once the picture has been sent.
        uint8_t* second = nullptr;
        ASSERT_TRUE(waitFor([&] {
            second = paint(surface, 0x00ff00);
            surface.present();
            return second != first;
        }));
        XDestroyWindow(display, w);
        screen->forget(w);
        grab.release();
        EXPECT_TRUE(waitFor([&] { return !surface.usable(); }));
        EXPECT_EQ(paint(surface, 0xffffff), nullptr);
        EXPECT_FALSE(surface.present());
    }
    // The connection goes on drawing into other windows.
    const Window next = screen->makeWindow(100, 100);
    X11Surface surface(next, [] {});
    ASSERT_NE(paint(surface, 0x00ff00), nullptr);
    ASSERT_TRUE(surface.present());
    EXPECT_TRUE(waitColour(next, 0x00ff00));
}

// The fast conversion to the window's pixels writes whole groups of pixels, past a row's end and
// so past the last row's. A shared image's segment ends on a page boundary: the bytes from the
// picture's end up to it are the segment's own, and nothing may land there.
TEST_F(X11SurfaceTest, AConvertedPictureStaysWithinItsImage)
{
    ASSERT_TRUE(XShmQueryExtension(display));
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    struct Size
    {
        int width, height;
    };
    // Widths that are not whole groups of sixteen pixels; even heights take the fast path.
    for (const Size size : {Size{36, 2}, Size{100, 100}, Size{200, 50}}) {
        const Window w = screen->makeWindow(size.width, size.height);
        X11Surface surface(w, [] {});
        int stride = 0;
        AVPixelFormat format = AV_PIX_FMT_NONE;
        uint8_t* pixels = surface.image(&stride, &format);
        ASSERT_NE(pixels, nullptr) << size.width;
        ASSERT_EQ(surface.width(), size.width);
        ASSERT_EQ(surface.height(), size.height);
        uint8_t* end = pixels + static_cast<ptrdiff_t>(stride) * surface.height();
        uint8_t* segmentEnd =
            reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(end) + page - 1) / page * page);

        AVFrame* picture = av_frame_alloc();
        picture->format = AV_PIX_FMT_YUV420P;
        picture->width = size.width;
        picture->height = size.height;
        ASSERT_GE(av_frame_get_buffer(picture, 0), 0);
        for (int plane = 0; plane < 3; ++plane) {
            const int rows = plane == 0 ? size.height : (size.height + 1) / 2;
            std::memset(picture->data[plane], 0x80,
                        static_cast<size_t>(picture->linesize[plane]) * rows);
        }
        PictureScaler scaler;
        EXPECT_TRUE(scaler.convert(picture, nullptr, Color{}, pixels, stride, surface.width(),
                                   surface.height(), format));
        av_frame_free(&picture);
        EXPECT_TRUE(std::all_of(end, segmentEnd, [](uint8_t byte) { return byte == 0; }))
            << size.width << "x" << size.height;
    }
}

// Out of descriptors once the connection to the server is made: a connection whose drawing
// thread could never be woken, and so never told to end, is not kept; the surface is dead from
// the start and goes without waiting. With descriptors back the window is drawn into.
TEST_F(X11SurfaceTest, NoConnectionWithoutTheDescriptorThatWakesItsThread)
{
    const Window w = screen->makeWindow(100, 100);
    {
        const DeadlockGuard guard("the end of a surface made short of descriptors", 30000);
        std::unique_ptr<X11Surface> surface;
        {
            const DescriptorShortage shortage(1); // the connection's socket, and no more
            surface = std::make_unique<X11Surface>(w, [] {});
        }
        EXPECT_FALSE(surface->usable());
        surface.reset();
    }
    X11Surface surface(w, [] {});
    ASSERT_NE(paint(surface, 0x00ff00), nullptr);
    ASSERT_TRUE(surface.present());
    EXPECT_TRUE(waitColour(w, 0x00ff00));
}

} // namespace
