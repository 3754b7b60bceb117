// The client log store against the real library: what reaches logs.db and where, the purge of
// each table, paging and export, a file that cannot be opened, the writer's shutdown and a kill
// of the program while rows pour in.
#include "apphome.h"
#include "cloudservice.h"
#include "gatewayfixture.h"
#include "logfile.h"
#include "queuedspy.h"
#include "waitfor.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <thread>
#include <vector>

namespace {

// Keeps the order of the rows, so a comparison with a list checks sequence and number at once.
QList<int> subTypes(const QList<StoredRow>& rows)
{
    QList<int> found;
    for (const StoredRow& row : rows)
        found.append(row.subType);
    return found;
}

// Also keeps the row order; the purge test compares the result with the exact times that must be
// left.
QList<QDateTime> times(const QList<StoredRow>& rows)
{
    QList<QDateTime> found;
    for (const StoredRow& row : rows)
        found.append(row.time);
    return found;
}

// The time goes in through the store's own setRowTime(), so tests need not know how a row holds
// it. Several tests use device and channel as running numbers, to recognise each row again when it
// is read back.
OVK_LogInfo logRow(int logType, int subType, const QDateTime& time, int device = -1,
                   int channel = -1)
{
    OVK_LogInfo row;
    row.LogType = logType;
    row.SubLogType = subType;
    CSqlLogManager::setRowTime(row, time);
    row.DeviceID = device;
    row.ChannelID = channel;
    return row;
}

// Finds a box by its title among the visible top-level windows, so a box that is hidden or still
// waiting to be shown is not counted. Widgets may only be touched on the GUI thread, so call it
// there.
QList<QMessageBox*> failureBoxes()
{
    QList<QMessageBox*> boxes;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget))
            if (box->isVisible() && box->windowTitle() == "Cannot open database")
                boxes.append(box);
    return boxes;
}

// A fixed start date keeps the expected rows independent of the day on which the tests run.
const QDateTime kDay1(QDate(2026, 1, 1), QTime(10, 0));

// A folder in memory where the machine offers one (/dev/shm), else in the temporary folder.
QString memoryFolderTemplate()
{
    // The folder must also be writable, or the temporary folder is used. QTemporaryDir replaces
    // the XXXXXX with characters that make the name unique, so parallel runs do not meet.
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    const QString base = shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
    return base + QStringLiteral("/ulp-logstore-XXXXXX");
}

} // namespace

// Base for the tests that run the store inside this process. Rows are written in the background,
// so a test either polls the file until they are there or calls CSqlLogManager::shutdown() first
// and then reads once.
class LogStore : public GatewayFixture
{
protected:
    // The writer syncs every batch it commits; on a disk that other jobs write to, each sync also
    // waits for their data. The users' folders live in memory, so the rows come at the writer's
    // own pace.
    void SetUp() override
    {
        ASSERT_TRUE(m_users.isValid());
        // Making a link fails if the name already exists, so this comes before the base set-up,
        // which could otherwise create a real data folder in its place.
        ASSERT_TRUE(QFile::link(m_users.path(), m_home.filePath("data")));
        GatewayFixture::SetUp();
    }

    void configure(QSettings& settings) override
    {
        settings.setValue("AlarmGlobal/MotionDetect", true);
        settings.setValue("AlarmGlobal/VideoLoss", true);
    }

    // Logs the administrator in and waits until the login has been handled: its row is in the
    // store and its saving days are set, so a test may replace the store.
    void loginAndWait()
    {
        // A failed ASSERT only leaves this helper; the calling test carries on and will show
        // further failures that follow from it.
        loginAdmin();
        // Log type 0 with sub type 1 is the row a login leaves.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !rowsOf(0, 1).isEmpty(); }, 20000));
        waitForLibraryToCatchUp();
    }

    // The file is read now and then, so the reads do not keep a loaded machine busier still.
    static bool waitForRows(const LogFile& file, const char* table, qsizetype count)
    {
        // Waits for at least count rows, not exactly that many; a test that cares about extra rows
        // has to check the size afterwards.
        return waitForFile([&] { return file.rows(table).size() >= count; });
    }

    static bool waitForFile(const std::function<bool()>& condition)
    {
        // The condition is tested before the deadline, so it is tried at least once. qWait() keeps
        // the event loop running between two reads, so queued signals are still delivered during
        // the wait of up to two minutes.
        const QDeadlineTimer deadline(120000);
        while (!condition()) {
            if (deadline.hasExpired())
                return false;
            QTest::qWait(200);
        }
        return true;
    }

