#include "cmonitorprocess.h"

#include "cclientcontext.h"
#include "cdatacenter.h"
#include "cpreviewhandle.h"
#include "ctiming.h"
#include "ctourinfomanager.h"
#include "cwndstate.h"
#include "messagecodes.h"

#include <QDateTime>

namespace {

std::mutex g_clockMutex;
CMonitorProcess::Clock g_monitorClock;

// One next-switch time for every tour of the process: a tour started again within a project's
// stay waits for the rest of it.
std::atomic<bool> g_switchTimeSet{false};
std::atomic<int64_t> g_nextSwitch{0};

constexpr int kLoggedIn = 2;

} // namespace

void CMonitorProcess::setClock(Clock clock)
{
    std::lock_guard lock(g_clockMutex);
    g_monitorClock = std::move(clock);
}

int64_t CMonitorProcess::now()
{
    Clock clock;
    {
        std::lock_guard lock(g_clockMutex);
        clock = g_monitorClock;
    }
    return clock ? clock() : QDateTime::currentSecsSinceEpoch();
}

void CMonitorProcess::startTour()
{
    // Set by the first start of the process, before its thread runs.
    if (!g_switchTimeSet.exchange(true))
        g_nextSwitch = now();
    // Before the thread runs: a new tour brings back nothing of the view an earlier one showed.
    m_shown.reset();
    m_openedIn.fill(0);
    m_turnOf.fill(0);
    m_run = true;
    start(QThread::InheritPriority);
}

void CMonitorProcess::stopTour()
{
    {
        std::lock_guard lock(m_wakeMutex);
        m_run = false;
    }
    m_wake.notify_all();
    wait();
}

bool CMonitorProcess::pause()
{
    std::unique_lock lock(m_wakeMutex);
    m_wake.wait_for(lock, std::chrono::milliseconds(CTiming::instance().tourTickMs),
                    [this] { return !m_run; });
    return m_run;
}

void CMonitorProcess::run()
{
    while (m_run) {
        tick();
        if (!pause())
            break;
    }
}

// A window that already plays the slot's video goes on with it: opening it again would leave it
// empty until the stream's next picture.
bool CMonitorProcess::shows(int window, const OVK_ProjectWindow& slot)
{
    const CWndState* state = CClientContext::instance().previewWindow(window);
    return state && state->playState() == 1 && !state->reserved() &&
           state->deviceId() == slot.DeviceID && state->channel() == slot.Channel &&
           state->stream() == slot.Stream;
}

// The session the slot's device is logged in with, 0 while it is not.
int CMonitorProcess::session(const OVK_ProjectWindow& slot)
{
    CDataCenter* center = CDataCenter::instance();
    if (center->deviceLoginState(slot.DeviceID) != kLoggedIn)
        return 0;
    const std::optional<OVK_DeviceInfo> device = center->findDevice(slot.DeviceID);
    return device ? device->loginHandle : 0;
}

void CMonitorProcess::show(const OVK_ProjectInfo& project)
{
    const int first = m_firstWindow;
    CPreviewHandle* preview = CPreviewHandle::instance();
    CPreviewHandle::WindowHold hold(*preview);
    // The next view opens before the old one goes: no window stands empty between them.
    for (int j = 0; j < OVK_PROJECT_WINDOWS; ++j) {
        const OVK_ProjectWindow& slot = project.Windows[j];
        if (!slot.isValid)
            continue;
        m_openedIn[j] = session(slot);
        m_turnOf[j] = turn(first + j);
        // Each view takes its windows back from the operator.
        preview->claimForTour(first + j);
        if (!shows(first + j, slot))
            m_turnOf[j] = preview->startPreview(slot.DeviceID, slot.Channel, first + j, slot.Stream,
                                                1, CPreviewHandle::Opener::Tour);
    }
    hold.tell(OVK_MSG_VIDEO, Row::Video::kTourSwitched, 0, 0, project.WindowMode);
    for (int i = 0; i < OVK_PROJECT_WINDOWS; ++i)
        if (!project.Windows[i].isValid)
            preview->stopPreviewByWnd(first + i, CPreviewHandle::Opener::Tour);
    m_shown = project;
}

int CMonitorProcess::turn(int window)
{
    const CWndState* state = CClientContext::instance().previewWindow(window);
    return state ? state->turn() : 0;
}

// Another window plays the slot's channel, one of the view or one the operator opened it in: a
// channel plays in one window at a time, so opening it here would only empty that window.
bool CMonitorProcess::shownElsewhere(int window, const OVK_ProjectWindow& slot)
{
    CClientContext& context = CClientContext::instance();
    for (int k = 0; k < CPreviewHandle::kLiveWindows; ++k) {
        const CWndState* state = context.previewWindow(k);
        if (k != window && state && state->playState() == 1 && !state->reserved() &&
            state->deviceId() == slot.DeviceID && state->channel() == slot.Channel)
            return true;
    }
    return false;
}

// A window of the view shown that lost its video, to its device's loss, to a close or to another
// open, opens again once its device is in. An open the device refused while it was in is not
// asked again until the window changes or the device logs in anew: a channel that fails is not
// asked again and again. What the operator opened, in a window of the view or elsewhere with a
// channel of it, and what the operator closed stay until the next view: the tour does not undo
// them behind the operator's back.
void CMonitorProcess::bringBack()
{
    if (!m_shown)
        return;
    const int first = m_firstWindow;
    CPreviewHandle* preview = CPreviewHandle::instance();
    CPreviewHandle::WindowHold hold(*preview);
    for (int j = 0; j < OVK_PROJECT_WINDOWS; ++j) {
        const OVK_ProjectWindow& slot = m_shown->Windows[j];
        if (!slot.isValid)
            continue;
        const int now = session(slot);
        const int window = first + j;
        const int seen = turn(window);
        if (now == 0 || shows(window, slot)) {
            m_openedIn[j] = now;
            m_turnOf[j] = seen;
            continue;
        }
        if ((now == m_openedIn[j] && seen == m_turnOf[j]) || preview->heldByOperator(window) ||
            shownElsewhere(window, slot))
            continue;
        m_openedIn[j] = now;
        m_turnOf[j] = preview->startPreview(slot.DeviceID, slot.Channel, window, slot.Stream, 1,
                                            CPreviewHandle::Opener::Tour);
    }
}

void CMonitorProcess::tick()
{
    CTourInfoManager& tours = CTourInfoManager::instance();
    std::optional<OVK_ProjectInfo> project = tours.first();
    while (project && m_run) {
        // Due at the stay's end, not a second after it: the clock counts whole seconds.
        if (const auto switchedAt = now(); switchedAt >= g_nextSwitch) {
            show(*project);
            // The stay counts from the switch, not from when its previews were asked for.
            g_nextSwitch = switchedAt + project->StayTime;
            project = tours.next();
        } else {
            bringBack();
        }
        if (!pause())
            return;
    }
}
