/*
 * Checks how recordings and recording plans are kept in the storage.db of the user folder, through
 * CStorageManager directly and through the OVK_Client calls. A test usually writes a real or
 * invented recording path, adds a row for it, then asks the store and compares the answer with the
 * table read by plain SQL. That second look matters because a row can outlive its file and a query
 * then hides it. Plans also pass through CRecordSettingsStore, which holds them in memory while
 * the Plan table holds them between runs. Stopping the store thread and building new store objects
 * stands for a restart.
 */
#include "crecordsettingsstore.h"
#include "cstoragemanager.h"
#include "pathutils.h"
#include "storefixture.h"

#include <QStorageInfo>
#include <cstring>

namespace {

class LocalRecordTest : public StoreFixture
{
protected:
    // Read directly by the tests, so that what is stored can be told apart from what the store
    // chooses to return.
    QString storageFile() const { return m_userFolder + "/storage.db"; }

    // A recording file of the given size in the home folder.
    QString makeFile(const QString& name, int bytes = 4096)
    {
        // The name may hold folders of its own, such as "5/x.h264", so the parent folder is
        // created before the file is opened.
        const QString path = m_home.filePath("Records/" + name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        // ASSERT_TRUE cannot be used here, since it returns without a value and this helper
        // returns a path.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(bytes, 'v'));
        return path;
    }

    // The defaults, device 7 and channel 2, are the ones the queries below ask for, so a test
    // names them only to miss on purpose. Channel and window are narrowed to eight bits here;
    // larger values have to be put into the table by SQL.
    static CLocalRecordRow row(const QString& path, int start, int end, int device = 7,
                               int channel = 2, int window = 4)
    {
        CLocalRecordRow r;
        r.deviceId = device;
        r.type = OVK_RECORD_MANUAL;
        r.channel = uint8_t(channel);
        r.window = uint8_t(window);
        r.start = start;
        r.end = end;
        const QByteArray utf8 = path.toUtf8();
        // At most 255 bytes are copied and no terminator is written by this call.
        std::memcpy(r.path, utf8.constData(), std::min<size_t>(utf8.size(), 255));
        // Matches the 4096 bytes makeFile writes by default; it is not measured from the file.
        r.sizeKB = 4;
        r.provider = OVK_VENDOR_DAHUA;
        return r;
    }

    static QStringList pathsOf(const QList<CLocalRecordRow>& rows)
    {
        QStringList out;
        for (const CLocalRecordRow& r : rows)
            out.append(QString::fromUtf8(r.path));
        return out;
    }

    // Lists rows whether or not their file still exists. The tests compare the result with the
    // order in which rows were added.
    QStringList storedPaths() const
    {
        QStringList out;
        for (const QVariantList& r : query(storageFile(), "SELECT FilePath FROM ManualRecord"))
            out.append(r.value(0).toString());
        return out;
    }
};

OVK_RecordPlan makePlan(int window, uint8_t enable, int16_t days, int begin, int end)
{
    OVK_RecordPlan plan;
    plan.Wnd = window;
    plan.Enable = enable;
    plan.DaysOfWeek = days;
    plan.Begin = begin;
    plan.End = end;
    return plan;
}

int32_t setPlan(const OVK_RecordPlan& plan)
{
    return OVK_Client_SetRecordPlan(&plan);
}

} // namespace

TEST_F(LocalRecordTest, FileHasTheTablesAndRowsOfItsFormat)
{
    CStorageManager store;
    const QString path = makeFile("5/20261214101500000.h264");
    const int start = int(QDateTime(QDate(2026, 12, 14), QTime(10, 15)).toSecsSinceEpoch());
    ASSERT_TRUE(store.addRecordFile(row(path, start, start + 600)));

    // SQLite creates sqlite_sequence by itself for AUTOINCREMENT columns, so it is left out.
    // Sorting by name puts ManualRecord at index 0 and Plan at index 1.
    const auto tables = query(storageFile(), "SELECT name, sql FROM sqlite_master WHERE "
                                             "type='table' AND name!='sqlite_sequence' ORDER BY "
                                             "name");
    ASSERT_EQ(tables.size(), 2);
    // SQLite keeps the column part of the statement as it was written, so even a changed space in
    // the store's SQL fails here.
    EXPECT_EQ(tables[0][1].toString(),
              "CREATE TABLE ManualRecord (ID INTEGER PRIMARY KEY AUTOINCREMENT,Wnd INTEGER NOT "
              "NULL,DevID INTEGER NOT NULL, Channel INTEGER NOT NULL, Date INTEGER NOT "
              "NULL,StartTime INTEGER NOT NULL, EndTime INTEGER NOT NULL, Type INTEGER NOT NULL, "
              "FileSize INTEGER NOT NULL, FileDriver VARCHAR(256) NOT NULL,FilePath VARCHAR(256) "
              "NOT NULL,Provider INTEGER NOT NULL)");
    EXPECT_EQ(tables[1][1].toString(),
              "CREATE TABLE Plan (Wnd INTEGER PRIMARY KEY AUTOINCREMENT,Enable INTEGER NOT "
              "NULL,DaysOfWeek INTEGER NOT NULL, Begin INTEGER NOT NULL, End INTEGER NOT NULL)");

    const auto rows = query(storageFile(), "SELECT * FROM ManualRecord");
    ASSERT_EQ(rows.size(), 1);
    // Values stand in column order: the two 4s in a row are Type and FileSize. row() sets no date,
    // yet Date must be 20261214, the local day of start.
    const QVariantList expected = {1,           4,
                                   7,           2,
                                   20261214,    start,
                                   start + 600, 4,
                                   4,           driveOfPath(path),
                                   path,        int(OVK_VENDOR_DAHUA)};
    ASSERT_EQ(rows[0].size(), expected.size());
    // Compared as text, because the integers SQLite returns need not have the same variant type as
    // the literals above.
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(rows[0][i].toString(), expected[i].toString()) << "column " << i;
    // The text comparison above would also accept a number stored as a string, so the storage
    // classes are asked for separately.
    EXPECT_EQ(query(storageFile(), "SELECT typeof(StartTime), typeof(FilePath) FROM ManualRecord")
                  .value(0),
              (QVariantList{"integer", "text"}));
}

// The span is closed at both ends: with 1000 to 2000 asked, a recording fits if it starts at 2000
// or earlier and ends at 1000 or later. So 500-1000 and 2000-2500 are found, while 500-999 and
// 2001-3000 are not.
TEST_F(LocalRecordTest, QueryFindsEveryRecordingThatTouchesTheSpan)
{
    struct Case
    {
        const char* name;
        int start;
        int end;
        int device;
        int channel;
        bool found;
    };
    const Case cases[] = {
        {"before", 500, 999, 7, 2, false},          {"ends at begin", 500, 1000, 7, 2, true},
        {"inside", 1200, 1800, 7, 2, true},         {"starts at end", 2000, 2500, 7, 2, true},
        {"after", 2001, 3000, 7, 2, false},         {"around", 500, 3000, 7, 2, true},
        {"other channel", 1200, 1800, 7, 3, false}, {"other device", 1200, 1800, 8, 2, false},
    };
    CStorageManager& store = CStorageManager::instance();
    QStringList expected;
    for (const Case& c : cases) {
        const QString path = makeFile(QString("%1.h264").arg(c.name));
        ASSERT_TRUE(store.addRecordFile(row(path, c.start, c.end, c.device, c.channel)));
        // Kept in the order of adding, which the results must follow. They are not sorted by
        // start: "around" starts at 500 but comes after the recording that starts at 2000.
        if (c.found)
            expected.append(path);
    }
    OVK_RecordInfo records[16];
    int32_t count = 16;
    ASSERT_EQ(OVK_Client_QureyLocalRecordByChannel(7, 2, 1000, 2000, 0, records, &count),
              expected.size());
    ASSERT_EQ(count, expected.size());
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(QString::fromLocal8Bit(records[i].path), expected[i]);
        EXPECT_EQ(records[i].deviceId, 7);
        EXPECT_EQ(records[i].channel, 2);
        EXPECT_EQ(records[i].window, 4);
        EXPECT_EQ(records[i].recordType, OVK_RECORD_MANUAL);
        EXPECT_EQ(records[i].provider, OVK_VENDOR_DAHUA);
        EXPECT_EQ(records[i].isDeviceFile, 0);
    }
    // Times come back whole, not clipped to the span: this recording starts at 500 although the
    // query begins at 1000.
    EXPECT_EQ(records[0].startTime, 500);
    EXPECT_EQ(records[0].endTime, 1000);
}

