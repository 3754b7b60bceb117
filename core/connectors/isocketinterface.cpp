/*
 * Answers false for the two operations a connector may leave out, and keeps the locked map that
 * leads live data to its caller: dispatchStream gets a copy of the handle's pair from
 * findStreamCallback and calls that copy.
 */
#include "isocketinterface.h"

bool ISocketInterFace::searchLanDevicesByCallback(OVK_LanDeviceInfo*, int, int*, int)
{
    return false;
}

bool ISocketInterFace::hasPlaybackSpeeds() const
{
    return false;
}

int ISocketInterFace::addStreamCallback(int handle, StreamDataCallback callback, void* user)
{
    QMutexLocker lock(&m_streamMutex);
    const StreamPair pair{callback, user};
    // insert, not operator[]: that would export a unique symbol of the standard library.
    const auto [it, inserted] = m_streams.insert({handle, pair});
    // insert leaves an existing entry as it was, so a handle added again gets its new pair here.
    if (!inserted)
        it->second = pair;
    return 0;
}

int ISocketInterFace::removeStreamCallback(int handle)
{
    QMutexLocker lock(&m_streamMutex);
    return m_streams.erase(handle) == 1 ? 0 : -1;
}

int ISocketInterFace::findStreamCallback(int handle, StreamPair* out) const
{
    QMutexLocker lock(&m_streamMutex);
    const auto it = m_streams.find(handle);
    if (it == m_streams.end())
        return -1;
    if (out)
        *out = it->second;
    return 0;
}

void ISocketInterFace::dispatchStream(int handle, int dataType, const uint8_t* data,
                                      int length) const
{
    StreamPair pair{nullptr, nullptr};
    // A null user pointer drops the data as well, even when a callback is set.
    if (findStreamCallback(handle, &pair) != 0 || !pair.first || !pair.second)
        return;
    // The lock is already released here, so the callback may itself add or remove handles without
    // a deadlock.
    pair.first(handle, dataType, data, length, pair.second);
}
