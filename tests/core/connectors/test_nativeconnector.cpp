// The native connector end to end against the emulator on loopback.
#include "chostresolver.h"
#include "cipher.h"
#include "connectorfactory.h"
#include "crqconnect.h"
#include "ctiming.h"
#include "devsim.h"
#include "framedecoder.h"
#include "refusingport.h"
#include "timingguard.h"
#include "vantrel.h"
#include "vtwire.h"
#include "waitfor.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <mutex>

namespace {

// Drives the native connector through its public interface against an emulator on loopback that
// offers two devices. The fixture starts the emulator first, since its ports are needed for the
// rest, then gets the connector, points the layer's relay and search at those ports and registers
// the alarm and disconnect callbacks. Callbacks append to Events or Sink under a mutex, while the
// test body polls the counts with waitFor and checks the emulator's own state for the device's
// side. The tests at the end work without the fixture, because they check how getting and
// releasing the connector, or the library's init and uninit, start and end the layer.
constexpr int64_t kDevsimClockMs = 1893456000456;

// Collects what the connector reports through its two fixture callbacks. The mutex guards both
// lists, because a callback may append while the test body is polling a count.
struct Events
{
    std::mutex mutex;
    std::vector<std::pair<int, int>> disconnects; // reserved, login
    std::vector<std::pair<int, int>> alarms;      // login, kind

    // Takes the lock for the read, so waitFor can call it repeatedly while onDisconnect appends.
    size_t disconnectCount()
    {
        std::lock_guard lock(mutex);
        return disconnects.size();
    }
    size_t alarmCount()
    {
        std::lock_guard lock(mutex);
        return alarms.size();
    }
};

void onDisconnect(int reserved, int login, void* user)
{
    auto* e = static_cast<Events*>(user);
    std::lock_guard lock(e->mutex);
    e->disconnects.emplace_back(reserved, login);
}

// Records an alarm when the message has exactly the expected size. One of another length is
// dropped, so the waiting test sees no new entry and fails at its waitFor.
void onAlarm(int login, int kind, const uint8_t*, int length, void* user)
{
    auto* e = static_cast<Events*>(user);
    std::lock_guard lock(e->mutex);
    if (length == VT_ALARM_MESSAGE_SIZE)
        e->alarms.emplace_back(login, kind);
}

// State of one live stream, handed to onData as its user pointer. Each stream needs its own Sink,
// because the decoder carries state from frame to frame and would break on two mixed streams.
struct Sink
{
    std::mutex mutex;
    FrameDecoder decoder;
    int frames = 0;
    bool allGood = true;

