// The engine without a display: stream and file decoding, data record, pacing, seeking,
// stepping, pictures, damaged input and the sound calls of a machine without sound devices.
#include "clipmaker.h"
#include "deadlockguard.h"
#include "descriptorshortage.h"
#include "playerengine.h"
#include "playertestutil.h"
#include "threadstate.h"
#include "waitfor.h"

#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <random>
#include <set>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace playerengine;

namespace {

constexpr size_t kBuffer = 4 * 1024 * 1024;

const std::vector<ClipFrame>& h264Clip()
{
    static const auto clip = makeClip({STREAM_CODEC_H264, 352, 288, 50, 10});
    return clip;
}

std::set<int64_t> capturesOf(const std::vector<ClipFrame>& clip, int from, int to)
{
    std::set<int64_t> out;
    for (int i = from; i < to; ++i)
        out.insert(clip[i].header.captureMs);
    return out;
}

// Closes a port whose callbacks use the test's local state before that state goes.
struct PortCloser
{
    PlayerEngine& engine;
    int port;
    ~PortCloser()
    {
        engine.closeFile(port);
        engine.closeStream(port);
    }
};

// Holds the first thread that enters it until the test lets go: what the other threads do
// meanwhile is the test's to see.
class Hold
{
public:
    ~Hold() { letGo(); }

    void enter()
    {
        if (m_entered.exchange(true))
            return;
        m_holding = true;
        m_goOn.wait();
        m_holding = false;
    }
    bool holding() const { return m_holding; }
    void letGo()
    {
        if (!m_letGo.exchange(true))
            m_release.set_value();
    }

private:
    std::atomic<bool> m_entered{false};
    std::atomic<bool> m_holding{false};
    std::atomic<bool> m_letGo{false};
    std::promise<void> m_release;
    std::shared_future<void> m_goOn = m_release.get_future().share();
};

// A call made on a thread of its own, which tells its thread's id.
template <typename Result> struct Caller
{
    template <typename Call>
    explicit Caller(Call call)
        : result(std::async(std::launch::async, [this, call] {
              tid = gettid();
              return call();
          }))
    {}

    bool returned() const
    {
        return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }
    // Returned, or asleep on whatever it waits for.
    bool returnedOrSleeping() const
    {
        return waitFor([this] { return returned() || (tid != 0 && threadSleeps(tid)); });
    }
    bool sleeping() const
    {
        return waitFor([this] { return tid != 0 && threadSleeps(tid); });
    }

    std::atomic<pid_t> tid{0};
    std::future<Result> result;
};

class PlayerEngineTest : public ::testing::Test
{
protected:
    std::string path(const char* name) { return dir.filePath(name).toStdString(); }

    void feed(int port, const std::vector<uint8_t>& bytes, size_t piece = 1500)
    {
        for (size_t at = 0; at < bytes.size(); at += piece)
            ASSERT_TRUE(
                engine.inputData(port, bytes.data() + at, std::min(piece, bytes.size() - at)));
    }

    // Writes the clip to a file and opens it on the port.
    void openClipFile(int port, const std::vector<ClipFrame>& clip, const char* name = "clip.h264")
    {
        writeFile(path(name), joinFrames(clip));
        ASSERT_TRUE(engine.openFile(port, path(name).c_str()));
    }

