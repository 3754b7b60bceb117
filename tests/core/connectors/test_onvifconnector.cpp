// The ONVIF connector through the connector interface, against devsim's ONVIF face on loopback.
#include "chostresolver.h"
#include "cipher.h"
#include "connectorfactory.h"
#include "convifconnect.h"
#include "ctiming.h"
#include "framedecoder.h"
#include "onvifclient.h"
#include "onvifdevicesim.h"
#include "refusingport.h"
#include "sanitizerslowdown.h"
#include "timingguard.h"
#include "waitfor.h"

#include <arpa/inet.h>
#include <climits>
#include <gtest/gtest.h>
#include <mutex>

using devsim::OnvifAuth;
using devsim::OnvifDeviceSim;
using devsim::OnvifSimConfig;

namespace {

// Collects the disconnect reports. The mutex covers calls because the connector may report from a
// thread of its own while the test polls count().
struct Lost
{
    std::mutex mutex;
    std::vector<std::pair<int, int>> calls; // reserved, login

    size_t count()
    {
        std::lock_guard lock(mutex);
        return calls.size();
    }
};

void onDisconnect(int reserved, int login, void* user)
{
    auto* l = static_cast<Lost*>(user);
    std::lock_guard lock(l->mutex);
    l->calls.emplace_back(reserved, login);
}

// Receives one live stream. The mutex guards all the other fields, so a test that reads headers or
// the decoder directly has to hold it, while videoFrames() takes it itself and must be called
// without it.
struct Sink
{
    std::mutex mutex;
    FrameDecoder decoder;
    std::vector<StreamFrameHeader> headers;
    std::vector<int> dataTypes;
    bool allDecoded = true;