    // The path is fixed to the admin user, so it fits only tests that log in with loginAdmin().
    LogFile adminLog() const { return LogFile(m_home.filePath("data/users/admin/logs.db")); }

    // Created together with the fixture, before SetUp() runs, which is why SetUp() can check it
    // and link to it.
    QTemporaryDir m_users{memoryFolderTemplate()};
};

TEST_F(LogStore, PreviewAndAlarmsOfALocalLoginReachTheUsersFile)
{
    CAppSettings::setSoundMD(false);
    CAppSettings::setSoundVL(false);
    startSim({4});
    loginAndWait();
    // The spy has to exist before the device is added, or a quick connection could be missed.
    QSignalSpy connected(m_gateway, &CGlobalLogic::deviceConnected);
    const int id = m_gateway->addDevice(0, false, "127.0.0.1", m_sim->devicePort(0), QString(),
                                        "admin", "pw", "cam", OVK_VENDOR_NATIVE);
    ASSERT_GT(id, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !connected.isEmpty(); }, 20000));
    // An alarm raised before the gateway listens would reach nobody, so the test waits for the
    // simulator to count one listener.
    ASSERT_TRUE(waitFor([&] { return m_sim->state(0).alarmListeners == 1; }));
    QSignalSpy started(m_gateway, &CGlobalLogic::realPlayStarted);
    // The play window with number 5 is created first, because the preview started next is told to
    // draw in it. The 2 in that call is the channel, which the stored row must repeat.
    ASSERT_EQ(m_gateway->createPlayWindow(5, 0, 0), 0);
    ASSERT_EQ(m_gateway->startPreview(id, 2, 5, 0), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !started.isEmpty(); }, 20000));

    // Alarms are emitted on the library's threads.
    QueuedSpy alarms(m_gateway, &CGlobalLogic::alarmInfo);
    // Both alarms come from channel 1. Code 4 arrives as a motion alarm and code 5 as a video
    // loss, in the order they were raised.
    m_sim->raiseAlarm(0, 1, 4, 1);
    m_sim->raiseAlarm(0, 1, 5, 1);
    ASSERT_TRUE(alarms.waitFor(2));
    ASSERT_EQ(alarms.size(), 2);
    EXPECT_EQ(alarms.at(0).at(0).value<OVK_LogInfo>().SubLogType, OVK_ALARM_MOTION);
    EXPECT_EQ(alarms.at(1).at(0).value<OVK_LogInfo>().SubLogType, OVK_ALARM_VIDEO_LOSS);

    const LogFile file = adminLog();
    // Rows are written oldest first: once the video loss is in, a motion row would be too.
    ASSERT_TRUE(waitForRows(file, "alarmLogInfo", 1));
    // One row for the login and one for the preview.
    ASSERT_TRUE(waitForRows(file, "operateLogInfo", 2));
    const QList<StoredRow> alarmRows = file.rows("alarmLogInfo");
    // Both alarms reached the signal, yet only the video loss may be in the table. The motion
    // alarm was raised first, so it can't simply be late.
    ASSERT_EQ(alarmRows.size(), 1);
    EXPECT_EQ(alarmRows[0].subType, OVK_ALARM_VIDEO_LOSS);
    EXPECT_EQ(alarmRows[0].logType, 1);
    EXPECT_EQ(alarmRows[0].device, id);
    EXPECT_EQ(alarmRows[0].channel, 1);
    EXPECT_EQ(alarmRows[0].status, 1);
    EXPECT_EQ(alarmRows[0].info, "");
    EXPECT_TRUE(alarmRows[0].deviceName.isNull());

    const QList<StoredRow> operations = file.rows("operateLogInfo");
    // Sub type 1 is the login and 3 the start of the preview, in the order they happened.
    ASSERT_EQ(subTypes(operations), QList<int>({1, 3}));
    EXPECT_EQ(operations[0].device, -1);
    EXPECT_EQ(operations[0].channel, -1);
    EXPECT_EQ(operations[1].device, id);
    EXPECT_EQ(operations[1].channel, 2);
    EXPECT_EQ(operations[1].info, "Stream Type:Main Stream");
    for (const StoredRow& row : operations) {
        EXPECT_EQ(row.logType, 0);
        EXPECT_EQ(row.status, 0);
        EXPECT_TRUE(row.deviceName.isNull());
        // Allows ten minutes either way, so a slow machine does not fail the test.
        EXPECT_LE(qAbs(row.time.secsTo(QDateTime::currentDateTime())), 600);
    }
    // The statement is compared as exact text, so spacing counts: this table has ",time" where the
    // alarm table has ", time".
    EXPECT_EQ(file.schema("operateLogInfo"),
              "CREATE TABLE operateLogInfo(id INTEGER primary key AUTOINCREMENT,time "
              "DateTime,DeviceID int,ChannelID int,LogType int,SubLogType int, DeviceName "
              "varchar(64),Info varchar(256),Status int)");
    EXPECT_EQ(file.schema("alarmLogInfo"),
              "CREATE TABLE alarmLogInfo(id INTEGER primary key AUTOINCREMENT, time "
              "DateTime,DeviceID int,ChannelID int,LogType int,SubLogType int, DeviceName "
              "varchar(64),Info varchar(256),Status int)");
}

