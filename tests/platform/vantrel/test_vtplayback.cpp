// Record search, playback and download of the native layer against the emulator on loopback.
#include "devsim.h"
#include "framedecoder.h"
#include "localtime.h"
#include "recordstore.h"
#include "vantrel.h"
#include "vtwire.h"
#include "waitfor.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Splits epoch seconds into local year, month, day, hour, minute and second; the target needs room
// for six values. tm counts years from 1900 and months from 0, so 116 and 2 become 2016 and 3.
void putSix(int32_t* six, int64_t seconds)
{
    const time_t s = time_t(seconds);
    tm t{};
    localtime_r(&s, &t);
    const int32_t f[6] = {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
    std::copy(f, f + 6, six);
}

// The way back from putSix, so that found times can be compared with the emulator's in seconds.
int64_t fromRecord(const VT_Time& t)
{
    return localTime(t.year, t.month, t.day, t.hour, t.minute, t.second);
}

// Type 0 does not filter: the batch test gets files of types 3 and 2 with it. Fields not set here
// stay zero.
VT_SearchCondition condition(int channel, int64_t begin, int64_t end, int type = 0)
{
    VT_SearchCondition c{};
    c.channel = channel;
    c.recordType = type;
    putSix(c.begin, begin);
    putSix(c.end, end);
    return c;
}

// What a playback or download told its callbacks.
struct Received
{
    // Guards the members below between the callbacks and the polling test. It is not recursive, so
    // frames(), ended() and lastCapture() must not be called while holding it.
    std::mutex mutex;
    FrameDecoder decoder;
    std::vector<int64_t> captures;
    // A negative done value is a mark and not a byte count: the transfer is over, either at its
    // end or broken off.
    std::vector<std::pair<int32_t, int32_t>> positions; // total, done
    // Starts true and can only fall, so a single bad frame anywhere in the stream stays visible.
    bool allDecoded = true;
    bool firstIsKey = false;

    size_t frames()
    {
        std::lock_guard lock(mutex);
        return captures.size();
    }
    // Looks at the newest report alone and accepts just -1, so a transfer that broke off with
    // another mark does not count as ended.
    bool ended()
    {
        std::lock_guard lock(mutex);
        return !positions.empty() && positions.back().second == -1;
    }
    // Returns 0 before the first frame, which lies below the capture times used here, so
    // comparisons with "greater than" work from the start.
    int64_t lastCapture()
    {
        std::lock_guard lock(mutex);
        return captures.empty() ? 0 : captures.back();
    }
};

// Frame callback; user is the test's Received, which must outlive the playback. Data of another
// type or with an unreadable header clears allDecoded and is left out of captures, so the frame
// count covers readable frames only.
int32_t onFrame(int32_t, int32_t dataType, const uint8_t* data, int32_t length, void* user)
{
    auto* r = static_cast<Received*>(user);
    StreamFrameHeader h{};
    std::lock_guard lock(r->mutex);
    if (dataType != VT_DATA_FRAME ||
        streamFrameReadHeader(data, size_t(length), &h) != STREAM_FRAME_OK) {
        r->allDecoded = false;
        return 0;
    }
    // Must come before the push below, since an empty list is how the first frame is recognised.
    if (r->captures.empty())
        r->firstIsKey = h.kind == STREAM_FRAME_KEY;
    r->captures.push_back(h.captureMs);
    // After the first failure the && skips the decoder, so its picture count stands still from
    // then on.
    r->allDecoded = r->allDecoded && r->decoder.decode(data, size_t(length));
    return 0;
}

// Keeps the reports in order, marks included, so tests can check the rise, the last entry and how
// often a mark came.
void onPosition(int32_t, int32_t total, int32_t done, void* user)
{
    auto* r = static_cast<Received*>(user);
    std::lock_guard lock(r->mutex);
    r->positions.emplace_back(total, done);
}

// Fixture with one device of two channels and a login. Tests add recordings through sim->records()
// after the login, then search, play or download them through the native layer and compare the
// result with what the emulator holds.
class VantrelRecords : public testing::Test
{
protected:
    void SetUp() override
    {
        DevSimDevice d;
        d.serial = "SN0001";
        d.analogChannels = 2;
        DevSimConfig config;
        config.devices = {d};
        sim = std::make_unique<DevSim>(config);
        std::string error;
        ASSERT_TRUE(sim->start(&error)) << error;
        VT_Init(nullptr, nullptr);
        VT_SetConnectTime(5000, 1);
        VT_SetAnswerTime(5000);
        uint8_t info[VT_DEVICE_INFO_SIZE];
        int32_t loginError = 0;
        login =
            VT_Login("127.0.0.1", uint16_t(sim->devicePort(0)), "admin", "", info, &loginError, 0);
        ASSERT_GT(login, 0);
    }

    void TearDown() override
    {
        // Client first, emulator second, so the layer does not lose its device while closing.
        VT_Cleanup();
        sim->stop();
    }

    // One search batch; the files, or nothing with *ok false.
    std::vector<VT_FileRecord> find(const VT_SearchCondition& c, bool* ok = nullptr)
    {
        std::vector<VT_FileRecord> buffer(VT_FIND_BATCH);
        int32_t count = -1;
        // The capacity goes in as bytes, but count comes back as a number of records.
        const int32_t rc = VT_FindFile(
            login, &c, buffer.data(), int32_t(buffer.size() * sizeof(VT_FileRecord)), &count, 2000);
        if (ok)
            *ok = rc == 1;
        // A failed search and an empty day both give an empty vector; the ok flag is what tells
        // them apart.
        buffer.resize(rc == 1 ? size_t(count) : 0);
        return buffer;
    }

    // Fills in channel and name and leaves times and size zero, so playback and download have to
    // find the file without them. Copying one byte less than the zeroed array holds keeps the name
    // terminated.
    VT_FileRecord record(const DevSimRecordFile& f)
    {
        VT_FileRecord r{};
        r.channel = f.channel;
        strncpy(r.name, f.name.c_str(), sizeof r.name - 1);
        return r;
    }

    // Start of the day that the tests count from; day + 86399 is its last second.
    const int64_t day = localTime(2016, 3, 5);
    std::unique_ptr<DevSim> sim;
    int32_t login = 0;
};

TEST_F(VantrelRecords, FindsADayInBatchesWithoutRepeats)
{
    // 70 files of a minute each from hour 1, then two of another type from hour 7. In time order
    // the first kind stands at the front and the second at the back.
    sim->records().addFiles(0, 1, day + 3600, 70, 60, 3);
    sim->records().addFiles(0, 1, day + 7 * 3600, 2, 60, 2);
    sim->records().addFiles(0, 0, day + 3600, 5, 60, 3); // another channel
    const auto held = sim->records().files(0, 1);
    ASSERT_EQ(held.size(), 72u);

    std::vector<VT_FileRecord> all;
    auto c = condition(1, day, day + 86399);
    for (;;) {
        bool ok = false;
        const auto batch = find(c, &ok);
        ASSERT_TRUE(ok);
        all.insert(all.end(), batch.begin(), batch.end());
        // A batch that is not full is the last one. If the files end exactly with a full batch,
        // one more search comes back empty and ends the loop.
        if (batch.size() < VT_FIND_BATCH)
            break;
        // The next search begins where the last file ended. The file ending at that second must
        // not come again, while one starting there must not be lost; the size check after the loop
        // catches both.
        const VT_Time& last = batch.back().end;
        const int32_t next[6] = {last.year, last.month,  last.day,
                                 last.hour, last.minute, last.second};
        std::copy(next, next + 6, c.begin);
    }
    ASSERT_EQ(all.size(), held.size());
    for (size_t i = 0; i < held.size(); ++i) {
        EXPECT_EQ(all[i].name, held[i].name) << i;
        EXPECT_EQ(all[i].channel, 1);
        // Sizes are rounded up to whole KB: 1024 bytes give 1, 1025 give 2.
        EXPECT_EQ(all[i].sizeKB, (held[i].bytes + 1023) / 1024);
        EXPECT_EQ(fromRecord(all[i].begin), held[i].begin);
        EXPECT_EQ(fromRecord(all[i].end), held[i].end);
    }
    EXPECT_NE(std::string(all.back().name).find("[M]"), std::string::npos);
    EXPECT_NE(std::string(all.front().name).find("[R]"), std::string::npos);

    // A type filter finds only that type.
    EXPECT_EQ(find(condition(1, day, day + 86399, 2)).size(), 2u);
}

TEST_F(VantrelRecords, SearchAnswersForEmptyDaysAndBadChannels)
{
    sim->records().addFiles(0, 0, day + 3600, 3, 60);
    bool ok = false;
    // The following day holds nothing, which is a successful search with no files and not an
    // error.
    EXPECT_TRUE(find(condition(0, day + 86400, day + 2 * 86400 - 1), &ok).empty());
    EXPECT_TRUE(ok);

    EXPECT_TRUE(find(condition(9, day, day + 86399), &ok).empty());
    EXPECT_FALSE(ok);
    EXPECT_EQ(VT_GetLastError(), VT_ERR_NOT_FOUND);

    // The fault hits one request: the same search finds its three files right afterwards.
    sim->failNext(VTW_FIND_REQ, -10002);
    EXPECT_TRUE(find(condition(0, day, day + 86399), &ok).empty());
    EXPECT_FALSE(ok);
    EXPECT_EQ(VT_GetLastError(), VT_ERR_INVALID_ARG);
    EXPECT_EQ(find(condition(0, day, day + 86399), &ok).size(), 3u);
}

TEST_F(VantrelRecords, PlaysAFileWithItsCaptureTimesToTheEnd)
{
    sim->records().addFiles(0, 0, day + 3600, 1, 2);
    const DevSimRecordFile file = sim->records().files(0, 0).front();
    const VT_FileRecord r = record(file);
    Received got;
    const int32_t handle = VT_PlayBackByFile(login, &r, onPosition, onFrame, &got);
    ASSERT_GT(handle, 0);
    ASSERT_TRUE(waitFor([&] { return got.ended(); }));
    // Taken from the emulator, so the number of frames expected follows its own recording.
    const int frames = sim->records().frameCount(0, 0, file.name);
    std::lock_guard lock(got.mutex);
    ASSERT_EQ(int(got.captures.size()), frames);
    EXPECT_TRUE(got.firstIsKey);
    EXPECT_TRUE(got.allDecoded);
    EXPECT_EQ(got.decoder.pictures(), frames);
    for (size_t i = 0; i < got.captures.size(); ++i)
        ASSERT_EQ(got.captures[i], file.begin * 1000 + int64_t(i) * 40) << i;
    // Progress rises to the file's bytes and ends with the end mark.
    ASSERT_GE(got.positions.size(), 2u);
    // The bound leaves out the last entry, whose -1 is the end mark and would break the rise.
    for (size_t i = 1; i + 1 < got.positions.size(); ++i)
        EXPECT_GT(got.positions[i].second, got.positions[i - 1].second);
    // The last count before the mark stays below the file's size. Completion is told by the mark,
    // which still carries the size as its total.
    EXPECT_LT(got.positions[got.positions.size() - 2].second, int32_t(file.bytes));
    EXPECT_EQ(got.positions.back().first, int32_t(file.bytes));
    EXPECT_EQ(VT_StopPlayBack(handle), 1);
    // The first stop used up the handle, so a second one finds nothing to stop.
    EXPECT_EQ(VT_StopPlayBack(handle), 0);
}

// Sends a control with no wait after the open, when the playback may not have delivered anything
// yet. Fifty rounds give a timing error the chance to show.
TEST_F(VantrelRecords, ControlRightAfterTheOpenReachesThePlayback)
{
    sim->records().addFiles(0, 0, day + 3600, 1, 20);
    const VT_FileRecord r = record(sim->records().files(0, 0).front());
    for (int i = 0; i < 50; ++i) {
        // The callbacks hold this object's address, so the playback is stopped before the round
        // ends and the object goes away.
        Received got;
        const int32_t handle = VT_PlayBackByFile(login, &r, onPosition, onFrame, &got);
        ASSERT_GT(handle, 0);
        EXPECT_EQ(VT_PlayBackControl(handle, VT_PLAY_SEEK, 5), 1) << i;
        EXPECT_EQ(VT_StopPlayBack(handle), 1);
    }
}

TEST_F(VantrelRecords, PauseSeekAndSpeedSteerTheDevice)
{
    sim->records().addFiles(0, 0, day + 3600, 1, 60);
    const DevSimRecordFile file = sim->records().files(0, 0).front();
    const VT_FileRecord r = record(file);
    Received got;
    const int32_t handle = VT_PlayBackByFile(login, &r, onPosition, onFrame, &got);
    ASSERT_GT(handle, 0);
    // Waits for a few frames so that the pause meets a running playback.
    ASSERT_TRUE(waitFor([&] { return got.frames() >= 3; }));

    ASSERT_EQ(VT_PlayBackControl(handle, VT_PLAY_PAUSE, 0), 1);
    // Read without waiting: when the call returns 1, the device must already have the control.
    EXPECT_EQ(sim->records().lastControl(0), std::make_pair(int(VT_PLAY_PAUSE), 0));
    // Once paused the count stands still: wait until two reads 200 ms apart agree.
    size_t before = 0;
    ASSERT_TRUE(waitFor([&] {
        const size_t a = got.frames();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        before = got.frames();
        return a == before;
    }));
    ASSERT_EQ(VT_PlayBackControl(handle, VT_PLAY_RESUME, 0), 1);
    // The wait above left the settled count in before, so one frame more proves that the video
    // goes on.
    ASSERT_TRUE(waitFor([&] { return got.frames() > before; }));

    // Marks where the frames after the seek may begin. Some from the old position can still follow
    // it, which is why the search below skips captures before second 30.
    const size_t beforeSeek = got.frames();
    ASSERT_EQ(VT_PlayBackControl(handle, VT_PLAY_SEEK, 30), 1);
    ASSERT_TRUE(waitFor([&] { return got.lastCapture() >= (file.begin + 30) * 1000; }));
    {
        // The first frame past the seek point comes from there, not from further on.
        std::lock_guard lock(got.mutex);
        const auto landed =
            std::find_if(got.captures.begin() + long(beforeSeek), got.captures.end(),
                         [&](int64_t capture) { return capture >= (file.begin + 30) * 1000; });
        ASSERT_NE(landed, got.captures.end());
        // Up to two seconds past the target are accepted: a landing from second 30 to just before
        // 32 passes.
        EXPECT_LT(*landed, (file.begin + 32) * 1000);
    }

    // Fast level 3 reaches the device and the video goes on; how many seconds of it come a second
    // is bench_playbackspeed's.
    ASSERT_EQ(VT_PlayBackControl(handle, VT_PLAY_FAST, 3), 1);
    EXPECT_EQ(sim->records().lastControl(0), std::make_pair(int(VT_PLAY_FAST), 3));
    const int64_t from = got.lastCapture();
    EXPECT_TRUE(waitFor([&] { return got.lastCapture() > from; }));

    // Level 4 is out of range for slow play and is refused, and the playback still takes level 2
    // afterwards.
    EXPECT_EQ(VT_PlayBackControl(handle, VT_PLAY_SLOW, 4), 0);
    EXPECT_EQ(VT_GetLastError(), VT_ERR_INVALID_ARG);
    EXPECT_EQ(VT_PlayBackControl(handle, VT_PLAY_SLOW, 2), 1);
    EXPECT_EQ(VT_StopPlayBack(handle), 1);
    EXPECT_EQ(VT_PlayBackControl(handle, VT_PLAY_RESUME, 0), 0);
    // The device may let go of the playback a little after the stop returns, so this is polled.
    EXPECT_TRUE(waitFor([&] { return sim->records().activePlaybacks(0) == 0; }));
}

TEST_F(VantrelRecords, PlaysByTimeFromTheKeyFrameBeforeTheBegin)
{
    sim->records().addFiles(0, 1, day + 3600, 2, 4);
    Received got;
    // The files cover seconds 0 to 4 and 4 to 8, so a span from 3 to 5 crosses from one into the
    // other.
    const auto c = condition(1, day + 3600 + 3, day + 3600 + 5);
    // The frame callback comes first here and each callback has its own user pointer, unlike in
    // the call by file.
    const int32_t handle = VT_PlayBackByTime(login, &c, onFrame, &got, onPosition, &got);
    ASSERT_GT(handle, 0);
    ASSERT_TRUE(waitFor([&] { return got.ended(); }));
    std::lock_guard lock(got.mutex);
    // Across the two files, from second 3 up to second 5.
    EXPECT_TRUE(got.firstIsKey);
    EXPECT_EQ(got.captures.front(), (day + 3600 + 3) * 1000);
    // The end is exclusive: with a frame every 40 ms, the last one lies 40 ms before second 5.
    EXPECT_EQ(got.captures.back(), (day + 3600 + 5) * 1000 - 40);
    // Two seconds at 40 ms a frame: 2000 / 40 = 50.
    EXPECT_EQ(got.captures.size(), 50u);
    EXPECT_TRUE(got.allDecoded);
}

TEST_F(VantrelRecords, DownloadWritesTheDevicesFileAndReportsProgress)
{
    sim->records().addFiles(0, 0, day + 3600, 1, 20);
    const DevSimRecordFile file = sim->records().files(0, 0).front();
    const VT_FileRecord r = record(file);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("down.h264"));
    Received got;
    const int32_t handle =
        VT_DownloadByFile(login, &r, path.toLocal8Bit().constData(), onPosition, &got, 0);
    ASSERT_GT(handle, 0);
    // The saved file is read only after the end mark, when it must be complete.
    ASSERT_TRUE(waitFor([&] { return got.ended(); }));
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    const auto expected = sim->records().fileBytes(0, 0, file.name);
    // Fatal on purpose, since the comparison below reads as many bytes as expected and would run
    // past a shorter file.
    ASSERT_EQ(size_t(bytes.size()), expected.size());
    EXPECT_EQ(memcmp(bytes.constData(), expected.data(), expected.size()), 0);
    std::lock_guard lock(got.mutex);
    EXPECT_GE(got.positions.size(), 20u); // one per second of video and the end
    EXPECT_TRUE(got.captures.empty());
    EXPECT_EQ(VT_StopDownload(handle), 1);
}

