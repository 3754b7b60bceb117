// Start and stop of the library, window registration, and the exports with fixed answers.
#include "capptthread.h"
#include "cclientcontext.h"
#include "cdevicekinds.h"
#include "ovkclient.h"

#include <atomic>
#include <mutex>
#include <optional>
#include <thread>

namespace {

std::mutex g_pumpMutex;
CAppThread* g_pump = nullptr;
// Counts the runs of the library, so that a stop asked for in one run never ends a later one.
std::atomic<int> g_run{0};
// Set while a stop ends the library's threads, under g_pumpMutex.
std::atomic<bool> g_stopping{false};

constexpr int32_t vendorBit(int vendor)
{
    return 1 << vendor;
}

// Stops the library; a given run is stopped only while it is still the current one.
void stopLibrary(std::optional<int> run = std::nullopt)
{
    std::lock_guard lock(g_pumpMutex);
    if (run && *run != g_run)
        return;
    g_stopping = true;
    if (g_pump) {
        delete g_pump;
        g_pump = nullptr;
    } else if (CClientContext::exists() && CClientContext::instance().existingLogic()) {
        // Exports used before Init started the hub; no library thread may outlive UnInit.
        CClientContext::destroy();
        CAppThread::stopPersistentThreads();
    }
    g_stopping = false;
}

// A stop asked for inside one of the program's callbacks, whose thread is one of those the stop
// waits for: it runs on a thread of its own and so ends once the callback has returned. The next
// Init or UnInit from outside a callback waits for it, and so does the process's end.
class CDeferredStop
{
public:
    CDeferredStop() = default;
    ~CDeferredStop() { wait(); }
    CDeferredStop(const CDeferredStop&) = delete;
    CDeferredStop& operator=(const CDeferredStop&) = delete;

    void start(int run)
    {
        // A stop under way covers this one; waiting here could be waiting for ourselves.
        if (m_running.exchange(true))
            return;
        std::lock_guard lock(m_mutex);
        if (m_thread.joinable())
            m_thread.join();
        m_thread = std::thread([this, run] {
            stopLibrary(run);
            m_running = false;
        });
    }

    bool running() const { return m_running; }

    void wait()
    {
        std::lock_guard lock(m_mutex);
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::thread m_thread;
    std::atomic<bool> m_running{false};
};

CDeferredStop& deferredStop()
{
    static CDeferredStop stop;
    return stop;
}

} // namespace

OVK_API int32_t OVK_CALL OVK_Client_Init(int32_t, OVK_ClientCallback callback, intptr_t userData)
{
    std::unique_lock lock(g_pumpMutex, std::defer_lock);
    if (CClientContext::inCallback()) {
        // A stop under way waits for this callback's thread, so a start here could never go on:
        // refused, and the program starts again once its callback has returned.
        while (!lock.try_lock()) {
            if (g_stopping)
                return OVK_ERR_INVALID_ARG;
            std::this_thread::yield();
        }
        if (deferredStop().running())
            return OVK_ERR_INVALID_ARG;
    } else {
        deferredStop().wait();
        lock.lock();
    }
    CClientContext::instance().setCallback(callback, userData);
    if (!g_pump) {
        ++g_run;
        g_pump = new CAppThread;
    }
    return 0;
}

OVK_API int32_t OVK_CALL OVK_Client_UnInit()
{
    if (CClientContext::inCallback()) {
        deferredStop().start(g_run);
        return 0;
    }
    deferredStop().wait();
    stopLibrary();
    return 0;
}

OVK_API int32_t OVK_CALL OVK_Client_CreatePlayWindow(int32_t window, intptr_t displayHandle,
                                                     int32_t kind)
{
    if (kind == 0)
        CClientContext::instance().bindPreviewWindow(displayHandle, window);
    else if (kind == 1)
        CClientContext::instance().bindPlaybackWindow(displayHandle, window);
    return 0;
}

OVK_API int32_t OVK_CALL OVK_Client_GetVendorCap()
{
    return CDeviceKinds::vendorCap();
}

OVK_API int32_t OVK_CALL OVK_Client_GetPlatformCap()
{
    return vendorBit(OVK_PLATFORM_LOCAL) | vendorBit(OVK_PLATFORM_CLOUD);
}

OVK_API int32_t OVK_CALL OVK_Client_EditGroup(int32_t, const char*)
{
    return OVK_NOTHING;
}

OVK_API int32_t OVK_CALL OVK_Client_RemoveGroupByName(const char*)
{
    return OVK_NOTHING;
}

OVK_API int32_t OVK_CALL OVK_Client_GetCloudDeviceList(OVK_DeviceInfo*, int32_t*)
{
    return OVK_ERR_NOT_SUPPORTED;
}

OVK_API int32_t OVK_CALL OVK_Client_SaveCaptureInfo(void*)
{
    return OVK_ERR_NOT_SUPPORTED;
}

OVK_API int32_t OVK_CALL OVK_Client_QueryCaptureInfo(int32_t, int32_t, int64_t, void*, int32_t*)
{
    return OVK_ERR_NOT_SUPPORTED;
}

OVK_API int32_t OVK_CALL OVK_Client_QureyLocalRecordByWnd(int32_t, int64_t, int64_t, int32_t,
                                                          OVK_RecordInfo*, int32_t*)
{
    return OVK_NOTHING;
}

OVK_API int32_t OVK_CALL OVK_Client_QureyDeviceRecordByWnd(int32_t, int64_t, int64_t, int32_t,
                                                           OVK_RecordInfo*, int32_t*)
{
    return OVK_NOTHING;
}

OVK_API int32_t OVK_CALL OVK_Client_QureyDeviceRecordByChannel(int32_t, int32_t, int64_t, int64_t,
                                                               int32_t, OVK_RecordInfo* records,
                                                               int32_t* count)
{
    return (!records || !count) ? OVK_ERR_INVALID_ARG : OVK_NOTHING;
}

OVK_API int32_t OVK_CALL OVK_Client_AddDeviceToUser(int32_t, int32_t)
{
    return OVK_ERR_NOT_SUPPORTED;
}

OVK_API int32_t OVK_CALL OVK_Client_RemoveDeviceFromUser(int32_t, int32_t)
{
    return OVK_ERR_NOT_SUPPORTED;
}

OVK_API int32_t OVK_CALL OVK_Client_GetAlarmArmConfig(int32_t, int32_t, void*, int32_t)
{
    return OVK_NOTHING;
}

OVK_API int32_t OVK_CALL OVK_Client_SetAlarmArmConfig(int32_t, int32_t, const void*, int32_t)
{
    return OVK_NOTHING;
}
