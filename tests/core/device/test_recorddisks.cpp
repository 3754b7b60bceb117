// The record disk supervisor over faked free space: the record folder, plan recording on and
// off, the deletion of the oldest recordings, and plan files cut at the packet time.
#include "capptthread.h"
#include "cpreviewhandle.h"
#include "crecordsettingsstore.h"
#include "recorddiskfixture.h"

#include <QFile>
#include <climits>
#include <functional>
#include <future>

namespace {

using Row = OVK_ClientMessage;

struct MarginCase
{
    int64_t freeMiB; // -1: the query fails
    bool cover;
    bool ready;
    bool covered;
};

class RecordDiskMargins : public RecordDiskTest, public testing::WithParamInterface<MarginCase>
{};

TEST_P(RecordDiskMargins, DecideRecordingAndCovering)
{
    const MarginCase c = GetParam();
    startDevices(0); // the admin's stores
    const QString old = plantRecording(1, "old.h264");
    m_free = c.freeMiB;
    setDisk(c.cover);
    ASSERT_TRUE(passes());
    EXPECT_EQ(CRecordSettingsStore::instance().diskReady(), c.ready);
    EXPECT_EQ(recordFolder(), c.ready ? m_disk.filePath("Records").toStdString() : std::string());
    if (c.covered)
        EXPECT_TRUE(waitFor([&] { return !QFile::exists(old); }));
    else
        EXPECT_TRUE(QFile::exists(old));
}

INSTANTIATE_TEST_SUITE_P(Margins, RecordDiskMargins,
                         testing::Values(MarginCase{kReserve + 51, true, true, false},
                                         MarginCase{kReserve + 50, true, false, true},
                                         MarginCase{kReserve + 50, false, false, false},
                                         MarginCase{kReserve, false, false, false},
                                         MarginCase{kReserve, true, false, true},
                                         MarginCase{-1, false, false, false}));

TEST_F(RecordDiskTest, EmptyingTheDiskListTurnsRecordingOff)
{
    startDevices(0);
    setDisk(false);
    ASSERT_TRUE(waitFor([] { return CRecordSettingsStore::instance().diskReady(); }));
    OVK_RecordSettings none;
    ASSERT_EQ(OVK_Client_SetRecordSettings(&none), OVK_SUCCESS);
    EXPECT_TRUE(waitFor([] { return !CRecordSettingsStore::instance().diskReady(); }));
}

TEST_F(RecordDiskTest, TheFullDiskBackOffHoldsNoLockOfTheExports)
{
    CTiming::instance().diskFullBackoffMs = 60000;
    startDevices(0);
    m_free = kReserve;
    const int before = m_queries;
    setDisk(false);
    // One pass finds the disk full; the next comes only after the back-off.
    ASSERT_TRUE(waitFor([&] { return m_queries > before; }));
    auto asked = std::async(std::launch::async, [] {
        OVK_RecordSettings settings;
        return OVK_Client_GetRecordSettings(&settings);
    });
    EXPECT_EQ(asked.wait_for(std::chrono::seconds(20)), std::future_status::ready);
}

TEST_F(RecordDiskTest, PlanRecordsWhileTheDiskHasRoomAndStopsWhenFull)
{
    CTiming::instance().packetMinuteMs = 400;
    const int dev = startDevices(1)[0];
    makeWindow(0);
    setDisk(true, 1);
    OVK_RecordPlan plan;
    plan.Wnd = 0;
    plan.Enable = 1;
    plan.DaysOfWeek = 1;
    ASSERT_EQ(OVK_Client_SetRecordPlan(&plan), OVK_SUCCESS);
    ASSERT_TRUE(openLive(dev, 0, 2, 0));

    ASSERT_TRUE(waitFor([] { return OVK_Client_isRecording(0); }));
    EXPECT_TRUE(waitRow(OVK_MSG_VIDEO, 3, [&](const Row& m) { return m.a3 == dev && m.a6 == 1; }));
    EXPECT_TRUE(waitRow(OVK_MSG_DEVICE, 13, [&](const Row& m) { return m.a4 == 2 && m.a5 == 0; }));

    // Files are cut at the packet time and the plan starts the next one.
    OVK_RecordInfo found[16];
    auto indexed = [&] {
        int32_t count = 16;
        return OVK_Client_QureyLocalRecordByChannel(dev, 2, 0, INT_MAX, 0, found, &count) > 0
                   ? count
                   : 0;
    };
    ASSERT_TRUE(waitFor([&] { return indexed() >= 2; }));
    for (int i = 0; i < indexed(); ++i)
        EXPECT_TRUE(QString(found[i].path).startsWith(m_disk.filePath("Records/1/")))
            << found[i].path;

    // Moving the plan recording to another window closes the old file as any other.
    CTiming::instance().packetMinuteMs = 600000;
    ASSERT_TRUE(passes()); // a cut in flight is reported meanwhile
    // The open file must hold more than 1024 bytes, or closing it deletes it instead of indexing.
    ASSERT_TRUE(waitFor([&] {
        const int count = indexed();
        QStringList indexedPaths;
        for (int i = 0; i < count; ++i)
            indexedPaths << QString(found[i].path);
        const QFileInfoList files =
            QDir(m_disk.filePath("Records/1")).entryInfoList(QDir::Files, QDir::Time);
        return !files.isEmpty() && !indexedPaths.contains(files.first().absoluteFilePath()) &&
               files.first().size() > 4096;
    }));
    const int before = indexed();
    ProcessMessage move;
    move.kind = MSG_REQUEST;
    move.code = 159;
    move.args[kArgDevice] = dev;
    move.args[kArgChannel] = 2;
    move.args[1] = 5;
    ProcessMessage::setText(move.text1, qPrintable(m_disk.filePath("Records")));
    CAppThread::post(move);
    EXPECT_TRUE(waitFor([&] { return indexed() > before; }));
    EXPECT_TRUE(waitFor([&] { return QDir(m_disk.filePath("Records/6")).exists(); }));

    // No room: every plan recording stops and stays stopped; overwriting deletes the oldest.
    const QString old = plantRecording(dev, "old.h264");
    m_free = kReserve;
    EXPECT_TRUE(waitRow(OVK_MSG_VIDEO, 4, [&](const Row& m) { return m.a3 == dev; }));
    ASSERT_TRUE(waitFor([] { return !OVK_Client_isRecording(0); }));
    ASSERT_TRUE(passes(5));
    EXPECT_FALSE(OVK_Client_isRecording(0));
    EXPECT_FALSE(CRecordSettingsStore::instance().diskReady());
    EXPECT_TRUE(waitFor([&] { return !QFile::exists(old); }));

    // Room again: the plan records again.
    m_free = 100000;
    EXPECT_TRUE(waitFor([] { return OVK_Client_isRecording(0); }));
}

// However a running plan recording ends, the program hears of its end as it heard of its start:
// each "recording started" has its "recording stopped".
TEST_F(RecordDiskTest, EveryAnnouncedPlanRecordingIsAnnouncedEnded)
{
    const int dev = startDevices(1)[0];
    makeWindow(0);
    setDisk(false);
    setPlan(0, true);
    const struct
    {
        const char* how;
        std::function<void()> end;
    } ways[] = {
        {"window closed", [] { OVK_Client_StopPreviewByWnd(0); }},
        {"channel closed", [&] { OVK_Client_StopPreview(dev, 1); }},
        {"tour stopped", [] { OVK_Client_StopTour(); }},
        {"device closed", [&] { CPreviewHandle::instance()->releaseDeviceWindows(dev, 0); }},
        {"no room left", [&] { m_free = kReserve; }},
        {"plan off", [] { setPlan(0, false); }},
    };
    const auto ofChannel = [&](const Row& m) { return m.a3 == dev && m.a4 == 1; };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        m_free = 100000;
        const size_t started = countRows(OVK_MSG_DEVICE, 13, ofChannel);
        const size_t stopped = countRows(OVK_MSG_DEVICE, 14, ofChannel);
        ASSERT_EQ(started, stopped);
        ASSERT_TRUE(openLive(dev, 0, 1, 0));
        ASSERT_TRUE(waitFor([&] { return countRows(OVK_MSG_DEVICE, 13, ofChannel) > started; }));
        way.end();
        EXPECT_TRUE(waitFor([&] { return countRows(OVK_MSG_DEVICE, 14, ofChannel) > stopped; }));
        EXPECT_TRUE(waitFor([] { return !OVK_Client_isRecording(0); }));
    }
    EXPECT_EQ(countRows(OVK_MSG_DEVICE, 13, ofChannel), countRows(OVK_MSG_DEVICE, 14, ofChannel));
}

