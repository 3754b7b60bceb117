// Ends, when the program closes, what the windows still open would end when closed by hand, while
// the log and the library still take it: each live window ("Stop Preview"; a recording is
// logged as "Stop Record" and its file indexed for local playback) and each running playback
// ("Stop Playback"). The live windows stay in the live-window file, so they open again at the
// next start.
#pragma once

class CWindowCloser
{
public:
    // Returns once the library has reported every live channel closed, or after waitMs.
    static void closeAll(int waitMs);
};