TEST_F(LogStore, CloudLoginKeepsItsLogInTheCloudUsersFolder)
{
    CloudService cloud;
    cloud.addAccount("alice", "secret");
    const int port = cloud.start();
    ASSERT_GT(port, 0);
    // Held in a variable so that the pointer from constData() stays valid during the login call.
    const QByteArray server = QByteArray("127.0.0.1:") + QByteArray::number(port);
    ASSERT_EQ(m_gateway->userLogin("alice", "secret", OVK_PLATFORM_CLOUD, server.constData()), 1);
    const LogFile file(m_home.filePath("data/cloudusers/alice/logs.db"));
    ASSERT_TRUE(waitForRows(file, "operateLogInfo", 1));
    EXPECT_EQ(subTypes(file.rows("operateLogInfo")), QList<int>({1}));
    // The account name must not lead to a second log among the local users.
    EXPECT_FALSE(QFileInfo::exists(m_home.filePath("data/users/alice/logs.db")));
    cloud.stop();
}

TEST_F(LogStore, EachTableIsPurgedByItsOwnFirstAndLastRows)
{
    // The rows put into each table and those expected to be left, all in time order. The kept days
    // are counted back from the last row of the same table, not from today.
    struct PurgeCase
    {
        const char* what;
        int kept;
        QList<QDateTime> operations, alarms;
        QList<QDateTime> operationsLeft, alarmsLeft;
    };
    const QDateTime d = kDay1;
    // In the first case the last row is at day 35, so the limit is day 5: a row one second earlier
    // goes, one exactly on it stays. In the second the alarms end at day 41, so days 1 and 10 fall
    // before day 11 and go. The operations end at day 30 and keep all their rows; a limit shared
    // with the alarms would have removed two of them.
    const PurgeCase table[] = {
        {"35 days with 30 kept; the empty alarm table stays empty",
         30,
         {d, d.addDays(1), d.addDays(5).addSecs(-1), d.addDays(5), d.addDays(35)},
         {},
         {d.addDays(5), d.addDays(35)},
         {}},
        {"exactly 30 days beside an alarm table of 40",
         30,
         {d, d.addDays(10), d.addDays(30)},
         {d.addDays(1), d.addDays(10), d.addDays(20), d.addDays(41)},
         {d, d.addDays(10), d.addDays(30)},
         {d.addDays(20), d.addDays(41)}},
        {"45 days with 60 kept", 60, {d, d.addDays(45)}, {}, {d, d.addDays(45)}, {}},
    };
    loginAndWait();
    const LogFile file = adminLog();
    for (const PurgeCase& c : table) {
        // Old store first, then its file, then a new instance: in this order each case starts on
        // an empty file and no rows carry over from the case before.
        CSqlLogManager::resetForTest();
        QFile::remove(m_home.filePath("data/users/admin/logs.db"));
        CSqlLogManager* store = CSqlLogManager::instance();
        // Set before the first row, so no purge of these rows works with a different number of
        // days.
        store->setSavingDays(c.kept);
        for (const QDateTime& time : c.operations)
            EXPECT_EQ(store->addLog(logRow(0, 3, time)), 1) << c.what;
        for (const QDateTime& time : c.alarms)
            EXPECT_EQ(store->addLog(logRow(1, 0, time)), 1) << c.what;
        // The writer purges once more after its last row before it stops.
        CSqlLogManager::shutdown();
        EXPECT_EQ(times(file.rows("operateLogInfo")), c.operationsLeft) << c.what;
        EXPECT_EQ(times(file.rows("alarmLogInfo")), c.alarmsLeft) << c.what;
    }
}

