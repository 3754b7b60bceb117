// The Dahua connector end to end against the emulator's Dahua devices on loopback.
#include "cdhconnect.h"
#include "chostresolver.h"
#include "connectorfactory.h"
#include "dahuadialect.h"
#include "devsim.h"
#include "dhnetsdk.h"
#include "dhwire.h"
#include "framedecoder.h"
#include "qtmessagelog.h"
#include "recordstore.h"
#include "refusingport.h"
#include "waitfor.h"

#include <QFile>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <mutex>

namespace {

// The emulator's clock stands still at midnight UTC on 1 January 2030, plus 456 ms. Whole seconds
// come from dividing by 1000, which drops the 456.
constexpr int64_t kClockMs = 1893456000456;

// Collects what the connector reports through its callbacks. The mutex covers both fields, since a
// report can arrive while the test is reading them.
struct Events
{
    std::mutex mutex;
    std::vector<std::pair<int, int>> disconnects; // reserved, login
    int alarms = 0;

    // Takes the mutex itself, so it must not be called by code that already holds it.
    size_t disconnectCount()
    {
        std::lock_guard lock(mutex);
        return disconnects.size();
    }
};

void onDisconnect(int reserved, int login, void* user)
{
    auto* e = static_cast<Events*>(user);
    std::lock_guard lock(e->mutex);
    e->disconnects.emplace_back(reserved, login);
}

void onAlarm(int, int, const uint8_t*, int, void* user)
{
    auto* e = static_cast<Events*>(user);
    std::lock_guard lock(e->mutex);
    ++e->alarms;
}

// Receives a stream's data and decodes it on the way. Here frames counts the data calls, while
// pictures() counts what the decoder made of them.
struct Sink
{
    std::mutex mutex;
    FrameDecoder decoder;
    int frames = 0;
    bool allGood = true;

    int pictures()
    {
        std::lock_guard lock(mutex);
        return decoder.pictures();
    }
    int count()
    {
        std::lock_guard lock(mutex);
        return frames;
    }
};

int onData(int, int, const uint8_t* data, int length, void* user)
{
    auto* s = static_cast<Sink*>(user);
    std::lock_guard lock(s->mutex);
    // Once a piece fails to decode, allGood stays false and the decoder gets nothing more:
    // pictures() stands still while frames goes on counting.
    s->allGood = s->allGood && s->decoder.decode(data, size_t(length));
    ++s->frames;
    return 0;
}

// Keeps the answer of a record search. A failed search and an empty one both leave entries empty;
// count tells them apart, -1 for the first and 0 for the second.
struct SearchResult
{
    std::mutex mutex;
    int calls = 0;
    int login = 0;
    int count = 0;
    int emptyChannel = -1; // the channel a count <= 0 names, -1 when entries is null
    std::vector<RecordFileEntry> entries;
};

void onSearch(int login, RecordFileEntry* entries, int count, void* user)
{
    auto* r = static_cast<SearchResult*>(user);
    std::lock_guard lock(r->mutex);
    ++r->calls;
    r->login = login;
    r->count = count;
    // With a count of 0 or less the array still carries one entry that names the channel searched.
    // A failed search on channel 9 thus gives count -1 and emptyChannel 9.
    r->emptyChannel = entries && count <= 0 ? entries->channel : -1;
    // Copied during the call, so the test does not depend on how long the connector keeps its
    // array.
    if (entries && count > 0)
        r->entries.assign(entries, entries + count);
}

// An emulated recorder. The third value of a user marks the account as locked, which is why guest
// cannot log in even with the right password. The lanPort is what a LAN search reports; logins use
// the port from devicePort().
DevSimDevice dahuaDevice(const char* address, const char* mac, int channels)
{
    DevSimDevice d;
    d.vendor = DevSimDevice::kDahua;
    d.serial = "DH-" + std::string(mac);
    d.users = {{"admin", "secret", false}, {"guest", "guest", true}};
    d.analogChannels = channels;
    d.alarmOutputs = 3;
    d.mac = mac;
    d.address = address;
    d.netmask = "255.255.0.0";
    d.gateway = "10.1.0.1";
    d.lanPort = 37777;
    return d;
}

// Gives each test its own emulator and a fresh Dahua connector. Device 0 has four channels, device
// 1 has one, and device 2 reports a malformed address to LAN searches.
class DahuaConnector : public testing::Test
{
protected:
    void SetUp() override
    {
        DevSimConfig config;
        config.devices = {dahuaDevice("10.1.2.3", "aa:00:00:00:00:01", 4),
                          dahuaDevice("10.1.2.4", "aa:00:00:00:00:02", 1),
                          dahuaDevice("1.2.3", "aa:00:00:00:00:03", 2)};
        config.clockMs = [] { return kClockMs; };
        sim = std::make_unique<DevSim>(config);
        std::string error;
        ASSERT_TRUE(sim->start(&error)) << error;
        CHostResolver::setResolver([](const std::string& host) -> std::optional<in_addr> {
            if (host != "recorder.test")
                return std::nullopt;
            in_addr a{};
            a.s_addr = htonl(INADDR_LOOPBACK);
            return a;
        });
        connector = getConnector(0, OVK_VENDOR_DAHUA);
        // Set anew for each test, which is why a test may point the search elsewhere without
        // putting it back.
        DHN_SetSearchTarget("127.0.0.1", sim->searchPort());
        // The casts hide the signatures from the compiler, so a callback in the wrong slot would
        // still build: slot 0 takes the alarm callback and slot 1 the disconnect callback.
        connector->setCallback(0, reinterpret_cast<AnyCallback>(&onAlarm), &events);
        connector->setCallback(1, reinterpret_cast<AnyCallback>(&onDisconnect), &events);
    }

