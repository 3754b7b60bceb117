// The threads of this process noted before the code under test starts any, to show later that
// every thread it started has ended.
#pragma once

#include <gtest/gtest.h>
#include <set>
#include <utility>

class ThreadBaseline
{
public:
    // Notes the threads once a first thread has come and gone: sanitizer runtimes start a helper
    // thread at the first thread creation.
    ThreadBaseline();

    // Threads running now that were not running at the note.
    int started() const;
    // Waits until every thread running now was already running at the note. A thread of an
    // earlier test that ends meanwhile changes nothing.
    testing::AssertionResult ended() const;

private:
    // A thread's number with its start time, as a number may be given again to a later thread.
    using ThreadId = std::pair<int, unsigned long long>;

    static std::set<ThreadId> running();
    std::set<ThreadId> newSince() const;

    std::set<ThreadId> m_noted;
};