// Adds a store on a fresh file, where row ids start at 1 in both tables. The tests can therefore
// name the rows they expect by id.
class LogStorePages : public LogStore
{
protected:
    void SetUp() override
    {
        LogStore::SetUp();
        loginAndWait();
        // A store of its own, so the login row is not among the rows paged.
        CSqlLogManager::resetForTest();
        QFile::remove(m_home.filePath("data/users/admin/logs.db"));
        m_store = CSqlLogManager::instance();
    }

    // What one query reported. The four values in end are the page index from 0, a count, and the
    // first and last row id. Without a sub type the count is the page size asked for, even if
    // fewer rows came; with a sub type it is the number of rows found.
    struct Page
    {
        QList<int> ids;
        QList<int> subTypes;
        QVariantList end;
    };

    Page query(int size, const QDateTime& begin, const QDateTime& end, int logType, int subType,
               int direction)
    {
        // The results are read right after queryLogs() returns, without an event loop, so this
        // relies on both signals being emitted during the call. Direction 0 asks for the first
        // page, 1 for the previous and 2 for the next.
        QSignalSpy rows(m_store, &CSqlLogManager::queryLogInfoResult);
        QSignalSpy ended(m_store, &CSqlLogManager::getQueryLogInfoNumResult);
        m_store->queryLogs(size, begin, end, logType, subType, -1, direction);
        Page page;
        for (const QVariantList& args : rows) {
            const auto row = args.at(0).value<OVK_LogInfo>();
            page.ids.append(row.rowId);
            page.subTypes.append(row.SubLogType);
        }
        // Each query has to end with exactly one closing signal, also when it finds no rows.
        EXPECT_EQ(ended.size(), 1);
        if (!ended.isEmpty())
            page.end = ended.at(0);
        return page;
    }

    // Both ends are included. With to below from the list is empty, which the export test uses for
    // zero rows: range(1, 0).
    static QList<int> range(int from, int to)
    {
        QList<int> ids;
        for (int id = from; id <= to; ++id)
            ids.append(id);
        return ids;
    }

    CSqlLogManager* m_store = nullptr;
};

