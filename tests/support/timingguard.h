// Keeps the library's timing table as it was before a test shortened some of it: every period is
// put back when the guard goes, whatever the test changed.
#pragma once

#include "ctiming.h"

#include <array>

class TimingGuard
{
public:
    TimingGuard()
    {
        CTiming& t = CTiming::instance();
        for (size_t i = 0; i < CTiming::kFieldCount; ++i)
            m_saved[i] = (t.*CTiming::fields()[i].member).load();
    }
    ~TimingGuard()
    {
        CTiming& t = CTiming::instance();
        for (size_t i = 0; i < CTiming::kFieldCount; ++i)
            (t.*CTiming::fields()[i].member).store(m_saved[i]);
    }
    TimingGuard(const TimingGuard&) = delete;
    TimingGuard& operator=(const TimingGuard&) = delete;

private:
    std::array<int, CTiming::kFieldCount> m_saved{};
};
