// Record search, playback and download end to end: the library started, a user logged in, a
// device with recordings played by the emulator on loopback.
#include "cclientcontext.h"
#include "cfilestampclock.h"
#include "cframeparts.h"
#include "clipmaker.h"
#include "cplaybackhandle.h"
#include "cplaybackmdl.h"
#include "cplaybacktask.h"
#include "cstoragemanager.h"
#include "ctiming.h"
#include "deadlockguard.h"
#include "devicerecordfile.h"
#include "framedecoder.h"
#include "isocketinterface.h"
#include "libraryfixture.h"
#include "localtime.h"
#include "messagecodes.h"
#include "recordstore.h"
#include "testdisplay.h"
#include "vtwire.h"
#include "waitfor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <gtest/gtest.h>
#include <set>

namespace {

constexpr int kWindow = 256;

// What the position callback was told.
struct Positions
{
    struct Row
    {
        int window;
        int perMille;
        int64_t played;
    };
    std::mutex mutex;
    std::vector<Row> rows;

    static void OVK_CALL record(int32_t window, int32_t perMille, int64_t played, void* user)
    {
        auto* p = static_cast<Positions*>(user);
        std::lock_guard lock(p->mutex);
        p->rows.push_back({window, perMille, played});
    }
    std::vector<Row> all()
    {
        std::lock_guard lock(mutex);
        return rows;
    }
    Row last()
    {
        std::lock_guard lock(mutex);
        return rows.empty() ? Row{0, -2, 0} : rows.back();
    }
    size_t ends()
    {
        std::lock_guard lock(mutex);
        return size_t(
            std::count_if(rows.begin(), rows.end(), [](const Row& r) { return r.perMille == -1; }));
    }
};

// The program's callback: every row, with copies of what its pointers show during the call.
struct EventLog
{
    struct Row
    {
        OVK_ClientMessage message;
        bool hasRecord = false;
        OVK_RecordInfo record;
        std::string text;     // a6 of 3/10 and 3/11
        std::string savePath; // a7 of 3/10
        // Of 1/12: the serial of the search it answers, as the library tells it during the call.
        int serialAnswer = 0;
        int32_t serial = 0;
    };
    std::mutex mutex;
    std::vector<Row> rows;

    static void OVK_CALL record(int32_t type, int32_t subType, intptr_t a3, intptr_t a4,
                                intptr_t a5, intptr_t a6, intptr_t a7, intptr_t a8, intptr_t user)
    {
        auto* log = reinterpret_cast<EventLog*>(user);
        Row row;
        row.message = {type, subType, a3, a4, a5, a6, a7, a8, user};
        if (type == OVK_MSG_DEVICE && subType == 12 && a6) {
            row.hasRecord = true;
            std::memcpy(&row.record, reinterpret_cast<const void*>(a6), sizeof row.record);
        }
        if (type == OVK_MSG_DEVICE && subType == 12)
            row.serialAnswer = OVK_Client_GetRecordSearchSerial(&row.serial);
        if (type == OVK_MSG_VIDEO && (subType == 10 || subType == 11) && a6)
            row.text = reinterpret_cast<const char*>(a6);
        if (type == OVK_MSG_VIDEO && subType == 10 && a7)
            row.savePath = reinterpret_cast<const char*>(a7);
        std::lock_guard lock(log->mutex);
        log->rows.push_back(row);
    }
    size_t size()
    {
        std::lock_guard lock(mutex);
        return rows.size();
    }
    Row at(size_t i)
    {
        std::lock_guard lock(mutex);
        return rows.at(i);
    }
};

class PlaybackTest : public LibraryFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(LibraryFixture::SetUp());
        CTiming& t = CTiming::instance();
        t.playbackProgressMs = 50;
        t.playbackPositionMs = 100;
        // The code-7 notifications pass through here on their way to the playback handle.
        CFrameParts::instance().playbackNotify = [this](const ProcessMessage& m) {
            {
                std::lock_guard lock(m_progressMutex);
                m_progress.push_back(m);
            }
            m_savedParts.playbackNotify(m);
        };

        // Every thread of the playback side (search workers, tasks, position thread, the
        // layer's readers) ends with the library.
        countThreads();
        DevSimDevice d;
        d.serial = "SN1";
        d.users = {{"admin", "pw", false}};
        d.analogChannels = 4;
        DevSimConfig config;
        config.devices = {d};
        ASSERT_TRUE(startSim(config, &m_sim));
        m_device = storeDevice("Door/../x", m_sim->devicePort(0));

        init(m_log);
        ASSERT_NO_FATAL_FAILURE(loginAdmin());
        ASSERT_TRUE(waitFor([&] { return !rows(OVK_MSG_DEVICE, 3).empty(); }));
        ASSERT_EQ(rows(OVK_MSG_DEVICE, 3).front().a5, 1);
        // The user's settings, the download folder among them, load on the library's thread
        // after the devices' logins have started: the folder is set once they have loaded.
        ASSERT_TRUE(
            waitFor([&] { return !rows(OVK_MSG_VIDEO, Row::Video::kUserDataLoaded).empty(); }));
        m_downloads = m_home.filePath("downloads");
        ASSERT_EQ(OVK_Client_SetDownloadPath(m_downloads.toLocal8Bit().constData()), OVK_SUCCESS);
        OVK_Client_CreatePlayWindow(kWindow, 0, 1);
        OVK_Client_CreatePlayWindow(kWindow + 1, 0, 1);
    }

    std::vector<OVK_ClientMessage> rows(int type, int subType)
    {
        std::vector<OVK_ClientMessage> out;
        for (size_t i = 0; i < m_log.size(); ++i) {
            const OVK_ClientMessage m = m_log.at(i).message;
            if (m.type == type && m.subType == subType)
                out.push_back(m);
        }
        return out;
    }

    // Searches a channel's day and waits until count rows (or failures) came.
    std::vector<OVK_RecordInfo> search(int channel, int64_t begin, int64_t end, size_t rowsWanted)
    {
        const size_t before = rows(OVK_MSG_DEVICE, 12).size();
        OVK_Client_QueryDeviceRecord(m_device, channel, begin, end, 0, 7);
        EXPECT_TRUE(
            waitFor([&] { return rows(OVK_MSG_DEVICE, 12).size() >= before + rowsWanted; }));
        std::vector<OVK_RecordInfo> out;
        for (size_t i = 0; i < m_log.size(); ++i)
            if (const auto row = m_log.at(i); row.hasRecord)
                out.push_back(row.record);
        return out;
    }

    // The 3/x rows with the texts they pointed to.
    std::vector<EventLog::Row> rowsOf(int subType)
    {
        std::vector<EventLog::Row> out;
        for (size_t i = 0; i < m_log.size(); ++i)
            if (const auto row = m_log.at(i);
                row.message.type == OVK_MSG_VIDEO && row.message.subType == subType)
                out.push_back(row);
        return out;
    }

    std::vector<ProcessMessage> progress(int kind)
    {
        std::lock_guard lock(m_progressMutex);
        std::vector<ProcessMessage> out;
        for (const auto& m : m_progress)
            if (m.args[0] == kind)
                out.push_back(m);
        return out;
    }

    OVK_RecordInfo deviceRecord(const DevSimRecordFile& f) { return deviceRecordOf(f, m_device); }

    // Consecutive recordings of channel 0 of seconds each, written in our framing and indexed
    // as the local recorder indexes them.
    void addLocalRecordings(int count, int seconds = 2)
    {
        m_sim->records().addFiles(0, 0, day + 600, count, seconds);
        for (const auto& f : m_sim->records().files(0, 0)) {
            const QString path = m_home.filePath(QString::number(f.begin) + ".h264");
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            const auto bytes = m_sim->records().fileBytes(0, 0, f.name);
            out.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
            CLocalRecordRow row;
            row.deviceId = m_device;
            row.type = 4;
            row.start = int32_t(f.begin);
            row.end = int32_t(f.end);
            std::strncpy(row.path, path.toUtf8().constData(), sizeof row.path - 1);
            row.sizeKB = int32_t(bytes.size() / 1024);
            ASSERT_TRUE(CStorageManager::instance().addRecordFile(row));
        }
    }

    // One local recording of a second, as the library's local record query finds it.
    void oneLocalRecording(OVK_RecordInfo* found)
    {
        ASSERT_NO_FATAL_FAILURE(addLocalRecordings(1, 1));
        int32_t count = 1;
        ASSERT_EQ(
            OVK_Client_QureyLocalRecordByChannel(m_device, 0, day, day + 86399, 0, found, &count),
            1);
    }

    const int64_t day = localTime(2016, 3, 5);
    QString m_downloads;
    EventLog m_log;
    DevSim* m_sim = nullptr;
    int m_device = 0;
    std::mutex m_progressMutex;
    std::vector<ProcessMessage> m_progress;
    // Outlives the test body: the library reports into it until it stops.
    Positions m_positions;
};

