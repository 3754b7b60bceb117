// The ONVIF layer against devsim's ONVIF face on loopback: discovery, login with either kind of
// digest, configuration reads, live video in our framing, PTZ, clock, reboot and events.
#include "framedecoder.h"
#include "onvifclient.h"
#include "onvifdevicesim.h"
#include "refusingport.h"
#include "sanitizerslowdown.h"
#include "streamframe.h"
#include "waitfor.h"

#include <QUrl>
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cstring>
#include <gtest/gtest.h>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using devsim::OnvifAuth;
using devsim::OnvifDeviceSim;
using devsim::OnvifPreset;
using devsim::OnvifSimConfig;

namespace {

// Collects what a stream's callback delivers. Both vectors grow under one lock, so frames[i] and
// infos[i] belong to the same frame. The test thread must hold the mutex whenever it reads them
// while callbacks may still come.
struct Frames
{
    std::mutex mutex;
    std::vector<std::vector<uint8_t>> frames;
    std::vector<ONVIF_FrameInfo> infos;
    // Set by a test once its stop call has returned. Callbacks after that are counted in
    // afterStop, which the test expects to stay 0.
    std::atomic<bool> stopped{false};
    std::atomic<int> afterStop{0};

    size_t count()
    {
        std::lock_guard lock(mutex);
        return frames.size();
    }
};

int onFrame(int32_t, const ONVIF_FrameInfo* info, const uint8_t* data, int32_t length, void* user)
{
    auto* f = static_cast<Frames*>(user);
    // Counted before the lock is taken, so a late callback shows even while the test holds the
    // mutex for its checks.
    if (f->stopped)
        ++f->afterStop;
    std::lock_guard lock(f->mutex);
    // Copies the bytes, so that the test can decode them after the stream has ended.
    f->frames.emplace_back(data, data + length);
    f->infos.push_back(*info);
    return 1;
}

struct Lost
{
    std::atomic<int> login{0};
    std::atomic<int> calls{0};
};

int onDisconnect(int32_t login, int32_t, int32_t, void* user)
{
    auto* l = static_cast<Lost*>(user);
    // The login is stored before the count rises. A test that has seen calls reach 1 therefore
    // reads the handle that belongs to that report.
    l->login = login;
    ++l->calls;
    return 1;
}

// Runs the client layer against a simulated device in the same process. The order is start(), then
// any settings of the test's own, then login(), then the calls under test. Settings, connect time
// and the disconnect callback belong to the whole layer and not to a login, so they carry over
// from one test to the next unless they are set again.
class OnvifLayer : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(ONVIF_Init(), 1); }

    void TearDown() override
    {
        // The layer is cleaned up while the simulator still runs. The callback and the connect
        // time are then set back, since a test may have changed them for the whole layer.
        ONVIF_Cleanup();
        ONVIF_SetDisconnectCallback(nullptr, nullptr);
        ONVIF_SetConnectTime(5000, 1);
        if (m_sim)
            m_sim->stop();
    }

    // Tests that loop call this once a round. The new simulator replaces the old one, so a
    // reference returned earlier is no longer valid. The settings are read, changed in part and
    // written back, which keeps the other fields as they were. Each call overwrites the values
    // below, so a test makes its own changes afterwards.
    OnvifDeviceSim& start(OnvifSimConfig config = {})
    {
        m_sim = std::make_unique<OnvifDeviceSim>(std::move(config));
        EXPECT_TRUE(m_sim->start());
        ONVIF_Settings s;
        ONVIF_GetSettings(&s);
        std::strcpy(s.discoveryAddress, "127.0.0.1");
        // Probes go straight to the simulator's own port on loopback, so the search does not
        // depend on the machine's network.
        s.discoveryPort = m_sim->discoveryPort();
        s.requestTimeoutMs = 5000;
        // Opening a stream waits for the emulator's encoder to start, which a loaded machine
        // holds up most.
        s.streamTimeoutMs = answerWindowMs(5000);
        // An hour keeps the periodic check out of tests that are not about it. Those that are set
        // 10 or 20 ms before they log in.
        s.keepAlivePeriodMs = 3600 * 1000;
        s.keepAliveMisses = 2;
        // Short pulls let a test see many of them within its wait.
        s.eventPullTimeoutMs = 50;
        // Renewed at half its life: a second of slack for a busy machine.
        s.eventSubscriptionMs = 2000;
        s.retryMs = 50;
        EXPECT_EQ(ONVIF_SetSettings(&s), 1);
        return *m_sim;
    }

    // Needs start() first, because the port comes from m_sim. A handle above zero means success,
    // and the error word is handed on only to callers that ask for it.
    int login(const char* password = "admin", int32_t* error = nullptr)
    {
        int32_t word = 1;
        const int handle =
            ONVIF_Login("127.0.0.1", m_sim->httpPort(), "admin", password, 0, 0, 0, &word);
        if (error)
            *error = word;
        return handle;
    }

    std::unique_ptr<OnvifDeviceSim> m_sim;
};

} // namespace

TEST_F(OnvifLayer, DiscoveryFindsTheDeviceOnLoopback)
{
    OnvifSimConfig c;
    // The expected serial comes from this endpoint. Without the prefix and the dashes it leaves 32
    // hex digits, and the last one is cut to make room for the terminator.
    c.endpoint = QStringLiteral("urn:uuid:11223344-5566-7788-99aa-bbccddeeff00");
    c.name = QStringLiteral("Front Door");
    c.rtsp = false;
    start(c);
    // There is room for four, so a device listed twice would show up as a found count of 2.
    std::vector<ONVIF_LanAnswer> answers(4);
    int32_t found = -1;
    ASSERT_EQ(ONVIF_SearchDevice(answers.data(), 4, &found, 1000), 1);
    ASSERT_EQ(found, 1);
    const ONVIF_LanAnswer& a = answers[0];
    EXPECT_STREQ(a.address, "127.0.0.1");
    EXPECT_EQ(a.port, m_sim->httpPort());
    EXPECT_STREQ(a.hostName, "Front Door");
    EXPECT_STREQ(a.serial, "112233445566778899aabbccddeeff0"); // 31 digits and its terminator
    EXPECT_EQ(a.deviceType, ONVIF_KIND_CAMERA);
    EXPECT_STREQ(a.hardware, "Onvif-1");
    // Both probes were answered; the device is listed once.
    EXPECT_EQ(m_sim->probesAnswered(), 2);

    // Without an array or without a counter there is nowhere to put the result, and the search
    // answers 0.
    EXPECT_EQ(ONVIF_SearchDevice(nullptr, 4, &found, 10), 0);
    EXPECT_EQ(ONVIF_SearchDevice(answers.data(), 4, nullptr, 10), 0);
}

