// Device playback of devices of two vendors at once, and record search on the three vendors'
// roads, through the library's exports, with the emulator playing a native and a Dahua device
// and an ONVIF camera on loopback.
#include "callbacklog.h"
#include "cframeparts.h"
#include "cplaybackhandle.h"
#include "cplaybackmdl.h"
#include "ctiming.h"
#include "dahuadialect.h"
#include "devicerecordfile.h"
#include "dhwire.h"
#include "libraryfixture.h"
#include "messagecodes.h"
#include "onvifdevicesim.h"
#include "recordstore.h"
#include "refusingport.h"
#include "vtwire.h"
#include "waitfor.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <ctime>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace {

constexpr int kNativeWindow = 256;
constexpr int kDahuaWindow = 257;
constexpr int kNative = 0; // devsim's device index
constexpr int kDahua = 1;

// The played time the position callback last reported for the native window.
std::atomic<int64_t> g_nativePlayed{0};

// The last report for the Dahua window, its two values taken together.
struct Report
{
    int perMille = -2;
    int64_t played = 0;
};
std::mutex g_dahuaMutex;
Report g_dahuaReport;

Report dahuaReport()
{
    std::lock_guard lock(g_dahuaMutex);
    return g_dahuaReport;
}

void OVK_CALL onPosition(int32_t window, int32_t perMille, int64_t played, void*)
{
    if (window == kNativeWindow)
        g_nativePlayed = played;
    if (window == kDahuaWindow) {
        std::lock_guard lock(g_dahuaMutex);
        g_dahuaReport = {perMille, played};
    }
}

// 5 March of the year, 09:00 local time: where the recordings start.
int64_t recordingsBegin(int year = 2016)
{
    tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 9;
    t.tm_isdst = -1;
    return int64_t(mktime(&t));
}

// A native device (index kNative) and a Dahua one (kDahua), each with these channels.
DevSimConfig nativeAndDahua(int channels)
{
    DevSimDevice native;
    native.serial = "SN1";
    native.users = {{"admin", "pw", false}};
    native.analogChannels = channels;
    DevSimDevice dahua = native;
    dahua.vendor = DevSimDevice::kDahua;
    dahua.serial = "DH1";
    DevSimConfig config;
    config.devices = {native, dahua};
    return config;
}

