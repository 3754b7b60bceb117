// The emulator's own behaviour: its clips, peers that do not speak the protocol, its program.
#include "devsim.h"
#include "framedecoder.h"
#include "recordstore.h"
#include "testclip.h"
#include "vtwire.h"

#include <QProcess>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Covers the simulator from its parts up to the finished program. TestClip supplies encoded
// frames, RecordStore lays them out as recordings, DevSim serves devices inside the test process,
// and the DevSimProgram tests start the real executable with a configuration file. The socket
// tests use plain loopback connections with hand-built requests, so they can also send what a
// proper client would not. The program tests first wait for "ready" on standard output and take
// the ports from the lines printed before it.
int connectLoopback(int port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Reads until the peer closes or the limit passes; the bytes read.
std::vector<uint8_t> readUntilClosed(int fd, int limitMs, bool* closed)
{
    std::vector<uint8_t> all;
    *closed = false;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        // Each wait gets the full limit again, so a peer that keeps sending can hold this longer
        // than limitMs.
        if (poll(&p, 1, limitMs) <= 0)
            return all;
        uint8_t buffer[4096];
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        // Both an orderly close and a receive error, such as a reset, are reported as closed.
        if (n <= 0) {
            *closed = true;
            return all;
        }
        all.insert(all.end(), buffer, buffer + n);
    }
}

TEST(TestClip, IsRealH264WithAKeyFrameEverySecond)
{
    std::string error;
    const auto clip = TestClip::get(352, 288, 25, &error);
    ASSERT_TRUE(clip) << error;
    // 50 frames at 25 a second make a clip of two seconds.
    ASSERT_EQ(clip->frames().size(), 50u);
    FrameDecoder decoder;
    for (size_t i = 0; i < clip->frames().size(); ++i) {
        const auto& f = clip->frames()[i];
        // The key frames are 0 and 25, so a reader that starts anywhere waits less than a second
        // for the next one.
        EXPECT_EQ(f.key, i % 25 == 0) << i;
        // The clip holds bare pictures, while the decoder takes framed ones, so each gets the
        // stream header with its codec, kind and length. The capture time is not needed here and
        // stays 0.
        StreamFrameHeader h{STREAM_CODEC_H264,
                            uint8_t(f.key ? STREAM_FRAME_KEY : STREAM_FRAME_DELTA), 0, 0,
                            uint32_t(f.data.size())};
        std::vector<uint8_t> framed(STREAM_FRAME_HEADER_SIZE);
        streamFrameWriteHeader(&h, framed.data());
        framed.insert(framed.end(), f.data.begin(), f.data.end());
        // Frames must go in from the first one in order, since a delta frame is decoded from the
        // pictures before it.
        ASSERT_TRUE(decoder.decode(framed.data(), framed.size())) << i;
    }
    EXPECT_EQ(decoder.pictures(), 50);
    EXPECT_EQ(decoder.width(), 352);
    // Neighbouring delta frames differ, so the picture really changes and is not one frame
    // repeated.
    EXPECT_NE(clip->frames()[1].data, clip->frames()[2].data);
    // The same pointer comes back for the same size and rate, so callers share one clip.
    EXPECT_EQ(TestClip::get(352, 288, 25).get(), clip.get()); // encoded once
}

// The frames of the channel's files captured within [beginMs, endMs), cut out of whole files.
std::vector<uint8_t> framesWithin(const RecordStore& store, int64_t beginMs, int64_t endMs)
{
    // Works out the expected bytes the slow way, by walking whole files header by header, to have
    // something to compare spanBytes with.
    std::vector<uint8_t> out;
    for (const DevSimRecordFile& f : store.files(0, 1)) {
        const std::vector<uint8_t> bytes = store.fileBytes(0, 1, f.name);
        for (size_t at = 0; at < bytes.size();) {
            StreamFrameHeader h{};
            EXPECT_EQ(streamFrameReadHeader(bytes.data() + at, bytes.size() - at, &h),
                      STREAM_FRAME_OK);
            // A frame is its header plus the payload length the header gives, and that sum is also
            // the step to the next header.
            const size_t size = STREAM_FRAME_HEADER_SIZE + h.payloadSize;
            // The begin counts and the end does not, so a frame captured exactly at 1004000
            // belongs to the span that begins there.
            if (int64_t(h.captureMs) >= beginMs && int64_t(h.captureMs) < endMs)
                out.insert(out.end(), bytes.begin() + long(at), bytes.begin() + long(at + size));
            at += size;
        }
    }
    return out;
}

