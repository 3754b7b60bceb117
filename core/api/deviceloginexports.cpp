// The device login export: the automatic move of native devices off unusable addresses.
#include "cclientcontext.h"
#include "clogicmdl.h"
#include "ovkclient.h"

OVK_API int32_t OVK_CALL OVK_Client_EnableAutoModDeviceIP(bool enable)
{
    if (!CClientContext::exists())
        return 0;
    CLogicMdl* hub = CClientContext::instance().existingLogic();
    if (!hub)
        return 0;
    hub->setAutoModifyIp(enable ? 1 : 0);
    return 1;
}
