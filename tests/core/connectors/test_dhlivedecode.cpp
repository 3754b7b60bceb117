// A Dahua device's live video end to end: the connector's stream into a decode channel of player
// type 3, decoded by the dhplay layer and drawn into a real window on a private Xvfb.
#include "cdecodechannelmanager.h"
#include "cdhconnect.h"
#include "connectorfactory.h"
#include "devsim.h"
#include "waitfor.h"
#include "xvfbserver.h"

#include <gtest/gtest.h>
// Xlib's macros (None, Bool ...) must come after the test framework's headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

constexpr int kWindow = 5;

int feedChannel(int, int dataType, const uint8_t* data, int length, void* user)
{
    return static_cast<CDecodeChannel*>(user)->inputData(0, data, length, dataType) ? 1 : 0;
}

class DahuaLiveDecode : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        server = new XvfbServer;
        if (server->running())
            display = XOpenDisplay(server->display().c_str());
    }

    static void TearDownTestSuite()
    {
        if (display)
            XCloseDisplay(display);
        display = nullptr;
        delete server;
        server = nullptr;
    }

    void SetUp() override
    {
        ASSERT_NE(display, nullptr) << "Xvfb did not start";
        DevSimDevice d;
        d.vendor = DevSimDevice::kDahua;
        d.users = {{"admin", "secret", false}};
        DevSimConfig config;
        config.devices = {d};
        sim = std::make_unique<DevSim>(config);
        std::string error;
        ASSERT_TRUE(sim->start(&error)) << error;
        connector = getConnector(0, OVK_VENDOR_DAHUA);
        ASSERT_TRUE(CDecodeChannelManager::instance()->createChannels(320));
        channel = CDecodeChannelManager::instance()->channel(kWindow);
        ASSERT_NE(channel, nullptr);
    }

    void TearDown() override
    {
        if (channel) {
            channel->stop(0, 0);
            channel->closeStream(0);
        }
        releaseConnector(0, OVK_VENDOR_DAHUA);
        sim->stop();
        if (window) {
            XDestroyWindow(display, window);
            XSync(display, False);
        }
    }

    void makeWindow(int width, int height)
    {
        window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, width, height, 0, 0,
                                     BlackPixel(display, 0));
        XSelectInput(display, window, StructureNotifyMask);
        XMapWindow(display, window);
        XEvent event;
        do
            XWindowEvent(display, window, StructureNotifyMask, &event);
        while (event.type != MapNotify);
    }

    // Pixels of the window that are not black, on a coarse grid.
    int litPixels()
    {
        XImage* image = XGetImage(display, window, 0, 0, 352, 288, AllPlanes, ZPixmap);
        if (!image)
            return 0;
        int lit = 0;
        for (int y = 4; y < 288; y += 16)
            for (int x = 4; x < 352; x += 16)
                lit += (XGetPixel(image, x, y) & 0xffffff) != 0;
        XDestroyImage(image);
        return lit;
    }

    static XvfbServer* server;
    static Display* display;
    std::unique_ptr<DevSim> sim;
    ISocketInterFace* connector = nullptr;
    CDecodeChannel* channel = nullptr;
    Window window = 0;
};

XvfbServer* DahuaLiveDecode::server = nullptr;
Display* DahuaLiveDecode::display = nullptr;

TEST_F(DahuaLiveDecode, MainStreamDecodesAndDrawsIntoTheWindow)
{
    makeWindow(352, 288);
    ASSERT_EQ(litPixels(), 0);
    ASSERT_TRUE(channel->setWindow(intptr_t(window)));
    ASSERT_TRUE(channel->openStream(0, OVK_VENDOR_DAHUA, true));
    ASSERT_TRUE(channel->play(0));
    OVK_DeviceInfo device;
    device.Vendor = OVK_VENDOR_DAHUA;
    strcpy(device.Address, "127.0.0.1");
    device.Port = sim->devicePort(0);
    strcpy(device.Password, "secret");
    const int login = connector->login(device, &device);
    ASSERT_GT(login, 1);
    const int stream =
        connector->startRealPlay(login, 0, 0, intptr_t(window), &feedChannel, channel);
    ASSERT_GT(stream, 0);
    int width = 0;
    int height = 0;
    EXPECT_TRUE(waitFor([&] { return channel->getPictureSize(0, &width, &height) && width > 0; }));
    EXPECT_EQ(width, 352);
    EXPECT_EQ(height, 288);
    // The test pattern fills the window.
    EXPECT_TRUE(waitFor([&] { return litPixels() > 300; }));
    EXPECT_TRUE(connector->stopRealPlay(stream, login, 0));
    EXPECT_TRUE(connector->logout(login));
}

} // namespace
