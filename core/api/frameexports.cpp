// Start and stop of the library, window registration, and the exports with fixed answers.
#include "capptthread.h"
#include "cclientcontext.h"
#include "ovkclient.h"

#include <mutex>

namespace {

std::mutex g_pumpMutex;
CAppThread* g_pump = nullptr;

constexpr int32_t vendorBit(int vendor)
{
    return 1 << vendor;
}

} // namespace

OVK_API int32_t OVK_CALL OVK_Client_Init(int32_t, OVK_ClientCallback callback, intptr_t userData)
{
    std::lock_guard lock(g_pumpMutex);
    CClientContext::instance().setCallback(callback, userData);
    if (!g_pump)
        g_pump = new CAppThread;
    return 0;
}

OVK_API int32_t OVK_CALL OVK_Client_UnInit()
{
    std::lock_guard lock(g_pumpMutex);
    if (g_pump) {
        delete g_pump;
        g_pump = nullptr;
    } else if (CClientContext::exists() && CClientContext::instance().existingLogic()) {
        // Exports used before Init started the hub; no library thread may outlive UnInit.
        CClientContext::destroy();
        CAppThread::stopPersistentThreads();
    }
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
    return vendorBit(OVK_VENDOR_NATIVE) | vendorBit(OVK_VENDOR_ONVIF) | vendorBit(OVK_VENDOR_DAHUA);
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
