// The Dahua device layer against the emulator's Dahua devices on loopback.
#include "dahuadialect.h"
#include "devsim.h"
#include "dhnetsdk.h"
#include "dhwire.h"
#include "dynamicexports.h"
#include "framedecoder.h"
#include "localtime.h"
#include "recordstore.h"
#include "waitfor.h"

#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Runs the client library and the emulated devices in one process, so a test can compare what a
// call returned with what the device noted about it. The fixture starts the emulator first,
// because its ports are needed for login and search, then initialises the library with callbacks
// that write into shared, mutex-guarded records. Tests log in, use the handle, and poll with
// waitFor wherever the result arrives through a callback or shows up on the device later than the
// call. Device time is frozen at this constant, so timestamps in frames and alarms can be compared
// exactly.
constexpr int64_t kClockMs = 1893456000456;

// Holds what the library's callbacks reported. The counting methods take the same mutex as the
// callbacks, so a waitFor condition can poll them while reports are still coming in. Code that
// reads the vectors directly has to lock the mutex itself.
struct Events
{
    std::mutex mutex;
    std::vector<int32_t> disconnects;
    std::vector<std::vector<uint8_t>> alarms;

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

// Stores a loss only if it names the loopback address and a real port. A report with wrong details
// is therefore not counted, and the test waiting for it runs into its timeout. The null test has
// to come before strcmp.
void onDisconnect(int32_t login, const char* address, int32_t port, void* user)
{
    auto* e = static_cast<Events*>(user);
    std::lock_guard lock(e->mutex);
    if (address && strcmp(address, "127.0.0.1") == 0 && port > 0)
        e->disconnects.push_back(login);
}

int32_t onMessage(int32_t kind, int32_t, const uint8_t* message, int32_t length, void* user)
{
    auto* e = static_cast<Events*>(user);
    std::lock_guard lock(e->mutex);
    // The bytes are copied into a vector of their own, so the test can examine the alarm after
    // this callback has returned. Messages of another kind leave no trace.
    if (kind == DHN_MSG_ALARM)
        e->alarms.emplace_back(message, message + length);
    return 1;
}

// Receives the frames of one stream and decodes them as they arrive. The handle must be filled in
// before the Sink is registered with the library, since onData compares it with the handle of the
// incoming data.
struct Sink
{
    std::mutex mutex;
    FrameDecoder decoder;
    int frames = 0;
    // Once false it stays false. From then on the && chain in onData stops before the decoder, so
    // pictures() stands still while frames goes on counting.
    bool allGood = true;
    int32_t handle = 0;

    int count()
    {
        std::lock_guard lock(mutex);
        return frames;
    }
    int pictures()
    {
        std::lock_guard lock(mutex);
        return decoder.pictures();
    }
};

int32_t onData(int32_t handle, int32_t dataType, const uint8_t* data, int32_t length, void* user)
{
    auto* s = static_cast<Sink*>(user);
    std::lock_guard lock(s->mutex);
    StreamFrameHeader h{};
    // The order of the tests matters: the header is parsed before its capture time is compared,
    // and the decoder comes last so that it sees only frames which passed everything else. A
    // single bad frame ends decoding for this Sink.
    s->allGood = s->allGood && dataType == DHN_DATA_FRAME && handle == s->handle &&
                 streamFrameReadHeader(data, size_t(length), &h) == STREAM_FRAME_OK &&
                 h.captureMs == kClockMs && s->decoder.decode(data, size_t(length));
    // Counts rejected frames as well. Comparing this number with the decoder's pictures reveals a
    // frame that arrived but gave no picture.
    ++s->frames;
    return 0;
}

// Serial and MAC differ per device so that answers can be told apart; the rest is shared. The
// guest entry carries the flag that makes its login fail as locked even with the right password.
DevSimDevice dahuaDevice(const char* serial, const char* mac)
{
    DevSimDevice d;
    d.vendor = DevSimDevice::kDahua;
    d.serial = serial;
    d.users = {{"admin", "secret", false}, {"guest", "guest", true}};
    d.analogChannels = 4;
    d.alarmOutputs = 2;
    d.mac = mac;
    d.address = "192.168.3.40";
    d.netmask = "255.255.255.0";
    d.gateway = "192.168.3.1";
    d.lanPort = 37777;
    d.hostName = "yard";
    return d;
}

// Gives each test a fresh emulator with three devices: index 0 and 2 speak the Dahua dialect,
// index 1 keeps the default vendor. The one in the middle is there so that the LAN search has
// something to leave out, and it is why the second Dahua device is addressed as 2.
class DhNetSdk : public testing::Test
{
protected:
    // The emulator must be running before its search port can be passed on. A failed ASSERT here
    // makes googletest skip the test body, but TearDown still runs.
    void SetUp() override
    {
        DevSimDevice native;
        native.serial = "NATIVE1";
        DevSimConfig config;
        config.devices = {dahuaDevice("DH0001", "aa:bb:cc:00:00:01"), native,
                          dahuaDevice("DH0002", "aa:bb:cc:00:00:02")};
        // With a single channel on this device, channel 1 is already out of range, which the
        // refusal test relies on.
        config.devices[2].analogChannels = 1;
        config.clockMs = [] { return kClockMs; };
        sim = std::make_unique<DevSim>(config);
        std::string error;
        ASSERT_TRUE(sim->start(&error)) << error;
        ASSERT_NE(DHN_Init(&onDisconnect, &events), 0);
        DHN_SetMessageCallback(&onMessage, &events);
        DHN_SetConnectTime(5000, 1);
        DHN_NetParams params{};
        params.answerMs = 5000;
        DHN_SetNetworkParams(&params);
        DHN_SetSearchTarget("127.0.0.1", sim->searchPort());
    }

