/*
 * Checks the tour projects, which are kept both in a map in memory and in the tables of tour.db.
 * Changes go through the exported calls, and the tests then compare the structures handed out with
 * the rows read from the file by a separate query. A change must reach both places or neither,
 * also when the file refuses part of it. Reading walks the projects with one cursor that all
 * callers share, and hands out copies.
 */
#include "ctourinfomanager.h"
#include "storefixture.h"

#include <atomic>
#include <cstring>
#include <thread>

namespace {

// Fills every third slot and leaves the others zero. The device number carries the seed: slot 9 of
// seed 2 gets 209. As slots stay below 100, dividing by 100 gives the seed back.
OVK_ProjectInfo makeProject(const char* name, int stay, int mode, int seed)
{
    OVK_ProjectInfo p;
    std::memset(static_cast<void*>(&p), 0, sizeof p);
    // Copies at most one byte less than the field holds; the zeroed structure provides the NUL
    // even for a name that is too long.
    std::strncpy(p.Name, name, sizeof p.Name - 1);
    p.StayTime = stay;
    p.WindowMode = mode;
    for (int slot = 0; slot < OVK_PROJECT_WINDOWS; slot += 3) {
        p.Windows[slot].isValid = 1;
        p.Windows[slot].DeviceID = seed * 100 + slot;
        p.Windows[slot].Channel = slot % 16;
        p.Windows[slot].Stream = slot % 2;
    }
    return p;
}

// Compares field by field, since the bytes after the name's NUL and any padding need not match
// between two equal projects.
void expectSame(const OVK_ProjectInfo& a, const OVK_ProjectInfo& b)
{
    EXPECT_EQ(a.TourIndex, b.TourIndex);
    EXPECT_STREQ(a.Name, b.Name);
    EXPECT_EQ(a.StayTime, b.StayTime);
    EXPECT_EQ(a.WindowMode, b.WindowMode);
    for (int slot = 0; slot < OVK_PROJECT_WINDOWS; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(a.Windows[slot].isValid, b.Windows[slot].isValid);
        EXPECT_EQ(a.Windows[slot].DeviceID, b.Windows[slot].DeviceID);
        EXPECT_EQ(a.Windows[slot].Channel, b.Windows[slot].Channel);
        EXPECT_EQ(a.Windows[slot].Stream, b.Windows[slot].Stream);
    }
}

class TourStoreTest : public StoreFixture
{
protected:
    void SetUp() override
    {
        // The base class has to run first, as it prepares the user folder that the load reads
        // from.
        StoreFixture::SetUp();
        // The process's store starts each test from the (empty) file of this user folder.
        ASSERT_TRUE(CTourInfoManager::instance().load());
    }

    QString tourFile() const { return m_userFolder + "/tour.db"; }

    // The index is chosen by the library and written back into the structure passed in.
    int appendNamed(const char* name, int seed = 1)
    {
        OVK_ProjectInfo p = makeProject(name, 10, 4, seed);
        EXPECT_EQ(OVK_Client_AppendTourProject(&p), 1);
        return p.TourIndex;
    }

    // A table name cannot be bound as a value in SQL, so it is joined into the text.
    int rowsOf(const QString& table)
    {
        return query(tourFile(), "SELECT COUNT(*) FROM " + table).value(0).value(0).toInt();
    }

    void writeSql(const QStringList& statements)
    {
        {
            // A connection beside the store's own. The inner block destroys the database and query
            // objects before removeDatabase(), because Qt warns about removing a connection that
            // is still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "writer");
            db.setDatabaseName(tourFile());
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            for (const QString& sql : statements)
                ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
        }
        QSqlDatabase::removeDatabase("writer");
    }
};

} // namespace

