// The native device layer against the emulator on loopback.
#include "devsim.h"
#include "framedecoder.h"
#include "vantrel.h"
#include "vtwire.h"
#include "waitfor.h"

#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr int64_t kDevsimClockMs = 1893456000123; // a fixed capture time, far from now

// Collects what the library's callbacks report. They can run while the test thread is reading, so
// the vectors are guarded by the mutex. The fixture hands its address to the library as the user
// pointer.
struct Events
{
    std::mutex mutex;
    std::vector<int> disconnects;
    std::vector<std::vector<uint8_t>> alarms;
    std::vector<int> lostStreams;

    // Takes the lock itself, so do not call it with the mutex held: std::mutex is not recursive.
    // Pass one of this object's own vectors, as no other is guarded by it.
    size_t count(const std::vector<int>& v)
    {
        std::lock_guard lock(mutex);
        return v.size();
    }
};

void onDisconnect(int32_t login, const char*, int32_t, void* user)
{
    auto* e = static_cast<Events*>(user);
    std::lock_guard lock(e->mutex);
    e->disconnects.push_back(login);
}

int32_t onMessage(int32_t, const char* message, int32_t length, void* user)
{
    auto* e = static_cast<Events*>(user);
    std::lock_guard lock(e->mutex);
    // Copies the message, so the test can inspect it after the callback has returned.
    e->alarms.emplace_back(message, message + length);
    return 1;
}

void onSubConnect(int32_t, int32_t stream, int32_t state, void* user)
{
    auto* e = static_cast<Events*>(user);
    std::lock_guard lock(e->mutex);
    // State 0 is recorded as a lost stream; other states are ignored.
    if (state == 0)
        e->lostStreams.push_back(stream);
}

// Receives the frames of one stream. The decoder carries state from frame to frame, so streams
// must not share a sink.
struct Sink
{
    std::mutex mutex;
    FrameDecoder decoder;
    int frames = 0;
    // These two start true and can only be lowered, so a single bad frame anywhere in the stream
    // stays visible at the end.
    bool allDecoded = true;
    bool allStamped = true;
    bool firstIsKey = false;
    int channel = -1;

    int count()
    {
        std::lock_guard lock(mutex);
        return frames;
    }
};

void onData(int32_t, int32_t dataType, const uint8_t* data, int32_t length, void* user)
{
    auto* s = static_cast<Sink*>(user);
    std::lock_guard lock(s->mutex);
    StreamFrameHeader h{};
    // The header is read only when the data is marked as a frame. Otherwise framed is false, which
    // also clears allStamped and sets channel to -1.
    const bool framed = dataType == VT_DATA_FRAME &&
                        streamFrameReadHeader(data, size_t(length), &h) == STREAM_FRAME_OK;
    s->allStamped = s->allStamped && framed && h.captureMs == kDevsimClockMs;
    s->channel = framed ? h.channel : -1;
    // Judged before the counter is raised, so it looks at the very first delivery and no later
    // one.
    if (s->frames == 0)
        s->firstIsKey = framed && h.kind == STREAM_FRAME_KEY;
    // Once a frame fails, the && stops feeding the decoder.
    s->allDecoded = s->allDecoded && s->decoder.decode(data, size_t(length));
    ++s->frames;
}

// Four analog and two digital channels make channels 0 to 5 valid, which the stream tests rely on.
// The guest account is locked and has an empty password.
DevSimDevice device(const std::string& serial, const std::string& mac)
{
    DevSimDevice d;
    d.serial = serial;
    d.mac = mac;
    d.analogChannels = 4;
    d.digitalChannels = 2;
    d.alarmInputs = 3;
    d.alarmOutputs = 2;
    d.deviceType = 7;
    d.users = {{"admin", "secret", false}, {"guest", "", true}};
    return d;
}

// Runs two emulated devices and connects the library to them. The emulator must be started before
// its relay and search ports are read, because those are passed on to the library.
class Vantrel : public testing::Test
{
protected:
    void SetUp() override
    {
        DevSimConfig config;
        config.devices = {device("SN0001", "00:11:22:33:44:55"),
                          device("SN0002", "00:11:22:33:44:66")};
        config.clockMs = [] { return kDevsimClockMs; };
        sim = std::make_unique<DevSim>(config);
        std::string error;
        ASSERT_TRUE(sim->start(&error)) << error;
        VT_Init(onDisconnect, &events);
        VT_SetMessageCallback(onMessage, &events);
        VT_SetSubConnectCallback(onSubConnect, &events);
        VT_SetConnectTime(5000, 1);
        VT_SetAnswerTime(5000);
        VT_SetCloudServer("127.0.0.1", sim->relayPort());
        VT_SetSearchTarget("127.0.0.1", sim->searchPort());
    }