    FrameLog shown; // outlives the engine, whose threads report into it
    QTemporaryDir dir;
    PlayerEngine engine;
};

struct CodecCase
{
    const char* name;
    int codec;
};

class PlayerEngineCodecTest : public PlayerEngineTest,
                              public ::testing::WithParamInterface<CodecCase>
{};

TEST_P(PlayerEngineCodecTest, DecodesStreamWithoutWindow)
{
    const auto clip = GetParam().codec == STREAM_CODEC_H264
                          ? h264Clip()
                          : makeClip({STREAM_CODEC_H265, 352, 288, 20, 10});
    ASSERT_TRUE(engine.openStream(0, kBuffer));
    engine.setFrameCallback(0, shown.callback());
    ASSERT_TRUE(engine.play(0, 0));
    feed(0, joinFrames(clip));

    ASSERT_TRUE(waitFor([&] { return shown.count() == clip.size(); }));
    std::vector<int64_t> expected;
    for (const auto& f : clip)
        expected.push_back(f.header.captureMs);
    EXPECT_EQ(shown.captures(), expected);
    int w = 0, h = 0;
    ASSERT_TRUE(engine.pictureSize(0, &w, &h));
    EXPECT_EQ(w, 352);
    EXPECT_EQ(h, 288);
    EXPECT_EQ(engine.playedTimeMs(0), clip.back().header.captureMs);
    EXPECT_EQ(engine.stats(0).framesDrawn, 0);
    EXPECT_TRUE(engine.closeStream(0));
}

INSTANTIATE_TEST_SUITE_P(Codecs, PlayerEngineCodecTest,
                         ::testing::Values(CodecCase{"H264", STREAM_CODEC_H264},
                                           CodecCase{"H265", STREAM_CODEC_H265}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FeederCase
{
    const char* name;
    int mode;
    bool feederPlays; // pictures may be played by the thread that brings them
};

class PlayerEngineFeederTest : public PlayerEngineTest,
                               public ::testing::WithParamInterface<FeederCase>
{};

// A live stream's pictures are due as they arrive: the thread that brings one plays it while
// the port's worker is idle. Paced streams stay with the worker. Either way every picture shows.
TEST_P(PlayerEngineFeederTest, WhoPlaysAPictureFollowsTheStreamMode)
{
    const auto& clip = h264Clip();
    const int port = 21;
    ASSERT_TRUE(engine.setStreamMode(port, GetParam().mode));
    ASSERT_TRUE(engine.openStream(port, kBuffer));
    std::mutex mutex;
    std::vector<int64_t> captures;
    std::vector<std::thread::id> players;
    PortCloser closer{engine, port};
    engine.setFrameCallback(port, [&](int, const FrameInfo& frame) {
        std::lock_guard lock(mutex);
        captures.push_back(frame.captureMs);
        players.push_back(std::this_thread::get_id());
    });
    auto shown = [&] {
        std::lock_guard lock(mutex);
        return captures.size();
    };
    ASSERT_TRUE(engine.play(port, 0));
    for (size_t i = 0; i < clip.size(); ++i) {
        feed(port, joinFrames({clip[i]}));
        ASSERT_TRUE(waitFor([&] { return shown() == i + 1; })) << "picture " << i;
    }

    std::lock_guard lock(mutex);
    std::vector<int64_t> expected;
    for (const auto& f : clip)
        expected.push_back(f.header.captureMs);
    EXPECT_EQ(captures, expected);
    const auto byFeeder = std::count(players.begin(), players.end(), std::this_thread::get_id());
    if (GetParam().feederPlays)
        EXPECT_GT(byFeeder, 0);
    else
        EXPECT_EQ(byFeeder, 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, PlayerEngineFeederTest,
                         ::testing::Values(FeederCase{"Live", STREAM_REALTIME, true},
                                           FeederCase{"Paced", STREAM_FILE, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerEngineTest, RecordedStreamPlaysBackFrameForFrame)
{
    const auto& clip = h264Clip();
    const std::string record = path("record.h264");
    ASSERT_TRUE(engine.openStream(1, kBuffer));
    ASSERT_TRUE(engine.play(1, 0));
    ASSERT_TRUE(engine.startDataRecord(1, record.c_str()));
    // The record starts at a key frame: the delta frames in front of it stay out.
    feed(1, joinFrames({clip.begin() + 5, clip.end()}));
    ASSERT_TRUE(waitFor([&] { return engine.stats(1).framesQueued == 45; }));
    ASSERT_TRUE(engine.stopDataRecord(1));
    ASSERT_TRUE(engine.closeStream(1));

    std::mutex endMutex;
    std::vector<int64_t> ends; // played time when each end arrived
    ASSERT_TRUE(engine.openFile(2, record.c_str()));
    engine.setFrameCallback(2, shown.callback());
    engine.setEndCallback(2, [&](int port) {
        std::lock_guard lock(endMutex);
        ends.push_back(engine.playedTimeMs(port));
    });
    PortCloser closer{engine, 2};
    auto endCount = [&] {
        std::lock_guard lock(endMutex);
        return ends.size();
    };
    ASSERT_TRUE(engine.fast(2));
    ASSERT_TRUE(engine.fast(2));
    ASSERT_TRUE(engine.play(2, 0));
    ASSERT_TRUE(waitFor([&] { return endCount() == 1; }));
    EXPECT_EQ(shown.captures().size(), 40u);
    const auto recorded = capturesOf(clip, 10, 50);
    EXPECT_EQ(shown.captures(), std::vector<int64_t>(recorded.begin(), recorded.end()));
    EXPECT_FLOAT_EQ(engine.position(2), 1.0f);

    // Nudged at its end the port stays there; played again it reports one more end.
    ASSERT_TRUE(engine.refresh(2));
    ASSERT_TRUE(engine.play(2, 0));
    ASSERT_TRUE(engine.stop(2));
    shown.clear();
    ASSERT_TRUE(engine.play(2, 0));
    ASSERT_TRUE(waitFor([&] { return endCount() >= 2; }));
    EXPECT_EQ(shown.count(), 40u);
    std::lock_guard lock(endMutex);
    EXPECT_EQ(ends,
              (std::vector<int64_t>{clip.back().header.captureMs, clip.back().header.captureMs}));
}

TEST_F(PlayerEngineTest, FilePlaysAtCaptureTimeAndPauseStopsPlayedTime)
{
    const auto& clip = h264Clip();
    openClipFile(3, clip);
    // Paused while the port shows the sixth frame, from the port's own thread: no frame is on
    // its way then, so the sixth stays the last shown.
    std::atomic<bool> paused{false};
    const auto record = shown.callback();
    engine.setFrameCallback(3, [&](int port, const FrameInfo& frame) {
        record(port, frame);
        if (frame.captureMs == clip[5].header.captureMs)
            paused = engine.pause(3, true);
    });
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(engine.play(3, 0));
    ASSERT_TRUE(waitFor([&] { return paused.load(); }));
    // Six frames 40 ms apart are not shown before their time: a floor, which a busy machine only
    // raises.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(190));
    EXPECT_EQ(shown.count(), 6u);
    EXPECT_EQ(shown.captures()[5], clip[5].header.captureMs);

    // From the pause on the played time stands still.
    const int64_t frozen = clip[5].header.captureMs;
    EXPECT_EQ(engine.playedTimeMs(3), frozen);
    EXPECT_FALSE(waitFor([&] { return engine.playedTimeMs(3) != frozen; }, 300));
    EXPECT_EQ(shown.lastCapture(), frozen);
    ASSERT_TRUE(engine.pause(3, false));
    EXPECT_TRUE(waitFor([&] { return engine.playedTimeMs(3) > frozen; }));
}

TEST_F(PlayerEngineTest, FastAndSlowChangeTheRate)
{
    // Three ports play the same file side by side: normal, two steps faster, two slower.
    const auto clip = makeClip({STREAM_CODEC_H264, 176, 144, 150, 25});
    writeFile(path("rate.h264"), joinFrames(clip));
    FrameLog normal, fast, slow;
    PortCloser closers[] = {{engine, 15}, {engine, 16}, {engine, 17}};
    for (auto [port, log] : {std::pair{15, &normal}, std::pair{16, &fast}, std::pair{17, &slow}}) {
        ASSERT_TRUE(engine.openFile(port, path("rate.h264").c_str()));
        engine.setFrameCallback(port, log->callback());
    }
    ASSERT_TRUE(engine.fast(16));
    ASSERT_TRUE(engine.fast(16));
    EXPECT_EQ(engine.speedLevel(16), 2);
    ASSERT_TRUE(engine.slow(17));
    ASSERT_TRUE(engine.slow(17));
    const auto started = std::chrono::steady_clock::now();
    for (int port : {15, 16, 17})
        ASSERT_TRUE(engine.play(port, 0));
    // Four times the pace: the fast port gets well ahead of the normal one. A busy machine only
    // delays a port, so this is waited for rather than looked at once.
    ASSERT_TRUE(waitFor([&] {
        const size_t shownNormally = normal.count();
        return shownNormally >= 20 && fast.count() >= 2 * shownNormally;
    }));
    // A quarter of the pace: never more than a frame every 160 ms, however late the port runs.
    const size_t shownSlowly = slow.count();
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started);
    EXPECT_LE(shownSlowly, size_t(2 + elapsed.count() / 160)) << elapsed.count() << " ms";

    for (int i = 0; i < 5; ++i)
        engine.slow(17);
    EXPECT_EQ(engine.speedLevel(17), -4); // the slowest step holds
    EXPECT_FALSE(engine.slow(17));
}

TEST_F(PlayerEngineTest, SeekLandsWithinOneGroupOfPictures)
{
    const auto& clip = h264Clip();
    openClipFile(5, clip);
    const auto bytes = joinFrames(clip);
    engine.setFrameCallback(5, shown.callback());
    ASSERT_TRUE(engine.play(5, 0));
    ASSERT_TRUE(engine.pause(5, true));
    for (float position : {0.0f, 0.3f, 0.55f, 0.95f, 0.1f}) {
        // The frame holding the asked byte offset.
        size_t offset = 0, target = 0, targetOffset = 0;
        for (size_t i = 0; i < clip.size(); ++i) {
            if (offset > position * bytes.size())
                break;
            target = i;
            targetOffset = offset;
            offset += STREAM_FRAME_HEADER_SIZE + clip[i].payload.size();
        }
        ASSERT_TRUE(engine.setPosition(5, position));
        const int64_t want = clip[target].header.captureMs;
        const double wantedPosition = double(targetOffset) / bytes.size();
        // The frame shown before the seek may already lie near the target: the position tells
        // when the seek has been served.
        ASSERT_TRUE(waitFor([&] {
            return shown.lastCapture() == engine.playedTimeMs(5) &&
                   std::llabs(engine.playedTimeMs(5) - want) < 10 * 40 &&
                   std::abs(engine.position(5) - wantedPosition) <= 0.001;
        })) << "position "
            << position << " shows " << engine.playedTimeMs(5) << " at " << engine.position(5)
            << ", not " << want << " at " << wantedPosition;
    }
    EXPECT_FALSE(engine.setPosition(5, 1.5f));
    EXPECT_EQ(engine.lastError(5), ERR_PARAMETER);
}

TEST_F(PlayerEngineTest, FrameStepsMoveOneFrame)
{
    const auto& clip = h264Clip();
    openClipFile(6, clip);
    engine.setFrameCallback(6, shown.callback());
    ASSERT_TRUE(engine.play(6, 0));
    ASSERT_TRUE(engine.pause(6, true));
    ASSERT_TRUE(engine.setPosition(6, 0.5f));
    ASSERT_TRUE(waitFor([&] { return engine.playedTimeMs(6) > clip[10].header.captureMs; }));
    const int64_t here = engine.playedTimeMs(6);
    ASSERT_TRUE(engine.nextFrame(6));
    ASSERT_TRUE(waitFor([&] { return engine.playedTimeMs(6) == here + 40; }));
    ASSERT_TRUE(engine.prevFrame(6));
    ASSERT_TRUE(waitFor([&] { return engine.playedTimeMs(6) == here; }));
    // Stepping keeps the port paused: the played time stays.
    EXPECT_FALSE(waitFor([&] { return engine.playedTimeMs(6) != here; }, 300));
}

TEST_F(PlayerEngineTest, PacedStreamStepsBackWithinItsGroupOfPictures)
{
    const auto& clip = h264Clip();
    ASSERT_TRUE(engine.setStreamMode(18, STREAM_FILE));
    ASSERT_TRUE(engine.openStream(18, kBuffer));
    engine.setFrameCallback(18, shown.callback());
    ASSERT_TRUE(engine.play(18, 0));
    ASSERT_TRUE(engine.pause(18, true));
    feed(18, joinFrames(clip));
    // Frames 0..3 stepped through: 0 is a key frame, so 1..3 can be stepped back over.
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(engine.nextFrame(18));
        ASSERT_TRUE(waitFor([&] { return shown.lastCapture() == clip[i].header.captureMs; }));
    }
    ASSERT_TRUE(engine.prevFrame(18));
    ASSERT_TRUE(waitFor([&] { return engine.playedTimeMs(18) == clip[2].header.captureMs; }));
    ASSERT_TRUE(engine.prevFrame(18));
    ASSERT_TRUE(waitFor([&] { return engine.playedTimeMs(18) == clip[1].header.captureMs; }));
    ASSERT_TRUE(engine.prevFrame(18));
    ASSERT_TRUE(waitFor([&] { return engine.playedTimeMs(18) == clip[0].header.captureMs; }));
    EXPECT_FALSE(engine.prevFrame(18)); // the key frame starts what is kept
    EXPECT_EQ(engine.lastError(18), ERR_ORDER);
    // Forward again through the frames stepped back over, then on into the buffer.
    for (int i = 1; i < 6; ++i) {
        ASSERT_TRUE(engine.nextFrame(18));
        ASSERT_TRUE(waitFor([&] { return engine.playedTimeMs(18) == clip[i].header.captureMs; }));
    }
}

// A caller acting on a picture as it is shown asks for the step back from there: the answer
// holds for that picture, forward onto a frame after the key frame and back onto the key frame.
TEST_F(PlayerEngineTest, PacedStreamAnswersStepBackForThePictureBeingShown)
{
    const auto& clip = h264Clip();
    struct Answer
    {
        int64_t capture;
        bool stepsBack;
    };
    std::mutex mutex;
    std::vector<Answer> answers;
    ASSERT_TRUE(engine.setStreamMode(18, STREAM_FILE));
    ASSERT_TRUE(engine.openStream(18, kBuffer));
    PortCloser closer{engine, 18};
    engine.setFrameCallback(18, [&](int port, const FrameInfo& frame) {
        const bool stepsBack = engine.prevFrame(port);
        std::lock_guard lock(mutex);
        answers.push_back({frame.captureMs, stepsBack});
    });
    ASSERT_TRUE(engine.play(18, 0));
    ASSERT_TRUE(engine.pause(18, true));
    feed(18, joinFrames(clip));
    const auto answered = [&] {
        std::lock_guard lock(mutex);
        return answers.size();
    };
    ASSERT_TRUE(engine.nextFrame(18));
    ASSERT_TRUE(waitFor([&] { return answered() == 1; }));
    // Frame 1 can be stepped back from; stepping back shows the key frame, which cannot.
    ASSERT_TRUE(engine.nextFrame(18));
    ASSERT_TRUE(waitFor([&] { return answered() == 3; }));
    std::lock_guard lock(mutex);
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0].capture, clip[0].header.captureMs);
    EXPECT_FALSE(answers[0].stepsBack);
    EXPECT_EQ(answers[1].capture, clip[1].header.captureMs);
    EXPECT_TRUE(answers[1].stepsBack);
    EXPECT_EQ(answers[2].capture, clip[0].header.captureMs);
    EXPECT_FALSE(answers[2].stepsBack);
}

TEST_F(PlayerEngineTest, SnapshotWritesBmpOfPictureSize)
{
    const auto clip = makeClip({STREAM_CODEC_H264, 320, 240, 3, 10});
    ASSERT_TRUE(engine.openStream(7, kBuffer));
    EXPECT_FALSE(engine.snapshot(7, path("none.bmp").c_str()));
    EXPECT_EQ(engine.lastError(7), ERR_NO_PICTURE);
    engine.setFrameCallback(7, shown.callback());
    ASSERT_TRUE(engine.play(7, 0));
    feed(7, joinFrames(clip));
    ASSERT_TRUE(waitFor([&] { return shown.count() == clip.size(); }));

    ASSERT_TRUE(engine.snapshot(7, path("shot.bmp").c_str()));
    const Bmp bmp = readBmp(path("shot.bmp"));
    ASSERT_TRUE(bmp.valid);
    EXPECT_EQ(bmp.width, 320);
    EXPECT_EQ(bmp.height, 240);
    EXPECT_TRUE(colourNear(bmp.rgbAt(80, 60), kClipTopLeft));
    EXPECT_TRUE(colourNear(bmp.rgbAt(240, 60), kClipTopRight));
    EXPECT_TRUE(colourNear(bmp.rgbAt(80, 180), kClipBottomLeft));
    EXPECT_TRUE(colourNear(bmp.rgbAt(240, 180), kClipBottomRight));

    // A regular file where the folder must be: the picture cannot be written.
    writeFile(path("plain"), {1});
    EXPECT_FALSE(engine.snapshot(7, path("plain/shot.bmp").c_str()));
    EXPECT_EQ(engine.lastError(7), ERR_WRITE_FILE);
}

// Damage placed in a clip of 50 frames with a key frame every 10: random bytes after frame 14
// and frame 25 cut short.
std::vector<uint8_t> damagedClip(const std::vector<ClipFrame>& clip)
{
    std::vector<uint8_t> out;
    std::mt19937 random(7);
    for (size_t i = 0; i < clip.size(); ++i) {
        auto bytes = clip[i].bytes();
        if (i == 25)
            bytes.resize(bytes.size() / 2);
        out.insert(out.end(), bytes.begin(), bytes.end());
        if (i == 14)
            for (int k = 0; k < 3000; ++k)
                out.push_back(static_cast<uint8_t>(random()));
    }
    return out;
}

TEST_F(PlayerEngineTest, DamagedStreamResumesAtNextKeyFrame)
{
    const auto& clip = h264Clip();
    ASSERT_TRUE(engine.openStream(8, kBuffer));
    engine.setFrameCallback(8, shown.callback());
    ASSERT_TRUE(engine.play(8, 0));
    feed(8, damagedClip(clip), 777);
    ASSERT_TRUE(waitFor([&] { return shown.lastCapture() == clip.back().header.captureMs; }));

    const auto seen = shown.captures();
    const std::set<int64_t> seenSet(seen.begin(), seen.end());
    for (auto range : {std::pair{0, 15}, std::pair{20, 25}, std::pair{30, 50}})
        for (int64_t t : capturesOf(clip, range.first, range.second))
            EXPECT_TRUE(seenSet.count(t)) << "frame at " << t << " missing";
    for (auto range : {std::pair{15, 20}, std::pair{26, 30}})
        for (int64_t t : capturesOf(clip, range.first, range.second))
            EXPECT_FALSE(seenSet.count(t)) << "frame at " << t << " shown without its key frame";
    EXPECT_GE(engine.stats(8).resyncs, 2);
    EXPECT_GT(engine.stats(8).bytesDiscarded, 0);
}

TEST_F(PlayerEngineTest, DamagedFilePlaysFromNextKeyFrameAndEndsAtLastWholeFrame)
{
    const auto& clip = h264Clip();
    auto bytes = damagedClip(clip);
    bytes.resize(bytes.size() - clip.back().payload.size() / 2); // the last frame cut short
    writeFile(path("damaged.h264"), bytes);
    ASSERT_TRUE(engine.openFile(9, path("damaged.h264").c_str()));
    std::atomic<int> ends{0};
    engine.setEndCallback(9, [&](int) { ++ends; });
    PortCloser closer{engine, 9};
    engine.setFrameCallback(9, shown.callback());
    engine.fast(9);
    engine.fast(9);
    engine.fast(9);
    ASSERT_TRUE(engine.play(9, 0));
    ASSERT_TRUE(waitFor([&] { return ends == 1; }));
    const auto seen = shown.captures();
    EXPECT_EQ(std::set<int64_t>(seen.begin(), seen.end()), [&] {
        auto s = capturesOf(clip, 0, 15);
        s.merge(capturesOf(clip, 20, 25));
        s.merge(capturesOf(clip, 30, 49));
        return s;
    }());
}

TEST_F(PlayerEngineTest, EndCallbackSetAfterTheEndStillFires)
{
    openClipFile(14, {h264Clip().begin(), h264Clip().begin() + 2});
    engine.setFrameCallback(14, shown.callback());
    ASSERT_TRUE(engine.play(14, 0));
    ASSERT_TRUE(waitFor([&] { return engine.position(14) == 1.0f; }));
    std::atomic<int> ends{0};
    PortCloser closer{engine, 14};
    ASSERT_TRUE(engine.setEndCallback(14, [&](int) { ++ends; }));
    ASSERT_TRUE(waitFor([&] { return ends == 1; }));
    ASSERT_TRUE(engine.setEndCallback(14, [&](int) { ++ends; }));
    EXPECT_FALSE(waitFor([&] { return ends > 1; }, 200));
}

TEST_F(PlayerEngineTest, FullBufferRefusesInputUntilReset)
{
    const auto bytes = joinFrames(h264Clip());
    ASSERT_TRUE(engine.setStreamMode(10, STREAM_FILE));
    ASSERT_TRUE(engine.openStream(10, 64 * 1024));
    int accepted = 0;
    while (accepted < 100 && engine.inputData(10, bytes.data(), bytes.size()))
        ++accepted;
    ASSERT_EQ(accepted, int(64 * 1024 / bytes.size()));
    EXPECT_EQ(engine.lastError(10), ERR_BUFFER_FULL);
    EXPECT_LE(engine.bufferedBytes(10), 64u * 1024u);
    ASSERT_TRUE(engine.resetBuffer(10, BUFFER_DECODED_VIDEO));
    ASSERT_TRUE(engine.resetBuffer(10, BUFFER_SOURCE_VIDEO));
    EXPECT_EQ(engine.bufferedBytes(10), 0u);
    EXPECT_TRUE(engine.inputData(10, bytes.data(), bytes.size()));
    EXPECT_FALSE(engine.resetBuffer(10, 9));
}

TEST_F(PlayerEngineTest, WrongPortsAndOrderAreRefused)
{
    EXPECT_FALSE(engine.openStream(-1, kBuffer));
    EXPECT_FALSE(engine.openStream(PlayerEngine::MAX_PORTS, kBuffer));
    EXPECT_EQ(engine.lastError(PlayerEngine::MAX_PORTS), ERR_PORT);
    EXPECT_FALSE(engine.play(11, 0));
    EXPECT_EQ(engine.lastError(11), ERR_ORDER);
    EXPECT_FALSE(engine.openStream(11, 10));
    EXPECT_EQ(engine.lastError(11), ERR_PARAMETER);
    ASSERT_TRUE(engine.openStream(11, kBuffer));
    EXPECT_FALSE(engine.openStream(11, kBuffer));
    EXPECT_FALSE(engine.openFile(11, path("x").c_str()));
    EXPECT_EQ(engine.lastError(11), ERR_ORDER);
    EXPECT_FALSE(engine.prevFrame(11)); // not playing
    EXPECT_EQ(engine.lastError(11), ERR_ORDER);
    EXPECT_FALSE(engine.setPosition(11, 0.5f)); // streams have no position
    EXPECT_EQ(engine.lastError(11), ERR_NOT_SUPPORTED);

    EXPECT_FALSE(engine.openFile(12, path("missing.h264").c_str()));
    EXPECT_EQ(engine.lastError(12), ERR_OPEN_FILE);
    writeFile(path("noise.h264"), std::vector<uint8_t>(5000, 0x5a));
    EXPECT_FALSE(engine.openFile(12, path("noise.h264").c_str()));
    EXPECT_EQ(engine.lastError(12), ERR_OPEN_FILE);
    EXPECT_FALSE(engine.closeFile(12));
}

TEST_F(PlayerEngineTest, SoundCallsFailCleanlyWithoutDevice)
{
    ASSERT_TRUE(engine.openStream(13, kBuffer));
    EXPECT_FALSE(engine.playSound(13));
    EXPECT_EQ(engine.lastError(13), ERR_NO_AUDIO);
    EXPECT_TRUE(engine.stopSound());
    EXPECT_TRUE(engine.setVolume(13, 1234));
    EXPECT_EQ(engine.volume(13), 1234);
    EXPECT_FALSE(engine.setVolume(13, 70000));
    EXPECT_FALSE(engine.startMicCapture([](const uint8_t*, size_t) {}, 16, 8000, 640));
    EXPECT_TRUE(engine.stopMicCapture());
    // Video goes on without sound.
    engine.setFrameCallback(13, shown.callback());
    ASSERT_TRUE(engine.play(13, 0));
    feed(13, joinFrames({h264Clip().begin(), h264Clip().begin() + 3}));
    EXPECT_TRUE(waitFor([&] { return shown.count() == 3; }));
}

// Capture times are the device's word: the farthest apart that exist, going both ways, play one
// after the other, from a paced stream and from a file.
class FarApartCaptureTimesTest : public PlayerEngineTest, public ::testing::WithParamInterface<bool>
{};

TEST_P(FarApartCaptureTimesTest, PlayOn)
{
    const bool fromFile = GetParam();
    std::vector<ClipFrame> clip(h264Clip().begin(), h264Clip().begin() + 4);
    const std::vector<int64_t> times{INT64_MAX, INT64_MIN, INT64_MAX, INT64_MIN};
    for (size_t i = 0; i < clip.size(); ++i)
        clip[i].header.captureMs = times[i];
    PortCloser closer{engine, 15};
    if (fromFile) {
        openClipFile(15, clip);
    } else {
        ASSERT_TRUE(engine.setStreamMode(15, STREAM_FILE));
        ASSERT_TRUE(engine.openStream(15, kBuffer));
    }
    engine.setFrameCallback(15, shown.callback());
    ASSERT_TRUE(engine.play(15, 0));
    if (!fromFile)
        feed(15, joinFrames(clip));
    ASSERT_TRUE(waitFor([&] { return shown.count() == times.size(); }));
    EXPECT_EQ(shown.captures(), times);
    // The player's thread counts a frame played after it has been shown.
    EXPECT_TRUE(waitFor([&] { return engine.stats(15).framesPlayed >= int64_t(times.size()); }));
    EXPECT_EQ(engine.stats(15).framesPlayed, static_cast<int64_t>(times.size()));
}

INSTANTIATE_TEST_SUITE_P(Sources, FarApartCaptureTimesTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "File" : "Stream"; });

// Headers that each claim megabytes ending inside the file, where no header follows: damage to
// step over one after the other, up to the one frame that is whole. How long the opening takes
// is bench_fileopen's.
TEST_F(PlayerEngineTest, FileOfHeadersClaimingLongPayloadsPlaysItsWholeFrame)
{
    writeFile(path("claims.h264"), headersClaimingLongPayloads(1700000000000));

    ASSERT_TRUE(engine.openFile(16, path("claims.h264").c_str()));
    std::atomic<int> ends{0};
    engine.setEndCallback(16, [&](int) { ++ends; });
    PortCloser closer{engine, 16};
    ASSERT_TRUE(engine.play(16, 0));
    // Only the last header's frame is whole; it is played and the file ends.
    EXPECT_TRUE(waitFor([&] { return ends == 1; }));
    EXPECT_EQ(engine.stats(16).framesPlayed, 1);
}

// A capture device that never blocks ("null") still gives one block per 40 ms of sound, not as
// many as the processor can read.
TEST_F(PlayerEngineTest, MicrophoneKeepsRealTimeOnDeviceThatNeverBlocks)
{
    PlayerEngine::setAudioDevices("null", "null");
    struct DefaultDevices
    {
        ~DefaultDevices() { PlayerEngine::setAudioDevices(nullptr, nullptr); }
    } restore;
    MicLog blocks;
    ASSERT_TRUE(engine.startMicCapture([&](const uint8_t*, size_t size) { blocks.add(size); }, 16,
                                       8000, 640));
    const bool enough = waitFor([&] { return blocks.count() > 50; }, 20000);
    engine.stopMicCapture();
    ASSERT_TRUE(enough);
    const double realTime = 8000.0 / 320.0;
    EXPECT_LT(blocks.rate(0, 50), realTime * 2);
    EXPECT_GT(blocks.rate(0, 50), realTime / 2);
    EXPECT_TRUE(blocks.allOfSize(640));
}

// Out of descriptors, a port cannot make what wakes its worker: the play fails and says so, and
// whatever ends the port then returns. With descriptors back the port plays.
struct PortEnding
{
    const char* name;
    // False when the ending call failed.
    bool (*end)(std::unique_ptr<PlayerEngine>& engine, int port);
};

class PlayWithoutDescriptorsTest : public PlayerEngineTest,
                                   public ::testing::WithParamInterface<PortEnding>
{};

TEST_P(PlayWithoutDescriptorsTest, FailsAndTheEndWaitsForNothing)
{
    const DeadlockGuard guard("the end of a port played without descriptors", 30000);
    auto local = std::make_unique<PlayerEngine>();
    const int port = 30;
    ASSERT_TRUE(local->openStream(port, kBuffer));
    bool played, ended;
    int error;
    {
        // Checked once it is over: reporting a failure needs descriptors too.
        const DescriptorShortage shortage;
        played = local->play(port, 0);
        error = local->lastError(port);
        ended = GetParam().end(local, port);
    }
    EXPECT_FALSE(played);
    EXPECT_EQ(error, ERR_RESOURCES);
    EXPECT_TRUE(ended);
    if (!local)
        local = std::make_unique<PlayerEngine>();
    local->closeStream(port);
    ASSERT_TRUE(local->openStream(port, kBuffer));
    local->setFrameCallback(port, shown.callback());
    ASSERT_TRUE(local->play(port, 0));
    const auto bytes = joinFrames({h264Clip().begin(), h264Clip().begin() + 3});
    ASSERT_TRUE(local->inputData(port, bytes.data(), bytes.size()));
    EXPECT_TRUE(waitFor([&] { return shown.count() == 3; }));
    local.reset();
}

INSTANTIATE_TEST_SUITE_P(
    Endings, PlayWithoutDescriptorsTest,
    ::testing::Values(PortEnding{"Stop", [](std::unique_ptr<PlayerEngine>& e,
                                            int port) { return e->stop(port); }},
                      PortEnding{"Close", [](std::unique_ptr<PlayerEngine>& e,
                                             int port) { return e->closeStream(port); }},
                      PortEnding{"Quit",
                                 [](std::unique_ptr<PlayerEngine>& e, int) {
                                     e.reset();
                                     return true;
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// A record asked for while another caller opens a stream on the port: both take the port's
// lock and then its input's. A file that is a pipe holds the port's lock in its opening until a
// writer comes, so that the opening of the stream waits for it first and the record next.
TEST_F(PlayerEngineTest, RecordAskedWhileAStreamOpensTakesTheLocksInOneOrder)
{
    const DeadlockGuard guard("a record asked for while a stream opens", 30000);
    const std::string pipe = path("pipe.h264");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const int port = 31;
    PortCloser closer{engine, port};

    Caller<bool> file([&] { return engine.openFile(port, pipe.c_str()); });
    ASSERT_TRUE(file.sleeping()); // in the pipe's opening, with the port's lock
    Caller<bool> stream([&] { return engine.openStream(port, kBuffer); });
    ASSERT_TRUE(stream.sleeping());
    const std::string record = path("record.h264");
    Caller<bool> recording([&] { return engine.startDataRecord(port, record.c_str()); });
    ASSERT_TRUE(recording.sleeping());

    // A writer comes and goes: the pipe holds no frame, and the port's lock is free.
    const int writer = open(pipe.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    close(writer);
    EXPECT_FALSE(file.result.get());
    EXPECT_TRUE(stream.result.get());
    EXPECT_TRUE(recording.result.get()); // on the stream opened before it
    feed(port, joinFrames(h264Clip()));
    EXPECT_TRUE(engine.stopDataRecord(port));
}

// One caller stops a port while its worker is held in the frame callback; a second caller stops,
// closes or plays the port meanwhile. It returns only once the worker has ended: a close frees
// what the worker uses, a new worker would take the stop meant for the old one.
struct SecondCall
{
    const char* name;
    bool (*call)(PlayerEngine& engine, int port);
};

class SecondCallDuringStopTest : public PlayerEngineTest,
                                 public ::testing::WithParamInterface<SecondCall>
{};

TEST_P(SecondCallDuringStopTest, ReturnsOnceTheWorkerHasEnded)
{
    const DeadlockGuard guard("two stops of one port", 30000);
    const int port = 32;
    openClipFile(port, h264Clip());
    Hold hold;
    engine.setFrameCallback(port, [&](int, const FrameInfo&) { hold.enter(); });
    PortCloser closer{engine, port};
    ASSERT_TRUE(engine.play(port, 0));
    ASSERT_TRUE(waitFor([&] { return hold.holding(); }));

    Caller<bool> first([&] { return engine.stop(port); });
    // It has taken the worker (nothing reaches it any more) and waits for its end.
    ASSERT_TRUE(waitFor([&] { return !engine.nextFrame(port); }));
    ASSERT_TRUE(first.sleeping());
    std::atomic<bool> returnedWhileHeld{false};
    Caller<bool> second([&] {
        const bool done = GetParam().call(engine, port);
        returnedWhileHeld = hold.holding();
        return done;
    });
    ASSERT_TRUE(second.returnedOrSleeping());
    hold.letGo();
    EXPECT_TRUE(second.result.get());
    EXPECT_FALSE(returnedWhileHeld);
    EXPECT_TRUE(first.result.get());
}

INSTANTIATE_TEST_SUITE_P(
    Calls, SecondCallDuringStopTest,
    ::testing::Values(
        SecondCall{"Stop", [](PlayerEngine& e, int port) { return e.stop(port); }},
        SecondCall{"Close", [](PlayerEngine& e, int port) { return e.closeFile(port); }},
        SecondCall{"Play", [](PlayerEngine& e, int port) { return e.play(port, 0); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Two callers end the callback thread while it runs a callback: the second returns only once the
// thread has ended too, as what follows (the end of the process) frees what it uses.
TEST_F(PlayerEngineTest, SecondStopOfTheCallbackThreadWaitsForItsEnd)
{
    const DeadlockGuard guard("two stops of the callback thread", 30000);
    const int port = 33;
    openClipFile(port, {h264Clip().begin(), h264Clip().begin() + 2});
    Hold hold;
    engine.setEndCallback(port, [&](int) { hold.enter(); });
    PortCloser closer{engine, port};
    ASSERT_TRUE(engine.play(port, 0));
    ASSERT_TRUE(waitFor([&] { return hold.holding(); }));

    Caller<bool> first([] {
        PlayerEngine::stopCallbackThread();
        return true;
    });
    ASSERT_TRUE(first.sleeping()); // joining the callback thread
    std::atomic<bool> returnedWhileHeld{false};
    Caller<bool> second([&] {
        PlayerEngine::stopCallbackThread();
        returnedWhileHeld = hold.holding();
        return true;
    });
    ASSERT_TRUE(second.returnedOrSleeping());
    hold.letGo();
    second.result.get();
    EXPECT_FALSE(returnedWhileHeld);
    first.result.get();
}

} // namespace
