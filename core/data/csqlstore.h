// One SQLite file of the library, usable from any thread. Its connection lives on the store thread
// and opens at the first use once the store's folder is known; a file that does not open is told
// to the program once (callback 7/0) and every statement on it then fails quietly. The file is
// kept until the store thread stops (the library shuts down); the next use binds it anew.
//
// A store holds one CSqlStore and never touches QSqlDatabase itself:
//     CSqlStore m_sql{"tour", [] { return CUserDataFolder::fileIn("tour.db"); }, createTables};
//     m_sql.exec("DELETE From Tour WHERE ID=?", {id});
//     m_sql.run([&](QSqlDatabase& db) { /* statements that belong together */ });
// Its own maps and locks stay outside run(): no statement runs under a store's lock.
#pragma once

#include "cstorethread.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <functional>

// The outcome of one statement.
struct CSqlResult
{
    bool ok = false;
    QList<QVariantList> rows;
    QVariant lastInsertId;
    int errorCode = 0; // SQLite's result code, extended where the driver gives it
    QString errorText;

    // A UNIQUE, NOT NULL, PRIMARY KEY or other constraint refused the statement.
    bool constraintFailed() const { return (errorCode & 0xFF) == 19; }
};

class CSqlStore
{
public:
    // The store's file, or an empty text while its folder is not known (nothing opens then).
    using FileName = std::function<QString()>;
    // Creates the store's tables right after each opening; it ignores statements that fail.
    using Schema = std::function<void(QSqlDatabase& db)>;

    CSqlStore(QString connectionName, FileName fileName, Schema schema);
    ~CSqlStore();
    CSqlStore(const CSqlStore&) = delete;
    CSqlStore& operator=(const CSqlStore&) = delete;

    // Runs work(db) on the store thread, the connection opened first when it can be; work sees a
    // closed connection otherwise. The statements of one work run without others in between.
    template <typename Work> std::invoke_result_t<Work&, QSqlDatabase&> run(Work&& work);

    // One statement of fixed text whose "?" placeholders take values in order.
    CSqlResult exec(const QString& sql, const QVariantList& values = {});
    // The same inside a work of run().
    static CSqlResult exec(QSqlDatabase& db, const QString& sql, const QVariantList& values = {});

    // The file the connection is bound to; empty before the first opening attempt with a folder.
    QString fileName();

private:
    // On the store thread: the driver's text when this opening attempt is the first to fail.
    QByteArray openIfNeeded();
    void close();
    void reportOpenFailure(const QByteArray& text);

    const QString m_baseName;
    const FileName m_fileName;
    const Schema m_schema;
    // Used on the store thread only.
    QString m_connection;
    QString m_file;
    QSqlDatabase m_db;
    bool m_failureReported = false;
};

template <typename Work> std::invoke_result_t<Work&, QSqlDatabase&> CSqlStore::run(Work&& work)
{
    using Result = std::invoke_result_t<Work&, QSqlDatabase&>;
    QByteArray failure;
    if constexpr (std::is_void_v<Result>) {
        CStoreThread::instance().call([&] {
            failure = openIfNeeded();
            work(m_db);
        });
        reportOpenFailure(failure);
    } else {
        Result result = CStoreThread::instance().call([&] {
            failure = openIfNeeded();
            return work(m_db);
        });
        reportOpenFailure(failure);
        return result;
    }
}