    void TearDown() override
    {
        // The library is shut down while the emulator and events still exist, since its callbacks
        // hold a pointer to events.
        VT_Cleanup();
        sim->stop();
    }

    // Logs in by address as admin and fills info. The local scratch takes the error code when the
    // caller does not want it. Returns a handle above 0, or 0 on failure.
    int32_t login(int dev = 0, const char* password = "secret", int32_t* error = nullptr)
    {
        int32_t scratch = 0;
        return VT_Login("127.0.0.1", uint16_t(sim->devicePort(dev)), "admin", password, info,
                        error ? error : &scratch, 0);
    }

    Events events;
    std::unique_ptr<DevSim> sim;
    uint8_t info[VT_DEVICE_INFO_SIZE] = {};
};

TEST_F(Vantrel, LoginFillsTheDeviceInformation)
{
    // Starts at 1 so that the 0 checked below must have been written by the login.
    int32_t error = 1;
    const int32_t handle = login(0, "secret", &error);
    ASSERT_GT(handle, 0);
    EXPECT_EQ(error, 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(info + VTW_INFO_SERIAL), "SN0001");
    EXPECT_EQ(vtwGetInt(info + VTW_INFO_ANALOG), 4);
    EXPECT_EQ(vtwGetInt(info + VTW_INFO_DIGITAL), 2);
    EXPECT_EQ(vtwGetInt(info + VTW_INFO_ALARM_IN), 3);
    EXPECT_EQ(vtwGetInt(info + VTW_INFO_ALARM_OUT), 2);
    EXPECT_EQ(vtwGetInt(info + VTW_INFO_TYPE), 7);
    EXPECT_EQ(sim->state(0).sessions, 1);
}

