// Alarms the devsim program raises on a timetable: each plan switches an alarm on at its start,
// off after its length, and again every repeat.
#pragma once

#include "alarmkinds.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

struct DevSimAlarmPlan
{
    int device = 0; // index in the configuration's devices
    DevSimAlarmKind kind = DevSimAlarmKind::Motion;
    int channel = 0;
    int64_t startMs = 0;  // after the schedule begins
    int64_t lengthMs = 0; // on for this long, then off
    int64_t repeatMs = 0; // from one start to the next; 0 once
};

struct DevSimAlarmEdge
{
    int64_t atMs = 0; // on the schedule's clock
    int plan = 0;     // index in the plans
    bool on = false;
};

// The edges of the plans in time order; no clock of its own.
class AlarmTimetable
{
public:
    AlarmTimetable(std::vector<DevSimAlarmPlan> plans, int64_t beginMs);

    const std::vector<DevSimAlarmPlan>& plans() const { return m_plans; }
    // The edges due at nowMs, oldest first (each once); a plan's edges alternate on and off.
    std::vector<DevSimAlarmEdge> takeDue(int64_t nowMs);
    // When the next edge is due; -1 when every plan is through.
    int64_t nextDueMs() const;

private:
    struct Next
    {
        int64_t atMs = -1; // -1: the plan is through
        bool on = true;
    };

    std::vector<DevSimAlarmPlan> m_plans;
    std::vector<Next> m_next;
};

// Runs a timetable on a thread: raise is called for each edge when the clock reaches it.
class AlarmScheduler
{
public:
    using Clock = std::function<int64_t()>; // milliseconds, never going back
    using Raise = std::function<void(const DevSimAlarmPlan& plan, bool on)>;

    AlarmScheduler(std::vector<DevSimAlarmPlan> plans, Clock clock, Raise raise);
    ~AlarmScheduler();
    AlarmScheduler(const AlarmScheduler&) = delete;
    AlarmScheduler& operator=(const AlarmScheduler&) = delete;

    // Begins the timetable at the clock's now.
    void start();
    void stop();
    // Looks at the clock again at once (after a test moved it).
    void wake();

    // The clock of the steady system time.
    static int64_t steadyMs();

private:
    void run(AlarmTimetable timetable);

    std::vector<DevSimAlarmPlan> m_plans;
    Clock m_clock;
    Raise m_raise;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    bool m_woken = false;
    std::thread m_thread;
};
