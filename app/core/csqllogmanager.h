// The client log store: operation and alarm rows handed over from any thread are queued and
// written by the store's own thread into logs.db in the logged-in user's folder; the log page
// reads them back a page at a time or for export.
//
// The writer wakes as soon as a row is handed over and writes everything queued by then in one
// transaction of a write-ahead journal, so rows that arrive while a slow disk syncs the last
// batch share the next sync. A row addLog has taken is in the file once the batch it joined
// commits; nothing holds it back to fill a batch, and a kill during a batch leaves the file as
// the previous batch left it.
#pragma once

#include "ovkclient.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

class CSqlLogManager : public QThread
{
    Q_OBJECT

public:
    static constexpr int kPages = 128;
    static constexpr int kRowsPerTransaction = 1000;

    // The single store; the first call creates it and starts its writer.
    static CSqlLogManager* instance();
    // Writes every queued row, stops the writer and waits for it; later rows are refused.
    static void shutdown();
    // Shuts the store down and forgets it, so the next instance() starts afresh.
    static void resetForTest();
    // Sees every row handed to addLog, on the thread that hands it over.
    static void setRowObserver(std::function<void(const OVK_LogInfo&)> observer);
    // Sets a row's date and time fields (weekday and reserved stay as they are).
    static void setRowTime(OVK_LogInfo& row, const QDateTime& time);

    // Queues one row: 1, or -1 once the database failed to open or the writer has stopped.
    int addLog(OVK_LogInfo row);
    void setSavingDays(int days);
    int savingDays() const;
    // At most this many queued rows go into one transaction; 1 writes each row by itself.
    void setRowsPerTransaction(int rows);

    // Emits one page of matching rows, then its end; direction 0 first, 1 previous, 2 next.
    void queryLogs(int pageSize, const QDateTime& begin, const QDateTime& end, int logType,
                   int subType, int device, int direction);
    // Emits every matching row of the period between the start and the end of an export.
    void exportLogs(const QDateTime& begin, const QDateTime& end, int logType, int subType,
                    int device);

signals:
    void queryLogInfoResult(OVK_LogInfo row);
    void getQueryLogInfoNumResult(int page, int count, int firstId, int lastId);
    void emitCreateExcel();
    void emitGetBackupLogInfo(OVK_LogInfo row, int position);
    void emitCloseExcel();

protected:
    void run() override;

private:
    enum OpenState
    {
        OpenPending,
        Opened,
        OpenFailed,
    };

    CSqlLogManager();

    int openDatabase();
    void purgeOldLogs();
    void writeRows(const QList<OVK_LogInfo>& rows);
    void stopWriter();
    QSqlDatabase readerDatabase();
    void movePage(int logType, int direction);

    QSqlDatabase m_db;
    QString m_fileName;
    std::atomic<int> m_openState{OpenPending};
    bool m_stop = false;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    QList<OVK_LogInfo> m_queue;
    std::atomic<int> m_savingDays{30};
    std::atomic<int> m_rowsPerTransaction{kRowsPerTransaction};

    int m_lastLogType = -1;
    int m_pageIndex = 0;
    int m_pageFirstIds[kPages] = {};
    int m_pageLastIds[kPages] = {};
};
