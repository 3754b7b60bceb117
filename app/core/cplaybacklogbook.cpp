/*
 * Holds each window's running playback until the first end report takes it out, finding and
 * erasing it under one lock.
 */
#include "cplaybacklogbook.h"

void CPlaybackLogBook::started(int window, const Playback& playback)
{
    std::lock_guard lock(m_mutex);
    // A second start replaces an entry not yet ended.
    m_open[window] = playback;
}

std::optional<CPlaybackLogBook::Playback> CPlaybackLogBook::ended(int window)
{
    std::lock_guard lock(m_mutex);
    const auto open = m_open.find(window);
    if (open == m_open.end())
        return std::nullopt;
    const Playback playback = open->second;
    m_open.erase(open);
    return playback;
}
