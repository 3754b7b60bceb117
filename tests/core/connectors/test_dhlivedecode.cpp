// A Dahua device's video end to end: the connector's live stream, a played-back record file and a
// downloaded one, each through a decode channel of player type 3, decoded by the dhplay layer
// and drawn into a real window on a private Xvfb.
#include "cdecodechannelmanager.h"
#include "cdhconnect.h"
#include "connectorfactory.h"
#include "devsim.h"
#include "recordstore.h"
#include "testdisplay.h"
#include "waitfor.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <mutex>
// Xlib's macros (None, Bool ...) must come after the test framework's headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// Runs a simulated Dahua device and checks that its video reaches the screen. The connector pushes
// stream data into feedChannel, which hands it to one decode channel, and the channel draws into a
// test window. Tests judge the result by polling the decoded picture size and the count of
// non-black pixels. The channel gets its window, is opened and is set playing before the connector
// starts a stream, so it is ready for the first data. The display is shared by the whole suite,
// while the simulator and windows are made anew for a test.
constexpr int kWindow = 5;
constexpr int64_t kClockMsSeconds = 1893456000;

// The user pointer is the CDecodeChannel given to startRealPlay or playBackByFile, so that channel
// must outlive the stream. The data type moves from second argument here to last in inputData.
int feedChannel(int, int dataType, const uint8_t* data, int length, void* user)
{
    return static_cast<CDecodeChannel*>(user)->inputData(0, data, length, dataType) ? 1 : 0;
}

struct Found
{
    std::vector<RecordFileEntry> entries;
};

// Copies the entries into the caller's Found, so nothing is read from the search's array
// afterwards. A null or empty call leaves earlier results alone; a further call with entries
// replaces them.
void onSearch(int, RecordFileEntry* entries, int count, void* user)
{
    if (entries && count > 0)
        static_cast<Found*>(user)->entries.assign(entries, entries + count);
}

struct Progress
{
    std::mutex mutex;
    bool ended = false;
};

// A done value of -1 marks the end of the download. The flag latches, so a later position report
// cannot clear it, and the lock covers the test polling it from its own thread.
void onPosition(int, int, int done, void* user)
{
    auto* p = static_cast<Progress*>(user);
    std::lock_guard lock(p->mutex);
    p->ended = p->ended || done == -1;
}

class DahuaLiveDecode : public testing::Test
{
protected:
    static void SetUpTestSuite() { screen = new TestDisplay; }

    static void TearDownTestSuite()
    {
        delete screen;
        screen = nullptr;
    }

    void SetUp() override
    {
        ASSERT_NE(screen->display(), nullptr) << "Xvfb did not start";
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
        // GoogleTest runs TearDown even after a fatal failure in SetUp, so the channel may still
        // be null. It is stopped before its window is destroyed, and this also closes what a test
        // left open by an early return.
        if (channel) {
            channel->stop(0, 0);
            channel->closeStream(0);
        }
        releaseConnector(0, OVK_VENDOR_DAHUA);
        sim->stop();
        screen->destroyWindows();
    }

    void makeWindow(int width, int height) { window = screen->makeWindow(width, height); }

    int login()
    {
        OVK_DeviceInfo device;
        device.Vendor = OVK_VENDOR_DAHUA;
        strcpy(device.Address, "127.0.0.1");
        device.Port = sim->devicePort(0);
        strcpy(device.Password, "secret");
        return connector->login(device, &device);
    }

    // The one file of channel 0 recorded from begin, as the device's search names it.
    PlaybackFileInfo findFile(int handle, int64_t begin, int seconds)
    {
        Found found;
        RecordSearchQuery query;
        query.loginHandle = handle;
        query.begin = begin;
        query.end = begin + seconds;
        // The results are read right after this call, so it relies on onSearch having run by the
        // time the search returns.
        connector->findRecordFiles(query, &onSearch, &found);
        PlaybackFileInfo info;
        EXPECT_EQ(found.entries.size(), 1u);
        // EXPECT_EQ does not leave the function, and ASSERT_EQ cannot be used in one that returns
        // a value, so this check guards entries[0].
        if (found.entries.size() != 1)
            return info;
        info.begin = begin;
        info.end = begin + seconds;
        memcpy(info.fileName, found.entries[0].fileName, sizeof info.fileName);
        info.size = found.entries[0].size;
        return info;
    }