TEST_F(PlaybackTest, SearchReportsEveryFileOnceWithItsNameTypeSizeAndTimes)
{
    m_sim->records().addFiles(0, 1, day + 3600, 30, 60, 3);
    m_sim->records().addFiles(0, 1, day + 3600 + 30 * 60, 20, 60, 2);
    m_sim->records().addFiles(0, 1, day + 3600 + 50 * 60, 15, 60, 4);
    m_sim->records().addFiles(0, 1, day + 3600 + 65 * 60, 5, 60, 1);
    m_sim->records().addFiles(0, 1, day + 86400 + 60, 3, 60, 3); // the next day
    const auto held = m_sim->records().files(0, 1);
    const auto got = search(1, day, day + 86399, 70);
    ASSERT_EQ(got.size(), 70u);
    std::set<std::string> names;
    for (size_t i = 0; i < got.size(); ++i) {
        const OVK_RecordInfo& r = got[i];
        names.insert(r.path);
        EXPECT_EQ(r.deviceId, m_device);
        EXPECT_EQ(r.channel, 1);
        EXPECT_EQ(r.isDeviceFile, 1);
        EXPECT_STREQ(r.path, held[i].name.c_str());
        EXPECT_EQ(r.recordType, held[i].type) << r.path;
        EXPECT_EQ(r.sizeKB, (held[i].bytes + 1023) / 1024);
        EXPECT_EQ(r.startTime, held[i].begin);
        EXPECT_EQ(r.endTime, held[i].end);
        // The device's own word for the file is not the attribute.
        EXPECT_EQ(r.fileAttribute, 0);
    }
    EXPECT_EQ(names.size(), 70u);
    // 64 and 6: the last batch is not full, so no end row follows.
    for (const auto& m : rows(OVK_MSG_DEVICE, 12))
        EXPECT_NE(m.a6, 0);
}

// Times travel whole to the device: a day past 2038 is searched and played as itself.
TEST_F(PlaybackTest, ADayPast2038IsSearchedAndPlayed)
{
    const int64_t later = localTime(2040, 3, 5);
    m_sim->records().addFiles(0, 1, later + 600, 2, 30);
    const auto held = m_sim->records().files(0, 1);
    const auto got = search(1, later, later + 86399, 2);
    ASSERT_EQ(got.size(), 2u);
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_STREQ(got[i].path, held[i].name.c_str());
        EXPECT_EQ(got[i].startTime, held[i].begin);
        EXPECT_EQ(got[i].endTime, held[i].end);
    }
    ASSERT_EQ(OVK_Client_PlaybackByFile(kWindow, &got[1], 1, 0, &Positions::record, &m_positions),
              1);
    ASSERT_TRUE(waitFor([&] { return m_positions.last().played >= held[1].begin + 1; }));
    OVK_Client_StopPlayback(kWindow);
    EXPECT_TRUE(waitFor([&] { return m_sim->records().activePlaybacks(0) == 0; }));
}

TEST_F(PlaybackTest, EmptyDayAndFailedSearchReportANegativeResultWithTheChannel)
{
    search(2, day, day + 86399, 1);
    // A refused search says so, not that nothing was found.
    m_sim->failNext(VTW_FIND_REQ, -10002);
    search(3, day, day + 86399, 1);
    // A device that is not known is answered too, before the next search's row. Its answer may
    // come before the next search counts the rows it has, so it is waited for on its own.
    OVK_Client_QueryDeviceRecord(m_device + 100, 0, day, day + 86399, 0, 1);
    ASSERT_TRUE(waitFor([&] { return rows(OVK_MSG_DEVICE, 12).size() >= 3; }));
    search(0, day, day + 86399, 1);
    const auto results = rows(OVK_MSG_DEVICE, 12);
    ASSERT_EQ(results.size(), 4u);
    const struct
    {
        int device;
        int channel;
        int result;
    } expected[] = {{m_device, 2, -1},
                    {m_device, 3, OVK_ERR_DEVICE_REFUSED},
                    {m_device + 100, 0, OVK_ERR_NOT_EXIST},
                    {m_device, 0, -1}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(results[i].a3, expected[i].device) << i;
        EXPECT_EQ(results[i].a4, expected[i].channel) << i;
        EXPECT_EQ(results[i].a5, expected[i].result) << i;
        EXPECT_EQ(results[i].a6, 0) << i;
    }
}

// Every answer of a search, rows and ends alike, is told with the serial it was asked with,
// also when two searches of one channel run at once; nowhere else is a serial told.
TEST_F(PlaybackTest, EachSearchAnswerCarriesTheSerialOfItsSearch)
{
    const int64_t nextDay = day + 86400;
    m_sim->records().addFiles(0, 1, day + 600, 3, 60);
    m_sim->records().addFiles(0, 1, nextDay + 600, 2, 60);
    m_sim->holdAnswers(0, true);
    OVK_Client_QueryDeviceRecord(m_device, 1, day, day + 86399, 0, 51);
    OVK_Client_QueryDeviceRecord(m_device, 1, nextDay, nextDay + 86399, 0, -7);
    m_sim->holdAnswers(0, false);
    ASSERT_TRUE(waitFor([&] { return rows(OVK_MSG_DEVICE, 12).size() >= 5; }));
    m_sim->failNext(VTW_FIND_REQ, -10002);
    OVK_Client_QueryDeviceRecord(m_device, 2, day, day + 86399, 0, 52);
    ASSERT_TRUE(waitFor([&] { return rows(OVK_MSG_DEVICE, 12).size() >= 6; }));
    OVK_Client_QueryDeviceRecord(m_device, 3, day, day + 86399, 0, 53);
    ASSERT_TRUE(waitFor([&] { return rows(OVK_MSG_DEVICE, 12).size() >= 7; }));
    OVK_Client_QueryDeviceRecord(m_device + 100, 0, day, day + 86399, 0, INT32_MIN);
    ASSERT_TRUE(waitFor([&] { return rows(OVK_MSG_DEVICE, 12).size() >= 8; }));

    std::vector<std::pair<int, int>> ends; // status and serial of each end, in order
    int rowsOfDay = 0;
    int rowsOfNextDay = 0;
    for (size_t i = 0; i < m_log.size(); ++i) {
        const EventLog::Row row = m_log.at(i);
        if (row.message.type != OVK_MSG_DEVICE || row.message.subType != 12)
            continue;
        EXPECT_EQ(row.serialAnswer, OVK_SUCCESS) << i;
        if (!row.hasRecord) {
            ends.emplace_back(int(row.message.a5), row.serial);
        } else if (row.record.startTime < nextDay) {
            ++rowsOfDay;
            EXPECT_EQ(row.serial, 51) << row.record.path;
        } else {
            ++rowsOfNextDay;
            EXPECT_EQ(row.serial, -7) << row.record.path;
        }
    }
    EXPECT_EQ(rowsOfDay, 3);
    EXPECT_EQ(rowsOfNextDay, 2);
    EXPECT_EQ(ends, (std::vector<std::pair<int, int>>{
                        {OVK_ERR_DEVICE_REFUSED, 52}, {-1, 53}, {OVK_ERR_NOT_EXIST, INT32_MIN}}));

    int32_t serial = 99;
    EXPECT_EQ(OVK_Client_GetRecordSearchSerial(&serial), OVK_ERR_NOT_EXIST);
    EXPECT_EQ(serial, 99);
    EXPECT_EQ(OVK_Client_GetRecordSearchSerial(nullptr), OVK_ERR_INVALID_ARG);
}

TEST_F(PlaybackTest, RowsTheDeviceGivesBadTimesOrAnotherChannelAreLeftOut)
{
    m_sim->records().addFiles(0, 1, day + 3600, 6, 60, 3);
    const auto held = m_sim->records().files(0, 1);
    // Fields that overflow when a time is made of them, or are no time; a file of a channel
    // that was not searched.
    m_sim->rewriteAnswers(VTW_FIND_REQ, [](uint8_t* answer, size_t) {
        const auto row = [&](int i) { return answer + 8 + i * VTW_FILE_RECORD_SIZE; };
        vtwPutInt(row(1) + VTW_FILE_BEGIN, INT32_MIN);
        vtwPutInt(row(2) + VTW_FILE_END + 4, INT32_MIN);
        vtwPutInt(row(3) + VTW_FILE_BEGIN + 16, 24);
        vtwPutInt(row(5) + VTW_FILE_CHANNEL, 2);
    });
    const auto got = search(1, day, day + 86399, 2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_STREQ(got[0].path, held[0].name.c_str());
    EXPECT_EQ(got[0].startTime, held[0].begin);
    EXPECT_STREQ(got[1].path, held[4].name.c_str());
    EXPECT_EQ(got[1].endTime, held[4].end);
    EXPECT_EQ(rows(OVK_MSG_DEVICE, 12).size(), 2u);

    // A batch with no row left reads as nothing found on the channel searched.
    m_sim->rewriteAnswers(VTW_FIND_REQ, [](uint8_t* answer, size_t) {
        for (int i = 0; i < 6; ++i)
            vtwPutInt(answer + 8 + i * VTW_FILE_RECORD_SIZE + VTW_FILE_BEGIN, INT32_MIN);
    });
    search(1, day, day + 86399, 1);
    const auto results = rows(OVK_MSG_DEVICE, 12);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[2].a4, 1);
    EXPECT_EQ(results[2].a5, -1);
    EXPECT_EQ(results[2].a6, 0);
}

