// G.711 A-law by libavcodec, an implementation independent of ours, for checking talk audio.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
}

namespace alawreference {

// Runs one buffer through a libavcodec A-law encoder or decoder of 8000 Hz mono.
template <typename In, typename Out> std::vector<Out> run(bool encode, const std::vector<In>& in)
{
    // Stays empty on every failure path, so a caller sees the same empty result for an empty
    // input, a missing codec or a codec error.
    std::vector<Out> out;
    const AVCodec* codec = encode ? avcodec_find_encoder(AV_CODEC_ID_PCM_ALAW)
                                  : avcodec_find_decoder(AV_CODEC_ID_PCM_ALAW);
    AVCodecContext* ctx = codec ? avcodec_alloc_context3(codec) : nullptr;
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    if (ctx && frame && packet && !in.empty()) {
        ctx->sample_fmt = AV_SAMPLE_FMT_S16;
        ctx->sample_rate = 8000;
        // Raw A-law carries no header, so rate and channel count must be set before the codec is
        // opened.
        av_channel_layout_default(&ctx->ch_layout, 1);
        if (avcodec_open2(ctx, codec, nullptr) == 0) {
            if (encode) {
                frame->format = AV_SAMPLE_FMT_S16;
                frame->nb_samples = int(in.size());
                frame->sample_rate = 8000;
                av_channel_layout_default(&frame->ch_layout, 1);
                // The buffer is sized from the format, sample count and layout set above, so those
                // come first.
                if (av_frame_get_buffer(frame, 0) == 0) {
                    memcpy(frame->data[0], in.data(), in.size() * sizeof(In));
                    // One frame gives one packet with a byte per sample: 160 samples go in as 320
                    // bytes and come out as 160.
                    if (avcodec_send_frame(ctx, frame) == 0 &&
                        avcodec_receive_packet(ctx, packet) == 0)
                        out.assign(reinterpret_cast<const Out*>(packet->data),
                                   reinterpret_cast<const Out*>(packet->data) + packet->size);
                }
            } else {
                // The packet only borrows the vector's memory; the cast is needed because its data
                // pointer is not const.
                packet->data = const_cast<uint8_t*>(reinterpret_cast<const uint8_t*>(in.data()));
                packet->size = int(in.size());
                // Takes frames until the decoder has none left, appending each before its buffer
                // is released.
                if (avcodec_send_packet(ctx, packet) == 0)
                    while (avcodec_receive_frame(ctx, frame) == 0) {
                        const auto* s = reinterpret_cast<const Out*>(frame->data[0]);
                        out.insert(out.end(), s, s + frame->nb_samples);
                        av_frame_unref(frame);
                    }
                // Ends the borrowing before the packet is freed, as the vector still owns the
                // bytes.
                packet->data = nullptr;
                packet->size = 0;
            }
        }
    }
    // Reached on every path; each of these calls accepts a pointer that is still null.
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&ctx);
    return out;
}

inline std::vector<uint8_t> encode(const std::vector<int16_t>& samples)
{
    return run<int16_t, uint8_t>(true, samples);
}

inline std::vector<int16_t> decode(const std::vector<uint8_t>& alaw)
{
    return run<uint8_t, int16_t>(false, alaw);
}

} // namespace alawreference