TEST_F(OnvifLayer, DiscoveryPassesOverAnAddressWithPortZero)
{
    // A device of another maker on loopback whose first address names port 0.
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port in the address is still zero, so the kernel picks a free one. getsockname then
    // writes it back into the same struct, where the discovery settings below take it from.
    ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at), 0);
    socklen_t length = sizeof at;
    ASSERT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&at), &length), 0);
    std::thread responder([fd] {
        // One answer for each of the two probes a search sends. If a probe does not come within
        // five seconds the thread ends by itself, so the join below cannot hang.
        for (int probe = 0; probe < 2; ++probe) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 5000) <= 0)
                return;
            char buffer[4096];
            sockaddr_in from{};
            socklen_t fromLength = sizeof from;
            const ssize_t n = recvfrom(fd, buffer, sizeof buffer, 0,
                                       reinterpret_cast<sockaddr*>(&from), &fromLength);
            const QByteArray message(buffer, n > 0 ? n : 0);
            // The search text is ten characters long, so start lands on the first character of the
            // id, and the id runs up to the next '<'. Leaving out the namespace prefix makes this
            // work whichever prefix the probe uses.
            const qsizetype start = message.indexOf("MessageID>") + 10;
            const QByteArray id = message.mid(start, message.indexOf('<', start) - start);
            // The answer repeats the probe's id in RelatesTo, which ties it to the question. It
            // lists two addresses separated by a space: the first has port 0, the second port
            // 8899. The search must report the second one rather than drop the device.
            const QByteArray answer =
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?><e:Envelope "
                "xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\" "
                "xmlns:a=\"http://schemas.xmlsoap.org/ws/2004/08/addressing\" "
                "xmlns:d=\"http://schemas.xmlsoap.org/ws/2005/04/discovery\"><e:Header>"
                "<a:RelatesTo>" +
                id +
                "</a:RelatesTo></e:Header><e:Body><d:ProbeMatches><d:ProbeMatch>"
                "<a:EndpointReference><a:Address>urn:uuid:0000000a-0000-0000-0000-00000000000b"
                "</a:Address></a:EndpointReference><d:XAddrs>"
                "http://127.0.0.1:0/onvif/device_service "
                "http://127.0.0.2:8899/onvif/device_service</d:XAddrs>"
                "</d:ProbeMatch></d:ProbeMatches></e:Body></e:Envelope>";
            sendto(fd, answer.constData(), size_t(answer.size()), 0,
                   reinterpret_cast<const sockaddr*>(&from), fromLength);
        }
    });
    ONVIF_Settings s;
    ONVIF_GetSettings(&s);
    std::strcpy(s.discoveryAddress, "127.0.0.1");
    s.discoveryPort = ntohs(at.sin_port);
    ASSERT_EQ(ONVIF_SetSettings(&s), 1);

    std::vector<ONVIF_LanAnswer> answers(4);
    int32_t found = -1;
    // The result is kept and asserted only after the join. A failing ASSERT leaves the function,
    // and leaving it with a joinable thread would end the process. The join also comes before the
    // close, because the thread uses the socket.
    const int searched = ONVIF_SearchDevice(answers.data(), 4, &found, 2000);
    responder.join();
    ::close(fd);
    ASSERT_EQ(searched, 1);
    ASSERT_EQ(found, 1);
    // Host, port and service address must all come from the same entry, the second one.
    EXPECT_STREQ(answers[0].address, "127.0.0.2");
    EXPECT_EQ(answers[0].port, 8899);
    EXPECT_STREQ(answers[0].deviceService, "http://127.0.0.2:8899/onvif/device_service");
}

TEST_F(OnvifLayer, LoginChecksThePasswordWithEitherDigest)
{
    const struct
    {
        const char* what;
        OnvifAuth auth;
        // A WS-Security token carries the time it was made, so a device with a different clock
        // accepts it only if the layer signs with the device's time. Three hours ahead is
        // 10,800,000 ms, and the case a day behind checks the other direction.
        qint64 clockAheadMs;
        const char* password;
        int error;
    } cases[] = {
        {"either, right", OnvifAuth::Either, 0, "admin", ONVIF_OK},
        {"either, wrong", OnvifAuth::Either, 0, "nimda", ONVIF_ERR_AUTH},
        {"token, right", OnvifAuth::WsSecurityOnly, 0, "admin", ONVIF_OK},
        {"token, wrong", OnvifAuth::WsSecurityOnly, 0, "nimda", ONVIF_ERR_AUTH},
        {"token on a clock three hours ahead", OnvifAuth::WsSecurityOnly, 3 * 3600 * 1000LL,
         "admin", ONVIF_OK},
        {"token on a clock a day behind", OnvifAuth::WsSecurityOnly, -24 * 3600 * 1000LL, "admin",
         ONVIF_OK},
        {"HTTP digest, right", OnvifAuth::HttpDigestOnly, 0, "admin", ONVIF_OK},
        {"HTTP digest, wrong", OnvifAuth::HttpDigestOnly, 0, "nimda", ONVIF_ERR_AUTH},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OnvifSimConfig config;
        config.auth = c.auth;
        config.clockOffsetMs = c.clockAheadMs;
        config.rtsp = false;
        start(config);
        int32_t error = 1;
        const int handle = login(c.password, &error);
        EXPECT_EQ(error, c.error);
        // Handle and error must agree: a handle above zero exactly when the error is ONVIF_OK.
        EXPECT_EQ(handle > 0, c.error == ONVIF_OK);
        if (handle > 0) {
            EXPECT_EQ(ONVIF_Logout(handle), 1);
        }
        // Stopped only after the logout, so that the logout still finds its device.
        m_sim->stop();
    }
}

