// Messages kept under a sequence number or key, with their own lock; each entry is taken once.
#pragma once

#include "processmessage.h"

#include <map>
#include <mutex>

class CMessageMap
{
public:
    void insert(int key, const ProcessMessage& message);
    // 0 and the entry, removed; -1 when no entry has the key.
    int take(int key, ProcessMessage& out);

private:
    std::mutex m_mutex;
    std::map<int, ProcessMessage> m_entries;
};
