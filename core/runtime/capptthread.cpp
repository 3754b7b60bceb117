/*
 * Carries messages between the application side and the hub. Requests enter through post, which
 * files each one under a fresh sequence number before handing it to the hub. What the hub
 * addresses to the application comes back through onLogicUpcall into the context's queue, from
 * which the pump thread takes and dispatches it. A reply is matched to its filed request by that
 * number, while a notification is routed by its code to a front object's target or straight to the
 * program's callback. The constructor and destructor fix the order in which the parts around the
 * context are made and freed.
 */
#include "capptthread.h"

#include "cclientcontext.h"
#include "cframeparts.h"
#include "clogicmdl.h"
#include "ctiming.h"
#include "messagecodes.h"

#include <optional>

namespace {

// Runs on the hub thread; the user value is the context that owns the hub.
int onLogicUpcall(const ProcessMessage* message, void* user)
{
    // The hub calls this with its upcall lock held, so the message is only queued here; the
    // program's callback runs later, on the pump thread.
    if (user)
        static_cast<CClientContext*>(user)->pushUpcall(*message);
    return 0;
}

void runHookIfSet(const std::function<void()>& hook)
{
    if (hook)
        hook();
}

// The serial of the record search whose answer the callback is given on this thread now.
thread_local std::optional<int> tSearchSerial;

// Held while a record search's answer is given to the program's callback.
class SearchAnswer
{
public:
    // The previous serial is kept and put back at the end, so an answer dispatched from within
    // another answer's callback leaves the outer one's serial intact.
    explicit SearchAnswer(int serial) : m_outer(tSearchSerial) { tSearchSerial = serial; }
    ~SearchAnswer() { tSearchSerial = m_outer; }
    SearchAnswer(const SearchAnswer&) = delete;
    SearchAnswer& operator=(const SearchAnswer&) = delete;

private:
    std::optional<int> m_outer;
};

void sendTo(const CFrameParts::MessageTarget& target, const ProcessMessage& message)
{
    if (target)
        target(message);
}

// Selects the replies that the preview target receives; a reply with another code ends in
// dispatchReply.
bool isPreviewReply(int code)
{
    switch (code) {
    case Msg::Monitor::kCloseWindow:
    case Msg::Monitor::kCloseChannel:
    case Msg::Monitor::kCloseDevice:
    case Msg::Monitor::kStartManualRecord:
    case Msg::Monitor::kStopManualRecord:
    case Msg::Monitor::kCapture:
    case Msg::DevControl::kStartTalk:
    case Msg::DevControl::kStopTalk:
        return true;
    default:
        return false;
    }
}

void dispatchReply(const ProcessMessage& reply)
{
    // The lookup comes before the code check, so it is made for every reply; one without a filed
    // request is dropped.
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
    const intptr_t device = m.args[kArgDevice];
    const intptr_t channel = m.args[kArgChannel];
    // The callback's parameters are integers, so a text travels as its address.
    const auto text1 = reinterpret_cast<intptr_t>(m.text1);
    switch (m.code) {
    case Msg::App::kDeviceConnection:
    case Msg::App::kVideoOpened:
    case Msg::App::kRecordClosed:
    case Msg::App::kDiskFull:
    case Msg::App::kSound:
    case Msg::App::kLiveRow:
        sendTo(parts.previewNotify, m);
        break;
    case Msg::App::kDeviceAlarm:
        sendTo(parts.alarmNotify, m);
        break;
    case Msg::App::kAlarmEvent:
        context.notifyGui(OVK_MSG_ALARM, int(m.args[1]), device, channel, m.args[7], m.args[8]);
        break;
    case Msg::App::kPlaybackProgress:
        sendTo(parts.playbackNotify, m);
        break;
    case Msg::App::kDeviceChanged:
        sendTo(parts.dataCenterNotify, m);
        break;
    case Msg::App::kConfigRead:
    case Msg::App::kConfigWritten:
    case Msg::App::kStreamBitRates:
    case Msg::App::kChannelNames:
    case Msg::App::kBitRates:
        sendTo(parts.configureNotify, m);
        break;
    case Msg::App::kRebootResult:
    case Msg::App::kSyncTimeResult:
        sendTo(parts.devControlNotify, m);
        break;
    case Msg::App::kPtzStarted:
        context.notifyGui(OVK_MSG_VIDEO, Row::Video::kPtzSent, device, channel, m.args[1],
                          m.args[8]);
        break;
    case Msg::App::kColor:
        context.notifyGui(OVK_MSG_VIDEO, Row::Video::kColor, device, channel, m.args[1]);
        break;
    case Msg::App::kDeviceLogRow:
        // For a log row the fourth parameter is 0 and the value in the channel slot moves to the
        // fifth, ahead of the text.
        context.notifyGui(OVK_MSG_DEVICE, Row::Device::kLogEntry, device, 0, channel, text1);
        break;
    case Msg::App::kDeviceLogPaging:
        context.notifyGui(OVK_MSG_DEVICE, Row::Device::kLogPaging, device, channel, m.args[1],
                          text1);
        break;
    case Msg::App::kRecordSearchRow: {
        // Lives until the end of this case, so searchAnswerSerial gives the serial during the
        // callback and the former value after it.
        const SearchAnswer answer(int(m.args[Msg::Playback::kSearchSerialArg]));
        // A failed search reports args[7] and the result in place of the channel slot and the
        // text: a result of -1 arrives as device, args[7], -1.
        if (m.result < 0)
            context.notifyGui(OVK_MSG_DEVICE, Row::Device::kRecordFile, device, m.args[7],
                              m.result);
        else
            context.notifyGui(OVK_MSG_DEVICE, Row::Device::kRecordFile, device, 0, channel, text1);
        break;
    }
    default:
        break;
    }
}

} // namespace

