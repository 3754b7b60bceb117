// Ends the live recordings still running when the program closes, the way a window closed by
// hand ends its recording: the file is closed, logged as "Stop Record" and indexed for local
// playback. The windows stay in the live-window file, so they open again at the next start.
#pragma once

class CRecordingCloser
{
public:
    // Returns once the library has closed every recording window, or after waitMs.
    static void closeAll(int waitMs);
};
