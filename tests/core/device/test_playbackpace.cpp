// The pace a playback plays at against the speed the caller was last told, after sequences of
// Slow, Fast, Pause and Resume: device files of a native and of a Dahua device from the emulator
// on loopback, and local files through either player.
#include "callbacklog.h"
#include "ctiming.h"
#include "devicerecordfile.h"
#include "libraryfixture.h"
#include "messagecodes.h"
#include "waitfor.h"

#include <QFile>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWindow = 256;
constexpr int kNormal = 1024;

// Each played time the position callback reported, with when it came.
struct PlayedLog
{
    struct Row
    {
        int64_t played;
        Clock::time_point at;
    };
    std::mutex mutex;
    std::vector<Row> rows;

    static void OVK_CALL record(int32_t, int32_t perMille, int64_t played, void* user)
    {
        auto* log = static_cast<PlayedLog*>(user);
        std::lock_guard lock(log->mutex);
        if (perMille >= 0)
            log->rows.push_back({played, Clock::now()});
    }
    int64_t last()
    {
        std::lock_guard lock(mutex);
        return rows.empty() ? 0 : rows.back().played;
    }
    // The first report at or past the played time, once it came.
    std::optional<Row> reached(int64_t played)
    {
        std::lock_guard lock(mutex);
        const auto it = std::find_if(rows.begin(), rows.end(),
                                     [&](const Row& r) { return r.played >= played; });
        return it == rows.end() ? std::nullopt : std::optional<Row>(*it);
    }
};

enum class Source
{
    NativeDevice,
    DahuaDevice,
    NativeFile, // a local file through the player of native recordings
    DahuaFile,  // through the Dahua player
};

const char* nameOf(Source source)
{
    switch (source) {
    case Source::NativeDevice:
        return "NativeDevice";
    case Source::DahuaDevice:
        return "DahuaDevice";
    case Source::NativeFile:
        return "NativeFile";
    case Source::DahuaFile:
        return "DahuaFile";
    }
    return "";
}

enum class Step
{
    Slow,
    Fast,
    PauseOrResume,
};

