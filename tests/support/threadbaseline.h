// The threads of this process counted before the code under test starts any, to show later that
// every thread it started has ended.
#pragma once

#include <gtest/gtest.h>

// Threads of this process, library threads among them.
int processThreads();
// The threads once their number has held still for a while: threads that started threads of
// their own may still be bringing them up on a loaded machine.
int settledThreads();

class ThreadBaseline
{
public:
    // Counts once a first thread has come and gone: sanitizer runtimes start a helper thread at
    // the first thread creation.
    ThreadBaseline();

    int count() const { return m_count; }
    // Waits until the process has no more threads than at the count.
    testing::AssertionResult ended() const;
    // Waits until the process has exactly the threads it had at the count.
    testing::AssertionResult endedExactly() const;

private:
    int m_count = 0;
};