TEST_F(PlaybackTest, DownloadWritesTheDevicesFileAndReportsProgressTo1000)
{
    m_sim->records().addFiles(0, 2, day + 600, 1, 30);
    const DevSimRecordFile file = m_sim->records().files(0, 2).front();
    const auto got = search(2, day, day + 86399, 1);
    ASSERT_EQ(got.size(), 1u);
    ASSERT_EQ(OVK_Client_StartDownloadRecordFile(&got[0], nullptr, nullptr), 1);
    ASSERT_TRUE(waitFor([&] {
        const auto p = rows(OVK_MSG_VIDEO, 10);
        return !p.empty() && p.back().a8 == 1000;
    }));
    const auto reports = rows(OVK_MSG_VIDEO, 10);
    ASSERT_GE(reports.size(), 3u);
    for (size_t i = 1; i < reports.size(); ++i)
        EXPECT_GE(reports[i].a8, reports[i - 1].a8);
    EXPECT_EQ(reports.back().a3, m_device);
    EXPECT_EQ(reports.back().a4, 2);
    EXPECT_GT(reports.back().a5, 0); // the download's playback id
    const EventLog::Row done = rowsOf(10).back();
    EXPECT_EQ(done.text, file.name);
    // Written as "<device>_<channel>_<time>.h264" in the download folder; the device name's
    // "/" and ".." cannot take it elsewhere.
    const QStringList written = QDir(m_downloads).entryList(QDir::Files);
    ASSERT_EQ(written.size(), 1) << "reported as " << done.savePath;
    EXPECT_TRUE(written[0].startsWith(QStringLiteral("Door____x_3_"))) << qPrintable(written[0]);
    EXPECT_TRUE(written[0].endsWith(QStringLiteral(".h264")));
    EXPECT_EQ(QString::fromStdString(done.savePath), QDir(m_downloads).filePath(written[0]));
    QFile f(QDir(m_downloads).filePath(written[0]));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const auto expected = m_sim->records().fileBytes(0, 2, file.name);
    ASSERT_EQ(size_t(bytes.size()), expected.size());
    EXPECT_EQ(std::memcmp(bytes.constData(), expected.data(), expected.size()), 0);
    // Every frame of the file decodes.
    FrameDecoder decoder;
    int frames = 0;
    for (qsizetype at = 0; at < bytes.size();) {
        StreamFrameHeader h{};
        const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData() + at);
        ASSERT_EQ(streamFrameReadHeader(p, size_t(bytes.size() - at), &h), STREAM_FRAME_OK);
        const size_t size = STREAM_FRAME_HEADER_SIZE + h.payloadSize;
        ASSERT_TRUE(decoder.decode(p, size));
        at += qsizetype(size);
        ++frames;
    }
    EXPECT_EQ(frames, m_sim->records().frameCount(0, 2, file.name));
    EXPECT_EQ(decoder.pictures(), frames);
}

// Downloads named at one fixed second, as two clicks within one second name them.
class SameSecondDownloads : public PlaybackTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PlaybackTest::SetUp());
        CFileStampClock::set(
            [] { return QDateTime::fromSecsSinceEpoch(localTime(2016, 3, 5, 9, 7, 3)); });
    }
    void TearDown() override
    {
        CFileStampClock::set({});
        PlaybackTest::TearDown();
    }

    // Downloads a record to its end; the save path its progress rows name.
    std::string download(const OVK_RecordInfo& record)
    {
        const size_t before = rowsOf(10).size();
        const auto ownRows = [&] {
            auto all = rowsOf(10);
            std::vector<EventLog::Row> own;
            for (size_t i = before; i < all.size(); ++i)
                if (all[i].text == record.path)
                    own.push_back(all[i]);
            return own;
        };
        EXPECT_EQ(OVK_Client_StartDownloadRecordFile(&record, nullptr, nullptr), 1);
        EXPECT_TRUE(waitFor([&] {
            const auto own = ownRows();
            return !own.empty() && own.back().message.a8 == 1000;
        })) << record.path;
        std::set<std::string> paths;
        for (const EventLog::Row& row : ownRows())
            paths.insert(row.savePath);
        EXPECT_EQ(paths.size(), 1u) << record.path;
        return paths.empty() ? std::string() : *paths.begin();
    }

    // The bytes the device holds for a file of channel 0.
    QByteArray deviceBytes(const OVK_RecordInfo& record)
    {
        const auto bytes = m_sim->records().fileBytes(0, 0, record.path);
        return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    }

    static QByteArray contents(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    const QString m_name = QStringLiteral("Door____x_1_201635973");
};

TEST_F(SameSecondDownloads, TwoDownloadsOfAChannelKeepAFileEach)
{
    m_sim->records().addFiles(0, 0, day + 600, 2, 30);
    const auto got = search(0, day, day + 86399, 2);
    ASSERT_EQ(got.size(), 2u);
    ASSERT_NE(deviceBytes(got[0]), deviceBytes(got[1]));

    const std::string first = download(got[0]);
    const std::string second = download(got[1]);
    // The first keeps the usual name, the second takes a numbered one; each row names its own
    // file and each file holds its own recording, whole.
    EXPECT_EQ(QString::fromStdString(first), QDir(m_downloads).filePath(m_name + ".h264"));
    EXPECT_EQ(QString::fromStdString(second), QDir(m_downloads).filePath(m_name + "(1).h264"));
    EXPECT_EQ(QDir(m_downloads).entryList(QDir::Files).size(), 2);
    EXPECT_EQ(contents(QString::fromStdString(first)), deviceBytes(got[0]));
    EXPECT_EQ(contents(QString::fromStdString(second)), deviceBytes(got[1]));
}

TEST_F(SameSecondDownloads, WhatHoldsTheNameAlreadyIsLeftUntouched)
{
    m_sim->records().addFiles(0, 0, day + 600, 1, 30);
    const auto got = search(0, day, day + 86399, 1);
    ASSERT_EQ(got.size(), 1u);
    struct Case
    {
        const char* what;
        bool folder;
    };
    const Case cases[] = {{"a file of the operator's", false}, {"a folder", true}};
    // Each case puts its obstacle on the next free name: the download must pass over it.
    const auto nameNumbered = [&](int n) {
        return QDir(m_downloads)
            .filePath(n == 0 ? m_name + ".h264" : m_name + QStringLiteral("(%1).h264").arg(n));
    };
    ASSERT_TRUE(QDir().mkpath(m_downloads));
    int taken = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString inTheWay = nameNumbered(taken);
        if (c.folder) {
            ASSERT_TRUE(QDir().mkpath(inTheWay));
        } else {
            QFile own(inTheWay);
            ASSERT_TRUE(own.open(QIODevice::WriteOnly));
            own.write("kept");
        }
        ++taken;
        const std::string path = download(got[0]);
        EXPECT_EQ(QString::fromStdString(path), nameNumbered(taken));
        EXPECT_EQ(contents(QString::fromStdString(path)), deviceBytes(got[0]));
        if (c.folder)
            EXPECT_TRUE(QFileInfo(inTheWay).isDir());
        else
            EXPECT_EQ(contents(inTheWay), QByteArray("kept"));
        ++taken;
    }
}

TEST_F(PlaybackTest, SecondDownloadOfAChannelIsRefusedAndAStoppedOneReportsMinusTwo)
{
    // Held at 30 % for the whole test without counting as stalled.
    CTiming::instance().playbackStallMs = 600000;
    m_sim->records().addFiles(0, 1, day + 600, 2, 30);
    m_sim->records().stallAt(0, 300);
    const auto got = search(1, day, day + 86399, 2);
    ASSERT_EQ(got.size(), 2u);
    OVK_Client_StartDownloadRecordFile(&got[0], nullptr, nullptr);
    ASSERT_TRUE(waitFor([&] { return !rows(OVK_MSG_VIDEO, 10).empty(); }));
    const int id = int(rows(OVK_MSG_VIDEO, 10).front().a5);
    OVK_Client_StartDownloadRecordFile(&got[1], nullptr, nullptr);
    ASSERT_TRUE(waitFor([&] { return rows(OVK_MSG_VIDEO, 11).size() == 1; }));
    const OVK_ClientMessage refused = rows(OVK_MSG_VIDEO, 11).front();
    EXPECT_EQ(refused.a3, m_device);
    EXPECT_EQ(refused.a4, 1);
    EXPECT_EQ(refused.a5, -1);
    EXPECT_EQ(rowsOf(11).front().text, got[1].path);
    const QString partial = QString::fromStdString(rowsOf(10).front().savePath);
    EXPECT_GT(QFileInfo(partial).size(), 0);

    // Stopped by the user: its unfinished file goes with it.
    OVK_Client_StopDownloadRecordFile(id);
    ASSERT_TRUE(waitFor([&] { return rows(OVK_MSG_VIDEO, 11).size() == 2; }));
    EXPECT_EQ(rows(OVK_MSG_VIDEO, 11).back().a5, -2);
    EXPECT_TRUE(waitFor([&] { return m_sim->records().activePlaybacks(0) == 0; }));
    EXPECT_FALSE(QFileInfo::exists(partial));
    EXPECT_TRUE(QDir(m_downloads).entryList(QDir::Files).isEmpty());
    // Stopping it again changes nothing.
    OVK_Client_StopDownloadRecordFile(id);
    const size_t before = m_log.size();
    search(1, day + 86400, day + 2 * 86400, 1);
    EXPECT_EQ(rows(OVK_MSG_VIDEO, 11).size(), 2u);
    EXPECT_GT(m_log.size(), before);
}