TEST(RecordStore, ASpanHoldsTheFramesOfItsFilesCapturedWithinIt)
{
    const auto clip = TestClip::get(352, 288, 25);
    ASSERT_TRUE(clip);
    RecordStore store(clip, 25);
    store.addFiles(0, 1, 1000, 2, 4); // 1000 to 1004 and 1004 to 1008
    // Spans are in milliseconds and files in seconds, so second 1000 is 1000000 here. The cases
    // are one whole file, a span across both files, a short one around their border, one that
    // starts long before the first file, and two that only touch the recordings from outside.
    const struct
    {
        int64_t beginMs, endMs;
        bool empty;
    } spans[] = {{1000000, 1004000, false}, {1002000, 1006000, false}, {1003500, 1004500, false},
                 {0, 1008000, false},       {1008000, 1009000, true},  {900000, 1000000, true}};
    for (const auto& span : spans) {
        const std::vector<uint8_t> got = store.spanBytes(0, 1, span.beginMs, span.endMs);
        EXPECT_EQ(got, framesWithin(store, span.beginMs, span.endMs)) << span.beginMs;
        // Checked against a fixed expectation as well, because two empty results would also be
        // equal.
        EXPECT_EQ(got.empty(), span.empty) << span.beginMs;
    }
    // The files belong to device 0, channel 1. Another channel or another device gives nothing.
    EXPECT_TRUE(store.spanBytes(0, 2, 0, 1008000).empty());
    EXPECT_TRUE(store.spanBytes(1, 1, 0, 1008000).empty());
}

// A transfer reads a recording piece by piece: the pieces, wherever they begin and end (in a
// frame's header, in its picture, across frames), join into the whole file.
TEST(RecordStore, FramesReadInPiecesJoinIntoTheWholeFile)
{
    const auto clip = TestClip::get(352, 288, 25);
    ASSERT_TRUE(clip);
    RecordStore store(clip, 25);
    ASSERT_TRUE(store.addFiles(0, 1, 1000, 1, 3));
    const DevSimRecordFile file = store.files(0, 1).front();
    const DevSimFrames frames = store.fileFrames(0, 1, file.name);
    // 3 seconds at 25 frames a second. The clip has only 50 frames, so a recording is longer than
    // the clip it is made from.
    ASSERT_EQ(frames.count(), 75u);
    EXPECT_EQ(frames.bytes(), file.bytes);
    // The offset of the frame after the last is the total length, so offsets can mark both ends of
    // each frame.
    EXPECT_EQ(frames.offset(frames.count()), frames.bytes());
    const std::vector<uint8_t> whole = store.fileBytes(0, 1, file.name);
    ASSERT_EQ(int64_t(whole.size()), file.bytes);
    // One byte at a time stops at each possible position, 7 drifts through headers and pictures,
    // the header size ends exactly after the first header, and the large pieces span frames.
    for (const size_t piece :
         {size_t(1), size_t(7), size_t(STREAM_FRAME_HEADER_SIZE), size_t(1000), size_t(65536)}) {
        std::vector<uint8_t> joined;
        for (int64_t at = 0; at < frames.bytes(); at += int64_t(piece)) {
            const std::vector<uint8_t> read = frames.read(at, piece);
            // Each piece must be full except the last, which is cut to what is left.
            ASSERT_EQ(read.size(), size_t(std::min<int64_t>(int64_t(piece), frames.bytes() - at)));
            joined.insert(joined.end(), read.begin(), read.end());
        }
        EXPECT_EQ(joined, whole) << piece;
    }
    // Reading from the very end is allowed and gives nothing.
    EXPECT_TRUE(frames.read(frames.bytes(), 10).empty());
    EXPECT_TRUE(store.fileFrames(0, 1, "no such file").empty());
    EXPECT_EQ(store.fileFrames(0, 1, "no such file").bytes(), 0);
}