TEST_F(LogStorePages, PagesStepThroughTheTableAndFilterByKind)
{
    // Operations 1..400 a minute apart, every tenth a Start Record; alarms of two kinds.
    for (int i = 1; i <= 400; ++i)
        m_store->addLog(logRow(0, i % 10 == 0 ? 5 : 3, kDay1.addSecs(60 * i), 7, 1));
    // Ten alarms an hour apart with kinds 0 and 1 in turn, so odd ids are kind 0 and even ids kind
    // 1.
    for (int i = 0; i < 10; ++i)
        m_store->addLog(logRow(1, i % 2, kDay1.addSecs(3600 * i), 7, 1));
    const QDateTime lastSecond(QDate(2026, 1, 5), QTime(23, 59, 59));
    // Ids 11 and 12 stand on either side of midnight, to test the end of a time range to the
    // second.
    m_store->addLog(logRow(1, 0, lastSecond));
    m_store->addLog(logRow(1, 0, lastSecond.addSecs(1)));
    const LogFile file = adminLog();
    ASSERT_TRUE(waitForRows(file, "operateLogInfo", 400));
    ASSERT_TRUE(waitForRows(file, "alarmLogInfo", 12));

    const QDateTime from = kDay1.addDays(-1);
    const QDateTime to = kDay1.addYears(1);
    struct Step
    {
        const char* what;
        int logType, subType, direction;
        QList<int> ids;
        QVariantList end;
    };
    // The steps depend on each other, because the store remembers its page between calls. After
    // four pages of 100 the index is 3; back gives 2, next gives 3 again, and one more next gives
    // index 4 with no rows while the ids stay at 301 and 400.
    const Step steps[] = {
        {"first page", 0, 0, 0, range(1, 100), {0, 100, 1, 100}},
        {"next", 0, 0, 2, range(101, 200), {1, 100, 101, 200}},
        {"next", 0, 0, 2, range(201, 300), {2, 100, 201, 300}},
        {"after last id 300", 0, 0, 2, range(301, 400), {3, 100, 301, 400}},
        {"previous", 0, 0, 1, range(201, 300), {2, 100, 201, 300}},
        {"next again", 0, 0, 2, range(301, 400), {3, 100, 301, 400}},
        {"past the end keeps the ids", 0, 0, 2, {}, {4, 100, 301, 400}},
    };
    for (const Step& s : steps) {
        const Page page = query(100, from, to, s.logType, s.subType, s.direction);
        EXPECT_EQ(page.ids, s.ids) << s.what;
        EXPECT_EQ(page.end, s.end) << s.what;
    }

    // Every tenth row has sub type 5, which makes 400 / 10 = 40 rows from id 10 to id 400, fewer
    // than the page size.
    const Page records = query(128, from, to, 0, 5, 0);
    EXPECT_EQ(records.ids.size(), 40);
    EXPECT_EQ(records.subTypes, QList<int>(40, 5));
    EXPECT_EQ(records.end, QVariantList({0, 40, 10, 400}));
    // A range before all rows: with a sub type given, nothing found is reported as count 0 and ids
    // 0.
    const Page none = query(128, from.addYears(-2), from.addYears(-1), 0, 5, 0);
    EXPECT_TRUE(none.ids.isEmpty());
    EXPECT_EQ(none.end, QVariantList({0, 0, 0, 0}));

    // Alarm sub types count from 1: 1 is a video loss (kind 0).
    const Page losses = query(128, from, to, 1, 1, 0);
    // The five odd ids of the first ten, and both rows around midnight, which are kind 0 too.
    EXPECT_EQ(losses.ids, QList<int>({1, 3, 5, 7, 9, 11, 12}));
    EXPECT_EQ(losses.subTypes, QList<int>(7, 0));
    EXPECT_EQ(losses.end, QVariantList({0, 7, 1, 12}));
    const Page inputs = query(128, from, to, 1, 2, 0);
    EXPECT_EQ(inputs.ids, QList<int>({2, 4, 6, 8, 10}));
    // 86399 seconds before 23:59:59 is 00:00:00 of the same day. Row 11 lies exactly on the end
    // and is included, row 12 one second later is not.
    const Page oneDay = query(128, lastSecond.addSecs(-86399), lastSecond, 1, 0, 0);
    EXPECT_EQ(oneDay.ids, QList<int>({11}));
    EXPECT_EQ(oneDay.end, QVariantList({0, 128, 11, 11}));
    EXPECT_TRUE(query(128, from, to, 2, 0, 0).ids.isEmpty());
}

TEST_F(LogStorePages, PagingStaysInsideItsTables)
{
    for (int i = 1; i <= 140; ++i)
        m_store->addLog(logRow(0, 3, kDay1.addSecs(i)));
    const LogFile file = adminLog();
    ASSERT_TRUE(waitForRows(file, "operateLogInfo", 140));
    const QDateTime from = kDay1;
    const QDateTime to = kDay1.addDays(1);

    // With a page size of 1 each row is a page of its own, so page index n shows id n + 1.
    EXPECT_EQ(query(1, from, to, 0, 0, 0).ids, QList<int>({1}));
    // A previous page before the first shows the first again.
    const Page before = query(1, from, to, 0, 0, 1);
    EXPECT_EQ(before.ids, QList<int>({1}));
    EXPECT_EQ(before.end, QVariantList({0, 1, 1, 1}));
    // Goes on until the last index the store keeps, kPages - 1, whose page holds id kPages. There
    // must be more rows than that for the step beyond to find one.
    for (int page = 1; page < CSqlLogManager::kPages; ++page)
        ASSERT_EQ(query(1, from, to, 0, 0, 2).ids, QList<int>({page + 1})) << page;
    // Next on the last page reads on and keeps it the last page.
    const Page beyond = query(1, from, to, 0, 0, 2);
    // The index can't grow any further, so the new row takes over the last page; the ids still
    // move on to 129.
    EXPECT_EQ(beyond.ids, QList<int>({129}));
    EXPECT_EQ(beyond.end, QVariantList({CSqlLogManager::kPages - 1, 1, 129, 129}));
    const Page back = query(1, from, to, 0, 0, 1);
    // Going back from the last index leads to the page before it, which still holds id 127. Id 128
    // was on the page that has just been overwritten.
    EXPECT_EQ(back.ids, QList<int>({127}));
    EXPECT_EQ(back.end, QVariantList({CSqlLogManager::kPages - 2, 1, 127, 127}));
}

