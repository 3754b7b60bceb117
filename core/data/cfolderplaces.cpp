/*
 * Rewrites paths stored in a user folder's settings file and SQLite stores so that they follow the
 * folder to its new place. carry() picks the way by file name: settings are walked key by key,
 * stores column by column after kPlaceColumns. Both ways hand each text to followed(), which alone
 * decides whether it lies in the old folder and what it becomes. A new store column needs only a
 * row in kPlaceColumns, which isStoreEntry() reads too.
 */
#include "cfolderplaces.h"

#include "calarmmanager.h"
#include "clibraryconfig.h"
#include "csqlstore.h"
#include "cstoragemanager.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

// A column of an SQLite store whose texts may name places.
struct PlaceColumn
{
    const char* file;
    const char* table;
    const char* column;
};

// The record disk of a row is a mount root, which may lie inside the folder as well.
constexpr PlaceColumn kPlaceColumns[] = {
    {CStorageManager::kFileName, "ManualRecord", "FilePath"},
    {CStorageManager::kFileName, "ManualRecord", "FileDriver"},
    {CAlarmManager::kFileName, "Alarm", "SoundFile"},
};

// The suffixes SQLite adds to a database's name for its rollback journal, write-ahead log and
// shared memory.
constexpr const char* kSideSuffixes[] = {"-journal", "-wal", "-shm"};

bool isSqlStore(const QString& name)
{
    for (const PlaceColumn& place : kPlaceColumns)
        if (name == QLatin1String(place.file))
            return true;
    return false;
}

bool carrySettings(const QString& file, const QString& from, const QString& to)
{
    QSettings settings(file, QSettings::IniFormat);
    // A file the settings class cannot parse would lose what it skipped when written back.
    if (settings.status() != QSettings::NoError)
        return false;
    for (const QString& key : settings.allKeys()) {
        const QVariant value = settings.value(key);
        // Lists and single texts are handled apart so that each keeps its type. QSettings reads a
        // list of one text back from an INI file as a plain string, so a single record disk takes
        // the second branch.
        if (value.typeId() == QMetaType::QStringList) {
            QStringList texts = value.toStringList();
            bool changed = false;
            for (QString& text : texts) {
                if (const std::optional<QString> moved = CFolderPlaces::followed(text, from, to)) {
                    text = *moved;
                    changed = true;
                }
            }
            if (changed)
                settings.setValue(key, texts);
        } else if (value.typeId() == QMetaType::QString) {
            if (const std::optional<QString> moved =
                    CFolderPlaces::followed(value.toString(), from, to))
                settings.setValue(key, *moved);
        }
    }
    // Writes now, so that a failure shows in status(); left to the destructor, it would go
    // unnoticed.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

bool carryColumn(QSqlDatabase& db, const PlaceColumn& place, const QString& from, const QString& to)
{
    const CSqlResult tables = CSqlStore::exec(
        db, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name=?"),
        {QLatin1String(place.table)});
    if (!tables.ok)
        return false;
    // A store that never made the table names no place there.
    if (tables.rows.isEmpty())
        return true;
    // SQL cannot bind table and column names, so they are put into the text, from the constant
    // table only; paths and row ids are bound. rowid finds the row again without knowing the
    // table's own key.
    const CSqlResult rows =
        CSqlStore::exec(db, QStringLiteral("SELECT rowid, %1 FROM %2")
                                .arg(QLatin1String(place.column), QLatin1String(place.table)));
    if (!rows.ok)
        return false;
    const QString update = QStringLiteral("UPDATE %1 SET %2=? WHERE rowid=?")
                               .arg(QLatin1String(place.table), QLatin1String(place.column));
    for (const QVariantList& row : rows.rows) {
        // A NULL or a number names no place and stays untouched.
        if (row.value(1).typeId() != QMetaType::QString)
            continue;
        if (const std::optional<QString> moved =
                CFolderPlaces::followed(row.value(1).toString(), from, to)) {
            if (!CSqlStore::exec(db, update, {*moved, row.value(0)}).ok)
                return false;
        }
    }
    return true;
}

bool carryRows(const QString& file, const QString& from, const QString& to)
{
    CSqlStore store(
        QStringLiteral("places"), [file] { return file; }, [](QSqlDatabase&) {});
    return store.run([&](QSqlDatabase& db) {
        // One transaction spans all columns of the file. The record index has two, and a failure
        // in the second also takes back the first, so a row's path and its disk cannot part ways.
        if (!db.isOpen() || !db.transaction())
            return false;
        const QString name = QFileInfo(file).fileName();
        for (const PlaceColumn& place : kPlaceColumns) {
            if (name == QLatin1String(place.file) && !carryColumn(db, place, from, to)) {
                db.rollback();
                return false;
            }
        }
        return db.commit();
    });
}

} // namespace

bool CFolderPlaces::isStoreEntry(const QString& entry)
{
    if (entry == QLatin1String(CLibraryConfig::kFileName) || isSqlStore(entry))
        return true;
    // Example: "storage.db-wal" loses the four characters of "-wal" and leaves "storage.db", which
    // is a store, so the side file counts as well.
    for (const char* suffix : kSideSuffixes) {
        if (entry.endsWith(QLatin1String(suffix)) &&
            isSqlStore(entry.chopped(qsizetype(qstrlen(suffix)))))
            return true;
    }
    return false;
}

bool CFolderPlaces::carry(const QString& file, const QString& oldFolder, const QString& newFolder)
{
    const QString name = QFileInfo(file).fileName();
    // Cleaning drops a trailing slash, which followed() relies on when it compares and cuts by
    // length.
    const QString from = QDir::cleanPath(oldFolder);
    const QString to = QDir::cleanPath(newFolder);
    if (name == QLatin1String(CLibraryConfig::kFileName))
        return carrySettings(file, from, to);
    if (isSqlStore(name))
        return carryRows(file, from, to);
    // Any other file has nothing to carry, which counts as success.
    return true;
}

std::optional<QString> CFolderPlaces::followed(const QString& text, const QString& oldFolder,
                                               const QString& newFolder)
{
    if (text.isEmpty())
        return std::nullopt;
    // Where the text leads decides; ".." may lead out of the folder.
    const QString cleaned = QDir::cleanPath(text);
    // The added slash keeps out neighbours that share a beginning: with the old folder /u/a, the
    // text /u/ab/x does not match, while /u/a and /u/a/x do.
    if (cleaned != oldFolder && !cleaned.startsWith(oldFolder + QLatin1Char('/')))
        return std::nullopt;
    // Example: /u/a/tmp/../rec/ moving from /u/a to /v/b is cleaned to /u/a/rec, the rest /rec
    // gives /v/b/rec, and the lost trailing slash is put back below: /v/b/rec/.
    QString moved = newFolder + cleaned.mid(oldFolder.size());
    // A folder named with its separator (a record disk) keeps it: readers compare the text.
    if (text.endsWith(QLatin1Char('/')) && !moved.endsWith(QLatin1Char('/')))
        moved += QLatin1Char('/');
    return moved;
}