// The download state rows with the file names they carried.
std::vector<std::pair<int, std::string>> stateRows(const std::vector<EventLog::Row>& rows)
{
    std::vector<std::pair<int, std::string>> out;
    for (const EventLog::Row& r : rows)
        out.emplace_back(int(r.message.a5), r.text);
    return out;
}

TEST_F(PlaybackTest, DownloadWhoseDeviceIsLostFailsAndLeavesNoFileAFinishedOneStays)
{
    // Only the lost device may end the download here, not the stall rule.
    CTiming::instance().playbackStallMs = 600000;
    m_sim->records().addFiles(0, 1, day + 600, 1, 30);
    m_sim->records().addFiles(0, 2, day + 600, 1, 30);
    const auto cut = search(1, day, day + 86399, 1).at(0);
    const auto whole = search(2, day, day + 86399, 1).at(1);
    ASSERT_EQ(OVK_Client_StartDownloadRecordFile(&whole, nullptr, nullptr), 1);
    ASSERT_TRUE(waitFor([&] {
        const auto p = rows(OVK_MSG_VIDEO, 10);
        return !p.empty() && p.back().a8 == 1000;
    }));
    const QString finished = QString::fromStdString(rowsOf(10).back().savePath);

    m_sim->records().stallAt(0, 300);
    const size_t before = rows(OVK_MSG_VIDEO, 10).size();
    ASSERT_EQ(OVK_Client_StartDownloadRecordFile(&cut, nullptr, nullptr), 1);
    ASSERT_TRUE(waitFor([&] { return rows(OVK_MSG_VIDEO, 10).size() > before; }));
    const QString partial = QString::fromStdString(rowsOf(10).back().savePath);
    ASSERT_NE(partial, finished);
    ASSERT_TRUE(QFileInfo::exists(partial));

    m_sim->stop();
    ASSERT_TRUE(waitFor([&] { return !rows(OVK_MSG_VIDEO, 11).empty(); }));
    const OVK_ClientMessage failed = rows(OVK_MSG_VIDEO, 11).front();
    EXPECT_EQ(failed.a3, m_device);
    EXPECT_EQ(failed.a4, 1);
    EXPECT_EQ(stateRows(rowsOf(11)), (std::vector<std::pair<int, std::string>>{
                                         {CPlayBackMdl::kDownloadFailed, cut.path}}));
    EXPECT_FALSE(QFileInfo::exists(partial));
    // The finished download is neither failed nor touched.
    QFile f(finished);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const auto expected = m_sim->records().fileBytes(0, 2, whole.path);
    EXPECT_EQ(bytes, QByteArray(reinterpret_cast<const char*>(expected.data()),
                                qsizetype(expected.size())));
    EXPECT_EQ(QDir(m_downloads).entryList(QDir::Files),
              QStringList{QFileInfo(finished).fileName()});
}

TEST_F(PlaybackTest, StalledDownloadFailsLeavesNoFileAndCanBeStartedAgain)
{
    // A short silence counts as a stall here, so the stall below is seen soon; every other
    // download keeps the library's limit, as a late thread must not fail it.
    const int usualStallMs = CTiming::instance().playbackStallMs.exchange(400);
    m_sim->records().addFiles(0, 1, day + 600, 1, 30);
    m_sim->records().stallAt(0, 300);
    const auto got = search(1, day, day + 86399, 1).at(0);
    ASSERT_EQ(OVK_Client_StartDownloadRecordFile(&got, nullptr, nullptr), 1);
    ASSERT_TRUE(waitFor([&] { return !rows(OVK_MSG_VIDEO, 11).empty(); }));
    // The notice goes to the application apart from the failure row: either may come first.
    EXPECT_TRUE(waitFor([&] { return !progress(IPlaybackListener::kEventStalled).empty(); }));
    EXPECT_EQ(stateRows(rowsOf(11)), (std::vector<std::pair<int, std::string>>{
                                         {CPlayBackMdl::kDownloadFailed, got.path}}));
    EXPECT_TRUE(waitFor([&] { return m_sim->records().activePlaybacks(0) == 0; }));
    EXPECT_TRUE(QDir(m_downloads).entryList(QDir::Files).isEmpty());

    // The channel is free again: the same file downloads whole.
    CTiming::instance().playbackStallMs = usualStallMs;
    m_sim->records().stallAt(0, -1);
    const size_t before = rows(OVK_MSG_VIDEO, 10).size();
    ASSERT_EQ(OVK_Client_StartDownloadRecordFile(&got, nullptr, nullptr), 1);
    ASSERT_TRUE(waitFor([&] {
        const auto p = rows(OVK_MSG_VIDEO, 10);
        return p.size() > before && p.back().a8 == 1000;
    }));
    EXPECT_EQ(rows(OVK_MSG_VIDEO, 11).size(), 1u);
    const QString saved = QString::fromStdString(rowsOf(10).back().savePath);
    EXPECT_EQ(QFileInfo(saved).size(), qint64(m_sim->records().fileBytes(0, 1, got.path).size()));
}

TEST_F(PlaybackTest, DownloadStuckNearItsEndCountsAsFinished)
{
    // Only the stall at the end may last that long, however late the download's threads run.
    CTiming::instance().playbackStallMs = 3000;
    m_sim->records().addFiles(0, 0, day + 600, 1, 30);
    m_sim->records().stallAt(0, 970);
    const auto got = search(0, day, day + 86399, 1);
    OVK_Client_StartDownloadRecordFile(&got.at(0), nullptr, nullptr);
    ASSERT_TRUE(waitFor([&] {
        const auto p = rows(OVK_MSG_VIDEO, 10);
        return !p.empty() && p.back().a8 == 1000;
    }));
    EXPECT_TRUE(progress(IPlaybackListener::kEventStalled).empty());
    EXPECT_EQ(m_sim->records().activePlaybacks(0), 1); // nothing is stopped
}

TEST_F(PlaybackTest, DevicePlaybackReportsPositionsAndObeysItsControls)
{
    m_sim->records().addFiles(0, 0, day + 600, 1, 60);
    const DevSimRecordFile file = m_sim->records().files(0, 0).front();
    const OVK_RecordInfo record = deviceRecord(file);
    ASSERT_EQ(OVK_Client_PlaybackByFile(kWindow, &record, 1, 0, &Positions::record, &m_positions),
              1);
    ASSERT_TRUE(waitFor([&] { return rows(OVK_MSG_VIDEO, 8).size() == 1; }));
    const OVK_ClientMessage opened = rows(OVK_MSG_VIDEO, 8).front();
    EXPECT_EQ(opened.a3, m_device);
    EXPECT_EQ(opened.a5, kWindow);
    EXPECT_EQ(rows(OVK_MSG_VIDEO, 13).front().a8, 1);
    int32_t state = 0;
    EXPECT_EQ(OVK_Client_GetPlayStatus(kWindow, &state), 1);
    EXPECT_EQ(state, CPlaybackHandle::kPlayDevice);
    EXPECT_EQ(OVK_Client_GetPlaySpeed(kWindow), OVK_ERR_NOTHING_OPEN);

    // Played times follow the capture times of the file.
    ASSERT_TRUE(waitFor([&] { return m_positions.last().played >= file.begin + 2; }));
    const auto first = m_positions.last();
    EXPECT_LT(first.played, file.end);
    EXPECT_EQ(first.perMille, CPlaybackHandle::devicePerMille(first.played, file.begin, file.end));

    OVK_Client_PasuePlayback(kWindow);
    ASSERT_TRUE(waitFor([&] { return m_sim->records().lastControl(0).first == VTW_PB_PAUSE; }));
    EXPECT_EQ(OVK_Client_GetPlaybackStatus(kWindow), CPlaybackHandle::kOpenPaused);
    EXPECT_EQ(OVK_Client_FastPlayback(kWindow), 0); // not while paused
    // Paused, the played time stands still: three reports in a row agree.
    ASSERT_TRUE(waitFor([&] {
        const auto all = m_positions.all();
        const size_t n = all.size();
        return n >= 3 && all[n - 1].played == all[n - 2].played &&
               all[n - 2].played == all[n - 3].played;
    }));
    const int64_t pausedAt = m_positions.last().played;
    OVK_Client_PasuePlayback(kWindow);
    ASSERT_TRUE(waitFor([&] { return m_sim->records().lastControl(0).first == VTW_PB_RESUME; }));
    ASSERT_TRUE(waitFor([&] { return m_positions.last().played > pausedAt; }));

    ASSERT_EQ(OVK_Client_FastPlayback(kWindow), 1);
    ASSERT_TRUE(waitFor([&] { return m_sim->records().lastControl(0) == std::pair{3, 1}; }));
    EXPECT_EQ(rows(OVK_MSG_VIDEO, 14).back().a5, 2048);
    ASSERT_EQ(OVK_Client_SlowPlayback(kWindow), 1);
    // Slower after faster undoes the step: normal speed again.
    ASSERT_TRUE(waitFor([&] { return m_sim->records().lastControl(0) == std::pair{3, 0}; }));
    EXPECT_EQ(rows(OVK_MSG_VIDEO, 14).back().a5, 1024);

    OVK_Client_SeekPlayback(kWindow, 500);
    ASSERT_TRUE(waitFor([&] { return m_sim->records().lastControl(0) == std::pair{2, 30}; }));
    ASSERT_TRUE(waitFor([&] { return m_positions.last().played >= file.begin + 30; }));
    EXPECT_LT(m_positions.last().played, file.begin + 40);
    EXPECT_GE(m_positions.last().perMille, 500);

    OVK_Client_StopPlayback(kWindow);
    ASSERT_TRUE(waitFor([&] { return rows(OVK_MSG_VIDEO, 9).size() == 1; }));
    EXPECT_EQ(rows(OVK_MSG_VIDEO, 9).front().a5, kWindow);
    EXPECT_EQ(rows(OVK_MSG_VIDEO, 13).back().a5, 1);
    EXPECT_EQ(OVK_Client_GetPlaybackStatus(kWindow), 0);
    EXPECT_TRUE(waitFor([&] { return m_sim->records().activePlaybacks(0) == 0; }));
}

