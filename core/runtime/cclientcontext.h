// The library's process-wide context: the program's callback, the queue of events for the program,
// the requests the application side is waiting on, the hub and the window states.
#pragma once

#include "cmessagemap.h"
#include "ovkclient.h"
#include "processmessage.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>

class CLogicMdl;
class CWndState;
class CWndStateTables;

class CClientContext
{
public:
    static CClientContext& instance();
    // Frees the context (and with it the hub and its modules); the next instance() makes a new one.
    static void destroy();
    static bool exists();

    // Marks the calling thread, while it lives, as being inside a call of one of the program's
    // callbacks: a stop asked for there cannot wait for the threads the library stops.
    class CallbackScope
    {
    public:
        CallbackScope();
        ~CallbackScope();
        CallbackScope(const CallbackScope&) = delete;
        CallbackScope& operator=(const CallbackScope&) = delete;
    };
    static bool inCallback();

    void setCallback(OVK_ClientCallback callback, intptr_t userData);
    // Calls the program's callback on the calling thread, when one is registered.
    void notifyGui(int type, int subType, intptr_t a3 = 0, intptr_t a4 = 0, intptr_t a5 = 0,
                   intptr_t a6 = 0, intptr_t a7 = 0, intptr_t a8 = 0) const;

    int pushUpcall(const ProcessMessage& message);
    // 0 and the oldest entry, or -1 when the queue is empty.
    int popUpcall(ProcessMessage& out);
    // Waits until an entry is queued or the time passes.
    void waitForUpcall(int ms);
    void wakeUpcallWaiters();

    void rememberRequest(ProcessMessage& message);
    int takeRequest(int sequence, ProcessMessage& out);
    int nextRequestId();

    // The hub, created (with its module threads) on first call.
    CLogicMdl* logic();
    CLogicMdl* existingLogic();

    void bindPreviewWindow(intptr_t handle, int number);
    void bindPlaybackWindow(intptr_t handle, int number);
    CWndState* previewWindow(int number) const;
    CWndState* playbackWindow(int number) const;
    CWndState* firstPreviewWindow();
    CWndState* nextPreviewWindow();
    CWndState* findLiveWindow(int deviceId, int channel) const;

    int touring() const { return m_touring; }
    void setTouring(int value) { m_touring = value; }

private:
    CClientContext();
    ~CClientContext();

    std::mutex m_upcallMutex;
    std::condition_variable m_upcallWake;
    std::map<int, ProcessMessage> m_upcalls;
    std::atomic<int> m_upcallKey{0};

    CMessageMap m_pending;
    std::atomic<int> m_sequence{0};

    std::mutex m_logicMutex;
    std::atomic<CLogicMdl*> m_logic{nullptr};

    CWndStateTables* m_windows;
    std::atomic<int> m_touring{0};

    std::atomic<OVK_ClientCallback> m_callback{nullptr};
    std::atomic<intptr_t> m_userData{0};
};
