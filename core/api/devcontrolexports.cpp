// The talk, reboot and time exports: each posts its request and answers at once.
#include "cclientcontext.h"
#include "cdevctrlhandle.h"
#include "ovkclient.h"

namespace {

// Without a started library there is no module to take the request.
bool started()
{
    return CClientContext::exists() && CClientContext::instance().existingLogic();
}

} // namespace

OVK_API int32_t OVK_CALL OVK_Client_StartTalk(int32_t deviceId)
{
    return started() ? CDevCtrlHandle::instance()->startTalk(deviceId) : 0;
}

OVK_API int32_t OVK_CALL OVK_Client_StopTalk(int32_t deviceId)
{
    return started() ? CDevCtrlHandle::instance()->stopTalk(deviceId) : 0;
}

OVK_API int32_t OVK_CALL OVK_Client_RebootDevice(int32_t deviceId)
{
    return started() ? CDevCtrlHandle::instance()->rebootDevice(deviceId) : 0;
}

OVK_API int32_t OVK_CALL OVK_Client_SycDeviceTime(int32_t deviceId)
{
    return started() ? CDevCtrlHandle::instance()->syncDeviceTime(deviceId) : 0;
}
