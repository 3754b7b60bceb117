// Which playback window a start or stop report of the library concerns. The report names the
// device, channel and kind only, and it comes on the thread that starts or stops the playback:
// inside the gateway's own call for the window, or, when a local file ends and the next one
// starts, on the player's thread right after that window's position report at -1.
#pragma once

class CPlaybackReportWindow
{
public:
    // Held around a library call that starts or stops the window's playback.
    class Call
    {
    public:
        explicit Call(int window);
        ~Call();
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;

    private:
        int m_outer;
    };

    // A position report at -1 of the window: the reports that follow on this thread are its.
    static void fileEnded(int window);
    // The window of a report made now on this thread; -1 when none is known.
    static int current();
};