class PlaybackVendors : public LibraryFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(LibraryFixture::SetUp());
        CTiming::instance().playbackPositionMs = 100;
        g_nativePlayed = 0;
        {
            std::lock_guard lock(g_dahuaMutex);
            g_dahuaReport = {};
        }
        CFrameParts::instance().playback = [this](CLogicMdl* hub) {
            auto* module = new CPlayBackMdl(hub);
            m_module = module;
            return module;
        };

        ASSERT_TRUE(startSim(nativeAndDahua(1), &m_sim));
        m_devices[kNative] = storeDevice("Door", m_sim->devicePort(kNative));
        m_devices[kDahua] = storeDevice("Gate", m_sim->devicePort(kDahua), "pw", OVK_VENDOR_DAHUA);

        init(m_log);
        ASSERT_NO_FATAL_FAILURE(loginAdmin());
        ASSERT_TRUE(waitFor([&] { return count(OVK_MSG_DEVICE, 3) >= 2; }));
        ASSERT_NE(m_module.load(), nullptr);
        OVK_Client_CreatePlayWindow(kNativeWindow, 0, 1);
        OVK_Client_CreatePlayWindow(kDahuaWindow, 0, 1);
    }

    // The rows of that type and subtype so far.
    std::vector<OVK_ClientMessage> rowsOf(int type, int subType)
    {
        std::lock_guard lock(m_log.mutex);
        std::vector<OVK_ClientMessage> out;
        for (const auto& r : m_log.rows)
            if (r.message.type == type && r.message.subType == subType)
                out.push_back(r.message);
        return out;
    }

    size_t count(int type, int subType)
    {
        std::lock_guard lock(m_log.mutex);
        return size_t(std::count_if(m_log.rows.begin(), m_log.rows.end(), [&](const auto& r) {
            return r.message.type == type && r.message.subType == subType;
        }));
    }

    // Whether the playback of device index's channel 0 is open. Only the pointer is looked at:
    // the module's thread may delete a closing task at any moment.
    bool hasSession(int index)
    {
        return m_module.load()->findTask(CPlayBackMdl::taskKey(m_devices[index], 0, 0)) != nullptr;
    }

    // The connector handle of the playback of device index's channel 0, 0 while none is open;
    // only for a session nothing closes meanwhile.
    int sessionHandle(int index)
    {
        CPlaybackTask* task =
            m_module.load()->findTask(CPlayBackMdl::taskKey(m_devices[index], 0, 0));
        return task ? task->connectorHandle() : 0;
    }

    // Plays device index's one-minute file in its window; the session's connector handle.
    int play(int index)
    {
        const int window = index == kNative ? kNativeWindow : kDahuaWindow;
        const DevSimRecordFile f = m_sim->records().files(index, 0).front();
        const OVK_RecordInfo r = deviceRecordOf(f, m_devices[index]);
        const size_t opened = count(OVK_MSG_VIDEO, 8);
        EXPECT_EQ(OVK_Client_PlaybackByFile(window, &r, 1, 0, &onPosition, nullptr), 1);
        EXPECT_TRUE(waitFor([&] { return count(OVK_MSG_VIDEO, 8) > opened; }));
        return sessionHandle(index);
    }

    void stop(int index)
    {
        const size_t closed = count(OVK_MSG_VIDEO, 9);
        OVK_Client_StopPlayback(index == kNative ? kNativeWindow : kDahuaWindow);
        EXPECT_TRUE(waitFor([&] { return count(OVK_MSG_VIDEO, 9) > closed; }));
    }

    // The first record a search of device index's channel 0 lists, as the program gets it.
    OVK_RecordInfo searched(int index, int64_t begin)
    {
        std::mutex mutex;
        std::vector<OVK_RecordInfo> found;
        m_log.setHook([&](const OVK_ClientMessage& m) {
            if (m.type != OVK_MSG_DEVICE || m.subType != 12 || !m.a6 || m.a3 != m_devices[index])
                return;
            OVK_RecordInfo r;
            std::memcpy(&r, reinterpret_cast<const void*>(m.a6), sizeof r);
            std::lock_guard lock(mutex);
            found.push_back(r);
        });
        OVK_Client_QueryDeviceRecord(m_devices[index], 0, begin, begin + 3600, 0, 1);
        EXPECT_TRUE(waitFor([&] {
            std::lock_guard lock(mutex);
            return !found.empty();
        }));
        m_log.setHook({});
        return found.empty() ? OVK_RecordInfo{} : found.front();
    }

    // a5 of the download state rows (3/11) of a device.
    std::vector<intptr_t> downloadStates(int index)
    {
        std::vector<intptr_t> out;
        for (const auto& m : m_log.of(OVK_MSG_VIDEO, Row::Video::kDownloadRefused))
            if (m.a3 == m_devices[index])
                out.push_back(m.a5);
        return out;
    }

    CallbackLog m_log;
    std::atomic<CPlayBackMdl*> m_module{nullptr};
    DevSim* m_sim = nullptr;
    int m_devices[2] = {};
};

// Each layer numbers its sessions on its own, so a Dahua session and a native one can have the
// same number: ending the Dahua one must not end the other.
TEST_F(PlaybackVendors, PlaybackOfARemovedDeviceEndsAtItsOwnVendorsLayer)
{
    const int64_t begin = recordingsBegin();
    m_sim->records().addFiles(kNative, 0, begin, 1, 60);
    m_sim->records().addFiles(kDahua, 0, begin, 1, 60);

    int native = play(kNative);
    int dahua = play(kDahua);
    // Each reopen takes the layer's next number: the one behind catches up.
    for (int tries = 0; native != dahua && native > 0 && dahua > 0 && tries < 200; ++tries) {
        const int behind = native < dahua ? kNative : kDahua;
        stop(behind);
        (behind == kNative ? native : dahua) = play(behind);
    }
    ASSERT_GT(native, 0);
    ASSERT_EQ(native, dahua);
    ASSERT_TRUE(waitFor([&] { return m_sim->dahua()->state(kDahua).openTransfers == 1; }));
    ASSERT_EQ(m_sim->records().activePlaybacks(kNative), 1);

    ASSERT_EQ(OVK_Client_RemoveDevice(m_devices[kDahua]), OVK_SUCCESS);
    OVK_Client_StopPlayback(kDahuaWindow);
    EXPECT_TRUE(waitFor([&] { return !hasSession(kDahua); }));
    EXPECT_TRUE(waitFor([&] { return m_sim->dahua()->state(kDahua).openTransfers == 0; }));

    // The native session goes on: its played time moves.
    const int64_t playedAtClose = g_nativePlayed;
    EXPECT_TRUE(waitFor([&] { return g_nativePlayed >= playedAtClose + 2; }));
    EXPECT_EQ(m_sim->records().activePlaybacks(kNative), 1);
    EXPECT_EQ(sessionHandle(kNative), native);
    stop(kNative);
    EXPECT_TRUE(waitFor([&] { return m_sim->records().activePlaybacks(kNative) == 0; }));
}