// A file cut at the packet time is followed at once by the next, on the disk chosen at that
// moment: the recording goes on, so neither an end nor a new start is announced. Its end is
// announced once the plan stops it.
TEST_F(RecordDiskTest, ACutPlanRecordingGoesOnInTheNextFileUnannounced)
{
    QTemporaryDir second;
    const QString disks[] = {m_disk.path(), second.path()};
    CDiskSpace::setProvider([this, disks](const QString& disk) -> std::optional<uint64_t> {
        ++m_queries;
        if (disk == disks[0] || disk == disks[1])
            return uint64_t(100000);
        return std::nullopt;
    });
    CTiming::instance().packetMinuteMs = 400;
    const int dev = startDevices(1)[0];
    makeWindow(0);
    setDisk(false, 1);
    setPlan(0, true);
    ASSERT_TRUE(openLive(dev, 0, 2, 0));
    const auto ofChannel = [&](const Row& m) { return m.a3 == dev && m.a4 == 2; };
    OVK_RecordInfo found[64];
    const auto indexed = [&] {
        int32_t count = 64;
        return OVK_Client_QureyLocalRecordByChannel(dev, 2, 0, INT_MAX, 0, found, &count) > 0
                   ? count
                   : 0;
    };
    ASSERT_TRUE(waitFor([&] { return indexed() >= 3; }));
    EXPECT_EQ(countRows(OVK_MSG_DEVICE, 13, ofChannel), 1u);
    EXPECT_EQ(countRows(OVK_MSG_DEVICE, 14, ofChannel), 0u);
    const auto started = [&](const Row& m) { return m.a3 == dev && m.a4 == 2 && m.a6 == 1; };
    EXPECT_EQ(countRows(OVK_MSG_VIDEO, 3, started), 1u);
    EXPECT_EQ(countRows(OVK_MSG_VIDEO, 4, ofChannel), 0u);
    EXPECT_TRUE(OVK_Client_isRecording(0));

    // Another disk chosen: the next cut goes on there.
    OVK_RecordSettings settings;
    settings.LeaveSpace = kReserve;
    settings.PackageTime = 1;
    settings.Disks = {second.path().toStdString()};
    ASSERT_EQ(OVK_Client_SetRecordSettings(&settings), OVK_SUCCESS);
    EXPECT_TRUE(waitFor([&] {
        const int count = indexed();
        for (int i = 0; i < count; ++i)
            if (QString(found[i].path).startsWith(second.filePath("Records/1/")))
                return true;
        return false;
    }));
    EXPECT_EQ(countRows(OVK_MSG_DEVICE, 14, ofChannel), 0u);

    setPlan(0, false);
    EXPECT_TRUE(waitFor([&] { return countRows(OVK_MSG_DEVICE, 14, ofChannel) == 1; }));
    EXPECT_TRUE(waitFor([] { return !OVK_Client_isRecording(0); }));
    EXPECT_EQ(countRows(OVK_MSG_DEVICE, 13, ofChannel), 1u);
}

