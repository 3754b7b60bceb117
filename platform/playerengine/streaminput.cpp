/*
 * Cuts incoming pieces into whole frames, which wait as packets in a queue until popped; an
 * unfinished tail is kept and joined to the next piece. Damaged bytes are skipped, and the next
 * video packet is marked as following a gap. Nothing here locks, so callers must serialise their
 * calls.
 */
#include "streaminput.h"

#include "datarecorder.h"

namespace playerengine {

StreamInput::StreamInput(size_t capacity) : m_capacity(capacity) {}

bool StreamInput::push(const uint8_t* data, size_t size, DataRecorder* recorder)
{
    // Queued frames and the tail both count: with 300 bytes queued and 50 pending, a capacity of
    // 400 refuses a piece of 51.
    if (bytes() + size > m_capacity)
        return false;
    if (m_pending.empty()) {
        const size_t used = parse(data, size, recorder);
        m_pending.assign(data + used, data + size);
        return true;
    }
    m_pending.insert(m_pending.end(), data, data + size);
    const size_t used = parse(m_pending.data(), m_pending.size(), recorder);
    m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<long>(used));
    return true;
}

size_t StreamInput::parse(const uint8_t* data, size_t size, DataRecorder* recorder)
{
    size_t pos = 0;
    while (size - pos >= STREAM_FRAME_HEADER_SIZE) {
        StreamFrameHeader h;
        // A frame larger than the whole capacity counts as damage, since waiting for its end would
        // stall the input.
        const bool valid = streamFrameReadHeader(data + pos, size - pos, &h) == STREAM_FRAME_OK &&
                           h.payloadSize + STREAM_FRAME_HEADER_SIZE <= m_capacity;
        if (!valid) {
            const size_t next = findFrameHeader(data, size, pos + 1);
            m_bytesDiscarded += static_cast<int64_t>(next - pos);
            // One damaged stretch is one resync, even across several pushes, until a whole frame
            // ends it.
            if (!m_lost)
                ++m_resyncs;
            m_lost = true;
            m_gap = true;
            pos = next;
            continue;
        }
        const size_t whole = STREAM_FRAME_HEADER_SIZE + h.payloadSize;
        if (size - pos < whole)
            break;
        auto packet = std::make_unique<Packet>(h, data + pos + STREAM_FRAME_HEADER_SIZE, &m_pools);
        if (packet->isVideo()) {
            packet->afterGap = m_gap;
            m_gap = false;
        }
        m_lost = false;
        if (recorder)
            recorder->write(h, data + pos + STREAM_FRAME_HEADER_SIZE);
        m_queuedBytes += whole;
        m_queue.push_back(std::move(packet));
        ++m_framesQueued;
        pos += whole;
    }
    return pos;
}

PacketPtr StreamInput::pop()
{
    if (m_queue.empty())
        return nullptr;
    PacketPtr packet = std::move(m_queue.front());
    m_queue.pop_front();
    // Must match what parse() added, or bytes() drifts.
    m_queuedBytes -= STREAM_FRAME_HEADER_SIZE + packet->header.payloadSize;
    return packet;
}

void StreamInput::clear()
{
    m_queue.clear();
    m_pending.clear();
    m_queuedBytes = 0;
    m_gap = true;
}

} // namespace playerengine
