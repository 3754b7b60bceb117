// Devices whose answers are held: their connections stay open and read requests, every answer
// waits until the hold ends and their live streams send nothing, as a device that stops answering
// without going away.
#pragma once

#include <condition_variable>
#include <mutex>
#include <set>

class AnswerHold
{
public:
    void hold(int device, bool on);
    bool held(int device) const;
    // Waits while the device is held; false when the hold ended by stop().
    bool waitWhileHeld(int device);
    // Lets every waiting answer go and keeps no device held until restart().
    void stop();
    void restart();

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::set<int> m_held;
    bool m_stopping = false;
};
