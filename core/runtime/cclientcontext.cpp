/*
 * Holds the one context of a library run, made on first use and freed by destroy. Two stores carry
 * its traffic: upcalls, queued under a rising key and taken out lowest key first, and requests,
 * filed under a sequence number until their reply is matched. It also creates the hub on demand
 * and passes window calls to tables that outlive it.
 */
#include "cclientcontext.h"

#include "clogicmdl.h"
#include "cwndstatetables.h"

#include <chrono>

namespace {

std::mutex g_contextMutex;
CClientContext* g_context = nullptr;
// A depth rather than a flag, so after a nested callback returns the thread still counts as inside
// the outer one.
thread_local int t_callbackDepth = 0;

// The window states outlive every context: a new library run reuses them.
CWndStateTables* windowTables()
{
    static CWndStateTables* tables = new CWndStateTables;
    return tables;
}

} // namespace

CClientContext& CClientContext::instance()
{
    // The lock covers creation only; the returned reference must not be used after destroy.
    std::lock_guard lock(g_contextMutex);
    if (!g_context)
        g_context = new CClientContext;
    return *g_context;
}

void CClientContext::destroy()
{
    CClientContext* context;
    {
        // The pointer is detached under the lock but deleted outside it, because the deletion
        // stops the hub's threads and would otherwise block exists() and instance() for that time.
        std::lock_guard lock(g_contextMutex);
        context = g_context;
        g_context = nullptr;
    }
    delete context;
}

CClientContext::CallbackScope::CallbackScope()
{
    ++t_callbackDepth;
}

CClientContext::CallbackScope::~CallbackScope()
{
    --t_callbackDepth;
}

bool CClientContext::inCallback()
{
    return t_callbackDepth > 0;
}

bool CClientContext::exists()
{
    std::lock_guard lock(g_contextMutex);
    return g_context != nullptr;
}

CClientContext::CClientContext() : m_windows(windowTables())
{
    // The shared tables may still carry the states of an earlier run.
    m_windows->resetAll();
}

CClientContext::~CClientContext()
{
    // The pointer is emptied before the deletion begins, so existingLogic() gives null while the
    // hub shuts down.
    delete m_logic.exchange(nullptr);
    std::lock_guard lock(m_upcallMutex);
    m_upcalls.clear();
}

void CClientContext::setCallback(OVK_ClientCallback callback, intptr_t userData)
{
    // Stored before the callback, so a thread that sees a first registration also finds its user
    // data.
    m_userData = userData;
    m_callback = callback;
}

void CClientContext::notifyGui(int type, int subType, intptr_t a3, intptr_t a4, intptr_t a5,
                               intptr_t a6, intptr_t a7, intptr_t a8) const
{
    // Read once into a local, so clearing the callback between the test and the call does no harm.
    if (OVK_ClientCallback callback = m_callback) {
        CallbackScope scope;
        callback(type, subType, a3, a4, a5, a6, a7, a8, m_userData);
    }
}

int CClientContext::pushUpcall(const ProcessMessage& message)
{
    // The map sorts by this key: with 1, 2 and 3 queued, popUpcall takes 1.
    const int key = ++m_upcallKey;
    {
        std::lock_guard lock(m_upcallMutex);
        m_upcalls[key] = message.applicationPart();
    }
    m_upcallWake.notify_one();
    return key;
}

int CClientContext::popUpcall(ProcessMessage& out)
{
    std::lock_guard lock(m_upcallMutex);
    if (m_upcalls.empty())
        return -1;
    auto first = m_upcalls.begin();
    out = first->second;
    m_upcalls.erase(first);
    return 0;
}

void CClientContext::waitForUpcall(int ms)
{
    std::unique_lock lock(m_upcallMutex);
    // The condition makes the wait return at once if an entry was queued before it began.
    m_upcallWake.wait_for(lock, std::chrono::milliseconds(ms),
                          [this] { return !m_upcalls.empty(); });
}

void CClientContext::wakeUpcallWaiters()
{
    m_upcallWake.notify_all();
}

void CClientContext::rememberRequest(ProcessMessage& message)
{
    // Set before the copy is filed, so the caller's message and the filed one carry the same
    // number.
    message.sequence = ++m_sequence;
    m_pending.insert(message.sequence, message.applicationPart());
}

int CClientContext::takeRequest(int sequence, ProcessMessage& out)
{
    return m_pending.take(sequence, out);
}

int CClientContext::nextRequestId()
{
    // Shares the counter with rememberRequest, so the two do not hand out the same number.
    return ++m_sequence;
}

CLogicMdl* CClientContext::logic()
{
    if (CLogicMdl* hub = m_logic)
        return hub;
    // Checked again under the lock so that two first callers cannot make two hubs. The hub is
    // built with the lock held, so a module factory must use the hub pointer it is given and not
    // call logic().
    std::lock_guard lock(m_logicMutex);
    if (!m_logic)
        m_logic = new CLogicMdl;
    return m_logic;
}

CLogicMdl* CClientContext::existingLogic()
{
    return m_logic;
}

void CClientContext::bindPreviewWindow(intptr_t handle, int number)
{
    m_windows->bindPreviewWindow(handle, number);
}

void CClientContext::bindPlaybackWindow(intptr_t handle, int number)
{
    m_windows->bindPlaybackWindow(handle, number);
}

CWndState* CClientContext::previewWindow(int number) const
{
    return m_windows->previewWindow(number);
}

CWndState* CClientContext::playbackWindow(int number) const
{
    return m_windows->playbackWindow(number);
}

CWndState* CClientContext::firstPreviewWindow()
{
    return m_windows->firstPreviewWindow();
}

CWndState* CClientContext::nextPreviewWindow()
{
    return m_windows->nextPreviewWindow();
}

CWndState* CClientContext::findLiveWindow(int deviceId, int channel) const
{
    return m_windows->findLiveWindow(deviceId, channel);
}
