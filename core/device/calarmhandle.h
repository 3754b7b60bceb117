// Takes device alarms off the event pump and hands them back as alarm events, one at a time in
// arrival order, so a burst of alarms never holds up the pump.
#pragma once

#include "cthread.h"
#include "processmessage.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>

class CAlarmHandle : public CThread
{
public:
    // The process's handle; its thread starts on first use and again after a stop.
    static CAlarmHandle* instance();
    // Stops the thread of the handle, if one was made; the handle itself stays.
    static void stopIfRunning();

    void pushMessage(const ProcessMessage& message);

protected:
    void run() override;

private:
    CAlarmHandle() = default;

    void startThread();
    void stopThread();
    bool takeMessage(ProcessMessage& out);
    static void forwardAlarm(const ProcessMessage& alarm);

    std::mutex m_queueMutex;
    std::condition_variable m_queueWake;
    std::deque<ProcessMessage> m_queue;
    std::atomic<bool> m_stop{false};
};