// A plan recording whose file cannot be made is not announced, however often the plan asks.
TEST_F(RecordDiskTest, APlanRecordingStartedOnATakenNameLeavesItAndWritesItsOwn)
{
    const int dev = startDevices(1)[0];
    makeWindow(0);
    const QString folder = m_disk.filePath("Records/1");
    const QString taken = takeTheNameOfNow(folder, QStringLiteral(".h264"));
    setDisk(false);
    setPlan(0, true);
    ASSERT_TRUE(openLive(dev, 0, 1, 0));
    const QString written = waitForOtherFile(folder, taken);
    ASSERT_FALSE(written.isEmpty());
    setPlan(0, false);
    ASSERT_TRUE(waitFor([] { return !OVK_Client_isRecording(0); }));
    EXPECT_EQ(contents(taken), QByteArray(kOperatorsMark));
    EXPECT_TRUE(isNumberedName(written)) << qPrintable(written);
}

TEST_F(RecordDiskTest, APlanRecordingThatCannotStartIsNotAnnounced)
{
    const int dev = startDevices(1)[0];
    makeWindow(0);
    // A file holds the record folder's name.
    QFile blocker(m_disk.filePath("Records"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    setDisk(false);
    setPlan(0, true);
    ASSERT_TRUE(openLive(dev, 0, 1, 0));
    ASSERT_TRUE(waitFor([] { return CRecordSettingsStore::instance().diskReady(); }));
    // The plan asks as often as the supervisor looks at the disk.
    ASSERT_TRUE(passes(20));
    EXPECT_FALSE(OVK_Client_isRecording(0));
    EXPECT_EQ(countRows(OVK_MSG_DEVICE, 13, [&](const Row& m) { return m.a3 == dev; }), 0u);
    setPlan(0, false);
}

// Local recording stopped for want of its record folder, its disk or room is told once, with why
// and where, and its return once too; the plan then records again. A folder taken away is replaced
// by a file (write permissions do not stop a run as root) or removed under the recording.
TEST_F(RecordDiskTest, RecordingStoppedIsToldWithWhyAndItsReturnToo)
{
    const int dev = startDevices(1)[0];
    makeWindow(0);
    setDisk(false);
    setPlan(0, true);
    ASSERT_TRUE(openLive(dev, 0, 1, 0));
    const QString folder = m_disk.filePath("Records");
    const QString disk = m_disk.path();
    const struct
    {
        const char* what;
        int state;
        QString place;
        bool staysStopped; // false: the plan records again in a folder made anew at once
        std::function<void()> take;
        std::function<void()> giveBack;
    } cases[] = {
        {"the folder replaced by a file", OVK_RECORD_FOLDER_UNWRITABLE, folder, true,
         [&] {
             ASSERT_TRUE(QDir(folder).removeRecursively());
             QFile blocker(folder);
             ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
         },
         [&] { ASSERT_TRUE(QFile::remove(folder)); }},
        {"the folder removed", OVK_RECORD_FOLDER_GONE, folder, false,
         [&] { ASSERT_TRUE(QDir(folder).removeRecursively()); }, [] {}},
        {"the disk unreadable", OVK_RECORD_DISK_UNREADABLE, disk, true, [&] { m_free = -1; },
         [&] { m_free = 100000; }},
        {"the disk full", OVK_RECORD_NO_ROOM, disk, true, [&] { m_free = kReserve; },
         [&] { m_free = 100000; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(waitFor([] { return OVK_Client_isRecording(0); }));
        const size_t since = m_log.size();
        // What the program was told since: the states with their places.
        const auto told = [&] {
            std::vector<std::pair<int, QString>> states;
            for (size_t i = since; i < m_log.size(); ++i) {
                const CallbackRow row = m_log.at(i);
                if (row.message.type == OVK_MSG_STORE && row.message.subType == 2)
                    states.emplace_back(int(row.message.a5), QString::fromStdString(row.text));
            }
            return states;
        };
        const auto stopped = [&] {
            for (size_t i = since; i < m_log.size(); ++i) {
                const OVK_ClientMessage m = m_log.at(i).message;
                if (m.type == OVK_MSG_VIDEO && m.subType == 4 && m.a3 == dev)
                    return true;
            }
            return false;
        };
        ASSERT_NO_FATAL_FAILURE(c.take());
        ASSERT_TRUE(waitFor([&] { return !told().empty(); }));
        EXPECT_TRUE(waitFor(stopped));
        if (c.staysStopped) {
            ASSERT_TRUE(passes(4));
            EXPECT_FALSE(OVK_Client_isRecording(0));
            // Told once, however many passes find it so.
            EXPECT_EQ(told(), (std::vector<std::pair<int, QString>>{{c.state, c.place}}));
        }
        ASSERT_NO_FATAL_FAILURE(c.giveBack());
        EXPECT_TRUE(waitFor([] { return OVK_Client_isRecording(0); }));
        ASSERT_TRUE(waitFor([&] { return told().size() >= 2; }));
        ASSERT_TRUE(passes(3));
        EXPECT_EQ(told(), (std::vector<std::pair<int, QString>>{{c.state, c.place},
                                                                {OVK_RECORD_GOES_ON, folder}}));
    }
    setPlan(0, false);
}

} // namespace
