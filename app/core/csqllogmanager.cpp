/*
 * Puts a queue between callers on any thread and one writer thread with its own SQLite connection.
 * instance() creates the object and starts run(), which opens the file and then loops: purge by
 * age, take a batch off m_queue under m_mutex, insert it outside the lock. m_openState tells other
 * threads how the open went. Queries bypass the writer: queryLogs and exportLogs work on the
 * caller's thread over a second connection and answer by signals, with page cursors in unlocked
 * members, so they belong to one thread. stopWriter has to run before deletion, as it lets run()
 * drain the queue and end.
 */
#include "csqllogmanager.h"

#include "capphome.h"
#include "cappsettings.h"
#include "cgloballogic.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMessageBox>
#include <QPointer>
#include <QSqlError>
#include <QSqlQuery>
#include <chrono>
#include <cstring>

namespace {

// Longest sleep of an idle writer. Waking leads back to the purge, so an idle store checks the age
// of its rows about five times a second.
constexpr int kIdleMs = 200;
// Two names because a Qt database connection may be used only on the thread that opened it: the
// writer and the querying thread need one each.
const char* const kWriterConnection = "logs";
const char* const kReaderConnection = "logs-reader";

const char* const kCreateOperate =
    "create table operateLogInfo(id INTEGER primary key AUTOINCREMENT,time DateTime,DeviceID "
    "int,ChannelID int,LogType int,SubLogType int, DeviceName varchar(64),Info "
    "varchar(256),Status int)";
const char* const kCreateAlarm =
    "create table alarmLogInfo(id INTEGER primary key AUTOINCREMENT, time DateTime,DeviceID "
    "int,ChannelID int,LogType int,SubLogType int, DeviceName varchar(64),Info "
    "varchar(256),Status int)";
const char* const kInsertOperate =
    "INSERT INTO operateLogInfo(time,DeviceID,ChannelID,LogType,SubLogType, "
    "DeviceName,Info,Status)VALUES (:time,:DeviceID,:ChannelID,:LogType,:SubLogType, "
    ":DeviceName,:Info,:Status)";
const char* const kInsertAlarm =
    "INSERT INTO alarmLogInfo(time,DeviceID,ChannelID,LogType,SubLogType, "
    "DeviceName,Info,Status)VALUES "
    "(:time,:DeviceID,:ChannelID,:LogType,:SubLogType,:DeviceName,:Info,:Status)";

// A table's first and last rows are read by id, not by walking the table: the purge runs before
// every batch and the tables grow to weeks of alarms.
struct PurgedTable
{
    const char* first;
    const char* last;
    const char* remove;
};
const PurgedTable kPurged[] = {
    {"select time from operateLogInfo order by id limit 1",
     "select time from operateLogInfo order by id desc limit 1",
     "DELETE FROM operateLogInfo WHERE time < :time"},
    {"select time from alarmLogInfo order by id limit 1",
     "select time from alarmLogInfo order by id desc limit 1",
     "DELETE FROM alarmLogInfo WHERE time < :time"},
};

std::atomic<CSqlLogManager*> g_store{nullptr};
std::mutex g_storeMutex;
// Held while the observer runs, so an observer that calls addLog or setRowObserver would deadlock.
std::mutex g_observerMutex;
std::function<void(const OVK_LogInfo&)> g_observer;
// Touched on the GUI thread only.
QPointer<QMessageBox> g_failureBox;

// The user's folder for logs.db: data/users or, after a cloud login, data/cloudusers; empty
// when the name is not one plain path component or the account kind is unknown.
QString logFolder(const OVK_UserInfo& user)
{
    const QString name =
        QString::fromLocal8Bit(user.Name, int(qstrnlen(user.Name, sizeof user.Name)));
    // Asked for cloud accounts too: an empty answer is what stops an unusable name before it is
    // joined to the cloud path below.
    const QString local = CAppSettings::userDirectory(name);
    if (local.isEmpty())
        return {};
    if (user.cloudAccount == 0)
        return local;
    if (user.cloudAccount == 1)
        return CAppHome::path() + QStringLiteral("/data/cloudusers/") + name;
    return {};
}

void showOpenFailure()
{
    // Not exec(): the box must not hold whatever the GUI thread was doing when it came.
    auto* box = new QMessageBox(
        QMessageBox::Critical, CSqlLogManager::tr("Cannot open database"),
        CSqlLogManager::tr("Unable to establish a database connection.\nThis example needs SQLite "
                           "support. Please read the Qt SQL driver documentation for information "
                           "how to build it.\n\nClick Cancel to exit."),
        QMessageBox::Cancel);
    box->setAttribute(Qt::WA_DeleteOnClose);
    g_failureBox = box;
    box->open();
}

// Null for a log type without a table, which callers take as nothing to read. The star makes
// readRow's column positions follow the order in the create statements, so a new column belongs at
// the end.
const char* selectOf(int logType)
{
    if (logType == 0)
        return "select * from operateLogInfo ";
    if (logType == 1)
        return "select * from alarmLogInfo ";
    return nullptr;
}

// One stored row as the log page reads it: the columns by position, Info in the local code page.
OVK_LogInfo readRow(const QSqlQuery& query, QDateTime* time)
{
    OVK_LogInfo row;
    row.rowId = query.value(0).toInt();
    *time = query.value(1).toDateTime();
    CSqlLogManager::setRowTime(row, *time);
    row.DeviceID = query.value(2).toInt();
    row.ChannelID = query.value(3).toInt();
    row.LogType = query.value(4).toInt();
    row.SubLogType = query.value(5).toInt();
    const QByteArray info = query.value(7).toString().toLocal8Bit();
    // The last byte stays NUL: readers take the field as a C string.
    std::memcpy(row.Info, info.constData(), size_t(qMin(info.size(), qsizetype(63))));
    row.Status = query.value(8).toInt();
    return row;
}

// Both ends of the period count as inside. Sub type 0 means no filter, so alarm filters are
// shifted by one to keep stored sub type 0 reachable: for logType 1, subType 1 finds rows stored
// with 0 and subType 4 those with 3. Operation sub types are compared as they are.
bool matches(const OVK_LogInfo& row, const QDateTime& time, const QDateTime& begin,
             const QDateTime& end, int logType, int subType)
{
    if (begin > time || time > end || row.LogType != logType)
        return false;
    if (subType == 0)
        return true;
    return row.SubLogType == (logType == 1 ? subType - 1 : subType);
}

// Binds the row as its table stores it; a failed insert drops the row.
void insertRow(QSqlQuery& insert, const OVK_LogInfo& row)
{
    // The two kinds keep different fields: an operation stores its Info text and status 0, an
    // alarm stores an empty Info and its own status.
    const bool operation = row.LogType == 0;
    insert.bindValue(QStringLiteral(":time"), QDateTime(QDate(row.year, row.month, row.day),
                                                        QTime(row.hour, row.minute, row.second)));
    insert.bindValue(QStringLiteral(":DeviceID"), row.DeviceID);
    insert.bindValue(QStringLiteral(":ChannelID"), row.ChannelID);
    insert.bindValue(QStringLiteral(":LogType"), row.LogType);
    insert.bindValue(QStringLiteral(":SubLogType"), row.SubLogType);
    const QString info =
        operation ? QString::fromLocal8Bit(row.Info, int(qstrnlen(row.Info, sizeof row.Info)))
                  : QStringLiteral("");
    insert.bindValue(QStringLiteral(":Info"), info);
    insert.bindValue(QStringLiteral(":Status"), operation ? 0 : row.Status);
    (void)insert.exec();
}

} // namespace