TEST_F(TourStoreTest, AppendWritesTheProjectAndItsSixtyFourSlots)
{
    OVK_ProjectInfo p = makeProject("Lobby", 15, 9, 2);
    // An index set by the caller is ignored and overwritten, here 77 with 1.
    p.TourIndex = 77;
    ASSERT_EQ(OVK_Client_AppendTourProject(&p), 1);
    EXPECT_EQ(p.TourIndex, 1);

    // SQLite makes sqlite_sequence itself for AUTOINCREMENT, so it is left out. It also keeps the
    // text of each CREATE TABLE, so the comparison holds the column order and types to the letter.
    const auto schema = query(tourFile(), "SELECT sql FROM sqlite_master WHERE type='table' AND "
                                          "name!='sqlite_sequence' ORDER BY name");
    ASSERT_EQ(schema.size(), 2);
    EXPECT_EQ(schema[0][0].toString(),
              "CREATE TABLE ProjectVideo (ID INTEGER PRIMARY KEY AUTOINCREMENT,ProjectIndex "
              "INTEGER NOT NULL,WndNo INTEGER NOT NULL,DeviceID INTEGER NOT NULL,Channel INTEGER "
              "NOT NULL,Stream INTEGER NOT NULL,isValid INTEGER)");
    EXPECT_EQ(schema[1][0].toString(),
              "CREATE TABLE Projects (ID INTEGER PRIMARY KEY AUTOINCREMENT,TourIndex INTEGER NOT "
              "NULL,Name VARCHAR(64) NOT NULL,StayTime INTEGER NOT NULL,WindowMode INTEGER NOT "
              "NULL,isValid INTEGER NOT NULL)");

    EXPECT_EQ(query(tourFile(), "SELECT * FROM Projects"),
              (QList<QVariantList>{{1, 1, "Lobby", 15, 9, 1}}));
    const auto slotRows = query(tourFile(), "SELECT * FROM ProjectVideo ORDER BY ID");
    ASSERT_EQ(slotRows.size(), 64);
    for (int slot = 0; slot < 64; ++slot) {
        const OVK_ProjectWindow& w = p.Windows[slot];
        // Row IDs start at 1 and slots at 0. Slot 3 of this project is row 4 with project 1,
        // device 203, channel 3, stream 1 and valid 1. Empty slots are stored too, which is why
        // there are always 64 rows.
        EXPECT_EQ(slotRows[slot],
                  (QVariantList{slot + 1, 1, slot, w.DeviceID, w.Channel, w.Stream, w.isValid}));
    }

    OVK_ProjectInfo out;
    ASSERT_EQ(OVK_Client_GetTourProject(1, &out), 1);
    expectSame(out, p);
    EXPECT_EQ(OVK_Client_GetTourProject(2, &out), 0);
    EXPECT_EQ(OVK_Client_GetTourProject(1, nullptr), -1);
}

TEST_F(TourStoreTest, IndexIsOneMoreThanTheLargest)
{
    EXPECT_EQ(appendNamed("a"), 1);
    EXPECT_EQ(appendNamed("b"), 2);
    EXPECT_EQ(appendNamed("c"), 3);
    EXPECT_EQ(appendNamed("d"), 4);
    EXPECT_EQ(appendNamed("e"), 5);
    ASSERT_EQ(OVK_Client_RemoveTourProject(3), 1);
    ASSERT_EQ(OVK_Client_RemoveTourProject(4), 1);
    EXPECT_EQ(appendNamed("f"), 6); // gaps are not filled
    ASSERT_EQ(OVK_Client_RemoveTourProject(6), 1);
    // With 6 removed the largest index is 5 again, so 6 is given out a second time. An index names
    // a project only as long as that project exists.
    EXPECT_EQ(appendNamed("g"), 6);
    EXPECT_EQ(OVK_Client_GetTourProjectsCount(), 4);
    EXPECT_EQ(rowsOf("Projects"), 4);
    EXPECT_EQ(rowsOf("ProjectVideo"), 4 * 64);
    // Removing an index that does not exist counts as success.
    EXPECT_EQ(OVK_Client_RemoveTourProject(99), 1);
}

