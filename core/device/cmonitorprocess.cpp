#include "cmonitorprocess.h"

#include "cclientcontext.h"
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

void CMonitorProcess::tick()
{
    CTourInfoManager& tours = CTourInfoManager::instance();
    CPreviewHandle* preview = CPreviewHandle::instance();
    std::optional<OVK_ProjectInfo> project = tours.first();
    while (project && m_run) {
        // Due at the stay's end, not a second after it: the clock counts whole seconds.
        if (const auto switchedAt = now(); switchedAt >= g_nextSwitch) {
            const int first = m_firstWindow;
            // The next view opens before the old one goes: no window stands empty between them.
            for (int j = 0; j < OVK_PROJECT_WINDOWS; ++j) {
                const OVK_ProjectWindow& slot = project->Windows[j];
                if (slot.isValid && !shows(first + j, slot))
                    preview->startPreview(slot.DeviceID, slot.Channel, first + j, slot.Stream, 1);
            }
            CClientContext::instance().notifyGui(OVK_MSG_VIDEO, Row::Video::kTourSwitched, 0, 0,
                                                 project->WindowMode);
            for (int i = 0; i < OVK_PROJECT_WINDOWS; ++i)
                if (!project->Windows[i].isValid)
                    preview->stopPreviewByWnd(first + i);
            // The stay counts from the switch, not from when its previews were asked for.
            g_nextSwitch = switchedAt + project->StayTime;
            project = tours.next();
        }
        if (!pause())
            return;
    }
}
