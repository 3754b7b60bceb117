/*
 * Exercises saved view projects through the exported client calls and checks both their answers
 * and the rows left in view.db. A test marks preview windows as live through openVideo, creates
 * projects from a range of window numbers, then reads them back by id, by cursor or by SQL on the
 * file. SetUp loads the singleton manager before each test body. The window states belong to the
 * client context and outlast a fixture, so TearDown closes each window that was opened. Removal is
 * watched by a callback that copies its arguments into a global list.
 */
#include "cviewprojectinfomanager.h"
#include "cwndstate.h"
#include "storefixture.h"

#include <cstring>

namespace {

// Copy of one callback's arguments. The pointer argument a6 is not kept: what is needed behind it
// is read during the call, so the later checks don't depend on how long that memory lives.
struct RemovalSeen
{
    int type = 0;
    int subType = 0;
    intptr_t a3 = 0, a4 = 0, a5 = 0, a7 = 0, a8 = 0;
    std::string name;
    bool readableDuringCall = false;
};

// Global because the callback is a plain function without state; a test that reads it clears it
// before registering the callback.
std::vector<RemovalSeen> g_seen;

// Treats a6 as a project only for a video message of subtype 20 with a non-zero value; other
// messages are recorded without touching it. It calls back into the client from inside the
// callback, so a removal that held a non-recursive lock needed by the lookup would hang here.
void OVK_CALL recordRemoval(int32_t type, int32_t subType, intptr_t a3, intptr_t a4, intptr_t a5,
                            intptr_t a6, intptr_t a7, intptr_t a8, intptr_t)
{
    RemovalSeen seen{type, subType, a3, a4, a5, a7, a8, {}, false};
    if (type == OVK_MSG_VIDEO && subType == 20 && a6) {
        const auto* project = reinterpret_cast<const OVK_ViewProjectInfo*>(a6);
        seen.name = project->Name;
        OVK_ViewProjectInfo out;
        // An answer of 1 means the project could still be found by its id while the callback ran.
        seen.readableDuringCall = OVK_Client_GetViewProject(project->ProjectID, &out) == 1;
    }
    g_seen.push_back(seen);
}

class ViewStoreTest : public StoreFixture
{
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        // A fatal failure here makes GoogleTest skip the test body, so no test runs on a manager
        // that failed to load.
        ASSERT_TRUE(CViewProjectInfoManager::instance().load());
    }

    void TearDown() override
    {
        // A window left open would count as video in a later test's range. Only the open word is
        // put back; openVideo sets the device, channel and stream anew.
        for (int window : m_opened)
            CClientContext::instance().previewWindow(window)->setOpenWord(0);
        StoreFixture::TearDown();
    }

    QString viewFile() const { return m_userFolder + "/view.db"; }

    // The window is noted for TearDown last, after the null check, so TearDown never meets a
    // window without a state.
    void openVideo(int window, int device, int channel, int stream)
    {
        CWndState* state = CClientContext::instance().previewWindow(window);
        ASSERT_NE(state, nullptr);
        state->setOpenWord(1);
        state->setDeviceId(device);
        state->setChannel(channel);
        state->setStream(stream);
        m_opened.push_back(window);
    }

    // An empty result reads as 0, because value() gives a default where the row or column is
    // absent.
    int rowsOf(const QString& table)
    {
        return query(viewFile(), "SELECT COUNT(*) FROM " + table).value(0).value(0).toInt();
    }

    // Uses its own named connection. The inner block ends the query and the database handle before
    // removeDatabase, which Qt requires to be done with no handle still in use.
    void writeSql(const QString& sql)
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "writer");
            db.setDatabaseName(viewFile());
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
        }
        QSqlDatabase::removeDatabase("writer");
    }

    std::vector<int> m_opened;
};

} // namespace

