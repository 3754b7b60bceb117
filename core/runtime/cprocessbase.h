// A module thread of the library: a message queue, the bookkeeping of the requests it sent and a
// parking place for requests that must wait for another module.
#pragma once

#include "cmessagemap.h"
#include "cthread.h"
#include "processmessage.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>

class CLogicMdl;

class CProcessBase : public CThread
{
public:
    explicit CProcessBase(CLogicMdl* router, bool forwardAll = false);
    ~CProcessBase() override;

    virtual void startThread(int priority = 7);
    // Sets the stop flag and waits up to ms milliseconds for the thread; -1 waits without limit.
    virtual void stopThread(int ms);

    // Sends to the target module, or to the router when target is null; -1 when neither exists.
    int postMessage(ProcessMessage message, CProcessBase* target = nullptr);
    int enqueue(const ProcessMessage& message);

    static void makeReply(const ProcessMessage& request, ProcessMessage& reply, int result);

    int holdRequest(const ProcessMessage& request);
    int takeHeldRequest(int key, ProcessMessage& out);
    int takeRememberedRequest(int sequence, ProcessMessage& out);

    // Handles one queued message; false when the queue was empty.
    bool processOne();

    CLogicMdl* router() const { return m_router; }

protected:
    void run() override;

    virtual void dispatchAll(const ProcessMessage& message);
    virtual int onRequest(const ProcessMessage& message);
    virtual void onNotify(const ProcessMessage& message);
    virtual void onReply(const ProcessMessage& reply, const ProcessMessage& request);

    // Handles one message by kind, as any module does.
    void handleByKind(const ProcessMessage& message);

    bool stopRequested() const { return m_stop.load(); }

private:
    std::atomic<bool> m_stop{false};
    CLogicMdl* m_router;
    bool m_forwardAll;

    std::mutex m_queueMutex;
    std::condition_variable m_queueWake;
    std::deque<ProcessMessage> m_queue;

    CMessageMap m_remembered;
    std::atomic<int> m_sequence{0};

    CMessageMap m_held;
    std::atomic<int> m_heldKey{0};
};
