// Decode channels: the manager's bounds and hidden channel, the player-type table, stream and
// file play through the players, dump and record files, the talk port and the frame's wiring.
#include "cdecodechannelmanager.h"
#include "cdecodesoftchannel.h"
#include "cframeparts.h"
#include "clipmaker.h"
#include "dhplay.h"
#include "kinzo.h"
#include "playertestutil.h"
#include "waitfor.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <ctime>
#include <gtest/gtest.h>

namespace {

// Built once on first use and shared by the tests, hence const. Its last frame's capture time is
// what they expect as the final played time.
const std::vector<ClipFrame>& clip()
{
    static const auto c = makeClip({STREAM_CODEC_H264, 352, 288, 20, 10});
    return c;
}

// Asking for 320 channels again keeps those that exist and brings back any that an earlier,
// smaller count removed, so a test doesn't depend on what ran before. The channels are shared
// through the singleton, which is why the tests use different indexes.
CDecodeChannel* channelOf(int index)
{
    CDecodeChannelManager::instance()->createChannels(320);
    return CDecodeChannelManager::instance()->channel(index);
}

// Stops and closes whatever a test opened on the channel.
struct ChannelCloser
{
    CDecodeChannel* channel;
    // Runs on an early return from a failed assertion too, so the port is free for later use. The
    // answers are ignored, since a test may have opened only some of these or closed them already.
    // Playing stops before its source is closed.
    ~ChannelCloser()
    {
        channel->stop(0, 0);
        channel->closeStream(0);
        channel->closeFile(0);
        channel->closeDumpFile(0);
    }
};

TEST(DecodeChannelManager, CreatesAtMost320ChannelsPlusHiddenOne)
{
    CDecodeChannelManager* manager = CDecodeChannelManager::instance();
    EXPECT_FALSE(manager->createChannels(321));
    EXPECT_FALSE(manager->createChannels(-1));
    // A refused count creates nothing, not even the hidden channel. This holds only while nothing
    // else in the process has created channels, so this test has to come before those that do.
    EXPECT_EQ(manager->channel(0), nullptr);
    EXPECT_EQ(manager->channel(490), nullptr);

    ASSERT_TRUE(manager->createChannels(320));
    for (int i : {0, 1, 255, 256, 319}) {
        ASSERT_NE(manager->channel(i), nullptr);
        EXPECT_EQ(manager->channel(i)->port(), i);
    }
    // The hidden channel is reached by its number 490 and not as the one after the last: with 320
    // channels, 320 itself is out of range.
    EXPECT_EQ(manager->channel(320), nullptr);
    EXPECT_EQ(manager->channel(-1), nullptr);
    CDecodeChannel* hidden = manager->channel(490);
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->port(), 490);

    // Made again on a second start: the same channels, the same hidden one.
    CDecodeChannel* first = manager->channel(7);
    // Compared by pointer: a repeated creation must not replace the objects, or pointers held
    // elsewhere would dangle.
    ASSERT_TRUE(manager->createChannels(320));
    EXPECT_EQ(manager->channel(7), first);
    EXPECT_EQ(manager->channel(490), hidden);

    // A smaller count drops the channels from 64 up but keeps those below and the hidden one.
    ASSERT_TRUE(manager->createChannels(64));
    EXPECT_EQ(manager->channel(64), nullptr);
    EXPECT_EQ(manager->channel(63)->port(), 63);
    EXPECT_EQ(manager->channel(490), hidden);
}

// One row of the player-type table. Where streams is false, kinzoPort has no effect, because both
// library checks also require streams.
struct TypeCase
{
    int type;
    bool streams;   // openStream succeeds
    bool files;     // openFile succeeds
    bool input;     // inputData reaches a player
    bool kinzoPort; // the stream is open on Kinzo's port (else dhplay's, when it streams)
};

class DecodeChannelTypes : public ::testing::TestWithParam<TypeCase>
{};