TEST_F(ViewStoreTest, CreateChecksItsArguments)
{
    struct Case
    {
        const char* name;
        int first;
        int count;
        int result;
    };
    // A bad argument gives -1, a valid range without live video -23. First plus count must stay
    // below 500: 436 + 64 = 500 is refused, while 435 + 64 = 499 passes and fails only for want of
    // video. A count may be 0 to 64.
    const Case cases[] = {
        {nullptr, 0, 4, -1}, {"v", -1, 4, -1},    {"v", 0, -1, -1}, {"v", 490, 10, -1},
        {"v", 436, 64, -1},  {"v", 435, 64, -23}, {"v", 0, 65, -1}, {"v", 0, 0, -23},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << "/" << c.count);
        EXPECT_EQ(OVK_Client_CreateViewProject(c.name, c.first, c.count), c.result);
    }
    EXPECT_EQ(rowsOf("Projects") + rowsOf("ProjectVideo"), 0);
}

TEST_F(ViewStoreTest, ProjectHoldsTheOpenWindowsOfItsRange)
{
    // Window 21 in a range starting at 20 lands in slot 21 - 20 = 1.
    openVideo(21, 8, 3, 1);
    ASSERT_EQ(OVK_Client_CreateViewProject("Entrance", 20, 4), 1);

    // The text is compared exactly, so a change of spacing or column order in the schema fails
    // here. sqlite_sequence is left out because SQLite adds it by itself for AUTOINCREMENT.
    const auto schema = query(viewFile(), "SELECT sql FROM sqlite_master WHERE type='table' AND "
                                          "name!='sqlite_sequence' ORDER BY name");
    ASSERT_EQ(schema.size(), 2);
    EXPECT_EQ(schema[0][0].toString(),
              "CREATE TABLE ProjectVideo (ID INTEGER PRIMARY KEY AUTOINCREMENT,ProjectID INTEGER "
              "NOT NULL,WndNo INTEGER NOT NULL,DeviceID INTEGER NOT NULL,Channel INTEGER NOT "
              "NULL,Stream INTEGER NOT NULL,isValid INTEGER)");
    EXPECT_EQ(schema[1][0].toString(),
              "CREATE TABLE Projects (ID INTEGER PRIMARY KEY AUTOINCREMENT,ProjectID INTEGER,Name "
              "VARCHAR(64) NOT NULL,WindowMode INTEGER NOT NULL,isValid INTEGER NOT NULL)");
    EXPECT_EQ(query(viewFile(), "SELECT * FROM Projects"),
              (QList<QVariantList>{{1, 1, "Entrance", 4, 1}}));
    const auto slotRows = query(viewFile(), "SELECT * FROM ProjectVideo ORDER BY ID");
    ASSERT_EQ(slotRows.size(), 64);
    // A project writes 64 rows even for a range of 4. WndNo holds the slot within the project, not
    // the window number 21, and slots without video are stored as zeros.
    for (int slot = 0; slot < 64; ++slot) {
        const QVariantList expected = slot == 1 ? QVariantList{slot + 1, 1, slot, 8, 3, 1, 1}
                                                : QVariantList{slot + 1, 1, slot, 0, 0, 0, 0};
        EXPECT_EQ(slotRows[slot], expected);
    }

    OVK_ViewProjectInfo out;
    ASSERT_EQ(OVK_Client_GetViewProject(1, &out), 1);
    EXPECT_STREQ(out.Name, "Entrance");
    EXPECT_EQ(out.WindowMode, 4);
    EXPECT_EQ(out.reserved, 0);
    EXPECT_EQ(out.Windows[1].isValid, 1);
    EXPECT_EQ(out.Windows[1].DeviceID, 8);
    EXPECT_EQ(out.Windows[0].isValid, 0);
    // An unknown id answers 0, a null output pointer -1.
    EXPECT_EQ(OVK_Client_GetViewProject(2, &out), 0);
    EXPECT_EQ(OVK_Client_GetViewProject(1, nullptr), -1);
}

