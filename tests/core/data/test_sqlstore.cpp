/*
 * Checks the single thread that does all database work and the SQLite store built on it. Callers
 * on any thread hand over a piece of work, wait, and get its result or its exception back. The
 * thread starts with the first call; stopping it runs the registered closers, and a later call
 * starts it again. A store opens its file at the first statement that finds a folder set, stays
 * with that file, and binds values instead of pasting them into the SQL.
 */
#include "csqlstore.h"
#include "cstorethread.h"
#include "storefixture.h"

#include <QFileInfo>
#include <QSqlError>
#include <atomic>
#include <set>
#include <stdexcept>
#include <thread>

namespace {

// Handed to the store to set up its tables. The growing ID lets a test find the newest row, and
// UNIQUE on Text provides the constraint that another test breaks.
void createNotes(QSqlDatabase& db)
{
    CSqlStore::exec(db, QStringLiteral("CREATE TABLE Notes (ID INTEGER PRIMARY KEY "
                                       "AUTOINCREMENT,Text VARCHAR(64) NOT NULL UNIQUE)"));
}

class SqlStoreTest : public StoreFixture
{
protected:
    // The path is given as a function, so it is worked out when the store opens its file and not
    // here. A store may therefore be made before a folder is set.
    std::unique_ptr<CSqlStore> makeStore()
    {
        return std::make_unique<CSqlStore>(
            QStringLiteral("notes"), [] { return CUserDataFolder::fileIn("notes.db"); },
            createNotes);
    }

    // Gives -1 when the statement fails, which keeps a store that does not open apart from an
    // empty table with its 0.
    static int count(CSqlStore& store)
    {
        const CSqlResult r = store.exec(QStringLiteral("SELECT COUNT(*) FROM Notes"));
        return r.ok ? r.rows.value(0).value(0).toInt() : -1;
    }
};

} // namespace

TEST(StoreThread, RunsEveryCallOnItsOwnThread)
{
    // The 6 callers make 20 calls each; all 120 must report the same thread, so the set ends with
    // one entry. The mutex is needed because the callers insert into it in parallel.
    std::set<std::thread::id> seen;
    std::mutex mutex;
    std::vector<std::thread> callers;
    for (int i = 0; i < 6; ++i) {
        callers.emplace_back([&] {
            for (int j = 0; j < 20; ++j) {
                const auto id = CStoreThread::instance().call([] {
                    EXPECT_TRUE(CStoreThread::instance().onStoreThread());
                    return std::this_thread::get_id();
                });
                std::lock_guard lock(mutex);
                seen.insert(id);
            }
        });
    }
    for (std::thread& t : callers)
        t.join();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(*seen.begin(), std::this_thread::get_id());
    CStoreThread::instance().stop();
}

TEST(StoreThread, CallFromTheStoreThreadRunsAtOnce)
{
    // The inner call is made on the store thread itself. If it were queued, the thread would wait
    // for work that only it can do, and neither call would end.
    const int inner = CStoreThread::instance().call(
        [] { return CStoreThread::instance().call([] { return 7; }) + 1; });
    EXPECT_EQ(inner, 8);
    CStoreThread::instance().stop();
}

TEST(StoreThread, StopClosesOwnersAndTheNextCallStartsAgain)
{
    int closed = 0;
    int owner = 0;
    // The closer is registered under the address of owner, which is the key that removes it again.
    CStoreThread::instance().addCloser(&owner, [&closed] {
        EXPECT_TRUE(CStoreThread::instance().onStoreThread());
        ++closed;
    });
    // Empty work is enough to start the thread, so that the stop has something to end.
    CStoreThread::instance().call([] {});
    CStoreThread::instance().stop();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(CStoreThread::instance().onStoreThread());
    CStoreThread::instance().stop(); // stopping a stopped thread does nothing
    EXPECT_EQ(closed, 1);
    const auto second = CStoreThread::instance().call([] { return std::this_thread::get_id(); });
    EXPECT_NE(second, std::thread::id());
    // The closer refers to a local variable and must be gone before the test returns. The second
    // stop then leaves the count at 1.
    CStoreThread::instance().removeCloser(&owner);
    CStoreThread::instance().stop();
    EXPECT_EQ(closed, 1);
}