TEST_P(DecodeChannelTypes, FollowThePlayerTypeTable)
{
    const TypeCase c = GetParam();
    // Gives each type a channel of its own, 40 to 46, so that one case can't inherit another's
    // open port.
    const int index = 40 + c.type;
    CDecodeChannel* channel = channelOf(index);
    ChannelCloser closer{channel};
    EXPECT_EQ(channel->openStream(0, c.type, true), c.streams);
    EXPECT_EQ(channel->isOpen(), c.streams);
    // The type is remembered even when the open was refused, as for types 2, 4 and 6.
    EXPECT_EQ(channel->playerType(), c.type);
    const auto bytes = joinFrames({clip().begin(), clip().begin() + 2});
    EXPECT_EQ(channel->inputData(0, bytes.data(), static_cast<int>(bytes.size()), 0), c.input);
    // Which library holds the port open.
    EXPECT_EQ(KINZO_PLAY_CloseStream(index) == 1, c.streams && c.kinzoPort);
    EXPECT_EQ(DHPLAY_CloseStream(index) == 1, c.streams && !c.kinzoPort);
    channel->closeStream(0);
    EXPECT_FALSE(channel->isOpen());

    QTemporaryDir dir;
    const std::string path = dir.filePath("clip.h264").toStdString();
    writeFile(path, joinFrames(clip()));
    // Files are tried after the stream is closed, on the same channel; type 6 opens here although
    // it refused the stream.
    EXPECT_EQ(channel->openFile(0, c.type, path.c_str()), c.files);
    EXPECT_EQ(channel->isOpen(), c.files);
    if (c.files) {
        EXPECT_TRUE(channel->closeFile(0));
    }
}

// Types 0 and 1 do everything on Kinzo's port, type 3 does so on dhplay's. Type 5 opens streams
// and files but takes no input, type 6 opens files only, and 2 and 4 open nothing. The generated
// names, Type0 to Type6, must be unique.
INSTANTIATE_TEST_SUITE_P(
    Types, DecodeChannelTypes,
    ::testing::Values(TypeCase{0, true, true, true, true}, TypeCase{1, true, true, true, true},
                      TypeCase{2, false, false, false, true}, TypeCase{3, true, true, true, false},
                      TypeCase{4, false, false, false, true}, TypeCase{5, true, true, false, true},
                      TypeCase{6, false, true, false, true}),
    [](const auto& info) { return "Type" + std::to_string(info.param.type); });

TEST(DecodeChannel, UnsupportedTypeAnswersFalseEverywhere)
{
    CDecodeChannel* channel = channelOf(50);
    ChannelCloser closer{channel};
    ASSERT_FALSE(channel->openStream(0, 2, true));
    // Set to -1 so that a refused call which still wrote its outputs would show.
    int w = -1, h = -1, b = -1;
    char buffer[24];
    int length = -1;
    EXPECT_FALSE(channel->play(0));
    EXPECT_FALSE(channel->getPictureSize(0, &w, &h));
    EXPECT_EQ(w, -1);
    EXPECT_FALSE(channel->getColor(0, &b, &b, &b, &b));
    EXPECT_FALSE(channel->setColor(0, 64, 64, 64, 64));
    EXPECT_FALSE(channel->fast(0));
    EXPECT_FALSE(channel->openSound(0));
    EXPECT_FALSE(channel->startDataRecord(0, "/x", 0));
    EXPECT_FALSE(channel->getPlayedDateTime(0, 1, buffer, 24, &length));
    // The getters that return a value have no way to tell failure apart: they answer zero.
    EXPECT_EQ(channel->getPlayedTime(0), 0);
    EXPECT_EQ(channel->getPlayPos(0), 0.0f);
    EXPECT_EQ(channel->getVolume(0), 0);
    EXPECT_TRUE(channel->closeStream(0)); // not open: nothing to close
}

