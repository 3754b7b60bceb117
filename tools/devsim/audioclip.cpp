/*
 * Builds a sine tone as encoded G.711 frames and hands out shared, unchanging clips. get() looks
 * in a cache keyed by codec and frame size and calls make() when it finds nothing; make() opens an
 * encoder, computes the samples frame by frame and passes them through encode(). A caller gets
 * either the complete loop or null.
 */
#include "audioclip.h"

#include "streamframe.h"

#include <cmath>
#include <map>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
}

namespace {

// A whole number of tone periods per loop, so the loop has no seam.
constexpr int kLoopFrames = AudioClip::kSampleRate / AudioClip::kToneHz;

// Sends one frame and takes one packet back. Any failure returns an empty vector, which make()
// notices by its size.
std::vector<uint8_t> encode(AVCodecContext* ctx, const std::vector<int16_t>& samples)
{
    std::vector<uint8_t> out;
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    if (frame && packet) {
        frame->format = AV_SAMPLE_FMT_S16;
        frame->nb_samples = int(samples.size());
        frame->sample_rate = AudioClip::kSampleRate;
        av_channel_layout_default(&frame->ch_layout, 1);
        if (av_frame_get_buffer(frame, 0) == 0) {
            memcpy(frame->data[0], samples.data(), samples.size() * sizeof(int16_t));
            if (avcodec_send_frame(ctx, frame) == 0 && avcodec_receive_packet(ctx, packet) == 0)
                out.assign(packet->data, packet->data + packet->size);
        }
    }
    av_packet_free(&packet);
    av_frame_free(&frame);
    return out;
}

} // namespace

std::shared_ptr<const AudioClip> AudioClip::make(int codec, int samplesPerFrame)
{
    const AVCodecID id = codec == STREAM_CODEC_G711A   ? AV_CODEC_ID_PCM_ALAW
                         : codec == STREAM_CODEC_G711U ? AV_CODEC_ID_PCM_MULAW
                                                       : AV_CODEC_ID_NONE;
    const AVCodec* encoder = id == AV_CODEC_ID_NONE ? nullptr : avcodec_find_encoder(id);
    if (!encoder || samplesPerFrame <= 0)
        return nullptr;
    AVCodecContext* ctx = avcodec_alloc_context3(encoder);
    if (!ctx)
        return nullptr;
    ctx->sample_fmt = AV_SAMPLE_FMT_S16;
    ctx->sample_rate = AudioClip::kSampleRate;
    av_channel_layout_default(&ctx->ch_layout, 1);
    std::vector<std::vector<uint8_t>> frames;
    if (avcodec_open2(ctx, encoder, nullptr) == 0) {
        std::vector<int16_t> samples(static_cast<size_t>(samplesPerFrame));
        // Eight frames of n samples hold 8n samples and a tone period is 8 samples, so the loop
        // spans n whole periods: 160 samples per frame give 1280 samples, 160 periods.
        for (int f = 0; f < kLoopFrames; ++f) {
            for (int i = 0; i < samplesPerFrame; ++i) {
                const double t = double(f * samplesPerFrame + i) / AudioClip::kSampleRate;
                samples[size_t(i)] = int16_t(std::lround(
                    AudioClip::kToneAmplitude * std::sin(2 * M_PI * AudioClip::kToneHz * t)));
            }
            frames.push_back(encode(ctx, samples));
            // G.711 makes one byte of each sample, so another length means a failed encode and the
            // whole clip is given up.
            if (frames.back().size() != size_t(samplesPerFrame))
                frames.clear();
            if (frames.empty())
                break;
        }
    }
    avcodec_free_context(&ctx);
    if (frames.empty())
        return nullptr;
    auto clip = std::make_shared<AudioClip>();
    clip->m_codec = codec;
    clip->m_frames = std::move(frames);
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::get(int codec, int samplesPerFrame)
{
    static std::mutex mutex;
    static std::map<std::pair<int, int>, std::shared_ptr<const AudioClip>> cache;
    std::lock_guard lock(mutex);
    // A failed make() leaves the slot null, so the next call tries again.
    auto& slot = cache[{codec, samplesPerFrame}];
    if (!slot)
        slot = make(codec, samplesPerFrame);
    return slot;
}
