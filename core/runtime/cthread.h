// The library's threads: a QThread whose end is also handed to the thread that waits for it
// through an atomic, since QThread::wait synchronises through Qt's own lock, which
// ThreadSanitizer cannot see.
#pragma once

#include <QDeadlineTimer>
#include <QThread>
#include <atomic>

class CThread : public QThread
{
public:
    explicit CThread(QObject* parent = nullptr);

    // QThread::wait, after which everything the thread did is visible to the caller.
    bool wait(QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));
    bool wait(unsigned long ms);

private:
    std::atomic<bool> m_ended{false};
};