    // The connector holds a pointer to events and connections to the emulator, so it is released
    // first, while both still exist.
    void TearDown() override
    {
        releaseConnector(0, OVK_VENDOR_DAHUA);
        sim->stop();
        CHostResolver::setResolver({});
    }

    OVK_DeviceInfo device(int index = 0, const char* user = "admin",
                          const char* password = "secret")
    {
        OVK_DeviceInfo d;
        d.Vendor = OVK_VENDOR_DAHUA;
        strcpy(d.Address, "127.0.0.1");
        d.Port = sim->devicePort(index);
        strcpy(d.UserName, user);
        strcpy(d.Password, password);
        return d;
    }

    // The same record serves as input and output. Tests that go on with the result require it to
    // be above 1, as 0 and the error codes mean failure.
    int login(int index = 0)
    {
        OVK_DeviceInfo d = device(index);
        return connector->login(d, &d);
    }

    // Returns a copy of the device's state at this moment; a test that waits for a change has to
    // call it again.
    DahuaDialect::DeviceState state(int index = 0) { return sim->dahua()->state(index); }

    Events events;
    std::unique_ptr<DevSim> sim;
    ISocketInterFace* connector = nullptr;
};

// The first argument does not select a connector: 7 and 0 give the same one. After the release the
// old pointer is dead, so the member is replaced before TearDown runs.
TEST_F(DahuaConnector, FactoryKeepsOneConnectorUntilReleased)
{
    EXPECT_EQ(getConnector(7, OVK_VENDOR_DAHUA), connector);
    EXPECT_NE(dynamic_cast<CDHConnect*>(connector), nullptr);
    releaseConnector(0, OVK_VENDOR_DAHUA);
    connector = getConnector(0, OVK_VENDOR_DAHUA);
    ASSERT_NE(connector, nullptr);
    // The new connector initialised the layer again: it logs in.
    EXPECT_GT(login(), 1);
}

TEST_F(DahuaConnector, LibraryStopEndsTheLayersLoginsAndStreamsButKeepsTheConnector)
{
    const int handle = login();
    ASSERT_GT(handle, 1);
    Sink sink;
    ASSERT_GT(connector->startRealPlay(handle, 0, 1, 0, &onData, &sink), 0);
    ASSERT_TRUE(waitFor([&] { return sink.count() > 0; }));
    CDHConnect::stopThreadsIfCreated();
    // The device learns of the closed connections a little later, hence the wait.
    EXPECT_TRUE(waitFor([&] { return state().sessions == 0 && state().liveStreams == 0; }));
    EXPECT_EQ(events.disconnectCount(), 0u); // the library ended them: no loss to report
    EXPECT_EQ(getConnector(0, OVK_VENDOR_DAHUA), connector);
    const int again = login();
    EXPECT_GT(again, 1);
    // The callbacks set in SetUp must still be in place after the stop, so this loss is reported
    // once.
    sim->dropConnections(0);
    ASSERT_TRUE(waitFor([&] { return events.disconnectCount() == 1; }));
}

TEST_F(DahuaConnector, LoginFillsTheRecordAndSetsTheDeviceClock)
{
    OVK_DeviceInfo in = device();
    strcpy(in.Address, "recorder.test"); // a name, resolved through the resolver
    OVK_DeviceInfo out = in;
    // A wrong value on purpose: the login has to overwrite it with 0, not just fill the fields
    // that have something to say.
    out.DigitalChan = 9;
    const int handle = connector->login(in, &out);
    ASSERT_GT(handle, 1);
    EXPECT_EQ(out.loginStatus, 1);
    // The type follows from the channels: 0 for this device with four, 2 for the one-channel
    // device below.
    EXPECT_EQ(out.DeviceType, 0);
    EXPECT_EQ(out.AnalogChan, 4);
    EXPECT_EQ(out.DigitalChan, 0);
    EXPECT_EQ(out.AlarmChan, 3);
    // The record keeps the name as entered, not the address it resolved to.
    EXPECT_STREQ(out.Address, "recorder.test");
    const auto s = state();
    EXPECT_EQ(s.timeSets, 1);
    ASSERT_EQ(s.lastTime.size(), 6u);
    // The login sends this machine's local time, not the emulator's clock of 2030, so the
    // comparison is with the present year and month.
    const time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    EXPECT_EQ(s.lastTime[0], local.tm_year + 1900);
    EXPECT_EQ(s.lastTime[1], local.tm_mon + 1);

    OVK_DeviceInfo single = device(1);
    ASSERT_GT(connector->login(single, &single), 1);
    EXPECT_EQ(single.DeviceType, 2);
    EXPECT_EQ(single.AnalogChan, 1);

    EXPECT_TRUE(connector->logout(handle));
    // The handle ends with the first logout; a second one is refused.
    EXPECT_FALSE(connector->logout(handle));
    EXPECT_TRUE(waitFor([&] { return state().sessions == 0; }));
    EXPECT_EQ(events.disconnectCount(), 0u);
}

// One way for a login to fail, and the result expected for it.
struct LoginCase
{
    const char* name;
    const char* user;
    const char* password;
    int32_t injected; // answered by the device in place of its own result, 0 for none
    int result;
};

// GoogleTest finds this by the type of its argument and prints the name in place of the raw bytes
// of the case.
void PrintTo(const LoginCase& c, std::ostream* os)
{
    *os << c.name;
}

// The fixture is already a GoogleTest test, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class DahuaConnectorLogin : public DahuaConnector, public testing::WithParamInterface<LoginCase>
{};

TEST_P(DahuaConnectorLogin, FailsWithTheMappedCode)
{
    const LoginCase& c = GetParam();
    // The device gives this answer to its next login request, whatever the name and password say.
    if (c.injected)
        sim->dahua()->failNext(DHW_LOGIN_REQ, c.injected);
    OVK_DeviceInfo in = device(0, c.user, c.password);
    OVK_DeviceInfo out = in;
    // A marker value, which shows that a login refused by the device writes its result into the
    // record too.
    out.loginStatus = 77;
    EXPECT_EQ(connector->login(in, &out), c.result);
    EXPECT_EQ(out.loginStatus, c.result);
    EXPECT_EQ(state().sessions, 0);
}

// The case's name becomes part of the test's name, so it has to be unique and may hold letters,
// digits and underscores only.
INSTANTIATE_TEST_SUITE_P(
    Codes, DahuaConnectorLogin,
    testing::Values(
        LoginCase{"WrongPassword", "admin", "nope", 0, OVK_ERR_INVALID_PASSWORD},
        LoginCase{"UnknownUser", "nobody", "secret", 0, OVK_ERR_USER_NOT_EXIST},
        LoginCase{"LockedUser", "guest", "guest", 0, OVK_ERR_USER_LOCKED},
        LoginCase{"Blacklisted", "admin", "secret", DHN_ERR_BLACKLISTED, OVK_ERR_BLACK_LIST},
        LoginCase{"NotSupported", "admin", "secret", DHN_ERR_NOT_SUPPORTED, OVK_ERR_NOT_SUPPORTED},
        // 0x80000001 maps to success in the table; as a login failure it stays 0.
        LoginCase{"ReasonThatMapsToSuccess", "admin", "secret", DHN_ERROR(1), 0},
        LoginCase{"UnmappedReason", "admin", "secret", DHN_ERROR(6), 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A refused connection counts as offline and is written into the record, unlike the failures of
// the next test, which come before a connection is tried.
TEST_F(DahuaConnector, LoginWithoutAnAnsweringDeviceIsOffline)
{
    const RefusingPort closed;
    OVK_DeviceInfo in = device();
    in.Port = closed.port();
    OVK_DeviceInfo out = in;
    EXPECT_EQ(connector->login(in, &out), OVK_ERR_OFFLINE);
    EXPECT_EQ(out.loginStatus, OVK_ERR_OFFLINE);
}

TEST_F(DahuaConnector, CloudLoginAndUnknownNamesLeaveTheRecordUntouched)
{
    OVK_DeviceInfo in = device();
    in.LoginType = OVK_LOGIN_BY_CLOUD_ID;
    OVK_DeviceInfo out = in;
    out.loginStatus = 77;
    EXPECT_EQ(connector->login(in, &out), OVK_ERR_NOT_SUPPORTED);
    EXPECT_EQ(out.loginStatus, 77);
    // Back to a login by address, so that the unknown name is the one reason left to fail.
    in.LoginType = OVK_LOGIN_BY_ADDRESS;
    strcpy(in.Address, "nowhere.test");
    EXPECT_EQ(connector->login(in, &out), 0);
    EXPECT_EQ(out.loginStatus, 77);
    EXPECT_TRUE(state().users.empty()); // the device heard of neither
}

// Pairs a stream number with the play type the device should be asked for. The width proves which
// picture came: 352 for the main stream, 176 for the sub stream. Stream 5, neither of the two,
// falls back to the default play type.
struct StreamCase
{
    int stream;
    int playType;
    int width;
};

void PrintTo(const StreamCase& c, std::ostream* os)
{
    *os << "stream " << c.stream;
}

class DahuaConnectorLive : public DahuaConnector, public testing::WithParamInterface<StreamCase>
{};

TEST_P(DahuaConnectorLive, StreamDeliversDecodableFramesOfItsPlayType)
{
    const int handle = login();
    ASSERT_GT(handle, 1);
    Sink sink;
    const int stream = connector->startRealPlay(handle, 2, GetParam().stream, 0, &onData, &sink);
    ASSERT_GT(stream, 0);
    ISocketInterFace::StreamPair pair{};
    EXPECT_EQ(connector->findStreamCallback(stream, &pair), 0);
    // The stream can be looked up with its user pointer as long as it runs; after the stop the
    // lookup answers -1.
    EXPECT_EQ(pair.second, &sink);
    ASSERT_TRUE(waitFor([&] { return sink.pictures() >= 10; }));
    EXPECT_TRUE(connector->stopRealPlay(stream, handle, 2));
    // Taken once the stop has returned. The comparison further down fails if data still reaches
    // the sink after that.
    const int frames = sink.count();
    EXPECT_EQ(connector->findStreamCallback(stream, &pair), -1);
    {
        // The block gives the mutex back before sink.count(), which locks it again.
        std::lock_guard lock(sink.mutex);
        EXPECT_TRUE(sink.allGood);
        EXPECT_EQ(sink.decoder.width(), GetParam().width);
    }
    // The device saw exactly one request, so the connector did not try another play type first.
    EXPECT_EQ(state().playTypes, std::vector<int>{GetParam().playType});
    EXPECT_TRUE(waitFor([&] { return state().liveStreams == 0; }));
    EXPECT_EQ(sink.count(), frames);
    EXPECT_FALSE(connector->stopRealPlay(stream, handle, 2));
}

INSTANTIATE_TEST_SUITE_P(Streams, DahuaConnectorLive,
                         testing::Values(StreamCase{0, DHN_PLAY_MAIN, 352},
                                         StreamCase{1, DHN_PLAY_SUB, 176},
                                         StreamCase{5, DHN_PLAY_DEFAULT, 352}));

TEST_F(DahuaConnector, RefusedStreamAnswersZero)
{
    // Device 1 has a single channel, so channel 3 below is one it must refuse.
    const int handle = login(1);
    ASSERT_GT(handle, 1);
    Sink sink;
    {
        // Logged through the library's one channel, not printed on standard output.
        const QtMessageLog log;
        testing::internal::CaptureStdout();
        EXPECT_EQ(connector->startRealPlay(handle, 3, 0, 0, &onData, &sink), 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_TRUE(log.contains("!IsRealPlay() failed "));
    }
    EXPECT_EQ(connector->channelRequest(handle, 0, 0), 1);
    EXPECT_EQ(connector->channelRequest(handle, 5, 0), 0);
}

TEST_F(DahuaConnector, PtzTakesCommandsZeroToThirteenOnly)
{
    const int handle = login();
    ASSERT_GT(handle, 1);
    for (int command = 0; command <= 13; ++command) {
        // The values differ per command, 1 for command 0 up to 14 for command 13, and the stop
        // flag is set for command 3 alone. A mixed-up field or command would show in the device's
        // log.
        const PtzParams params{command + 1, 99, 98, uint8_t(command == 3)};
        EXPECT_TRUE(connector->ptzControl(handle, command, 1, params, nullptr, 0, 0)) << command;
    }
    // Just past the end, far past it, and below zero.
    for (int command : {14, 28, -1})
        EXPECT_FALSE(connector->ptzControl(handle, command, 1, PtzParams{}, nullptr, 0, 0));
    const auto ptz = state().ptz;
    ASSERT_EQ(ptz.size(), 14u); // the refused commands never reached the device
    for (int command = 0; command <= 13; ++command) {
        EXPECT_EQ(ptz[size_t(command)].command, command);
        EXPECT_EQ(ptz[size_t(command)].channel, 1);
        EXPECT_EQ(ptz[size_t(command)].param, command + 1);
        EXPECT_EQ(ptz[size_t(command)].stop, command == 3);
    }
}

TEST_F(DahuaConnector, TimeAlarmListenAndReboot)
{
    const int handle = login();
    ASSERT_GT(handle, 1);
    EXPECT_EQ(connector->syncTime(handle), 1);
    // One from the login itself and one from syncTime.
    EXPECT_EQ(state().timeSets, 2);
    EXPECT_TRUE(connector->setAlarmListen(handle, true));
    EXPECT_EQ(state().alarmListeners, 1);
    sim->raiseAlarm(0, 0, DHW_EVENT_MOTION, 1);
    EXPECT_TRUE(connector->setAlarmListen(handle, false));
    EXPECT_EQ(state().alarmListeners, 0);
    {
        // The alarm came before the answer on the same connection and reached nobody.
        std::lock_guard lock(events.mutex);
        EXPECT_EQ(events.alarms, 0);
    }
    EXPECT_EQ(connector->reboot(handle), 1);
    EXPECT_EQ(state().reboots, 1);
    // The reboot cuts the connection, which the connector reports as a loss with the handle it had
    // given out. From then on the handle is dead and the calls below fail.
    ASSERT_TRUE(waitFor([&] { return events.disconnectCount() == 1; }));
    {
        std::lock_guard lock(events.mutex);
        EXPECT_EQ(events.disconnects[0], std::make_pair(0, handle));
    }
    EXPECT_EQ(connector->syncTime(handle), 0);
    EXPECT_EQ(connector->reboot(handle), 0);
    EXPECT_FALSE(connector->setAlarmListen(handle, true));
}

TEST_F(DahuaConnector, LanSearchSkipsAnswersWithoutAnAddress)
{
    OVK_LanDeviceInfo found[8];
    int count = 8;
    ASSERT_TRUE(connector->searchLanDevices(found, 8, &count, 300));
    ASSERT_EQ(count, 2); // the answer with address "1.2.3" is skipped
    // Answers may come in either order, so they are sorted by address before the checks by index.
    std::sort(found, found + 2,
              [](const auto& a, const auto& b) { return strcmp(a.IP, b.IP) < 0; });
    EXPECT_STREQ(found[0].IP, "10.1.2.3");
    EXPECT_STREQ(found[1].IP, "10.1.2.4");
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(found[i].Vendor, OVK_VENDOR_DAHUA);
        // Also 0 for the one-channel device, for which a login gives 2: the type from a search is
        // no substitute for the one from a login.
        EXPECT_EQ(found[i].DeviceType, 0);
        EXPECT_EQ(found[i].Port, 37777);
        EXPECT_STREQ(found[i].Netmask, "255.255.0.0");
        EXPECT_STREQ(found[i].Gateway, "10.1.0.1");
        // The serial in a search entry is the MAC address, not the "DH-" serial the device was set
        // up with.
        EXPECT_STREQ(found[i].SerialNO, found[i].MAC);
    }
    EXPECT_STREQ(found[0].MAC, "aa:00:00:00:00:01");

    // *count limits the entries too.
    OVK_LanDeviceInfo one[8];
    // The array has room for 8, yet the smaller limit wins and one of the two devices is returned.
    count = 1;
    ASSERT_TRUE(connector->searchLanDevices(one, 8, &count, 300));
    EXPECT_EQ(count, 1);
    // Nothing found: false and the count untouched.
    DHN_SetSearchTarget("127.0.0.1", 9);
    count = 5;
    EXPECT_FALSE(connector->searchLanDevices(one, 8, &count, 100));
    EXPECT_EQ(count, 5);
}

// Operations this connector does not offer fail in three ways, by their return type:
// OVK_ERR_NOT_SUPPORTED, false or 0. Callers have to test for the one that fits.
TEST_F(DahuaConnector, UnsupportedOperationsAnswerFixedResults)
{
    const int handle = login();
    ASSERT_GT(handle, 1);
    int returned = 0;
    char buffer[16] = {};
    EXPECT_EQ(connector->getDevConfig(handle, 0, 1, 0, buffer, 16, &returned),
              OVK_ERR_NOT_SUPPORTED);
    EXPECT_EQ(connector->setDevConfig(handle, 0, 1, 0, buffer, 16), OVK_ERR_NOT_SUPPORTED);
    EXPECT_EQ(connector->startTalk(handle, 0, nullptr, nullptr), OVK_ERR_NOT_SUPPORTED);
    EXPECT_EQ(connector->sendTalkData(1, nullptr, 0), OVK_ERR_NOT_SUPPORTED);
    EXPECT_EQ(connector->playBackByTime(handle, 0, 1, 2, nullptr, nullptr, nullptr, 0),
              OVK_ERR_NOT_SUPPORTED);
    NetChangeRequest request;
    EXPECT_EQ(connector->modifyNetWithoutLogin(&request), OVK_ERR_NOT_SUPPORTED);
    EXPECT_EQ(connector->findDeviceLog(handle, nullptr, nullptr, 0, 0), OVK_ERR_NOT_SUPPORTED);
    EXPECT_FALSE(connector->reserved7(0, 0, 0, 0, 0, 0, 0));
    EXPECT_FALSE(connector->stopTalk(1, 0));
    EXPECT_FALSE(connector->fastPlayBack(1, 0, 1));
    EXPECT_FALSE(connector->slowPlayBack(1, 0, 1));
    OVK_LanDeviceInfo found[2];
    int count = 2;
    EXPECT_FALSE(connector->searchLanDevicesByCallback(found, 2, &count, 100));
    EXPECT_FALSE(connector->stopPlayBack(0, 0, 0));
    EXPECT_FALSE(connector->stopDownload(0, 0, 0));
    // A null file record has to be refused before anything is read from it.
    EXPECT_EQ(connector->playBackByFile(handle, 0, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(connector->downloadByFile(handle, 0, nullptr, "/tmp/x", nullptr, nullptr), 0);
    PlaybackFileInfo info;
    // Playback and download find the file through its name, so a name not in the connector's own
    // form fails.
    strcpy(info.fileName, "/not/a/device/file.h264");
    EXPECT_EQ(connector->downloadByFile(handle, 0, &info, "/tmp/x", nullptr, nullptr), 0);
}

TEST_F(DahuaConnector, SearchOfAChannelTheDeviceDoesNotHaveFailsThroughTheCallback)
{
    const int handle = login();
    ASSERT_GT(handle, 1);
    SearchResult result;
    RecordSearchQuery query;
    query.loginHandle = handle;
    query.channel = 9; // a channel the device does not have
    query.begin = int32_t(kClockMs / 1000) - 3600;
    query.end = kClockMs / 1000;
    EXPECT_EQ(connector->findRecordFiles(query, &onSearch, &result), 0);
    std::lock_guard lock(result.mutex);
    EXPECT_EQ(result.calls, 1); // delivered before the call returned
    EXPECT_EQ(result.login, handle);
    // A failure, unlike the 0 of a search that ran and found nothing.
    EXPECT_EQ(result.count, -1);
    EXPECT_EQ(result.emptyChannel, 9);
}

// Collects a download's progress. A report with done at -1 marks the end, so ended() looks at the
// newest one.
struct Progress
{
    std::mutex mutex;
    std::vector<std::pair<int, int>> reports; // total, done
    bool ended()
    {
        std::lock_guard lock(mutex);
        return !reports.empty() && reports.back().second == -1;
    }
};

void onPosition(int, int total, int done, void* user)
{
    auto* p = static_cast<Progress*>(user);
    std::lock_guard lock(p->mutex);
    p->reports.emplace_back(total, done);
}

// Local midnight of the devsim clock's day, plus offset seconds.
int64_t localMidnight(int64_t offset)
{
    const time_t now = time_t(kClockMs / 1000);
    tm t{};
    localtime_r(&now, &t);
    t.tm_hour = t.tm_min = t.tm_sec = 0;
    // Lets mktime work out whether summer time holds at midnight; the flag copied from the later
    // hour could move the result by an hour.
    t.tm_isdst = -1;
    return int64_t(mktime(&t)) + offset;
}

class DahuaConnectorRecords : public DahuaConnector
{
protected:
    // Searches and returns copies of the entries. It relies on the connector delivering the
    // result, exactly once, before findRecordFiles returns, as the local result is gone
    // afterwards.
    std::vector<RecordFileEntry> search(int handle, int channel, int64_t begin, int64_t end)
    {
        SearchResult result;
        RecordSearchQuery query;
        query.loginHandle = handle;
        query.channel = channel;
        query.begin = begin;
        query.end = end;
        EXPECT_EQ(connector->findRecordFiles(query, &onSearch, &result), 0);
        std::lock_guard lock(result.mutex);
        EXPECT_EQ(result.calls, 1);
        return result.entries;
    }

    // The playback export's record of a found file.
    static PlaybackFileInfo infoOf(const RecordFileEntry& e, int64_t begin, int64_t end)
    {
        PlaybackFileInfo info;
        info.channel = uint8_t(e.channel);
        info.begin = begin;
        info.end = end;
        // The name is what leads the connector back to the device's file, so it is handed over
        // byte for byte.
        memcpy(info.fileName, e.fileName, sizeof info.fileName);
        info.size = e.size;
        return info;
    }

    QTemporaryDir dir;
};

TEST_F(DahuaConnectorRecords, SearchNamesTheFilesItFinds)
{
    // 9 * 3600 + 7 * 60 + 3 seconds after midnight is 09:07:03. The three files last 2 s each and
    // so begin at seconds 3, 5 and 7.
    const int64_t t = localMidnight(9 * 3600 + 7 * 60 + 3);
    sim->records().addFiles(0, 1, t, 3, 2, 1);
    const int handle = login();
    ASSERT_GT(handle, 1);
    const auto entries = search(handle, 1, t - 60, t + 60);
    ASSERT_EQ(entries.size(), 3u);
    const auto files = sim->records().files(0, 1);
    for (size_t i = 0; i < 3; ++i) {
        const RecordFileEntry& e = entries[i];
        EXPECT_EQ(e.channel, 1);
        EXPECT_EQ(e.recordType, 0);
        // Bytes are rounded up to whole kilobytes: 1024 give 1 and 1025 give 2.
        EXPECT_EQ(e.size, int((files[i].bytes + 1023) / 1024));
        tm b{};
        const time_t begin = time_t(files[i].begin);
        localtime_r(&begin, &b);
        EXPECT_EQ(e.begin[0], b.tm_year + 1900);
        EXPECT_EQ(e.begin[3], 0); // weekday
        EXPECT_EQ(e.begin[4], 9);
        // Behind the weekday at 3 come the hour at 4 and the second at 6.
        EXPECT_EQ(e.begin[6], 3 + 2 * int(i));
        char expected[108];
        // For the first file the last part reads 09.07.03-09.07.05[1 1][1 0][0].h264. The file's
        // number is written in hexadecimal.
        snprintf(expected, sizeof expected,
                 "/idea0/%04d-%02d-%02d/001/09.07.%02d-09.07.%02d[1 %x][1 0][0].h264",
                 b.tm_year + 1900, b.tm_mon + 1, b.tm_mday, 3 + 2 * int(i), 5 + 2 * int(i),
                 unsigned(i + 1));
        EXPECT_STREQ(e.fileName, expected);
    }
    EXPECT_TRUE(search(handle, 2, t - 60, t + 60).empty()); // nothing on that channel
}

// A damaged time in a device's answer. The times are six ints in a row, year, month, day, hour,
// minute and second, so DHW_FILE_BEGIN + 4 is the month and DHW_FILE_END + 20 the second.
struct HostileTimeCase
{
    const char* name;
    uint32_t field; // offset of an int inside the file record
    int32_t value;
};

void PrintTo(const HostileTimeCase& c, std::ostream* os)
{
    *os << c.name;
}

class DahuaConnectorHostileTimes : public DahuaConnectorRecords,
                                   public testing::WithParamInterface<HostileTimeCase>
{
protected:
    // The next find answer carries the value in the field of its file record at index.
    void corruptNextFind(size_t index)
    {
        const HostileTimeCase c = GetParam();
        // The edit runs later, when the device answers, so the case and the index are captured by
        // value.
        sim->dahua()->editNext(DHW_FIND_REQ, [c, index](std::vector<uint8_t>& payload) {
            // Skips the answer's header and the records before the one wanted, then goes to the
            // field. For index 1 that is one whole record further on.
            const size_t at = DHW_FIND_ANS_MIN + index * DHW_FILE_RECORD_SIZE + c.field;
            // An answer too short for the field stays as it is; the test then fails, because no
            // file is left out.
            if (at + 4 <= payload.size())
                dhwPutInt(payload.data() + at, c.value);
        });
    }
};

TEST_P(DahuaConnectorHostileTimes, FileWithATimeOutOfRangeIsLeftOutAndTheRestKept)
{
    const int64_t t = localMidnight(14 * 3600);
    sim->records().addFiles(0, 1, t, 3, 2);
    const int handle = login();
    ASSERT_GT(handle, 1);
    // A search with undamaged times comes first, to have something to compare the second one with.
    const auto clean = search(handle, 1, t - 60, t + 60);
    ASSERT_EQ(clean.size(), 3u);
    corruptNextFind(1);
    const auto kept = search(handle, 1, t - 60, t + 60);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_STREQ(kept[0].fileName, clean[0].fileName);
    // The third file moves up into the place of the second, and its time must come along
    // unchanged.
    EXPECT_STREQ(kept[1].fileName, clean[2].fileName);
    EXPECT_EQ(memcmp(kept[1].begin, clean[2].begin, sizeof kept[1].begin), 0);
}

TEST_P(DahuaConnectorHostileTimes, AnswerOfOnlySuchFilesFindsNothing)
{
    const int64_t t = localMidnight(15 * 3600);
    sim->records().addFiles(0, 0, t, 1, 2);
    const int handle = login();
    ASSERT_GT(handle, 1);
    corruptNextFind(0);
    SearchResult result;
    RecordSearchQuery query;
    query.loginHandle = handle;
    query.begin = t - 60;
    query.end = t + 60;
    EXPECT_EQ(connector->findRecordFiles(query, &onSearch, &result), 0);
    std::lock_guard lock(result.mutex);
    EXPECT_EQ(result.calls, 1);
    // Leaving out the last file turns the answer into an empty result, not a failure, and the
    // channel is still named.
    EXPECT_EQ(result.count, 0);
    EXPECT_EQ(result.emptyChannel, 0);
}

// The extreme values matter because a tm counts years from 1900: subtracting that from INT32_MIN
// overflows an int, so the range has to be checked before the conversion.
INSTANTIATE_TEST_SUITE_P(
    Fields, DahuaConnectorHostileTimes,
    testing::Values(HostileTimeCase{"BeginYearLowest", DHW_FILE_BEGIN, INT32_MIN},
                    HostileTimeCase{"BeginYearBefore1970", DHW_FILE_BEGIN, 1969},
                    HostileTimeCase{"BeginMonthLowest", DHW_FILE_BEGIN + 4, INT32_MIN},
                    HostileTimeCase{"BeginMonthThirteen", DHW_FILE_BEGIN + 4, 13},
                    HostileTimeCase{"BeginDayZero", DHW_FILE_BEGIN + 8, 0},
                    HostileTimeCase{"BeginHourHighest", DHW_FILE_BEGIN + 12, INT32_MAX},
                    HostileTimeCase{"EndYearHighest", DHW_FILE_END, INT32_MAX},
                    HostileTimeCase{"EndMinuteSixty", DHW_FILE_END + 16, 60},
                    HostileTimeCase{"EndSecondNegative", DHW_FILE_END + 20, -1}),
    [](const auto& info) { return std::string(info.param.name); });

struct DownloadCase
{
    const char* name;
    int64_t beginOffset; // from local midnight
};

void PrintTo(const DownloadCase& c, std::ostream* os)
{
    *os << c.name;
}

// The file name holds one date, that of the beginning. At offset -1 the 3 s file runs from
// 23:59:59 to 00:00:02, so the connector has to place the end on the next day to ask for the right
// file.
class DahuaConnectorDownload : public DahuaConnectorRecords,
                               public testing::WithParamInterface<DownloadCase>
{};

TEST_P(DahuaConnectorDownload, DownloadsASearchedFileWhole)
{
    const int64_t begin = localMidnight(GetParam().beginOffset);
    sim->records().addFiles(0, 0, begin, 1, 3);
    const int handle = login();
    ASSERT_GT(handle, 1);
    const auto entries = search(handle, 0, begin - 10, begin + 10);
    ASSERT_EQ(entries.size(), 1u);
    PlaybackFileInfo info = infoOf(entries[0], begin, begin + 3);
    const QByteArray path = dir.filePath("download.h264").toLocal8Bit();
    Progress progress;
    const int download =
        connector->downloadByFile(handle, 0, &info, path.constData(), &onPosition, &progress);
    ASSERT_GT(download, 0);
    ASSERT_TRUE(waitFor([&] { return progress.ended(); }));
    // A finished download keeps its handle until it is stopped, so this must still succeed.
    EXPECT_TRUE(connector->stopDownload(download, 0, 0));
    QFile file(QString::fromLocal8Bit(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray got = file.readAll();
    const auto files = sim->records().files(0, 0);
    const auto expected = sim->records().fileBytes(0, 0, files[0].name);
    // The length is checked first, as memcmp would otherwise read past the end of a short file.
    ASSERT_EQ(size_t(got.size()), expected.size());
    EXPECT_EQ(memcmp(got.constData(), expected.data(), expected.size()), 0);
    std::lock_guard lock(progress.mutex);
    // The total in the reports is in the same unit as the entry's size, kilobytes.
    EXPECT_EQ(progress.reports.front().first, entries[0].size);
}

INSTANTIATE_TEST_SUITE_P(Days, DahuaConnectorDownload,
                         testing::Values(DownloadCase{"WithinADay", 12 * 3600},
                                         DownloadCase{"AcrossMidnight", -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DahuaConnectorRecords, PlaybackOfAFileTakesPauseSeekAndStop)
{
    const int64_t begin = localMidnight(8 * 3600);
    sim->records().addFiles(0, 2, begin, 1, 4);
    const int handle = login();
    ASSERT_GT(handle, 1);
    const auto entries = search(handle, 2, begin, begin + 4);
    ASSERT_EQ(entries.size(), 1u);
    PlaybackFileInfo info = infoOf(entries[0], begin, begin + 4);
    Sink sink;
    const int playback = connector->playBackByFile(handle, 2, &info, nullptr, &onData, &sink);
    ASSERT_GT(playback, 0);
    ASSERT_TRUE(waitFor([&] { return sink.pictures() >= 5; }));
    EXPECT_TRUE(connector->pausePlayBack(playback, 0, 0, true));
    // The file lasts 4 s, so second 1 lies inside it and second 60 does not.
    EXPECT_TRUE(connector->seekPlayBack(playback, 1, 0, 0, 0));
    EXPECT_FALSE(connector->seekPlayBack(playback, 60, 0, 0, 0)); // past the end
    EXPECT_TRUE(connector->pausePlayBack(playback, 0, 0, false));
    // The refused seek is in the list too: the device turns it down, not the connector.
    EXPECT_EQ(state().controls,
              (std::vector<std::string>{"pause 1", "seek 1 0", "seek 60 0", "pause 0"}));
    EXPECT_TRUE(connector->stopPlayBack(playback, 0, 0));
    EXPECT_FALSE(connector->stopPlayBack(playback, 0, 0));
    // Taken after the stop; the fixed order of the checks above means the seek and the pauses are
    // behind us when allGood is read.
    std::lock_guard lock(sink.mutex);
    EXPECT_TRUE(sink.allGood);
}

TEST_F(DahuaConnectorRecords, DownloadOfAFileTheDeviceDoesNotHaveFails)
{
    const int64_t begin = localMidnight(10 * 3600);
    sim->records().addFiles(0, 0, begin, 1, 2);
    const int handle = login();
    ASSERT_GT(handle, 1);
    const auto entries = search(handle, 0, begin, begin + 2);
    ASSERT_EQ(entries.size(), 1u);
    PlaybackFileInfo info = infoOf(entries[0], begin, begin + 2);
    // The same file a second later is not the device's.
    info.fileName[29] = char(info.fileName[29] + 1);
    const QByteArray path = dir.filePath("missing.h264").toLocal8Bit();
    EXPECT_EQ(connector->downloadByFile(handle, 0, &info, path.constData(), nullptr, nullptr), 0);
    // A refused download must not leave an empty file behind.
    EXPECT_FALSE(QFile::exists(QString::fromLocal8Bit(path)));
}

// A record whose fields can be told apart in the name: channel 7 gives 007, disk 2 with file
// 0x1a2b gives [2 1a2b], type 1 with partition 3 gives [1 3], and stream 0 gives [0].
DHN_FileRecord record(DHN_Time begin, DHN_Time end)
{
    DHN_FileRecord f{};
    f.channel = 7;
    f.sizeKb = 2048;
    f.begin = begin;
    f.end = end;
    f.disk = 2;
    f.fileId = 0x1a2b;
    f.recordType = 1;
    f.partition = 3;
    f.stream = 0;
    return f;
}

struct NameCase
{
    const char* name;
    DHN_Time begin;
    DHN_Time end;
    const char* text;
};

void PrintTo(const NameCase& c, std::ostream* os)
{
    *os << c.name;
}

class DahuaFileName : public testing::TestWithParam<NameCase>
{};

// Nothing may be lost on the way to the name and back, since a later playback or download has the
// name to go by. The size is not part of it, so parseFileName is given the 2048 separately.
TEST_P(DahuaFileName, RoundTripsThroughItsName)
{
    const NameCase& c = GetParam();
    char name[108];
    CDHConnect::fileName(record(c.begin, c.end), name);
    EXPECT_STREQ(name, c.text);
    DHN_FileRecord back{};
    ASSERT_TRUE(CDHConnect::parseFileName(name, 2048, &back));
    const DHN_FileRecord expected = record(c.begin, c.end);
    EXPECT_EQ(memcmp(&back, &expected, sizeof back), 0);
    char again[108];
    CDHConnect::fileName(back, again);
    EXPECT_STREQ(again, name);
}

// An end earlier in the day than the beginning belongs to the next day: 23.30.00-00.15.00 on 5
// March ends on 6 March. The other rows carry that step over the end of a year and into 29
// February.
INSTANTIATE_TEST_SUITE_P(
    Names, DahuaFileName,
    testing::Values(NameCase{"SameDay",
                             {2024, 3, 5, 9, 7, 3},
                             {2024, 3, 5, 10, 0, 0},
                             "/idea0/2024-03-05/007/09.07.03-10.00.00[2 1a2b][1 3][0].h264"},
                    NameCase{"AcrossMidnight",
                             {2024, 3, 5, 23, 30, 0},
                             {2024, 3, 6, 0, 15, 0},
                             "/idea0/2024-03-05/007/23.30.00-00.15.00[2 1a2b][1 3][0].h264"},
                    NameCase{"AcrossTheYear",
                             {2023, 12, 31, 23, 59, 59},
                             {2024, 1, 1, 0, 0, 1},
                             "/idea0/2023-12-31/007/23.59.59-00.00.01[2 1a2b][1 3][0].h264"},
                    NameCase{"IntoALeapDay",
                             {2024, 2, 28, 22, 0, 0},
                             {2024, 2, 29, 1, 0, 0},
                             "/idea0/2024-02-28/007/22.00.00-01.00.00[2 1a2b][1 3][0].h264"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DahuaFileNames, RefusesNamesThatAreNotOurs)
{
    // Each name spoils one thing: no text at all, another extension, text after the extension, a
    // blank in the padded channel, a partition of 300, no end time, another root. The blank
    // matters because sscanf skips it before a number, and trailing text because a plain sscanf
    // match ignores it.
    const char* names[] = {
        "",
        "/idea0/2024-03-05/007/09.07.03-10.00.00[2 1a2b][1 3][0].dav",
        "/idea0/2024-03-05/007/09.07.03-10.00.00[2 1a2b][1 3][0].h264.bak",
        "/idea0/2024-03-05/ 07/09.07.03-10.00.00[2 1a2b][1 3][0].h264",
        "/idea0/2024-03-05/007/09.07.03-10.00.00[2 1a2b][1 300][0].h264",
        "/idea0/2024-03-05/007/09.07.03[2 1a2b][1 3][0].h264",
        "/local/2024-03-05/007/09.07.03-10.00.00[2 1a2b][1 3][0].h264",
    };
    for (const char* name : names) {
        DHN_FileRecord f{};
        // A marker value: a refused name must leave the caller's record as it was.
        f.channel = 42;
        EXPECT_FALSE(CDHConnect::parseFileName(name, 1, &f)) << name;
        EXPECT_EQ(f.channel, 42) << name;
    }
}

} // namespace
