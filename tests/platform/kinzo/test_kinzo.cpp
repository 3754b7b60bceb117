// The Kinzo calls over the engine: streams, files with their callbacks, pictures, zoom, colour,
// data record, the talk-port calls and the error codes.
#include "clipmaker.h"
#include "deadlockguard.h"
#include "descriptorshortage.h"
#include "kinzo.h"
#include "playertestutil.h"
#include "waitfor.h"

#include <QTemporaryDir>
#include <atomic>
#include <cstdint>
#include <gtest/gtest.h>

namespace {

// Exercises the player's C calls by port number: live streams, recorded files, sound, the
// microphone and refused arguments. Most playing tests feed a generated clip and then wait until
// the played time or a callback counter reaches the expected value, since playing runs on after
// the calls return. The recording test joins both ways of playing, writing a stream to disk on one
// port and playing that file on another. Each test uses port numbers of its own, because ports
// belong to the process and not to the fixture.
constexpr int kBuffer = 7680000;

class KinzoTest : public ::testing::Test
{
protected:
    std::string path(const char* name) { return dir.filePath(name).toStdString(); }

    // Opens a live stream on the port, plays it without a window and feeds the clip.
    void playStream(int port, const std::vector<ClipFrame>& clip)
    {
        const unsigned char header = 0;
        ASSERT_EQ(KINZO_PLAY_OpenStream(port, &header, 1, kBuffer), 1);
        ASSERT_EQ(KINZO_PLAY_SetStreamOpenMode(port, KINZO_STREAM_REALTIME), 1);
        ASSERT_EQ(KINZO_PLAY_Play(port, 0), 1);
        if (clip.empty())
            return;
        const auto bytes = joinFrames(clip);
        ASSERT_EQ(KINZO_PLAY_InputData(port, bytes.data(), static_cast<int>(bytes.size())), 1);
        // The player answers in whole seconds while frames carry milliseconds, so the division
        // cuts the remainder. The wait can thus end on an earlier frame of the same second.
        ASSERT_TRUE(waitFor([&] {
            return KINZO_PLAY_GetPlayedAbsTime(port) == clip.back().header.captureMs / 1000;
        }));
    }