    // The library goes first, so that it closes its connections itself and does not see the
    // emulator's stop as a lost device. A test may have called DHN_Cleanup already, so a second
    // call has to be harmless.
    void TearDown() override
    {
        DHN_Cleanup();
        sim->stop();
    }

    // The error output is dropped here; a test that expects failure looks at the returned 0 and at
    // DHN_GetLastError. Passing info is optional.
    int32_t login(int device = 0, DHN_DeviceInfo* info = nullptr)
    {
        int32_t error = 0;
        return DHN_Login("127.0.0.1", uint16_t(sim->devicePort(device)), "admin", "secret", info,
                         &error);
    }

    // Returns the state by value, a snapshot of that moment. A waitFor condition must call it anew
    // on each try instead of keeping the result.
    DahuaDialect::DeviceState state(int device = 0) { return sim->dahua()->state(device); }

    // Declared before sim and therefore destroyed after it, so the record outlives the emulator.
    Events events;
    std::unique_ptr<DevSim> sim;
};

TEST_F(DhNetSdk, LoginTellsChannelsAndAlarmOutputsWithAHandleAboveOne)
{
    DHN_DeviceInfo info{};
    const int32_t handle = login(0, &info);
    ASSERT_GT(handle, 1);
    EXPECT_EQ(info.channels, 4);
    EXPECT_EQ(info.alarmOutputs, 2);
    EXPECT_STREQ(info.serial, "DH0001");
    const int32_t second = login(2, &info);
    ASSERT_GT(second, 1);
    EXPECT_EQ(info.channels, 1);
    // Sessions are counted per device: the login to device 2 leaves the count of device 0 at one.
    EXPECT_EQ(state(0).sessions, 1);
    EXPECT_NE(DHN_Logout(handle), 0);
    // The device may notice the end of the session only after DHN_Logout has returned, hence the
    // polling.
    EXPECT_TRUE(waitFor([&] { return state(0).sessions == 0; }));
    // The handle is gone after the first logout, so the second one fails as an unknown handle. A
    // logout asked for by the caller must not be reported as a disconnect either.
    EXPECT_EQ(DHN_Logout(handle), 0);
    EXPECT_EQ(DHN_GetLastError(), DHN_ERR_NO_HANDLE);
    EXPECT_EQ(events.disconnectCount(), 0u);
}

struct LoginCase
{
    const char* name;
    const char* user;
    const char* password;
    int32_t injected; // answered by the device in place of its own result, 0 for none
    int32_t error;
};

// googletest finds this overload by argument lookup and prints the case name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const LoginCase& c, std::ostream* os)
{
    *os << c.name;
}

class DhNetSdkLogin : public DhNetSdk, public testing::WithParamInterface<LoginCase>
{};

TEST_P(DhNetSdkLogin, FailsWithTheDevicesReason)
{
    const LoginCase& c = GetParam();
    // Arms the device to answer the next login request with this code. That is how the blacklist
    // case fails although its user and password are correct.
    if (c.injected)
        sim->dahua()->failNext(DHW_LOGIN_REQ, c.injected);
    int32_t error = 0;
    DHN_DeviceInfo info{};
    EXPECT_EQ(
        DHN_Login("127.0.0.1", uint16_t(sim->devicePort(0)), c.user, c.password, &info, &error), 0);
    // The reason must come out the same both ways, through the output argument and through the
    // last error, and the refused login must leave no session on the device.
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(DHN_GetLastError(), c.error);
    EXPECT_EQ(state(0).sessions, 0);
}

// The generator turns the case name into part of the test name, so names have to be unique and
// consist of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Reasons, DhNetSdkLogin,
    testing::Values(LoginCase{"WrongPassword", "admin", "nope", 0, DHN_ERR_PASSWORD},
                    LoginCase{"UnknownUser", "nobody", "secret", 0, DHN_ERR_USER},
                    LoginCase{"LockedUser", "guest", "guest", 0, DHN_ERR_USER_LOCKED},
                    LoginCase{"Blacklisted", "admin", "secret", DHN_ERR_BLACKLISTED,
                              DHN_ERR_BLACKLISTED}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DhNetSdk, LoginToAClosedPortCannotConnect)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port, and getsockname writes the chosen number back
    // into the same struct. Closing the socket then leaves a port number that was valid a moment
    // ago but refuses connections.
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    close(fd); // the port is free and nobody listens there
    int32_t error = 0;
    EXPECT_EQ(DHN_Login("127.0.0.1", ntohs(a.sin_port), "admin", "secret", nullptr, &error), 0);
    EXPECT_EQ(error, DHN_ERR_CONNECT);
    EXPECT_EQ(DHN_Login("camera.test", 37777, "admin", "secret", nullptr, &error), 0);
    EXPECT_EQ(error, DHN_ERR_INVALID_ARG); // names are the caller's to resolve
}