// The Dahua player tells its played time in its own way; the playback's position still follows
// the picture through the file, so the page's slider and time cursor move.
TEST_F(PlaybackVendors, DahuaPlaybackReportsWhereItsPictureStandsInTheFile)
{
    const int64_t begin = recordingsBegin();
    m_sim->records().addFiles(kDahua, 0, begin, 1, 60);
    ASSERT_GT(play(kDahua), 0);
    ASSERT_TRUE(waitFor([&] { return dahuaReport().played >= begin + 3; }))
        << dahuaReport().played << " never reached " << begin + 3;
    const Report report = dahuaReport();
    EXPECT_LT(report.played, begin + 60);
    EXPECT_GE(report.perMille, 50);
    EXPECT_EQ(report.perMille, CPlaybackHandle::devicePerMille(report.played, begin, begin + 60));
    stop(kDahua);
}

// The Dahua road asks the device by time: a recording past 2038 is asked for with its own times,
// not with times cut to 32 bits.
TEST_F(PlaybackVendors, DahuaPlaybackOfARecordingPast2038PlaysIt)
{
    const int64_t begin = recordingsBegin(2040);
    ASSERT_GT(begin, int64_t(INT32_MAX));
    m_sim->records().addFiles(kDahua, 0, begin, 1, 60);
    ASSERT_GT(play(kDahua), 0);
    EXPECT_TRUE(waitFor([&] { return dahuaReport().played >= begin + 2; }))
        << dahuaReport().played << " never reached " << begin + 2;
    stop(kDahua);
}

struct Vendor
{
    const char* name;
    int index;
    int window;
};
const Vendor kVendors[] = {{"native", kNative, kNativeWindow}, {"Dahua", kDahua, kDahuaWindow}};

// A download whose own connection the device closes midway, while the device stays logged in,
// fails at once: its row hears it, no file stays, and the same file then downloads whole.
TEST_F(PlaybackVendors, DownloadWhoseConnectionIsCutFailsAndThenDownloadsWhole)
{
    // The stall rule cannot end a download within the test's waits: only the cut can.
    CTiming::instance().playbackStallMs = 600000;
    ASSERT_TRUE(waitFor([&] { return count(OVK_MSG_VIDEO, Row::Video::kUserDataLoaded) > 0; }));
    const QDir downloads(m_home.filePath(QStringLiteral("downloads")));
    ASSERT_EQ(OVK_Client_SetDownloadPath(qPrintable(downloads.path())), OVK_SUCCESS);
    const int64_t begin = recordingsBegin();
    for (const Vendor& v : kVendors) {
        SCOPED_TRACE(v.name);
        m_sim->records().addFiles(v.index, 0, begin, 1, 30);
        const OVK_RecordInfo record = searched(v.index, begin);
        OVK_DeviceInfo before{};
        ASSERT_EQ(OVK_Client_GetDeviceInfo(m_devices[v.index], &before), OVK_SUCCESS);
        ASSERT_GT(before.loginHandle, 0);

        m_sim->records().cutAt(v.index, 300);
        ASSERT_EQ(OVK_Client_StartDownloadRecordFile(&record, nullptr, nullptr), 1);
        ASSERT_TRUE(waitFor([&] { return !downloadStates(v.index).empty(); }));
        EXPECT_EQ(downloadStates(v.index), std::vector<intptr_t>{CPlayBackMdl::kDownloadFailed});
        EXPECT_TRUE(downloads.entryList(QDir::Files).isEmpty());
        // The device stayed logged in, on the same login.
        OVK_DeviceInfo after{};
        ASSERT_EQ(OVK_Client_GetDeviceInfo(m_devices[v.index], &after), OVK_SUCCESS);
        EXPECT_EQ(after.loginStatus, before.loginStatus);
        EXPECT_EQ(after.loginHandle, before.loginHandle);

        m_sim->records().cutAt(v.index, -1);
        const auto finished = [&] {
            for (const auto& m : m_log.of(OVK_MSG_VIDEO, Row::Video::kDownloadProgress))
                if (m.a3 == m_devices[v.index] && m.a8 == 1000)
                    return true;
            return false;
        };
        ASSERT_EQ(OVK_Client_StartDownloadRecordFile(&record, nullptr, nullptr), 1);
        ASSERT_TRUE(waitFor(finished));
        EXPECT_EQ(downloadStates(v.index).size(), 1u);
        const QStringList written = downloads.entryList(QDir::Files);
        ASSERT_EQ(written.size(), 1);
        QFile f(downloads.filePath(written[0]));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const auto expected =
            m_sim->records().fileBytes(v.index, 0, m_sim->records().files(v.index, 0)[0].name);
        EXPECT_EQ(f.readAll(), QByteArray(reinterpret_cast<const char*>(expected.data()),
                                          qsizetype(expected.size())));
        ASSERT_TRUE(f.remove());
    }
}