    bool pictureIs(int width, int height)
    {
        int w = 0;
        int h = 0;
        // Only the width is waited for; the height is compared once, after the wait, with the
        // value from the same successful call.
        return waitFor([&] { return channel->getPictureSize(0, &w, &h) && w == width; }) &&
               h == height;
    }

    // Pixels of the window that are not black, on a coarse grid.
    int litPixels() { return screen->litPixels(window); }

    static inline TestDisplay* screen = nullptr;
    std::unique_ptr<DevSim> sim;
    ISocketInterFace* connector = nullptr;
    CDecodeChannel* channel = nullptr;
    Window window = 0;
};

TEST_F(DahuaLiveDecode, MainStreamDecodesAndDrawsIntoTheWindow)
{
    makeWindow(352, 288);
    // A blank window at the start proves that pixels lit later were drawn by the channel.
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
    // Waits for any width rather than 352, so a wrong size fails at once below and shows its
    // value.
    EXPECT_TRUE(waitFor([&] { return channel->getPictureSize(0, &width, &height) && width > 0; }));
    EXPECT_EQ(width, 352);
    EXPECT_EQ(height, 288);
    // The test pattern fills the window.
    EXPECT_TRUE(waitFor([&] { return litPixels() > 300; }));
    // The stream is stopped while its login handle is still valid, then the login is closed.
    EXPECT_TRUE(connector->stopRealPlay(stream, login, 0));
    EXPECT_TRUE(connector->logout(login));
}

TEST_F(DahuaLiveDecode, RecordFilePlaysBackAndItsDownloadPlaysToo)
{
    const int64_t begin = kClockMsSeconds - 3600;
    sim->records().addFiles(0, 0, begin, 1, 2);
    makeWindow(352, 288);
    const int handle = login();
    ASSERT_GT(handle, 1);
    PlaybackFileInfo info = findFile(handle, begin, 2);

    // Played back from the device, in file mode.
    ASSERT_TRUE(channel->setWindow(intptr_t(window)));
    // False selects file mode; the live test passes true here.
    ASSERT_TRUE(channel->openStream(0, OVK_VENDOR_DAHUA, false));
    ASSERT_TRUE(channel->play(0));
    const int playback =
        connector->playBackByFile(handle, 0, &info, nullptr, &feedChannel, channel);
    ASSERT_GT(playback, 0);
    EXPECT_TRUE(pictureIs(352, 288));
    EXPECT_TRUE(waitFor([&] { return litPixels() > 300; }));
    EXPECT_TRUE(connector->stopPlayBack(playback, 0, 0));
    // The device has stopped sending by now, and the channel must be closed before openFile uses
    // it again.
    channel->stop(0, 0);
    channel->closeStream(0);

    // Downloaded, then played from the local file.
    QTemporaryDir dir;
    const QByteArray path = dir.filePath("door_1.h264").toLocal8Bit();
    Progress progress;
    const int download =
        connector->downloadByFile(handle, 0, &info, path.constData(), &onPosition, &progress);
    ASSERT_GT(download, 0);
    // The local file is opened only after the download reports its end, so playback does not start
    // on a partial file.
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard lock(progress.mutex);
        return progress.ended;
    }));
    // Wipes the picture left by the first playback, which would otherwise satisfy the last pixel
    // check. XSync waits until the server has handled the clear before the pixels are counted.
    XClearWindow(screen->display(), window);
    XSync(screen->display(), False);
    ASSERT_EQ(litPixels(), 0);
    // No callback feeds the channel this time: it reads the file itself and draws into the window
    // set earlier.
    ASSERT_TRUE(channel->openFile(0, OVK_VENDOR_DAHUA, path.constData()));
    ASSERT_TRUE(channel->play(0));
    EXPECT_TRUE(pictureIs(352, 288));
    EXPECT_TRUE(waitFor([&] { return litPixels() > 300; }));
    channel->stop(0, 0);
    channel->closeFile(0);
}

} // namespace