// Pairs a play type with the picture width it must deliver: 352 for the default and main types,
// 176 for the sub stream. The width is what proves that the right stream was sent.
struct PlayCase
{
    int32_t playType;
    int width;
};

void PrintTo(const PlayCase& c, std::ostream* os)
{
    *os << "play type " << c.playType;
}

class DhNetSdkLive : public DhNetSdk, public testing::WithParamInterface<PlayCase>
{};

TEST_P(DhNetSdkLive, StreamsDecodableFramesOfThePlayType)
{
    const int32_t handle = login();
    ASSERT_GT(handle, 1);
    const int32_t stream = DHN_StartRealPlay(handle, 1, 0, GetParam().playType);
    ASSERT_GT(stream, 1);
    Sink sink;
    sink.handle = stream;
    // Frames sent before the callback is set wait for it: the first one seen is the key frame.
    ASSERT_TRUE(waitFor([&] { return state().framesSent >= 5; }));
    // By now the device has sent at least five frames with no callback set. The Sink already knows
    // its handle, so the held frames pass the handle check as soon as they are delivered.
    ASSERT_NE(DHN_SetRealDataCallback(stream, &onData, &sink), 0);
    ASSERT_TRUE(waitFor([&] { return sink.pictures() >= 10; }));
    EXPECT_NE(DHN_StopRealPlay(stream), 0);
    // Taken after the stop returned and compared again once the device has closed the stream. A
    // frame delivered late would make the two numbers differ.
    const int frames = sink.count();
    {
        // The extra scope releases the mutex before sink.count() is called below; std::mutex is
        // not recursive, so locking it twice on one thread would hang or worse.
        std::lock_guard lock(sink.mutex);
        EXPECT_TRUE(sink.allGood);
        EXPECT_EQ(sink.decoder.width(), GetParam().width);
        EXPECT_EQ(sink.decoder.pictures(), sink.frames); // nothing was dropped before the key
    }
    EXPECT_TRUE(waitFor([&] { return state().liveStreams == 0; }));
    EXPECT_EQ(sink.count(), frames); // no callback after the stop returned
    // The vector holds exactly one entry, so the device was asked for one stream, and with the
    // play type the caller gave.
    EXPECT_EQ(state().playTypes, std::vector<int>{GetParam().playType});
    EXPECT_EQ(DHN_StopRealPlay(stream), 0);
}