TEST_F(TourStoreTest, FirstAndNextWalkOneSharedCursorAndHandOutCopies)
{
    OVK_ProjectInfo out;
    // An empty list or the end of the walk gives -2, a null pointer -1.
    EXPECT_EQ(OVK_Client_GetFirstTourProject(&out), -2);
    EXPECT_EQ(OVK_Client_GetNextTourProject(&out), -2);
    EXPECT_EQ(OVK_Client_GetFirstTourProject(nullptr), -1);
    EXPECT_EQ(OVK_Client_GetNextTourProject(nullptr), -1);
    for (const char* name : {"one", "two", "three"})
        appendNamed(name);

    ASSERT_EQ(OVK_Client_GetFirstTourProject(&out), 1);
    EXPECT_STREQ(out.Name, "one");
    ASSERT_EQ(OVK_Client_GetNextTourProject(&out), 1);
    EXPECT_STREQ(out.Name, "two");
    // The tour engine restarts the walk for everybody.
    const auto engine = CTourInfoManager::instance().first();
    ASSERT_TRUE(engine);
    EXPECT_STREQ(engine->Name, "one");
    ASSERT_EQ(OVK_Client_GetNextTourProject(&out), 1);
    EXPECT_STREQ(out.Name, "two");
    // The project under the cursor goes: the walk continues after it.
    ASSERT_EQ(OVK_Client_RemoveTourProject(2), 1);
    ASSERT_EQ(OVK_Client_GetNextTourProject(&out), 1);
    EXPECT_STREQ(out.Name, "three");
    EXPECT_EQ(OVK_Client_GetNextTourProject(&out), -2);
    // The walk stays at its end until someone asks for the first project again; it does not wrap
    // around.
    EXPECT_EQ(OVK_Client_GetNextTourProject(&out), -2);
    ASSERT_EQ(OVK_Client_GetFirstTourProject(&out), 1);
    EXPECT_STREQ(out.Name, "one");

    // A handed-out copy is the caller's: changing it changes nothing stored.
    std::strcpy(out.Name, "changed");
    OVK_ProjectInfo again;
    ASSERT_EQ(OVK_Client_GetTourProject(1, &again), 1);
    EXPECT_STREQ(again.Name, "one");
}

TEST_F(TourStoreTest, EditReplacesAStoredProjectOnly)
{
    const int index = appendNamed("before", 1);
    OVK_ProjectInfo changed = makeProject("after", 30, 16, 7);
    changed.TourIndex = 55;
    // Slot 1 is not a multiple of three and was empty before, so this shows that an edit also
    // fills a slot that had nothing in it.
    changed.Windows[1].isValid = 1;
    changed.Windows[1].DeviceID = 42;
    ASSERT_EQ(OVK_Client_EditTourProject(index, &changed), 1);
    OVK_ProjectInfo out;
    ASSERT_EQ(OVK_Client_GetTourProject(index, &out), 1);
    // The index passed as an argument decides, and the 55 in the structure is ignored. The
    // expected project is adjusted before it is compared.
    changed.TourIndex = index;
    expectSame(out, changed);
    // The row keeps ID 1, so the project was updated in place; a new AUTOINCREMENT row would have
    // got a higher number.
    EXPECT_EQ(query(tourFile(), "SELECT * FROM Projects"),
              (QList<QVariantList>{{1, 1, "after", 30, 16, 1}}));
    EXPECT_EQ(query(tourFile(), "SELECT DeviceID, isValid FROM ProjectVideo WHERE WndNo=1")[0],
              (QVariantList{42, 1}));

    // An edit never creates a project: an unknown index gives 0.
    EXPECT_EQ(OVK_Client_EditTourProject(index + 1, &changed), 0);
    EXPECT_EQ(OVK_Client_EditTourProject(index, nullptr), -1);
    EXPECT_EQ(OVK_Client_AppendTourProject(nullptr), -1);
}

