// Reads a client log file (logs.db) through a test's own connection, never creating it.
#pragma once

#include <QDateTime>
#include <QFileInfo>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

// Each query opens a short-lived read-only SQLite connection, runs, copies its results into plain
// values and closes again, so nothing stays open between calls. A missing file, a failed open or a
// failed query all give an empty result, so tests that need to tell these apart must check
// exists() or integrity() themselves.
struct StoredRow
{
    int id;
    QDateTime time;
    int device, channel, logType, subType;
    // Kept as a QVariant so that a NULL can be told from an empty name.
    QVariant deviceName;
    QString info;
    int status;
};

class LogFile
{
public:
    explicit LogFile(const QString& path) : m_path(path) {}

    QList<StoredRow> rows(const char* table) const
    {
        QList<StoredRow> found;
        read([&](QSqlDatabase& db) {
            QSqlQuery query(db);
            // The column order must match both the value() indexes below and the field order of
            // StoredRow. A table name cannot be a bound value, so it is put into the text.
            query.exec(QStringLiteral("select id,time,DeviceID,ChannelID,LogType,SubLogType,"
                                      "DeviceName,Info,Status from %1 order by id")
                           .arg(table));
            while (query.next())
                found.append({query.value(0).toInt(), query.value(1).toDateTime(),
                              query.value(2).toInt(), query.value(3).toInt(),
                              query.value(4).toInt(), query.value(5).toInt(), query.value(6),
                              query.value(7).toString(), query.value(8).toInt()});
        });
        return found;
    }

    QString schema(const char* table) const
    {
        QString sql;
        read([&](QSqlDatabase& db) {
            QSqlQuery query(db);
            query.prepare("select sql from sqlite_master where name = :name");
            query.bindValue(":name", table);
            if (query.exec() && query.next())
                sql = query.value(0).toString();
        });
        return sql;
    }

    // SQLite's own check of the file: "ok" when it is sound.
    QString integrity() const
    {
        QString verdict;
        read([&](QSqlDatabase& db) {
            QSqlQuery query(db);
            if (query.exec("PRAGMA integrity_check") && query.next())
                verdict = query.value(0).toString();
        });
        return verdict;
    }

    bool exists() const { return QFileInfo(m_path).isFile(); }

private:
    template <typename Read> void read(Read body) const
    {
        if (!exists())
            return;
        // The name is fixed, so reads must not nest or overlap.
        const QString name = QStringLiteral("test-reader");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
            db.setDatabaseName(m_path);
            db.setConnectOptions("QSQLITE_OPEN_READONLY");
            if (db.open())
                body(db);
        }
        // The handle above must be out of scope by now, as Qt warns when a connection is removed
        // while still in use.
        QSqlDatabase::removeDatabase(name);
    }

    QString m_path;
};