struct LoginFailure
{
    const char* name;
    // Prepares the emulator just before the login; null when nothing needs arranging.
    std::function<void(DevSim&)> arrange;
    const char* user;
    const char* password;
    bool refusedPort;
    int32_t error;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in place of the raw
// bytes of the struct.
void PrintTo(const LoginFailure& f, std::ostream* os)
{
    *os << f.name;
}

class VantrelLoginFailure : public Vantrel, public testing::WithParamInterface<LoginFailure>
{};

TEST_P(VantrelLoginFailure, ReportsTheReason)
{
    const LoginFailure& f = GetParam();
    if (f.arrange)
        f.arrange(*sim);
    // Shorter than the slow answer, long enough for a busy machine.
    VT_SetConnectTime(2000, 1);
    int port = sim->devicePort(0);
    if (f.refusedPort) {
        // An emulator without devices is started just to obtain a port number that is free on this
        // machine.
        DevSimConfig none;
        DevSim closed(none);
        ASSERT_TRUE(closed.start());
        port = closed.relayPort();
        closed.stop(); // the port is free again and refuses connections
    }
    int32_t error = 0;
    // A failed login gives handle 0 and reports the same reason twice, through the error argument
    // and through VT_GetLastError.
    EXPECT_EQ(VT_Login("127.0.0.1", uint16_t(port), f.user, f.password, info, &error, 0), 0);
    EXPECT_EQ(error, f.error);
    EXPECT_EQ(VT_GetLastError(), f.error);
}

// The guest row gives the correct empty password, so only the lock can refuse it. The slow answer
// takes 3000 ms against a limit of 2000 ms. The error -11304 sent by the device reaches the caller
// as VT_ERR_BLACKLISTED. A bad header and a cut-off answer both count as protocol errors.
INSTANTIATE_TEST_SUITE_P(
    Cases, VantrelLoginFailure,
    testing::Values(
        LoginFailure{"WrongPassword", nullptr, "admin", "nope", false, VT_ERR_PASSWORD},
        LoginFailure{"UnknownUser", nullptr, "nobody", "", false, VT_ERR_USER},
        LoginFailure{"LockedUser", nullptr, "guest", "", false, VT_ERR_USER_LOCKED},
        LoginFailure{"RefusedPort", nullptr, "admin", "secret", true, VT_ERR_CONNECT},
        LoginFailure{"SlowAnswer", [](DevSim& d) { d.setAnswerDelay(3000); }, "admin", "secret",
                     false, VT_ERR_TIMEOUT},
        LoginFailure{"GivenError", [](DevSim& d) { d.failNext(VTW_LOGIN_REQ, -11304); }, "admin",
                     "secret", false, VT_ERR_BLACKLISTED},
        LoginFailure{"GarbageAnswer",
                     [](DevSim& d) { d.garbleNext(VTW_LOGIN_REQ, DevSim::Garbage::BadHeader); },
                     "admin", "secret", false, VT_ERR_PROTOCOL},
        LoginFailure{"TruncatedAnswer",
                     [](DevSim& d) { d.garbleNext(VTW_LOGIN_REQ, DevSim::Garbage::Truncated); },
                     "admin", "secret", false, VT_ERR_PROTOCOL}),
    [](const testing::TestParamInfo<LoginFailure>& info) { return info.param.name; });

TEST_F(Vantrel, LoginBySerialGoesThroughTheCloudServer)
{
    int32_t error = 0;
    // With the last argument 2 the first one is a serial and the port is not needed. SN0002 is the
    // second device, so the session appears at index 1.
    const int32_t handle = VT_Login("SN0002", 0, "admin", "secret", info, &error, 2);
    ASSERT_GT(handle, 0) << error;
    EXPECT_STREQ(reinterpret_cast<const char*>(info + VTW_INFO_SERIAL), "SN0002");
    EXPECT_EQ(sim->state(1).sessions, 1);

    EXPECT_EQ(VT_Login("SN9999", 0, "admin", "secret", info, &error, 2), 0);
    EXPECT_EQ(error, VT_ERR_CONNECT);
}

TEST_F(Vantrel, LogoutEndsTheSessionWithoutADisconnectReport)
{
    const int32_t handle = login();
    ASSERT_GT(handle, 0);
    EXPECT_EQ(VT_Logout(handle), 1);
    // The emulator notices the end of the session on its own time, so this has to be waited for.
    // The handle is gone at once: a second logout finds nothing.
    EXPECT_TRUE(waitFor([&] { return sim->state(0).sessions == 0; }));
    EXPECT_EQ(VT_Logout(handle), 0);
    EXPECT_EQ(VT_GetLastError(), VT_ERR_NOT_FOUND);
    EXPECT_EQ(events.count(events.disconnects), 0u);
}

TEST_F(Vantrel, DroppedConnectionIsReportedOnce)
{
    const int32_t handle = login();
    ASSERT_GT(handle, 0);
    sim->dropConnections(0);
    ASSERT_TRUE(waitFor([&] { return events.count(events.disconnects) == 1; }));
    EXPECT_EQ(events.disconnects[0], handle);
    // After a drop the handle stays known and reports the lost connection, not an unknown handle,
    // until VT_Logout releases it.
    EXPECT_EQ(VT_SetAlarmListenOn(handle), 0);
    EXPECT_EQ(VT_GetLastError(), VT_ERR_CONNECTION_LOST);
    EXPECT_EQ(VT_Logout(handle), 1);
}

TEST_F(Vantrel, GarbageAfterLoginEndsTheConnectionWithAnError)
{
    for (auto kind : {DevSim::Garbage::BadHeader, DevSim::Garbage::Truncated}) {
        const int32_t handle = login();
        ASSERT_GT(handle, 0);
        sim->garbleNext(VTW_SET_TIME_REQ, kind);
        const VT_Time t{2026, 5, 1, 0, 10, 20, 30, 0};
        // This call returns its error code directly, whereas the listen calls return 0 and leave
        // the reason in VT_GetLastError.
        EXPECT_EQ(VT_SetDeviceTime(handle, &t), VT_ERR_PROTOCOL);
        EXPECT_EQ(VT_SetDeviceTime(handle, &t), VT_ERR_PROTOCOL); // the connection stays ended
        EXPECT_EQ(VT_Logout(handle), 1);
    }
    // One report for each of the two logins, though each made two failing calls.
    EXPECT_TRUE(waitFor([&] { return events.count(events.disconnects) == 2; }));
}

TEST_F(Vantrel, SlowAnswerTimesOutWithinTheAnswerTime)
{
    const int32_t handle = login();
    ASSERT_GT(handle, 0);
    // Shortened after the login, so the login itself still had the full 5000 ms. The answer would
    // take 3000 ms.
    VT_SetAnswerTime(200);
    sim->setAnswerDelay(3000);
    EXPECT_EQ(VT_SetAlarmListenOn(handle), 0);
    EXPECT_EQ(VT_GetLastError(), VT_ERR_TIMEOUT);
    sim->setAnswerDelay(0);
}

TEST_F(Vantrel, SetsTheDeviceTime)
{
    const int32_t handle = login();
    ASSERT_GT(handle, 0);
    const VT_Time t{2026, 5, 1, 0, 10, 20, 30, 1};
    EXPECT_EQ(VT_SetDeviceTime(handle, &t), 1);
    // All eight values arrive in the order given. Month 13 is refused below, and so is a handle
    // that was never issued.
    EXPECT_EQ(sim->state(0).lastTime, (std::vector<int32_t>{2026, 5, 1, 0, 10, 20, 30, 1}));
    const VT_Time bad{2026, 13, 1, 0, 10, 20, 30, 0};
    EXPECT_EQ(VT_SetDeviceTime(handle, &bad), VT_ERR_INVALID_ARG);
    EXPECT_EQ(VT_SetDeviceTime(handle + 1000, &t), VT_ERR_NOT_FOUND);
}

TEST_F(Vantrel, LiveStreamsDeliverDecodableStampedFrames)
{
    const int32_t first = login(0);
    const int32_t second = login(1);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    struct Open
    {
        int32_t login;
        VT_ClientInfo client;
        int width;
    };
    // Channel 5 is the last valid one and uses the second stream kind, whose pictures are 176
    // wide, not 352. Different widths and channels would expose frames delivered to the wrong
    // sink.
    const Open opens[] = {
        {first, {0, 0, {}}, 352}, {first, {5, 1, {}}, 176}, {second, {2, 0, {}}, 352}};
    Sink sinks[3];
    int32_t streams[3] = {};
    for (int i = 0; i < 3; ++i) {
        streams[i] = VT_StartRealPlay(opens[i].login, &opens[i].client);
        ASSERT_GT(streams[i], 0);
        // Frames on their way before the callback is set must still reach it.
        const int dev = opens[i].login == first ? 0 : 1;
        const int64_t before = sim->state(dev).framesSent;
        ASSERT_TRUE(waitFor([&] { return sim->state(dev).framesSent >= before + 3; }));
        VT_SetRealDataCallback(streams[i], onData, &sinks[i]);
    }
    EXPECT_EQ(sim->state(0).liveStreams, 2);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(waitFor([&] { return sinks[i].count() >= 30; }));
        // The streams are still running, so the sink must stay locked while its fields are
        // compared.
        std::lock_guard lock(sinks[i].mutex);
        EXPECT_TRUE(sinks[i].allDecoded);
        EXPECT_TRUE(sinks[i].allStamped);
        EXPECT_TRUE(sinks[i].firstIsKey); // nothing is lost before the callback is set
        EXPECT_EQ(sinks[i].channel, opens[i].client.channel);
        EXPECT_GT(sinks[i].decoder.pictures(), 20);
        EXPECT_EQ(sinks[i].decoder.width(), opens[i].width);
    }
    // Streams have to be stopped before the sinks, which are local to this test, go out of scope.
    for (int32_t s : streams)
        EXPECT_EQ(VT_StopRealPlay(s, nullptr), 1);
    const int after = sinks[0].count();
    EXPECT_TRUE(waitFor([&] { return sim->state(0).liveStreams == 0; }));
    // No frame may reach the callback once the stop call has returned. The count was taken right
    // after the stops and must not have grown.
    EXPECT_EQ(sinks[0].count(), after);
    EXPECT_EQ(VT_StopRealPlay(streams[0], nullptr), 0);
    EXPECT_EQ(events.count(events.lostStreams), 0u);
}

