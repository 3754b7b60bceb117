/*
 * Keeps the index of recording files and the window plans in one SQLite file, reached through
 * CSqlStore. Recordings are added with a disk key derived from their path; queries return
 * overlapping ones whose file exists, and the clean-up picks the lowest IDs on the configured
 * disks, deleting each file before its row. Plans live both in the settings store's map and in the
 * Plan table. Saving and loading them take m_planWrites first, then the settings lock for the map,
 * and a plan's own lock last.
 */
#include "cstoragemanager.h"

#include "csqlstore.h"
#include "cuserdatafolder.h"
#include "fixedtext.h"
#include "pathutils.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <set>

namespace {

const QString kInsertRecord = QStringLiteral(
    "INSERT INTO ManualRecord "
    "(Wnd,DevID,Channel,Date,StartTime,EndTime,Type,FileSize,FileDriver,FilePath,Provider)"
    "VALUES(?,?,?,?,?,?,?,?,?,?,?)");
// Two ranges overlap when each starts no later than the other ends, so the first time bound is the
// end of the query range and the second its beginning.
const QString kSelectRecords = QStringLiteral(
    "SELECT * FROM ManualRecord WHERE DevID==? AND Channel== ? AND StartTime<=? AND EndTime>=?");
const QString kDeleteRecord = QStringLiteral("DELETE From ManualRecord WHERE FilePath=?");
const QString kInsertPlan =
    QStringLiteral("INSERT INTO Plan (Wnd,Enable,DaysOfWeek,Begin,End)VALUES(?,?,?,?,?)");
const QString kUpdatePlan =
    QStringLiteral("UPDATE Plan SET Enable=?,DaysOfWeek=?,Begin=?,End=? WHERE Wnd=?");

// No IF NOT EXISTS: on a file that already has the tables both statements fail, and their results
// are dropped.
void createStorageTables(QSqlDatabase& db)
{
    CSqlStore::exec(db,
                    QStringLiteral("CREATE TABLE %1 (ID INTEGER PRIMARY KEY AUTOINCREMENT,Wnd "
                                   "INTEGER NOT NULL,DevID INTEGER NOT NULL, Channel INTEGER NOT "
                                   "NULL, Date INTEGER NOT NULL,StartTime INTEGER NOT NULL, "
                                   "EndTime INTEGER NOT NULL, Type INTEGER NOT NULL, FileSize "
                                   "INTEGER NOT NULL, FileDriver VARCHAR(256) NOT NULL,FilePath "
                                   "VARCHAR(256) NOT NULL,Provider INTEGER NOT NULL)")
                        .arg(QStringLiteral("ManualRecord")));
    CSqlStore::exec(db, QStringLiteral("CREATE TABLE Plan (Wnd INTEGER PRIMARY KEY "
                                       "AUTOINCREMENT,Enable INTEGER NOT NULL,DaysOfWeek INTEGER "
                                       "NOT NULL, Begin INTEGER NOT NULL, End INTEGER NOT NULL) "));
}

// Texts go in as texts even when empty: the columns are NOT NULL.
QVariant storageText(const QString& text)
{
    // A null QString would be bound as SQL NULL and the row refused; an empty but non-null one
    // passes.
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}

// A row of "SELECT * FROM ManualRecord"; ID, Date and FileDriver are not needed.
CLocalRecordRow rowFromColumns(const QVariantList& columns)
{
    // The indexes depend on the column order in createStorageTables: ID is 0, Date 4 and
    // FileDriver 9. A change to that table must be followed here.
    CLocalRecordRow row;
    row.window = uint8_t(columns.value(1).toInt());
    row.deviceId = columns.value(2).toInt();
    row.channel = uint8_t(columns.value(3).toInt());
    row.start = columns.value(5).toInt();
    row.end = columns.value(6).toInt();
    row.type = uint8_t(columns.value(7).toInt());
    row.sizeKB = columns.value(8).toInt();
    const QByteArray path = columns.value(10).toString().toUtf8();
    // Copies at most 255 bytes; the array starts zeroed, so the text stays terminated even when a
    // longer path is cut.
    std::memcpy(row.path, path.constData(), std::min(size_t(path.size()), sizeof row.path - 1));
    row.provider = columns.value(11).toInt();
    return row;
}

QString pathOf(const CLocalRecordRow& row)
{
    return QString::fromUtf8(fixedtext::bytes(row.path));
}

// The disk text of a record disk as the rows name it. A disk that is not mounted now keeps its
// own path, so that it matches the rows written while it was mounted there.
QString diskKey(const std::string& disk)
{
    const QString text = QString::fromLocal8Bit(disk.data(), qsizetype(disk.size()));
    // The existence test applies to absolute paths only. For a missing "/mnt/rec/" the key is
    // "/mnt/rec", as cleanPath drops the trailing slash.
    if (text.startsWith(QLatin1Char('/')) && !QFileInfo::exists(text))
        return QDir::cleanPath(text);
    // The same function gives addRecordFile() its FileDriver value, so the two texts can be
    // compared for equality.
    return driveOfPath(text);
}

} // namespace

