/*
 * Feeds packets to libavcodec and hands each undamaged picture to the caller's function. The codec
 * context is replaced when a packet names another codec, while a single frame is reused for all
 * pictures.
 */
#include "videodecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <new>

namespace playerengine {

VideoDecoder::VideoDecoder()
{
    m_frame = av_frame_alloc();
    if (!m_frame)
        throw std::bad_alloc();
}

VideoDecoder::~VideoDecoder()
{
    close();
    av_frame_free(&m_frame);
}

bool VideoDecoder::open(int codec)
{
    close();
    const AVCodec* decoder =
        avcodec_find_decoder(codec == STREAM_CODEC_H265 ? AV_CODEC_ID_HEVC : AV_CODEC_ID_H264);
    if (!decoder)
        return false;
    m_ctx = avcodec_alloc_context3(decoder);
    if (!m_ctx)
        return false;
    // One thread per port already; frame threads would only add delay.
    m_ctx->thread_count = 1;
    if (avcodec_open2(m_ctx, decoder, nullptr) < 0) {
        avcodec_free_context(&m_ctx);
        return false;
    }
    m_codec = codec;
    return true;
}

void VideoDecoder::close()
{
    avcodec_free_context(&m_ctx);
    m_codec = 0;
}

void VideoDecoder::flush()
{
    if (m_ctx)
        avcodec_flush_buffers(m_ctx);
}

bool VideoDecoder::decode(const Packet& packet, const std::function<void(AVFrame*)>& out)
{
    // A failed open leaves m_codec at 0, so the next packet with a real codec tries again.
    if (packet.header.codec != m_codec && !open(packet.header.codec))
        return false;
    if (avcodec_send_packet(m_ctx, packet.av) < 0)
        return false;
    bool whole = true;
    // One packet may yield no picture or several, so the decoder is drained until it wants more
    // input.
    for (;;) {
        const int r = avcodec_receive_frame(m_ctx, m_frame);
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
            break;
        if (r < 0)
            return false;
        if (m_frame->decode_error_flags || (m_frame->flags & AV_FRAME_FLAG_CORRUPT))
            whole = false;
        else
            out(m_frame);
        // The picture is released here, so out must take its own reference to keep it.
        av_frame_unref(m_frame);
    }
    return whole;
}

} // namespace playerengine