CSqlLogManager::CSqlLogManager()
{
    // Lets the row travel as a signal argument through queued connections, which copy it by its
    // registered type.
    qRegisterMetaType<OVK_LogInfo>("OVK_LogInfo");
}

CSqlLogManager* CSqlLogManager::instance()
{
    CSqlLogManager* store = g_store.load(std::memory_order_acquire);
    if (store)
        return store;
    std::lock_guard lock(g_storeMutex);
    // Looked up again under the lock, as another thread may have created the store while this one
    // waited.
    store = g_store.load(std::memory_order_acquire);
    if (!store) {
        store = new CSqlLogManager;
        store->start();
        // Published last, with release order matching the acquire above, so a thread that takes
        // the path without the lock sees a fully built store whose writer has been started.
        g_store.store(store, std::memory_order_release);
    }
    return store;
}

// Creates no store if there is none. The stopped store stays published, so a late addLog gets -1
// and does not start a new writer.
void CSqlLogManager::shutdown()
{
    if (CSqlLogManager* store = g_store.load(std::memory_order_acquire))
        store->stopWriter();
}

// Belongs on the GUI thread, since it delivers the pending request for the message box and deletes
// the box. The writer is stopped first because destroying a running QThread aborts the program.
void CSqlLogManager::resetForTest()
{
    std::lock_guard lock(g_storeMutex);
    CSqlLogManager* store = g_store.exchange(nullptr);
    if (store) {
        store->stopWriter();
        delete store;
    }
    // A box the failed open has asked for but not yet shown goes with the store.
    QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
    delete g_failureBox.data();
}

