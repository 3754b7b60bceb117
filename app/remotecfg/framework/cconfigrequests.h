// Which page buffers have reads in flight in the library, and what their last read gave. The
// library keeps a buffer's address until it answers, so a buffer whose page is gone meanwhile
// is kept here until then.
#pragma once

#include <QHash>

class CConfigRequests
{
public:
    static CConfigRequests& instance();

    // A new buffer, zero-filled, owned by its page.
    char* allocate(int bytes);
    // The page is gone: the buffer is freed now, or at its last read's answer.
    void release(char* buffer);

    void readStarted(char* buffer);
    // One answer of a read into the buffer arrived: true when it was the buffer's last read in
    // flight and its page is still there. A buffer nobody asked for passes.
    bool readAnswered(const char* buffer, long device, int channel, int result);
    int readsInFlight(const char* buffer) const;
    // The result of the buffer's last answered read of that device and channel; -2 (no such
    // device) when there was none.
    int lastReadResult(const char* buffer, long device, int channel) const;

    // Buffers of gone pages still waiting for an answer.
    int keptCount() const;
    // The library has stopped and will write no buffer again.
    void freeKept();

private:
    struct Entry
    {
        int inFlight = 0;
        bool kept = false;
        bool answered = false;
        long device = 0;
        int channel = 0;
        int result = 0;
    };

    QHash<const char*, Entry> m_entries;
};