// A device answers the open of a download at once and then sends, whatever the file's length: the
// longest file a device packs downloads whole on every road, within the time the library waits
// for the answer.
TEST_F(PlaybackVendors, TheLongestRecordingDownloadsWhole)
{
    ASSERT_TRUE(waitFor([&] { return count(OVK_MSG_VIDEO, Row::Video::kUserDataLoaded) > 0; }));
    const QDir downloads(m_home.filePath(QStringLiteral("downloads")));
    ASSERT_EQ(OVK_Client_SetDownloadPath(qPrintable(downloads.path())), OVK_SUCCESS);
    const int64_t begin = recordingsBegin();
    for (const Vendor& v : kVendors) {
        SCOPED_TRACE(v.name);
        ASSERT_TRUE(
            m_sim->records().addFiles(v.index, 0, begin, 1, RecordStore::kLongestFileSeconds));
        const OVK_RecordInfo record = searched(v.index, begin);
        ASSERT_EQ(record.endTime - record.startTime, RecordStore::kLongestFileSeconds);
        const auto finished = [&] {
            for (const auto& m : m_log.of(OVK_MSG_VIDEO, Row::Video::kDownloadProgress))
                if (m.a3 == m_devices[v.index] && m.a8 == 1000)
                    return true;
            return false;
        };
        ASSERT_EQ(OVK_Client_StartDownloadRecordFile(&record, nullptr, nullptr), 1);
        ASSERT_TRUE(
            waitFor([&] { return finished() || !downloadStates(v.index).empty(); }, 120000));
        EXPECT_EQ(downloadStates(v.index), std::vector<intptr_t>{});
        ASSERT_TRUE(finished());
        const QStringList written = downloads.entryList(QDir::Files);
        ASSERT_EQ(written.size(), 1);
        QFile f(downloads.filePath(written[0]));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const DevSimFrames expected =
            m_sim->records().fileFrames(v.index, 0, m_sim->records().files(v.index, 0)[0].name);
        ASSERT_EQ(f.size(), expected.bytes());
        // Compared a piece at a time: the file is some hundred megabytes.
        const uchar* got = f.map(0, f.size());
        ASSERT_NE(got, nullptr);
        constexpr int64_t kPiece = 4 << 20;
        for (int64_t at = 0; at < expected.bytes(); at += kPiece) {
            const std::vector<uint8_t> want = expected.read(at, size_t(kPiece));
            ASSERT_EQ(std::memcmp(got + at, want.data(), want.size()), 0) << "at " << at;
        }
        f.unmap(const_cast<uchar*>(got));
        f.close();
        ASSERT_TRUE(f.remove());
    }
}

// A playback of the longest file opens as a device's does, at once, and plays.
TEST_F(PlaybackVendors, TheLongestRecordingPlays)
{
    const int64_t begin = recordingsBegin();
    for (const Vendor& v : kVendors) {
        SCOPED_TRACE(v.name);
        ASSERT_TRUE(
            m_sim->records().addFiles(v.index, 0, begin, 1, RecordStore::kLongestFileSeconds));
        ASSERT_GT(play(v.index), 0);
        const auto played = [&] {
            return v.index == kNative ? int64_t(g_nativePlayed) : dahuaReport().played;
        };
        EXPECT_TRUE(waitFor([&] { return played() >= begin + 2; }))
            << played() << " never reached " << begin + 2;
        stop(v.index);
    }
}