TEST(DecodeChannel, LiveStreamGivesPictureTimeCaptureAndDump)
{
    QTemporaryDir dir;
    CDecodeChannel* channel = channelOf(60);
    // Declared after the folder and so destroyed before it: files still open in the folder are
    // closed before it is removed.
    ChannelCloser closer{channel};
    ASSERT_TRUE(channel->openStream(0, 0, true));
    EXPECT_TRUE(channel->openStream(0, 0, true)); // already open
    ASSERT_TRUE(channel->play(0));
    EXPECT_FALSE(channel->isDumping());
    EXPECT_FALSE(channel->closeDumpFile(0));
    const std::string dump = dir.filePath("plan/1/dump.h264").toStdString();
    EXPECT_FALSE(channel->openDumpFile(0, dump.c_str())); // two folders missing: one is made
    // Needs at most one new folder, so this one opens.
    const std::string dumpOne = dir.filePath("plan/dump.h264").toStdString();
    ASSERT_TRUE(channel->openDumpFile(0, dumpOne.c_str()));
    EXPECT_TRUE(channel->isDumping());

    // Keeps exactly the bytes handed over, frame by frame; the dump has to match them byte for
    // byte, with nothing added or reordered.
    std::vector<uint8_t> fed;
    for (const ClipFrame& f : clip()) {
        const auto bytes = f.bytes();
        ASSERT_TRUE(channel->inputData(0, bytes.data(), static_cast<int>(bytes.size()), 0));
        fed.insert(fed.end(), bytes.begin(), bytes.end());
    }
    const int64_t last = clip().back().header.captureMs / 1000;
    // Pictures are played some time after the input call returns, so the test waits for the last
    // one. The played time is in whole seconds, hence the division of milliseconds.
    ASSERT_TRUE(waitFor([&] { return channel->getPlayedTime(0) == last; }));
    int w = 0, h = 0;
    // Both outputs are required; one null pointer refuses the call.
    EXPECT_FALSE(channel->getPictureSize(0, &w, nullptr));
    ASSERT_TRUE(channel->getPictureSize(0, &w, &h));
    EXPECT_EQ(w, 352);
    EXPECT_EQ(h, 288);

    // Closed before it is read back, so the content is complete on disk.
    ASSERT_TRUE(channel->closeDumpFile(0));
    EXPECT_FALSE(channel->isDumping());
    QFile dumped(QString::fromStdString(dumpOne));
    ASSERT_TRUE(dumped.open(QIODevice::ReadOnly));
    const QByteArray content = dumped.readAll();
    EXPECT_EQ(std::vector<uint8_t>(content.begin(), content.end()), fed);

    // Six 32-bit fields take 6 * 4 = 24 bytes. A buffer of 23 is refused, but the needed length is
    // still reported, so a caller can ask again with enough room.
    int32_t fields[6] = {};
    int length = 0;
    EXPECT_FALSE(channel->getPlayedDateTime(0, 1, reinterpret_cast<char*>(fields), 23, &length));
    EXPECT_EQ(length, 24);
    ASSERT_TRUE(channel->getPlayedDateTime(0, 1, reinterpret_cast<char*>(fields), 24, &length));
    // The fields are local time, so the expected ones are worked out in the machine's own zone. tm
    // counts years from 1900 and months from 0, hence the additions.
    const time_t t = static_cast<time_t>(last);
    tm local{};
    localtime_r(&t, &local);
    EXPECT_EQ(std::vector<int>(fields, fields + 6),
              (std::vector<int>{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                local.tm_hour, local.tm_min, local.tm_sec}));
    // A kind other than 1 is refused here even though the buffer is large enough.
    EXPECT_FALSE(channel->getPlayedDateTime(0, 2, reinterpret_cast<char*>(fields), 24, &length));

    const std::string shot = dir.filePath("shot.bmp").toStdString();
    ASSERT_TRUE(channel->capturePicture(0, shot.c_str()));
    const Bmp bmp = readBmp(shot);
    EXPECT_TRUE(bmp.valid);
    EXPECT_EQ(bmp.width, 352);

    const std::string record = dir.filePath("manual.h264").toStdString();
    ASSERT_TRUE(channel->startDataRecord(0, record.c_str(), 0));
    ASSERT_TRUE(channel->stopDataRecord(0));

    EXPECT_TRUE(channel->setColor(0, 70, 64, 64, 64));
    int b = 0, c = 0, s = 0, u = 0;
    ASSERT_TRUE(channel->getColor(0, &b, &c, &s, &u));
    EXPECT_EQ(b, 70);
    EXPECT_TRUE(channel->setDisplayRegion(0, 0, 0, 100, 100, 400, 300, true));
    // Switching the region off is accepted with an empty rectangle.
    EXPECT_TRUE(channel->setDisplayRegion(0, 0, 0, 0, 0, 0, 0, false));
    EXPECT_TRUE(channel->setVolume(0, 0x12345));
    // Only the low 16 bits of the volume come back: 0x12345 becomes 0x2345.
    EXPECT_EQ(channel->getVolume(0), 0x2345);
    EXPECT_FALSE(channel->openSound(0)); // no sound device here
    EXPECT_TRUE(channel->resetBuffers(0));
    EXPECT_TRUE(channel->refreshPlay(0));
    EXPECT_TRUE(channel->stop(0, 0));
    EXPECT_TRUE(channel->closeStream(0));
    EXPECT_FALSE(channel->isOpen());
    EXPECT_FALSE(channel->startDataRecord(0, record.c_str(), 0)); // the port must be open
}