INSTANTIATE_TEST_SUITE_P(PlayTypes, DhNetSdkLive,
                         testing::Values(PlayCase{DHN_PLAY_DEFAULT, 352},
                                         PlayCase{DHN_PLAY_MAIN, 352},
                                         PlayCase{DHN_PLAY_SUB, 176}));

TEST_F(DhNetSdk, RefusesStreamsTheDeviceDoesNotHave)
{
    const int32_t handle = login(2);
    ASSERT_GT(handle, 1);
    // Three refusals with three different errors: a channel the device lacks, a play type that
    // does not exist on a channel that does, and a handle that was never given out.
    EXPECT_EQ(DHN_StartRealPlay(handle, 1, 0, DHN_PLAY_MAIN), 0);
    EXPECT_EQ(DHN_GetLastError(), DHN_ERR_NO_RECORD);
    EXPECT_EQ(DHN_StartRealPlay(handle, 0, 0, 1), 0);
    EXPECT_EQ(DHN_GetLastError(), DHN_ERR_INVALID_ARG);
    EXPECT_EQ(DHN_StartRealPlay(handle + 100, 0, 0, DHN_PLAY_MAIN), 0);
    EXPECT_EQ(DHN_GetLastError(), DHN_ERR_NO_HANDLE);
    EXPECT_EQ(DHN_RequestKeyFrame(handle, 0, 0), 1);
    EXPECT_EQ(DHN_RequestKeyFrame(handle, 3, 0), 0);
    // Only the request for channel 0 was counted; the one for channel 3 of this single-channel
    // device was refused.
    EXPECT_EQ(state(2).keyFrameRequests, 1);
}

TEST_F(DhNetSdk, PtzTakesCommandsZeroToThirteen)
{
    const int32_t handle = login();
    ASSERT_GT(handle, 1);
    // Parameter and stop flag are derived from the command so that mixed-up fields show. Command
    // 5, for example, must arrive with parameter 10 and stop set, command 6 with parameter 12 and
    // stop clear.
    for (int command = 0; command < 14; ++command)
        EXPECT_NE(DHN_PTZControl(handle, 2, command, command * 2, uint8_t(command % 2)), 0)
            << command;
    // 14 is the first number past the valid range. The next call uses a valid command on channel 9
    // of a four-channel device and must fail with a different error.
    EXPECT_EQ(DHN_PTZControl(handle, 2, 14, 0, 0), 0);
    EXPECT_EQ(DHN_GetLastError(), DHN_ERR_NOT_SUPPORTED);
    EXPECT_EQ(DHN_PTZControl(handle, 9, 0, 0, 0), 0);
    EXPECT_EQ(DHN_GetLastError(), DHN_ERR_NO_RECORD);
    const auto ptz = state().ptz;
    // Exactly fourteen entries: neither of the two refused calls was recorded as a movement.
    ASSERT_EQ(ptz.size(), 14u);
    for (int command = 0; command < 14; ++command) {
        EXPECT_EQ(ptz[size_t(command)].channel, 2);
        EXPECT_EQ(ptz[size_t(command)].command, command);
        EXPECT_EQ(ptz[size_t(command)].param, command * 2);
        EXPECT_EQ(ptz[size_t(command)].stop, command % 2 == 1);
    }
}

TEST_F(DhNetSdk, SetsTheDeviceClock)
{
    const int32_t handle = login();
    ASSERT_GT(handle, 1);
    const DHN_Time t{2031, 12, 31, 23, 59, 58};
    EXPECT_NE(DHN_SetDeviceTime(handle, &t), 0);
    EXPECT_EQ(state().lastTime, (std::vector<int32_t>{2031, 12, 31, 23, 59, 58}));
    // Month 13 is refused as a bad argument, and timeSets staying at 1 shows that the device clock
    // was not set a second time.
    const DHN_Time bad{2031, 13, 1, 0, 0, 0};
    EXPECT_EQ(DHN_SetDeviceTime(handle, &bad), 0);
    EXPECT_EQ(DHN_GetLastError(), DHN_ERR_INVALID_ARG);
    EXPECT_EQ(state().timeSets, 1);
}

