/*
 * Keeps a set of held device numbers behind one mutex and lets threads sleep until their device
 * leaves the set or stop() is called. The three calls that can end a wait notify after releasing
 * the mutex.
 */
#include "answerhold.h"

void AnswerHold::hold(int device, bool on)
{
    {
        std::lock_guard lock(m_mutex);
        // After stop() a hold request takes the erase branch, so no device becomes held before
        // restart().
        if (on && !m_stopping)
            m_held.insert(device);
        else
            m_held.erase(device);
    }
    m_changed.notify_all();
}

bool AnswerHold::held(int device) const
{
    std::lock_guard lock(m_mutex);
    return m_held.count(device) != 0;
}

bool AnswerHold::waitWhileHeld(int device)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_stopping || m_held.count(device) == 0; });
    return !m_stopping;
}

void AnswerHold::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_held.clear();
    }
    m_changed.notify_all();
}

void AnswerHold::restart()
{
    std::lock_guard lock(m_mutex);
    m_stopping = false;
}
