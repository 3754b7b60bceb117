// The wall clock that time-stamped file names (downloads, local recordings, captures) are made
// from; tests put their own clock in its place.
#pragma once

#include <QDateTime>
#include <functional>

class CFileStampClock
{
public:
    using Clock = std::function<QDateTime()>;

    // An empty clock brings the system's back.
    static void set(Clock clock);
    static QDateTime now();
};