TEST_F(ViewStoreTest, NamesAreUniqueAndRangesWithoutVideoStoreNothing)
{
    openVideo(2, 1, 0, 0);
    ASSERT_EQ(OVK_Client_CreateViewProject("Yard", 0, 4), 1);
    // The name is checked before the video: windows 100 to 103 show nothing, yet the duplicate
    // name decides the answer.
    EXPECT_EQ(OVK_Client_CreateViewProject("Yard", 100, 4), -33);
    EXPECT_EQ(OVK_Client_CreateViewProject("yard", 100, 4), -23); // case counts
    // Only live windows 0-255 have states: the part of a range beyond them never counts.
    EXPECT_EQ(OVK_Client_CreateViewProject("Far", 250, 20), -23);
    // The range 250 to 269 now has one live window, 255, which becomes slot 255 - 250 = 5.
    openVideo(255, 4, 1, 0);
    ASSERT_EQ(OVK_Client_CreateViewProject("Far", 250, 20), 2);
    OVK_ViewProjectInfo out;
    ASSERT_EQ(OVK_Client_GetViewProject(2, &out), 1);
    EXPECT_EQ(out.Windows[5].isValid, 1);
    EXPECT_EQ(out.Windows[5].DeviceID, 4);
    EXPECT_EQ(rowsOf("Projects"), 2);
    EXPECT_EQ(rowsOf("ProjectVideo"), 128);
}

TEST_F(ViewStoreTest, RemovalTellsTheProgramOnceBeforeTheProjectGoes)
{
    openVideo(0, 1, 0, 0);
    ASSERT_EQ(OVK_Client_CreateViewProject("Gone soon", 0, 1), 1);
    ASSERT_EQ(OVK_Client_CreateViewProject("Stays", 0, 1), 2);
    // Cleared before the callback is set, so the count below covers this test's removals alone.
    g_seen.clear();
    CClientContext::instance().setCallback(&recordRemoval, 0);

    ASSERT_EQ(OVK_Client_RemoveViewProject(1), 1);
    ASSERT_EQ(g_seen.size(), 1u);
    const RemovalSeen& seen = g_seen[0];
    EXPECT_EQ(seen.type, OVK_MSG_VIDEO);
    EXPECT_EQ(seen.subType, 20);
    EXPECT_EQ(seen.a3, -1);
    EXPECT_EQ(seen.a4, -1);
    EXPECT_EQ(seen.a5, -1);
    EXPECT_EQ(seen.a7, 0);
    EXPECT_EQ(seen.a8, 0);
    EXPECT_EQ(seen.name, "Gone soon");
    EXPECT_TRUE(seen.readableDuringCall);
    OVK_ViewProjectInfo out;
    EXPECT_EQ(OVK_Client_GetViewProject(1, &out), 0);
    EXPECT_EQ(rowsOf("Projects"), 1);
    EXPECT_EQ(rowsOf("ProjectVideo"), 64);

    // Removing an id that is gone or never existed also answers 1, but sends no message.
    EXPECT_EQ(OVK_Client_RemoveViewProject(1), 1);
    EXPECT_EQ(OVK_Client_RemoveViewProject(42), 1);
    EXPECT_EQ(g_seen.size(), 1u);
    // The largest id is given again after its project went.
    ASSERT_EQ(OVK_Client_RemoveViewProject(2), 1);
    // With no project left, numbering starts at 1 again. ProjectID is therefore separate from the
    // AUTOINCREMENT ID column, whose values SQLite does not reuse.
    EXPECT_EQ(OVK_Client_CreateViewProject("Again", 0, 1), 1);
}

