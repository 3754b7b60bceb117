/*
 * Builds a packet around one frame and finds where frames begin in raw bytes. A payload is copied
 * into a pooled buffer when the caller gives pools and one can be had, else into a buffer of its
 * own; the packet holds the buffer until it is destroyed.
 */
#include "packet.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <cstring>
#include <new>

namespace playerengine {

PayloadPools::~PayloadPools()
{
    for (AVBufferPool*& pool : m_pools)
        av_buffer_pool_uninit(&pool);
}

AVBufferRef* PayloadPools::get(size_t size)
{
    const size_t whole = size + AV_INPUT_BUFFER_PADDING_SIZE;
    size_t index = 12; // 4 KiB and up
    // A 4096-byte payload plus its padding no longer fits 4096 bytes, so it takes index 13, a
    // buffer of 8192.
    while ((size_t{1} << index) < whole)
        ++index;
    if (index >= m_pools.size())
        return nullptr;
    if (!m_pools[index])
        m_pools[index] = av_buffer_pool_init(size_t{1} << index, nullptr);
    AVBufferRef* buffer = m_pools[index] ? av_buffer_pool_get(m_pools[index]) : nullptr;
    if (buffer)
        memset(buffer->data + size, 0, AV_INPUT_BUFFER_PADDING_SIZE);
    return buffer;
}

Packet::Packet(const StreamFrameHeader& frameHeader, const uint8_t* payload, PayloadPools* pools)
    : header(frameHeader)
{
    av = av_packet_alloc();
    AVBufferRef* buffer = av && pools ? pools->get(header.payloadSize) : nullptr;
    if (buffer) {
        av->buf = buffer;
        av->data = buffer->data;
        av->size = static_cast<int>(header.payloadSize);
    } else if (!av || av_new_packet(av, static_cast<int>(header.payloadSize)) < 0) {
        // The destructor does not run for a constructor that throws, so the packet is freed here.
        av_packet_free(&av);
        throw std::bad_alloc();
    }
    if (header.payloadSize > 0)
        memcpy(av->data, payload, header.payloadSize);
    av->pts = header.captureMs;
    av->dts = header.captureMs;
    if (isKey())
        av->flags |= AV_PKT_FLAG_KEY;
}

Packet::~Packet()
{
    av_packet_free(&av);
}

size_t findFrameHeader(const uint8_t* data, size_t size, size_t from)
{
    static const uint8_t magic[4] = {'O', 'V', 'K', 'F'};
    for (size_t p = from; p < size; ++p) {
        if (data[p] != magic[0])
            continue;
        const size_t left = size - p;
        // With enough bytes left the whole header decides; a shorter tail, such as a lone O, is
        // returned as a possible start.
        if (left >= STREAM_FRAME_HEADER_SIZE) {
            StreamFrameHeader h;
            if (streamFrameReadHeader(data + p, left, &h) == STREAM_FRAME_OK)
                return p;
            continue;
        }
        // Too short to judge: keep it when what is there can still begin a header.
        if (memcmp(data + p, magic, left < 4 ? left : 4) == 0)
            return p;
    }
    return size;
}

} // namespace playerengine
