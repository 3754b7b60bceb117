// The dhplay calls over the engine: stream, file with its callbacks, the played-time query and
// the error codes.
#include "clipmaker.h"
#include "deadlockguard.h"
#include "descriptorshortage.h"
#include "dhplay.h"
#include "playertestutil.h"
#include "threadbaseline.h"
#include "waitfor.h"

#include <QTemporaryDir>
#include <atomic>
#include <ctime>
#include <gtest/gtest.h>
#include <iterator>
#include <thread>

namespace {

// Drives the player by port number through its C calls, with short generated clips in place of a
// camera. A port is opened as a stream or a file, played with a window of 0, queried, then stopped
// and closed. Playing goes on behind the calls, so the tests poll with waitFor for the played time
// or for atomics set by callbacks. Two tests look beyond playing: one checks that cleanup ends the
// threads, the other that a lack of descriptors gives an error and no hang.
constexpr int kBuffer = 4096000;

class DhplayTest : public ::testing::Test
{
protected:
    // Files go into a temporary directory that is removed together with the fixture, so names need
    // to be unique only within one test.
    std::string path(const char* name) { return dir.filePath(name).toStdString(); }

    QTemporaryDir dir;
    const std::vector<ClipFrame> clip = makeClip({STREAM_CODEC_H264, 176, 144, 20, 10});
};

TEST_F(DhplayTest, StreamAnswersPlayedTimeAsLocalDateAndTime)
{
    ASSERT_EQ(DHPLAY_SetStreamOpenMode(30, DHPLAY_STREAM_REALTIME), 1);
    ASSERT_EQ(DHPLAY_OpenStream(30, nullptr, 0, kBuffer), 1);
    ASSERT_EQ(DHPLAY_Play(30, 0), 1);
    int fields[6] = {};
    int length = 0;
    // The port is playing but has had no data, so there is no played time to give, and the error
    // says so.
    EXPECT_EQ(DHPLAY_QueryInfo(30, DHPLAY_QUERY_PLAYED_TIME, reinterpret_cast<char*>(fields),
                               sizeof fields, &length),
              0);
    EXPECT_EQ(DHPLAY_GetLastError(30), DHPLAY_ERR_NO_PICTURE);

    const auto bytes = joinFrames(clip);
    ASSERT_EQ(DHPLAY_InputData(30, bytes.data(), static_cast<int>(bytes.size())), 1);
    int w = 0, h = 0;
    ASSERT_TRUE(waitFor([&] { return DHPLAY_GetPictureSize(30, &w, &h) == 1; }));
    EXPECT_EQ(w, 176);
    EXPECT_EQ(h, 144);

    // A picture size is known from the first picture on, while the clip is still playing. This
    // waits until the seconds field matches the last frame; only then can the whole date be
    // compared.
    ASSERT_TRUE(waitFor([&] {
        return DHPLAY_QueryInfo(30, DHPLAY_QUERY_PLAYED_TIME, reinterpret_cast<char*>(fields),
                                sizeof fields, &length) == 1 &&
               fields[5] == [&] {
                   const time_t t = clip.back().header.captureMs / 1000;
                   tm local{};
                   localtime_r(&t, &local);
                   return local.tm_sec;
               }();
    }));
    // Six integers of four bytes each.
    EXPECT_EQ(length, 24);
    const time_t t = clip.back().header.captureMs / 1000;
    tm local{};
    localtime_r(&t, &local);
    EXPECT_EQ((std::vector<int>(fields, fields + 6)),
              (std::vector<int>{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                local.tm_hour, local.tm_min, local.tm_sec}));
    // Reset so that the 24 found after the failed call was surely written by it. A buffer one byte
    // short is refused, yet the caller learns the size needed.
    length = 0;
    EXPECT_EQ(DHPLAY_QueryInfo(30, DHPLAY_QUERY_PLAYED_TIME, reinterpret_cast<char*>(fields), 23,
                               &length),
              0);
    EXPECT_EQ(length, 24);
    EXPECT_EQ(DHPLAY_QueryInfo(30, 2, reinterpret_cast<char*>(fields), 24, &length), 0);

    EXPECT_EQ(DHPLAY_Snapshot(30, path("d.bmp").c_str()), 1);
    EXPECT_TRUE(readBmp(path("d.bmp")).valid);
    EXPECT_EQ(DHPLAY_PlaySound(30), 0);
    EXPECT_EQ(DHPLAY_GetLastError(30), DHPLAY_ERR_NO_AUDIO);
    EXPECT_EQ(DHPLAY_Stop(30), 1);
    EXPECT_EQ(DHPLAY_CloseStream(30), 1);
}

TEST_F(DhplayTest, FilePlaysToItsEndWithCallbacks)
{
    writeFile(path("f.h264"), joinFrames(clip));
    struct Calls
    {
        // Starts at -1, a value the test does not expect from the callback, so a callback that
        // never ran is noticed.
        std::atomic<int> indexed{-1};
        std::atomic<int> ended{0};
    } calls;
    ASSERT_EQ(
        DHPLAY_SetFileRefCallBack(
            31, [](int, int indexed, void* user) { static_cast<Calls*>(user)->indexed = indexed; },
            &calls),
        1);
    ASSERT_EQ(DHPLAY_OpenFile(31, path("f.h264").c_str()), 1);
    // Read without waiting: the index callback has to be done when the open returns, which is why
    // it was registered before the file was opened.
    EXPECT_EQ(calls.indexed, 1);
    ASSERT_EQ(DHPLAY_SetFileEndCallback(
                  31, [](int, void* user) { ++static_cast<Calls*>(user)->ended; }, &calls),
              1);
    // Two steps up in speed shorten the wait for the end of the file.
    ASSERT_EQ(DHPLAY_Fast(31), 1);
    ASSERT_EQ(DHPLAY_Fast(31), 1);
    ASSERT_EQ(DHPLAY_Play(31, 0), 1);
    ASSERT_TRUE(waitFor([&] { return calls.ended == 1; }));
    EXPECT_FLOAT_EQ(DHPLAY_GetPlayPos(31), 1.0f);
    EXPECT_EQ(DHPLAY_OneByOneBack(31), 1);
    EXPECT_EQ(DHPLAY_Slow(31), 1);
    EXPECT_EQ(DHPLAY_Pause(31, 1), 1);
    EXPECT_EQ(DHPLAY_Stop(31), 1);
    EXPECT_EQ(DHPLAY_CloseFile(31), 1);
    EXPECT_EQ(DHPLAY_CloseFile(31), 0);
}

TEST_F(DhplayTest, CleanupEndsTheCallbackThreadAndTheNextCallbackStartsIt)
{
    writeFile(path("c.h264"), joinFrames(clip));
    // Taken before the first play, so that threads started by playing count as extra and must be
    // gone after the cleanup.
    const ThreadBaseline threads;
    std::atomic<int> ended{0};
    ASSERT_EQ(DHPLAY_OpenFile(32, path("c.h264").c_str()), 1);
    ASSERT_EQ(DHPLAY_SetFileEndCallback(
                  32, [](int, void* user) { ++*static_cast<std::atomic<int>*>(user); }, &ended),
              1);
    // The file stays open and its end callback registered across the cleanup. The counter must
    // reach 1 and then 2, so the second round passes only if callbacks work again afterwards.
    for (int round = 1; round <= 2; ++round) {
        ASSERT_EQ(DHPLAY_Play(32, 0), 1);
        ASSERT_TRUE(waitFor([&] { return ended == round; }));
        EXPECT_EQ(DHPLAY_Stop(32), 1);
        EXPECT_EQ(DHPLAY_Cleanup(), 1);
        EXPECT_TRUE(threads.ended());
    }
    EXPECT_EQ(DHPLAY_CloseFile(32), 1);
}

// The process out of descriptors: the play fails with the error that says so, and the stop and
// the close that follow return. With descriptors back the file plays to its end.
TEST_F(DhplayTest, PlayOutOfDescriptorsFailsAndWaitsForNothing)
{
    const DeadlockGuard guard("the end of a port played without descriptors", 30000);
    writeFile(path("d.h264"), joinFrames(clip));
    // A port never played in this process: it holds no descriptor yet.
    static int nextPort = 400;
    const int port = nextPort++;
    ASSERT_EQ(DHPLAY_OpenFile(port, path("d.h264").c_str()), 1);
    int played, error, stopped, closed;
    {
        // Checked once it is over: reporting a failure needs descriptors too.
        const DescriptorShortage shortage;
        played = DHPLAY_Play(port, 0);
        error = DHPLAY_GetLastError(port);
        stopped = DHPLAY_Stop(port);
        closed = DHPLAY_CloseFile(port);
    }
    EXPECT_EQ(played, 0);
    EXPECT_EQ(error, DHPLAY_ERR_RESOURCES);
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(closed, 1);
    std::atomic<int> ended{0};
    // Opens the same port once more: the failed play must not have left anything behind that keeps
    // it from playing to the end.
    ASSERT_EQ(DHPLAY_OpenFile(port, path("d.h264").c_str()), 1);
    ASSERT_EQ(DHPLAY_SetFileEndCallback(
                  port, [](int, void* user) { ++*static_cast<std::atomic<int>*>(user); }, &ended),
              1);
    ASSERT_EQ(DHPLAY_Play(port, 0), 1);
    EXPECT_TRUE(waitFor([&] { return ended == 1; }));
    EXPECT_EQ(DHPLAY_CloseFile(port), 1);
}

} // namespace
