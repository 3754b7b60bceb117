/*
 * Serves talk, reboot and clock requests by handing each to the device's talk channel and posting
 * the outcome back as messages. onRequest picks the channel by device id, runs the action and
 * replies to the requester; a reboot or time sync also notifies the application, before the reply
 * goes out. Channels are made on demand, found through one map under a mutex, and deleted only in
 * the destructor.
 */
#include "cdevcontrolmdl.h"

#include "cdatacenter.h"
#include "ctalkchannel.h"
#include "messagecodes.h"

namespace {

constexpr int kDeviceUnknown = -1;

} // namespace

CDevControlMdl::CDevControlMdl(CLogicMdl* hub) : CProcessBase(hub) {}

// The hub has stopped the module's thread before it deletes the module.
CDevControlMdl::~CDevControlMdl()
{
    QMutexLocker lock(&m_mutex);
    for (auto& [key, channel] : m_channels) {
        channel->stop();
        delete channel;
    }
    m_channels.clear();
}

CTalkChannel* CDevControlMdl::talkChannel(int deviceId)
{
    const QByteArray key = QByteArray::number(deviceId);
    // The lock covers the lookup and insertion, not the later use of the channel. The returned
    // pointer stays valid because entries leave the map only in the destructor.
    QMutexLocker lock(&m_mutex);
    auto it = m_channels.find(key);
    if (it == m_channels.end())
        it = m_channels.emplace(key, new CTalkChannel(key, deviceId)).first;
    return it->second;
}

void CDevControlMdl::reply(const ProcessMessage& request, int result)
{
    ProcessMessage answer;
    makeReply(request, answer, result);
    postMessage(answer);
}

void CDevControlMdl::notifyApplication(int code, int deviceId, int result)
{
    ProcessMessage m;
    m.kind = MSG_NOTIFY;
    m.code = code;
    m.source = MODULE_DEV_CONTROL;
    m.destination = MODULE_APP;
    m.args[kArgDevice] = deviceId;
    m.result = result;
    postMessage(m);
}

int CDevControlMdl::onRequest(const ProcessMessage& message)
{
    const int deviceId = int(message.args[kArgDevice]);
    switch (message.code) {
    case Msg::DevControl::kStartTalk: {
        CTalkChannel* channel = talkChannel(deviceId);
        // The channel exists by now even for an unknown device, but start is not reached: the
        // requester gets -1.
        if (!CDataCenter::instance()->findDevice(deviceId)) {
            reply(message, kDeviceUnknown);
            return 0;
        }
        channel->setCodec(int(message.args[kArgChannel]));
        reply(message, channel->start());
        return 0;
    }
    case Msg::DevControl::kStopTalk:
        reply(message, talkChannel(deviceId)->stop() ? 1 : 0);
        return 0;
    case Msg::DevControl::kReboot:
    case Msg::DevControl::kSyncTime: {
        CTalkChannel* channel = talkChannel(deviceId);
        const bool reboot = message.code == Msg::DevControl::kReboot;
        const int result = reboot ? (channel->reboot() ? 1 : 0) : channel->syncTime();
        notifyApplication(reboot ? Msg::App::kRebootResult : Msg::App::kSyncTimeResult, deviceId,
                          result);
        reply(message, result);
        return 0;
    }
    default:
        return -1;
    }
}

void CDevControlMdl::onNotify(const ProcessMessage& message)
{
    // The channel is stopped but stays in the map, so a later request for the same id gets the
    // same object.
    if (message.code == Msg::DevControl::kDeviceGone)
        talkChannel(int(message.args[kArgDevice]))->stop();
}