// A playback whose own connection the device closes midway ends its window, without going on
// to the list's next file, and is told as broken off; the window then plays again.
TEST_F(PlaybackVendors, PlaybackWhoseConnectionIsCutEndsItsWindowAndPlaysAgain)
{
    const int64_t begin = recordingsBegin();
    for (const Vendor& v : kVendors) {
        SCOPED_TRACE(v.name);
        m_sim->records().addFiles(v.index, 0, begin, 2, 4);
        const auto files = m_sim->records().files(v.index, 0);
        const OVK_RecordInfo records[] = {deviceRecordOf(files[0], m_devices[v.index]),
                                          deviceRecordOf(files[1], m_devices[v.index])};
        m_sim->records().cutAt(v.index, 300);
        const size_t opened = count(OVK_MSG_VIDEO, 8);
        const size_t failures = count(OVK_MSG_VIDEO, Row::Video::kPlaybackFailed);
        ASSERT_EQ(OVK_Client_PlaybackByFile(v.window, records, 2, 0, &onPosition, nullptr), 1);
        ASSERT_TRUE(waitFor([&] { return count(OVK_MSG_VIDEO, 8) > opened; }));
        ASSERT_TRUE(waitFor([&] { return OVK_Client_GetPlaybackStatus(v.window) == 0; }));
        EXPECT_TRUE(waitFor([&] { return !hasSession(v.index); }));
        EXPECT_EQ(count(OVK_MSG_VIDEO, 8), opened + 1);
        ASSERT_TRUE(waitFor(
            [&] { return count(OVK_MSG_VIDEO, Row::Video::kPlaybackFailed) == failures + 1; }));
        const auto failed = rowsOf(OVK_MSG_VIDEO, Row::Video::kPlaybackFailed);
        EXPECT_EQ(failed.back().a5, v.window);
        EXPECT_EQ(failed.back().a6, OVK_ERR_OFFLINE);

        m_sim->records().cutAt(v.index, -1);
        ASSERT_EQ(OVK_Client_PlaybackByFile(v.window, records, 1, 0, &onPosition, nullptr), 1);
        ASSERT_TRUE(waitFor([&] { return count(OVK_MSG_VIDEO, 8) > opened + 1; }));
        EXPECT_EQ(OVK_Client_GetPlaybackStatus(v.window), CPlaybackHandle::kOpenPlaying);
        stop(v.index);
    }
}

// The playback windows' end reports, each with the failure rows of its window told before it.
struct Ends
{
    std::mutex mutex;
    std::map<int, std::vector<size_t>> failuresBefore; // window -> one entry per end report
    std::function<size_t(int)> failuresOf;

    static void OVK_CALL record(int32_t window, int32_t perMille, int64_t, void* user)
    {
        auto* self = static_cast<Ends*>(user);
        if (perMille != -1)
            return;
        const size_t failures = self->failuresOf(window);
        std::lock_guard lock(self->mutex);
        self->failuresBefore[window].push_back(failures);
    }

    std::vector<size_t> of(int window)
    {
        std::lock_guard lock(mutex);
        return failuresBefore[window];
    }
};

// A device that stops answering without closing its connections: the waits of the library are
// short here, so that the silence is found soon.
class SilentDevicePlayback : public PlaybackVendors
{
protected:
    void SetUp() override
    {
        // Applied by the devices' logins.
        CTiming& t = CTiming::instance();
        t.nativeAnswerMs = 1000;
        t.dahuaSubConnectMs = 1000;
        t.playbackSilenceMs = 1500;
        ASSERT_NO_FATAL_FAILURE(PlaybackVendors::SetUp());
        m_ends.failuresOf = [this](int window) {
            const auto failed = rowsOf(OVK_MSG_VIDEO, Row::Video::kPlaybackFailed);
            return size_t(std::count_if(failed.begin(), failed.end(),
                                        [&](const auto& m) { return m.a5 == window; }));
        };
    }

    // The sessions the device serves now.
    int deviceSessions(int index)
    {
        return index == kNative ? m_sim->records().activePlaybacks(kNative)
                                : m_sim->dahua()->state(kDahua).openTransfers;
    }

    Ends m_ends;
};