    QTemporaryDir dir;
    const std::vector<ClipFrame> clip = makeClip({STREAM_CODEC_H264, 352, 288, 30, 10});
};

TEST_F(KinzoTest, StreamGivesPictureSizeSnapshotAndPlayedTime)
{
    playStream(20, clip);
    int w = 0, h = 0;
    EXPECT_EQ(KINZO_PLAY_GetPictureSize(20, &w, &h), 1);
    EXPECT_EQ(w, 352);
    EXPECT_EQ(h, 288);
    EXPECT_EQ(KINZO_PLAY_Snapshot(20, path("a.bmp").c_str(), 0), 1);
    const Bmp bmp = readBmp(path("a.bmp"));
    EXPECT_TRUE(bmp.valid);
    EXPECT_EQ(bmp.width, 352);
    // The last argument selects the format: 0 wrote a bitmap above, 1 is refused as a bad
    // parameter whatever the file is called.
    EXPECT_EQ(KINZO_PLAY_Snapshot(20, path("b.jpg").c_str(), 1), 0);
    EXPECT_EQ(KINZO_PLAY_GetLastError(20), KINZO_ERR_PARAMETER);

    // The same call switches the zoom on with a rectangle and off with a null one. Region 1 is
    // refused even with a valid rectangle.
    const KINZO_RECT zoom{0, 0, 100, 100};
    EXPECT_EQ(KINZO_PLAY_SetDisplayRegion(20, 0, &zoom, 0, 1), 1);
    EXPECT_EQ(KINZO_PLAY_SetDisplayRegion(20, 0, nullptr, 0, 0), 1);
    EXPECT_EQ(KINZO_PLAY_SetDisplayRegion(20, 1, &zoom, 0, 1), 0);

    // Four different values, so that a getter returning them in the wrong order is caught.
    EXPECT_EQ(KINZO_PLAY_SetColor(20, 0, 70, 60, 50, 40), 1);
    int b = 0, c = 0, s = 0, u = 0;
    EXPECT_EQ(KINZO_PLAY_GetColor(20, 0, &b, &c, &s, &u), 1);
    EXPECT_EQ((std::vector<int>{b, c, s, u}), (std::vector<int>{70, 60, 50, 40}));

    EXPECT_EQ(KINZO_PLAY_ResetBuffer(20, KINZO_BUF_VIDEO_RENDER), 1);
    EXPECT_EQ(KINZO_PLAY_ResetBuffer(20, KINZO_BUF_VIDEO_SRC), 1);
    EXPECT_EQ(KINZO_PLAY_RefreshPlay(20), 1);
    EXPECT_EQ(KINZO_PLAY_Stop(20), 1);
    EXPECT_EQ(KINZO_PLAY_CloseStream(20), 1);
    // The port is closed already, so the second close fails as a call out of order.
    EXPECT_EQ(KINZO_PLAY_CloseStream(20), 0);
    EXPECT_EQ(KINZO_PLAY_GetLastError(20), KINZO_ERR_ORDER);
}

// The callbacks may run on a thread other than the test's, so the fields are atomic. The port
// starts at -1, which no test uses, to show a callback that never came.
struct Calls
{
    std::atomic<int> indexed{0};
    std::atomic<int> ended{0};
    std::atomic<int> endPort{-1};
};

TEST_F(KinzoTest, RecordedFilePlaysWithItsCallbacks)
{
    const std::string record = path("rec.h264");
    // Started without data so that the recording is running before the first frame arrives;
    // otherwise the file would miss the beginning of the clip.
    playStream(21, {});
    ASSERT_EQ(KINZO_PLAY_StartDataRecord(21, record.c_str(), 7), 1);
    const auto bytes = joinFrames(clip);
    ASSERT_EQ(KINZO_PLAY_InputData(21, bytes.data(), static_cast<int>(bytes.size())), 1);
    // Ends the recording before the file is opened on the other port, so that the player does not
    // read a file still being written.
    ASSERT_EQ(KINZO_PLAY_StopDataRecord(21), 1);
    ASSERT_EQ(KINZO_PLAY_CloseStream(21), 1);

    Calls calls;
    ASSERT_EQ(KINZO_PLAY_SetFileRefCallBack(
                  22, [](int, void* user) { ++static_cast<Calls*>(user)->indexed; }, &calls),
              1);
    ASSERT_EQ(KINZO_PLAY_OpenFile(22, record.c_str()), 1);
    // Exactly one call, made by the time the open has returned. The callback was set on a port
    // that had no file yet.
    EXPECT_EQ(calls.indexed, 1);
    ASSERT_EQ(KINZO_PLAY_SetFileEndCallback(
                  22,
                  [](int port, void* user) {
                      auto* c = static_cast<Calls*>(user);
                      // The port is stored before the counter goes up. The test waits for the
                      // counter, so the port is sure to be there when it is read.
                      c->endPort = port;
                      ++c->ended;
                  },
                  &calls),
              1);
    // Four steps up are accepted and the fifth is refused, which marks the highest speed.
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(KINZO_PLAY_Fast(22), 1);
    EXPECT_EQ(KINZO_PLAY_Fast(22), 0);
    ASSERT_EQ(KINZO_PLAY_Play(22, 0), 1);
    ASSERT_TRUE(waitFor([&] { return calls.ended == 1; }));
    EXPECT_EQ(calls.endPort, 22);
    EXPECT_FLOAT_EQ(KINZO_PLAY_GetPlayPos(22), 1.0f);
    EXPECT_EQ(KINZO_PLAY_GetPlayedAbsTime(22), clip.back().header.captureMs / 1000);
    // Seeking must still work after the end was reached. The played time falling back to the first
    // frame proves that a picture was really shown from there.
    ASSERT_EQ(KINZO_PLAY_SetPlayPos(22, 0.0f), 1);
    ASSERT_TRUE(waitFor(
        [&] { return KINZO_PLAY_GetPlayedAbsTime(22) == clip.front().header.captureMs / 1000; }));
    EXPECT_EQ(KINZO_PLAY_Pause(22, 1), 1);
    EXPECT_EQ(KINZO_PLAY_OneByOne(22), 1);
    EXPECT_EQ(KINZO_PLAY_Stop(22), 1);
    EXPECT_EQ(KINZO_PLAY_CloseFile(22), 1);
}

TEST_F(KinzoTest, TalkPortAndMicrophoneFailWithoutSoundDevice)
{
    ASSERT_EQ(KINZO_PLAY_OpenStream(499, nullptr, 0, 1024000), 1);
    EXPECT_EQ(KINZO_PLAY_SetStreamOpenMode(499, KINZO_STREAM_REALTIME), 1);
    EXPECT_EQ(KINZO_PLAY_SetStartFrames(499, 6), 1);
    EXPECT_EQ(KINZO_PLAY_Play(499, 0), 1);
    EXPECT_EQ(KINZO_PLAY_PlaySound(499), 0);
    EXPECT_EQ(KINZO_PLAY_GetLastError(499), KINZO_ERR_NO_AUDIO);
    // Stopping sound that never started succeeds, and so does stopping the microphone below;
    // callers need not remember whether the start worked.
    EXPECT_EQ(KINZO_PLAY_StopSound(), 1);
    // The volume is kept for the port and can be read back even though its sound could not be
    // started.
    EXPECT_EQ(KINZO_PLAY_SetVolume(499, 40000), 1);
    EXPECT_EQ(KINZO_PLAY_GetVolume(499), 40000);
    EXPECT_EQ(
        KINZO_PLAY_StartMicCapture([](const unsigned char*, int, void*) {}, 16, 8000, 640, nullptr),
        0);
    EXPECT_EQ(KINZO_PLAY_StopMicCapture(), 1);
    EXPECT_EQ(KINZO_PLAY_Stop(499), 1);
    EXPECT_EQ(KINZO_PLAY_CloseStream(499), 1);
}

TEST_F(KinzoTest, PlaybackStreamPlaysOnOverCaptureTimesFarApart)
{
    std::vector<ClipFrame> frames(clip.begin(), clip.begin() + 5);
    // The distance between the two extremes does not fit into int64_t, and taken literally it
    // would mean an endless wait between frames. The player has to get past these jumps and reach
    // the last frame, whose 1700000000000 ms are read back as 1700000000 s.
    const int64_t times[] = {INT64_MAX, INT64_MIN, INT64_MAX, INT64_MIN, 1700000000000};
    for (size_t i = 0; i < frames.size(); ++i)
        frames[i].header.captureMs = times[i];
    // The mode is set before the open here and after it in playStream; both orders are accepted.
    ASSERT_EQ(KINZO_PLAY_SetStreamOpenMode(24, KINZO_STREAM_FILE), 1);
    ASSERT_EQ(KINZO_PLAY_OpenStream(24, nullptr, 0, kBuffer), 1);
    ASSERT_EQ(KINZO_PLAY_Play(24, 0), 1);
    const auto bytes = joinFrames(frames);
    ASSERT_EQ(KINZO_PLAY_InputData(24, bytes.data(), static_cast<int>(bytes.size())), 1);
    EXPECT_TRUE(waitFor([&] { return KINZO_PLAY_GetPlayedAbsTime(24) == 1700000000; }, 10000));
    EXPECT_EQ(KINZO_PLAY_Stop(24), 1);
    EXPECT_EQ(KINZO_PLAY_CloseStream(24), 1);
}

// The "null" capture device never blocks; blocks still come at the microphone's real pace.
TEST_F(KinzoTest, MicrophoneKeepsRealTimeOnDeviceThatNeverBlocks)
{
    ASSERT_EQ(KINZO_PLAY_SetAudioDevice("null", "null"), 1);
    MicLog blocks;
    // The result is only stored for now. Capture must be stopped and the device setting put back
    // before an ASSERT can leave the test, or later blocks would reach a log that no longer
    // exists.
    const int started = KINZO_PLAY_StartMicCapture(
        [](const unsigned char*, int length, void* user) {
            static_cast<MicLog*>(user)->add(static_cast<size_t>(length));
        },
        16, 8000, 640, &blocks);
    // More than 50 blocks are needed because the rate is measured from block 0 to block 50.
    const bool enough = started == 1 && waitFor([&] { return blocks.count() > 50; }, 20000);
    EXPECT_EQ(KINZO_PLAY_StopMicCapture(), 1);
    KINZO_PLAY_SetAudioDevice(nullptr, nullptr);
    ASSERT_EQ(started, 1);
    ASSERT_TRUE(enough);
    // 640 bytes of 16-bit samples are 320 samples, so 8000 samples a second make 25 blocks a
    // second. The limits of half and double allow 12.5 to 50, wide enough for a busy machine but
    // far below a device read without pause.
    const double realTime = 8000.0 / 320.0;
    EXPECT_LT(blocks.rate(0, 50), realTime * 2);
    EXPECT_GT(blocks.rate(0, 50), realTime / 2);
    EXPECT_TRUE(blocks.allOfSize(640));
}

TEST_F(KinzoTest, BadArgumentsAreRefused)
{
    // 512 lies outside the range of ports, while 499 is accepted in the talk-port test.
    EXPECT_EQ(KINZO_PLAY_OpenStream(512, nullptr, 0, kBuffer), 0);
    EXPECT_EQ(KINZO_PLAY_GetLastError(512), KINZO_ERR_PORT);
    // A null header is fine with length 0, as other tests show, but not with a length of 1.
    EXPECT_EQ(KINZO_PLAY_OpenStream(23, nullptr, 1, kBuffer), 0);
    EXPECT_EQ(KINZO_PLAY_GetLastError(23), KINZO_ERR_PARAMETER);
    EXPECT_EQ(KINZO_PLAY_OpenStream(23, nullptr, 0, -5), 0);
    EXPECT_EQ(KINZO_PLAY_InputData(23, nullptr, 10), 0);
    EXPECT_EQ(KINZO_PLAY_OpenFile(23, path("missing").c_str()), 0);
    EXPECT_EQ(KINZO_PLAY_GetLastError(23), KINZO_ERR_OPEN_FILE);
    EXPECT_EQ(KINZO_PLAY_SetStreamOpenMode(23, 2), 0);
    int w = 0;
    EXPECT_EQ(KINZO_PLAY_GetPictureSize(23, &w, nullptr), 0);
}

// The process out of descriptors: the play fails with the error that says so, and the stop and
// the close that follow return. With descriptors back the stream plays.
TEST_F(KinzoTest, PlayOutOfDescriptorsFailsAndWaitsForNothing)
{
    const DeadlockGuard guard("the end of a port played without descriptors", 30000);
    const unsigned char header = 0;
    // A port never played in this process: it holds no descriptor yet.
    static int nextPort = 400;
    const int port = nextPort++;
    ASSERT_EQ(KINZO_PLAY_OpenStream(port, &header, 1, kBuffer), 1);
    int played, error, stopped, closed;
    {
        // Checked once it is over: reporting a failure needs descriptors too.
        const DescriptorShortage shortage;
        played = KINZO_PLAY_Play(port, 0);
        error = KINZO_PLAY_GetLastError(port);
        stopped = KINZO_PLAY_Stop(port);
        closed = KINZO_PLAY_CloseStream(port);
    }
    EXPECT_EQ(played, 0);
    EXPECT_EQ(error, KINZO_ERR_RESOURCES);
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(closed, 1);
    // The same port is opened again and must play the clip to its last second. It is then closed
    // without a stop, which the player accepts.
    playStream(port, clip);
    EXPECT_EQ(KINZO_PLAY_CloseStream(port), 1);
}

} // namespace
