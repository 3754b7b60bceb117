// The program's periods with their usual values; tests shorten them before the objects that
// read them start.
#pragma once

struct CAppTiming
{
    // The update checker: one pass every updatePassMs; the counter starts at
    // updateCounterStart and a check runs when it reaches updateCheckAt, then it starts at 0.
    int updatePassMs = 100;
    int updateCounterStart = 5990;
    int updateCheckAt = 6000;
    // The whole fade of a tip message, in and out.
    int tipFadeMs = 3000;
    // The zoom band of a video window is drawn again this often while the operator drags.
    int zoomBandTickMs = 10;
    // How long the LAN search each main window starts listens for answers.
    int lanSearchMs = 4000;
    // One step of the wizard's countdown.
    int wizardTickMs = 1000;
    // How long the device manager's "Search Again" listens for answers.
    int managerSearchMs = 6000;
    // How long a device record search may go without any answer before the playback page stops
    // waiting for its channels; longer than the library's own time-out of a search.
    int recordSearchMs = 15000;

    static CAppTiming& instance()
    {
        static CAppTiming timing;
        return timing;
    }
};
