#include "capptthread.h"

#include "cclientcontext.h"
#include "cframeparts.h"
#include "clogicmdl.h"
#include "ctiming.h"

namespace {

// Runs on the hub thread; the user value is the context that owns the hub.
int onLogicUpcall(const ProcessMessage* message, void* user)
{
    if (user)
        static_cast<CClientContext*>(user)->pushUpcall(*message);
    return 0;
}

void callIfSet(const std::function<void()>& hook)
{
    if (hook)
        hook();
}

void sendTo(const CFrameParts::MessageTarget& target, const ProcessMessage& message)
{
    if (target)
        target(message);
}

bool isPreviewReply(int code)
{
    switch (code) {
    case 152:
    case 153:
    case 154:
    case 157:
    case 158:
    case 166:
    case 352:
    case 353:
        return true;
    default:
        return false;
    }
}

void dispatchReply(const ProcessMessage& reply)
{
    ProcessMessage request;
    if (CClientContext::instance().takeRequest(reply.sequence, request) != 0)
        return;
    const auto& previewReply = CFrameParts::instance().previewReply;
    if (isPreviewReply(reply.code) && previewReply)
        previewReply(request, reply);
}

void dispatchNotification(const ProcessMessage& m)
{
    const CFrameParts& parts = CFrameParts::instance();
    const CClientContext& context = CClientContext::instance();
    const intptr_t device = m.args[ARG_DEVICE];
    const intptr_t channel = m.args[ARG_CHANNEL];
    const auto text1 = reinterpret_cast<intptr_t>(m.text1);
    switch (m.code) {
    case 1:
    case 3:
    case 10:
    case 12:
        sendTo(parts.previewNotify, m);
        break;
    case 2:
        sendTo(parts.alarmNotify, m);
        break;
    case 5:
        context.notifyGui(OVK_MSG_ALARM, int(m.args[1]), device, channel, m.args[7], m.args[8]);
        break;
    case 7:
        sendTo(parts.playbackNotify, m);
        break;
    case 8:
        sendTo(parts.dataCenterNotify, m);
        break;
    case 16:
    case 17:
    case 18:
    case 19:
    case 20:
        sendTo(parts.configureNotify, m);
        break;
    case 21:
    case 22:
        sendTo(parts.devControlNotify, m);
        break;
    case 24:
        context.notifyGui(OVK_MSG_VIDEO, 16, device, channel, m.args[1], m.args[8]);
        break;
    case 25:
        context.notifyGui(OVK_MSG_VIDEO, 17, device, channel, m.args[1], m.args[8]);
        break;
    case 26:
        context.notifyGui(OVK_MSG_VIDEO, 18, device, channel, m.args[1]);
        break;
    case 268:
        context.notifyGui(OVK_MSG_DEVICE, 10, device, 0, channel, text1);
        break;
    case 269:
        context.notifyGui(OVK_MSG_DEVICE, 11, device, channel, m.args[1], text1);
        break;
    case 402:
        if (m.result < 0)
            context.notifyGui(OVK_MSG_DEVICE, 12, device, m.args[7], m.result);
        else
            context.notifyGui(OVK_MSG_DEVICE, 12, device, 0, channel, text1);
        break;
    default:
        break;
    }
}

} // namespace

CAppThread::CAppThread()
{
    const CFrameParts& parts = CFrameParts::instance();
    callIfSet(parts.createNativeConnector);
    if (parts.createDecodeChannels)
        parts.createDecodeChannels(DECODE_CHANNELS);
    CClientContext& context = CClientContext::instance();
    context.logic()->setUpcall(onLogicUpcall, &context);
    start();
}

CAppThread::~CAppThread()
{
    stop();
    wait();
    const CFrameParts& parts = CFrameParts::instance();
    callIfSet(parts.releasePreviewHandle);
    callIfSet(parts.releasePlaybackHandle);
    for (const auto& stopThread : parts.stopBeforeContext)
        stopThread();
    CClientContext::destroy();
    callIfSet(parts.releaseDataCenter);
    callIfSet(parts.releaseNativeConnector);
    stopPersistentThreads();
}

void CAppThread::stopPersistentThreads()
{
    for (const auto& stopThreads : CFrameParts::instance().stopPersistentThreads)
        stopThreads();
}

void CAppThread::stop()
{
    m_stop = true;
    if (CClientContext::exists())
        CClientContext::instance().wakeUpcallWaiters();
}

int CAppThread::post(ProcessMessage message)
{
    CClientContext& context = CClientContext::instance();
    if (message.kind == MSG_REQUEST)
        context.rememberRequest(message);
    context.logic()->postFromApp(message);
    return 0;
}

void CAppThread::dispatch(const ProcessMessage& message)
{
    if (message.kind == MSG_REPLY)
        dispatchReply(message);
    else if (message.kind == MSG_NOTIFY)
        dispatchNotification(message);
}

void CAppThread::run()
{
    CClientContext& context = CClientContext::instance();
    while (!m_stop) {
        ProcessMessage message;
        if (context.popUpcall(message) == 0) {
            dispatch(message);
            continue;
        }
        context.waitForUpcall(CTiming::instance().pumpIdleMs);
    }
}