// Files of one second to an hour are taken; a longer one, which no device packs, is not.
TEST(RecordStore, TakesFilesOfAtMostAnHour)
{
    const auto clip = TestClip::get(352, 288, 25);
    ASSERT_TRUE(clip);
    RecordStore store(clip, 25);
    // A file of zero seconds is refused, and so is one a second over the limit. Neither attempt
    // may leave a file behind.
    EXPECT_FALSE(store.addFiles(0, 0, 1000, 1, 0));
    EXPECT_FALSE(store.addFiles(0, 0, 1000, 1, RecordStore::kLongestFileSeconds + 1));
    EXPECT_TRUE(store.files(0, 0).empty());
    EXPECT_TRUE(store.addFiles(0, 0, 1000, 1, RecordStore::kLongestFileSeconds));
    ASSERT_EQ(store.files(0, 0).size(), 1u);
    // The limit itself is accepted: begin and end are in seconds, so an hour gives 3600.
    EXPECT_EQ(store.files(0, 0)[0].end - store.files(0, 0)[0].begin, 3600);
}

TEST(DevSim, DropsAPeerThatSendsGarbage)
{
    DevSimConfig config;
    config.devices.push_back(DevSimDevice{});
    DevSim sim(config);
    ASSERT_TRUE(sim.start());
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> oversized(VTW_HEADER_SIZE);
    // The header announces 100000 bytes but none follow, so the peer must be dropped on the header
    // alone, without waiting for the payload.
    vtwWriteHeader(oversized.data(), VTW_LOGIN_REQ, 1, 100000);
    std::vector<uint8_t> unknownType(VTW_HEADER_SIZE);
    // A well-formed header with an unknown type and no payload, so the type is the only reason for
    // the drop.
    vtwWriteHeader(unknownType.data(), 99, 1, 0);
    const Case cases[] = {{"garbage", std::vector<uint8_t>(64, 0x5A)},
                          {"oversized length", oversized},
                          {"unknown type", unknownType}};
    for (const Case& c : cases) {
        const int fd = connectLoopback(sim.devicePort(0));
        ASSERT_GE(fd, 0);
        ASSERT_EQ(send(fd, c.bytes.data(), c.bytes.size(), MSG_NOSIGNAL), ssize_t(c.bytes.size()));
        bool closed = false;
        EXPECT_TRUE(readUntilClosed(fd, 5000, &closed).empty()) << c.name;
        // A close is required, not just silence: running into the 5 second limit would leave
        // closed false and fail here.
        EXPECT_TRUE(closed) << c.name;
        close(fd);
    }
    // No dropped peer may remain counted as a session.
    EXPECT_EQ(sim.state(0).sessions, 0);
}

TEST(DevSim, StartFailsWhenItsPortIsTaken)
{
    DevSimConfig first;
    first.devices.push_back(DevSimDevice{});
    DevSim a(first);
    ASSERT_TRUE(a.start());
    DevSimConfig second = first;
    // Uses the port that the first simulator really listens on, as devicePort reports it after
    // start.
    second.devices[0].port = a.devicePort(0);
    DevSim b(second);
    std::string error;
    EXPECT_FALSE(b.start(&error));
    // The message must name the port, so that whoever reads it can tell which one is in use.
    EXPECT_NE(error.find(std::to_string(a.devicePort(0))), std::string::npos);
}

class DevSimProgram : public testing::Test
{
protected:
    // Deleted with its contents when the fixture goes, so the program has to be finished by the
    // end of the test.
    QTemporaryDir dir;