TEST_F(VantrelRecords, StoppedDownloadStopsReportingAndFreesTheDevice)
{
    sim->records().addFiles(0, 0, day + 3600, 1, 20);
    // Holds the transfer about halfway, so that the stop meets a download that cannot finish
    // first.
    sim->records().stallAt(0, 500);
    const VT_FileRecord r = record(sim->records().files(0, 0).front());
    QTemporaryDir dir;
    Received got;
    const int32_t handle = VT_DownloadByFile(
        login, &r, dir.filePath(QStringLiteral("d.h264")).toLocal8Bit().constData(), onPosition,
        &got, 0);
    ASSERT_GT(handle, 0);
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard lock(got.mutex);
        // Progress in thousandths of the total. Twenty seconds with about one report a second give
        // steps near 50, so 450 is reached before the stall at 500. The long long factor keeps the
        // product from overflowing 32 bits for files above about 2 MB.
        return !got.positions.empty() &&
               got.positions.back().second * 1000LL / got.positions.back().first >= 450;
    }));
    // Still active at the device, so its end further down is the work of the stop.
    EXPECT_EQ(sim->records().activePlaybacks(0), 1);
    EXPECT_EQ(VT_StopDownload(handle), 1);
    // Read without the lock, on the rule that no report comes once the stop has returned.
    const size_t reports = got.positions.size();
    // Lifting the stall would let data flow again; the count must stay the same even so.
    sim->records().stallAt(0, -1);
    EXPECT_TRUE(waitFor([&] { return sim->records().activePlaybacks(0) == 0; }));
    EXPECT_EQ(got.positions.size(), reports);
}

