// The tour engine: cycles the tour projects through the live windows, each project for its stay
// time, in the store's order, from the first window given.
#pragma once

#include "cthread.h"
#include "ovkclient.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

class CMonitorProcess : public CThread
{
    Q_OBJECT

public:
    // Seconds since 1970; tests put their own clock in place of the system's.
    using Clock = std::function<int64_t()>;

    CMonitorProcess() = default;

    void setFirstWindow(int window) { m_firstWindow = window; }
    int firstWindow() const { return m_firstWindow; }
    void startTour();
    // Clears the run flag and waits for the thread.
    void stopTour();
    static void setClock(Clock clock);

protected:
    void run() override;

private:
    void tick();
    void show(const OVK_ProjectInfo& project);
    void bringBack();
    static bool shows(int window, const OVK_ProjectWindow& slot);
    static int session(const OVK_ProjectWindow& slot);
    static int turn(int window);
    static bool shownElsewhere(int window, const OVK_ProjectWindow& slot);
    // Sleeps one tick; false when the run flag was cleared meanwhile.
    bool pause();
    static int64_t now();

    std::atomic<bool> m_run{false};
    std::atomic<int> m_firstWindow{0};
    std::mutex m_wakeMutex;
    std::condition_variable m_wake;
    // Engine thread only: the view shown, and per slot the device's session its window was last
    // opened or seen playing with (0: the device was not in) and the window's turn then.
    std::optional<OVK_ProjectInfo> m_shown;
    std::array<int, OVK_PROJECT_WINDOWS> m_openedIn{};
    std::array<int, OVK_PROJECT_WINDOWS> m_turnOf{};
};
