#include "cthread.h"

CThread::CThread(QObject* parent) : QThread(parent)
{
    // finished is emitted on the thread itself, after its last work.
    connect(
        this, &QThread::finished, this, [this] { m_ended.store(true, std::memory_order_release); },
        Qt::DirectConnection);
}

bool CThread::wait(QDeadlineTimer deadline)
{
    const bool ended = QThread::wait(deadline);
    if (ended)
        m_ended.load(std::memory_order_acquire);
    return ended;
}

bool CThread::wait(unsigned long ms)
{
    return wait(QDeadlineTimer(qint64(ms)));
}