    int count()
    {
        std::lock_guard lock(mutex);
        return frames;
    }
};

// Checks a frame's header, its capture time and its decoding. allGood is sticky: after one failure
// the && chain stops early and no later frame is read or decoded. frames still goes up for bad
// data, so a test waiting for a count finishes its wait and then fails on allGood with a clear
// cause.
int onData(int, int, const uint8_t* data, int length, void* user)
{
    auto* s = static_cast<Sink*>(user);
    std::lock_guard lock(s->mutex);
    StreamFrameHeader h{};
    // The capture time has to equal the emulator's fixed clock exactly, which shows that the
    // device's time reaches the callback unchanged.
    s->allGood = s->allGood && streamFrameReadHeader(data, size_t(length), &h) == STREAM_FRAME_OK &&
                 h.captureMs == kDevsimClockMs && s->decoder.decode(data, size_t(length));
    ++s->frames;
    return 0;
}

class NativeConnector : public testing::Test
{
protected:
    // Builds the two devices and starts the emulator before anything asks for its ports. A failed
    // start ends the set-up here, and gtest then skips the test body.
    void SetUp() override
    {
        DevSimDevice first;
        first.serial = "SN0001";
        first.users = {{"admin", "secret", false}};
        first.analogChannels = 8;
        first.digitalChannels = 4;
        first.alarmInputs = 6;
        first.alarmOutputs = 3;
        first.deviceType = 5;
        first.hostName = "front-door";
        first.address = "192.168.7.21";
        first.netmask = "255.255.0.0";
        first.gateway = "192.168.7.1";
        first.lanPort = 34567;
        // The seven values all differ, so a value that lands in the wrong place in a search answer
        // or a network change shows up as a mismatch.
        first.netParams = {11, 81, 34568, 8443, 2048, 34599, 1};
        first.netFlag = 1;
        // The second device is a copy with its own serial and MAC. As it leaves its serial out of
        // search answers, the connector has to derive one from the MAC. The order here gives the
        // indexes used with sim->state: 0 for SN0001 and 1 for SN0002.
        DevSimDevice second = first;
        second.serial = "SN0002";
        second.mac = "00:11:22:33:44:66";
        second.serialInSearch = false;
        DevSimConfig config;
        config.devices = {first, second};
        config.clockMs = [] { return kDevsimClockMs; };
        sim = std::make_unique<DevSim>(config);
        std::string error;
        ASSERT_TRUE(sim->start(&error)) << error;

        // Short enough for the cases that wait them out, long enough for a busy machine.
        CTiming& t = CTiming::instance();
        t.nativeConnectMs = 2000;
        t.nativeNetChangeMs = 2000;
        CHostResolver::setResolver([](const std::string& host) -> std::optional<in_addr> {
            if (host != "camera.test")
                return std::nullopt;
            in_addr a{};
            a.s_addr = htonl(INADDR_LOOPBACK);
            return a;
        });
        // Getting the connector also initialises the VT layer, without which VT_Login answers
        // VT_ERR_NOT_INITIALISED.
        connector = getConnector(0, OVK_VENDOR_NATIVE);
        // Logins by serial go to the relay port and LAN searches to the search port, so neither
        // leaves the loopback interface.
        VT_SetCloudServer("127.0.0.1", sim->relayPort());
        VT_SetSearchTarget("127.0.0.1", sim->searchPort());
        // Slot 0 takes the alarm callback and slot 1 the disconnect callback. The cast hides the
        // signature from the compiler, so a changed parameter list in onAlarm or onDisconnect
        // would not be caught at build time.
        connector->setCallback(0, reinterpret_cast<AnyCallback>(&onAlarm), &events);
        connector->setCallback(1, reinterpret_cast<AnyCallback>(&onDisconnect), &events);
    }

    // Releases the connector while the emulator still runs and before the events member is
    // destroyed. The resolver is set through a static function and outlives the fixture, so it is
    // cleared to keep the lambda out of later tests.
    void TearDown() override
    {
        releaseConnector(0, OVK_VENDOR_NATIVE);
        sim->stop();
        CHostResolver::setResolver({});
    }

    // Gives a login record for the device at the given index by picking that device's port. The
    // user name and the login type keep the record's defaults.
    OVK_DeviceInfo device(int index = 0, const char* password = "secret")
    {
        OVK_DeviceInfo d;
        strcpy(d.Address, "127.0.0.1");
        d.Port = sim->devicePort(index);
        strcpy(d.Password, password);
        return d;
    }

    // Logs in by address with one record as both input and output, and returns the handle, which
    // is above 0 on success.
    int login(int index = 0)
    {
        OVK_DeviceInfo d = device(index);
        return connector->login(d, &d);
    }

