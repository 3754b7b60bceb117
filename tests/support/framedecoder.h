// Test helper: decodes framed H.264 with libavcodec and counts what came out, so tests can
// show that a stream is real video.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
}

#include "streamframe.h"

#include <cstdint>
#include <vector>

class FrameDecoder
{
public:
    FrameDecoder()
    {
        m_context = avcodec_alloc_context3(avcodec_find_decoder(AV_CODEC_ID_H264));
        // One thread: frame threads would hold pictures back, so counts would depend on cores.
        if (m_context)
            m_context->thread_count = 1;
        if (m_context && avcodec_open2(m_context, m_context->codec, nullptr) != 0)
            avcodec_free_context(&m_context);
        m_packet = av_packet_alloc();
        m_frame = av_frame_alloc();
    }
    ~FrameDecoder()
    {
        av_frame_free(&m_frame);
        av_packet_free(&m_packet);
        avcodec_free_context(&m_context);
    }
    FrameDecoder(const FrameDecoder&) = delete;
    FrameDecoder& operator=(const FrameDecoder&) = delete;

    // Decodes one framed frame (header and payload); false on a bad header or a decode error.
    bool decode(const uint8_t* data, size_t size)
    {
        StreamFrameHeader h{};
        if (!m_context || streamFrameReadHeader(data, size, &h) != STREAM_FRAME_OK ||
            h.codec != STREAM_CODEC_H264 || size != STREAM_FRAME_HEADER_SIZE + h.payloadSize)
            return false;
        if (m_pictures == 0 && h.kind != STREAM_FRAME_KEY && m_packets == 0)
            return true; // a decoder starts at a key frame
        ++m_packets;
        std::vector<uint8_t> padded(h.payloadSize + AV_INPUT_BUFFER_PADDING_SIZE, 0);
        memcpy(padded.data(), data + STREAM_FRAME_HEADER_SIZE, h.payloadSize);
        m_packet->data = padded.data();
        m_packet->size = int(h.payloadSize);
        if (avcodec_send_packet(m_context, m_packet) != 0)
            return false;
        while (avcodec_receive_frame(m_context, m_frame) == 0) {
            ++m_pictures;
            m_width = m_frame->width;
            m_height = m_frame->height;
            if (m_frame->decode_error_flags)
                return false;
        }
        return true;
    }

    int pictures() const { return m_pictures; }
    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    AVCodecContext* m_context = nullptr;
    AVPacket* m_packet = nullptr;
    AVFrame* m_frame = nullptr;
    int m_packets = 0;
    int m_pictures = 0;
    int m_width = 0;
    int m_height = 0;
};
