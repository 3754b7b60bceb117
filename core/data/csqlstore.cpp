/*
 * Moves all work on one SQLite connection to the store thread. run() opens the connection there if
 * needed, executes the work, and reports a first open failure from the calling thread afterwards.
 * exec() turns a statement into a result that holds all rows, so no query object outlives the
 * call. close() resets the file binding and the failure flag, so the next use starts afresh.
 */
#include "csqlstore.h"

#include "cclientcontext.h"
#include "messagecodes.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

CSqlStore::CSqlStore(QString connectionName, FileName fileName, Schema schema)
    : m_baseName(std::move(connectionName)), m_fileName(std::move(fileName)),
      m_schema(std::move(schema))
{
    // Lets the store thread close the connection itself, on the thread that uses it.
    CStoreThread::instance().addCloser(this, [this] { close(); });
}

CSqlStore::~CSqlStore()
{
    CStoreThread::instance().call([this] { close(); });
    CStoreThread::instance().removeCloser(this);
}

QByteArray CSqlStore::openIfNeeded()
{
    if (m_db.isOpen())
        return {};
    if (m_file.isEmpty()) {
        m_file = m_fileName();
        // No folder yet is not a failure: nothing is reported, statements see a closed database,
        // and the next use asks for the file name again.
        if (m_file.isEmpty())
            return {};
    }
    if (!m_db.isValid()) {
        m_connection = m_baseName;
        // Qt connection names are unique per process, so a second store named "tour" becomes
        // "tour#2" and a third "tour#3".
        for (int n = 2; QSqlDatabase::contains(m_connection); ++n)
            m_connection = m_baseName + QLatin1Char('#') + QString::number(n);
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        m_db.setDatabaseName(m_file);
    }
    if (m_db.open()) {
        // Runs at each opening, also of an existing file, where CREATE TABLE fails and the schema
        // ignores it.
        m_schema(m_db);
        return {};
    }
    if (m_failureReported)
        return {};
    m_failureReported = true;
    QByteArray text = m_db.lastError().text().toLocal8Bit();
    return text.isEmpty() ? QByteArray("unknown error") : text;
}

void CSqlStore::close()
{
    if (m_db.isValid()) {
        m_db.close();
        // Our handle has to be dropped before removeDatabase(), which expects no QSqlDatabase
        // object to refer to the connection any more.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connection);
    }
    m_connection.clear();
    m_file.clear();
    m_failureReported = false;
}

void CSqlStore::reportOpenFailure(const QByteArray& text)
{
    if (text.isEmpty())
        return;
    // The message carries a bare pointer into text, which lives only until run() returns.
    CClientContext::instance().notifyGui(OVK_MSG_STORE, Row::Store::kOpenFailed, 0, 0, 0,
                                         reinterpret_cast<intptr_t>(text.constData()));
}

CSqlResult CSqlStore::exec(const QString& sql, const QVariantList& values)
{
    return run([&](QSqlDatabase& db) { return exec(db, sql, values); });
}

CSqlResult CSqlStore::exec(QSqlDatabase& db, const QString& sql, const QVariantList& values)
{
    CSqlResult result;
    if (!db.isOpen()) {
        result.errorText = QStringLiteral("database not open");
        return result;
    }
    QSqlQuery query(db);
    query.setForwardOnly(true);
    bool ok = query.prepare(sql);
    if (ok) {
        for (const QVariant& value : values)
            query.addBindValue(value);
        ok = query.exec();
    }
    // Covers both steps: after a failed prepare nothing is executed and the error is that of the
    // prepare.
    if (!ok) {
        const QSqlError error = query.lastError();
        // An extended code keeps the primary code in its low byte: 2067 (UNIQUE) & 0xFF is 19,
        // which constraintFailed() tests.
        result.errorCode = error.nativeErrorCode().toInt();
        result.errorText = error.text();
        return result;
    }
    result.ok = true;
    result.lastInsertId = query.lastInsertId();
    const int columns = query.record().count();
    while (query.next()) {
        QVariantList row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i)
            row.append(query.value(i));
        result.rows.append(row);
    }
    return result;
}

QString CSqlStore::fileName()
{
    return CStoreThread::instance().call([this] { return m_file; });
}