TEST_F(ViewStoreTest, FirstAndNextWalkOneSharedCursor)
{
    OVK_ViewProjectInfo out;
    // -2 stands for no project to give, whether the store is empty or the walk has ended; -1 for a
    // null pointer. Success is 1, not the id: the second project also answers 1.
    EXPECT_EQ(OVK_Client_GetFirstViewProject(&out), -2);
    EXPECT_EQ(OVK_Client_GetFirstViewProject(nullptr), -1);
    EXPECT_EQ(OVK_Client_GetNextViewProject(nullptr), -1);
    openVideo(5, 1, 0, 0);
    for (const char* name : {"a", "b", "c"})
        ASSERT_GT(OVK_Client_CreateViewProject(name, 5, 1), 0);
    ASSERT_EQ(OVK_Client_GetFirstViewProject(&out), 1);
    EXPECT_STREQ(out.Name, "a");
    ASSERT_EQ(OVK_Client_GetNextViewProject(&out), 1);
    EXPECT_STREQ(out.Name, "b");
    ASSERT_EQ(OVK_Client_GetNextViewProject(&out), 1);
    EXPECT_STREQ(out.Name, "c");
    EXPECT_EQ(OVK_Client_GetNextViewProject(&out), -2);
    // The cursor stays at the end when asked again; only the first call rewinds it.
    EXPECT_EQ(OVK_Client_GetNextViewProject(&out), -2);
    ASSERT_EQ(OVK_Client_GetFirstViewProject(&out), 1);
    EXPECT_STREQ(out.Name, "a");
}

TEST_F(ViewStoreTest, ProjectsSurviveARestart)
{
    openVideo(7, 3, 2, 1);
    openVideo(9, 4, 0, 0);
    ASSERT_EQ(OVK_Client_CreateViewProject("Night", 6, 4), 1);
    OVK_ViewProjectInfo written;
    ASSERT_EQ(OVK_Client_GetViewProject(1, &written), 1);
    CStoreThread::instance().stop();

    // A second manager beside the singleton plays the part of a new start: it has to rebuild the
    // project from the file.
    CViewProjectInfoManager fresh;
    ASSERT_TRUE(fresh.load());
    const auto loaded = fresh.project(1);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->ProjectID, 1);
    EXPECT_STREQ(loaded->Name, written.Name);
    EXPECT_EQ(loaded->WindowMode, 4);
    for (int slot = 0; slot < OVK_PROJECT_WINDOWS; ++slot) {
        SCOPED_TRACE(slot);
        const OVK_ProjectWindow& a = loaded->Windows[slot];
        const OVK_ProjectWindow& b = written.Windows[slot];
        EXPECT_EQ(a.isValid, b.isValid);
        EXPECT_EQ(a.DeviceID, b.DeviceID);
        EXPECT_EQ(a.Channel, b.Channel);
        EXPECT_EQ(a.Stream, b.Stream);
    }
    // The range starts at 6, so windows 7 and 9 sit in slots 1 and 3.
    EXPECT_EQ(written.Windows[1].Channel, 2);
    EXPECT_EQ(written.Windows[3].DeviceID, 4);
    EXPECT_FALSE(fresh.project(2));
}

TEST_F(ViewStoreTest, FailedAppendCommitsNothing)
{
    openVideo(1, 1, 0, 0);
    // The trigger makes SQLite refuse the project row. No slot rows may remain from the same
    // append, and the cursor must not find the project in memory either.
    writeSql("CREATE TRIGGER refuse BEFORE INSERT ON Projects BEGIN SELECT RAISE(ABORT, "
             "'refused'); END");
    EXPECT_EQ(OVK_Client_CreateViewProject("Refused", 0, 2), -1);
    EXPECT_EQ(rowsOf("ProjectVideo"), 0);
    OVK_ViewProjectInfo out;
    EXPECT_EQ(OVK_Client_GetFirstViewProject(&out), -2);
}

TEST_F(ViewStoreTest, FileThatDoesNotOpenRefusesChanges)
{
    CStoreThread::instance().stop();
    CUserDataFolder::set(impossibleFolder());
    // Live video in the range keeps -23 out of the way, so the -1 below comes from the file.
    openVideo(1, 1, 0, 0);
    EXPECT_EQ(OVK_Client_CreateViewProject("x", 0, 2), -1);
    // 0 here, where a file that opens gives 1 even for an unknown id.
    EXPECT_EQ(OVK_Client_RemoveViewProject(1), 0);
    EXPECT_FALSE(CViewProjectInfoManager::instance().load());
    EXPECT_EQ(storeFailures(), 1);
}