// The return value is the number found and count becomes the number copied. With three recordings,
// a room of 2 gives 3 and 2, and a negative room counts as none.
TEST_F(LocalRecordTest, QueryCopiesNoMoreThanTheRoomAndReportsAllFound)
{
    CStorageManager& store = CStorageManager::instance();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(store.addRecordFile(row(makeFile(QString("r%1.h264").arg(i)), 100, 200)));

    struct Case
    {
        int room;
        int copied;
    };
    for (const Case c : {Case{2, 2}, Case{0, 0}, Case{-3, 0}, Case{5, 3}}) {
        SCOPED_TRACE(c.room);
        OVK_RecordInfo records[5];
        // Marks the first entry that must stay unwritten, for example records[2] when two are
        // copied. The bound keeps the index inside the array if a case were to fill all five.
        records[c.copied < 5 ? c.copied : 4].deviceId = -9;
        int32_t count = c.room;
        EXPECT_EQ(OVK_Client_QureyLocalRecordByChannel(7, 2, 0, 1000, 0, records, &count), 3);
        EXPECT_EQ(count, c.copied);
        if (c.copied < 5) {
            EXPECT_EQ(records[c.copied].deviceId, -9); // nothing beyond the room is written
        }
    }

    OVK_RecordInfo records[2];
    int32_t count = 2;
    EXPECT_EQ(OVK_Client_QureyLocalRecordByChannel(7, 2, 0, 1000, 0, nullptr, &count), -1);
    EXPECT_EQ(OVK_Client_QureyLocalRecordByChannel(7, 2, 0, 1000, 0, records, nullptr), -1);
    EXPECT_EQ(OVK_Client_QureyLocalRecordByChannel(7, 2, 5000, 6000, 0, records, &count), 0);
    // When nothing is found, count keeps the room passed in. A caller must go by the return value
    // before reading any entry.
    EXPECT_EQ(count, 2);
}