TEST_F(OnvifLayer, LoginToNothingSaysUnreachable)
{
    // Puts the fixture's settings in place. The logins below go to a port that refuses connections
    // and to no address at all.
    start(OnvifSimConfig{.rtsp = false});
    const RefusingPort closed;
    int32_t error = 0;
    EXPECT_EQ(ONVIF_Login("127.0.0.1", closed.port(), "admin", "admin", 0, 0, 0, &error), 0);
    EXPECT_EQ(error, ONVIF_ERR_UNREACHABLE);
    // A missing address is reported as a bad parameter, not as a device that cannot be reached.
    EXPECT_EQ(ONVIF_Login(nullptr, 80, "admin", "admin", 0, 0, 0, &error), 0);
    EXPECT_EQ(error, ONVIF_ERR_PARAM);
}

TEST_F(OnvifLayer, ConfigurationReadsDescribeTheDevice)
{
    const struct
    {
        // One source makes a camera, two or three a multi-channel device. The last case gives no
        // capabilities answer, and the layer must still find both sources and the kind.
        int sources;
        bool capabilities;
        int kind;
    } cases[] = {
        {1, true, ONVIF_KIND_CAMERA}, {3, true, ONVIF_KIND_MULTI}, {2, false, ONVIF_KIND_MULTI}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sources);
        OnvifSimConfig config;
        config.videoSources = c.sources;
        config.answersCapabilities = c.capabilities;
        config.rtsp = false;
        start(config);
        const int handle = login();
        ASSERT_GT(handle, 0);

        ONVIF_DeviceInfo info;
        int32_t returned = 0;
        ASSERT_EQ(ONVIF_GetDevConfig(handle, 0, -1, &info, sizeof info, &returned), 1);
        // The size is written out as a number and not as sizeof, so a changed struct layout fails
        // here.
        EXPECT_EQ(returned, 456);
        EXPECT_STREQ(info.serialNumber, "SIM-0001");
        EXPECT_STREQ(info.manufacturer, "Devsim");
        EXPECT_EQ(info.deviceKind, c.kind);
        EXPECT_EQ(info.videoSources, c.sources);
        EXPECT_EQ(info.ptzSupported, 1);

        ONVIF_IoInfo io;
        // This read passes a request size of its own in place of sizeof io, and 160 bytes are
        // still expected back.
        ASSERT_EQ(ONVIF_GetDevConfig(handle, 0, -1, &io, ONVIF_IO_INFO_REQUEST, &returned), 1);
        EXPECT_EQ(returned, 160);
        if (c.capabilities) {
            EXPECT_EQ(io.relayOutputs, 2); // only the capabilities answer tells it
        }

        // Command 46 gives the row of this login and command 11 the whole table. The row starts at
        // -1, so an answer that was never written fails the range check before it is used as an
        // index.
        int32_t row = -1;
        ASSERT_EQ(ONVIF_GetDevConfigFresh(handle, 46, -1, &row, 4, &returned), 1);
        auto table = std::make_unique<ONVIF_ChannelTable>();
        ASSERT_EQ(ONVIF_GetDevConfig(handle, 11, -1, table.get(), sizeof *table, &returned), 1);
        ASSERT_GE(row, 0);
        ASSERT_LT(row, table->rowCount);
        int analog = 0, digital = 0;
        // Adds up all six slots, so the check does not depend on which one the channels are filed
        // under. With three sources the analog sum must be 3 and the digital sum 0.
        for (int i = 0; i < 6; ++i) {
            analog += table->rows[row].analog.bySize[i];
            digital += table->rows[row].digital.bySize[i];
        }
        EXPECT_EQ(analog, c.sources);
        EXPECT_EQ(digital, 0);

        // A buffer of 100 bytes is too small for this struct and counts as a bad parameter, while
        // command 12 is refused as not supported. After the logout the same read with the right
        // size fails too, because the handle is no longer valid.
        EXPECT_EQ(ONVIF_GetDevConfig(handle, 0, -1, &info, 100, &returned), ONVIF_ERR_PARAM);
        EXPECT_EQ(ONVIF_GetDevConfig(handle, 12, -1, &info, sizeof info, &returned),
                  ONVIF_ERR_NOT_SUPPORTED);
        EXPECT_EQ(ONVIF_Logout(handle), 1);
        EXPECT_EQ(ONVIF_GetDevConfig(handle, 0, -1, &info, sizeof info, &returned),
                  ONVIF_ERR_PARAM);
        m_sim->stop();
    }
}