    QString writeConfig(const QByteArray& json)
    {
        const QString path = dir.filePath("devsim.json");
        // The file is closed when this goes out of scope on return, so its contents are on disk
        // before the program is started with the path.
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(json);
        return path;
    }
};

TEST_F(DevSimProgram, ServesTheDevicesOfItsFile)
{
    QProcess program;
    program.start(
        DEVSIM_PROGRAM,
        {writeConfig(
            R"({"devices":[{"serial":"FILE01","users":[{"name":"op","password":"pw"}]}]})")});
    ASSERT_TRUE(program.waitForStarted());
    QByteArray out;
    // Output may arrive in several parts, so it is gathered until "ready" is in it. A wait of 10
    // seconds with nothing new, or the end of the program, also ends the loop, and the check below
    // then shows what was printed.
    while (!out.contains("ready\n") && program.waitForReadyRead(10000))
        out += program.readAllStandardOutput();
    ASSERT_TRUE(out.contains("ready\n")) << out.constData();
    const int at = out.indexOf("device 0 port ");
    // 14 is the length of "device 0 port ", so this takes the text between it and the end of the
    // line. Had the line been missing, the result would hardly be a number, and the check that
    // follows expects a positive one.
    const int port = out.mid(at + 14, out.indexOf('\n', at) - at - 14).toInt();
    ASSERT_GT(port, 0);

    const int fd = connectLoopback(port);
    ASSERT_GE(fd, 0);
    uint8_t request[VTW_HEADER_SIZE + VTW_LOGIN_REQ_SIZE] = {};
    vtwWriteHeader(request, VTW_LOGIN_REQ, 7, VTW_LOGIN_REQ_SIZE);
    // The name is the second text field and the password the third, after a leading four-byte
    // number.
    vtwPutText(request + VTW_HEADER_SIZE + 4 + VTW_TEXT_SIZE, VTW_TEXT_SIZE, "op");
    vtwPutText(request + VTW_HEADER_SIZE + 4 + 2 * VTW_TEXT_SIZE, VTW_TEXT_SIZE, "pw");
    ASSERT_EQ(send(fd, request, sizeof request, MSG_NOSIGNAL), ssize_t(sizeof request));
    uint8_t answer[VTW_HEADER_SIZE + VTW_LOGIN_ANS_SIZE];
    size_t got = 0;
    // TCP may split the answer, so reading continues until its full size is in. Each part has 5
    // seconds to arrive.
    while (got < sizeof answer) {
        pollfd p{fd, POLLIN, 0};
        ASSERT_GT(poll(&p, 1, 5000), 0);
        const ssize_t n = recv(fd, answer + got, sizeof answer - got, 0);
        ASSERT_GT(n, 0);
        got += size_t(n);
    }
    VtwHeader h{};
    ASSERT_EQ(vtwReadHeader(answer, sizeof answer, &h), kVtwOk);
    EXPECT_EQ(h.type, VTW_LOGIN_ANS);
    // The answer repeats the request's sequence number, which lets a client match the two.
    EXPECT_EQ(h.sequence, 7u);
    EXPECT_EQ(vtwGetInt(answer + VTW_HEADER_SIZE), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(answer + VTW_HEADER_SIZE + 8 + VTW_INFO_SERIAL),
                 "FILE01");
    close(fd);
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitCode(), 0);
}

// Sends a login to the device on fd.
void sendLogin(int fd, uint32_t sequence)
{
    uint8_t request[VTW_HEADER_SIZE + VTW_LOGIN_REQ_SIZE] = {};
    vtwWriteHeader(request, VTW_LOGIN_REQ, sequence, VTW_LOGIN_REQ_SIZE);
    vtwPutText(request + VTW_HEADER_SIZE + 4 + VTW_TEXT_SIZE, VTW_TEXT_SIZE, "admin");
    // In a helper this ends only the helper and not the test, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_EQ(send(fd, request, sizeof request, MSG_NOSIGNAL), ssize_t(sizeof request));
}

