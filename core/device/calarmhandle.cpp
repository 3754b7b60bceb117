/*
 * Moves alarm messages onto a worker thread that republishes device alarms as application events
 * through the client context. pushMessage queues the application part of a message and wakes the
 * thread; run drains the queue before it sleeps and drops messages with another code. Starting and
 * stopping share one global mutex, so the two cannot overlap.
 */
#include "calarmhandle.h"

#include "cclientcontext.h"
#include "ctiming.h"
#include "messagecodes.h"

#include <chrono>

namespace {

std::mutex g_alarmHandleMutex;
CAlarmHandle* g_alarmHandle = nullptr;

} // namespace

CAlarmHandle* CAlarmHandle::instance()
{
    std::lock_guard lock(g_alarmHandleMutex);
    if (!g_alarmHandle)
        g_alarmHandle = new CAlarmHandle;
    if (!g_alarmHandle->isRunning())
        g_alarmHandle->startThread();
    return g_alarmHandle;
}

void CAlarmHandle::stopIfRunning()
{
    std::lock_guard lock(g_alarmHandleMutex);
    if (g_alarmHandle)
        g_alarmHandle->stopThread();
}

void CAlarmHandle::startThread()
{
    m_stop = false;
    start(QThread::InheritPriority);
}

void CAlarmHandle::stopThread()
{
    {
        // Setting the flag under the queue mutex keeps it from falling between the sleeper's check
        // and its wait, where the wake-up would be lost.
        std::lock_guard lock(m_queueMutex);
        m_stop = true;
    }
    m_queueWake.notify_all();
    wait();
}

void CAlarmHandle::pushMessage(const ProcessMessage& message)
{
    {
        std::lock_guard lock(m_queueMutex);
        m_queue.push_back(message.applicationPart());
    }
    m_queueWake.notify_one();
}

bool CAlarmHandle::takeMessage(ProcessMessage& out)
{
    std::lock_guard lock(m_queueMutex);
    if (m_queue.empty())
        return false;
    out = m_queue.front();
    m_queue.pop_front();
    return true;
}

// The alarm's args[2] moves to args[8] of the event; the others keep their index.
void CAlarmHandle::forwardAlarm(const ProcessMessage& alarm)
{
    ProcessMessage event;
    event.kind = MSG_NOTIFY;
    event.code = Msg::App::kAlarmEvent;
    event.args[kArgDevice] = alarm.args[kArgDevice];
    event.args[kArgChannel] = alarm.args[kArgChannel];
    event.args[1] = alarm.args[1];
    event.args[7] = alarm.args[7];
    event.args[8] = alarm.args[2];
    CClientContext::instance().pushUpcall(event);
}

void CAlarmHandle::run()
{
    // Messages still queued at a stop stay for the next start.
    while (!m_stop) {
        ProcessMessage message;
        if (takeMessage(message)) {
            if (message.code == Msg::App::kDeviceAlarm)
                forwardAlarm(message);
            continue;
        }
        std::unique_lock lock(m_queueMutex);
        m_queueWake.wait_for(lock, std::chrono::milliseconds(CTiming::instance().moduleIdleMs),
                             [this] { return m_stop || !m_queue.empty(); });
    }
}