TEST_F(LocalRecordTest, SmallFieldsComeBackCutToEightBitsAndLongPathsCut)
{
    CStorageManager& store = CStorageManager::instance();
    // The two parts below Records alone take 146 bytes, well beyond the 111 that come back.
    const QString path = makeFile(QString(100, 'p') + "/" + QString(40, 'q') + ".h264");
    CLocalRecordRow r = row(path, 10, 20, 7, 2, 4);
    ASSERT_TRUE(store.addRecordFile(r));
    // Rows written by older runs may hold values above 255.
    {
        // The connection lives in a block of its own because the database and query objects must
        // be gone before removeDatabase is called.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "patch");
        db.setDatabaseName(storageFile());
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("UPDATE ManualRecord SET Wnd=300, Channel=258, Type=260"));
    }
    QSqlDatabase::removeDatabase("patch");
    CStoreThread::instance().stop();

    OVK_RecordInfo records[1];
    int32_t count = 1;
    // The query compares the full stored number: channel 2 does not match 258, although 258 is cut
    // to 2 on return. The empty result leaves count at 1, so the next call still has room for one
    // entry.
    ASSERT_EQ(OVK_Client_QureyLocalRecordByChannel(7, 2, 0, 100, 0, records, &count), 0);
    ASSERT_EQ(OVK_Client_QureyLocalRecordByChannel(7, 258, 0, 100, 0, records, &count), 1);
    // 300 comes back as 44, 258 as 2 and 260 as 4.
    EXPECT_EQ(records[0].window, 300 & 0xFF);
    EXPECT_EQ(records[0].channel, 258 & 0xFF);
    EXPECT_EQ(records[0].recordType, 260 & 0xFF);
    EXPECT_EQ(std::strlen(records[0].path), 111u);
    EXPECT_EQ(QByteArray(records[0].path), path.toUtf8().left(111));
}

TEST_F(LocalRecordTest, RecordingDeletedOutsideIsNotFoundAndOverwritingDropsItsRow)
{
    CStorageManager& store = CStorageManager::instance();
    const QString kept = makeFile("kept.h264");
    const QString gone = makeFile("gone.h264");
    ASSERT_TRUE(store.addRecordFile(row(gone, 100, 200)));
    ASSERT_TRUE(store.addRecordFile(row(kept, 100, 200)));
    ASSERT_TRUE(QFile::remove(gone));

    OVK_RecordInfo records[4];
    int32_t count = 4;
    ASSERT_EQ(OVK_Client_QureyLocalRecordByChannel(7, 2, 0, 1000, 0, records, &count), 1);
    EXPECT_EQ(QString::fromLocal8Bit(records[0].path), kept);
    // The query only skipped the missing file; its row is still in the table.
    EXPECT_EQ(storedPaths(), (QStringList{gone, kept}));

    // Dropping a row does not need the file to exist: the row of the missing recording goes
    // together with the kept file and its row.
    store.deleteOldestFiles();
    EXPECT_TRUE(storedPaths().isEmpty());
    EXPECT_FALSE(QFile::exists(kept));
}