// The record's times may lie as far apart as 64 bits allow; the positions reported while the
// device plays stay within range.
TEST_F(PlaybackTest, DevicePlaybackOfRecordWithTimesFarApartReportsPositionsInRange)
{
    m_sim->records().addFiles(0, 0, day + 600, 1, 60);
    const DevSimRecordFile file = m_sim->records().files(0, 0).front();
    OVK_RecordInfo record = deviceRecord(file);
    record.startTime = -(int64_t(1) << 62);
    record.endTime = int64_t(1) << 62;
    Positions positions;
    ASSERT_EQ(OVK_Client_PlaybackByFile(kWindow, &record, 1, 0, &Positions::record, &positions), 1);
    ASSERT_TRUE(waitFor([&] { return positions.last().played >= file.begin + 1; }));
    // The played time lies just past the middle of that span.
    EXPECT_EQ(positions.last().perMille, 500);
    OVK_Client_StopPlayback(kWindow);
    EXPECT_TRUE(waitFor([&] { return m_sim->records().activePlaybacks(0) == 0; }));
}

// A record whose times lie far apart: the device is asked for its distances held at the edge of
// its range, for the start time as for a seek, not for wrapped ones.
TEST_F(PlaybackTest, DevicePlaybackOfRecordWithTimesFarApartSeeksWithinRange)
{
    m_sim->records().addFiles(0, 0, day + 600, 1, 60);
    OVK_RecordInfo record = deviceRecord(m_sim->records().files(0, 0).front());
    record.startTime = -(int64_t(1) << 62);
    record.endTime = int64_t(1) << 62;
    ASSERT_EQ(OVK_Client_PlaybackByFile(kWindow, &record, 1, 5, nullptr, nullptr), 1);
    ASSERT_TRUE(waitFor([&] { return m_sim->records().lastControl(0).first == 2; }));
    EXPECT_EQ(m_sim->records().lastControl(0), (std::pair{2, INT32_MAX}));

    OVK_Client_StopPlayback(kWindow);
    ASSERT_TRUE(waitFor([&] { return m_sim->records().activePlaybacks(0) == 0; }));
    record.startTime = -(int64_t(1) << 61);
    record.endTime = int64_t(1) << 61;
    ASSERT_EQ(OVK_Client_PlaybackByFile(kWindow, &record, 1, 0, nullptr, nullptr), 1);
    ASSERT_TRUE(waitFor([&] { return m_sim->records().activePlaybacks(0) == 1; }));
    OVK_Client_PasuePlayback(kWindow);
    ASSERT_TRUE(waitFor([&] { return m_sim->records().lastControl(0).first == VTW_PB_PAUSE; }));
    OVK_Client_SeekPlayback(kWindow, 1);
    ASSERT_TRUE(waitFor([&] { return m_sim->records().lastControl(0).first == 2; }));
    EXPECT_EQ(m_sim->records().lastControl(0), (std::pair{2, INT32_MAX}));
}

TEST_F(PlaybackTest, DevicePlaybackStartsAtTheStartTime)
{
    m_sim->records().addFiles(0, 3, day + 600, 1, 20);
    const DevSimRecordFile file = m_sim->records().files(0, 3).front();
    const OVK_RecordInfo record = deviceRecord(file);
    ASSERT_EQ(OVK_Client_PlaybackByFile(kWindow, &record, 1, file.begin + 12, &Positions::record,
                                        &m_positions),
              1);
    ASSERT_TRUE(waitFor([&] { return m_sim->records().lastControl(0) == std::pair{2, 12}; }));
    ASSERT_TRUE(waitFor([&] { return m_positions.last().played >= file.begin + 12; }));
    // The played time jumps to the start time instead of passing through the seconds before it.
    for (const auto& r : m_positions.all())
        EXPECT_FALSE(r.played >= file.begin + 4 && r.played < file.begin + 11) << r.played;
}

TEST_F(PlaybackTest, DevicePlaybackGoesOnWithTheNextFileAndThenCloses)
{
    m_sim->records().addFiles(0, 3, day + 600, 2, 2);
    const auto held = m_sim->records().files(0, 3);
    const OVK_RecordInfo records[2] = {deviceRecord(held[0]), deviceRecord(held[1])};
    ASSERT_EQ(OVK_Client_PlaybackByFile(kWindow, records, 2, 0, &Positions::record, &m_positions),
              1);
    ASSERT_TRUE(waitFor([&] { return rows(OVK_MSG_VIDEO, 8).size() == 2; }));
    ASSERT_TRUE(waitFor([&] { return rows(OVK_MSG_VIDEO, 9).size() == 2; }));
    // The handle lets go of the window after it posted the close whose row came.
    EXPECT_TRUE(waitFor([] { return OVK_Client_GetPlaybackStatus(kWindow) == 0; }));
    // The window stays in the position map: closed, it reports -1 once a pass.
    ASSERT_TRUE(waitFor([&] { return m_positions.ends() >= 2; }));
    const auto all = m_positions.all();
    EXPECT_TRUE(std::any_of(all.begin(), all.end(),
                            [&](const auto& r) { return r.played >= held[1].begin; }));
    // Positions stay against the first file's span.
    for (const auto& r : all) {
        if (r.perMille >= 0) {
            EXPECT_EQ(r.perMille,
                      CPlaybackHandle::devicePerMille(r.played, held[0].begin, held[0].end));
        }
    }
}

// A playback that does not open is told with its window and why, and then, as before that row
// was known, its caller's position reports tell its end; the other window plays on.
TEST_F(PlaybackTest, DevicePlaybackThatCannotOpenIsToldAndCanBeAskedAgain)
{
    m_sim->records().addFiles(0, 0, day + 600, 1, 60);
    m_sim->records().addFiles(0, 1, day + 600, 1, 60);
    const OVK_RecordInfo record = deviceRecord(m_sim->records().files(0, 0).front());
    const OVK_RecordInfo other = deviceRecord(m_sim->records().files(0, 1).front());
    // Position reports of the window; of its end only, when ends is set.
    const auto reportsOf = [&](int window, bool ends) {
        const auto all = m_positions.all();
        return std::count_if(all.begin(), all.end(), [&](const Positions::Row& r) {
            return r.window == window && (!ends || r.perMille == -1);
        });
    };
    ASSERT_EQ(
        OVK_Client_PlaybackByFile(kWindow + 1, &other, 1, 0, &Positions::record, &m_positions), 1);
    ASSERT_TRUE(waitFor([&] { return rows(OVK_MSG_VIDEO, 8).size() == 1; }));

    m_sim->failNext(VTW_PB_OPEN_REQ, -10002);
    ASSERT_EQ(OVK_Client_PlaybackByFile(kWindow, &record, 1, 0, &Positions::record, &m_positions),
              1);
    // Nothing plays: the window is not left counted as playing, and its caller hears why.
    ASSERT_TRUE(waitFor([&] { return !rows(OVK_MSG_VIDEO, Row::Video::kPlaybackFailed).empty(); }));
    const OVK_ClientMessage failed = rows(OVK_MSG_VIDEO, Row::Video::kPlaybackFailed).front();
    EXPECT_EQ(failed.a3, m_device);
    EXPECT_EQ(failed.a4, 0);
    EXPECT_EQ(failed.a5, kWindow);
    EXPECT_EQ(failed.a6, OVK_ERR_DEVICE_REFUSED);
    EXPECT_EQ(failed.a8, 1);
    EXPECT_EQ(OVK_Client_GetPlaybackStatus(kWindow), 0);
    EXPECT_TRUE(waitFor([&] { return reportsOf(kWindow, true) >= 1; }));
    EXPECT_EQ(reportsOf(kWindow + 1, true), 0);
    EXPECT_EQ(rows(OVK_MSG_VIDEO, 8).size(), 1u);

    ASSERT_EQ(OVK_Client_PlaybackByFile(kWindow, &record, 1, 0, &Positions::record, &m_positions),
              1);
    ASSERT_TRUE(waitFor([&] { return rows(OVK_MSG_VIDEO, 8).size() == 2; }));
    EXPECT_EQ(OVK_Client_GetPlaybackStatus(kWindow), CPlaybackHandle::kOpenPlaying);
    OVK_Client_StopPlayback(kWindow);
    OVK_Client_StopPlayback(kWindow + 1);
    EXPECT_TRUE(waitFor([&] { return m_sim->records().activePlaybacks(0) == 0; }));
    EXPECT_EQ(rows(OVK_MSG_VIDEO, Row::Video::kPlaybackFailed).size(), 1u);
}