class PlaybackPace : public LibraryFixture
{
protected:
    static constexpr int kNative = 0; // the emulator's device indexes
    static constexpr int kDahua = 1;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(LibraryFixture::SetUp());
        CTiming& t = CTiming::instance();
        t.playbackPositionMs = 20;
        // A Dahua playback opens once the emulator has its recording ready, which a loaded
        // machine may take longer for than a device on the network would.
        t.dahuaSubConnectMs = 20000;
        DevSimDevice native;
        native.serial = "SN1";
        native.users = {{"admin", "pw", false}};
        DevSimDevice dahua = native;
        dahua.vendor = DevSimDevice::kDahua;
        dahua.serial = "DH1";
        DevSimConfig config;
        config.devices = {native, dahua};
        ASSERT_TRUE(startSim(config, &m_sim));
        m_devices[kNative] = storeDevice("Door", m_sim->devicePort(kNative));
        m_devices[kDahua] = storeDevice("Gate", m_sim->devicePort(kDahua), "pw", OVK_VENDOR_DAHUA);
        init(m_log);
        ASSERT_NO_FATAL_FAILURE(loginAdmin());
        // Both devices logged in: a login that failed on a loaded machine is tried again.
        ASSERT_TRUE(waitFor([&] {
            const auto logins = m_log.of(OVK_MSG_DEVICE, 3);
            return std::all_of(std::begin(m_devices), std::end(m_devices), [&](int device) {
                return std::any_of(logins.begin(), logins.end(),
                                   [&](const auto& m) { return m.a3 == device && m.a5 == 1; });
            });
        }));
        OVK_Client_CreatePlayWindow(kWindow, 0, 1);
    }

    // Files of the source's device of these lengths, one after the other, as records to play:
    // the device's own, or copies in local files.
    std::vector<OVK_RecordInfo> recordings(Source source, std::initializer_list<int> seconds)
    {
        const bool dahua = source == Source::DahuaDevice || source == Source::DahuaFile;
        const int device = dahua ? kDahua : kNative;
        int64_t begin = m_begin;
        for (int length : seconds) {
            m_sim->records().addFiles(device, 0, begin, 1, length);
            begin += length;
        }
        std::vector<OVK_RecordInfo> out;
        for (const DevSimRecordFile& f : m_sim->records().files(device, 0)) {
            OVK_RecordInfo record = deviceRecordOf(f, m_devices[device]);
            if (source == Source::NativeFile || source == Source::DahuaFile) {
                const QString path = m_home.filePath(QString::number(f.begin) + ".h264");
                QFile file(path);
                EXPECT_TRUE(file.open(QIODevice::WriteOnly));
                const auto bytes = m_sim->records().fileBytes(device, 0, f.name);
                file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
                record.isDeviceFile = 0;
                record.provider = dahua ? OVK_VENDOR_DAHUA : OVK_VENDOR_NATIVE;
                std::memset(record.path, 0, sizeof record.path);
                std::strncpy(record.path, path.toLocal8Bit().constData(), sizeof record.path - 1);
            }
            out.push_back(record);
        }
        return out;
    }

    void play(const std::vector<OVK_RecordInfo>& records)
    {
        ASSERT_EQ(OVK_Client_PlaybackByFile(kWindow, records.data(), int(records.size()), 0,
                                            &PlayedLog::record, &m_played),
                  1);
        ASSERT_TRUE(waitFor([&] { return m_played.last() >= m_begin + 1; }));
    }

    // The speed of the newest report, or normal before any.
    int reportedSpeed()
    {
        const auto speeds = m_log.of(OVK_MSG_VIDEO, Row::Video::kPlaybackSpeed);
        return speeds.empty() ? kNormal : int(speeds.back().a5);
    }

    // Takes the step as the playback page does; the speed the page shows afterwards.
    int take(Step step, int shown)
    {
        if (step == Step::PauseOrResume) {
            OVK_Client_PasuePlayback(kWindow);
            return kNormal; // the page shows normal speed on either
        }
        const size_t reports = m_log.of(OVK_MSG_VIDEO, Row::Video::kPlaybackSpeed).size();
        const int changed = step == Step::Fast ? OVK_Client_FastPlayback(kWindow)
                                               : OVK_Client_SlowPlayback(kWindow);
        if (changed != 1)
            return shown;
        EXPECT_TRUE(waitFor(
            [&] { return m_log.of(OVK_MSG_VIDEO, Row::Video::kPlaybackSpeed).size() > reports; }));
        return reportedSpeed();
    }

    // Seconds of recording played per second of wall time, over about two seconds of wall time
    // at the speed given; the whole seconds before are let go by so that the new pace has set in.
    double pace(int speed)
    {
        const int64_t seconds = std::max(1, 2 * speed / kNormal);
        const int64_t from = m_played.last() + 2;
        std::optional<PlayedLog::Row> first, second;
        // A limit that even the slowest pace under load keeps well inside.
        const int limitMs = int(40000 * kNormal / speed);
        EXPECT_TRUE(waitFor([&] { return (first = m_played.reached(from)).has_value(); }, limitMs));
        EXPECT_TRUE(
            waitFor([&] { return first && (second = m_played.reached(first->played + seconds)); },
                    limitMs));
        if (!first || !second)
            return 0;
        const double wall = std::chrono::duration<double>(second->at - first->at).count();
        return wall > 0 ? double(second->played - first->played) / wall : 0;
    }

    // Whether the pace is that of the speed: a band wide enough for a loaded machine, which
    // never takes half or twice the speed.
    static testing::AssertionResult paceOf(double pace, int speed)
    {
        const double ratio = pace * kNormal / speed;
        if (ratio >= 0.75 && ratio <= 1.35)
            return testing::AssertionSuccess();
        return testing::AssertionFailure()
               << "played " << pace << " s a second where the speed shown is " << speed;
    }

    // Whether playback keeps the pace of the speed over one of a few stretches in a row: a
    // loaded machine slows a stretch now and then, a wrong speed misses every one.
    testing::AssertionResult playsAt(int speed)
    {
        testing::AssertionResult result = testing::AssertionFailure();
        for (int stretch = 0; stretch < 3 && !result; ++stretch)
            result = paceOf(pace(speed), speed);
        return result;
    }

    static bool hasSpeeds(Source source) { return source != Source::DahuaDevice; }

    const int64_t m_begin = int64_t(time(nullptr)) - 86400;
    CallbackLog m_log;
    // Outlives the test body: the library reports into it until it stops.
    PlayedLog m_played;
    DevSim* m_sim = nullptr;
    int m_devices[2] = {};
};