// Empty outside a search answer, and also on other threads while one is being delivered, since the
// value is per thread.
std::optional<int> CAppThread::searchAnswerSerial()
{
    return tSearchSerial;
}

CAppThread::CAppThread()
{
    const CFrameParts& parts = CFrameParts::instance();
    // The connector and decode channels come first because the call to logic() below creates the
    // hub and starts the module threads.
    runHookIfSet(parts.createNativeConnector);
    if (parts.createDecodeChannels)
        parts.createDecodeChannels(kDecodeChannels);
    CClientContext& context = CClientContext::instance();
    context.logic()->setUpcall(onLogicUpcall, &context);
    // Started last, when the context and the upcall that feeds its queue are in place.
    start();
}

CAppThread::~CAppThread()
{
    // The pump holds a reference to the context, so it has to end before the context is destroyed.
    stop();
    wait();
    const CFrameParts& parts = CFrameParts::instance();
    runHookIfSet(parts.releasePreviewHandle);
    runHookIfSet(parts.releasePlaybackHandle);
    for (const auto& stopThread : parts.stopBeforeContext)
        stopThread();
    // This also deletes the hub and stops the module threads, so the data centre and the connector
    // are released only afterwards.
    CClientContext::destroy();
    runHookIfSet(parts.releaseDataCenter);
    runHookIfSet(parts.releaseNativeConnector);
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
    // instance() would create a new context if none were left, so existence is asked first.
    if (CClientContext::exists())
        CClientContext::instance().wakeUpcallWaiters();
}

int CAppThread::post(ProcessMessage message)
{
    CClientContext& context = CClientContext::instance();
    // Filing writes the sequence number into the message, so it must precede the hand-over; it
    // also means that a quick reply finds its request already filed.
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
    // The queue is drained without waiting. The stop flag is read between messages, so entries
    // still queued at a stop are not delivered.
    while (!m_stop) {
        ProcessMessage message;
        if (context.popUpcall(message) == 0) {
            dispatch(message);
            continue;
        }
        context.waitForUpcall(CTiming::instance().pumpIdleMs);
    }
}
