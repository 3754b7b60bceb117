/*
 * Turns calls for talk, reboot and clock setting into request messages, and two kinds of result
 * notification into GUI callbacks. The four calls share post, which returns 1 once the message is
 * handed over, so that value says nothing about the device; the outcome of a reboot or time sync
 * comes later through onNotify.
 */
#include "cdevctrlhandle.h"

#include "capptthread.h"
#include "cclientcontext.h"
#include "cdevcontrolmdl.h"
#include "ctalkchannel.h"
#include "messagecodes.h"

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
    m.args[kArgDevice] = deviceId;
    // The codec travels in the channel argument, where the module's kStartTalk case reads it; the
    // other requests leave it at 0.
    m.args[kArgChannel] = codec;
    CAppThread::post(m);
    return 1;
}

int CDevCtrlHandle::startTalk(int deviceId)
{
    return post(Msg::DevControl::kStartTalk, deviceId, CTalkChannel::kCodecG711a);
}

int CDevCtrlHandle::stopTalk(int deviceId)
{
    return post(Msg::DevControl::kStopTalk, deviceId);
}

int CDevCtrlHandle::rebootDevice(int deviceId)
{
    return post(Msg::DevControl::kReboot, deviceId);
}

int CDevCtrlHandle::syncDeviceTime(int deviceId)
{
    return post(Msg::DevControl::kSyncTime, deviceId);
}

void CDevCtrlHandle::onNotify(const ProcessMessage& message)
{
    int subType;
    if (message.code == Msg::App::kRebootResult)
        subType = Row::Device::kRebootResult;
    else if (message.code == Msg::App::kSyncTimeResult)
        subType = Row::Device::kSyncTimeResult;
    else
        return;
    CClientContext::instance().notifyGui(OVK_MSG_DEVICE, subType, message.args[kArgDevice], 0,
                                         message.result);
}