// Waits for an observer call in progress, so the old observer is no longer running once this
// returns. An empty function switches observing off.
void CSqlLogManager::setRowObserver(std::function<void(const OVK_LogInfo&)> observer)
{
    std::lock_guard lock(g_observerMutex);
    g_observer = std::move(observer);
}

// Milliseconds are dropped. An invalid time gives 0 in the date fields and -1 in the clock fields.
void CSqlLogManager::setRowTime(OVK_LogInfo& row, const QDateTime& time)
{
    const QDate date = time.date();
    const QTime clock = time.time();
    row.year = date.year();
    row.month = date.month();
    row.day = date.day();
    row.hour = clock.hour();
    row.minute = clock.minute();
    row.second = clock.second();
}

int CSqlLogManager::addLog(OVK_LogInfo row)
{
    {
        // Comes before the checks below, so the observer also sees rows that are then refused.
        std::lock_guard lock(g_observerMutex);
        if (g_observer)
            g_observer(row);
    }
    // Rows that come while the open is still being decided wait for it in the queue.
    if (m_openState.load() == OpenFailed)
        return -1;
    std::lock_guard lock(m_mutex);
    // Tested under the same lock as the writer's own check before it ends: a row is either queued
    // while the writer will still look, or refused.
    if (m_stop)
        return -1;
    m_queue.append(row);
    m_wake.notify_one();
    return 1;
}

void CSqlLogManager::setSavingDays(int days)
{
    m_savingDays = days;
}

int CSqlLogManager::savingDays() const
{
    return m_savingDays;
}

void CSqlLogManager::setRowsPerTransaction(int rows)
{
    // A batch size of 0 would take nothing off the queue, and the writer would spin without ever
    // emptying it.
    m_rowsPerTransaction = qMax(rows, 1);
}

// The writer thread's whole life. After a failed open the loop still runs, emptying the queue of
// rows accepted while the open was pending, until stopWriter ends it.
void CSqlLogManager::run()
{
    if (m_openState.load() != Opened)
        openDatabase();
    for (;;) {
        if (m_openState.load() == Opened)
            purgeOldLogs();
        QList<OVK_LogInfo> rows;
        {
            std::unique_lock lock(m_mutex);
            if (m_queue.isEmpty()) {
                // The queue is drained before the writer stops, so the rows of the last
                // moments (the logout) reach the file.
                if (m_stop)
                    break;
                // No condition is passed: a timeout, a new row, a stop or a spurious wake all go
                // round the loop, which looks at the queue and m_stop afresh.
                m_wake.wait_for(lock, std::chrono::milliseconds(kIdleMs));
                continue;
            }
            // With the default of 1000, a backlog of 2500 rows goes out as 1000, 1000 and 500.
            const qsizetype count = qMin(m_queue.size(), qsizetype(m_rowsPerTransaction.load()));
            rows = m_queue.first(count);
            m_queue.remove(0, count);
        }
        // Outside the lock, so addLog does not wait for the disk.
        writeRows(rows);
    }
    if (m_db.isOpen())
        m_db.close();
    // The member handle has to be let go before removeDatabase, which otherwise warns that the
    // connection is still in use.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QLatin1String(kWriterConnection));
    // The writer's last release of the lock, which stopWriter takes after wait(): QThread's own
    // hand-over is a lock the thread checker cannot see.
    std::lock_guard lock(m_mutex);
}