TEST_F(DhNetSdk, AlarmsReachTheMessageCallbackWhileListening)
{
    const int32_t handle = login();
    ASSERT_GT(handle, 1);
    // Raised before anyone listens, so it must not be delivered. It uses channel 1 and the later
    // alarm channel 3, so the first stored alarm shows which of them came through.
    sim->raiseAlarm(0, 1, DHW_EVENT_MOTION, 1);
    ASSERT_NE(DHN_StartListen(handle), 0);
    EXPECT_EQ(state().alarmListeners, 1);
    sim->raiseAlarm(0, 3, DHW_EVENT_MOTION, 1);
    ASSERT_TRUE(waitFor([&] { return events.alarmCount() == 1; }));
    {
        std::lock_guard lock(events.mutex);
        const auto& a = events.alarms[0];
        // The message is a row of four-byte integers: channel, event type and state, then the date
        // and time from offset 12 on. Year, month and day take 12, 16 and 20, which puts the hour
        // at 24.
        ASSERT_EQ(a.size(), size_t(DHN_ALARM_SIZE));
        EXPECT_EQ(dhwGetInt(a.data()), 3);
        EXPECT_EQ(dhwGetInt(a.data() + 4), DHW_EVENT_MOTION);
        EXPECT_EQ(dhwGetInt(a.data() + 8), 1);
        // Milliseconds are cut to whole seconds, 1893456000456 to 1893456000, and converted to
        // local time, so the expected fields follow the time zone of the machine running the test.
        const time_t deviceNow = time_t(kClockMs / 1000);
        tm local{};
        localtime_r(&deviceNow, &local);
        EXPECT_EQ(dhwGetInt(a.data() + 12), local.tm_year + 1900); // from the device's clock
        EXPECT_EQ(dhwGetInt(a.data() + 24), local.tm_hour);
    }
    ASSERT_NE(DHN_StopListen(handle), 0);
    sim->raiseAlarm(0, 3, DHW_EVENT_MOTION, 0);
    // An answer comes after any alarm sent before it on the same connection.
    const DHN_Time t{2030, 1, 1, 0, 0, 0};
    ASSERT_NE(DHN_SetDeviceTime(handle, &t), 0);
    EXPECT_EQ(events.alarmCount(), 1u);
}

TEST_F(DhNetSdk, RebootEndsTheConnectionAsALoss)
{
    const int32_t handle = login();
    ASSERT_GT(handle, 1);
    EXPECT_NE(DHN_Reboot(handle), 0);
    EXPECT_EQ(state().reboots, 1);
    // A reboot asked for by the caller still counts as a loss, unlike a logout, and the report
    // must carry the handle of the login concerned.
    ASSERT_TRUE(waitFor([&] { return events.disconnectCount() == 1; }));
    {
        std::lock_guard lock(events.mutex);
        EXPECT_EQ(events.disconnects[0], handle);
    }
    // The handle outlives its connection: requests now fail with a network error, not with an
    // unknown handle, and the logout is still accepted.
    EXPECT_EQ(DHN_Reboot(handle), 0);
    EXPECT_EQ(DHN_GetLastError(), DHN_ERR_NETWORK);
    EXPECT_NE(DHN_Logout(handle), 0);
}