TEST(StoreThread, ExceptionOfTheWorkReachesTheCaller)
{
    EXPECT_THROW(CStoreThread::instance().call([]() -> int { throw std::runtime_error("x"); }),
                 std::runtime_error);
    // The thread has to outlive an exception thrown by its work and serve the next call.
    EXPECT_EQ(CStoreThread::instance().call([] { return 3; }), 3);
    CStoreThread::instance().stop();
}

TEST_F(SqlStoreTest, NothingOpensWhileNoFolderIsSet)
{
    CUserDataFolder::set(QString());
    auto store = makeStore();
    // A missing folder makes the statement fail, but it is a normal state before a login and is
    // not reported as a store failure.
    EXPECT_FALSE(store->exec(QStringLiteral("SELECT 1")).ok);
    EXPECT_TRUE(store->fileName().isEmpty());
    EXPECT_EQ(storeFailures(), 0);

    CUserDataFolder::set(m_userFolder);
    // The same store object tries again at its next statement; the earlier refusal is not
    // remembered.
    EXPECT_TRUE(store->exec(QStringLiteral("SELECT 1")).ok);
    EXPECT_EQ(store->fileName(), m_userFolder + "/notes.db");
    EXPECT_TRUE(QFile::exists(m_userFolder + "/notes.db"));
}

// A login hands the folder to the stores while store threads may open their files at once: the
// folder is there the moment it is set, also for an account that never had one.
TEST_F(SqlStoreTest, AStoreOpensInAFolderTheMomentItIsSet)
{
    const QString fresh = m_home.filePath("data/users/fresh");
    ASSERT_FALSE(QFileInfo::exists(fresh));
    CUserDataFolder::set(fresh);
    auto store = makeStore();
    EXPECT_TRUE(store->exec(QStringLiteral("SELECT 1")).ok);
    EXPECT_EQ(storeFailures(), 0);
}

TEST_F(SqlStoreTest, FileThatDoesNotOpenIsReportedOnceAndStatementsFail)
{
    CUserDataFolder::set(impossibleFolder());
    auto store = makeStore();
    for (int i = 0; i < 3; ++i) {
        const CSqlResult r = store->exec(QStringLiteral("INSERT INTO Notes (Text) VALUES(?)"),
                                         {QStringLiteral("a")});
        EXPECT_FALSE(r.ok);
    }
    EXPECT_EQ(count(*store), -1);
    // Four statements failed, three inserts and the count, but the file that does not open is
    // reported once.
    ASSERT_EQ(storeFailures(), 1);
    EXPECT_FALSE(rows().front().text.empty());
}

TEST_F(SqlStoreTest, FileStaysBoundToTheFolderOfItsFirstUse)
{
    auto store = makeStore();
    // This first statement opens the file and so settles the folder; the change below comes too
    // late for this store.
    ASSERT_TRUE(store->exec(QStringLiteral("INSERT INTO Notes (Text) VALUES(?)"), {"one"}).ok);
    const QString other = m_home.filePath("data/users/other");
    ASSERT_TRUE(QDir().mkpath(other));
    CUserDataFolder::set(other);
    EXPECT_EQ(count(*store), 1);
    EXPECT_FALSE(QFile::exists(other + "/notes.db"));
}

TEST_F(SqlStoreTest, ValuesAreBoundNeverPartOfTheStatement)
{
    auto store = makeStore();
    // Pasted into the statement, the quote would end the text early and the rest would run as SQL.
    // Bound, it comes back character for character.
    const QString hostile = QStringLiteral("x'); DROP TABLE Notes;--");
    ASSERT_TRUE(store->exec(QStringLiteral("INSERT INTO Notes (Text) VALUES(?)"), {hostile}).ok);
    const CSqlResult r = store->exec(QStringLiteral("SELECT Text FROM Notes"));
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(r.rows[0][0].toString(), hostile);
}

