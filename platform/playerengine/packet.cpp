#include "packet.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <cstring>
#include <new>

namespace playerengine {

Packet::Packet(const StreamFrameHeader& frameHeader, const uint8_t* payload) : header(frameHeader)
{
    av = av_packet_alloc();
    if (!av || av_new_packet(av, static_cast<int>(header.payloadSize)) < 0) {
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