// A device that holds its answer to the playback open is waited for no longer than the answer
// time: the caller hears that it timed out, and once the device answers again, the row plays.
class HeldPlaybackOpen : public PlaybackTest
{
protected:
    void SetUp() override
    {
        // Applied by the device's login.
        CTiming::instance().nativeAnswerMs = 1000;
        PlaybackTest::SetUp();
    }
};

TEST_F(HeldPlaybackOpen, IsToldAsTimedOut)
{
    m_sim->records().addFiles(0, 0, day + 600, 1, 60);
    const OVK_RecordInfo record = deviceRecord(m_sim->records().files(0, 0).front());
    m_sim->holdAnswers(0, true);
    ASSERT_EQ(OVK_Client_PlaybackByFile(kWindow, &record, 1, 0, &Positions::record, &m_positions),
              1);
    ASSERT_TRUE(waitFor([&] { return !rows(OVK_MSG_VIDEO, Row::Video::kPlaybackFailed).empty(); }));
    const OVK_ClientMessage failed = rows(OVK_MSG_VIDEO, Row::Video::kPlaybackFailed).front();
    EXPECT_EQ(failed.a5, kWindow);
    EXPECT_EQ(failed.a6, OVK_ERR_TIMEOUT);
    EXPECT_EQ(OVK_Client_GetPlaybackStatus(kWindow), 0);

    m_sim->holdAnswers(0, false);
    ASSERT_EQ(OVK_Client_PlaybackByFile(kWindow, &record, 1, 0, &Positions::record, &m_positions),
              1);
    ASSERT_TRUE(waitFor([&] { return rows(OVK_MSG_VIDEO, 8).size() == 1; }));
    OVK_Client_StopPlayback(kWindow);
    EXPECT_EQ(rows(OVK_MSG_VIDEO, Row::Video::kPlaybackFailed).size(), 1u);
}

TEST_F(PlaybackTest, LocalFilesPlayOneAfterTheOtherAndEndWithMinusOne)
{
    // Two consecutive recordings in our framing, indexed as the local recorder indexes them.
    ASSERT_NO_FATAL_FAILURE(addLocalRecordings(2));
    const auto held = m_sim->records().files(0, 0);
    OVK_RecordInfo local[4];
    int32_t count = 4;
    ASSERT_EQ(OVK_Client_QureyLocalRecordByChannel(m_device, 0, day, day + 86399, 0, local, &count),
              2);
    ASSERT_EQ(count, 2);
    ASSERT_EQ(OVK_Client_PlaybackByFile(kWindow + 1, local, 2, 0, &Positions::record, &m_positions),
              1);
    EXPECT_EQ(rows(OVK_MSG_VIDEO, 13).back().a8, 0);
    EXPECT_EQ(OVK_Client_GetPlaySpeed(kWindow + 1), 1024);
    ASSERT_TRUE(waitFor([&] { return m_positions.ends() == 2; }));
    const auto all = m_positions.all();
    // Positions of the first file, its end, positions of the second, its end.
    const auto firstEnd =
        std::find_if(all.begin(), all.end(), [](const auto& r) { return r.perMille == -1; });
    ASSERT_NE(firstEnd, all.end());
    EXPECT_TRUE(std::any_of(all.begin(), firstEnd, [&](const auto& r) {
        return r.played >= held[0].begin && r.played < held[0].end;
    }));
    EXPECT_TRUE(std::any_of(firstEnd + 1, all.end(), [&](const auto& r) {
        return r.played >= held[1].begin && r.perMille >= 0;
    }));
    EXPECT_EQ(all.back().perMille, -1);
    EXPECT_EQ(all.back().played, 0);
    ASSERT_TRUE(waitFor([&] { return OVK_Client_GetPlaybackStatus(kWindow + 1) == 0; }));
    // Started twice (one per file) and stopped at the end.
    size_t started = 0;
    for (const auto& m : rows(OVK_MSG_VIDEO, 13))
        started += m.a5 == 0;
    EXPECT_EQ(started, 2u);
}

// A local recording that does not open is told with its window and why, whether it is the
// first of the list or one that follows a file that played to its end.
TEST_F(PlaybackTest, LocalFileThatDoesNotOpenIsTold)
{
    ASSERT_NO_FATAL_FAILURE(addLocalRecordings(2));
    OVK_RecordInfo local[2];
    int32_t count = 2;
    ASSERT_EQ(OVK_Client_QureyLocalRecordByChannel(m_device, 0, day, day + 86399, 0, local, &count),
              2);
    ASSERT_TRUE(QFile::remove(QString::fromLocal8Bit(local[1].path)));
    const auto failures = [&] { return rows(OVK_MSG_VIDEO, Row::Video::kPlaybackFailed); };

    // Told inside the call that asked for it.
    ASSERT_EQ(OVK_Client_PlaybackByFile(kWindow, &local[1], 1, 0, &Positions::record, &m_positions),
              1);
    ASSERT_EQ(failures().size(), 1u);
    EXPECT_EQ(failures()[0].a3, m_device);
    EXPECT_EQ(failures()[0].a4, 0);
    EXPECT_EQ(failures()[0].a5, kWindow);
    EXPECT_EQ(failures()[0].a6, OVK_ERR_FILE_UNPLAYABLE);
    EXPECT_EQ(failures()[0].a8, 0);
    EXPECT_EQ(OVK_Client_GetPlaybackStatus(kWindow), 0);
    EXPECT_TRUE(rows(OVK_MSG_VIDEO, 13).empty());

    ASSERT_EQ(OVK_Client_PlaybackByFile(kWindow + 1, local, 2, 0, &Positions::record, &m_positions),
              1);
    ASSERT_TRUE(waitFor([&] { return failures().size() == 2; }));
    EXPECT_EQ(failures()[1].a5, kWindow + 1);
    EXPECT_EQ(failures()[1].a6, OVK_ERR_FILE_UNPLAYABLE);
    EXPECT_EQ(m_positions.ends(), 1u); // of the first file, which played
    EXPECT_EQ(OVK_Client_GetPlaybackStatus(kWindow + 1), 0);
}

// A playback's start and stop report carries device, channel, stopped flag and kind, and 0 in
// its other words, however the playback starts or stops: by a call, by a new playback over it,
// or at the end of a local file on the player's thread.
TEST_F(PlaybackTest, StartAndStopReportsCarryNoWindow)
{
    m_sim->records().addFiles(0, 2, day + 600, 1, 60);
    const OVK_RecordInfo held = deviceRecord(m_sim->records().files(0, 2).front());
    ASSERT_NO_FATAL_FAILURE(addLocalRecordings(2));
    OVK_RecordInfo local[2];
    int32_t count = 2;
    ASSERT_EQ(OVK_Client_QureyLocalRecordByChannel(m_device, 0, day, day + 86399, 0, local, &count),
              2);
    size_t mark = 0;
    // The 3/13 rows since the last look: a3 a4 a5 a6 a7 a8 each.
    const auto reports = [&] {
        const auto all = rows(OVK_MSG_VIDEO, 13);
        std::vector<std::string> out;
        for (size_t i = mark; i < all.size(); ++i) {
            const OVK_ClientMessage& m = all[i];
            out.push_back(std::to_string(m.a3 - m_device) + " " + std::to_string(m.a4) + " " +
                          std::to_string(m.a5) + " " + std::to_string(m.a6) + " " +
                          std::to_string(m.a7) + " " + std::to_string(m.a8));
        }
        mark = all.size();
        return out;
    };
    using Rows = std::vector<std::string>;
    const std::string deviceStart = "0 2 0 0 0 1", deviceStop = "0 2 1 0 0 1";
    const std::string localStart = "0 0 0 0 0 0", localStop = "0 0 1 0 0 0";

    ASSERT_EQ(OVK_Client_PlaybackByFile(kWindow, &held, 1, 0, nullptr, nullptr), 1);
    EXPECT_EQ(reports(), Rows({deviceStart}));
    ASSERT_EQ(OVK_Client_PlaybackByFile(kWindow, &held, 1, 0, nullptr, nullptr), 1);
    EXPECT_EQ(reports(), Rows({deviceStop, deviceStart}));
    EXPECT_EQ(OVK_Client_StopPlayback(kWindow), 1);
    EXPECT_EQ(reports(), Rows({deviceStop}));

    // Both files play to their end: the second starts and ends on the player's thread.
    ASSERT_EQ(OVK_Client_PlaybackByFile(kWindow + 1, local, 2, 0, &Positions::record, &m_positions),
              1);
    ASSERT_TRUE(waitFor([&] { return rows(OVK_MSG_VIDEO, 13).size() >= mark + 4; }));
    EXPECT_EQ(m_positions.ends(), 2u);
    EXPECT_EQ(reports(), Rows({localStart, localStop, localStart, localStop}));
    ASSERT_EQ(OVK_Client_PlaybackByFile(kWindow + 1, local, 2, 0, nullptr, nullptr), 1);
    EXPECT_EQ(OVK_Client_StopPlayback(kWindow + 1), 1);
    EXPECT_EQ(reports(), Rows({localStart, localStop}));
    EXPECT_TRUE(waitFor([&] { return m_sim->records().activePlaybacks(0) == 0; }));
}