TEST_F(Vantrel, StreamOfAMissingChannelIsRefused)
{
    const int32_t handle = login();
    ASSERT_GT(handle, 0);
    // With channels 0 to 5 present, 6 is the first one missing. Further down, 2 is one past the
    // stream kinds 0 and 1.
    const VT_ClientInfo outside{6, 0, {}};
    EXPECT_EQ(VT_StartRealPlay(handle, &outside), 0);
    EXPECT_EQ(VT_GetLastError(), VT_ERR_NOT_FOUND);
    const VT_ClientInfo badKind{0, 2, {}};
    EXPECT_EQ(VT_StartRealPlay(handle, &badKind), 0);
}

TEST_F(Vantrel, BrokenStreamEndsThatStreamOnly)
{
    for (auto kind : {DevSim::Garbage::BadHeader, DevSim::Garbage::Truncated}) {
        const int32_t handle = login();
        ASSERT_GT(handle, 0);
        const VT_ClientInfo client{1, 0, {}};
        Sink sink;
        const int32_t stream = VT_StartRealPlay(handle, &client);
        ASSERT_GT(stream, 0);
        VT_SetRealDataCallback(stream, onData, &sink);
        ASSERT_TRUE(waitFor([&] { return sink.count() > 2; }));
        sim->corruptStreams(0, kind);
        // The list keeps the entries of the earlier round, so the last entry is compared and not
        // the number of entries.
        ASSERT_TRUE(waitFor([&] {
            std::lock_guard lock(events.mutex);
            return !events.lostStreams.empty() && events.lostStreams.back() == stream;
        }));
        {
            std::lock_guard lock(sink.mutex);
            EXPECT_TRUE(sink.allDecoded); // the broken frame never reached the callback
        }
        const VT_Time t{2026, 5, 1, 0, 10, 20, 30, 0};
        EXPECT_EQ(VT_SetDeviceTime(handle, &t), 1); // the login lives on
        // A broken stream keeps its handle until it is stopped, so this still succeeds.
        EXPECT_EQ(VT_StopRealPlay(stream, nullptr), 1);
        EXPECT_EQ(VT_Logout(handle), 1);
    }
}