CStorageManager& CStorageManager::instance()
{
    static CStorageManager* store = new CStorageManager;
    return *store;
}

CStorageManager::CStorageManager()
    : m_sql(std::make_unique<CSqlStore>(
          QStringLiteral("storage"), [] { return CUserDataFolder::fileIn(kFileName); },
          createStorageTables))
{}

CStorageManager::~CStorageManager() = default;

bool CStorageManager::addRecordFile(const CLocalRecordRow& row)
{
    const QString path = pathOf(row);
    // The day is taken in local time, though start counts from the UTC epoch; 5 March 2024 is
    // stored as 20240305.
    const QDate day = QDateTime::fromSecsSinceEpoch(row.start).date();
    const int date = day.year() * 10000 + day.month() * 100 + day.day();
    // The values must stay in the column order of kInsertRecord, since the placeholders are filled
    // by position.
    return m_sql
        ->exec(kInsertRecord, {int(row.window), row.deviceId, int(row.channel), date, row.start,
                               row.end, int(row.type), row.sizeKB, storageText(driveOfPath(path)),
                               storageText(path), row.provider})
        .ok;
}

int CStorageManager::queryRecords(int deviceId, int channel, int64_t begin, int64_t end,
                                  QList<CLocalRecordRow>& rows)
{
    rows.clear();
    // end is bound before begin to fit the overlap test. Both bounds are inclusive: for 1000 to
    // 2000, a recording of 900 to 1000 is found and one starting at 2001 is not.
    const CSqlResult result =
        m_sql->exec(kSelectRecords, {deviceId, channel, qlonglong(end), qlonglong(begin)});
    for (const QVariantList& columns : result.rows) {
        const CLocalRecordRow row = rowFromColumns(columns);
        // Rows whose file is gone are left out of the answer but stay in the table.
        if (QFile::exists(pathOf(row)))
            rows.append(row);
    }
    return int(rows.size());
}

int CStorageManager::selectOldestFiles(QList<CLocalRecordRow>& rows,
                                       const std::list<std::string>& disks)
{
    // Only placeholders are joined into the statement; the disk texts travel as bound values. Two
    // disks give "Where FileDriver = ? or FileDriver = ?", and no disks leave the filter empty,
    // which selects from the whole table.
    QString filter;
    QVariantList values;
    for (const std::string& disk : disks) {
        filter += filter.isEmpty() ? QStringLiteral("Where FileDriver = ?")
                                   : QStringLiteral(" or FileDriver = ?");
        values.append(storageText(diskKey(disk)));
    }
    // IDs grow with each insert, so the oldest here means indexed first, not the smallest
    // StartTime.
    const CSqlResult result = m_sql->exec(QStringLiteral("select * from ManualRecord ") + filter +
                                              QStringLiteral(" order by ID limit 0,10"),
                                          values);
    // Appends without clearing, unlike queryRecords(), so the returned count includes rows the
    // caller already had in the list.
    for (const QVariantList& columns : result.rows)
        rows.append(rowFromColumns(columns));
    return int(rows.size());
}

