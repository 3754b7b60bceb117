/*
 * Counts the reads that are out on each page buffer, so that the memory outlives them. allocate()
 * enters a buffer, readStarted() and readAnswered() move its count up and down, and release()
 * frees it or leaves that to the last answer or freeKept().
 */
#include "cconfigrequests.h"

#include <cstring>

CConfigRequests& CConfigRequests::instance()
{
    static CConfigRequests requests;
    return requests;
}

char* CConfigRequests::allocate(int bytes)
{
    char* buffer = new char[size_t(bytes)];
    std::memset(buffer, 0, size_t(bytes));
    m_entries.insert(buffer, Entry{});
    return buffer;
}

void CConfigRequests::release(char* buffer)
{
    auto it = m_entries.find(buffer);
    if (it != m_entries.end() && it->inFlight > 0) {
        // An answer may still be written here, so the memory stays and the entry is only marked.
        it->kept = true;
        return;
    }
    m_entries.remove(buffer);
    delete[] buffer;
}

void CConfigRequests::readStarted(char* buffer)
{
    auto it = m_entries.find(buffer);
    if (it != m_entries.end())
        ++it->inFlight;
}

bool CConfigRequests::readAnswered(const char* buffer, long device, int channel, int result)
{
    auto it = m_entries.find(buffer);
    if (it == m_entries.end() || it->inFlight == 0)
        return true;
    // With two reads out, the first answer brings the count to 1 and is dropped; the second brings
    // it to 0 and is recorded.
    if (--it->inFlight > 0)
        return false;
    if (it->kept) {
        m_entries.erase(it);
        delete[] buffer;
        // False keeps the caller from using the buffer just freed.
        return false;
    }
    it->answered = true;
    it->device = device;
    it->channel = channel;
    it->result = result;
    return true;
}

int CConfigRequests::readsInFlight(const char* buffer) const
{
    return m_entries.value(buffer).inFlight;
}

int CConfigRequests::lastReadResult(const char* buffer, long device, int channel) const
{
    const Entry entry = m_entries.value(buffer);
    // A result for another device or channel counts as none, so a record read before a switch
    // gives -2 afterwards.
    if (!entry.answered || entry.device != device || entry.channel != channel)
        return -2;
    return entry.result;
}

int CConfigRequests::keptCount() const
{
    int kept = 0;
    for (const Entry& entry : m_entries)
        kept += entry.kept ? 1 : 0;
    return kept;
}

void CConfigRequests::freeKept()
{
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->kept) {
            delete[] it.key();
            // erase() returns the next entry, so only the other branch steps on.
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
}
