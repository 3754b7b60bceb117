#include "threadbaseline.h"

#include "waitfor.h"

#include <QDir>
#include <chrono>
#include <thread>

int processThreads()
{
    return int(QDir(QStringLiteral("/proc/self/task"))
                   .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                   .size());
}

int settledThreads()
{
    constexpr int kStillReads = 10;
    int count = processThreads();
    int still = 0;
    // A count that never holds still is taken as it last stood: the caller's check then fails
    // instead of the test hanging.
    waitFor([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const int now = processThreads();
        still = now == count ? still + 1 : 0;
        count = now;
        return still >= kStillReads;
    });
    return count;
}

ThreadBaseline::ThreadBaseline()
{
    std::thread([] {}).join();
    m_count = processThreads();
}

testing::AssertionResult ThreadBaseline::ended() const
{
    if (waitFor([&] { return processThreads() <= m_count; }))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << processThreads() << " threads, " << m_count << " before";
}

testing::AssertionResult ThreadBaseline::endedExactly() const
{
    if (waitFor([&] { return processThreads() == m_count; }))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << processThreads() << " threads, " << m_count << " before";
}