// A position report that comes due while a local file's end is being reported is not made after
// it: the end stays the last word on the finished file, however long its report takes.
TEST_F(PlaybackTest, NoPositionOfAFinishedLocalFileFollowsItsEnd)
{
    OVK_RecordInfo local[1];
    ASSERT_NO_FATAL_FAILURE(oneLocalRecording(local));
    // Holds the end's report for as long as several position reports would take to come.
    struct SlowEnd : Positions
    {
        static void OVK_CALL record(int32_t window, int32_t perMille, int64_t played, void* user)
        {
            auto* self = static_cast<SlowEnd*>(user);
            const size_t at = self->all().size();
            Positions::record(window, perMille, played, user);
            if (perMille == -1 && self->ends() == 1)
                waitFor([&] { return self->all().size() > at + 1; },
                        10 * CTiming::instance().playbackPositionMs);
        }
    } positions;
    ASSERT_EQ(OVK_Client_PlaybackByFile(kWindow + 1, local, 1, 0, &SlowEnd::record, &positions), 1);
    ASSERT_TRUE(waitFor([&] { return positions.ends() == 1; }));
    ASSERT_TRUE(waitFor([&] { return OVK_Client_GetPlaybackStatus(kWindow + 1) == 0; }));
    OVK_Client_UnInit();
    const auto all = positions.all();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.back().perMille, -1);
}

// The library stopped while the player's thread is still handling a local file's end: the stop
// waits for that handling, which never reaches a playback front that is gone.
TEST_F(PlaybackTest, StopDuringALocalFilesEndWaitsForItsHandling)
{
    OVK_RecordInfo local[1];
    ASSERT_NO_FATAL_FAILURE(oneLocalRecording(local));
    // The end's report holds the player's thread until the stop has begun, and then as long as
    // the stop may take when nothing waits for the end's handling.
    struct EndHold
    {
        std::atomic<bool> ended{false};
        std::atomic<bool> stopping{false};
        std::atomic<bool> stopped{false};
        std::atomic<bool> stoppedWhileHeld{false};
        std::atomic<bool> released{false};
        static void OVK_CALL record(int32_t, int32_t perMille, int64_t, void* user)
        {
            auto* hold = static_cast<EndHold*>(user);
            if (perMille != -1 || hold->ended.exchange(true))
                return;
            waitFor([&] { return hold->stopping.load(); });
            hold->stoppedWhileHeld = waitFor([&] { return hold->stopped.load(); }, 500);
            hold->released = true;
        }
    } hold;
    ASSERT_EQ(OVK_Client_PlaybackByFile(kWindow + 1, local, 1, 0, &EndHold::record, &hold), 1);
    ASSERT_TRUE(waitFor([&] { return hold.ended.load(); }));
    hold.stopping = true;
    OVK_Client_UnInit();
    hold.stopped = true;
    ASSERT_TRUE(waitFor([&] { return hold.released.load(); }));
    EXPECT_FALSE(hold.stoppedWhileHeld.load());
}

// The library stopped from inside the position callback while it reports a local file's end: the
// call returns at once, and the stop, which waits for the player's thread like any other, ends
// once the report has returned; nothing that thread still uses is freed before.
TEST_F(PlaybackTest, StopFromInsideALocalFilesEndEndsOnceTheReportReturns)
{
    OVK_RecordInfo local[1];
    ASSERT_NO_FATAL_FAILURE(oneLocalRecording(local));
    struct EndStop
    {
        std::atomic<bool> ended{false};
        std::atomic<bool> returned{false};
        std::atomic<int> result{-99};
        std::atomic<bool> stoppedWhileInside{false};
        static void OVK_CALL record(int32_t, int32_t perMille, int64_t, void* user)
        {
            auto* self = static_cast<EndStop*>(user);
            if (perMille != -1 || self->ended.exchange(true))
                return;
            self->result = OVK_Client_UnInit();
            self->returned = true;
            self->stoppedWhileInside = waitFor([] { return !CClientContext::exists(); }, 500);
        }
    } stop;
    ASSERT_EQ(OVK_Client_PlaybackByFile(kWindow + 1, local, 1, 0, &EndStop::record, &stop), 1);
    {
        const DeadlockGuard guard("OVK_Client_UnInit inside the position callback", 30000);
        ASSERT_TRUE(waitFor([&] { return stop.returned.load(); }, 60000));
    }
    EXPECT_EQ(stop.result.load(), 0);
    EXPECT_FALSE(stop.stoppedWhileInside.load());
    EXPECT_TRUE(waitFor([] { return !CClientContext::exists(); }));
}

// A local recording of headers that each claim megabytes ending inside the file, where no header
// follows: damage to step over one after the other. It opens and plays to its end; how long the
// opening takes is bench_fileopen's.
TEST_F(PlaybackTest, LocalFileOfHeadersClaimingLongPayloadsPlaysToItsEnd)
{
    const std::vector<uint8_t> bytes = headersClaimingLongPayloads((day + 600) * 1000);
    const QString path = m_home.filePath("claims.h264");
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    ASSERT_EQ(out.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())),
              qint64(bytes.size()));
    out.close();
    CLocalRecordRow row;
    row.deviceId = m_device;
    row.type = 4;
    row.start = int32_t(day + 600);
    row.end = int32_t(day + 660);
    std::strncpy(row.path, path.toUtf8().constData(), sizeof row.path - 1);
    row.sizeKB = int32_t(bytes.size() / 1024);
    ASSERT_TRUE(CStorageManager::instance().addRecordFile(row));
    OVK_RecordInfo local[1];
    int32_t count = 1;
    ASSERT_EQ(OVK_Client_QureyLocalRecordByChannel(m_device, 0, day, day + 86399, 0, local, &count),
              1);

    Positions positions;
    ASSERT_EQ(OVK_Client_PlaybackByFile(kWindow + 1, local, 1, 0, &Positions::record, &positions),
              1);
    EXPECT_TRUE(waitFor([&] { return positions.ends() == 1; }));
    // The end is handled through before the library stops.
    EXPECT_TRUE(waitFor([&] {
        return OVK_Client_GetPlaybackStatus(kWindow + 1) == 0 && !rows(OVK_MSG_VIDEO, 13).empty() &&
               rows(OVK_MSG_VIDEO, 13).back().a5 == 1;
    }));
}

struct SpeedCase
{
    const char* name;
    bool faster;
    std::vector<int> results;
    std::vector<int> speeds;
};

class PlaybackSpeed : public PlaybackTest, public testing::WithParamInterface<SpeedCase>
{};

