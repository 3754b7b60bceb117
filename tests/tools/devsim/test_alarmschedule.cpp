// The devsim program's alarm timetable: when each plan switches its alarm on and off, on a clock
// the tests move by hand.
#include "alarmschedule.h"
#include "waitfor.h"

#include <atomic>
#include <gtest/gtest.h>
#include <mutex>

namespace {

DevSimAlarmPlan plan(int channel, int64_t startMs, int64_t lengthMs, int64_t repeatMs)
{
    DevSimAlarmPlan p;
    p.channel = channel;
    p.startMs = startMs;
    p.lengthMs = lengthMs;
    p.repeatMs = repeatMs;
    return p;
}

struct Edge
{
    int64_t atMs;
    int plan;
    bool on;

    bool operator==(const Edge&) const = default;
};

std::vector<Edge> edgesOf(const std::vector<DevSimAlarmEdge>& due)
{
    std::vector<Edge> out;
    for (const DevSimAlarmEdge& e : due)
        out.push_back({e.atMs, e.plan, e.on});
    return out;
}

} // namespace

TEST(AlarmTimetable, EachPlanGoesOnAndOffInTimeOrder)
{
    // Begun at 1000 on the clock: plan 0 once from 1000 to 4000; plan 1 from 3000 for 500,
    // every 2000.
    AlarmTimetable t({plan(0, 0, 3000, 0), plan(1, 2000, 500, 2000)}, 1000);
    struct Step
    {
        int64_t nowMs;
        std::vector<Edge> due;
        int64_t next;
    };
    const Step steps[] = {
        {999, {}, 1000},
        {1000, {{1000, 0, true}}, 3000},
        {2999, {}, 3000},
        {3000, {{3000, 1, true}}, 3500},
        // Late: everything that fell due comes, oldest first, each once.
        {5600, {{3500, 1, false}, {4000, 0, false}, {5000, 1, true}, {5500, 1, false}}, 7000},
        {5600, {}, 7000},
        {7000, {{7000, 1, true}}, 7500},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(edgesOf(t.takeDue(s.nowMs)), s.due) << s.nowMs;
        EXPECT_EQ(t.nextDueMs(), s.next) << s.nowMs;
    }
}

TEST(AlarmTimetable, IsThroughWhenEveryPlanThatRunsOnceHasEnded)
{
    AlarmTimetable t({plan(0, 500, 100, 0)}, 0);
    EXPECT_EQ(edgesOf(t.takeDue(10000)), (std::vector<Edge>{{500, 0, true}, {600, 0, false}}));
    EXPECT_EQ(t.nextDueMs(), -1);
    EXPECT_TRUE(t.takeDue(20000).empty());
    EXPECT_EQ(AlarmTimetable({}, 0).nextDueMs(), -1);
}

TEST(AlarmScheduler, RaisesEachEdgeWhenItsClockGetsThere)
{
    std::atomic<int64_t> now{50000};
    std::mutex mutex;
    std::vector<std::pair<int, bool>> raised; // channel, on
    const auto count = [&] {
        std::lock_guard lock(mutex);
        return raised.size();
    };
    AlarmScheduler scheduler(
        {plan(3, 0, 10000, 60000), plan(1, 5000, 1000, 0)}, [&] { return now.load(); },
        [&](const DevSimAlarmPlan& p, bool on) {
            std::lock_guard lock(mutex);
            raised.emplace_back(p.channel, on);
        });
    scheduler.start();
    // A plan that starts at once is raised at once.
    ASSERT_TRUE(waitFor([&] { return count() == 1; }));
    now = 55000;
    scheduler.wake();
    ASSERT_TRUE(waitFor([&] { return count() == 2; }));
    now = 60000;
    scheduler.wake();
    ASSERT_TRUE(waitFor([&] { return count() == 4; }));
    now = 110000;
    scheduler.wake();
    ASSERT_TRUE(waitFor([&] { return count() == 5; }));
    scheduler.stop();
    std::lock_guard lock(mutex);
    EXPECT_EQ(raised, (std::vector<std::pair<int, bool>>{
                          {3, true}, {1, true}, {1, false}, {3, false}, {3, true}}));
}