TEST_F(OnvifLayer, LiveStreamArrivesInOurFramingAndDecodes)
{
    start(OnvifSimConfig{.videoSources = 2});
    const int handle = login();
    ASSERT_GT(handle, 0);
    const struct
    {
        // Channel and stream both change between the cases, and so do picture size and sound. A
        // mix-up of channel or stream would therefore show in the decoded picture.
        int channel, stream, width, height;
        bool sound;
    } cases[] = {{0, 0, 320, 240, true}, {1, 1, 160, 120, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel);
        Frames frames;
        ONVIF_ClientInfo client{};
        client.channel = c.channel;
        client.stream = c.stream;
        const int stream = ONVIF_RealPlay(handle, client, &onFrame, &frames);
        ASSERT_GT(stream, 0);
        // Takes the mutex itself, and std::mutex cannot be locked twice by one thread. It must not
        // be called once the checks below hold the lock, which is why they count sound on their
        // own.
        auto soundFrames = [&] {
            std::lock_guard lock(frames.mutex);
            return std::count_if(frames.infos.begin(), frames.infos.end(),
                                 [](const auto& i) { return i.kind == ONVIF_FRAME_AUDIO; });
        };
        ASSERT_TRUE(waitFor([&] {
            return frames.count() - soundFrames() >= 12 && (!c.sound || soundFrames() >= 2);
        }));
        // No callback may run once this has returned. The flag goes up right after it so that a
        // late one is counted, and a second stop of the same handle answers 0.
        EXPECT_EQ(ONVIF_StopRealPlay(stream), 1);
        frames.stopped = true;
        EXPECT_EQ(ONVIF_StopRealPlay(stream), 0);

        std::lock_guard lock(frames.mutex);
        // Sound may arrive before the first picture, so the first video frame is searched for. If
        // one sound frame came first, v is 1, and it indexes both vectors.
        const auto firstVideo =
            std::find_if(frames.infos.begin(), frames.infos.end(),
                         [](const auto& i) { return i.kind == ONVIF_FRAME_VIDEO; });
        ASSERT_NE(firstVideo, frames.infos.end());
        const size_t v = static_cast<size_t>(firstVideo - frames.infos.begin());
        StreamFrameHeader first;
        ASSERT_EQ(streamFrameReadHeader(frames.frames[v].data(), frames.frames[v].size(), &first),
                  STREAM_FRAME_OK);
        // The stream has to open with a key frame, since later frames build on it.
        EXPECT_EQ(first.kind, STREAM_FRAME_KEY);
        EXPECT_EQ(first.codec, STREAM_CODEC_H264);
        EXPECT_EQ(first.channel, c.channel);
        EXPECT_EQ(firstVideo->width, c.width);
        // The rate is a fraction: 10 over 1 is ten pictures a second.
        EXPECT_EQ(firstVideo->rateNum, 10);
        EXPECT_EQ(firstVideo->rateDen, 1);
        for (size_t i = 0; i < frames.infos.size(); ++i) {
            if (frames.infos[i].kind != ONVIF_FRAME_AUDIO)
                continue;
            StreamFrameHeader h;
            ASSERT_EQ(streamFrameReadHeader(frames.frames[i].data(), frames.frames[i].size(), &h),
                      STREAM_FRAME_OK);
            EXPECT_EQ(h.codec, STREAM_CODEC_G711U);
            EXPECT_EQ(h.kind, STREAM_FRAME_AUDIO);
            EXPECT_GT(h.payloadSize, 0u);
        }
        const bool sound = std::any_of(frames.infos.begin(), frames.infos.end(),
                                       [](const auto& i) { return i.kind == ONVIF_FRAME_AUDIO; });
        EXPECT_EQ(sound, c.sound);
        // One decoder gets the video frames in the order they came, because each may depend on
        // those before it. It is made anew each round, as the picture size changes.
        FrameDecoder decoder;
        for (size_t i = 0; i < frames.frames.size(); ++i)
            if (frames.infos[i].kind == ONVIF_FRAME_VIDEO) {
                EXPECT_TRUE(decoder.decode(frames.frames[i].data(), frames.frames[i].size())) << i;
            }
        // Asks for fewer pictures than the twelve video frames waited for, so it does not demand
        // one picture per frame.
        EXPECT_GE(decoder.pictures(), 8);
        EXPECT_EQ(decoder.width(), c.width);
        EXPECT_EQ(decoder.height(), c.height);
        EXPECT_EQ(frames.afterStop.load(), 0);
    }
    ONVIF_ClientInfo bad{};
    // The device has two sources, so channel 5 does not exist and no stream may start.
    bad.channel = 5;
    Frames unused;
    EXPECT_LE(ONVIF_RealPlay(handle, bad, &onFrame, &unused), 0);
}

namespace {
// State shared between the test and a callback that stops its own stream. It must outlive the
// stream, since the callback gets a pointer to it.
struct SelfStop
{
    std::atomic<int> frames{0};
    std::atomic<int> handle{0};
    // -1 means the callback has not stopped anything yet. The test waits for any other value, so a
    // refused stop ends the wait too and then fails the comparison with 1.
    std::atomic<int> stopResult{-1};
};

int stopFromInside(int32_t stream, const ONVIF_FrameInfo*, const uint8_t*, int32_t, void* user)
{
    auto* s = static_cast<SelfStop*>(user);
    // Uses the handle passed in, because the first frame may arrive before ONVIF_RealPlay has
    // returned it to the test. Only the first frame stops the stream. A later one would still
    // raise the count, which the test checks at its end.
    if (++s->frames == 1)
        s->stopResult = ONVIF_StopRealPlay(stream);
    return 1;
}
} // namespace

TEST_F(OnvifLayer, StreamCanBeStoppedFromItsOwnCallback)
{
    start();
    const int handle = login();
    ASSERT_GT(handle, 0);
    SelfStop self;
    ONVIF_ClientInfo client{};
    ASSERT_GT(ONVIF_RealPlay(handle, client, &stopFromInside, &self), 0);
    ASSERT_TRUE(waitFor([&] { return self.stopResult.load() != -1; }));
    EXPECT_EQ(self.stopResult.load(), 1);
    // A second stream still plays, and ending it joins the first reader as well.
    Frames frames;
    const int second = ONVIF_RealPlay(handle, client, &onFrame, &frames);
    ASSERT_GT(second, 0);
    ASSERT_TRUE(waitFor([&] { return frames.count() >= 1; }));
    EXPECT_EQ(ONVIF_StopRealPlay(second), 1);
    // Checked last, after a second stream has played. By then a first stream that had not really
    // stopped would have had time to deliver another frame.
    EXPECT_EQ(self.frames.load(), 1);
}