TEST_F(DhNetSdk, LanSearchFindsOnlyDevicesOfItsDialect)
{
    std::vector<uint8_t> buffer(10 * DHN_LAN_ANSWER_SIZE);
    // Starts at -1 so that a search which never writes the size cannot pass for one that found
    // nothing.
    int32_t bytes = -1;
    ASSERT_NE(DHN_SearchDevices(buffer.data(), int32_t(buffer.size()), &bytes, 300, "127.0.0.1"),
              0);
    // Two answers from three devices: the one with the default vendor is not in the list.
    ASSERT_EQ(bytes, 2 * DHN_LAN_ANSWER_SIZE);
    std::vector<std::string> macs;
    for (int i = 0; i < 2; ++i) {
        const uint8_t* a = buffer.data() + i * DHN_LAN_ANSWER_SIZE;
        EXPECT_STREQ(reinterpret_cast<const char*>(a + DHW_LAN_ADDRESS), "192.168.3.40");
        EXPECT_EQ(dhwGetInt(a + DHW_LAN_PORT), 37777);
        EXPECT_STREQ(reinterpret_cast<const char*>(a + DHW_LAN_NETMASK), "255.255.255.0");
        EXPECT_STREQ(reinterpret_cast<const char*>(a + DHW_LAN_GATEWAY), "192.168.3.1");
        macs.emplace_back(reinterpret_cast<const char*>(a + DHW_LAN_MAC));
    }
    // The devices may answer in either order, so the addresses are sorted before they are
    // compared.
    std::sort(macs.begin(), macs.end());
    EXPECT_EQ(macs, (std::vector<std::string>{"aa:bb:cc:00:00:01", "aa:bb:cc:00:00:02"}));

    // A buffer with room for one answer takes one.
    ASSERT_NE(DHN_SearchDevices(buffer.data(), DHN_LAN_ANSWER_SIZE + 10, &bytes, 300, nullptr), 0);
    EXPECT_EQ(bytes, DHN_LAN_ANSWER_SIZE);
    EXPECT_EQ(DHN_SearchDevices(buffer.data(), 1000, &bytes, 100, "not an address"), 0);
    EXPECT_EQ(DHN_GetLastError(), DHN_ERR_INVALID_ARG);
}

TEST_F(DhNetSdk, ALostConnectionIsReportedAndFailsLaterRequests)
{
    const int32_t handle = login();
    ASSERT_GT(handle, 1);
    // The device side cuts the connection with no request from the client, and the outcome must
    // match the reboot: one report, then network errors on the same handle.
    sim->dropConnections(0);
    ASSERT_TRUE(waitFor([&] { return events.disconnectCount() == 1; }));
    EXPECT_EQ(DHN_PTZControl(handle, 0, 0, 1, 0), 0);
    EXPECT_EQ(DHN_GetLastError(), DHN_ERR_NETWORK);
}

// What the position callback of a playback or download was told: total and done, in KB.
struct Positions
{
    std::mutex mutex;
    std::vector<std::pair<int32_t, int32_t>> rows;

    // Static, so it fits a plain function pointer; the object comes in through the user argument.
    static void record(int32_t, int32_t totalKb, int32_t doneKb, void* user)
    {
        auto* p = static_cast<Positions*>(user);
        std::lock_guard lock(p->mutex);
        p->rows.emplace_back(totalKb, doneKb);
    }
    // A negative done value is a closing mark and not an amount. Only the last row is examined, so
    // this turns true when the newest report is such a mark.
    bool marked()
    {
        std::lock_guard lock(mutex);
        return !rows.empty() && rows.back().second < 0;
    }
    long count(int32_t mark)
    {
        std::lock_guard lock(mutex);
        return std::count_if(rows.begin(), rows.end(),
                             [&](const auto& r) { return r.second == mark; });
    }
};