TEST_F(Vantrel, ChannelRequestAsksForAKeyFrame)
{
    const int32_t handle = login();
    ASSERT_GT(handle, 0);
    EXPECT_EQ(VT_ChannelRequest(handle, 1, 0), 1);
    // The request is answered by the device, so its counter is already up when the call returns.
    EXPECT_EQ(sim->state(0).keyFrameRequests, 1);
    EXPECT_EQ(VT_ChannelRequest(handle, 9, 0), VT_ERR_NOT_FOUND);
}

TEST_F(Vantrel, AlarmsReachTheMessageCallbackWhileListening)
{
    const int32_t handle = login();
    ASSERT_GT(handle, 0);
    EXPECT_EQ(VT_SetAlarmListenOn(handle), 1);
    EXPECT_EQ(sim->state(0).alarmListeners, 1);
    sim->raiseAlarm(0, 2, 4);
    // Locks by hand because Events::count takes only vectors of int. The alarm is raised after
    // listening is on, with channel 2 and event number 4, which the message must carry.
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard lock(events.mutex);
        return events.alarms.size() == 1;
    }));
    {
        std::lock_guard lock(events.mutex);
        const auto& a = events.alarms[0];
        ASSERT_EQ(a.size(), size_t(VT_ALARM_MESSAGE_SIZE));
        EXPECT_EQ(vtwGetInt(a.data() + VTW_ALARM_CHANNEL), 2);
        EXPECT_EQ(vtwGetInt(a.data() + VTW_ALARM_EVENT_NO), 4);
        EXPECT_EQ(vtwGetInt(a.data() + VTW_ALARM_STATE), 1);
    }
    EXPECT_EQ(VT_SetAlarmListenOff(handle), 1);
    EXPECT_EQ(sim->state(0).alarmListeners, 0);
}

TEST_F(Vantrel, RebootAnswersThenTheDeviceGoesAway)
{
    const int32_t handle = login();
    ASSERT_GT(handle, 0);
    EXPECT_EQ(VT_Reboot(handle, 0, 1000), 1);
    EXPECT_EQ(sim->state(0).reboots, 1);
    // The call itself succeeds; the loss of the connection follows later and is reported like any
    // other drop.
    EXPECT_TRUE(waitFor([&] { return events.count(events.disconnects) == 1; }));
}