// A playback asked of a device that answers nothing, and one whose device goes silent while it
// plays: within the bound the caller is told why (3/21, timed out), then the end its position
// reports tell, as a caller who knows no 3/21 hears it; the window is idle, the session and its
// connection are gone, and once the device answers, the next play of the channel plays.
TEST_F(SilentDevicePlayback, IsToldThenEndsAndTheNextPlayPlays)
{
    const int64_t begin = recordingsBegin();
    struct Silence
    {
        const char* name;
        bool whilePlaying;
    };
    const Silence silences[] = {{"at the open", false}, {"while playing", true}};
    for (const Vendor& v : kVendors) {
        m_sim->records().addFiles(v.index, 0, begin, 1, 30);
        const OVK_RecordInfo record =
            deviceRecordOf(m_sim->records().files(v.index, 0).front(), m_devices[v.index]);
        for (const Silence& silence : silences) {
            SCOPED_TRACE(std::string(v.name) + " " + silence.name);
            const size_t opened = count(OVK_MSG_VIDEO, 8);
            const size_t failures = m_ends.failuresOf(v.window);
            const size_t ends = m_ends.of(v.window).size();
            if (silence.whilePlaying)
                m_sim->records().stallAt(v.index, 100);
            else
                m_sim->holdAnswers(v.index, true);
            ASSERT_EQ(OVK_Client_PlaybackByFile(v.window, &record, 1, 0, &Ends::record, &m_ends),
                      1);
            if (silence.whilePlaying)
                ASSERT_TRUE(waitFor([&] { return count(OVK_MSG_VIDEO, 8) > opened; }));
            ASSERT_TRUE(waitFor([&] { return m_ends.failuresOf(v.window) > failures; }));
            const auto failed = rowsOf(OVK_MSG_VIDEO, Row::Video::kPlaybackFailed);
            EXPECT_EQ(failed.back().a3, m_devices[v.index]);
            EXPECT_EQ(failed.back().a5, v.window);
            EXPECT_EQ(failed.back().a6, OVK_ERR_TIMEOUT);
            EXPECT_EQ(failed.back().a8, 1);
            // The end follows, each report after the failure row.
            ASSERT_TRUE(waitFor([&] { return m_ends.of(v.window).size() > ends; }));
            const std::vector<size_t> told = m_ends.of(v.window);
            for (size_t i = ends; i < told.size(); ++i)
                EXPECT_EQ(told[i], failures + 1) << "end report " << i;
            EXPECT_EQ(OVK_Client_GetPlaybackStatus(v.window), 0);
            EXPECT_TRUE(waitFor([&] { return !hasSession(v.index); }));
            if (silence.whilePlaying)
                EXPECT_TRUE(waitFor([&] { return deviceSessions(v.index) == 0; }));

            m_sim->holdAnswers(v.index, false);
            m_sim->records().stallAt(v.index, -1);
            const size_t reopened = count(OVK_MSG_VIDEO, 8);
            ASSERT_EQ(OVK_Client_PlaybackByFile(v.window, &record, 1, 0, &Ends::record, &m_ends),
                      1);
            ASSERT_TRUE(waitFor([&] { return count(OVK_MSG_VIDEO, 8) > reopened; }))
                << "failed as " << rowsOf(OVK_MSG_VIDEO, Row::Video::kPlaybackFailed).back().a6;
            EXPECT_EQ(OVK_Client_GetPlaybackStatus(v.window), CPlaybackHandle::kOpenPlaying);
            EXPECT_TRUE(waitFor([&] { return deviceSessions(v.index) == 1; }));
            stop(v.index);
            EXPECT_EQ(m_ends.failuresOf(v.window), failures + 1);
        }
    }
}

