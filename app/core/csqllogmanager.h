// The client log store: every client-log row of the program is handed to it from any thread
// and queued for the store's writer.
#pragma once

#include "ovkclient.h"

#include <QList>
#include <QMutex>
#include <atomic>

class CSqlLogManager
{
public:
    static CSqlLogManager* instance();

    // Queues one row; callable from any thread. Returns 1.
    int addLog(const OVK_LogInfo& row);
    void setSavingDays(int days);
    int savingDays() const;
    // The rows queued so far, oldest first.
    QList<OVK_LogInfo> queuedRows() const;

private:
    CSqlLogManager() = default;

    mutable QMutex m_mutex;
    QList<OVK_LogInfo> m_queue;
    std::atomic<int> m_savingDays{30};
};