struct SpeedSequence
{
    const char* name;
    std::vector<Step> steps;
    int speed; // where the steps end, for a source that plays at every speed
};

const SpeedSequence kSequences[] = {
    {"SlowFast", {Step::Slow, Step::Fast}, kNormal},
    {"SlowSlowFastFast", {Step::Slow, Step::Slow, Step::Fast, Step::Fast}, kNormal},
    {"FastSlow", {Step::Fast, Step::Slow}, kNormal},
    {"SlowPauseResume", {Step::Slow, Step::PauseOrResume, Step::PauseOrResume}, kNormal},
    {"SlowPauseResumeFast",
     {Step::Slow, Step::PauseOrResume, Step::PauseOrResume, Step::Fast},
     2 * kNormal},
    {"FastPauseResumeSlow",
     {Step::Fast, Step::PauseOrResume, Step::PauseOrResume, Step::Slow},
     kNormal / 2},
};

void PrintTo(Source source, std::ostream* out)
{
    *out << nameOf(source);
}

void PrintTo(const SpeedSequence& sequence, std::ostream* out)
{
    *out << sequence.name;
}

class PlaybackPaceSequence : public PlaybackPace,
                             public testing::WithParamInterface<std::tuple<Source, SpeedSequence>>
{};

TEST_P(PlaybackPaceSequence, PlaysAtTheSpeedShown)
{
    const auto& [source, sequence] = GetParam();
    ASSERT_NO_FATAL_FAILURE(play(recordings(source, {60})));
    int shown = kNormal;
    for (Step step : sequence.steps)
        shown = take(step, shown);
    // A device that sends at one pace only keeps normal speed.
    EXPECT_EQ(shown, hasSpeeds(source) ? sequence.speed : kNormal);
    EXPECT_TRUE(playsAt(shown));
}

INSTANTIATE_TEST_SUITE_P(Cases, PlaybackPaceSequence,
                         testing::Combine(testing::Values(Source::NativeDevice, Source::DahuaDevice,
                                                          Source::NativeFile, Source::DahuaFile),
                                          testing::ValuesIn(kSequences)),
                         [](const auto& info) {
                             return std::string(nameOf(std::get<0>(info.param))) + "_" +
                                    std::get<1>(info.param).name;
                         });

class PlaybackPaceNextFile : public PlaybackPace, public testing::WithParamInterface<Source>
{};

// Played one step faster into the next file: a device's next session starts at normal speed and
// says so, local files keep the speed.
TEST_P(PlaybackPaceNextFile, PlaysAtTheSpeedShown)
{
    const Source source = GetParam();
    const auto records = recordings(source, {2, 60});
    ASSERT_NO_FATAL_FAILURE(play(records));
    ASSERT_EQ(take(Step::Fast, kNormal), 2 * kNormal);
    ASSERT_TRUE(waitFor([&] { return m_played.last() >= records[1].startTime + 1; }));
    const bool device = source == Source::NativeDevice;
    const int shown = reportedSpeed();
    EXPECT_EQ(shown, device ? kNormal : 2 * kNormal);
    EXPECT_TRUE(playsAt(shown));
}

INSTANTIATE_TEST_SUITE_P(Cases, PlaybackPaceNextFile,
                         testing::Values(Source::NativeDevice, Source::NativeFile),
                         [](const auto& info) { return std::string(nameOf(info.param)); });

} // namespace