TEST_F(OnvifLayer, DeviceBehindAddressTranslationIsReachedAtItsLoginAddress)
{
    // The device names an address of a documentation network, never routed: every service,
    // the pull point and the stream must still be reached at the address we logged in to.
    OnvifSimConfig config;
    config.advertisedHost = QStringLiteral("192.0.2.1");
    OnvifDeviceSim& sim = start(config);
    ONVIF_SetConnectTime(2000, 1); // a try of the unrouted address fails within the test's wait
    const int handle = login();
    ASSERT_GT(handle, 0);
    // The steps from here on use the PTZ service, the pull point and the stream, each through an
    // address the device gave out itself.
    EXPECT_EQ(ONVIF_PTZControl(handle, 0, {ONVIF_PTZ_UP, 4, 4, 0, 0}, 0), 1);
    EXPECT_EQ(ONVIF_StartAlarmListen(handle), 1);
    EXPECT_TRUE(waitFor([&] { return sim.pulls() >= 1; }));
    Frames frames;
    ONVIF_ClientInfo client{};
    const int stream = ONVIF_RealPlay(handle, client, &onFrame, &frames);
    ASSERT_GT(stream, 0);
    EXPECT_TRUE(waitFor([&] { return frames.count() >= 1; }));
    EXPECT_EQ(ONVIF_StopRealPlay(stream), 1);
    EXPECT_EQ(ONVIF_StopAlarmListen(handle), 1);
    // The unsubscribe goes to the subscription's own address, so it too had to be redirected to
    // arrive.
    EXPECT_EQ(sim.unsubscribes(), 1);
    // What the layer was given named the inside address: services, the pull point, the stream.
    const std::vector<QString> given = sim.addressesGiven();
    // Proves that the test had something to translate: the simulator must have given out an inside
    // address of each kind. Had it named loopback, the calls above would have succeeded without
    // any translation.
    for (const char* kind : {"/onvif/ptz_service", "/onvif/subscription/", "rtsp://"})
        EXPECT_TRUE(std::any_of(given.begin(), given.end(), [&](const QString& a) {
            return a.contains(QLatin1String(kind));
        })) << kind;
    for (const QString& address : given)
        EXPECT_EQ(QUrl(address).host().toStdString(), "192.0.2.1") << address.toStdString();
}

TEST_F(OnvifLayer, PtzCommandsArriveAsSent)
{
    OnvifDeviceSim& sim = start(OnvifSimConfig{.rtsp = false});
    const int handle = login();
    ASSERT_GT(handle, 0);
    const struct
    {
        ONVIF_PtzParam param;
        uint8_t stop;
        const char* action;
        // Speeds run from 1 to 8 and arrive as eighths: 4 becomes 0.5 and 8 becomes 1. For a
        // diagonal the first number is pan and the second tilt, so 2 and 6 to the lower right give
        // 0.25 and -0.75. Left, down, zooming out and focusing near are negative. Zoom and focus
        // take the second number, or the first if the second is zero, and with both zero the speed
        // is a half.
        double pan, tilt, zoomOrFocus;
    } cases[] = {
        {{ONVIF_PTZ_UP, 4, 4, 0, 0}, 0, "ContinuousMove", 0, 0.5, 0},
        {{ONVIF_PTZ_LEFT, 8, 8, 0, 0}, 0, "ContinuousMove", -1, 0, 0},
        {{ONVIF_PTZ_DOWN_RIGHT, 2, 6, 0, 0}, 0, "ContinuousMove", 0.25, -0.75, 0},
        {{ONVIF_PTZ_ZOOM_IN, 0, 2, 0, 0}, 0, "ContinuousMove", 0, 0, 0.25},
        {{ONVIF_PTZ_ZOOM_OUT, 0, 0, 0, 0}, 0, "ContinuousMove", 0, 0, -0.5},
        {{ONVIF_PTZ_UP, 4, 4, 0, 0}, 1, "Stop", 0, 0, 0},
        {{ONVIF_PTZ_FOCUS_NEAR, 0, 8, 0, 0}, 0, "FocusMove", 0, 0, -1},
        {{ONVIF_PTZ_FOCUS_FAR, 2, 0, 0, 0}, 0, "FocusMove", 0, 0, 0.25},
        {{ONVIF_PTZ_FOCUS_FAR, 0, 0, 0, 0}, 1, "FocusStop", 0, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ONVIF_PTZControl(handle, 0, c.param, c.stop), 1);
    const auto calls = sim.ptzCalls();
    // Asserted before the loop, since calls and cases are matched by index. It also shows that no
    // command was dropped or sent twice.
    ASSERT_EQ(calls.size(), std::size(cases));
    for (size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(calls[i].action, cases[i].action);
        const bool focus = calls[i].action.startsWith("Focus");
        // Focus belongs to the video source and names its token, while movement and stops name the
        // media profile.
        EXPECT_EQ(calls[i].profile, focus ? "src0" : "prof0_main");
        EXPECT_DOUBLE_EQ(calls[i].pan, cases[i].pan);
        EXPECT_DOUBLE_EQ(calls[i].tilt, cases[i].tilt);
        EXPECT_DOUBLE_EQ(focus ? calls[i].focus : calls[i].zoom, cases[i].zoomOrFocus);
    }
    // An unknown command and a channel the device does not have are told apart by their error
    // codes.
    EXPECT_EQ(ONVIF_PTZControl(handle, 0, {12, 0, 0, 0, 0}, 0), ONVIF_ERR_NOT_SUPPORTED);
    EXPECT_EQ(ONVIF_PTZControl(handle, 3, {ONVIF_PTZ_UP, 1, 1, 0, 0}, 0), ONVIF_ERR_PARAM);
}

TEST_F(OnvifLayer, PresetsAreKeptByNumber)
{
    OnvifDeviceSim& sim = start(OnvifSimConfig{.rtsp = false});
    const int handle = login();
    ASSERT_GT(handle, 0);
    // Nothing is stored under 3 yet, so this is refused. The four calls counted below show that it
    // never reached the device.
    EXPECT_EQ(ONVIF_PTZControl(handle, 0, {ONVIF_PTZ_GOTO_PRESET, 3, 0, 0, 0}, 0), ONVIF_ERR_PARAM);
    // The number becomes the preset's name, "3". The second set must find that name and reuse its
    // token instead of adding another preset.
    EXPECT_EQ(ONVIF_PTZControl(handle, 0, {ONVIF_PTZ_SET_PRESET, 3, 0, 0, 0}, 0), 1);
    EXPECT_EQ(ONVIF_PTZControl(handle, 0, {ONVIF_PTZ_SET_PRESET, 3, 0, 0, 0}, 0), 1);
    EXPECT_EQ(ONVIF_PTZControl(handle, 0, {ONVIF_PTZ_GOTO_PRESET, 3, 0, 0, 0}, 0), 1);
    EXPECT_EQ(ONVIF_PTZControl(handle, 0, {ONVIF_PTZ_REMOVE_PRESET, 3, 0, 0, 0}, 0), 1);
    const auto calls = sim.ptzCalls();
    ASSERT_EQ(calls.size(), 4u);
    const char* actions[] = {"SetPreset", "SetPreset", "GotoPreset", "RemovePreset"};
    for (size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(calls[i].action, actions[i]);
        EXPECT_EQ(calls[i].presetName, "3");
        EXPECT_EQ(calls[i].presetToken, calls[0].presetToken); // the second set overwrote it
    }
}

namespace {

// Names in the order the simulator keeps them, so a test can compare the whole list at once.
std::vector<QString> presetNames(const OnvifDeviceSim& sim)
{
    std::vector<QString> names;
    for (const OnvifPreset& p : sim.presets())
        names.push_back(p.name);
    return names;
}

} // namespace

// The camera holds presets of its own and of other clients.

TEST_F(OnvifLayer, SetAndRemoveTouchOnlyThePresetNamedByTheNumber)
{
    OnvifDeviceSim& sim =
        start(OnvifSimConfig{.rtsp = false, .presets = {"zeep1", "home", "gate"}});
    const int handle = login();
    ASSERT_GT(handle, 0);
    const std::vector<OnvifPreset> before = sim.presets();

    // The list has a third entry, "gate", but none named "3". Removing by place would delete
    // another client's preset, so the command must fail without sending anything.
    EXPECT_EQ(ONVIF_PTZControl(handle, 0, {ONVIF_PTZ_REMOVE_PRESET, 3, 0, 0, 0}, 0),
              ONVIF_ERR_PARAM);
    EXPECT_TRUE(sim.ptzCalls().empty());
    EXPECT_EQ(presetNames(sim), (std::vector<QString>{"zeep1", "home", "gate"}));

    EXPECT_EQ(ONVIF_PTZControl(handle, 0, {ONVIF_PTZ_SET_PRESET, 3, 0, 0, 0}, 0), 1);
    // The presets that were there keep their place, token and name, and the new one comes fourth.
    const std::vector<OnvifPreset> after = sim.presets();
    ASSERT_EQ(after.size(), 4u);
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].token, before[i].token);
        EXPECT_EQ(after[i].name, before[i].name);
    }
    EXPECT_EQ(after[3].name, "3");

    EXPECT_EQ(ONVIF_PTZControl(handle, 0, {ONVIF_PTZ_REMOVE_PRESET, 3, 0, 0, 0}, 0), 1);
    EXPECT_EQ(presetNames(sim), (std::vector<QString>{"zeep1", "home", "gate"}));
    const auto calls = sim.ptzCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].action, "RemovePreset");
    // The removal must name the token of the preset just made. The name list alone would not show
    // which token was sent.
    EXPECT_EQ(calls[1].presetToken, after[3].token);
}