    TimingGuard timing;
    Events events;
    std::unique_ptr<DevSim> sim;
    ISocketInterFace* connector = nullptr;
};

TEST_F(NativeConnector, LoginFillsTheRecordAndSetsTheDeviceClock)
{
    OVK_DeviceInfo in = device();
    strcpy(in.Address, "camera.test"); // a name, resolved through the resolver
    OVK_DeviceInfo out = in;
    const int handle = connector->login(in, &out);
    ASSERT_GT(handle, 0);
    EXPECT_EQ(out.loginStatus, 1);
    EXPECT_EQ(out.DeviceType, 5);
    EXPECT_EQ(out.AnalogChan, 8);
    EXPECT_EQ(out.DigitalChan, 4);
    EXPECT_EQ(out.AlarmInputChan, 6);
    EXPECT_EQ(out.AlarmChan, 3);
    EXPECT_STREQ(out.CloudID, "SN0001");
    EXPECT_STREQ(out.Address, "camera.test"); // the caller's record keeps its name
    const auto state = sim->state(0);
    // One time set is already counted here, because the login itself sends the time to the device.
    EXPECT_EQ(state.timeSets, 1);
    ASSERT_EQ(state.lastTime.size(), 8u);
    EXPECT_EQ(state.lastTime[3], 0); // weekday is sent as 0
    EXPECT_TRUE(connector->logout(handle));
    // The first logout used up the handle, so a second one is refused.
    EXPECT_FALSE(connector->logout(handle));
    // The device may notice the end of the session a little after logout returns, so its count is
    // polled.
    EXPECT_TRUE(waitFor([&] { return sim->state(0).sessions == 0; }));
    // A logout the caller asked for must not be reported as a lost connection.
    EXPECT_EQ(events.disconnectCount(), 0u);
}

// One way for a login to fail. arrange changes either the emulator or the input record before the
// call, and result is the expected return value.
struct LoginCase
{
    const char* name;
    std::function<void(DevSim&, OVK_DeviceInfo&)> arrange;
    int result;
};

// gtest finds this by argument-dependent lookup and prints the case's name in failures instead of
// the raw bytes of the struct.
void PrintTo(const LoginCase& c, std::ostream* os)
{
    *os << c.name;
}

class NativeConnectorLogin : public NativeConnector, public testing::WithParamInterface<LoginCase>
{};

TEST_P(NativeConnectorLogin, FailsWithTheMappedCode)
{
    OVK_DeviceInfo in = device();
    GetParam().arrange(*sim, in);
    OVK_DeviceInfo out = in;
    // A value that no case returns, so an untouched status can be told from a written one.
    out.loginStatus = 42;
    EXPECT_EQ(connector->login(in, &out), GetParam().result);
    // An unresolvable host leaves the record alone; every other failure reports there.
    EXPECT_EQ(out.loginStatus, GetParam().result == 0 ? 42 : GetParam().result);
    // A failed login must leave the channel count at its default and not fill the record in part.
    EXPECT_EQ(out.AnalogChan, 0);
}

// The last lambda turns the case's name into the test's name, so names have to be unique and use
// characters gtest accepts there. The time-out case works because its answer delay of 5000 ms is
// longer than the 2000 ms connect time set in the fixture.
INSTANTIATE_TEST_SUITE_P(
    Cases, NativeConnectorLogin,
    testing::Values(
        LoginCase{"WrongPassword", [](DevSim&, OVK_DeviceInfo& d) { strcpy(d.Password, "x"); },
                  OVK_ERR_INVALID_PASSWORD},
        LoginCase{"UnknownUser", [](DevSim&, OVK_DeviceInfo& d) { strcpy(d.UserName, "eve"); },
                  OVK_ERR_USER_NOT_EXIST},
        LoginCase{"RefusedPort",
                  [](DevSim&, OVK_DeviceInfo& d) {
                      // Static, because arrange returns before the login starts. A plain local
                      // would be destroyed by then and would no longer hold the refusing port.
                      static const RefusingPort closed;
                      d.Port = closed.port();
                  },
                  OVK_ERR_OFFLINE},
        LoginCase{"TimeOut", [](DevSim& s, OVK_DeviceInfo&) { s.setAnswerDelay(5000); },
                  OVK_ERR_TIMEOUT},
        LoginCase{"UnresolvableHost",
                  [](DevSim&, OVK_DeviceInfo& d) { strcpy(d.Address, "nowhere.test"); }, 0},
        LoginCase{"GarbageAnswer",
                  [](DevSim& s, OVK_DeviceInfo&) {
                      // garbleNext spoils the answer to the next login request. A bad header and a
                      // truncated answer are both expected to end in the same code.
                      s.garbleNext(VTW_LOGIN_REQ, DevSim::Garbage::BadHeader);
                  },
                  OVK_ERR_DEVICE_LIB_10},
        LoginCase{"TruncatedAnswer",
                  [](DevSim& s, OVK_DeviceInfo&) {
                      s.garbleNext(VTW_LOGIN_REQ, DevSim::Garbage::Truncated);
                  },
                  OVK_ERR_DEVICE_LIB_10}),
    [](const testing::TestParamInfo<LoginCase>& info) { return info.param.name; });

TEST_F(NativeConnector, LoginByCloudIdUsesModeTwoForThatCallOnly)
{
    OVK_DeviceInfo in = device();
    in.LoginType = OVK_LOGIN_BY_CLOUD_ID;
    strcpy(in.CloudID, "SN0002");
    strcpy(in.Address, "unresolvable.test"); // not used by a login by serial
    in.connMode = 0;
    OVK_DeviceInfo out = in;
    const int handle = connector->login(in, &out);
    ASSERT_GT(handle, 0);
    // Neither the caller's record nor the output may keep a changed connection mode, or the next
    // login with the same record would take the wrong route.
    EXPECT_EQ(out.connMode, 0);
    EXPECT_EQ(in.connMode, 0);
    // The session has to appear on device 1, whose serial was given, although the address in the
    // record cannot be resolved.
    EXPECT_EQ(sim->state(1).sessions, 1);
    EXPECT_EQ(sim->state(0).sessions, 0);
    // The next login of the same record goes by address again.
    in.LoginType = OVK_LOGIN_BY_ADDRESS;
    strcpy(in.Address, "127.0.0.1");
    EXPECT_GT(connector->login(in, &out), 0);
    EXPECT_EQ(sim->state(0).sessions, 1);
}

TEST_F(NativeConnector, DroppedConnectionReachesTheDisconnectCallback)
{
    const int handle = login();
    ASSERT_GT(handle, 0);
    sim->dropConnections(0);
    ASSERT_TRUE(waitFor([&] { return events.disconnectCount() == 1; }));
    // The callback gets 0 in its reserved argument and the handle of the lost login.
    EXPECT_EQ(events.disconnects[0], std::make_pair(0, handle));
}

// A garbled answer fails the call that was waiting for it and ends the connection, which is then
// reported once. The login handle outlives the connection: requests on it fail with a negative
// value, but the caller still has to log out and that succeeds.
TEST_F(NativeConnector, GarbageEndsTheConnectionCleanly)
{
    const int handle = login();
    ASSERT_GT(handle, 0);
    sim->garbleNext(VTW_ALARM_LISTEN_REQ, DevSim::Garbage::BadHeader);
    EXPECT_FALSE(connector->setAlarmListen(handle, true));
    ASSERT_TRUE(waitFor([&] { return events.disconnectCount() == 1; }));
    EXPECT_LT(connector->syncTime(handle), 0);
    EXPECT_TRUE(connector->logout(handle));
}

TEST_F(NativeConnector, LiveStreamsReachTheirCallbacksUntilStopped)
{
    const int first = login(0);
    const int second = login(1);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    // The sinks are handed over by pointer, so they have to stay alive until their streams are
    // stopped.
    Sink sinks[3];
    // Three streams over two logins. Each device has 8 analog and 4 digital channels, numbered
    // from 0, so channel 11 is the last one and channel 99 further down does not exist.
    const int streams[3] = {connector->startRealPlay(first, 0, 0, 0, onData, &sinks[0]),
                            connector->startRealPlay(first, 3, 1, 0, onData, &sinks[1]),
                            connector->startRealPlay(second, 11, 0, 0, onData, &sinks[2])};
    for (int i = 0; i < 3; ++i)
        ASSERT_GT(streams[i], 0);
    for (auto& s : sinks) {
        ASSERT_TRUE(waitFor([&] { return s.count() >= 25; }));
        // The stream is still running here, so the lock keeps onData from changing the decoder and
        // allGood during the checks.
        std::lock_guard lock(s.mutex);
        EXPECT_TRUE(s.allGood);
        // Fewer pictures than frames are accepted: after at least 25 frames, more than 15 must
        // have been decoded.
        EXPECT_GT(s.decoder.pictures(), 15);
    }
    for (int i = 0; i < 3; ++i) {
        // With a null pair the lookup just tells whether the stream is registered: 0 for found, -1
        // for not found. Stopping the stream has to remove the entry.
        EXPECT_EQ(connector->findStreamCallback(streams[i], nullptr), 0);
        EXPECT_TRUE(connector->stopRealPlay(streams[i], 0, 0));
        EXPECT_EQ(connector->findStreamCallback(streams[i], nullptr), -1);
    }
    // Taken after the stops. Waiting until the device has no live streams left gives late frames
    // time to arrive, and the count must still be the same afterwards.
    const int after = sinks[0].count();
    EXPECT_TRUE(waitFor([&] { return sim->state(0).liveStreams == 0; }));
    EXPECT_EQ(sinks[0].count(), after); // no late data after the stop
    EXPECT_FALSE(connector->stopRealPlay(streams[0], 0, 0));
    // A start that the device refuses gives 0, which is never a valid stream handle in these
    // tests.
    EXPECT_EQ(connector->startRealPlay(first, 99, 0, 0, onData, &sinks[0]), 0);
}

TEST_F(NativeConnector, StopOfAStreamTheLayerHasEndedDropsItsCallback)
{
    const int handle = login();
    ASSERT_GT(handle, 0);
    Sink sink;
    const int stream = connector->startRealPlay(handle, 0, 0, 0, onData, &sink);
    ASSERT_GT(stream, 0);
    ASSERT_TRUE(waitFor([&] { return sink.count() >= 1; }));
    // The logout ends the login's streams in the layer, before the caller stops its own.
    ASSERT_TRUE(connector->logout(handle));
    // The stop answers false because the layer no longer knows the stream, yet it must still
    // remove the connector's map entry. Otherwise the map would keep a pointer to a sink that is
    // gone.
    EXPECT_FALSE(connector->stopRealPlay(stream, handle, 0));
    EXPECT_EQ(connector->findStreamCallback(stream, nullptr), -1);
}

// Works on the callback map alone, with a made-up stream number and no login. Adding the same
// number again succeeds and replaces the user pointer, and a second removal answers -1.
TEST_F(NativeConnector, StreamMapReplacesAndRemoves)
{
    Sink a, b;
    EXPECT_EQ(connector->addStreamCallback(7, onData, &a), 0);
    EXPECT_EQ(connector->addStreamCallback(7, onData, &b), 0);
    ISocketInterFace::StreamPair pair{nullptr, nullptr};
    ASSERT_EQ(connector->findStreamCallback(7, &pair), 0);
    EXPECT_EQ(pair.second, &b);
    EXPECT_EQ(connector->removeStreamCallback(7), 0);
    EXPECT_EQ(connector->removeStreamCallback(7), -1);
    EXPECT_EQ(connector->findStreamCallback(7, &pair), -1);
}

TEST_F(NativeConnector, AlarmsArriveWithTheMappedKind)
{
    const int handle = login();
    ASSERT_GT(handle, 0);
    ASSERT_TRUE(connector->setAlarmListen(handle, true));
    // Pairs of device event and expected kind. Several events share one kind, and an event without
    // a mapping, such as 99, still arrives, with kind 0.
    const std::pair<int, int> cases[] = {
        {1, OVK_ALARM_EXTERNAL_INPUT},  {2, OVK_ALARM_EXTERNAL_INPUT},
        {3, OVK_ALARM_EXTERNAL_INPUT},  {4, OVK_ALARM_MOTION},
        {5, OVK_ALARM_VIDEO_LOSS},      {6, OVK_ALARM_VIDEO_BLIND},
        {25, OVK_ALARM_VIDEO_ANALYSIS}, {11, OVK_ALARM_DISK_ERROR},
        {12, OVK_ALARM_DISK_FULL},      {99, 0}};
    for (const auto& [event, kind] : cases) {
        // Events are raised one at a time and the count is awaited before the next, so the last
        // entry in the list belongs to this event.
        const size_t before = events.alarmCount();
        sim->raiseAlarm(0, 1, event);
        ASSERT_TRUE(waitFor([&] { return events.alarmCount() == before + 1; })) << event;
        std::lock_guard lock(events.mutex);
        EXPECT_EQ(events.alarms.back(), std::make_pair(handle, kind)) << event;
    }
    EXPECT_TRUE(connector->setAlarmListen(handle, false));
    // Read without waiting: by the time the call returns, the device must already have dropped the
    // listener.
    EXPECT_EQ(sim->state(0).alarmListeners, 0);
}

TEST_F(NativeConnector, DerivedSerialIsTheDigestOfTheMacPlusFive)
{
    char expected[33] = {};
    // The colons are left out, the letters are lower case and 5 is added to the last byte in hex:
    // 55 + 5 = 5a. The digest text has 16 characters, not 32.
    md5Hex(expected, "00112233445a", 0);
    char serial[33] = {};
    CRQConnect::deriveSerial("00:11:22:33:44:55", serial);
    EXPECT_STREQ(serial, expected);
    EXPECT_EQ(strlen(serial), 16u);
}

// Checks the two search entries in either order, because the devices' answers may come in any. The
// entry is picked by MAC, as one device sends no serial. A failed ASSERT leaves just this helper,
// not the calling test.
void expectFoundDevices(const OVK_LanDeviceInfo* found, int count)
{
    ASSERT_EQ(count, 2);
    const OVK_LanDeviceInfo* withSerial =
        strcmp(found[0].MAC, "00:11:22:33:44:55") == 0 ? &found[0] : &found[1];
    const OVK_LanDeviceInfo* derived = withSerial == &found[0] ? &found[1] : &found[0];
    EXPECT_STREQ(withSerial->HostName, "front-door");
    EXPECT_STREQ(withSerial->IP, "192.168.7.21");
    EXPECT_STREQ(withSerial->Netmask, "255.255.0.0");
    EXPECT_STREQ(withSerial->Gateway, "192.168.7.1");
    EXPECT_EQ(withSerial->Port, 34567);
    EXPECT_STREQ(withSerial->SerialNO, "SN0001");
    EXPECT_EQ(withSerial->Vendor, 0);
    // The search entry keeps 0 here although the emulated device has type 5; the type is known
    // after a login.
    EXPECT_EQ(withSerial->DeviceType, 0);
    // ints at 212, 216, 220, 224, 232, 236 from the answer's 88, 76, 84, 92, 100, 104
    const int32_t params[7] = {34568, 11, 81, 8443, 0, 34599, 1};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(withSerial->netParams[i], params[i]) << i;
    EXPECT_EQ(withSerial->netFlag, 1);
    char serial[33] = {};
    // Uses the connector's own function for the expected text. The rule itself is pinned by the
    // separate test on the derived serial.
    CRQConnect::deriveSerial("00:11:22:33:44:66", serial);
    EXPECT_STREQ(derived->MAC, "00:11:22:33:44:66");
    EXPECT_STREQ(derived->SerialNO, serial);
}

TEST_F(NativeConnector, LanSearchFindsTheEmulatedDevices)
{
    OVK_LanDeviceInfo found[4];
    // Starts at -1 so that a search which reports success without setting the count is noticed.
    int count = -1;
    ASSERT_TRUE(connector->searchLanDevices(found, 4, &count, 200));
    expectFoundDevices(found, count);

    // Both devices answer, but the array holds one entry, so the count must be cut to the
    // capacity.
    OVK_LanDeviceInfo one[1];
    count = -1;
    ASSERT_TRUE(connector->searchLanDevices(one, 1, &count, 200));
    EXPECT_EQ(count, 1);
}

TEST_F(NativeConnector, LanSearchByCallbackFindsTheEmulatedDevices)
{
    OVK_LanDeviceInfo found[4];
    int count = -1;
    ASSERT_TRUE(connector->searchLanDevicesByCallback(found, 4, &count, 200));
    expectFoundDevices(found, count);

    // The array has two elements while the call is told there is one. The spare element carries a
    // marker that shows a write beyond the given capacity.
    OVK_LanDeviceInfo one[2];
    one[1].Port = 4242;
    count = -1;
    ASSERT_TRUE(connector->searchLanDevicesByCallback(one, 1, &count, 200));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(one[1].Port, 4242); // nothing written past the capacity
}

TEST_F(NativeConnector, LanSearchWithNobodyAnsweringFails)
{
    // Nobody is left to answer on the search port. The search then counts as failed and must leave
    // count at -1 rather than set it to 0. TearDown stops the emulator once more.
    sim->stop();
    OVK_LanDeviceInfo found[2];
    int count = -1;
    EXPECT_FALSE(connector->searchLanDevices(found, 2, &count, 100));
    EXPECT_EQ(count, -1);
}

TEST_F(NativeConnector, NetworkChangeWithoutLogin)
{
    OVK_LanDeviceInfo found[4];
    int count = 0;
    ASSERT_TRUE(connector->searchLanDevices(found, 4, &count, 200));
    NetChangeRequest request;
    // Takes the second device's entry from a real search answer, so the fields the test doesn't
    // change go back to the device as they were found.
    request.lan = strcmp(found[0].MAC, "00:11:22:33:44:66") == 0 ? found[0] : found[1];
    strcpy(request.lan.IP, "10.1.2.3");
    strcpy(request.lan.Netmask, "255.0.0.0");
    request.lan.Port = 5050;
    strcpy(request.userName, "admin");
    strcpy(request.password, "wrong");
    EXPECT_EQ(connector->modifyNetWithoutLogin(&request), OVK_ERR_INVALID_PASSWORD);
    // A refused password must leave the device's settings as they were.
    EXPECT_EQ(sim->state(1).current.address, "192.168.7.21");

    strcpy(request.password, "secret");
    EXPECT_EQ(connector->modifyNetWithoutLogin(&request), OVK_SUCCESS);
    const DevSimDevice changed = sim->state(1).current;
    EXPECT_EQ(changed.address, "10.1.2.3");
    EXPECT_EQ(changed.netmask, "255.0.0.0");
    EXPECT_EQ(changed.gateway, "192.168.7.1");
    EXPECT_EQ(changed.lanPort, 5050);
    EXPECT_EQ(changed.hostName, "front-door");
    // 88, 76, 84, 92, 96, 100 from the entry's ints at 212 to 232
    EXPECT_EQ(changed.netParams[0], 11);
    EXPECT_EQ(changed.netParams[2], 34568);

    // The request finds its device by MAC, so an unknown one gets no answer and the call lasts the
    // 2000 ms set for network changes.
    strcpy(request.lan.MAC, "00:00:00:00:00:09"); // nobody answers within the time-out
    EXPECT_EQ(connector->modifyNetWithoutLogin(&request), OVK_ERR_TIMEOUT);
}

TEST_F(NativeConnector, TimeRebootAndChannelRequest)
{
    const int handle = login();
    ASSERT_GT(handle, 0);
    EXPECT_EQ(connector->syncTime(handle), 1);
    // The count is 2 because the login had already set the time once.
    EXPECT_EQ(sim->state(0).timeSets, 2);
    EXPECT_EQ(sim->state(0).lastTime[7], 0);
    EXPECT_EQ(connector->channelRequest(handle, 2, 1), 1);
    // On the device's side a channel request is a request for a key frame.
    EXPECT_EQ(sim->state(0).keyFrameRequests, 1);
    EXPECT_FALSE(connector->reserved7(0, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(connector->reboot(handle), 1);
    EXPECT_EQ(sim->state(0).reboots, 1);
    // The reboot drops the connection from the device's side, so unlike a logout it does reach the
    // disconnect callback.
    EXPECT_TRUE(waitFor([&] { return events.disconnectCount() == 1; }));
}

TEST(ConnectorFactory, VendorsWithoutAConnectorGetNone)
{
    // A vendor without a connector gives a null pointer, which callers have to expect.
    for (int vendor : {2, 5, 6, -1})
        EXPECT_EQ(getConnector(0, vendor), nullptr) << vendor;
    ISocketInterFace* native = getConnector(0, 0);
    ASSERT_NE(native, nullptr);
    // The first argument makes no difference here: the same connector comes back for 0 and 7.
    EXPECT_EQ(getConnector(7, 0), native);
    releaseConnector(0, 5); // nothing to release
    EXPECT_EQ(getConnector(0, 0), native);
    releaseConnector(0, 0);
}

TEST(ConnectorFactory, ReleaseThenGetInitialisesTheLayerAgain)
{
    DevSimConfig config;
    config.devices.push_back(DevSimDevice{});
    DevSim sim(config);
    ASSERT_TRUE(sim.start());
    getConnector(0, 0);
    releaseConnector(0, 0);
    uint8_t info[VT_DEVICE_INFO_SIZE];
    int32_t error = 0;
    // After the release the layer refuses the login before it gets to the device, although the
    // emulator is running and would accept an empty password.
    EXPECT_EQ(VT_Login("127.0.0.1", uint16_t(sim.devicePort(0)), "admin", "", info, &error, 0), 0);
    EXPECT_EQ(error, VT_ERR_NOT_INITIALISED);
    OVK_DeviceInfo d;
    strcpy(d.Address, "127.0.0.1");
    d.Port = sim.devicePort(0);
    // Getting the connector again initialises the layer a second time, and the same kind of login
    // now succeeds.
    EXPECT_GT(getConnector(0, 0)->login(d, &d), 0);
    releaseConnector(0, 0);
}

TEST(NativeConnectorLifecycle, LibraryInitCreatesItAndUnInitFreesIt)
{
    DevSimConfig config;
    config.devices.push_back(DevSimDevice{});
    DevSim sim(config);
    ASSERT_TRUE(sim.start());
    uint8_t info[VT_DEVICE_INFO_SIZE];
    int32_t error = 0;
    ASSERT_EQ(OVK_Client_Init(0, nullptr, 0), 0);
    // Goes straight to the VT layer without asking for a connector, so success shows that the
    // library's init has already set the layer up.
    const int handle =
        VT_Login("127.0.0.1", uint16_t(sim.devicePort(0)), "admin", "", info, &error, 0);
    EXPECT_GT(handle, 0);
    // Uninit has to end the login still open and shut the layer down, which the device's session
    // count and the refused login below confirm.
    EXPECT_EQ(OVK_Client_UnInit(), 0);
    EXPECT_TRUE(waitFor([&] { return sim.state(0).sessions == 0; })); // the login ended
    EXPECT_EQ(VT_Login("127.0.0.1", uint16_t(sim.devicePort(0)), "admin", "", info, &error, 0), 0);
    EXPECT_EQ(error, VT_ERR_NOT_INITIALISED);
}

} // namespace