TEST(DecodeChannel, ThirdVendorRecordKeepsLongNamesWhole)
{
    QTemporaryDir dir;
    CDecodeChannel* channel = channelOf(64);
    ChannelCloser closer{channel};
    ASSERT_TRUE(channel->openStream(0, 3, true));
    // Longer than the 256 bytes a short conversion buffer would keep.
    const QString folder = dir.filePath(QString(200, 'a'));
    ASSERT_TRUE(QDir().mkpath(folder));
    const std::string path = (folder + "/" + QString(120, 'b') + ".h264").toStdString();
    ASSERT_TRUE(channel->startDataRecord(0, path.c_str(), 0));
    EXPECT_TRUE(channel->stopDataRecord(0));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(path)));
    // A name of 5000 characters is refused and not cut to fit.
    EXPECT_FALSE(channel->startDataRecord(0, std::string(5000, 'c').c_str(), 0));
}

TEST(DecodeChannel, OnvifStreamHasNoPictureSizeNorRegion)
{
    CDecodeChannel* channel = channelOf(61);
    ChannelCloser closer{channel};
    ASSERT_TRUE(channel->openStream(0, 1, true));
    ASSERT_TRUE(channel->play(0));
    const auto bytes = joinFrames(clip());
    ASSERT_TRUE(channel->inputData(0, bytes.data(), static_cast<int>(bytes.size()), 0));
    // Waits until the last picture has played, so the missing size below can't be put down to a
    // picture that hasn't arrived yet.
    ASSERT_TRUE(waitFor(
        [&] { return channel->getPlayedTime(0) == clip().back().header.captureMs / 1000; }));
    int w = -1, h = -1;
    EXPECT_FALSE(channel->getPictureSize(0, &w, &h));
    EXPECT_EQ(w, -1);
    // The same call with a rectangle is accepted for a type 0 stream.
    EXPECT_FALSE(channel->setDisplayRegion(0, 0, 0, 10, 10, 0, 0, true));
}

// The Dahua player gives its played time only as calendar fields; the channel still answers in
// seconds, which the position of a device playback is computed from.
TEST(DecodeChannel, DahuaStreamTellsThePlayedTimeOfItsPicture)
{
    CDecodeChannel* channel = channelOf(65);
    ChannelCloser closer{channel};
    ASSERT_TRUE(channel->openStream(0, 3, false));
    ASSERT_TRUE(channel->play(0));
    EXPECT_EQ(channel->getPlayedTime(0), 0); // no picture yet
    const auto bytes = joinFrames(clip());
    ASSERT_TRUE(channel->inputData(0, bytes.data(), static_cast<int>(bytes.size()), 0));
    const int64_t last = clip().back().header.captureMs / 1000;
    // Guards the wait below: with an expected time of 0 it would succeed before any picture was
    // played.
    ASSERT_GT(last, 0);
    EXPECT_TRUE(waitFor([&] { return channel->getPlayedTime(0) == last; }))
        << channel->getPlayedTime(0) << " != " << last;
}

TEST(DecodeChannel, DumpFolderBlockedByAFileFails)
{
    QTemporaryDir dir;
    // A plain file stands where the folder would have to be, so the folder can't be made. The
    // channel has no stream open and nothing gets opened, so no closer is needed.
    writeFile(dir.filePath("blocked").toStdString(), {1});
    CDecodeChannel* channel = channelOf(62);
    EXPECT_FALSE(channel->openDumpFile(0, dir.filePath("blocked/dump.h264").toLocal8Bit()));
    EXPECT_FALSE(channel->isDumping());
}

TEST(DecodeChannel, TypeFiveRecordsIntoItsOwnFile)
{
    QTemporaryDir dir;
    CDecodeChannel* channel = channelOf(63);
    ChannelCloser closer{channel};
    ASSERT_TRUE(channel->openStream(0, 5, true));
    const std::string record = dir.filePath("own.dat").toStdString();
    ASSERT_TRUE(channel->startDataRecord(0, record.c_str(), 0));
    // The file is there as soon as recording starts, before any data has been fed.
    EXPECT_TRUE(QFile::exists(QString::fromStdString(record)));
    EXPECT_TRUE(channel->stopDataRecord(0));
    // Recording has already ended, so a second stop has nothing to do and answers false.
    EXPECT_FALSE(channel->stopDataRecord(0));
}

// Atomic because the test polls these while the player may be calling back from another thread.
struct EndCount
{
    std::atomic<int> ends{0};
    std::atomic<int> port{-1};
};