TEST_F(OnvifLayer, GoToPresetFallsBackToItsPlaceInTheList)
{
    OnvifDeviceSim& sim =
        start(OnvifSimConfig{.rtsp = false, .presets = {"zeep1", "home", "gate"}});
    const int handle = login();
    ASSERT_GT(handle, 0);
    // No preset is named "3", so the third in the list, "gate", is used. Going to a preset changes
    // nothing on the device, so unlike set and remove it may fall back to the place. Number 4 lies
    // past the end of the three and is refused.
    EXPECT_EQ(ONVIF_PTZControl(handle, 0, {ONVIF_PTZ_GOTO_PRESET, 3, 0, 0, 0}, 0), 1);
    EXPECT_EQ(ONVIF_PTZControl(handle, 0, {ONVIF_PTZ_GOTO_PRESET, 4, 0, 0, 0}, 0), ONVIF_ERR_PARAM);
    // Once a preset is named by the number, the name wins over the place.
    EXPECT_EQ(ONVIF_PTZControl(handle, 0, {ONVIF_PTZ_SET_PRESET, 3, 0, 0, 0}, 0), 1);
    // The list now has four entries with "3" in the last place. The third is still "gate", so
    // reaching "3" shows that the name was looked up first.
    EXPECT_EQ(ONVIF_PTZControl(handle, 0, {ONVIF_PTZ_GOTO_PRESET, 3, 0, 0, 0}, 0), 1);
    const auto calls = sim.ptzCalls();
    // Two moves and one set. The refused number 4 left no call.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].action, "GotoPreset");
    EXPECT_EQ(calls[0].presetName, "gate");
    EXPECT_EQ(calls[2].action, "GotoPreset");
    EXPECT_EQ(calls[2].presetName, "3");
}