TEST_F(Vantrel, SearchCollectsEveryAnswerThatFits)
{
    // Room for three answers while two devices reply, so bytes must give what was filled, not the
    // size of the buffer.
    std::vector<uint8_t> buffer(3 * VT_LAN_ANSWER_SIZE);
    int32_t bytes = -1;
    ASSERT_EQ(VT_SearchDevices(buffer.data(), int32_t(buffer.size()), &bytes, 200), 1);
    ASSERT_EQ(bytes, 2 * VT_LAN_ANSWER_SIZE);
    std::vector<std::string> macs;
    for (int i = 0; i < 2; ++i)
        macs.push_back(
            reinterpret_cast<const char*>(buffer.data() + i * VT_LAN_ANSWER_SIZE + VTW_LAN_MAC));
    // The devices may answer in either order.
    std::sort(macs.begin(), macs.end());
    EXPECT_EQ(macs, (std::vector<std::string>{"00:11:22:33:44:55", "00:11:22:33:44:66"}));

    // Ten bytes more than one answer: only whole answers are stored, so the second is left out and
    // the call still succeeds.
    ASSERT_EQ(VT_SearchDevices(buffer.data(), VT_LAN_ANSWER_SIZE + 10, &bytes, 200), 1);
    EXPECT_EQ(bytes, VT_LAN_ANSWER_SIZE);

    int found = 0;
    // A lambda without captures converts to a plain function pointer, so the counter travels
    // through the user argument.
    EXPECT_EQ(VT_SearchDevicesByCallback(
                  [](const uint8_t*, void* user) { ++*static_cast<int*>(user); }, &found, 200),
              1);
    EXPECT_EQ(found, 2);
}

TEST_F(Vantrel, NetworkChangeWithoutLogin)
{
    uint8_t config[VT_NET_CONFIG_SIZE] = {};
    vtwPutText(config, 64, "renamed");
    const uint8_t address[4] = {10, 0, 0, 7};
    memcpy(config + VTW_LAN_ADDRESS, address, 4);
    vtwPutInt(config + VTW_LAN_PORT, 4000);
    // The MAC address picks the device to change. This one belongs to SN0002, which is why the
    // result is read from index 1.
    vtwPutText(config + VTW_LAN_MAC, 32, "00:11:22:33:44:66");
    vtwPutText(config + VTW_NET_USER, 64, "admin");
    vtwPutText(config + VTW_NET_PASSWORD, 64, "wrong");
    // The wrong password is tried first, then the same buffer is sent with only the password
    // replaced, so the password alone decides.
    EXPECT_EQ(VT_SetNetWithoutLogin(20, -1, config, VT_NET_CONFIG_SIZE, 5000), VT_ERR_NET_REJECTED);
    vtwPutText(config + VTW_NET_PASSWORD, 64, "secret");
    EXPECT_EQ(VT_SetNetWithoutLogin(20, -1, config, VT_NET_CONFIG_SIZE, 5000), 1);
    const DevSimDevice changed = sim->state(1).current;
    EXPECT_EQ(changed.hostName, "renamed");
    EXPECT_EQ(changed.address, "10.0.0.7");
    EXPECT_EQ(changed.lanPort, 4000);
    EXPECT_EQ(VT_SetNetWithoutLogin(21, -1, config, VT_NET_CONFIG_SIZE, 5000), VT_ERR_INVALID_ARG);
    vtwPutText(config + VTW_LAN_MAC, 32, "00:00:00:00:00:01"); // nobody answers
    EXPECT_EQ(VT_SetNetWithoutLogin(20, -1, config, VT_NET_CONFIG_SIZE, 100), VT_ERR_TIMEOUT);
}

// Uses no fixture, so VT_Init has not run for it. Since TearDown calls VT_Cleanup after each
// fixture test, the result does not depend on the order of the tests.
TEST(VantrelUninitialised, LoginFailsClearly)
{
    uint8_t info[VT_DEVICE_INFO_SIZE];
    int32_t error = 0;
    EXPECT_EQ(VT_Login("127.0.0.1", 1, "admin", "", info, &error, 0), 0);
    EXPECT_EQ(error, VT_ERR_NOT_INITIALISED);
}

} // namespace