// A download asked of a device that answers nothing, and one whose device goes silent midway,
// end as failed on every road and leave no file.
TEST_F(SilentDevicePlayback, ADownloadIsToldFailed)
{
    CTiming::instance().playbackStallMs = 1500;
    ASSERT_TRUE(waitFor([&] { return count(OVK_MSG_VIDEO, Row::Video::kUserDataLoaded) > 0; }));
    const QDir downloads(m_home.filePath(QStringLiteral("downloads")));
    ASSERT_EQ(OVK_Client_SetDownloadPath(qPrintable(downloads.path())), OVK_SUCCESS);
    const int64_t begin = recordingsBegin();
    for (const Vendor& v : kVendors) {
        m_sim->records().addFiles(v.index, 0, begin, 1, 30);
        const OVK_RecordInfo record = searched(v.index, begin);
        for (const bool midway : {false, true}) {
            SCOPED_TRACE(std::string(v.name) + (midway ? " midway" : " at the open"));
            const size_t failed = downloadStates(v.index).size();
            if (midway)
                m_sim->records().stallAt(v.index, 100);
            else
                m_sim->holdAnswers(v.index, true);
            ASSERT_EQ(OVK_Client_StartDownloadRecordFile(&record, nullptr, nullptr), 1);
            ASSERT_TRUE(waitFor([&] { return downloadStates(v.index).size() > failed; }));
            EXPECT_EQ(downloadStates(v.index).back(), CPlayBackMdl::kDownloadFailed);
            // A device holding its answers still counts the open it holds.
            if (midway)
                EXPECT_TRUE(waitFor([&] { return deviceSessions(v.index) == 0; }));
            EXPECT_TRUE(downloads.entryList(QDir::Files).isEmpty());
            m_sim->holdAnswers(v.index, false);
            m_sim->records().stallAt(v.index, -1);
        }
    }
}

// What the program reads of a record search is the same whatever the device's vendor: a search
// that finds nothing (or that the device cannot make) is one row naming the channel searched,
// with a negative result and no record.
class RecordSearchRoads : public LibraryFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(LibraryFixture::SetUp());
        ASSERT_TRUE(startSim(nativeAndDahua(4), &m_sim));
        devsim::OnvifSimConfig camera;
        camera.password = QStringLiteral("pw");
        camera.rtsp = false;
        m_camera = std::make_unique<devsim::OnvifDeviceSim>(camera);
        ASSERT_TRUE(m_camera->start());
        m_devices[OVK_VENDOR_NATIVE] = storeDevice("Door", m_sim->devicePort(kNative));
        m_devices[OVK_VENDOR_DAHUA] =
            storeDevice("Gate", m_sim->devicePort(kDahua), "pw", OVK_VENDOR_DAHUA);
        m_devices[OVK_VENDOR_ONVIF] =
            storeDevice("Yard", m_camera->httpPort(), "pw", OVK_VENDOR_ONVIF);
        // A device of the list that never logs in.
        m_offline = storeDevice("Shed", m_refusing.port());
        init(m_log);
        ASSERT_NO_FATAL_FAILURE(loginAdmin());
        ASSERT_TRUE(waitFor([&] {
            const auto logins = m_log.of(OVK_MSG_DEVICE, 3);
            return std::count_if(logins.begin(), logins.end(),
                                 [](const auto& m) { return m.a5 == 1; }) == 3;
        }));
    }

    void TearDown() override
    {
        LibraryFixture::TearDown();
        if (m_camera)
            m_camera->stop();
    }

    std::vector<OVK_ClientMessage> searchRows(int device)
    {
        std::vector<OVK_ClientMessage> out;
        for (const auto& m : m_log.of(OVK_MSG_DEVICE, 12))
            if (m.a3 == device)
                out.push_back(m);
        return out;
    }

    // Device, channel and result of every search row so far.
    std::string allSearchRows()
    {
        std::string out;
        for (const auto& m : m_log.of(OVK_MSG_DEVICE, 12))
            out += std::to_string(m.a3) + "/" + std::to_string(m.a4) + "/" + std::to_string(m.a5) +
                   " ";
        return out;
    }

    // Searches channel 0 of the device's first recordings and waits for the rows to number n.
    void searchUntil(int device, int channel, size_t n)
    {
        const int64_t begin = recordingsBegin();
        EXPECT_EQ(OVK_Client_QueryDeviceRecord(device, channel, begin, begin + 3600, 0, 1), 0);
        ASSERT_TRUE(waitFor([&] { return searchRows(device).size() >= n; })) << allSearchRows();
    }

    CallbackLog m_log;
    DevSim* m_sim = nullptr;
    std::unique_ptr<devsim::OnvifDeviceSim> m_camera;
    std::map<int, int> m_devices; // vendor -> device id
    RefusingPort m_refusing;
    int m_offline = 0;
};

