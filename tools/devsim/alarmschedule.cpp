/*
 * Works out when each plan's alarm switches on and off, and calls back at those times from a
 * thread. The timetable holds one pending edge per plan and only compares it with the time it is
 * given. The scheduler's thread owns the timetable, raises what is due, then sleeps until the next
 * edge, a wake or a stop.
 */
#include "alarmschedule.h"

#include <algorithm>
#include <chrono>

AlarmTimetable::AlarmTimetable(std::vector<DevSimAlarmPlan> plans, int64_t beginMs)
    : m_plans(std::move(plans))
{
    for (const DevSimAlarmPlan& p : m_plans)
        m_next.push_back({beginMs + p.startMs, true});
}

std::vector<DevSimAlarmEdge> AlarmTimetable::takeDue(int64_t nowMs)
{
    std::vector<DevSimAlarmEdge> due;
    for (size_t i = 0; i < m_plans.size(); ++i) {
        const DevSimAlarmPlan& p = m_plans[i];
        Next& next = m_next[i];
        // Loops so that a late call catches up: with start 0, length 100 and repeat 1000, a first
        // call at 1050 returns on at 0, off at 100 and on at 1000.
        while (next.atMs >= 0 && next.atMs <= nowMs) {
            due.push_back({next.atMs, int(i), next.on});
            if (next.on) {
                next = {next.atMs + p.lengthMs, false};
            } else if (p.repeatMs > 0) {
                // The next start counts from this one's start, not from its end.
                next = {next.atMs - p.lengthMs + p.repeatMs, true};
            } else {
                next.atMs = -1;
            }
        }
    }
    // Stable, so edges of the same time keep the order of the plans, and a plan of length 0 keeps
    // its on before its off.
    std::stable_sort(
        due.begin(), due.end(),
        [](const DevSimAlarmEdge& a, const DevSimAlarmEdge& b) { return a.atMs < b.atMs; });
    return due;
}

int64_t AlarmTimetable::nextDueMs() const
{
    int64_t next = -1;
    for (const Next& n : m_next)
        if (n.atMs >= 0 && (next < 0 || n.atMs < next))
            next = n.atMs;
    return next;
}

AlarmScheduler::AlarmScheduler(std::vector<DevSimAlarmPlan> plans, Clock clock, Raise raise)
    : m_plans(std::move(plans)), m_clock(std::move(clock)), m_raise(std::move(raise))
{}

AlarmScheduler::~AlarmScheduler()
{
    stop();
}

void AlarmScheduler::start()
{
    if (m_thread.joinable() || m_plans.empty())
        return;
    m_stop = false;
    m_thread = std::thread(&AlarmScheduler::run, this, AlarmTimetable(m_plans, m_clock()));
}

void AlarmScheduler::stop()
{
    {
        // Set under the mutex so that run cannot miss it between testing the flags and falling
        // asleep.
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void AlarmScheduler::wake()
{
    {
        std::lock_guard lock(m_mutex);
        m_woken = true;
    }
    m_wake.notify_all();
}

int64_t AlarmScheduler::steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void AlarmScheduler::run(AlarmTimetable timetable)
{
    for (;;) {
        // Raised without the mutex held, so raise may call wake; it must not call stop, which
        // would make the thread join itself.
        for (const DevSimAlarmEdge& edge : timetable.takeDue(m_clock()))
            m_raise(timetable.plans()[size_t(edge.plan)], edge.on);
        const int64_t next = timetable.nextDueMs();
        std::unique_lock lock(m_mutex);
        const auto woken = [this] { return m_stop || m_woken; };
        // The wait itself runs in real time, but takeDue asks m_clock again afterwards, so a clock
        // that lags raises nothing early.
        if (next < 0)
            m_wake.wait(lock, woken);
        else
            m_wake.wait_for(lock, std::chrono::milliseconds(std::max<int64_t>(0, next - m_clock())),
                            woken);
        if (m_stop)
            return;
        m_woken = false;
    }
}
