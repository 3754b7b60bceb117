#include "cdevctrlhandle.h"

#include "capptthread.h"
#include "cclientcontext.h"
#include "cdevcontrolmdl.h"
#include "ctalkchannel.h"

CDevCtrlHandle* CDevCtrlHandle::instance()
{
    static CDevCtrlHandle* handle = new CDevCtrlHandle; // lives to process end
    return handle;
}

int CDevCtrlHandle::post(int code, int deviceId, intptr_t codec)
{
    ProcessMessage m;
    m.kind = MSG_REQUEST;
    m.code = code;
    m.args[ARG_DEVICE] = deviceId;
    m.args[ARG_CHANNEL] = codec;
    CAppThread::post(m);
    return 1;
}

int CDevCtrlHandle::startTalk(int deviceId)
{
    return post(CDevControlMdl::CODE_START_TALK, deviceId, CTalkChannel::CODEC_G711A);
}

int CDevCtrlHandle::stopTalk(int deviceId)
{
    return post(CDevControlMdl::CODE_STOP_TALK, deviceId);
}

int CDevCtrlHandle::rebootDevice(int deviceId)
{
    return post(CDevControlMdl::CODE_REBOOT, deviceId);
}

int CDevCtrlHandle::syncDeviceTime(int deviceId)
{
    return post(CDevControlMdl::CODE_SYNC_TIME, deviceId);
}

void CDevCtrlHandle::onNotify(const ProcessMessage& message)
{
    int subType;
    if (message.code == CDevControlMdl::CODE_REBOOT_RESULT)
        subType = 7;
    else if (message.code == CDevControlMdl::CODE_SYNC_TIME_RESULT)
        subType = 9;
    else
        return;
    CClientContext::instance().notifyGui(OVK_MSG_DEVICE, subType, message.args[ARG_DEVICE], 0,
                                         message.result);
}