// A playback or download that breaks before its end says so once, and never that it ended: its
// connection closed by the device (whose login stays), or a download file that cannot be
// written.
TEST_F(VantrelRecords, TransferThatBreaksBeforeItsEndIsToldOnce)
{
    sim->records().addFiles(0, 0, day + 3600, 1, 4);
    const VT_FileRecord r = record(sim->records().files(0, 0).front());
    QTemporaryDir dir;
    // Kept in a named string because the table below holds a bare pointer into it.
    const std::string saved = dir.filePath(QStringLiteral("d.h264")).toStdString();
    struct Case
    {
        const char* what;
        bool download;
        int cutAt;
        const char* savePath;
    };
    const Case cases[] = {{"playback cut", false, 300, nullptr},
                          {"download cut", true, 300, saved.c_str()},
                          {"download into a full disk", true, -1, "/dev/full"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // -1 means no cut, which also replaces the setting left by the round before.
        sim->records().cutAt(0, c.cutAt);
        Received got;
        const int32_t handle = c.download
                                   ? VT_DownloadByFile(login, &r, c.savePath, onPosition, &got, 0)
                                   : VT_PlayBackByFile(login, &r, onPosition, onFrame, &got);
        ASSERT_GT(handle, 0);
        // Waits for any negative mark, so a wrong end mark fails the counts below instead of
        // running into the timeout.
        ASSERT_TRUE(waitFor([&] {
            std::lock_guard lock(got.mutex);
            return !got.positions.empty() && got.positions.back().second < 0;
        }));
        // Waiting for the device to let go first gives a second mark time to arrive and be
        // counted.
        EXPECT_TRUE(waitFor([&] { return sim->records().activePlaybacks(0) == 0; }));
        {
            // The inner block releases the lock before the stop below, so that a callback waiting
            // for it cannot hold up the stop.
            std::lock_guard lock(got.mutex);
            const auto marked = [&](int32_t mark) {
                return std::count_if(got.positions.begin(), got.positions.end(),
                                     [&](const auto& p) { return p.second == mark; });
            };
            EXPECT_EQ(marked(VT_DONE_BROKEN), 1);
            EXPECT_EQ(marked(VT_DONE_END), 0);
            EXPECT_GT(got.positions.back().first, 0);
        }
        // A broken transfer keeps its handle until it is stopped, so this stop still succeeds.
        EXPECT_EQ(c.download ? VT_StopDownload(handle) : VT_StopPlayBack(handle), 1);
    }
    // The login outlived every cut: it still searches.
    bool ok = false;
    EXPECT_EQ(find(condition(0, day, day + 86399), &ok).size(), 1u);
    EXPECT_TRUE(ok);
}

// One refused open. By time ignores both names; otherwise a save path makes it a download and none
// a playback. No file name means the recorded file is used, so that the fault lies elsewhere.
struct OpenFailure
{
    const char* name;
    bool byTime;
    const char* fileName;
    const char* savePath; // downloads
    int32_t error;
};

void PrintTo(const OpenFailure& f, std::ostream* os)
{
    *os << f.name;
}

class VantrelOpenFailure : public VantrelRecords, public testing::WithParamInterface<OpenFailure>
{};

TEST_P(VantrelOpenFailure, ReportsTheReason)
{
    const OpenFailure& f = GetParam();
    // The device does hold a recording, so a "not found" comes from what was asked for and not
    // from an empty store.
    sim->records().addFiles(0, 0, day + 3600, 1, 4);
    VT_FileRecord r{};
    strncpy(r.name, f.fileName ? f.fileName : sim->records().files(0, 0).front().name.c_str(),
            sizeof r.name - 1);
    Received got;
    QTemporaryDir dir;
    // "temp": a path in a fresh folder, which a refused download must not leave behind.
    const std::string temp = dir.filePath(QStringLiteral("refused.h264")).toStdString();
    // The table cannot know the temporary folder, so the word "temp" stands for it and is replaced
    // at run time.
    const bool inTemp = f.savePath && std::string(f.savePath) == "temp";
    int32_t handle;
    if (f.byTime) {
        // The first minute of the day, while the recording starts an hour in.
        const auto c = condition(0, day, day + 60);
        handle = VT_PlayBackByTime(login, &c, onFrame, &got, onPosition, &got);
    } else if (f.savePath) {
        handle =
            VT_DownloadByFile(login, &r, inTemp ? temp.c_str() : f.savePath, onPosition, &got, 0);
    } else {
        handle = VT_PlayBackByFile(login, &r, onPosition, onFrame, &got);
    }
    // Opens return 0 on failure and leave the reason to VT_GetLastError.
    EXPECT_EQ(handle, 0);
    EXPECT_EQ(VT_GetLastError(), f.error);
    // A refused open must not leave a playback running at the device.
    EXPECT_EQ(sim->records().activePlaybacks(0), 0);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(temp)));
}

// These names become part of the test names through the generator below, so they must be unique
// and hold only letters, digits and underscores. /proc/version is a file, so nothing can be
// created beneath it.
INSTANTIATE_TEST_SUITE_P(
    Cases, VantrelOpenFailure,
    testing::Values(OpenFailure{"UnknownFile", false, "nothing[R].h264", nullptr, VT_ERR_NOT_FOUND},
                    OpenFailure{"SpanWithoutRecords", true, nullptr, nullptr, VT_ERR_NOT_FOUND},
                    OpenFailure{"SaveFolderIsAFile", false, nullptr, "/proc/version/x.h264",
                                VT_ERR_INVALID_ARG},
                    OpenFailure{"DownloadOfUnknownFile", false, "nothing[R].h264", "temp",
                                VT_ERR_NOT_FOUND}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