TEST_F(TourStoreTest, FailedAppendOrEditCommitsNothing)
{
    const int kept = appendNamed("kept", 1);
    // The file refuses a slot in the middle of a project.
    writeSql({"CREATE TRIGGER refuseInsert BEFORE INSERT ON ProjectVideo WHEN NEW.WndNo = 40 "
              "BEGIN SELECT RAISE(ABORT, 'refused'); END",
              "CREATE TRIGGER refuseUpdate BEFORE UPDATE ON ProjectVideo WHEN NEW.WndNo = 40 "
              "BEGIN SELECT RAISE(ABORT, 'refused'); END"});
    OVK_ProjectInfo p = makeProject("lost", 5, 4, 3);
    // ABORT takes back only the refused statement and leaves the transaction open. The slot rows
    // written before it vanish only if the store rolls back itself.
    EXPECT_EQ(OVK_Client_AppendTourProject(&p), 0);
    EXPECT_EQ(p.TourIndex, 2); // the caller sees the index also after a failure
    OVK_ProjectInfo changed = makeProject("changed", 5, 4, 3);
    EXPECT_EQ(OVK_Client_EditTourProject(kept, &changed), 0);

    EXPECT_EQ(OVK_Client_GetTourProjectsCount(), 1);
    EXPECT_EQ(rowsOf("Projects"), 1);
    EXPECT_EQ(rowsOf("ProjectVideo"), 64);
    // The refused projects use seed 3, so their devices start at 300, while those of "kept" end at
    // 163. A single row from 300 up would be a leftover of a half-written change.
    EXPECT_EQ(query(tourFile(), "SELECT COUNT(*) FROM ProjectVideo WHERE DeviceID >= 300")
                  .value(0)
                  .value(0)
                  .toInt(),
              0);
    OVK_ProjectInfo out;
    ASSERT_EQ(OVK_Client_GetTourProject(kept, &out), 1);
    EXPECT_STREQ(out.Name, "kept");

    // The project row refused after all slots went in: the slots go too.
    writeSql({"DROP TRIGGER refuseInsert",
              "CREATE TRIGGER refuseProject BEFORE INSERT ON Projects BEGIN SELECT RAISE(ABORT, "
              "'refused'); END"});
    EXPECT_EQ(OVK_Client_AppendTourProject(&p), 0);
    EXPECT_EQ(rowsOf("ProjectVideo"), 64);
}

TEST_F(TourStoreTest, ProjectsSurviveARestart)
{
    OVK_ProjectInfo a = makeProject("North gate", 20, 4, 1);
    OVK_ProjectInfo b = makeProject("Hall", 8, 9, 2);
    ASSERT_EQ(OVK_Client_AppendTourProject(&a), 1);
    ASSERT_EQ(OVK_Client_AppendTourProject(&b), 1);
    CStoreThread::instance().stop();

    // A second manager starts with nothing in memory, so what it returns comes from the file.
    CTourInfoManager fresh;
    ASSERT_TRUE(fresh.load());
    EXPECT_EQ(fresh.count(), 2);
    const auto first = fresh.first();
    ASSERT_TRUE(first);
    // The append wrote the index into the structure, so this comparison covers the stored index
    // too.
    expectSame(*first, a);
    const auto second = fresh.next();
    ASSERT_TRUE(second);
    expectSame(*second, b);
    EXPECT_FALSE(fresh.next());
}

