/*
 * Routes messages between the application and the library's modules. The hub makes the modules
 * from the plugged-in factories, then starts their threads and its own. A message queued on the
 * hub is forwarded by its destination to a module's queue, to the application's upcall or to the
 * hub's own handlers. Login and recording calls skip the queues and go to the module directly
 * through an interface.
 */
#include "clogicmdl.h"

#include "cframeparts.h"
#include "messagecodes.h"

namespace {

CProcessBase* createModule(const CFrameParts::ModuleFactory& factory, CLogicMdl* hub)
{
    // A part that is not plugged in leaves a null module, which is why the module pointers are
    // tested before use.
    return factory ? factory(hub) : nullptr;
}

} // namespace

CLogicMdl::CLogicMdl() : CProcessBase(this, true)
{
    const CFrameParts& parts = CFrameParts::instance();
    m_monitor = createModule(parts.monitor, this);
    m_login = createModule(parts.login, this);
    m_configure = createModule(parts.configure, this);
    m_devControl = createModule(parts.devControl, this);
    m_playback = createModule(parts.playback, this);
    if (parts.record)
        m_record = parts.record(this);
    // Threads start only after these modules exist, so a running one finds the others' pointers
    // already set.
    for (CProcessBase* m : {m_monitor, m_login, m_configure, m_devControl, m_playback})
        if (m)
            m->startThread(7);
    startThread(7);
}

CLogicMdl::~CLogicMdl()
{
    // The hub's own thread stops first, so it no longer forwards to modules that are being
    // deleted.
    stopThread(-1);
    stopModules();
}

void CLogicMdl::stopModules()
{
    if (m_record)
        m_record->stop();
    CProcessBase* modules[] = {m_monitor, m_login, m_configure, m_devControl, m_playback};
    // All threads are stopped before the first deletion, since a module still running could reach
    // another one through the hub.
    for (CProcessBase* m : modules)
        if (m)
            m->stopThread(-1);
    for (CProcessBase* m : modules)
        delete m;
    m_monitor = m_login = m_configure = m_devControl = m_playback = nullptr;
}

// Both ends of each range are included; a code outside all of them goes to the hub itself.
int CLogicMdl::destinationOfCode(int code)
{
    if (code >= Msg::Monitor::kFirst && code <= Msg::Monitor::kLast)
        return MODULE_MONITOR;
    if (code >= Msg::Login::kFirst && code <= Msg::Login::kLast)
        return MODULE_LOGIN;
    if (code >= Msg::Configure::kFirst && code <= Msg::Configure::kLast)
        return MODULE_CONFIGURE;
    if (code >= Msg::DevControl::kFirst && code <= Msg::DevControl::kLast)
        return MODULE_DEV_CONTROL;
    if (code >= Msg::Playback::kFirst && code <= Msg::Playback::kLast)
        return MODULE_PLAYBACK;
    return MODULE_HUB;
}

void CLogicMdl::postFromApp(const ProcessMessage& message)
{
    // Source and destination are set here whatever the caller put in them, so the code alone
    // decides the route.
    ProcessMessage routed = message.applicationPart();
    routed.source = MODULE_APP;
    routed.destination = destinationOfCode(message.code);
    enqueue(routed);
}

void CLogicMdl::setUpcall(UpcallFunction upcall, void* user)
{
    // Function and user value change together under the lock that dispatchAll holds during an
    // upcall, so once this returns the former upcall is no longer running.
    std::lock_guard lock(m_upcallMutex);
    m_upcall = upcall;
    m_upcallUser = user;
}

CProcessBase* CLogicMdl::module(int moduleId) const
{
    switch (moduleId) {
    case MODULE_MONITOR:
        return m_monitor;
    case MODULE_DEV_CONTROL:
        return m_devControl;
    case MODULE_PLAYBACK:
        return m_playback;
    case MODULE_CONFIGURE:
        return m_configure;
    case MODULE_LOGIN:
        return m_login;
    default:
        return nullptr;
    }
}

void CLogicMdl::dispatchAll(const ProcessMessage& message)
{
    switch (message.destination) {
    case MODULE_MONITOR:
    case MODULE_DEV_CONTROL:
    case MODULE_PLAYBACK:
    case MODULE_CONFIGURE:
    case MODULE_LOGIN:
        // A message for an absent module is dropped.
        if (CProcessBase* target = module(message.destination))
            target->enqueue(message);
        break;
    case MODULE_APP: {
        // Held during the call, so the upcall must be short and must not call setUpcall, which
        // would deadlock.
        std::lock_guard lock(m_upcallMutex);
        if (m_upcall)
            m_upcall(&message, m_upcallUser);
        break;
    }
    default:
        // Takes messages for the hub and those with an unknown destination.
        handleByKind(message);
        break;
    }
}

void CLogicMdl::onNotify(const ProcessMessage& message)
{
    if (message.code != Msg::Hub::kDeviceGoingAway)
        return;
    // The monitor, device control and playback modules are told in turn, with the same device but
    // each with its own code.
    ProcessMessage notice;
    notice.kind = MSG_NOTIFY;
    notice.code = Msg::Monitor::kDeviceGone;
    notice.source = MODULE_HUB;
    notice.destination = MODULE_MONITOR;
    notice.args[kArgDevice] = message.args[kArgDevice];
    if (m_monitor)
        m_monitor->enqueue(notice);
    notice.code = Msg::DevControl::kDeviceGone;
    notice.destination = MODULE_DEV_CONTROL;
    if (m_devControl)
        m_devControl->enqueue(notice);
    notice.code = Msg::Playback::kDeviceGone;
    notice.destination = MODULE_PLAYBACK;
    if (m_playback)
        m_playback->enqueue(notice);
}

void CLogicMdl::loginNow(int deviceId)
{
    // The cast gives null for an absent module as well as for one without this interface, and the
    // call is then ignored.
    if (auto* login = dynamic_cast<ILoginControl*>(m_login))
        login->loginNow(deviceId);
}

void CLogicMdl::loginLater(int deviceId)
{
    if (auto* login = dynamic_cast<ILoginControl*>(m_login))
        login->loginLater(deviceId);
}

void CLogicMdl::relogin(int deviceId)
{
    if (auto* login = dynamic_cast<ILoginControl*>(m_login))
        login->relogin(deviceId);
}

bool CLogicMdl::isRecording(int deviceId, int channel)
{
    auto* monitor = dynamic_cast<IRecordingState*>(m_monitor);
    // Asked on the caller's thread. Only the state 1 counts as recording, and without a live-view
    // module the answer is false.
    return monitor && monitor->recordingState(deviceId, channel) == 1;
}

void CLogicMdl::setAutoModifyIp(int enable)
{
    if (auto* login = dynamic_cast<ILoginControl*>(m_login))
        login->setAutoModifyIp(enable);
}
