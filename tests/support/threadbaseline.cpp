#include "threadbaseline.h"

#include "waitfor.h"

#include <QDir>
#include <thread>

int processThreads()
{
    return int(QDir(QStringLiteral("/proc/self/task"))
                   .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                   .size());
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
