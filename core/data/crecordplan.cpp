/*
 * Guards one window's plan with a mutex and decides from a given local time whether that window
 * should be recording. Writers replace the plan as a whole or from a stored row, and check()
 * evaluates it and passes the result to the planRecord callback, if one is set.
 */
#include "crecordplan.h"

#include "cframeparts.h"
#include "lockedvalue.h"

CRecordPlan::CRecordPlan(int window)
{
    m_plan.Wnd = window;
}

CRecordPlan::CRecordPlan(const OVK_RecordPlan& plan) : m_plan(plan) {}

OVK_RecordPlan CRecordPlan::record() const
{
    return lockedCopy(m_mutex, m_plan);
}

void CRecordPlan::update(const OVK_RecordPlan& plan)
{
    lockedAssign(m_mutex, m_plan, plan);
}

void CRecordPlan::setStored(bool enable, int begin, int end)
{
    std::lock_guard lock(m_mutex);
    m_plan.Enable = enable ? 1 : 0;
    m_plan.DaysOfWeek = 1;
    m_plan.Begin = begin;
    m_plan.End = end;
}

bool CRecordPlan::wantsRecording(const OVK_RecordPlan& plan, const QDateTime& now)
{
    if (!plan.Enable)
        return false;
    const int days = plan.DaysOfWeek;
    // Bit 0 means every day; bits 1 to 7 follow Qt's Monday = 1 to Sunday = 7, so a value of 8 (1
    // << 3) matches Wednesday alone.
    if (!(days & 1) && !(days & (1 << now.date().dayOfWeek())))
        return false;
    const QTime time = now.time();
    const int second = time.hour() * 3600 + time.minute() * 60 + time.second();
    return (plan.Begin <= second && second <= plan.End) || (plan.Begin == 0 && plan.End == 0);
}

void CRecordPlan::check(const QDateTime& now, const std::string& folder) const
{
    // Held across the callback too, so planRecord must not call back into this plan: the mutex is
    // not recursive.
    std::lock_guard lock(m_mutex);
    const bool start = wantsRecording(m_plan, now);
    if (const auto& planRecord = CFrameParts::instance().planRecord)
        planRecord(m_plan.Wnd, start, start ? folder : std::string());
}