TEST_F(LogStorePages, ExportHandsOverEveryMatchingRowInOrder)
{
    for (int i = 1; i <= 150; ++i)
        m_store->addLog(logRow(0, i % 3 == 0 ? 9 : 4, kDay1.addSecs(i)));
    ASSERT_TRUE(waitForRows(adminLog(), "operateLogInfo", 150));
    // Of 150 rows every third has sub type 9, so 50 match and the first is id 3. Alarms are a
    // valid type without rows, so the export starts and closes empty. Type 5 is unknown: no start,
    // but still a close.
    struct ExportCase
    {
        int logType, subType;
        int rows, firstId;
        bool started;
    };
    const ExportCase table[] = {
        {0, 0, 150, 1, true}, {0, 9, 50, 3, true}, {1, 0, 0, 0, true}, {5, 0, 0, 0, false}};
    for (const ExportCase& c : table) {
        // Collects the order of the signals: 0 for the start, 1 for each row, 2 for the close.
        QList<int> events;
        QList<int> positions;
        QList<int> ids;
        // Lives for one round only. Its end cuts the connections, so a later export does not write
        // into lists that no longer exist.
        QObject receiver;
        QObject::connect(m_store, &CSqlLogManager::emitCreateExcel, &receiver,
                         [&] { events.append(0); });
        QObject::connect(m_store, &CSqlLogManager::emitGetBackupLogInfo, &receiver,
                         [&](OVK_LogInfo row, int position) {
                             events.append(1);
                             ids.append(row.rowId);
                             positions.append(position);
                         });
        QObject::connect(m_store, &CSqlLogManager::emitCloseExcel, &receiver,
                         [&] { events.append(2); });
        m_store->exportLogs(kDay1, kDay1.addDays(1), c.logType, c.subType, -1);
        QList<int> expected;
        if (c.started)
            expected.append(0);
        expected.append(QList<int>(c.rows, 1));
        expected.append(2);
        EXPECT_EQ(events, expected) << c.logType << " " << c.subType;
        // Positions count from 1 within the export and have nothing to do with the row ids.
        EXPECT_EQ(positions, range(1, c.rows));
        // value(0) gives 0 for an empty list, which matches the firstId of the cases without rows.
        EXPECT_EQ(ids.value(0), c.firstId);
    }
}

TEST_F(LogStorePages, RowsComingDuringAnExportReachTheFileWhileItReads)
{
    for (int i = 1; i <= 20; ++i)
        m_store->addLog(logRow(0, 4, kDay1.addSecs(i)));
    const LogFile file = adminLog();
    ASSERT_TRUE(waitForRows(file, "operateLogInfo", 20));
    // The export holds its read of the table open from its first row to its last; alarms that
    // come meanwhile must neither wait for it nor be dropped.
    bool arrived = false;
    int exported = 0;
    QObject receiver;
    // The lambda runs inside exportLogs(), while the export is still reading. That is what lets
    // the test add rows in the middle of it.
    QObject::connect(m_store, &CSqlLogManager::emitGetBackupLogInfo, &receiver,
                     [&](OVK_LogInfo, int position) {
                         exported = position;
                         // Only the first row triggers the alarms; the later ones just move the
                         // position on.
                         if (position != 1)
                             return;
                         for (int i = 0; i < 5; ++i)
                             EXPECT_EQ(m_store->addLog(logRow(1, 0, kDay1, i)), 1);
                         // Blocks the export here until the alarms are in the file. A writer that
                         // had to wait for the export would never get there, and the wait would
                         // end with false.
                         arrived = waitForRows(file, "alarmLogInfo", 5);
                     });
    m_store->exportLogs(kDay1, kDay1.addDays(1), 0, 0, -1);
    EXPECT_TRUE(arrived);
    EXPECT_EQ(exported, 20);
    // Everything queued is written by now, so the last read shows whether a row was lost, doubled
    // or out of order.
    CSqlLogManager::shutdown();
    QList<int> devices;
    for (const StoredRow& row : file.rows("alarmLogInfo"))
        devices.append(row.device);
    EXPECT_EQ(devices, QList<int>({0, 1, 2, 3, 4}));
}