TEST_F(LocalRecordTest, OverwritingTakesTheTenOldestOnTheRecordDisksOnly)
{
    CStorageManager& store = CStorageManager::instance();
    // Paths with a drive part name their disk by it; none of these files exists.
    const char* drives[] = {"A", "D", "B", "C", "D"};
    QStringList all;
    QStringList onDisks;
    for (int i = 0; i < 20; ++i) {
        // The pattern repeats every five rows and has D twice, so 8 of the 20 rows lie on D and 12
        // on the other drives.
        const QString drive = drives[i % 5];
        const QString path = QString("%1:/Records/5/%2.h264").arg(drive).arg(i, 2, 10, QChar('0'));
        ASSERT_TRUE(store.addRecordFile(row(path, 100 + i, 200 + i)));
        all.append(path);
        if (drive != "D")
            onDisks.append(path);
    }
    ASSERT_EQ(onDisks.size(), 12);
    OVK_RecordSettings settings;
    // Disks are written with a backslash while the stored paths use a slash, and the two must
    // still match.
    settings.Disks = {"A:\\", "B:\\", "C:\\"};
    CRecordSettingsStore::instance().setSettings(settings);

    QList<CLocalRecordRow> oldest;
    // Selecting removes nothing, so the deletion below meets the same ten rows: numbers 0 to 15
    // without those on D.
    ASSERT_EQ(store.selectOldestFiles(oldest, settings.Disks), 10);
    EXPECT_EQ(pathsOf(oldest), onDisks.mid(0, 10));

    store.deleteOldestFiles();
    QStringList left = all;
    for (const QString& path : onDisks.mid(0, 10))
        left.removeOne(path);
    EXPECT_EQ(storedPaths(), left);

    // With no disk every row qualifies, ten at a time.
    oldest.clear();
    // Exactly ten rows are left, the eight on D and numbers 17 and 18, so one selection returns
    // them all.
    ASSERT_EQ(store.selectOldestFiles(oldest, {}), 10);
    EXPECT_EQ(pathsOf(oldest), left);
}

TEST_F(LocalRecordTest, RecordDisksAreMountPoints)
{
    const QString other = "/dev/shm";
    // The case needs two different mount points, otherwise both files would count as being on the
    // same disk.
    if (!QFileInfo(other).isDir() ||
        QStorageInfo(other).rootPath() == QStorageInfo(m_home.path()).rootPath())
        GTEST_SKIP() << "no second mounted file system to record on";
    CStorageManager& store = CStorageManager::instance();
    const QString mine = makeFile("mine.h264");
    QTemporaryDir elsewhere(other + "/ulp-XXXXXX");
    ASSERT_TRUE(elsewhere.isValid());
    const QString theirs = elsewhere.filePath("theirs.h264");
    {
        QFile file(theirs);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Added first and with the same times as the other, so only its disk can be what spares it.
    ASSERT_TRUE(store.addRecordFile(row(theirs, 1, 2)));
    ASSERT_TRUE(store.addRecordFile(row(mine, 1, 2)));

    OVK_RecordSettings settings;
    settings.Disks = {QStorageInfo(m_home.path()).rootPath().toStdString()};
    CRecordSettingsStore::instance().setSettings(settings);
    store.deleteOldestFiles();
    EXPECT_FALSE(QFile::exists(mine));
    EXPECT_TRUE(QFile::exists(theirs));
    EXPECT_EQ(storedPaths(), QStringList{theirs});
}

TEST_F(LocalRecordTest, FileThatCannotBeDeletedKeepsItsRow)
{
    CStorageManager& store = CStorageManager::instance();
    // A folder with content where the recording should be: it exists and cannot be removed.
    const QString stuck = makeFile("stuck.h264/inside");
    const QString folder = QFileInfo(stuck).path();
    ASSERT_TRUE(store.addRecordFile(row(folder, 1, 2)));
    // Unlike a missing file, one that exists but resists deletion keeps its row, so the index
    // still knows of it.
    store.deleteOldestFiles();
    EXPECT_EQ(storedPaths(), QStringList{folder});
}

TEST_F(LocalRecordTest, PathWithQuotesIsIndexedAndRemoved)
{
    CStorageManager& store = CStorageManager::instance();
    const QString path = makeFile("it's \"odd\"'); DROP TABLE ManualRecord;--.h264");
    // The path would break out of a quoted SQL string if it were pasted into the statement. The
    // table must survive and the row must be found again by the same text.
    ASSERT_TRUE(store.addRecordFile(row(path, 1, 2)));
    EXPECT_EQ(storedPaths(), QStringList{path});
    EXPECT_TRUE(store.removeRecordFile(path));
    EXPECT_TRUE(storedPaths().isEmpty());
}

TEST_F(LocalRecordTest, PlansAreInsertedOnceUpdatedAfterwardsAndReadBack)
{
    OVK_RecordPlan out;
    EXPECT_EQ(OVK_Client_GetRecordPlan(40, &out), -1);
    EXPECT_EQ(OVK_Client_SetRecordPlan(nullptr), -1);

    ASSERT_EQ(setPlan(makePlan(40, 1, 1 << 3, 3600, 7200)), 1);
    ASSERT_EQ(OVK_Client_GetRecordPlan(40, &out), 1);
    EXPECT_EQ(out.Wnd, 40);
    EXPECT_EQ(out.Enable, 1);
    EXPECT_EQ(out.DaysOfWeek, 1 << 3);
    EXPECT_EQ(out.Begin, 3600);
    EXPECT_EQ(out.End, 7200);

    // The second call for window 40 must replace the row, not add one: Wnd is the primary key, and
    // all the other fields change.
    ASSERT_EQ(setPlan(makePlan(40, 0, 1, 0, 0)), 1);
    const auto rows = query(storageFile(), "SELECT * FROM Plan");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0], (QVariantList{40, 0, 1, 0, 0}));
}