TEST_F(OnvifLayer, RebootAndSetTimeReachTheDevice)
{
    OnvifDeviceSim& sim = start(OnvifSimConfig{.rtsp = false});
    const int handle = login();
    ASSERT_GT(handle, 0);
    // Device control answers 0 for success, where most other calls of the layer answer 1.
    EXPECT_EQ(ONVIF_DeviceControl(handle, ONVIF_CTRL_REBOOT, nullptr, 0), 0);
    EXPECT_EQ(sim.reboots(), 1);

    ONVIF_TimeInfo t{};
    t.year = 2031;
    t.month = 5;
    t.day = 6;
    t.hour = 23;
    t.minute = 58;
    t.second = 30;
    // Minutes from UTC: -480 is eight hours behind, which the device must show as UTC-08:00. The
    // other fields are already UTC, so 23:58:30 is expected on the device's UTC clock without any
    // shift.
    t.zoneOffsetMinutes = -480;
    EXPECT_EQ(ONVIF_DeviceControl(handle, ONVIF_CTRL_SET_TIME, &t, sizeof t), 0);
    const QDateTime set(QDate(2031, 5, 6), QTime(23, 58, 30), Qt::UTC);
    // The device's clock runs on after it is set, so a few seconds either way are allowed.
    EXPECT_LE(std::abs(sim.deviceUtc().secsTo(set)), 5);
    EXPECT_EQ(sim.timeZone(), "UTC-08:00");
    // Later requests sign their tokens on the new clock, so a strict device still accepts them.
    ONVIF_DeviceInfo info;
    int32_t returned = 0;
    EXPECT_EQ(ONVIF_GetDevConfigFresh(handle, 0, -1, &info, sizeof info, &returned), 1);

    t.month = 13;
    EXPECT_EQ(ONVIF_DeviceControl(handle, ONVIF_CTRL_SET_TIME, &t, sizeof t), ONVIF_ERR_PARAM);
    EXPECT_EQ(ONVIF_DeviceControl(handle, ONVIF_CTRL_SET_TIME, &t, 20), ONVIF_ERR_PARAM);
    // An unknown control code is reported as not supported, unlike bad values for a known one.
    EXPECT_EQ(ONVIF_DeviceControl(handle, 7, nullptr, 0), ONVIF_ERR_NOT_SUPPORTED);
}

TEST_F(OnvifLayer, AlarmListenKeepsAndEndsASubscription)
{
    OnvifDeviceSim& sim = start(OnvifSimConfig{.rtsp = false});
    const int handle = login();
    ASSERT_GT(handle, 0);
    ASSERT_EQ(ONVIF_StartAlarmListen(handle), 1);
    // Starting again succeeds but keeps the subscription there is, so the device still counts one.
    EXPECT_EQ(ONVIF_StartAlarmListen(handle), 1);
    EXPECT_EQ(sim.subscriptionsMade(), 1);
    // The subscription lives two seconds: it is pulled and renewed for longer than that.
    EXPECT_TRUE(waitFor([&] { return sim.renews() >= 3; }));
    // Renewals come about a second apart, so three of them reach past the two seconds a
    // subscription lives. The count of one made shows that it was extended and not replaced.
    EXPECT_GE(sim.pulls(), 3);
    EXPECT_EQ(sim.subscriptionsMade(), 1);
    EXPECT_EQ(sim.activeSubscriptions(), 1);
    EXPECT_EQ(ONVIF_StopAlarmListen(handle), 1);
    // Checked without waiting: the device has been told by the time the stop returns.
    EXPECT_EQ(sim.unsubscribes(), 1);
    EXPECT_EQ(sim.activeSubscriptions(), 0);
    // No login has this handle, so the start answers 0.
    EXPECT_EQ(ONVIF_StartAlarmListen(handle + 100), 0);
}

TEST_F(OnvifLayer, EveryStoppedListenerUnsubscribes)
{
    OnvifDeviceSim& sim = start(OnvifSimConfig{.rtsp = false});
    // Pulls answered at once: many stops land between two pulls.
    ONVIF_Settings s;
    ONVIF_GetSettings(&s);
    // Set before the login and after start(), which would overwrite it.
    s.eventPullTimeoutMs = 1;
    ASSERT_EQ(ONVIF_SetSettings(&s), 1);
    const int handle = login();
    ASSERT_GT(handle, 0);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(ONVIF_StartAlarmListen(handle), 1);
        // Waits for one, two or three more pulls in turn, as i % 3 is 0, 1 or 2. The stops thus
        // fall at different points of the listener's loop.
        const int pulls = sim.pulls();
        ASSERT_TRUE(waitFor([&] { return sim.pulls() > pulls + i % 3; }));
        ASSERT_EQ(ONVIF_StopAlarmListen(handle), 1);
        // Compared in every round, so a single missed unsubscribe fails at once and not only in
        // the final count.
        ASSERT_EQ(sim.unsubscribes(), i + 1);
    }
    EXPECT_EQ(sim.activeSubscriptions(), 0);
}

TEST_F(OnvifLayer, ChannelRequestAsksForAKeyFrame)
{
    OnvifDeviceSim& sim = start(OnvifSimConfig{.rtsp = false});
    const int handle = login();
    ASSERT_GT(handle, 0);
    EXPECT_EQ(ONVIF_ChannelRequest(handle, 0, 1), 1);
    // The request must reach the device as exactly one synchronization point, which makes its
    // encoder send a key frame.
    EXPECT_EQ(sim.syncPoints(), 1);
    // Channel 4 does not exist here. This call reports that with 0, where PTZ returns a parameter
    // error.
    EXPECT_EQ(ONVIF_ChannelRequest(handle, 4, 0), 0);
}

TEST_F(OnvifLayer, DeviceThatGuardsItsClockIsNotTakenForLost)
{
    // This device wants a login even for its clock, which the keep-alive reads. A refused read
    // still shows that the device is there and must not count as a miss.
    OnvifDeviceSim& sim =
        start(OnvifSimConfig{.auth = OnvifAuth::WsSecurityOnly, .rtsp = false, .openClock = false});
    ONVIF_Settings s;
    ONVIF_GetSettings(&s);
    s.keepAlivePeriodMs = 10;
    ASSERT_EQ(ONVIF_SetSettings(&s), 1);
    Lost lost;
    ONVIF_SetDisconnectCallback(&onDisconnect, &lost);
    const int handle = login();
    ASSERT_GT(handle, 0);
    // Logging in reads the clock too, so the count starts from here.
    const int readsAtLogin = sim.clockReads();
    // start() allows two misses, so this waits for four more reads. That is twice what would have
    // been enough to report the device lost if refusals counted.
    ASSERT_TRUE(waitFor([&] { return sim.clockReads() >= readsAtLogin + 2 * s.keepAliveMisses; }));
    EXPECT_EQ(lost.calls.load(), 0);
}