TEST_P(PlaybackSpeed, StepsStopAtTheirLimit)
{
    const SpeedCase& c = GetParam();
    m_sim->records().addFiles(0, 0, day + 600, 1, 60);
    const OVK_RecordInfo record = deviceRecord(m_sim->records().files(0, 0).front());
    OVK_Client_PlaybackByFile(kWindow, &record, 1, 0, nullptr, nullptr);
    ASSERT_TRUE(waitFor([&] { return rows(OVK_MSG_VIDEO, 8).size() == 1; }));
    for (size_t i = 0; i < c.results.size(); ++i) {
        EXPECT_EQ(c.faster ? OVK_Client_FastPlayback(kWindow) : OVK_Client_SlowPlayback(kWindow),
                  c.results[i]);
    }
    std::vector<int> speeds;
    for (const auto& m : rows(OVK_MSG_VIDEO, 14))
        speeds.push_back(int(m.a5));
    EXPECT_EQ(speeds, c.speeds);
    const int level = int(c.speeds.size());
    ASSERT_TRUE(waitFor([&] {
        return m_sim->records().lastControl(0) == std::pair{c.faster ? 3 : 4, level};
    }));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlaybackSpeed,
    testing::Values(SpeedCase{"Faster", true, {1, 1, 1, 0}, {2048, 4096, 8192}},
                    SpeedCase{"Slower", false, {1, 1, 1, 0}, {512, 256, 128}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlaybackTest, WindowWithoutStateOrRecordsIsRefused)
{
    OVK_RecordInfo record;
    EXPECT_EQ(OVK_Client_PlaybackByFile(kWindow, nullptr, 1, 0, nullptr, nullptr), -1);
    EXPECT_EQ(OVK_Client_PlaybackByFile(300, &record, 1, 0, nullptr, nullptr), -37);
    EXPECT_EQ(OVK_Client_GetPlayStatus(kWindow, nullptr), OVK_ERR_NOTHING_OPEN);
    EXPECT_EQ(OVK_Client_PasuePlayback(300), 1);
    EXPECT_EQ(OVK_Client_FastPlayback(kWindow), 0);
    EXPECT_EQ(OVK_Client_StartDownloadRecordFile(nullptr, nullptr, nullptr), 1);
}

TEST(PlaybackPosition, DevicePerMilleStaysInRangeAndNeverDividesByZero)
{
    struct Case
    {
        int64_t played, begin, end;
        int perMille;
    };
    const Case cases[] = {
        {150, 100, 200, 500},
        {100, 100, 200, 0},
        {0, 100, 200, 0},
        {300, 100, 200, 1000},
        {150, 100, 100, 0},
        {int64_t(1) << 33, (int64_t(1) << 33) - 10, (int64_t(1) << 33) + 10, 500},
        // Played and record times of a hostile device, far apart.
        {INT64_MAX / 1000, -(int64_t(1) << 56), INT64_MAX, 8},
        {0, INT64_MIN, INT64_MAX, 500},
        {INT64_MAX, INT64_MIN, INT64_MAX, 1000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPlaybackHandle::devicePerMille(c.played, c.begin, c.end), c.perMille)
            << c.played << " " << c.begin << " " << c.end;
}

// Times a caller gives may lie as far apart as 64 bits allow: what reaches the device is their
// distance held at the edge of the connectors' range, never a wrapped one.
TEST(PlaybackTask, StartSecondsAreTheDistanceHeldAtTheConnectorsEdge)
{
    struct Case
    {
        int64_t begin, time;
        int seconds;
    };
    const Case cases[] = {
        {1457161200, 1457161212, 12},
        {0, INT32_MAX, INT32_MAX},
        {0, int64_t(INT32_MAX) + 1, INT32_MAX},
        {-(int64_t(1) << 62), 5, INT32_MAX},
        {INT64_MIN, INT64_MAX, INT32_MAX},
        {100, 100, 0},
        {100, 50, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPlaybackTask::secondsInto(c.begin, c.time), c.seconds)
            << c.begin << " " << c.time;
}

TEST(PlaybackTask, SeekTargetStaysInRangeForAnySpanSizeAndPosition)
{
    struct Case
    {
        int64_t start, end;
        int32_t sizeKB;
        int position;
        int seconds, offsetKB;
    };
    const Case cases[] = {
        {1000, 1060, 3000, 500, 30, 1500},
        {1000, 1060, 3000, 1000, 60, 3000},
        {1000, 1060, 3000, 0, 0, 0},
        {-(int64_t(1) << 62), int64_t(1) << 62, 3000, 500, INT32_MAX, 1500},
        {-(int64_t(1) << 61), int64_t(1) << 61, 3000, 1, INT32_MAX, 3},
        {INT64_MIN, INT64_MAX, INT32_MAX, 1000, INT32_MAX, INT32_MAX},
        // Positions outside 0..1000 are held at the edge, not multiplied out of range.
        {1000, 1060, INT32_MAX, 5000, 60, INT32_MAX},
        {1000, 1060, 3000, -5, 0, 0},
        {1060, 1000, 3000, 500, 0, 1500},
    };
    for (const Case& c : cases) {
        OVK_RecordInfo first;
        first.startTime = c.start;
        first.endTime = c.end;
        first.sizeKB = c.sizeKB;
        const CPlaybackTask::SeekTarget target = CPlaybackTask::seekTarget(first, c.position);
        EXPECT_EQ(target.seconds, c.seconds) << c.start << " " << c.end << " " << c.position;
        EXPECT_EQ(target.offsetKB, c.offsetKB) << c.start << " " << c.end << " " << c.position;
    }
}

// The per mille the task reports from the connector's two counters stays within 0..1000, also
// from a device that counts past its own total.
TEST(PlaybackTask, PerMilleOfTheConnectorsCountersStaysWithinAThousand)
{
    struct Listener : IPlaybackListener
    {
        std::vector<int> values;
        void onPlaybackEvent(int, CPlaybackTask*, int value) override { values.push_back(value); }
    };
    struct Case
    {
        int total, done;
        int perMille;
    };
    const Case cases[] = {
        {1000, 500, 500}, {1000, 1000, 1000},   {1000, 1001, 1000},
        {100, 150, 1000}, {1, INT32_MAX, 1000}, {INT32_MAX, INT32_MAX - 1, 999},
        {1000, -1, 1000}, {3, 1, 333},
    };
    for (const Case& c : cases) {
        Listener listener;
        CPlaybackTask task(&listener);
        CPlaybackTask::onPosition(1, c.total, c.done, &task);
        ASSERT_EQ(listener.values.size(), 1u);
        EXPECT_EQ(listener.values[0], c.perMille) << c.total << " " << c.done;
    }
}

TEST(PlaybackTask, DownloadFileNameCannotLeaveTheFolder)
{
    tm t{};
    t.tm_year = 2016 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 9;
    t.tm_min = 7;
    t.tm_sec = 3;
    const std::pair<const char*, const char*> cases[] = {
        {"Door", "Door_1_201635973.h264"},
        {"../../etc", "______etc_1_201635973.h264"},
        {"a\\b\nc", "a_b_c_1_201635973.h264"},
        {"", "_1_201635973.h264"},
    };
    for (const auto& [device, name] : cases)
        EXPECT_EQ(CPlaybackTask::downloadFileName(device, 0, t), name) << device;
}

TEST(PlaybackSearch, DeviceFileAttributeIsTheEntrysLastWord)
{
    struct Case
    {
        int32_t vendorWord, lastWord;
    };
    const Case cases[] = {{1, 0}, {0, 1}, {7, 3}, {0, -1}, {INT32_MIN, INT32_MAX}};
    for (const Case& c : cases) {
        RecordFileEntry row;
        row.channel = 2;
        std::strcpy(row.fileName, "ch02_20160305090000.dav");
        const int32_t begin[8] = {2016, 3, 5, 6, 9, 0, 0, 0};
        const int32_t end[8] = {2016, 3, 5, 6, 9, 1, 0, 0};
        std::memcpy(row.begin, begin, sizeof begin);
        std::memcpy(row.end, end, sizeof end);
        row.vendorWord = c.vendorWord;
        row.fileAttribute = c.lastWord;
        OVK_RecordInfo record;
        ASSERT_TRUE(CPlayBackMdl::recordOfRow(row, 9, &record));
        EXPECT_EQ(record.fileAttribute, c.lastWord) << c.vendorWord << " " << c.lastWord;
        EXPECT_EQ(record.deviceId, 9);
        EXPECT_EQ(record.channel, 2);
    }
}

// Drawing into a real window on a private X server.
class PlaybackDrawing : public PlaybackTest
{
protected:
    static void SetUpTestSuite() { screen = new TestDisplay; }
    static void TearDownTestSuite()
    {
        delete screen;
        screen = nullptr;
    }

    static inline TestDisplay* screen = nullptr;
};

TEST_F(PlaybackDrawing, DeviceFileIsDrawnIntoThePlaybackWindow)
{
    ASSERT_NE(screen->display(), nullptr) << "Xvfb did not start";
    const Window w = screen->makeWindow(352, 288);
    OVK_Client_CreatePlayWindow(kWindow, intptr_t(w), 1);
    m_sim->records().addFiles(0, 0, day + 600, 1, 20);
    const OVK_RecordInfo record = deviceRecord(m_sim->records().files(0, 0).front());
    ASSERT_EQ(OVK_Client_PlaybackByFile(kWindow, &record, 1, 0, nullptr, nullptr), 1);
    int width = 0, height = 0;
    ASSERT_TRUE(waitFor([&] {
        return CPlaybackHandle::instance()->getVideoSize(kWindow, &width, &height) && width > 0;
    }));
    EXPECT_EQ(width, 352);
    EXPECT_EQ(height, 288);
    // Something other than the black background shows.
    ASSERT_TRUE(waitFor([&] { return screen->litPixels(w) > 0; }));
    OVK_Client_StopPlayback(kWindow);
    ASSERT_TRUE(waitFor([&] { return rows(OVK_MSG_VIDEO, 9).size() == 1; }));
    OVK_Client_CreatePlayWindow(kWindow, 0, 1);
    screen->destroyWindows();
}

} // namespace
