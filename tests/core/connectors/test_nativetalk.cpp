// Talk through the native connector against the emulator: the caller's callback hears the
// device, talk frames reach it, and a stopped talk is gone.
#include "connectorfactory.h"
#include "crqconnect.h"
#include "devsim.h"
#include "streamframe.h"
#include "waitfor.h"

#include <atomic>
#include <gtest/gtest.h>

namespace {

// The fields are atomic because the test polls them through waitFor while onAudio may be updating
// them from another thread.
struct Heard
{
    std::atomic<int> frames{0};
    std::atomic<int> wrong{0};
    std::atomic<int> talk{0};
};

void onAudio(int talk, const uint8_t* data, int length, void* user)
{
    auto* h = static_cast<Heard*>(user);
    StreamFrameHeader header{};
    if (streamFrameReadHeader(data, size_t(length), &header) != STREAM_FRAME_OK ||
        header.kind != STREAM_FRAME_AUDIO)
        ++h->wrong;
    // The handle is stored before the counter goes up, so once the test sees two frames, talk
    // already holds a value.
    h->talk = talk;
    ++h->frames;
}

} // namespace

TEST(NativeTalk, CallerHearsDeviceAndFramesReachIt)
{
    DevSimConfig config;
    config.devices = {DevSimDevice{}};
    DevSim sim(config);
    ASSERT_TRUE(sim.start());
    ISocketInterFace* connector = getConnector(0, OVK_VENDOR_NATIVE);
    OVK_DeviceInfo device;
    std::strcpy(device.Address, "127.0.0.1");
    std::strcpy(device.UserName, "admin");
    device.Port = sim.devicePort(0);
    OVK_DeviceInfo out = device;
    const int login = connector->login(device, &out);
    ASSERT_GT(login, 0);

    // A talk without a callback is refused with 0, which is no handle, so there is nothing to stop
    // afterwards.
    EXPECT_EQ(connector->startTalk(login, 0, nullptr, nullptr), 0);
    Heard heard;
    const int talk = connector->startTalk(login, 0, &onAudio, &heard);
    ASSERT_GT(talk, 0);
    EXPECT_TRUE(waitFor([&] { return heard.frames >= 2; }));
    EXPECT_EQ(heard.wrong, 0);
    EXPECT_EQ(heard.talk, talk);

    // The last two bytes are the sound the emulator must end up with; the eight before them are
    // framing that it strips.
    const uint8_t frame[10] = {0x00, 0x00, 0x01, 0xFA, 0x0E, 0x02, 0x02, 0x00, 0xD5, 0x2A};
    EXPECT_EQ(connector->sendTalkData(talk, frame, sizeof frame), 1);
    EXPECT_EQ(connector->sendTalkData(talk, frame, 9), 0); // not a whole frame
    ASSERT_TRUE(waitFor([&] { return sim.talk().state(0).framesReceived == 1; }));
    EXPECT_EQ(sim.talk().state(0).audio, (std::vector<uint8_t>{0xD5, 0x2A}));

    EXPECT_TRUE(connector->stopTalk(talk, 0));
    // The count is taken after stopTalk has returned. Waiting for the device to drop the talk
    // gives a late frame time to show up, and an equal count means none was delivered.
    const int heardBefore = heard.frames;
    EXPECT_TRUE(waitFor([&] { return sim.talk().state(0).talks == 0; }));
    EXPECT_EQ(heard.frames, heardBefore);
    EXPECT_FALSE(connector->stopTalk(talk, 0));
    EXPECT_EQ(connector->sendTalkData(talk, frame, sizeof frame), 0);

    connector->logout(login);
    releaseConnector(0, OVK_VENDOR_NATIVE);
    sim.stop();
}