TEST_F(OnvifLayer, LostDeviceIsReportedOnce)
{
    OnvifDeviceSim& sim = start(OnvifSimConfig{.rtsp = false});
    ONVIF_Settings s;
    ONVIF_GetSettings(&s);
    s.keepAlivePeriodMs = 20;
    ASSERT_EQ(ONVIF_SetSettings(&s), 1);
    Lost lost;
    ONVIF_SetDisconnectCallback(&onDisconnect, &lost);
    const int handle = login();
    ASSERT_GT(handle, 0);
    // The device falls silent without being stopped. With a check every 20 ms, the two allowed
    // misses are soon used up.
    sim.setAnswering(false);
    ASSERT_TRUE(waitFor([&] { return lost.calls.load() == 1; }));
    EXPECT_EQ(lost.login.load(), handle);
    sim.setAnswering(true);
    ONVIF_DeviceInfo info;
    int32_t returned = 0;
    // The same handle has to work again once the device answers, without a new login. The read is
    // repeated because recovery may take a moment.
    EXPECT_TRUE(waitFor([&] {
        return ONVIF_GetDevConfigFresh(handle, 0, -1, &info, sizeof info, &returned) == 1;
    }));
    // The outage and the recovery together make one report.
    EXPECT_EQ(lost.calls.load(), 1);
}

// The keep-alive period is an hour here: only the stream can tell that its device went away.
TEST_F(OnvifLayer, DeviceWhoseStreamBreaksIsReportedLostAtOnce)
{
    const struct
    {
        const char* what;
        // Chooses how the stream breaks: its connection stays open but silent, or the whole
        // simulator stops.
        bool stalls;
        int streamTimeoutMs;
    } cases[] = {
        // The stall rule cannot fire: only the closed connection tells.
        {"devsim stopped, its connections closed", false, 3600 * 1000},
        // The device still answers its clock read: only the stall rule tells.
        {"connection held open with nothing on it", true, answerWindowMs(5000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OnvifDeviceSim& sim = start();
        ONVIF_Settings s;
        ONVIF_GetSettings(&s);
        s.streamTimeoutMs = c.streamTimeoutMs;
        ASSERT_EQ(ONVIF_SetSettings(&s), 1);
        Lost lost;
        ONVIF_SetDisconnectCallback(&onDisconnect, &lost);
        const int handle = login();
        ASSERT_GT(handle, 0);
        Frames frames;
        const int stream = ONVIF_RealPlay(handle, ONVIF_ClientInfo{}, &onFrame, &frames);
        ASSERT_GT(stream, 0);
        // A few frames first, so that what breaks is a running stream and not one still opening.
        ASSERT_TRUE(waitFor([&] { return frames.count() >= 3; }));
        EXPECT_EQ(lost.calls.load(), 0);
        if (c.stalls)
            sim.setStreaming(false);
        else
            sim.stop();
        // The stall rule fires only once its whole window has passed.
        const int limitMs = 20000 + (c.stalls ? c.streamTimeoutMs : 0);
        // When the simulator stops, the limit is 20 seconds, far below both the hour of the stream
        // timeout and the hour of the keep-alive. Neither can be what reported the loss.
        EXPECT_TRUE(waitFor([&] { return lost.calls.load() == 1; }, limitMs));
        EXPECT_EQ(lost.login.load(), handle);
        // The handle outlives its broken stream, and the caller still has to stop it.
        EXPECT_EQ(ONVIF_StopRealPlay(stream), 1);
        EXPECT_EQ(ONVIF_Logout(handle), 1);
        // The callback points at this round's lost, which goes away at the end of the loop body.
        ONVIF_SetDisconnectCallback(nullptr, nullptr);
    }
}

// A device that plays nothing: the keep-alive's own misses cannot tell in time, so the event pull
// or a refused check must.
TEST_F(OnvifLayer, IdleDeviceThatGoesAwayIsReportedLostAtOnce)
{
    const struct
    {
        const char* what;
        bool listening;
        int keepAlivePeriodMs;
    } cases[] = {
        // The check comes only after an hour: only the event pull can tell.
        {"listening for events, its pull cut", true, 3600 * 1000},
        // Checked often, but reported only after a million misses: only the refusal can tell.
        {"not listening, its check refused", false, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OnvifDeviceSim& sim = start(OnvifSimConfig{.rtsp = false});
        ONVIF_Settings s;
        ONVIF_GetSettings(&s);
        s.keepAlivePeriodMs = c.keepAlivePeriodMs;
        // At 20 ms a check, a million misses would take more than five hours, so counting them
        // cannot produce the report within the wait.
        s.keepAliveMisses = 1000000;
        ASSERT_EQ(ONVIF_SetSettings(&s), 1);
        Lost lost;
        ONVIF_SetDisconnectCallback(&onDisconnect, &lost);
        const int handle = login();
        ASSERT_GT(handle, 0);
        if (c.listening) {
            // Pulls and renewals the device answers ask nothing more of it.
            const int reads = sim.clockReads();
            ASSERT_EQ(ONVIF_StartAlarmListen(handle), 1);
            ASSERT_TRUE(waitFor([&] { return sim.renews() >= 1 && sim.pulls() >= 10; }));
            // Answered pulls and renewals already show that the device is there, so the clock must
            // not have been read again.
            EXPECT_EQ(sim.clockReads(), reads);
        } else {
            const int reads = sim.clockReads();
            // Two further reads show that the check is running and being answered before the
            // device goes away.
            ASSERT_TRUE(waitFor([&] { return sim.clockReads() >= reads + 2; }));
        }
        EXPECT_EQ(lost.calls.load(), 0);
        // Cuts a pending pull in the first case. In the second it leaves nobody to accept the next
        // check's connection.
        sim.stop();
        EXPECT_TRUE(waitFor([&] { return lost.calls.load() == 1; }));
        EXPECT_EQ(lost.login.load(), handle);
        EXPECT_EQ(ONVIF_Logout(handle), 1);
        ONVIF_SetDisconnectCallback(nullptr, nullptr);
        // Read again after the logout, to catch a second report that came while the login was
        // being closed.
        EXPECT_EQ(lost.calls.load(), 1);
    }
}
