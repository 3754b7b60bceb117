// Record search, playback and download through the native connector against the emulator.
#include "connectorfactory.h"
#include "crqconnect.h"
#include "ctiming.h"
#include "devsim.h"
#include "localtime.h"
#include "recordstore.h"
#include "timingguard.h"
#include "vantrel.h"
#include "vtwire.h"
#include "waitfor.h"

#include <QFile>
#include <QTemporaryDir>
#include <ctime>
#include <gtest/gtest.h>
#include <mutex>

namespace {

// Every callback of the searches of a test.
struct Searches
{
    // Guards the three lists, since several searches may report into the same object while the
    // test polls it.
    std::mutex mutex;
    std::vector<RecordFileEntry> entries;
    std::vector<int> counts;   // per callback
    std::vector<int> channels; // entry channel of callbacks with a count of 0 or less

    // A positive count is a batch of files, 0 means the search ended with nothing more, and a
    // negative count is an error code. The entries are copied, so the lists do not depend on the
    // caller's buffer after the return. The marker -100 stands for a callback that came without an
    // entry to read the channel from.
    static void onResult(int, RecordFileEntry* found, int count, void* user)
    {
        auto* s = static_cast<Searches*>(user);
        std::lock_guard lock(s->mutex);
        s->counts.push_back(count);
        if (count > 0)
            s->entries.insert(s->entries.end(), found, found + count);
        else
            s->channels.push_back(found ? found->channel : -100);
    }
    size_t callbacks()
    {
        std::lock_guard lock(mutex);
        return counts.size();
    }
    size_t files()
    {
        std::lock_guard lock(mutex);
        return entries.size();
    }
};

// Collects the position reports and data calls of one playback or download. The position -1 marks
// the end.
struct Progress
{
    std::mutex mutex;
    std::vector<int> done;
    int frames = 0;

    static void onPosition(int, int, int current, void* user)
    {
        auto* p = static_cast<Progress*>(user);
        std::lock_guard lock(p->mutex);
        p->done.push_back(current);
    }
    static int onData(int, int, const uint8_t*, int, void* user)
    {
        auto* p = static_cast<Progress*>(user);
        std::lock_guard lock(p->mutex);
        ++p->frames;
        return 0;
    }
    // Looks at the last report alone, so a position that came after the -1 would make this false
    // again.
    bool ended()
    {
        std::lock_guard lock(mutex);
        return !done.empty() && done.back() == -1;
    }
    int frameCount()
    {
        std::lock_guard lock(mutex);
        return frames;
    }
};

// Logs in to a single emulated device with 4 channels and an empty record store; each test adds
// the files it needs. The handle in login is used for every search, playback and download that is
// meant to reach the device.
class NativeRecords : public testing::Test
{
protected:
    void SetUp() override
    {
        DevSimDevice d;
        d.serial = "SN0001";
        d.analogChannels = 4;
        DevSimConfig config;
        config.devices = {d};
        sim = std::make_unique<DevSim>(config);
        std::string error;
        ASSERT_TRUE(sim->start(&error)) << error;
        connector = getConnector(0, OVK_VENDOR_NATIVE);
        OVK_DeviceInfo device;
        strcpy(device.Address, "127.0.0.1");
        device.Port = sim->devicePort(0);
        login = connector->login(device, &device);
        ASSERT_GT(login, 0);
    }

    void TearDown() override
    {
        releaseConnector(0, OVK_VENDOR_NATIVE);
        sim->stop();
    }

    // Builds a search on the fixture's login. begin and end are in seconds since the epoch, and
    // type 0 matches files of any type.
    RecordSearchQuery query(int channel, int64_t begin, int64_t end, int type = 0)
    {
        RecordSearchQuery q;
        q.loginHandle = login;
        q.channel = channel;
        q.begin = begin;
        q.end = end;
        q.recordType = type;
        return q;
    }