TEST_F(RecordSearchRoads, NothingFoundIsOneRowNamingTheChannelOnEveryRoad)
{
    struct Road
    {
        const char* name;
        int vendor;
        int result;
    };
    const Road roads[] = {
        {"native", OVK_VENDOR_NATIVE, -1},
        {"Dahua", OVK_VENDOR_DAHUA, -1},
        {"ONVIF", OVK_VENDOR_ONVIF, OVK_ERR_NOT_SUPPORTED},
    };
    const int64_t begin = recordingsBegin();
    for (const Road& road : roads) {
        const int device = m_devices[road.vendor];
        EXPECT_EQ(OVK_Client_QueryDeviceRecord(device, 2, begin, begin + 3600, 0, 1), 0);
        ASSERT_TRUE(waitFor([&] { return !searchRows(device).empty(); }))
            << road.name << " device " << device << ", rows: " << allSearchRows();
    }
    // A second row of a road would have come before the next road was answered.
    for (const Road& road : roads) {
        const auto rows = searchRows(m_devices[road.vendor]);
        ASSERT_EQ(rows.size(), 1u) << road.name;
        EXPECT_EQ(rows[0].a4, 2) << road.name;
        EXPECT_EQ(rows[0].a5, road.result) << road.name;
        EXPECT_EQ(rows[0].a6, 0) << road.name;
    }
}

// A search the device leaves unanswered ends after the layer's time-out as one that got no
// answer, not as one that found nothing; the device's answer, when it comes at last, is taken
// for no later search.
TEST_F(RecordSearchRoads, AnUnansweredSearchTimesOutAndItsLateAnswerIsDropped)
{
    CTiming& t = CTiming::instance();
    const CTiming usual;
    const struct
    {
        const char* name;
        int vendor;
        int sim;
    } roads[] = {{"native", OVK_VENDOR_NATIVE, kNative}, {"Dahua", OVK_VENDOR_DAHUA, kDahua}};
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        const int device = m_devices[road.vendor];
        m_sim->records().addFiles(road.sim, 0, recordingsBegin(), 3, 600);
        m_sim->holdAnswers(road.sim, true);
        // Short for the held search only: the searches after it are answered, also on a loaded
        // machine.
        t.nativeFindFileMs = 300;
        t.dahuaFindMs = 300;
        ASSERT_NO_FATAL_FAILURE(searchUntil(device, 0, 1));
        t.nativeFindFileMs = usual.nativeFindFileMs.load();
        t.dahuaFindMs = usual.dahuaFindMs.load();
        m_sim->holdAnswers(road.sim, false);
        // The held answer reaches the layer before the next one on the same connection.
        ASSERT_NO_FATAL_FAILURE(searchUntil(device, 2, 2));
        ASSERT_NO_FATAL_FAILURE(searchUntil(device, 0, 5));
        const auto rows = searchRows(device);
        ASSERT_EQ(rows.size(), 5u) << allSearchRows();
        EXPECT_EQ(rows[0].a4, 0);
        EXPECT_EQ(rows[0].a5, OVK_ERR_TIMEOUT);
        EXPECT_EQ(rows[1].a4, 2);
        EXPECT_EQ(rows[1].a5, -1);
        for (size_t i = 2; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].a5, 0) << i;
            EXPECT_NE(rows[i].a6, 0) << i;
        }
    }
}

// Every search is answered, and one that failed says why: the device refused it, the device is
// offline or not in the list; none of these reads as "nothing found".
TEST_F(RecordSearchRoads, AFailedSearchSaysWhyOnEveryRoad)
{
    m_sim->failNext(VTW_FIND_REQ, -10002);
    m_sim->dahua()->failNext(DHW_FIND_REQ, DHW_ERR_INVALID_ARG);
    const int unknown = m_offline + 100;
    const struct
    {
        const char* name;
        int device;
        int result;
    } cases[] = {
        {"native refused", m_devices[OVK_VENDOR_NATIVE], OVK_ERR_DEVICE_REFUSED},
        {"Dahua refused", m_devices[OVK_VENDOR_DAHUA], OVK_ERR_DEVICE_REFUSED},
        {"offline", m_offline, OVK_ERR_OFFLINE},
        {"not in the list", unknown, OVK_ERR_NOT_EXIST},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(searchUntil(c.device, 1, 1));
        const auto rows = searchRows(c.device);
        ASSERT_EQ(rows.size(), 1u) << allSearchRows();
        EXPECT_EQ(rows[0].a4, 1);
        EXPECT_EQ(rows[0].a5, c.result);
        EXPECT_EQ(rows[0].a6, 0);
    }
}

} // namespace