TEST_F(LocalRecordTest, RecordingsAndPlansSurviveARestart)
{
    const QString path = makeFile("restart.h264");
    ASSERT_TRUE(CStorageManager::instance().addRecordFile(row(path, 100, 200)));
    // Saved with day mask 128, which differs from the 1 expected after loading, so the check below
    // shows that the mask is replaced.
    ASSERT_EQ(setPlan(makePlan(2, 1, 1 << 7, 60, 120)), 1);
    ASSERT_EQ(setPlan(makePlan(0, 0, 1, 0, 86399)), 1);
    CStoreThread::instance().stop();

    // A new run: new store objects on the same user folder.
    CStorageManager store;
    CRecordSettingsStore settings;
    {
        // The lock is held only while the plans are put in place and is released before loadPlans
        // works on the same settings.
        std::lock_guard lock(settings.mutex());
        // Window 0 has a row from the earlier run, so loading must overwrite this plan with the
        // stored one: off, ending at 86399.
        settings.plansLocked()[0] = std::make_unique<CRecordPlan>(makePlan(0, 1, 4, 5, 6));
        settings.plansLocked()[9] = std::make_unique<CRecordPlan>(makePlan(9, 1, 4, 5, 6));
    }
    store.loadPlans(settings);
    const auto plan2 = settings.plan(2);
    ASSERT_TRUE(plan2);
    EXPECT_EQ(plan2->Enable, 1);
    EXPECT_EQ(plan2->DaysOfWeek, 1); // a loaded plan records every day
    EXPECT_EQ(plan2->Begin, 60);
    EXPECT_EQ(plan2->End, 120);
    const auto plan0 = settings.plan(0);
    ASSERT_TRUE(plan0);
    EXPECT_EQ(plan0->Enable, 0);
    EXPECT_EQ(plan0->End, 86399);
    // A plan without a row, set under another account, stays but is this account's as a window
    // it never planned: off, over the whole day.
    const auto plan9 = settings.plan(9);
    ASSERT_TRUE(plan9);
    EXPECT_EQ(plan9->Enable, 0);
    EXPECT_EQ(plan9->Begin, 0);
    EXPECT_EQ(plan9->End, 86399);
    // Set again, it gets this account's row.
    store.savePlan(makePlan(9, 1, 4, 5, 6), settings);
    EXPECT_EQ(query(storageFile(), "SELECT * FROM Plan WHERE Wnd = 9"),
              (QList<QVariantList>{{9, 1, 4, 5, 6}}));

    QList<CLocalRecordRow> rows;
    ASSERT_EQ(store.queryRecords(7, 2, 0, 1000, rows), 1);
    EXPECT_EQ(pathsOf(rows), QStringList{path});
}

// Four operations in turn meet a folder that cannot hold the store. Each gives its empty or false
// answer, and together they count as one failure.
TEST_F(LocalRecordTest, StoreThatDoesNotOpenIsReportedOnceAndPlansLiveInMemory)
{
    CUserDataFolder::set(impossibleFolder());
    CStorageManager store;
    EXPECT_FALSE(store.addRecordFile(row("/x.h264", 1, 2)));
    QList<CLocalRecordRow> rows;
    EXPECT_EQ(store.queryRecords(7, 2, 0, 100, rows), 0);
    EXPECT_FALSE(store.insertPlan(makePlan(1, 1, 1, 0, 0)));
    CRecordSettingsStore settings;
    store.loadPlans(settings);
    EXPECT_FALSE(settings.plan(1));
    EXPECT_EQ(storeFailures(), 1);
}