    // Describes a file of the emulator in the form that playback and download by file expect.
    PlaybackFileInfo info(const DevSimRecordFile& f)
    {
        PlaybackFileInfo i;
        i.channel = uint8_t(f.channel);
        i.begin = f.begin;
        i.end = f.end;
        // The size is given in units of 1024 bytes, rounded up: 1024 bytes give 1 and 1025 give 2.
        i.size = int32_t((f.bytes + 1023) / 1024);
        // Copies at most one byte less than the field holds, which leaves the last byte for the
        // terminator.
        strncpy(i.fileName, f.name.c_str(), sizeof i.fileName - 1);
        return i;
    }

    // Local midnight, the base for the times in these tests: day + 600 is 00:10:00 and day + 86399
    // the last second of that day.
    const int64_t day = localTime(2016, 3, 5);
    TimingGuard timing;
    std::unique_ptr<DevSim> sim;
    ISocketInterFace* connector = nullptr;
    int login = 0;
};

TEST_F(NativeRecords, SearchReportsEveryFileOnceInBatchesOf64)
{
    // 64 files of three types, then the rest: the 65th begins where the 64th ended.
    sim->records().addFiles(0, 2, day + 600, 40, 60, 3);
    // Starts 40 minutes after the first group, right where its 40 one-minute files end. Together
    // the two groups fill the first batch of 64.
    sim->records().addFiles(0, 2, day + 600 + 40 * 60, 24, 60, 2);
    sim->records().addFiles(0, 2, day + 600 + 64 * 60, 3, 60, 4);
    // Lies well after the other files, at 05:33:20, so the search also has to get across a gap.
    sim->records().addFiles(0, 2, day + 20000, 3, 60, 1);
    Searches seen;
    ASSERT_EQ(connector->findRecordFiles(query(2, day, day + 86399), &Searches::onResult, &seen),
              0);
    // 40 + 24 + 3 + 3 files make 70. A file reported twice where the batches meet would spoil this
    // count or the comparison below.
    ASSERT_TRUE(waitFor([&] { return seen.files() == 70u; }));
    const auto held = sim->records().files(0, 2);
    std::lock_guard lock(seen.mutex);
    // The second batch is shorter than 64, which already tells the end of the search, so no empty
    // callback follows.
    EXPECT_EQ(seen.counts, (std::vector<int>{64, 6}));
    for (size_t i = 0; i < held.size(); ++i) {
        const RecordFileEntry& e = seen.entries[i];
        EXPECT_STREQ(e.fileName, held[i].name.c_str());
        EXPECT_EQ(e.channel, 2);
        EXPECT_EQ(e.recordType, held[i].type) << e.fileName;
        EXPECT_EQ(e.size, (held[i].bytes + 1023) / 1024);
        // Index 3 of the time arrays is passed over, as the hour starts at index 4.
        EXPECT_EQ(localTime(e.begin[0], e.begin[1], e.begin[2], e.begin[4], e.begin[5], e.begin[6]),
                  held[i].begin);
        EXPECT_EQ(localTime(e.end[0], e.end[1], e.end[2], e.end[4], e.end[5], e.end[6]),
                  held[i].end);
        EXPECT_EQ(e.vendorWord, 1);
    }
}

TEST_F(NativeRecords, FullLastBatchEndsWithAnEmptyOne)
{
    // Exactly one full batch. It doesn't show whether more files follow, so the search has to ask
    // again and reports the end with a count of 0.
    sim->records().addFiles(0, 1, day + 600, 64, 60);
    Searches seen;
    connector->findRecordFiles(query(1, day, day + 86399), &Searches::onResult, &seen);
    ASSERT_TRUE(waitFor([&] { return seen.callbacks() == 2; }));
    std::lock_guard lock(seen.mutex);
    EXPECT_EQ(seen.counts, (std::vector<int>{64, 0}));
    // The callback with no files still gets an entry, and its channel tells which search has
    // ended.
    EXPECT_EQ(seen.channels, std::vector<int>{1});
}

// The device refuses a channel it does not have, and the layer a login it does not know: a
// refusal, not a search that found nothing.
TEST_F(NativeRecords, FailedSearchReportsTheRefusalWithTheChannel)
{
    Searches seen;
    // The device has channels 0 to 3, so 7 is refused by the device, while the login 9999 below is
    // refused without reaching it.
    connector->findRecordFiles(query(7, day, day + 86399), &Searches::onResult, &seen);
    RecordSearchQuery offline = query(0, day, day + 86399);
    offline.loginHandle = 9999;
    connector->findRecordFiles(offline, &Searches::onResult, &seen);
    ASSERT_TRUE(waitFor([&] { return seen.callbacks() == 2; }));
    std::lock_guard lock(seen.mutex);
    EXPECT_EQ(seen.counts, (std::vector<int>{OVK_ERR_DEVICE_REFUSED, OVK_ERR_DEVICE_REFUSED}));
    // The two searches may finish in either order, so the channels are sorted before the
    // comparison. The counts need no sorting because both are the same code.
    std::sort(seen.channels.begin(), seen.channels.end());
    EXPECT_EQ(seen.channels, (std::vector<int>{0, 7}));
}

TEST_F(NativeRecords, SearchesBeyondTheRingWaitForAFreeWorker)
{
    sim->records().addFiles(0, 0, day + 600, 2, 60);
    // The device answers one request after the other, each late: every worker is still busy
    // when the later searches come.
    sim->setAnswerDelay(20);
    // With one late answer after another, the last request waits for those before it. The longer
    // time-out keeps that queueing from being taken for a failure.
    CTiming::instance().nativeFindFileMs = 15000;
    Searches seen;
    // More than twice the number of workers, so some searches must wait until a worker has
    // finished. None of them may be dropped or refused.
    const int searches = 2 * CRQConnect::kSearchWorkers + 5;
    for (int i = 0; i < searches; ++i)
        ASSERT_EQ(
            connector->findRecordFiles(query(0, day, day + 86399), &Searches::onResult, &seen), 0);
    // Two files fit in one short batch, so each search makes exactly one callback and the number
    // of callbacks equals the number of searches.
    ASSERT_TRUE(waitFor([&] { return seen.callbacks() == size_t(searches); }));
    EXPECT_EQ(seen.files(), size_t(2 * searches));
}

TEST_F(NativeRecords, RecordTypeComesFromTheName)
{
    // A name without a tag gets type 3, the same as R. When M and R are both present, R decides.
    const std::pair<const char*, int> cases[] = {
        {"a[R].h264", 3}, {"a[M].h264", 2}, {"a[H].h264", 4},
        {"a[A].h264", 1}, {"a.h264", 3},    {"a[M][R].h264", 3},
    };
    for (const auto& [name, type] : cases)
        EXPECT_EQ(CRQConnect::recordTypeOfName(name), type) << name;
}

TEST_F(NativeRecords, DownloadByFileWritesTheDevicesBytes)
{
    sim->records().addFiles(0, 3, day + 600, 1, 10);
    const DevSimRecordFile file = sim->records().files(0, 3).front();
    PlaybackFileInfo i = info(file);
    QTemporaryDir dir;
    // The connector takes the path as bytes in the local encoding, and the QFile below turns it
    // back the same way.
    const QByteArray path = dir.filePath(QStringLiteral("f.h264")).toLocal8Bit();
    Progress progress;
    const int handle =
        connector->downloadByFile(login, 0, &i, path.constData(), &Progress::onPosition, &progress);
    ASSERT_GT(handle, 0);
    // The file may be incomplete until the -1 arrives, so it is not opened before that.
    ASSERT_TRUE(waitFor([&] { return progress.ended(); }));
    QFile written(QString::fromLocal8Bit(path));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    const auto expected = sim->records().fileBytes(0, 3, file.name);
    // Must hold before memcmp, which reads expected.size() bytes from both buffers.
    ASSERT_EQ(size_t(bytes.size()), expected.size());
    EXPECT_EQ(memcmp(bytes.constData(), expected.data(), expected.size()), 0);
    // The handle stays valid after the download has ended by itself, and the caller still has to
    // stop it. Handle 0 is refused, and a null file description gives handle 0.
    EXPECT_TRUE(connector->stopDownload(handle, 0, 0));
    EXPECT_FALSE(connector->stopDownload(0, 0, 0));
    EXPECT_EQ(connector->downloadByFile(login, 0, nullptr, path.constData(), nullptr, nullptr), 0);
}

TEST_F(NativeRecords, PlaybackControlsMapToDeviceActions)
{
    sim->records().addFiles(0, 0, day + 600, 1, 60);
    PlaybackFileInfo i = info(sim->records().files(0, 0).front());
    Progress progress;
    const int handle = connector->playBackByFile(login, 0, &i, &Progress::onPosition,
                                                 &Progress::onData, &progress);
    ASSERT_GT(handle, 0);
    // Waits until data flows, so the controls below act on a playback that is really running.
    ASSERT_TRUE(waitFor([&] { return progress.frameCount() > 0; }));
    struct Step
    {
        std::function<bool()> call;
        int action;
        int value;
    };
    // Each call with the action and value the device must receive. The seek passes 12 and 999, and
    // just the 12 may arrive. Pausing and resuming share one method, chosen by its last argument.
    const Step steps[] = {
        {[&] { return connector->pausePlayBack(handle, 0, 0, true); }, VT_PLAY_PAUSE, 0},
        {[&] { return connector->pausePlayBack(handle, 0, 0, false); }, VT_PLAY_RESUME, 0},
        {[&] { return connector->seekPlayBack(handle, 12, 999, 0, 0); }, VT_PLAY_SEEK, 12},
        {[&] { return connector->fastPlayBack(handle, 0, 2); }, VT_PLAY_FAST, 2},
        {[&] { return connector->slowPlayBack(handle, 0, 1); }, VT_PLAY_SLOW, 1},
        {[&] { return connector->fastPlayBack(handle, 0, 0); }, VT_PLAY_FAST, 0},
    };
    for (const Step& s : steps) {
        EXPECT_TRUE(s.call());
        // Read straight after the call, with no wait, so the control must have reached the device
        // by the time the call returns.
        EXPECT_EQ(sim->records().lastControl(0), std::make_pair(s.action, s.value));
    }
    EXPECT_TRUE(connector->stopPlayBack(handle, 0, 0));
    // The first stop used up the handle, so a second stop and a pause on it are both refused.
    EXPECT_FALSE(connector->stopPlayBack(handle, 0, 0));
    EXPECT_FALSE(connector->stopPlayBack(0, 0, 0));
    EXPECT_FALSE(connector->pausePlayBack(handle, 0, 0, true));
    EXPECT_EQ(connector->playBackByFile(login, 0, nullptr, nullptr, nullptr, nullptr), 0);
}

TEST_F(NativeRecords, PlaybackByTimeStartsAtTheGivenSecond)
{
    sim->records().addFiles(0, 1, day + 600, 1, 60);
    Progress progress;
    const int handle =
        connector->playBackByTime(login, 1, int(day + 620), int(day + 621), &Progress::onPosition,
                                  &Progress::onData, &progress, 0);
    ASSERT_GT(handle, 0);
    ASSERT_TRUE(waitFor([&] { return progress.ended(); }));
    // One second of video at 25 frames. A playback that began at the start of the file would
    // deliver many more before reaching day + 621.
    EXPECT_EQ(progress.frameCount(), 25);
    EXPECT_TRUE(connector->stopPlayBack(handle, 0, 0));
}

} // namespace