TEST_F(LogStore, AFailedOpenShowsOneBoxRefusesRowsAndQueriesStillEnd)
{
    // A regular file where the user's folder must be.
    ASSERT_TRUE(QDir().mkpath(m_home.filePath("data/users")));
    // With a file of this name in the way the folder can't be created, so logs.db can't be opened.
    QFile blocker(m_home.filePath("data/users/admin"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    loginAndWait();
    ASSERT_TRUE(QTest::qWaitFor([] { return !failureBoxes().isEmpty(); }, 20000));
    CSqlLogManager* store = CSqlLogManager::instance();
    // Once the open has failed each row is refused with -1 instead of being queued for a file that
    // will never come.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(store->addLog(logRow(0, 4, kDay1)), -1);
    // Lets any further box that the refused rows might have caused appear before the boxes are
    // counted.
    QCoreApplication::processEvents();
    const QList<QMessageBox*> boxes = failureBoxes();
    ASSERT_EQ(boxes.size(), 1);
    // Widgets belong to the GUI thread, so the box must have been made there even if the open
    // failed elsewhere.
    EXPECT_EQ(boxes[0]->thread(), QCoreApplication::instance()->thread());
    EXPECT_EQ(boxes[0]->icon(), QMessageBox::Critical);
    EXPECT_EQ(boxes[0]->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Cancel));
    EXPECT_EQ(boxes[0]->text(),
              "Unable to establish a database connection.\nThis example needs SQLite support. "
              "Please read the Qt SQL driver documentation for information how to build "
              "it.\n\nClick Cancel to exit.");

    QSignalSpy rows(store, &CSqlLogManager::queryLogInfoResult);
    QSignalSpy ended(store, &CSqlLogManager::getQueryLogInfoNumResult);
    store->queryLogs(128, kDay1, kDay1.addDays(1), 0, 0, -1, 0);
    EXPECT_TRUE(rows.isEmpty());
    // The closing signal comes even without a database, so whoever waits for the end of a query is
    // not left hanging. It carries the page size asked for and zero ids.
    ASSERT_EQ(ended.size(), 1);
    EXPECT_EQ(ended.at(0), QVariantList({0, 128, 0, 0}));
    QSignalSpy created(store, &CSqlLogManager::emitCreateExcel);
    QSignalSpy closed(store, &CSqlLogManager::emitCloseExcel);
    store->exportLogs(kDay1, kDay1.addDays(1), 0, 0, -1);
    // An export without a database opens no target but still reports its close.
    EXPECT_TRUE(created.isEmpty());
    EXPECT_EQ(closed.size(), 1);
    // The failed open must not have replaced or removed the file that was in its way.
    EXPECT_TRUE(QFileInfo(m_home.filePath("data/users/admin")).isFile());
}

TEST_F(LogStore, RowsQueuedBeforeTheOpenAndAtShutdownReachTheFile)
{
    loginAndWait();
    CSqlLogManager::resetForTest();
    QFile::remove(m_home.filePath("data/users/admin/logs.db"));
    CSqlLogManager* store = CSqlLogManager::instance();
    // Handed over at once: the writer has only just started to open the file.
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(store->addLog(logRow(0, 10, kDay1.addSecs(i), i)), 1) << i;
    // Has to write the whole queue before it returns, because the file is read once below without
    // waiting.
    CSqlLogManager::shutdown();
    // After the shutdown a row is refused, not accepted and lost. The pointer remains usable for
    // this call.
    EXPECT_EQ(store->addLog(logRow(0, 2, kDay1)), -1);
    const QList<StoredRow> written = adminLog().rows("operateLogInfo");
    ASSERT_EQ(written.size(), 50);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(written[i].device, i);
}

TEST_F(LogStore, RowsFromManyThreadsAllArriveInTheirOrder)
{
    constexpr int kThreads = 4;
    constexpr int kRows = 200;
    loginAndWait();
    CSqlLogManager* store = CSqlLogManager::instance();
    std::vector<std::thread> writers;
    // The thread number is captured by value, as the loop changes its own copy. It goes into the
    // row as device and the running number as channel.
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([store, t] {
            for (int i = 0; i < kRows; ++i)
                EXPECT_EQ(store->addLog(logRow(0, 11, kDay1, t, i)), 1);
        });
    // All threads must be done before the shutdown, or rows added late would be refused.
    for (std::thread& writer : writers)
        writer.join();
    CSqlLogManager::shutdown();
    QList<StoredRow> written;
    // Leaves out the login row, which is in the same table.
    for (const StoredRow& row : adminLog().rows("operateLogInfo"))
        if (row.subType == 11)
            written.append(row);
    ASSERT_EQ(written.size(), kThreads * kRows);
    // The next channel expected from each thread. Rows of different threads may be mixed in any
    // way, but those of one thread must come in the order it added them.
    int next[kThreads] = {};
    for (const StoredRow& row : written) {
        // The device is used as an index just below, so its range is checked first and a bad value
        // ends the test.
        ASSERT_GE(row.device, 0);
        ASSERT_LT(row.device, kThreads);
        EXPECT_EQ(row.channel, next[row.device]++);
    }
    // The saving days can still be set and read after the writer has stopped.
    store->setSavingDays(60);
    EXPECT_EQ(store->savingDays(), 60);
}

// The program killed while alarms pour in, the store in a child process (app_logstorm).
class LogStoreKilled : public testing::Test
{
protected:
    // A failed ASSERT can end the test with the child still running; it is killed here so that it
    // does not outlive the test.
    void TearDown() override
    {
        if (m_child.state() != QProcess::NotRunning) {
            m_child.kill();
            m_child.waitForFinished(20000);
        }
    }

    // The newline ends the command. No event loop runs here, so the wait is needed to push the
    // bytes out of the buffer.
    void tell(const QByteArray& command)
    {
        m_child.write(command + '\n');
        m_child.waitForBytesWritten(20000);
    }

    // Hands the child a command; the line it answers, if any.
    QByteArray ask(const QByteArray& command)
    {
        tell(command);
        // Waits in steps of one second, so that a child that has died is noticed long before the
        // minute is over. Without a complete line the answer is empty.
        const QDeadlineTimer deadline(60000);
        while (!m_child.canReadLine() && !deadline.hasExpired() &&
               m_child.state() == QProcess::Running)
            m_child.waitForReadyRead(1000);
        return m_child.canReadLine() ? m_child.readLine().trimmed() : QByteArray();
    }

    static QList<int> devices(const LogFile& file)
    {
        QList<int> found;
        for (const StoredRow& row : file.rows("alarmLogInfo"))
            found.append(row.device);
        return found;
    }

    // The end is not included: upTo(3) gives 0, 1, 2.
    static QList<int> upTo(qsizetype count)
    {
        QList<int> ids;
        for (int id = 0; id < count; ++id)
            ids.append(id);
        return ids;
    }

    // ULP_HOME for the child as well; the users' folders on the disk the program would use.
    AppHome m_home;
    // Declared after m_home and so destroyed before it: the process object is gone before the
    // folder it worked in.
    QProcess m_child;
};

TEST_F(LogStoreKilled, RowsTakenBeforeTheKillStayInTheFileInOrder)
{
    ASSERT_TRUE(m_home.isValid());
    m_child.setProgram(LOGSTORM);
    // Error output goes straight to the test's own, while standard output stays readable for the
    // answers that ask() waits for.
    m_child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_child.start();
    ASSERT_TRUE(m_child.waitForStarted(20000));
    ASSERT_EQ(ask("300"), "taken 300");
    const LogFile file(m_home.filePath("data/users/admin/logs.db"));
    // Taken rows reach the file with nothing more to push them: no further row, no shutdown.
    ASSERT_TRUE(QTest::qWaitFor([&] { return file.rows("alarmLogInfo").size() >= 300; }, 120000));

    // Killed in the middle of a storm: whatever was in the file before stays, the batch being
    // written goes whole or not at all.
    tell("storm");
    // Keeps the last count read from the file. These rows were visible before the kill, so they
    // are the ones that must survive it.
    qsizetype seen = 0;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            seen = file.rows("alarmLogInfo").size();
            // The count includes the 300 rows from before, so the kill comes after about 2700 rows
            // of the storm.
            return seen >= 3000;
        },
        120000));
    m_child.kill();
    ASSERT_TRUE(m_child.waitForFinished(20000));
    // Shows that the child really was killed; had it ended by itself, the test would prove
    // nothing.
    EXPECT_EQ(m_child.exitStatus(), QProcess::CrashExit);

    EXPECT_EQ(file.integrity(), "ok");
    const QList<int> stored = devices(file);
    // More rows than last seen are fine, as batches may have been committed between that read and
    // the kill.
    ASSERT_GE(stored.size(), seen);
    // The child numbers its alarms through the device field from 0 on, so any gap, repeat or swap
    // breaks the match.
    EXPECT_EQ(stored, upTo(stored.size()));
}