TEST_F(SqlStoreTest, ConstraintFailureIsToldByItsCode)
{
    auto store = makeStore();
    const QString insert = QStringLiteral("INSERT INTO Notes (Text) VALUES(?)");
    ASSERT_TRUE(store->exec(insert, {"same"}).ok);
    const CSqlResult clash = store->exec(insert, {"same"});
    EXPECT_FALSE(clash.ok);
    EXPECT_TRUE(clash.constraintFailed());
    // Fails for another reason, a table that does not exist, so callers can tell a duplicate from
    // a broken statement.
    const CSqlResult syntax = store->exec(QStringLiteral("INSERT INTO Nowhere VALUES(1)"));
    EXPECT_FALSE(syntax.ok);
    EXPECT_FALSE(syntax.constraintFailed());
}

TEST_F(SqlStoreTest, ManyThreadsAtOnceLoseNothing)
{
    auto store = makeStore();
    constexpr int threads = 8;
    constexpr int perThread = 40;
    std::atomic<int> failed{0};
    std::vector<std::thread> writers;
    for (int t = 0; t < threads; ++t) {
        writers.emplace_back([&, t] {
            for (int i = 0; i < perThread; ++i) {
                // Thread and counter make each text different, such as 3-17, so no insert can fail
                // on the UNIQUE column.
                const QString text = QStringLiteral("%1-%2").arg(t).arg(i);
                if (!store->exec(QStringLiteral("INSERT INTO Notes (Text) VALUES(?)"), {text}).ok)
                    ++failed;
                // This thread's own insert is already stored, so fewer than one row means that a
                // row was lost or, with -1, that the query failed.
                if (count(*store) < 1)
                    ++failed;
            }
        });
    }
    for (std::thread& t : writers)
        t.join();
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(count(*store), threads * perThread);
}

TEST_F(SqlStoreTest, WorkOfOneRunIsNotInterleaved)
{
    auto store = makeStore();
    constexpr int threads = 6;
    std::atomic<int> mismatched{0};
    std::vector<std::thread> writers;
    for (int t = 0; t < threads; ++t) {
        writers.emplace_back([&, t] {
            for (int i = 0; i < 30; ++i) {
                const QString text = QStringLiteral("n%1-%2").arg(t).arg(i);
                // Both statements run as one piece of work on the store thread, so the newest row
                // must be the one just inserted. As two separate exec() calls, another writer
                // could insert between them.
                const bool same = store->run([&](QSqlDatabase& db) {
                    const CSqlResult in = CSqlStore::exec(
                        db, QStringLiteral("INSERT INTO Notes (Text) VALUES(?)"), {text});
                    const CSqlResult last = CSqlStore::exec(
                        db, QStringLiteral("SELECT Text FROM Notes ORDER BY ID DESC LIMIT 1"));
                    return in.ok && last.ok && last.rows.value(0).value(0).toString() == text;
                });
                if (!same)
                    ++mismatched;
            }
        });
    }
    for (std::thread& t : writers)
        t.join();
    EXPECT_EQ(mismatched, 0);
}

TEST_F(SqlStoreTest, ReopensAfterTheThreadStopsAndKeepsItsRows)
{
    auto store = makeStore();
    ASSERT_TRUE(store->exec(QStringLiteral("INSERT INTO Notes (Text) VALUES(?)"), {"kept"}).ok);
    // Stopping closes the connection. The next statement starts the thread and opens the file
    // again, with the rows still in it.
    CStoreThread::instance().stop();
    EXPECT_EQ(count(*store), 1);
    store.reset();
    auto again = makeStore();
    EXPECT_EQ(count(*again), 1);
}

TEST_F(SqlStoreTest, TwoStoresOfOneNameGetTheirOwnConnections)
{
    // Both stores carry the name "notes" and use the same file. Qt replaces a connection when
    // another is added under its name, so each store needs a name of its own there. Each then sees
    // the other's row too.
    auto first = makeStore();
    auto second = makeStore();
    ASSERT_TRUE(first->exec(QStringLiteral("INSERT INTO Notes (Text) VALUES(?)"), {"a"}).ok);
    ASSERT_TRUE(second->exec(QStringLiteral("INSERT INTO Notes (Text) VALUES(?)"), {"b"}).ok);
    EXPECT_EQ(count(*first), 2);
    EXPECT_EQ(count(*second), 2);
}
