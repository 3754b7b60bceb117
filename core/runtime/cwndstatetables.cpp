/*
 * Maps window numbers to their states in two ordered tables, live and playback, behind one shared
 * mutex. Lookups share the lock, while binding and the cursor calls take it alone because they may
 * add an entry or move the cursor. The lock covers the tables only; the fields of a state are
 * atomics, used after it is released.
 */
#include "cwndstatetables.h"

#include <mutex>

CWndStateTables::CWndStateTables()
{
    // Live states are made through the binding call with handle 0, which also reaches the decode
    // hook if one is set; playback states go straight into their table.
    for (int n = 0; n < kLiveWindows; ++n)
        bindPreviewWindow(0, n);
    for (int n = 0; n < kPlaybackWindows; ++n)
        m_playback.emplace(n, std::make_unique<CWndState>(n));
}

void CWndStateTables::resetAll()
{
    // A shared lock is enough, as only the states' atomic fields change and not the tables.
    std::shared_lock lock(m_mutex);
    for (auto* table : {&m_live, &m_playback})
        for (auto& [number, state] : *table)
            state->reset();
}

CWndState* CWndStateTables::stateFor(Table& table, int number)
{
    auto& state = table[number];
    if (!state)
        state = std::make_unique<CWndState>(number);
    return state.get();
}

CWndState* CWndStateTables::find(const Table& table, int number)
{
    auto it = table.find(number);
    return it == table.end() ? nullptr : it->second.get();
}

void CWndStateTables::bindPreviewWindow(intptr_t handle, int number)
{
    std::unique_lock lock(m_mutex);
    CWndState* state = stateFor(m_live, number);
    // Released before the handle is set, so the decode hook does not run under the table lock.
    lock.unlock();
    state->setDisplayHandle(handle);
}

void CWndStateTables::bindPlaybackWindow(intptr_t handle, int number)
{
    std::unique_lock lock(m_mutex);
    CWndState* state = stateFor(m_playback, number);
    lock.unlock();
    state->setDisplayHandle(handle);
}

CWndState* CWndStateTables::previewWindow(int number) const
{
    std::shared_lock lock(m_mutex);
    return find(m_live, number);
}

CWndState* CWndStateTables::playbackWindow(int number) const
{
    if (number < 0)
        return nullptr;
    std::shared_lock lock(m_mutex);
    return find(m_playback, number);
}

CWndState* CWndStateTables::firstPreviewWindow()
{
    std::unique_lock lock(m_mutex);
    if (m_live.empty()) {
        m_cursor = -1;
        return nullptr;
    }
    m_cursor = m_live.begin()->first;
    return m_live.begin()->second.get();
}

CWndState* CWndStateTables::nextPreviewWindow()
{
    std::unique_lock lock(m_mutex);
    // Finds the next higher number, skipping gaps: after 255 comes 300 if that is the next one
    // bound. At the end the cursor stays on the last number, so further calls return null until a
    // higher window is added or the walk restarts.
    auto it = m_live.upper_bound(m_cursor);
    if (it == m_live.end()) {
        m_cursor = m_live.empty() ? -1 : m_live.rbegin()->first;
        return nullptr;
    }
    m_cursor = it->first;
    return it->second.get();
}

CWndState* CWndStateTables::findLiveWindow(int deviceId, int channel) const
{
    std::shared_lock lock(m_mutex);
    // The table is ordered, so the lowest matching window number wins.
    for (const auto& [number, state] : m_live)
        if (state->playState() == 1 && state->deviceId() == deviceId && state->channel() == channel)
            return state.get();
    return nullptr;
}
