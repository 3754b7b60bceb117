// Input buffer of a stream port: takes pieces of framed stream data, cuts them into whole
// frames and skips damaged bytes up to the next valid frame header.
#pragma once

#include "packet.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace playerengine {

class DataRecorder;

class StreamInput
{
public:
    explicit StreamInput(size_t capacity);

    // Takes the whole piece or, when it would overflow the buffer, nothing.
    bool push(const uint8_t* data, size_t size, DataRecorder* recorder);
    PacketPtr pop();
    size_t frames() const { return m_queue.size(); }
    size_t bytes() const { return m_queuedBytes + m_pending.size(); }
    void clear();

    int64_t framesQueued() const { return m_framesQueued; }
    int64_t bytesDiscarded() const { return m_bytesDiscarded; }
    int64_t resyncs() const { return m_resyncs; }

private:
    size_t parse(const uint8_t* data, size_t size, DataRecorder* recorder);

    const size_t m_capacity;
    PayloadPools m_pools;
    std::vector<uint8_t> m_pending; // start of a frame not complete yet
    std::deque<PacketPtr> m_queue;
    size_t m_queuedBytes = 0;
    bool m_lost = false; // bytes were skipped since the last whole frame
    bool m_gap = false;  // the next video frame follows skipped data
    int64_t m_framesQueued = 0;
    int64_t m_bytesDiscarded = 0;
    int64_t m_resyncs = 0;
};

} // namespace playerengine