// Whether a whole login answer came on fd within the limit.
bool loginAnswered(int fd, int limitMs)
{
    uint8_t answer[VTW_HEADER_SIZE + VTW_LOGIN_ANS_SIZE];
    size_t got = 0;
    while (got < sizeof answer) {
        pollfd p{fd, POLLIN, 0};
        // With a limit of 0 this looks only at what has already arrived, which is how the test
        // asks whether a device has kept silent.
        if (poll(&p, 1, limitMs) <= 0)
            return false;
        const ssize_t n = recv(fd, answer + got, sizeof answer - got, 0);
        if (n <= 0)
            return false;
        got += size_t(n);
    }
    VtwHeader h{};
    return vtwReadHeader(answer, sizeof answer, &h) == kVtwOk && h.type == VTW_LOGIN_ANS;
}

// A stall line holds every answer of its device, whose connection stays open, until the line
// that ends it; the other devices answer meanwhile.
TEST_F(DevSimProgram, AStallLineHoldsTheAnswersOfItsDevice)
{
    QProcess program;
    program.start(DEVSIM_PROGRAM, {writeConfig(R"({"devices":[{}, {}]})")});
    ASSERT_TRUE(program.waitForStarted());
    QByteArray out;
    while (!out.contains("ready\n") && program.waitForReadyRead(10000))
        out += program.readAllStandardOutput();
    ASSERT_TRUE(out.contains("ready\n")) << out.constData();
    // Finds a device's port in the start-up output. The key's own length is used, so it works for
    // device numbers of more than one digit.
    const auto portOf = [&out](int device) {
        const QByteArray key = "device " + QByteArray::number(device) + " port ";
        const int at = out.indexOf(key);
        return out.mid(at + key.size(), out.indexOf('\n', at) - at - key.size()).toInt();
    };
    // Lines are taken in order: once the bad one is told, the stall is on.
    program.write("stall 0\nnonsense\n");
    // waitForReadyRead watches only the current read channel. Without the switch, the loop below
    // would wait for standard output while the message comes on standard error.
    program.setReadChannel(QProcess::StandardError);
    QByteArray errors;
    while (!errors.contains("line 2: nonsense") && program.waitForReadyRead(10000))
        errors += program.readAllStandardError();
    ASSERT_TRUE(errors.contains("line 2: nonsense")) << errors.constData();

    // Connecting to the stalled device must still work, since a stall holds back answers and not
    // connections.
    const int held = connectLoopback(portOf(0));
    const int free = connectLoopback(portOf(1));
    ASSERT_GE(held, 0);
    ASSERT_GE(free, 0);
    ASSERT_NO_FATAL_FAILURE(sendLogin(held, 1));
    // Two exchanges with the other device give the held one ample time to have answered.
    for (uint32_t sequence : {2u, 3u}) {
        // The first round uses the open connection and the second a new one, so the other device
        // is shown both to answer and to accept while device 0 is stalled.
        const int again = sequence == 2 ? free : connectLoopback(portOf(1));
        ASSERT_NO_FATAL_FAILURE(sendLogin(again, sequence));
        EXPECT_TRUE(loginAnswered(again, 10000));
        if (again != free)
            close(again);
    }
    EXPECT_FALSE(loginAnswered(held, 0));
    program.write("stall 0 off\n");
    // QProcess buffers what is written to it, and no event loop runs here to send it on, so the
    // line is pushed out explicitly.
    ASSERT_TRUE(program.waitForBytesWritten(10000));
    // The login was sent during the stall and is not repeated, so this answer was held back and
    // not thrown away.
    EXPECT_TRUE(loginAnswered(held, 10000));
    close(held);
    close(free);
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitCode(), 0);
}

TEST_F(DevSimProgram, RefusesAConfigurationThatIsNotJson)
{
    QProcess program;
    program.start(DEVSIM_PROGRAM, {writeConfig("devices = 1")});
    // The program must end by itself; nothing here asks it to stop.
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_TRUE(program.readAllStandardError().contains("not a JSON object"));
}

} // namespace
