// Which playback reports write the client log's Stop Playback rows: each window's playback
// writes one, whichever report of its end comes first (its stop, or the position report at -1),
// however many windows play at once. Reports come from the library's threads.
#pragma once

#include <map>
#include <mutex>
#include <optional>

class CPlaybackLogBook
{
public:
    struct Playback
    {
        int device = 0;
        int channel = 0;
        int kind = 0; // 0 local files, 1 a device's files
    };

    void started(int window, const Playback& playback);
    // The window's playback whose row is due now; none when its row was written already.
    std::optional<Playback> ended(int window);

private:
    std::mutex m_mutex;
    std::map<int, Playback> m_open;
};
