/*
 * Runs a module as a thread that takes messages from its own queue one at a time and sleeps on a
 * condition variable while the queue is empty. A request sent through postMessage is remembered by
 * its sender under a new sequence number, and handleByKind later uses that number to pair the
 * reply with it. Other threads touch the queue only through enqueue, so the handlers called from
 * run work on the module's own thread.
 */
#include "cprocessbase.h"

#include "clogicmdl.h"
#include "ctiming.h"

#include <chrono>

CProcessBase::CProcessBase(CLogicMdl* router, bool forwardAll)
    : m_router(router), m_forwardAll(forwardAll)
{}

// Messages still queued, remembered or held go with their containers, unanswered.
CProcessBase::~CProcessBase() = default;

void CProcessBase::startThread(int priority)
{
    m_stop = false;
    start(QThread::Priority(priority));
}

void CProcessBase::stopThread(int ms)
{
    {
        // The flag changes under the queue lock so the thread cannot test it, miss the change and
        // the wake-up, and sleep on until moduleIdleMs runs out.
        std::lock_guard lock(m_queueMutex);
        m_stop = true;
    }
    m_queueWake.notify_all();
    if (ms < 0)
        wait();
    else
        wait(static_cast<unsigned long>(ms));
}

int CProcessBase::postMessage(ProcessMessage message, CProcessBase* target)
{
    if (!target)
        target = m_router;
    if (!target)
        return -1;
    if (message.kind == MSG_REQUEST) {
        message.sequence = ++m_sequence;
        // Remembered before it is queued, because the target's thread may answer at once and a
        // reply without its remembered request is dropped.
        m_remembered.insert(message.sequence, message);
    }
    return target->enqueue(message);
}

int CProcessBase::enqueue(const ProcessMessage& message)
{
    {
        std::lock_guard lock(m_queueMutex);
        m_queue.push_back(message);
    }
    m_queueWake.notify_one();
    return 0;
}

void CProcessBase::makeReply(const ProcessMessage& request, ProcessMessage& reply, int result)
{
    reply = request.applicationPart();
    reply.source = request.destination;
    reply.destination = request.source;
    reply.kind = MSG_REPLY;
    reply.result = result;
}

int CProcessBase::holdRequest(const ProcessMessage& request)
{
    const int key = ++m_heldKey;
    m_held.insert(key, request.applicationPart());
    return key;
}

int CProcessBase::takeHeldRequest(int key, ProcessMessage& out)
{
    return m_held.take(key, out);
}

int CProcessBase::takeRememberedRequest(int sequence, ProcessMessage& out)
{
    return m_remembered.take(sequence, out);
}

bool CProcessBase::processOne()
{
    ProcessMessage message;
    {
        std::lock_guard lock(m_queueMutex);
        if (m_queue.empty())
            return false;
        // Copied out so that the lock is free while the handler runs; a handler that posts to its
        // own module would otherwise deadlock.
        message = m_queue.front();
        m_queue.pop_front();
    }
    if (m_forwardAll)
        dispatchAll(message);
    else
        handleByKind(message);
    return true;
}

void CProcessBase::handleByKind(const ProcessMessage& message)
{
    switch (message.kind) {
    case MSG_REQUEST: {
        const int result = onRequest(message);
        // Only a non-zero result is answered from here; after 0 any reply is left to the handler.
        if (result != 0 && m_router) {
            ProcessMessage reply;
            makeReply(message, reply, result);
            m_router->enqueue(reply);
        }
        break;
    }
    case MSG_REPLY: {
        ProcessMessage request;
        // Taking removes the request, so a second reply with the same sequence finds nothing and
        // is ignored.
        if (takeRememberedRequest(message.sequence, request) == 0)
            onReply(message, request);
        break;
    }
    case MSG_NOTIFY:
        onNotify(message);
        break;
    default:
        break;
    }
}

void CProcessBase::run()
{
    // The flag is tested between messages: the one in hand is finished, the rest stay queued.
    while (!m_stop) {
        if (processOne())
            continue;
        std::unique_lock lock(m_queueMutex);
        // The condition is checked under the lock before sleeping, so a message queued since
        // processOne returned is noticed at once.
        m_queueWake.wait_for(lock, std::chrono::milliseconds(CTiming::instance().moduleIdleMs),
                             [this] { return m_stop || !m_queue.empty(); });
    }
}

void CProcessBase::dispatchAll(const ProcessMessage&) {}

int CProcessBase::onRequest(const ProcessMessage&)
{
    return 0;
}

void CProcessBase::onNotify(const ProcessMessage&) {}

void CProcessBase::onReply(const ProcessMessage&, const ProcessMessage&) {}
