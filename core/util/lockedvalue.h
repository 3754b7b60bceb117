// Reads and writes of a value under the lock that guards it, for objects whose getters and
// setters are nothing more.
#pragma once

#include <mutex>

template <typename Mutex, typename T> T lockedCopy(Mutex& mutex, const T& value)
{
    std::lock_guard lock(mutex);
    return value;
}

template <typename Mutex, typename T> void lockedAssign(Mutex& mutex, T& target, const T& value)
{
    std::lock_guard lock(mutex);
    target = value;
}
