// The tour engine: cycles the tour projects through the live windows, each project for its stay
// time, in the store's order, from the first window given.
#pragma once

#include "cthread.h"
#include "ovkclient.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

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
    static bool shows(int window, const OVK_ProjectWindow& slot);
    // Sleeps one tick; false when the run flag was cleared meanwhile.
    bool pause();
    static int64_t now();

    std::atomic<bool> m_run{false};
    std::atomic<int> m_firstWindow{0};
    std::mutex m_wakeMutex;
    std::condition_variable m_wake;
};
