// The players' callback thread ends with the library and comes back for the next file played.
#include "callbacklog.h"
#include "clipmaker.h"
#include "kinzo.h"
#include "ovkclient.h"
#include "threadbaseline.h"
#include "waitfor.h"

#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

constexpr int kPort = 30;

// Plays the file to its end through the player layer and waits for its end callback.
void playToEnd(const std::string& file, std::atomic<int>& ended)
{
    const int before = ended;
    ASSERT_EQ(KINZO_PLAY_OpenFile(kPort, file.c_str()), 1);
    ASSERT_EQ(KINZO_PLAY_SetFileEndCallback(
                  kPort, [](int, void* user) { ++*static_cast<std::atomic<int>*>(user); }, &ended),
              1);
    ASSERT_EQ(KINZO_PLAY_Play(kPort, 0), 1);
    EXPECT_TRUE(waitFor([&] { return ended == before + 1; }));
    EXPECT_EQ(KINZO_PLAY_Stop(kPort), 1);
    EXPECT_EQ(KINZO_PLAY_CloseFile(kPort), 1);
}

TEST(PlayerThreads, CallbackThreadEndsAtUnInitAndServesTheNextStart)
{
    QTemporaryDir dir;
    const std::string file = dir.filePath(QStringLiteral("clip.h264")).toStdString();
    writeFile(file, joinFrames(makeClip({STREAM_CODEC_H264, 352, 288, 10, 5})));
    const ThreadBaseline threads;
    std::atomic<int> ended{0};
    for (int round = 1; round <= 2; ++round) {
        ASSERT_EQ(OVK_Client_Init(0, nullptr, 0), 0);
        playToEnd(file, ended);
        EXPECT_EQ(ended, round);
        EXPECT_EQ(OVK_Client_UnInit(), 0);
        // A joined thread may take a moment to leave the task list.
        EXPECT_TRUE(threads.ended());
    }
}

} // namespace