TEST(DecodeChannel, LocalFilePlaysToItsEndCallback)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("local.h264").toStdString();
    writeFile(path, joinFrames(clip()));
    CDecodeChannel* channel = channelOf(260);
    // Lives outside the block that closes the channel, so the pointer given to the callback stays
    // valid until the channel is closed.
    EndCount count;
    {
        ChannelCloser closer{channel};
        ASSERT_TRUE(channel->openFile(0, 0, path.c_str()));
        ASSERT_TRUE(channel->setPlayPos(0, 0.5f));
        ASSERT_TRUE(channel->play(0));
        // The lambda captures nothing, so it converts to a plain function pointer; the counter
        // travels through the user argument instead.
        ASSERT_TRUE(channel->setFileEndCallback(
            0,
            [](int port, void* user) {
                auto* c = static_cast<EndCount*>(user);
                // Stored before the count is raised: once the waiting test sees ends at 1, the
                // port is already set.
                c->port = port;
                ++c->ends;
            },
            &count));
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(channel->fast(0));
        ASSERT_TRUE(waitFor([&] { return count.ends == 1; }));
        EXPECT_EQ(count.port, 260);
        // At the end the position is exactly 1 and the time that of the last frame, although play
        // began from the middle.
        EXPECT_FLOAT_EQ(channel->getPlayPos(0), 1.0f);
        EXPECT_EQ(channel->getPlayedTime(0), clip().back().header.captureMs / 1000);
        // Pausing, stepping and slowing are still accepted after the end has been reported.
        EXPECT_TRUE(channel->pause(0, true));
        EXPECT_TRUE(channel->prevFrame(0));
        EXPECT_TRUE(channel->nextFrame(0));
        EXPECT_TRUE(channel->pause(0, false));
        EXPECT_TRUE(channel->slow(0));
        EXPECT_TRUE(channel->closeSound(0));
        EXPECT_TRUE(channel->stop(0, 0));
        EXPECT_TRUE(channel->closeFile(0));
    }
}

TEST(DecodeChannelManager, TalkPortUndoesItsStepsWithoutSoundDevice)
{
    CDecodeChannelManager* manager = CDecodeChannelManager::instance();
    // Opening the talk port takes several steps, and without a sound device it fails. The check
    // then opens port 499 directly in the library, which works only if the failed attempt let go
    // of it, and closes it again for the calls that follow.
    EXPECT_FALSE(manager->openTalkPort(499, 0));
    // Undone: the port is free again.
    EXPECT_EQ(KINZO_PLAY_OpenStream(499, nullptr, 0, 1024000), 1);
    EXPECT_EQ(KINZO_PLAY_CloseStream(499), 1);
    EXPECT_FALSE(manager->openTalkPort(499, 3));
    EXPECT_FALSE(manager->closeTalkPort(499, 0)); // nothing open
    EXPECT_FALSE(manager->inputTalkData(499, 0, nullptr, 0));
    EXPECT_FALSE(manager->inputTalkData(499, 3, nullptr, 0));
    auto mic = [](const unsigned char*, int, void*) {};
    // Neither type 0 nor type 3 can start a capture here.
    EXPECT_FALSE(manager->startMicCapture(mic, 16, 8000, 640, 0, nullptr, 0));
    EXPECT_FALSE(manager->startMicCapture(mic, 16, 8000, 640, 0, nullptr, 3));
    // Nothing is being captured at this point, yet 0 is answered with true and 1 with false.
    EXPECT_TRUE(manager->stopMicCapture(0));
    EXPECT_FALSE(manager->stopMicCapture(1));
}

TEST(DecodeChannelManager, FrameCreatesChannelsAndBindsWindows)
{
    CFrameParts parts;
    // Fills in the functions through which the frame reaches the decode channels; both are checked
    // before use, since calling an empty std::function would throw.
    installLibraryParts(parts);
    ASSERT_TRUE(parts.createDecodeChannels);
    ASSERT_TRUE(parts.bindDecodeWindow);
    parts.createDecodeChannels(320);
    ASSERT_NE(CDecodeChannelManager::instance()->channel(319), nullptr);
    // The window index is the channel index, so window 12's handle lands on channel 12.
    parts.bindDecodeWindow(12, 0x4400012);
    EXPECT_EQ(CDecodeChannelManager::instance()->channel(12)->displayHandle(), 0x4400012);
    parts.bindDecodeWindow(12, 0); // a null handle leaves the window bound
    EXPECT_EQ(CDecodeChannelManager::instance()->channel(12)->displayHandle(), 0x4400012);
    // Both calls must be ignored without failing: 490 exists but is hidden, and 400 has no channel
    // at all.
    parts.bindDecodeWindow(490, 0x99); // the hidden channel is no window
    parts.bindDecodeWindow(400, 0x99);
    EXPECT_EQ(CDecodeChannelManager::instance()->channel(490)->displayHandle(), 0);
}

} // namespace
