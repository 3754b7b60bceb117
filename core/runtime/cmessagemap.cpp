/*
 * Holds one message per key: inserting an existing key replaces its message, and taking copies and
 * erases under one lock.
 */
#include "cmessagemap.h"

void CMessageMap::insert(int key, const ProcessMessage& message)
{
    std::lock_guard lock(m_mutex);
    m_entries[key] = message;
}

int CMessageMap::take(int key, ProcessMessage& out)
{
    std::lock_guard lock(m_mutex);
    auto it = m_entries.find(key);
    if (it == m_entries.end())
        return -1;
    out = it->second;
    m_entries.erase(it);
    return 0;
}