// The user is asked for once, so the file stays that of the user logged in when the writer
// started. run() ignores the return value; m_openState carries the result.
int CSqlLogManager::openDatabase()
{
    OVK_UserInfo user;
    CGlobalLogic::instance()->getLoginedUser(&user);
    const QString folder = logFolder(user);
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QLatin1String(kWriterConnection));
    if (!folder.isEmpty()) {
        m_fileName = folder + QStringLiteral("/logs.db");
        m_db.setDatabaseName(m_fileName);
    }
    if (folder.isEmpty() || !m_db.open()) {
        m_openState = OpenFailed;
        // Queued to the application object because this is the writer thread and widgets may be
        // touched only on the GUI thread.
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, &showOpenFailure, Qt::QueuedConnection);
        return -2;
    }
    // On an existing file the create statements fail and leave the tables as they are, which is
    // why their results are ignored.
    QSqlQuery create(m_db);
    // Readers (the log page) then never hold the writer up, and a commit syncs one file. Each
    // committed batch is synced, so it outlives a power cut as well as a kill.
    (void)create.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    (void)create.exec(QStringLiteral("PRAGMA synchronous=FULL"));
    (void)create.exec(QLatin1String(kCreateOperate));
    (void)create.exec(QLatin1String(kCreateAlarm));
    // Set last: a reader that sees Opened may rely on m_fileName and on the tables having been set
    // up.
    m_openState = Opened;
    return 1;
}

// Age is measured between a table's first and last rows, not against the clock. With 30 days kept,
// a first row of 1 March and a last of 10 April span 40 days; the cutoff is 1 March plus 10, so
// rows before 11 March go, at the first row's time of day. A last row older than the first gives a
// negative span and removes nothing.
void CSqlLogManager::purgeOldLogs()
{
    const int kept = m_savingDays;
    // An empty table or a failed read gives an invalid time, and the table is then skipped.
    const auto timeOf = [this](const char* select) {
        QSqlQuery row(m_db);
        row.setForwardOnly(true);
        return row.exec(QLatin1String(select)) && row.next() ? row.value(0).toDateTime()
                                                             : QDateTime();
    };
    for (const PurgedTable& table : kPurged) {
        const QDateTime first = timeOf(table.first);
        if (!first.isValid())
            continue;
        const QDateTime last = timeOf(table.last);
        const qint64 span = first.daysTo(last);
        if (span <= kept)
            continue;
        QSqlQuery remove(m_db);
        remove.prepare(QLatin1String(table.remove));
        remove.bindValue(QStringLiteral(":time"), first.addDays(span - kept));
        const bool removed = remove.exec();
        qDebug() << "client log purge" << table.remove << removed;
    }
}

void CSqlLogManager::writeRows(const QList<OVK_LogInfo>& rows)
{
    // If no transaction can be started the inserts still run, each committing by itself. A failed
    // commit rolls back the whole batch, whose rows have already left the queue.
    const bool inTransaction = m_db.transaction();
    QSqlQuery operations(m_db);
    operations.prepare(QLatin1String(kInsertOperate));
    QSqlQuery alarms(m_db);
    alarms.prepare(QLatin1String(kInsertAlarm));
    for (const OVK_LogInfo& row : rows) {
        // Rows of other log types are passed over, although addLog accepted them.
        if (row.LogType == 0 || row.LogType == 1)
            insertRow(row.LogType == 0 ? operations : alarms, row);
    }
    if (inTransaction && !m_db.commit())
        m_db.rollback();
}

void CSqlLogManager::stopWriter()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        m_wake.notify_all();
    }
    // Called without the lock, which the writer needs in order to finish.
    wait();
    {
        // Orders what the writer did before whatever follows, its deletion included.
        std::lock_guard lock(m_mutex);
    }
    // The connection belongs to the thread that ran the queries, so the store should be stopped
    // from that thread.
    if (QSqlDatabase::contains(QLatin1String(kReaderConnection))) {
        QSqlDatabase::database(QLatin1String(kReaderConnection), false).close();
        QSqlDatabase::removeDatabase(QLatin1String(kReaderConnection));
    }
}