bool CStorageManager::removeRecordFile(const QString& path)
{
    // Matches by path, so every row that names this file goes.
    m_sql->exec(kDeleteRecord, {storageText(path)});
    return true;
}

void CStorageManager::deleteOldestFiles()
{
    QList<CLocalRecordRow> rows;
    if (selectOldestFiles(rows, CRecordSettingsStore::instance().disks()) == 0)
        return;
    for (int i = 0; i < std::min(int(rows.size()), kOldestBatch); ++i) {
        const QString path = pathOf(rows[i]);
        // The row goes only when the file is already missing or has just been deleted; the order
        // of the test keeps remove() from being called on a missing file.
        if (!QFile::exists(path) || QFile::remove(path))
            removeRecordFile(path);
    }
}

bool CStorageManager::insertPlan(const OVK_RecordPlan& plan)
{
    // Wnd is the primary key, so this fails for a window that already has a row; savePlan() relies
    // on that to choose the update.
    return m_sql
        ->exec(kInsertPlan,
               {plan.Wnd, int(plan.Enable), int(plan.DaysOfWeek), plan.Begin, plan.End})
        .ok;
}

bool CStorageManager::updatePlan(const OVK_RecordPlan& plan)
{
    // Also succeeds when no row has this Wnd, since an UPDATE that matches nothing is no error in
    // SQLite.
    return m_sql
        ->exec(kUpdatePlan,
               {int(plan.Enable), int(plan.DaysOfWeek), plan.Begin, plan.End, plan.Wnd})
        .ok;
}

void CStorageManager::savePlan(const OVK_RecordPlan& plan, CRecordSettingsStore& store)
{
    // Held from the map change to the row write. Otherwise two savers of one window could update
    // the map in one order and the table in the other.
    std::lock_guard writes(m_planWrites);
    CRecordPlan* target;
    {
        // Covers just the lookup and insertion; it is released before the statements, which wait
        // for the store thread.
        std::lock_guard lock(store.mutex());
        std::unique_ptr<CRecordPlan>& entry = store.plansLocked()[plan.Wnd];
        if (!entry)
            entry = std::make_unique<CRecordPlan>(plan);
        // Plans are never removed, so the entry outlives the lock.
        target = entry.get();
    }
    // Needed for an entry that existed already; for a new one it writes the same values again.
    target->update(plan);
    // The row is the account's own: a plan in memory since another account's load has none in
    // this account's file yet, so a window without a row gets one.
    if (!insertPlan(plan))
        updatePlan(plan);
}

void CStorageManager::loadPlans(CRecordSettingsStore& store)
{
    std::lock_guard writes(m_planWrites);
    // Read before the settings lock is taken, so that other users of the settings do not wait for
    // the database.
    const CSqlResult result = m_sql->exec(QStringLiteral("SELECT * FROM Plan"));
    // On a failed read the plans in memory stay as they are, instead of all being reset as
    // unplanned below.
    if (!result.ok)
        return;
    std::lock_guard lock(store.mutex());
    CRecordSettingsStore::PlanMap& plans = store.plansLocked();
    std::set<int> loaded;
    for (const QVariantList& columns : result.rows) {
        const int window = columns.value(0).toInt();
        std::unique_ptr<CRecordPlan>& plan = plans[window];
        // An existing object is reused, not replaced, because savePlan() may use its pointer
        // outside the settings lock.
        if (!plan)
            plan = std::make_unique<CRecordPlan>(window);
        // Column 2, DaysOfWeek, is skipped, as setStored() sets every day itself.
        plan->setStored(columns.value(1).toInt() != 0, columns.value(3).toInt(),
                        columns.value(4).toInt());
        loaded.insert(window);
    }
    // A plan another account set stays in memory, as plans do, but is this account's as a window
    // it never planned: off, over the whole day.
    for (auto& [window, plan] : plans) {
        if (loaded.count(window))
            continue;
        OVK_RecordPlan unplanned;
        // update() overwrites the whole plan, so the window number has to be put into the fresh
        // record first.
        unplanned.Wnd = window;
        plan->update(unplanned);
    }
}