    size_t videoFrames()
    {
        std::lock_guard lock(mutex);
        return std::count_if(headers.begin(), headers.end(),
                             [](const auto& h) { return h.kind != STREAM_FRAME_AUDIO; });
    }
};

int onData(int, int dataType, const uint8_t* data, int length, void* user)
{
    auto* s = static_cast<Sink*>(user);
    std::lock_guard lock(s->mutex);
    StreamFrameHeader h{};
    // A frame with an unreadable header leaves no entry in either list, so headers[i] and
    // dataTypes[i] keep describing the same frame. The failure is remembered in allDecoded
    // instead.
    if (streamFrameReadHeader(data, size_t(length), &h) != STREAM_FRAME_OK) {
        s->allDecoded = false;
        return 0;
    }
    s->headers.push_back(h);
    s->dataTypes.push_back(dataType);
    // decode() stands first in the expression so that the decoder still gets each video frame
    // after an earlier failure. The second operand then keeps allDecoded false once it has become
    // false.
    if (h.kind != STREAM_FRAME_AUDIO)
        s->allDecoded = s->decoder.decode(data, size_t(length)) && s->allDecoded;
    return 0;
}

// Takes a calendar year and a month from 1, and converts them to what tm holds: 2031 and 5 become
// 131 and 4. The weekday, the day of the year and the daylight flag stay zero.
tm fields(int year, int month, int day, int hour, int minute, int second)
{
    tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

// Gives each test a connector with short intervals and a private name resolver. A test that needs
// a device calls start() first, because device() and login() read the port from the running
// emulator.
class OnvifConnector : public testing::Test
{
protected:
    void SetUp() override
    {
        CTiming& t = CTiming::instance();
        t.onvifRequestMs = 5000;
        // Opening a stream waits for the emulator's encoder to start, which a loaded machine
        // holds up most.
        t.liveSilenceMs = answerWindowMs(5000);
        // An hour keeps the periodic check out of the way of tests that count requests or stop the
        // emulator. The disconnect test lowers it to 20 ms for itself.
        t.onvifKeepAliveMs = 3600 * 1000;
        t.onvifEventPullMs = 50;
        t.onvifSubscriptionMs = 2000; // renewed at half its life: slack for a busy machine
        t.onvifRetryMs = 50;
        // Just one name resolves, to loopback, so the login tests can cover both a known and an
        // unknown host without asking a real name server.
        CHostResolver::setResolver([](const std::string& host) -> std::optional<in_addr> {
            if (host != "camera.test")
                return std::nullopt;
            in_addr a{};
            // s_addr is kept in network byte order, hence the htonl.
            a.s_addr = htonl(INADDR_LOOPBACK);
            return a;
        });
        connector = getConnector(0, OVK_VENDOR_ONVIF);
        ASSERT_NE(connector, nullptr);
        // The connector keeps a pointer to lost, so it has to be released while the fixture still
        // exists; TearDown does that. The cast is needed because setCallback takes callbacks of
        // differing signatures through one type.
        connector->setCallback(1, reinterpret_cast<AnyCallback>(&onDisconnect), &lost);
    }

    void TearDown() override
    {
        // The connector goes first, while the emulator is still running and lost is still alive to
        // take a late report.
        releaseConnector(0, OVK_VENDOR_ONVIF);
        if (sim)
            sim->stop();
        // The resolver and the clock are static, shared by the whole process, so they are put back
        // here or the next test would inherit them.
        CHostResolver::setResolver({});
        COnvifConnect::setClock({});
    }

    // May be called several times in one test. Each call replaces the emulator, which ends the
    // life of the reference returned before and can change the port, so device records have to be
    // built after it.
    OnvifDeviceSim& start(OnvifSimConfig config = {})
    {
        if (sim)
            sim->stop();
        sim = std::make_unique<OnvifDeviceSim>(std::move(config));
        EXPECT_TRUE(sim->start());
        // The discovery target is the layer's setting; the connector leaves it alone.
        ONVIF_Settings s;
        // The settings are read first so that the fields not set here keep their present values
        // when the whole struct is written back.
        ONVIF_GetSettings(&s);
        strcpy(s.discoveryAddress, "127.0.0.1");
        s.discoveryPort = sim->discoveryPort();
        EXPECT_EQ(ONVIF_SetSettings(&s), 1);
        return *sim;
    }

    // Needs a running emulator, since sim is dereferenced for the port. UserName keeps the default
    // of the struct, which the emulator accepts together with this password.
    OVK_DeviceInfo device(const char* password = "admin")
    {
        OVK_DeviceInfo d;
        strcpy(d.Address, "127.0.0.1");
        d.Port = sim->httpPort();
        d.Vendor = OVK_VENDOR_ONVIF;
        strcpy(d.Password, password);
        return d;
    }

    int login()
    {
        // The same record is passed as input and output, so login has to cope with the two being
        // one object.
        OVK_DeviceInfo d = device();
        return connector->login(d, &d);
    }

    TimingGuard timing;
    Lost lost;
    std::unique_ptr<OnvifDeviceSim> sim;
    ISocketInterFace* connector = nullptr;
};

// Runs login against a fresh emulator for each case and checks which fields of the record are
// filled in and which are left as they were. The analog count follows the video sources; the
// device without the capabilities answer reports no alarm outputs.
TEST_F(OnvifConnector, LoginWithEitherDigestFillsTheRecord)
{
    const struct
    {
        const char* what;
        OnvifAuth auth;
        int sources;
        bool capabilities;
        int analog, alarmOutputs;
    } cases[] = {
        {"camera, either digest", OnvifAuth::Either, 1, true, 1, 2},
        {"camera, HTTP digest only", OnvifAuth::HttpDigestOnly, 1, true, 1, 2},
        {"recorder, token only", OnvifAuth::WsSecurityOnly, 3, true, 3, 2},
        {"recorder answering only GetServices", OnvifAuth::Either, 2, false, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OnvifSimConfig config;
        config.auth = c.auth;
        config.videoSources = c.sources;
        config.answersCapabilities = c.capabilities;
        config.rtsp = false;
        start(config);
        OVK_DeviceInfo in = device();
        strcpy(in.Address, "camera.test"); // a name, resolved through the resolver
        // Both values are planted: DeviceType has to survive the login, while DigitalChan has to
        // be overwritten with 0.
        in.DeviceType = 7;
        in.DigitalChan = 9;
        OVK_DeviceInfo out = in;
        const int handle = connector->login(in, &out);
        ASSERT_GT(handle, 0);
        EXPECT_EQ(out.loginStatus, 1);
        EXPECT_STREQ(out.CloudID, "SIM-0001");
        EXPECT_EQ(out.AnalogChan, c.analog);
        EXPECT_EQ(out.DigitalChan, 0);
        EXPECT_EQ(out.AlarmChan, c.alarmOutputs);
        EXPECT_EQ(out.DeviceType, 7); // not touched
        EXPECT_STREQ(out.Address, "camera.test");
        EXPECT_TRUE(connector->logout(handle));
        // The first logout uses the handle up, so the second finds nothing to close.
        EXPECT_FALSE(connector->logout(handle));
    }
}

TEST_F(OnvifConnector, FailedLoginReportsTheLayersWord)
{
    start(OnvifSimConfig{.auth = OnvifAuth::HttpDigestOnly, .rtsp = false});
    // Declared outside the loop because the third case captures it by reference and needs its port
    // to go on refusing connections.
    const RefusingPort closed;
    const struct
    {
        const char* what;
        // Spoils one field of an otherwise valid record, so that each failure has a single cause.
        std::function<void(OVK_DeviceInfo&)> arrange;
        int result;
    } cases[] = {
        {"wrong password", [](OVK_DeviceInfo& d) { strcpy(d.Password, "nimda"); },
         OVK_ERR_INVALID_PASSWORD},
        {"unknown user", [](OVK_DeviceInfo& d) { strcpy(d.UserName, "eve"); },
         OVK_ERR_INVALID_PASSWORD},
        {"nobody at the port", [&](OVK_DeviceInfo& d) { d.Port = closed.port(); }, OVK_ERR_OFFLINE},
        {"unresolvable host", [](OVK_DeviceInfo& d) { strcpy(d.Address, "nowhere.test"); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OVK_DeviceInfo in = device();
        c.arrange(in);
        OVK_DeviceInfo out = in;
        // The planted 42 and "KEPT" tell a field that was left alone from one that was written
        // with an empty or zero value.
        out.loginStatus = 42;
        strcpy(out.CloudID, "KEPT");
        EXPECT_EQ(connector->login(in, &out), c.result);
        // An unresolvable host leaves the record alone; every other failure reports there.
        EXPECT_EQ(out.loginStatus, c.result == 0 ? 42 : c.result);
        EXPECT_STREQ(out.CloudID, "KEPT");
        EXPECT_EQ(out.AnalogChan, 0);
    }
    // The two cases with bad credentials reach the emulator and account for these refusals; the
    // other two fail before any request gets to it.
    EXPECT_GE(sim->authFailures(), 2);
}

// channelCounts adds up the six bySize entries of a row: 0+1+2+3+4+5 gives 15 analog channels, and
// six times 2 gives 12 digital ones.
TEST(OnvifChannelTable, RowsOutsideTheAnswerAreRefused)
{
    auto table = std::make_unique<ONVIF_ChannelTable>();
    *table = ONVIF_ChannelTable{};
    // Rows count from zero, so a rowCount of 2 makes 0 and 1 valid. Row 2 lies inside the array
    // but outside the answer, and its entries of 100 would show up in the sums if it were read.
    table->rowCount = 2;
    for (int i = 0; i < 6; ++i) {
        table->rows[1].analog.bySize[i] = i;
        table->rows[1].digital.bySize[i] = 2;
        table->rows[2].analog.bySize[i] = 100; // beyond the answer's rows
    }
    int analog = -1, digital = -1;
    ASSERT_TRUE(COnvifConnect::channelCounts(*table, 1, &analog, &digital));
    EXPECT_EQ(analog, 15);
    EXPECT_EQ(digital, 12);
    // The rows lie below the range, just past the answer, just past the array and at the largest
    // int. A refusal has to leave the output values as they were, which the reset to -1 makes
    // visible.
    for (int row : {-1, 2, ONVIF_CHANNEL_TABLE_ROWS, INT_MAX}) {
        analog = digital = -1;
        EXPECT_FALSE(COnvifConnect::channelCounts(*table, row, &analog, &digital)) << row;
        EXPECT_EQ(analog, -1) << row;
    }
    table->rowCount = 1000; // a count beyond the table is no licence to read past it
    EXPECT_FALSE(COnvifConnect::channelCounts(*table, ONVIF_CHANNEL_TABLE_ROWS, &analog, &digital));
}

TEST_F(OnvifConnector, LiveStreamsReachTheirCallbacksInOurFramingAndDecode)
{
    start(OnvifSimConfig{.videoSources = 2});
    const int handle = login();
    ASSERT_GT(handle, 0);
    const struct
    {
        // The two cases differ in channel, stream and picture size, so a mix-up between them would
        // show as a wrong width or height.
        int channel, stream, width, height;
    } cases[] = {{0, 0, 320, 240}, {1, 1, 160, 120}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel);
        // The sink lives for one pass of the loop, and the stream holds a pointer to it, so
        // stopRealPlay has to come before the end of the pass.
        Sink sink;
        const int stream = connector->startRealPlay(handle, c.channel, c.stream, 0, onData, &sink);
        ASSERT_GT(stream, 0);
        // More frames are awaited than the eight pictures demanded below, which leaves room for
        // frames that have not yet come out of the decoder as pictures.
        ASSERT_TRUE(waitFor([&] { return sink.videoFrames() >= 12; }));
        // With a null second argument this merely asks whether the handle is known: 0 while the
        // stream plays, -1 once it has been stopped.
        EXPECT_EQ(connector->findStreamCallback(stream, nullptr), 0);
        EXPECT_TRUE(connector->stopRealPlay(stream, handle, c.channel));
        EXPECT_EQ(connector->findStreamCallback(stream, nullptr), -1);
        std::lock_guard lock(sink.mutex);
        const size_t frames = sink.headers.size();
        // The first picture the reader handed over is kept, though the handle was not known yet.
        const auto firstVideo =
            std::find_if(sink.headers.begin(), sink.headers.end(),
                         [](const auto& h) { return h.kind != STREAM_FRAME_AUDIO; });
        ASSERT_NE(firstVideo, sink.headers.end());
        // Decoding can begin only at a key frame, so losing the first one would spoil the pictures
        // that depend on it.
        EXPECT_EQ(firstVideo->kind, STREAM_FRAME_KEY);
        EXPECT_EQ(firstVideo->codec, STREAM_CODEC_H264);
        EXPECT_EQ(firstVideo->channel, c.channel);
        for (size_t i = 0; i < frames; ++i)
            EXPECT_EQ(sink.dataTypes[i], sink.headers[i].kind == STREAM_FRAME_AUDIO ? 0 : 100000)
                << i; // 10 frames a second, times 10000
        EXPECT_TRUE(sink.allDecoded);
        EXPECT_GE(sink.decoder.pictures(), 8);
        EXPECT_EQ(sink.decoder.width(), c.width);
        EXPECT_EQ(sink.decoder.height(), c.height);
        EXPECT_EQ(sink.headers.size(), frames); // nothing after the stop
    }
    Sink unused;
    // With two sources the valid channels are 0 and 1, so channel 5 yields no handle. The stop
    // after it uses a stream number that was not handed out here.
    EXPECT_LE(connector->startRealPlay(handle, 5, 0, 0, onData, &unused), 0);
    EXPECT_FALSE(connector->stopRealPlay(12345, handle, 0));
    EXPECT_TRUE(connector->logout(handle));
}

// The word is rateNum * 10000 / rateDen with the fraction dropped: 30000/1001 gives 299700, and
// INT_MAX/1000000 gives 21474836. The product with INT_MAX does not fit in 32 bits, so the
// calculation needs a wider type. A zero divisor, an audio frame and a null pointer give 0.
TEST(OnvifFrames, DataTypeWordIsTheFrameRateTimesTenThousand)
{
    const struct
    {
        int kind, value, divisor, word;
    } cases[] = {{ONVIF_FRAME_VIDEO, 25, 100, 2500},
                 {ONVIF_FRAME_VIDEO, 25, 0, 0},
                 {ONVIF_FRAME_VIDEO, 30000, 1001, 299700},
                 {ONVIF_FRAME_VIDEO, INT_MAX, 1000000, 21474836},
                 {ONVIF_FRAME_AUDIO, 25, 1, 0}};
    for (const auto& c : cases) {
        ONVIF_FrameInfo info{};
        info.kind = c.kind;
        info.rateNum = c.value;
        info.rateDen = c.divisor;
        EXPECT_EQ(COnvifConnect::dataTypeWord(&info), c.word) << c.value << "/" << c.divisor;
    }
    EXPECT_EQ(COnvifConnect::dataTypeWord(nullptr), 0);
}

// Checks the translation of command numbers and speeds. The speed steps arrive as eighths of full
// speed: 8 becomes 1, 4 becomes 0.5 and 2 becomes 0.25, with the sign giving the direction.
TEST_F(OnvifConnector, PtzCommandsArriveRemapped)
{
    OnvifDeviceSim& cam = start(OnvifSimConfig{.rtsp = false});
    const int handle = login();
    ASSERT_GT(handle, 0);
    const struct
    {
        int command, p0, p1;
        uint8_t stop;
        const char* action; // nullptr: refused, nothing reaches the device
        double pan, tilt, zoom;
    } cases[] = {
        {0, 4, 4, 0, "ContinuousMove", 0, 0.5, 0},  // up
        {3, 8, 2, 0, "ContinuousMove", 1, 0, 0},    // right
        {0, 4, 4, 1, "Stop", 0, 0, 0},              // the flag byte stops
        {8, 8, 0, 0, "ContinuousMove", 0, 0, -1},   // ours 8 is the layer's 9, zoom out
        {9, 0, 2, 0, "ContinuousMove", 0, 0, 0.25}, // ours 9 is the layer's 8, zoom in
        {15, 3, 0, 0, "SetPreset", 0, 0, 0},        // 15 -> 14
        {16, 3, 0, 0, "GotoPreset", 0, 0, 0},       // 16 -> 15
        {17, 3, 0, 0, "RemovePreset", 0, 0, 0},     // 17 -> 16
        {18, 3, 0, 0, nullptr, 0, 0, 0},            // 18 -> 17, which the layer lacks
        {19, 3, 0, 0, nullptr, 0, 0, 0},            // unchanged and unknown
    };
    // Holds the indices of the cases that should reach the device. The refused ones leave no call
    // behind, so call k belongs to cases[reaching[k]] and not to cases[k].
    std::vector<size_t> reaching;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        PtzParams params;
        params.p0 = c.p0;
        params.p1 = c.p1;
        params.p2 = 77; // not passed on
        params.flag = c.stop;
        EXPECT_EQ(connector->ptzControl(handle, c.command, 0, params, nullptr, 0, 0),
                  c.action != nullptr)
            << c.command;
        if (c.action)
            reaching.push_back(i);
    }
    const auto calls = cam.ptzCalls();
    // This has to be an ASSERT, because the loop below uses the number of calls to index reaching.
    ASSERT_EQ(calls.size(), reaching.size());
    for (size_t k = 0; k < calls.size(); ++k) {
        const auto& c = cases[reaching[k]];
        SCOPED_TRACE(c.command);
        EXPECT_EQ(calls[k].action, c.action);
        EXPECT_DOUBLE_EQ(calls[k].pan, c.pan);
        EXPECT_DOUBLE_EQ(calls[k].tilt, c.tilt);
        EXPECT_DOUBLE_EQ(calls[k].zoom, c.zoom);
        // The preset number from p0 travels as text, so 3 has to arrive as the name "3". The moves
        // and the stop carry no preset to compare.
        if (QString(c.action).endsWith("Preset")) {
            EXPECT_EQ(calls[k].presetName, "3");
        }
    }
    // A handle other than the one login returned belongs to no session, so the command is refused.
    EXPECT_FALSE(connector->ptzControl(handle + 100, 0, 0, PtzParams{}, nullptr, 0, 0));
}

// The offset is UTC minus local time in minutes, so zones east of Greenwich come out negative:
// 10:30 minus 18:30 is -480. Dates have to take part. At 05:00 on 1 January against 23:30 on 31
// December, the hours alone would suggest local time is behind, yet it is 330 minutes ahead.
TEST(OnvifClock, ZoneOffsetComesFromTheWholeLocalAndUtcTimes)
{
    const struct
    {
        const char* what;
        tm local, utc;
        int offset;
    } cases[] = {
        {"UTC+8, equal minutes", fields(2031, 5, 6, 18, 30, 0), fields(2031, 5, 6, 10, 30, 0),
         -480},
        {"UTC+8 past local midnight", fields(2031, 5, 7, 7, 30, 15), fields(2031, 5, 6, 23, 30, 15),
         -480},
        {"UTC-5 before local midnight", fields(2031, 5, 6, 21, 10, 0), fields(2031, 5, 7, 2, 10, 0),
         300},
        {"UTC+5:30 across the year", fields(2031, 1, 1, 5, 0, 0), fields(2030, 12, 31, 23, 30, 0),
         -330},
        {"UTC+14 across the month", fields(2031, 3, 1, 9, 0, 0), fields(2031, 2, 28, 19, 0, 0),
         -840},
        {"UTC", fields(2031, 5, 6, 0, 0, 0), fields(2031, 5, 6, 0, 0, 0), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ONVIF_TimeInfo t = COnvifConnect::timeRecord({c.local, c.utc});
        EXPECT_EQ(t.zoneOffsetMinutes, c.offset);
        // The record carries the UTC fields, not the local ones, with the full year and months
        // counted from 1, so the shifts of tm are undone here.
        EXPECT_EQ(t.year, c.utc.tm_year + 1900);
        EXPECT_EQ(t.month, c.utc.tm_mon + 1);
        EXPECT_EQ(t.day, c.utc.tm_mday);
        EXPECT_EQ(t.weekday, 0);
        EXPECT_EQ(t.hour, c.utc.tm_hour);
        EXPECT_EQ(t.minute, c.utc.tm_min);
        EXPECT_EQ(t.second, c.utc.tm_sec);
    }
}

TEST_F(OnvifConnector, SetTimeAcrossMidnightAndReboot)
{
    OnvifDeviceSim& cam = start(OnvifSimConfig{.rtsp = false});
    const int handle = login();
    ASSERT_GT(handle, 0);
    const struct
    {
        tm local, utc;
        // The sign runs opposite to the everyday notation, as in POSIX zone strings: a local time
        // eight hours ahead of UTC is sent as "UTC-08:00", and one five hours behind as
        // "UTC+05:00".
        const char* zone;
    } cases[] = {
        {fields(2031, 5, 7, 7, 30, 15), fields(2031, 5, 6, 23, 30, 15), "UTC-08:00"},
        {fields(2031, 5, 6, 21, 10, 0), fields(2031, 5, 7, 2, 10, 0), "UTC+05:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        // Replaces the clock, so that the zone and the date change come from the case and not from
        // the machine running the test.
        COnvifConnect::setClock([&] { return COnvifConnect::ClockReading{c.local, c.utc}; });
        EXPECT_EQ(connector->syncTime(handle), 1);
        // timegm may normalise the struct it is given, so it gets a copy; the case itself is
        // const.
        tm utc = c.utc;
        const QDateTime expected = QDateTime::fromSecsSinceEpoch(timegm(&utc), Qt::UTC);
        // A few seconds of slack cover the time that passes between setting the device's clock and
        // reading it back.
        EXPECT_LE(std::abs(cam.deviceUtc().secsTo(expected)), 5);
        EXPECT_EQ(cam.timeZone(), c.zone);
    }
    // An empty function brings back the system clock, which the next synchronisation is compared
    // with.
    COnvifConnect::setClock({});
    EXPECT_EQ(connector->syncTime(handle), 1);
    EXPECT_LE(std::abs(cam.deviceUtc().secsTo(QDateTime::currentDateTimeUtc())), 5);
    EXPECT_EQ(connector->syncTime(handle + 100), 0);

    EXPECT_EQ(connector->reboot(handle), 1);
    EXPECT_EQ(cam.reboots(), 1);
    EXPECT_EQ(connector->reboot(handle + 100), 0);
}

TEST_F(OnvifConnector, AlarmListenSwitchesTheSubscriptionButNoAlarmIsReported)
{
    OnvifDeviceSim& cam = start(OnvifSimConfig{.rtsp = false});
    bool alarmed = false;
    // The alarm callback is refused outright, yet listening can still be switched on below. The
    // unary plus turns the lambda into a plain function pointer, which the cast needs.
    EXPECT_EQ(connector->setCallback(
                  0, reinterpret_cast<AnyCallback>(+[](int, int, const uint8_t*, int, void* user) {
                      *static_cast<bool*>(user) = true;
                  }),
                  &alarmed),
              OVK_ERR_NOT_SUPPORTED);
    const int handle = login();
    ASSERT_GT(handle, 0);
    EXPECT_TRUE(connector->setAlarmListen(handle, true));
    EXPECT_EQ(cam.subscriptionsMade(), 1);
    // Several pulls show that the listener keeps asking. The count of one active subscription
    // afterwards shows that it does so without piling up new ones.
    EXPECT_TRUE(waitFor([&] { return cam.pulls() >= 3; }));
    EXPECT_EQ(cam.activeSubscriptions(), 1);
    EXPECT_TRUE(connector->setAlarmListen(handle, false));
    // There is no wait here, so switching off has to have cancelled the subscription at the device
    // by the time the call returns.
    EXPECT_EQ(cam.unsubscribes(), 1);
    EXPECT_EQ(cam.activeSubscriptions(), 0);
    EXPECT_FALSE(connector->setAlarmListen(handle + 100, true));
    EXPECT_FALSE(alarmed);
}

TEST_F(OnvifConnector, ChannelRequestAsksForAKeyFrame)
{
    OnvifDeviceSim& cam = start(OnvifSimConfig{.rtsp = false});
    const int handle = login();
    ASSERT_GT(handle, 0);
    EXPECT_EQ(connector->channelRequest(handle, 0, 1), 1);
    // The request for a key frame reaches the device as one ONVIF synchronisation point. The call
    // for channel 4 below is refused with 0.
    EXPECT_EQ(cam.syncPoints(), 1);
    EXPECT_EQ(connector->channelRequest(handle, 4, 0), 0);
}

TEST_F(OnvifConnector, LanSearchFindsTheDevice)
{
    OnvifSimConfig config;
    config.endpoint = QStringLiteral("urn:uuid:11223344-5566-7788-99aa-bbccddeeff00");
    config.name = QStringLiteral("Front Door");
    config.rtsp = false;
    start(config);
    OVK_LanDeviceInfo found[4];
    // count works both ways: it goes in as the number of entries wanted and comes out as the
    // number found.
    int count = 4;
    ASSERT_TRUE(connector->searchLanDevices(found, 4, &count, 1000));
    ASSERT_EQ(count, 1);
    const OVK_LanDeviceInfo& d = found[0];
    EXPECT_STREQ(d.IP, "127.0.0.1");
    EXPECT_EQ(d.Port, sim->httpPort());
    EXPECT_STREQ(d.HostName, "Front Door");
    // Without its dashes the UUID has 32 hex digits, but 31 of them arrive, so the last 0 is
    // missing from the expected text.
    EXPECT_STREQ(d.SerialNO, "112233445566778899aabbccddeeff0");
    EXPECT_EQ(d.Vendor, OVK_VENDOR_ONVIF);
    EXPECT_EQ(d.DeviceType, ONVIF_KIND_CAMERA);
    EXPECT_STREQ(d.MAC, ""); // discovery does not tell it
    EXPECT_EQ(d.netParams[0], sim->httpPort());

    // A count larger than the array is bounded by the array.
    OVK_LanDeviceInfo one[2];
    // The second entry lies beyond the size of 1 passed below; its planted port shows that the
    // search does not write there even though count asks for 8.
    one[1].Port = 4242;
    count = 8;
    ASSERT_TRUE(connector->searchLanDevices(one, 1, &count, 1000));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(one[1].Port, 4242);

    // An array of no entries takes none, whatever the count says.
    one[0].Port = 4242;
    count = 4;
    EXPECT_FALSE(connector->searchLanDevices(one, 0, &count, 1000));
    EXPECT_EQ(count, 4);
    EXPECT_EQ(one[0].Port, 4242);

    // A null array or a null count is refused, and the variant with a callback answers false even
    // with valid arguments.
    EXPECT_FALSE(connector->searchLanDevices(nullptr, 4, &count, 10));
    EXPECT_FALSE(connector->searchLanDevices(found, 4, nullptr, 10));
    EXPECT_FALSE(connector->searchLanDevicesByCallback(found, 4, &count, 10));

    // Nothing found: false and the count untouched, as on the other roads.
    sim->stop();
    count = 4;
    EXPECT_FALSE(connector->searchLanDevices(found, 4, &count, 100));
    EXPECT_EQ(count, 4);
}

// Fills one entry three times from changing answers, so each step also shows that the serial left
// by the step before is replaced.
TEST(OnvifLanEntry, SerialIsKeptDerivedFromTheMacOrLeftEmpty)
{
    ONVIF_LanAnswer answer{};
    memset(answer.serial, 'a', sizeof answer.serial); // all 32 bytes, no terminator
    strcpy(answer.address, "10.0.0.7");
    strcpy(answer.netmask, "255.255.255.0");
    strcpy(answer.gateway, "10.0.0.1");
    strcpy(answer.hostName, "lobby");
    answer.deviceType = 2;
    answer.port = 8080;
    answer.httpPort = 8081;
    answer.reserved4 = 9;
    OVK_LanDeviceInfo entry;
    COnvifConnect::fillLanEntry(answer, &entry);
    // The source has no terminator, so the copy has to stop after 32 bytes and add its own;
    // building a std::string from the entry relies on that.
    EXPECT_EQ(std::string(entry.SerialNO), std::string(32, 'a'));
    EXPECT_STREQ(entry.IP, "10.0.0.7");
    EXPECT_STREQ(entry.Netmask, "255.255.255.0");
    EXPECT_STREQ(entry.Gateway, "10.0.0.1");
    EXPECT_STREQ(entry.HostName, "lobby");
    EXPECT_EQ(entry.Port, 8080);
    EXPECT_EQ(entry.netParams[0], 8081);
    EXPECT_EQ(entry.netParams[1], 9);
    EXPECT_EQ(entry.Vendor, OVK_VENDOR_ONVIF);
    EXPECT_EQ(entry.DeviceType, 2);

    memset(answer.serial, 0, sizeof answer.serial);
    strcpy(answer.mac, "00:11:22:33:44:55");
    COnvifConnect::fillLanEntry(answer, &entry);
    char expected[33] = {};
    // With no serial, one is derived from the MAC: the colons go, the last digit is replaced by
    // the letter a, and the result is hashed with MD5. So 00:11:22:33:44:55 is hashed as
    // 00112233445a.
    md5Hex(expected, "00112233445a", 0);
    EXPECT_STREQ(entry.SerialNO, expected);
    EXPECT_STREQ(entry.MAC, "00:11:22:33:44:55");

    memset(answer.mac, 0, sizeof answer.mac);
    COnvifConnect::fillLanEntry(answer, &entry);
    // With neither a serial nor a MAC the field has to be emptied, or the hash of the previous
    // fill would remain as a false identity.
    EXPECT_STREQ(entry.SerialNO, "");
}

TEST_F(OnvifConnector, DeviceGoingAwayReachesTheDisconnectCallback)
{
    start(OnvifSimConfig{.rtsp = false});
    // Set before the login, so that the new session is checked at the short interval and the loss
    // is noticed soon after the emulator stops.
    CTiming::instance().onvifKeepAliveMs = 20;
    const int handle = login();
    ASSERT_GT(handle, 0);
    sim->stop();
    ASSERT_TRUE(waitFor([&] { return lost.count() == 1; }));
    // The lock is taken after the wait because count() locks the same mutex, which is not
    // recursive.
    std::lock_guard lock(lost.mutex);
    EXPECT_EQ(lost.calls[0], std::make_pair(0, handle));
}

// No emulator is started and handle 1 comes from no login, so these answers do not depend on a
// session. Calls that return a number mostly give -25, and those that return a bool give false.
TEST_F(OnvifConnector, OperationsOnvifLacksAnswerFixedValues)
{
    int returned = 0;
    char buffer[16] = {};
    EXPECT_EQ(connector->getDevConfig(1, 0, 1, 0, buffer, 16, &returned), -25);
    EXPECT_EQ(connector->setDevConfig(1, 0, 1, 0, buffer, 16), -25);
    EXPECT_FALSE(connector->reserved7(0, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(connector->startTalk(1, 0, nullptr, nullptr), -25);
    EXPECT_FALSE(connector->stopTalk(1, 0));
    EXPECT_EQ(connector->sendTalkData(1, nullptr, 0), -25);
    PlaybackFileInfo file;
    EXPECT_EQ(connector->playBackByFile(1, 0, &file, nullptr, nullptr, nullptr), -25);
    EXPECT_EQ(connector->downloadByFile(1, 0, &file, "/tmp/x", nullptr, nullptr), -25);
    EXPECT_EQ(connector->playBackByTime(1, 0, 0, 10, nullptr, nullptr, nullptr, 0), -25);
    EXPECT_FALSE(connector->pausePlayBack(1, 0, 0, true));
    EXPECT_FALSE(connector->stopPlayBack(1, 0, 0));
    EXPECT_FALSE(connector->stopDownload(1, 0, 0));
    EXPECT_FALSE(connector->seekPlayBack(1, 5, 0, 0, 0));
    EXPECT_FALSE(connector->fastPlayBack(1, 0, 1));
    EXPECT_FALSE(connector->slowPlayBack(1, 0, 1));
    EXPECT_EQ(connector->findDeviceLog(1, nullptr, nullptr, 0, 0), -25);
    NetChangeRequest request;
    EXPECT_EQ(connector->modifyNetWithoutLogin(&request), 0);
    struct Seen
    {
        int login = 0;
        int count = 0;
        // Stays at -1 if the callback is handed a null entry pointer, which sets that case apart
        // from a real channel number.
        int channel = -1;
    } seen;
    RecordSearchQuery query;
    query.loginHandle = 9;
    query.channel = 3;
    // Answered through the callback before the return, naming the channel searched.
    EXPECT_EQ(connector->findRecordFiles(
                  query,
                  [](int login, RecordFileEntry* entries, int count, void* user) {
                      *static_cast<Seen*>(user) = {login, count, entries ? entries->channel : -1};
                  },
                  &seen),
              0);
    // The search call itself returned 0, so the refusal shows up as the count of -25. The entry
    // pointer is still valid then, as it carries channel 3.
    EXPECT_EQ(seen.login, 9);
    EXPECT_EQ(seen.count, -25);
    EXPECT_EQ(seen.channel, 3);
}

TEST(OnvifConnectorFactory, VendorOneIsTheOnvifConnector)
{
    OnvifDeviceSim device(OnvifSimConfig{.rtsp = false});
    ASSERT_TRUE(device.start());
    ISocketInterFace* first = getConnector(0, OVK_VENDOR_ONVIF);
    ASSERT_NE(dynamic_cast<COnvifConnect*>(first), nullptr);
    // A different first argument still yields the same object, so one release further down ends it
    // for both.
    EXPECT_EQ(getConnector(5, OVK_VENDOR_ONVIF), first);
    OVK_DeviceInfo d;
    strcpy(d.Address, "127.0.0.1");
    d.Port = device.httpPort();
    strcpy(d.Password, "admin");
    const int handle = first->login(d, &d);
    ASSERT_GT(handle, 0);
    // Released, the layer forgets its logins; a new connector starts it again.
    releaseConnector(0, OVK_VENDOR_ONVIF);
    ONVIF_DeviceInfo info;
    int32_t returned = 0;
    // The old handle has to be unknown to the layer after the release, or a stale number could
    // reach a session of the new connector.
    EXPECT_EQ(ONVIF_GetDevConfig(handle, 0, -1, &info, sizeof info, &returned), ONVIF_ERR_PARAM);
    EXPECT_GT(getConnector(0, OVK_VENDOR_ONVIF)->login(d, &d), 0);
    // This test does not use the fixture, so it has to release the connector that the line above
    // created.
    releaseConnector(0, OVK_VENDOR_ONVIF);
}

TEST(OnvifConnectorLifecycle, LibraryStopEndsTheLayersThreadsAndAStartResumes)
{
    OnvifDeviceSim device(OnvifSimConfig{.rtsp = false});
    ASSERT_TRUE(device.start());
    OVK_DeviceInfo d;
    strcpy(d.Address, "127.0.0.1");
    d.Port = device.httpPort();
    strcpy(d.Password, "admin");
    ASSERT_EQ(OVK_Client_Init(0, nullptr, 0), 0);
    ISocketInterFace* connector = getConnector(0, OVK_VENDOR_ONVIF);
    const int handle = connector->login(d, &d);
    ASSERT_GT(handle, 0);
    // Listening is switched on so that there is background work for the library stop to end.
    ASSERT_TRUE(connector->setAlarmListen(handle, true));
    EXPECT_EQ(OVK_Client_UnInit(), 0);
    EXPECT_EQ(device.unsubscribes(), 1); // the listener ended with the library
    ONVIF_DeviceInfo info;
    int32_t returned = 0;
    // Stopping the library drops the logins although the connector object stays, so the old handle
    // is refused and a fresh login is needed after the restart.
    EXPECT_EQ(ONVIF_GetDevConfig(handle, 0, -1, &info, sizeof info, &returned), ONVIF_ERR_PARAM);

    ASSERT_EQ(OVK_Client_Init(0, nullptr, 0), 0);
    EXPECT_EQ(getConnector(0, OVK_VENDOR_ONVIF), connector); // the connector lives on
    EXPECT_GT(connector->login(d, &d), 0);
    EXPECT_EQ(OVK_Client_UnInit(), 0);
}

} // namespace