QSqlDatabase CSqlLogManager::readerDatabase()
{
    if (m_openState.load() != Opened)
        return {};
    const QString name = QLatin1String(kReaderConnection);
    if (!QSqlDatabase::contains(name)) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(m_fileName);
        (void)db.open();
    }
    // False returns the connection as it stands without trying to open it; callers test isOpen().
    return QSqlDatabase::database(name, false);
}

// Keeps the first and last id shown on each page, so that queryLogs knows where to resume. If page
// 0 showed ids 1 to 20, going next copies 1 and 20 into page 1, and queryLogs skips up to 20 and
// overwrites them with, say, 21 and 40. Going back zeroes page 1 and finds 1 and 20 again. A
// change of log type starts at page 0 whatever the direction; zero ids then exclude no row, as ids
// start at 1.
void CSqlLogManager::movePage(int logType, int direction)
{
    const auto clear = [this] {
        m_pageIndex = 0;
        std::memset(m_pageFirstIds, 0, sizeof m_pageFirstIds);
        std::memset(m_pageLastIds, 0, sizeof m_pageLastIds);
    };
    if (logType != m_lastLogType) {
        m_lastLogType = logType;
        clear();
        return;
    }
    if (direction == 0) {
        clear();
    } else if (direction == 2 && m_pageIndex + 1 < kPages) {
        ++m_pageIndex;
        m_pageFirstIds[m_pageIndex] = m_pageFirstIds[m_pageIndex - 1];
        m_pageLastIds[m_pageIndex] = m_pageLastIds[m_pageIndex - 1];
    } else if (direction == 1 && m_pageIndex > 0) {
        m_pageFirstIds[m_pageIndex] = 0;
        m_pageLastIds[m_pageIndex] = 0;
        --m_pageIndex;
    }
}

void CSqlLogManager::queryLogs(int pageSize, const QDateTime& begin, const QDateTime& end,
                               int logType, int subType, int, int direction)
{
    movePage(logType, direction);
    int& firstId = m_pageFirstIds[m_pageIndex];
    int& lastId = m_pageLastIds[m_pageIndex];
    // Copies, because firstId and lastId refer to the page's entry, which changes as rows go out.
    const int shownAfter = lastId;
    const int shownFrom = firstId;
    int emitted = 0;
    const char* select = selectOf(logType);
    QSqlDatabase db = readerDatabase();
    if (select && db.isOpen()) {
        QSqlQuery rows(db);
        rows.setForwardOnly(true);
        (void)rows.exec(QLatin1String(select));
        while (emitted < pageSize && rows.next()) {
            const int id = rows.value(0).toInt();
            if ((direction == 2 && id <= shownAfter) || (direction == 1 && id < shownFrom))
                continue;
            QDateTime time;
            const OVK_LogInfo row = readRow(rows, &time);
            if (!matches(row, time, begin, end, logType, subType))
                continue;
            if (emitted == 0)
                firstId = id;
            lastId = id;
            ++emitted;
            emit queryLogInfoResult(row);
        }
    }
    // Sent even when nothing could be read, so the listener gets its end of page. Without a sub
    // type filter the count is pageSize, however many rows went out.
    emit getQueryLogInfoNumResult(m_pageIndex, subType != 0 ? emitted : pageSize, firstId, lastId);
}

void CSqlLogManager::exportLogs(const QDateTime& begin, const QDateTime& end, int logType,
                                int subType, int)
{
    const char* select = selectOf(logType);
    QSqlDatabase db = readerDatabase();
    if (select && db.isOpen()) {
        QSqlQuery rows(db);
        rows.setForwardOnly(true);
        // The start signal depends on the select succeeding, but the close signal below does not,
        // so a listener must accept a close without a start. Positions count matching rows from 1.
        if (rows.exec(QLatin1String(select))) {
            emit emitCreateExcel();
            int position = 0;
            while (rows.next()) {
                QDateTime time;
                const OVK_LogInfo row = readRow(rows, &time);
                if (matches(row, time, begin, end, logType, subType))
                    emit emitGetBackupLogInfo(row, ++position);
            }
        }
    }
    emit emitCloseExcel();
}
