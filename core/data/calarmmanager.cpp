/*
 * Keeps the alarm settings of device channels in the Alarm table, one row per alarm kind, in step
 * with the settings store in memory. A save goes to the store first, whose answer decides whether
 * rows must be inserted, and then updates the rows with the new values. load takes the opposite
 * way and fills the store from the table. Both hold the same mutex, so the store and the table see
 * changes in the same order.
 */
#include "calarmmanager.h"

#include "csqlstore.h"
#include "cuserdatafolder.h"

namespace {

// The two statements bind in different orders: the insert takes device, channel and kind first,
// the update takes them last for its WHERE clause. The value lists in insert and update must
// follow this.
const QString kInsertRow =
    QStringLiteral("INSERT INTO Alarm (DevID, Channel, Type,Enable,Sound,SoundFile,MaxWnd) "
                   "VALUES(?,?,?,?,?,?, ?)");
const QString kUpdateRow = QStringLiteral("UPDATE Alarm SET Enable=?,Sound=?,SoundFile=?,MaxWnd=? "
                                          "WHERE DevID=? AND Channel=? AND Type=?");

// load reads the columns by position, so their order here is fixed: ID is 0, DevID 1, Channel 2
// and so on up to MaxWnd at 7.
void createAlarmTables(QSqlDatabase& db)
{
    CSqlStore::exec(db, QStringLiteral("CREATE TABLE Alarm (ID INTEGER PRIMARY KEY "
                                       "AUTOINCREMENT,DevID INTEGER NOT NULL,Channel INTEGER NOT "
                                       "NULL,Type INTEGER NOT NULL,Enable INTEGER NOT NULL,Sound "
                                       "INTEGER NOT NULL,SoundFile VARCHAR(256) NOT NULL,MaxWnd "
                                       "INTEGER NOT NULL)"));
}

// The sound file as a text, empty rather than null: the column is NOT NULL.
QVariant soundFileValue(const std::string& file)
{
    const QString text = QString::fromLocal8Bit(file.data(), qsizetype(file.size()));
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}

} // namespace

// The manager is never deleted, so code that still runs while the program exits can use it.
CAlarmManager& CAlarmManager::instance()
{
    static CAlarmManager* manager = new CAlarmManager;
    return *manager;
}

CAlarmManager::CAlarmManager()
    : m_sql(std::make_unique<CSqlStore>(
          QStringLiteral("alarmSetting"), [] { return CUserDataFolder::fileIn(kFileName); },
          createAlarmTables))
{}

CAlarmManager::~CAlarmManager() = default;

void CAlarmManager::save(int deviceId, int channel, const OVK_AlarmSettings& settings,
                         CAlarmSettingsStore& store)
{
    std::lock_guard writes(m_writes);
    // An UPDATE that matches no row changes nothing and is no error, so a channel without rows
    // first gets a full set built from its device and channel alone. The update below then puts in
    // the caller's values.
    if (store.apply(deviceId, channel, settings))
        insert(CChannelAlarmSetting(deviceId, channel));
    // The update takes its row keys from the record, so a copy gets the device and channel of the
    // arguments, whatever the caller's record names.
    OVK_AlarmSettings stored = settings;
    stored.DevID = deviceId;
    stored.Channel = channel;
    update(stored);
}

bool CAlarmManager::insert(const OVK_AlarmSettings& settings)
{
    return m_sql->run([&](QSqlDatabase& db) {
        bool ok = true;
        for (int kind = 0; kind < OVK_ALARM_KIND_COUNT; ++kind) {
            const OVK_AlarmEntry& e = settings.Entries[kind];
            // The loop index is stored as Type. A row that fails makes the result false, but the
            // remaining kinds are still tried.
            ok &= CSqlStore::exec(db, kInsertRow,
                                  {settings.DevID, settings.Channel, kind, int(e.Enable),
                                   int(e.Sound), soundFileValue(e.SoundFile), int(e.MaxWnd)})
                      .ok;
        }
        return ok;
    });
}

bool CAlarmManager::update(const OVK_AlarmSettings& settings)
{
    return m_sql->run([&](QSqlDatabase& db) {
        bool ok = true;
        for (int kind = 0; kind < OVK_ALARM_KIND_COUNT; ++kind) {
            const OVK_AlarmEntry& e = settings.Entries[kind];
            ok &= CSqlStore::exec(db, kUpdateRow,
                                  {int(e.Enable), int(e.Sound), soundFileValue(e.SoundFile),
                                   int(e.MaxWnd), settings.DevID, settings.Channel, kind})
                      .ok;
        }
        return ok;
    });
}

bool CAlarmManager::load(CAlarmSettingsStore& store)
{
    std::lock_guard writes(m_writes);
    const CSqlResult result = m_sql->exec(QStringLiteral("SELECT * FROM Alarm"));
    // A failed read leaves the store as it was; an empty table is a success that loads nothing.
    if (!result.ok)
        return false;
    for (const QVariantList& row : result.rows) {
        // Column 0, the row's own ID, is skipped. Flags count as set for any value but 0, and the
        // sound file goes back to the local 8-bit encoding from which soundFileValue made the
        // text.
        store.loadRow(row.value(1).toInt(), row.value(2).toInt(), row.value(3).toInt(),
                      row.value(4).toInt() != 0, row.value(5).toInt() != 0,
                      row.value(6).toString().toLocal8Bit().toStdString(),
                      row.value(7).toInt() != 0);
    }
    return true;
}