TEST_F(TourStoreTest, LoadToleratesOddRows)
{
    // SQLite does not enforce the length in VARCHAR(64), so the file takes all 70 characters. The
    // load has to cut them to 63 and a NUL.
    const QString longName(70, QChar('n'));
    // The tables exist: the fixture loaded the store.
    writeSql({"INSERT INTO Projects VALUES(NULL, 4, '" + longName + "', 5, 1, 1)",
              "INSERT INTO Projects VALUES(NULL, 4, 'second of 4', 6, 1, 1)",
              "INSERT INTO ProjectVideo VALUES(NULL, 4, 2, 11, 1, 0, 7)",
              "INSERT INTO ProjectVideo VALUES(NULL, 4, 64, 12, 1, 0, 1)",
              "INSERT INTO ProjectVideo VALUES(NULL, 4, -1, 13, 1, 0, 1)",
              "INSERT INTO ProjectVideo VALUES(NULL, 4, 2, 14, 3, 1, 1)"});
    ASSERT_TRUE(CTourInfoManager::instance().load());
    OVK_ProjectInfo out;
    ASSERT_EQ(OVK_Client_GetTourProject(4, &out), 1);
    EXPECT_EQ(QByteArray(out.Name), longName.toLatin1().left(63));
    // Two projects claim index 4. The first row wins, so the stay time is 5 and not 6.
    EXPECT_EQ(out.StayTime, 5);
    for (int slot = 0; slot < OVK_PROJECT_WINDOWS; ++slot) {
        SCOPED_TRACE(slot);
        // For slots it is the later row that wins: slot 2 has device 14 and not 11. The rows for
        // slots 64 and -1 lie outside 0 to 63 and are dropped.
        EXPECT_EQ(out.Windows[slot].isValid, slot == 2 ? 1 : 0);
        EXPECT_EQ(out.Windows[slot].DeviceID, slot == 2 ? 14 : 0);
    }
    EXPECT_EQ(OVK_Client_GetTourProjectsCount(), 1);
}

TEST_F(TourStoreTest, ReadersSeeWholeProjectsWhileTheProgramEdits)
{
    for (int i = 0; i < 4; ++i)
        appendNamed("steady", 1);
    std::atomic<bool> stop{false};
    std::atomic<int> torn{0};
    std::thread engine([&] {
        while (!stop) {
            // This thread walks with the shared cursor while the main thread edits, adds and
            // removes projects. Each project it receives must be a whole copy.
            for (auto p = CTourInfoManager::instance().first(); p;
                 p = CTourInfoManager::instance().next()) {
                // Every slot of a project carries its seed; a mix would show a torn copy.
                const int seed = p->Windows[0].DeviceID / 100;
                // Checks just the slots that makeProject() fills. With seed 5, slot 6 must hold
                // 506; anything else means that two versions were mixed.
                for (int slot = 0; slot < OVK_PROJECT_WINDOWS; slot += 3)
                    torn += p->Windows[slot].DeviceID != seed * 100 + slot;
            }
        }
    });
    for (int round = 0; round < 20; ++round) {
        OVK_ProjectInfo p = makeProject("edited", 5, 4, round + 2);
        // Edits the projects 1 to 4 in turn, each round with a new seed from 2 to 21. The extra
        // project comes and goes, so the list also changes its length during the walk.
        ASSERT_EQ(OVK_Client_EditTourProject(1 + round % 4, &p), 1);
        const int added = appendNamed("extra", round + 2);
        ASSERT_EQ(OVK_Client_RemoveTourProject(added), 1);
    }
    // The reader loops until it sees this flag, so it must be set before the join.
    stop = true;
    engine.join();
    EXPECT_EQ(torn, 0);
}

TEST_F(TourStoreTest, FileThatDoesNotOpenRefusesChangesAndKeepsTheMap)
{
    appendNamed("in memory");
    // Closes the file that is open, so the next use has to open one again, this time in a folder
    // that cannot exist.
    CStoreThread::instance().stop();
    CUserDataFolder::set(impossibleFolder());
    OVK_ProjectInfo p = makeProject("x", 1, 1, 1);
    EXPECT_EQ(OVK_Client_AppendTourProject(&p), 0);
    EXPECT_EQ(OVK_Client_EditTourProject(1, &p), 0);
    // Here 0 means that the file could not be changed; with a working file even an unknown index
    // gives 1.
    EXPECT_EQ(OVK_Client_RemoveTourProject(1), 0);
    EXPECT_FALSE(CTourInfoManager::instance().load());
    // The failed load must not empty the map, so the project from before is still counted.
    EXPECT_EQ(OVK_Client_GetTourProjectsCount(), 1);
    // Four operations failed on the file, but the failure to open it is reported once.
    EXPECT_EQ(storeFailures(), 1);
}
