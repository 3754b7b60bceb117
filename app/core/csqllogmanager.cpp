#include "csqllogmanager.h"

#include <QMutexLocker>

CSqlLogManager* CSqlLogManager::instance()
{
    static CSqlLogManager* const store = new CSqlLogManager;
    return store;
}

int CSqlLogManager::addLog(const OVK_LogInfo& row)
{
    QMutexLocker lock(&m_mutex);
    m_queue.append(row);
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

QList<OVK_LogInfo> CSqlLogManager::queuedRows() const
{
    QMutexLocker lock(&m_mutex);
    return m_queue;
}
