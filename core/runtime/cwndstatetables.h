// The window states of the process: live windows (0-255 made in advance) and playback windows
// (0-63 made in advance, others on first binding). States are never removed, so pointers to
// them stay valid for the life of the process.
#pragma once

#include "cwndstate.h"

#include <map>
#include <memory>
#include <shared_mutex>

class CWndStateTables
{
public:
    static constexpr int kLiveWindows = 256;
    static constexpr int kPlaybackWindows = 64;

    CWndStateTables();

    // Resets every state for a new library run; handles stay bound.
    void resetAll();

    void bindPreviewWindow(intptr_t handle, int number);
    void bindPlaybackWindow(intptr_t handle, int number);
    CWndState* previewWindow(int number) const;
    CWndState* playbackWindow(int number) const;

    // A shared cursor over the live windows in number order; null at the end.
    CWndState* firstPreviewWindow();
    CWndState* nextPreviewWindow();

    // The first live window showing the device channel as live video.
    CWndState* findLiveWindow(int deviceId, int channel) const;

private:
    using Table = std::map<int, std::unique_ptr<CWndState>>;

    static CWndState* stateFor(Table& table, int number);
    static CWndState* find(const Table& table, int number);

    mutable std::shared_mutex m_mutex;
    Table m_live;
    Table m_playback;
    int m_cursor = -1;
};