// struct tm counts years from 1900 and months from 0. March 2016 is held there as 116 and 2 and
// comes out as 2016 and 3.
DHN_Time dhTime(int64_t seconds)
{
    const time_t s = time_t(seconds);
    tm t{};
    localtime_r(&s, &t);
    return DHN_Time{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

// A playback or download that breaks before its end says so once, and never that it ended: its
// connection closed by the device (whose login stays), or a download file that cannot be
// written.
TEST_F(DhNetSdk, TransferThatBreaksBeforeItsEndIsToldOnce)
{
    const int32_t handle = login();
    ASSERT_GT(handle, 1);
    const int64_t begin = localTime(2016, 3, 5, 9);
    sim->records().addFiles(0, 0, begin, 1, 10);
    const DHN_Time from = dhTime(begin);
    const DHN_Time to = dhTime(begin + 10);
    DHN_FileRecord files[4] = {};
    int32_t found = 0;
    ASSERT_NE(DHN_FindFiles(handle, 0, 0, &from, &to, nullptr, files, int32_t(sizeof files), &found,
                            5000, 0),
              0);
    ASSERT_EQ(found, 1);
    QTemporaryDir dir;
    // Kept in a variable of its own because the case table stores only the pointer from c_str(),
    // which is valid as long as this string lives unchanged.
    const std::string saved = dir.filePath(QStringLiteral("d.dav")).toStdString();
    struct Case
    {
        const char* what;
        bool download;
        int cutAt;
        const char* savePath;
    };
    // The first two cases have the device cut the transfer. The last one passes -1 instead of a
    // position and relies on /dev/full, which opens normally on Linux and refuses writes for lack
    // of space.
    const Case cases[] = {{"playback cut", false, 100, nullptr},
                          {"download cut", true, 100, saved.c_str()},
                          {"download into a full disk", true, -1, "/dev/full"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim->records().cutAt(0, c.cutAt);
        // Both objects are handed to the library by address and end with this round, so the
        // transfer has to be stopped before the round is over. The Sink's handle is left at 0, so
        // onData decodes nothing here; the test looks only at the positions.
        Positions got;
        Sink sink;
        const int32_t transfer =
            c.download ? DHN_DownloadByFile(handle, &files[0], c.savePath, &Positions::record, &got)
                       : DHN_PlayBackByTime(handle, 0, &from, &to, 0, &Positions::record, &got,
                                            &onData, &sink);
        ASSERT_GT(transfer, 0);
        ASSERT_TRUE(waitFor([&] { return got.marked(); }));
        // The marks are counted after the device has closed the transfer as well, which gives a
        // wrong second mark the chance to appear.
        EXPECT_TRUE(waitFor([&] { return state().openTransfers == 0; }));
        EXPECT_EQ(got.count(DHN_DONE_BROKEN), 1);
        EXPECT_EQ(got.count(DHN_DONE_END), 0);
        EXPECT_NE(c.download ? DHN_StopDownload(transfer) : DHN_StopPlayBack(transfer), 0);
    }
    // The login outlived every cut.
    EXPECT_EQ(events.disconnectCount(), 0u);
    // Searching again over the same login proves that it still works, beyond the mere lack of a
    // disconnect report.
    EXPECT_NE(DHN_FindFiles(handle, 0, 0, &from, &to, nullptr, files, int32_t(sizeof files), &found,
                            5000, 0),
              0);
}

TEST_F(DhNetSdk, CleanupEndsLoginsAndStreams)
{
    const int32_t handle = login();
    ASSERT_GT(handle, 1);
    const int32_t stream = DHN_StartRealPlay(handle, 0, 0, DHN_PLAY_SUB);
    ASSERT_GT(stream, 1);
    Sink sink;
    sink.handle = stream;
    DHN_SetRealDataCallback(stream, &onData, &sink);
    ASSERT_TRUE(waitFor([&] { return sink.count() > 0; }));
    // Called with a stream running and a login open. The library must end both on the device by
    // itself, without reporting a loss, and refuse new logins until it is initialised again.
    DHN_Cleanup();
    EXPECT_TRUE(waitFor([&] { return state().sessions == 0 && state().liveStreams == 0; }));
    EXPECT_EQ(events.disconnectCount(), 0u);
    EXPECT_EQ(login(), 0);
    EXPECT_EQ(DHN_GetLastError(), DHN_ERR_NOT_INITIALISED);
}

// Needs no emulator: it reads the exported symbols from the built library. Both lists are sorted,
// so order does not matter, but a symbol too many fails just like one too few. A new public call
// has to be added here.
TEST(DhNetSdkLibrary, ExportsOnlyItsOwnCalls)
{
    QString error;
    QStringList exported = dynamicExports(DHNETSDK_LIBRARY, &error).values();
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    exported.sort();
    QStringList calls = {"DHN_Init",
                         "DHN_SetMessageCallback",
                         "DHN_Cleanup",
                         "DHN_SetConnectTime",
                         "DHN_SetNetworkParams",
                         "DHN_SetSearchTarget",
                         "DHN_Login",
                         "DHN_GetLastError",
                         "DHN_Logout",
                         "DHN_SetDeviceTime",
                         "DHN_StartRealPlay",
                         "DHN_SetRealDataCallback",
                         "DHN_StopRealPlay",
                         "DHN_RequestKeyFrame",
                         "DHN_PTZControl",
                         "DHN_FindFiles",
                         "DHN_PlayBackByTime",
                         "DHN_DownloadByFile",
                         "DHN_PausePlayBack",
                         "DHN_SeekPlayBack",
                         "DHN_StopPlayBack",
                         "DHN_StopDownload",
                         "DHN_SearchDevices",
                         "DHN_StartListen",
                         "DHN_StopListen",
                         "DHN_Reboot"};
    calls.sort();
    EXPECT_EQ(exported, calls);
}

} // namespace
