/*
 * Makes test video from nothing but a ClipSpec: each picture is computed from its index, encoded
 * by libavcodec and kept as a packet with a stream header. makeClip runs paint, send and drain
 * once per picture, then flushes the encoder. The resulting frames become a byte stream through
 * joinFrames, which relies on ClipFrame::bytes to put each header before its payload, and
 * writeFile stores such bytes. A separate generator builds a damaged stream from headers alone,
 * without the encoder.
 */
#include "clipmaker.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Integer BT.601 conversion to limited range, scaled by 256; adding 128 rounds before the shift.
// Red 0xff0000 gives y 82, u 90, v 240.
void rgbToYuv(uint32_t rgb, uint8_t* y, uint8_t* u, uint8_t* v)
{
    const int r = (rgb >> 16) & 0xff, g = (rgb >> 8) & 0xff, b = rgb & 0xff;
    *y = static_cast<uint8_t>(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16);
    *u = static_cast<uint8_t>(((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128);
    *v = static_cast<uint8_t>(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128);
}

void paint(AVFrame* f, const ClipSpec& spec, int index)
{
    const uint32_t colours[4] = {kClipTopLeft, kClipTopRight, kClipBottomLeft, kClipBottomRight};
    const int block = spec.height / 8;
    // The block moves 8 pixels a picture and jumps back before it would cross the right edge: at
    // 352x288 it is 36 wide, so picture 40 puts it at 320 % 316 = 4. The width must be greater
    // than height / 8.
    const int bx = (index * 8) % (spec.width - block);
    const int by = spec.height / 2 - block / 2;
    for (int y = 0; y < spec.height; ++y)
        for (int x = 0; x < spec.width; ++x) {
            uint32_t c = colours[(y >= spec.height / 2) * 2 + (x >= spec.width / 2)];
            if (spec.moving && x >= bx && x < bx + block && y >= by && y < by + block)
                c = 0x808080 ^ (static_cast<uint32_t>(index) * 0x10101);
            uint8_t yy, uu, vv;
            rgbToYuv(c, &yy, &uu, &vv);
            if (spec.moving) {
                // Fine texture scrolling sideways: detail and motion like a camera's picture.
                const uint32_t tx = static_cast<uint32_t>(x + 3 * index);
                // Five bits of the hash shift the brightness by -16 to 15. It depends on x + 3 *
                // index, so the pattern moves 3 pixels left with each picture.
                const uint32_t h = (tx * 73856093u) ^ (static_cast<uint32_t>(y) * 19349663u);
                yy = static_cast<uint8_t>(std::clamp(int(yy) + int((h >> 7) & 0x1f) - 16, 0, 255));
            }
            f->data[0][y * f->linesize[0] + x] = yy;
            // 4:2:0 keeps one colour sample for four pixels, here that of the top left one.
            if (x % 2 == 0 && y % 2 == 0) {
                f->data[1][y / 2 * f->linesize[1] + x / 2] = uu;
                f->data[2][y / 2 * f->linesize[2] + x / 2] = vv;
            }
        }
}

} // namespace

std::vector<uint8_t> ClipFrame::bytes() const
{
    std::vector<uint8_t> out(STREAM_FRAME_HEADER_SIZE + payload.size());
    streamFrameWriteHeader(&header, out.data());
    std::copy(payload.begin(), payload.end(), out.begin() + STREAM_FRAME_HEADER_SIZE);
    return out;
}

std::vector<ClipFrame> makeClip(const ClipSpec& spec)
{
    const bool hevc = spec.codec == STREAM_CODEC_H265;
    const AVCodec* codec = avcodec_find_encoder_by_name(hevc ? "libx265" : "libx264");
    if (!codec)
        throw std::runtime_error("no encoder for the test clip");
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    ctx->width = spec.width;
    ctx->height = spec.height;
    ctx->pix_fmt = AV_PIX_FMT_YUV420P;
    ctx->time_base = {1, spec.fps};
    ctx->framerate = {spec.fps, 1};
    // Equal limits, with scene cuts off below, keep key frames at a fixed distance: a gop of 10
    // puts them at 0, 10, 20 and so on.
    ctx->gop_size = spec.gop;
    ctx->keyint_min = spec.gop;
    ctx->max_b_frames = 0;
    ctx->thread_count = 1;
    av_opt_set(ctx->priv_data, "preset", spec.moving ? "veryfast" : "ultrafast", 0);
    av_opt_set(ctx->priv_data, "tune", "zerolatency", 0);
    if (hevc)
        av_opt_set(ctx->priv_data, "x265-params", "log-level=error:scenecut=0:sao=0", 0);
    else
        av_opt_set(ctx->priv_data, "x264-params", "scenecut=0", 0);
#if defined(__SANITIZE_ADDRESS__)
    // libx265 keeps a few of the buffers it allocates at open after it is closed.
    __lsan_disable();
#endif
    const int opened = avcodec_open2(ctx, codec, nullptr);
#if defined(__SANITIZE_ADDRESS__)
    // Switched back on before the result is checked, so the throw below cannot leave leak checking
    // off.
    __lsan_enable();
#endif
    if (opened < 0) {
        avcodec_free_context(&ctx);
        throw std::runtime_error("encoder refused the clip settings");
    }
    AVFrame* frame = av_frame_alloc();
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = spec.width;
    frame->height = spec.height;
    av_frame_get_buffer(frame, 0);
    AVPacket* pkt = av_packet_alloc();

    std::vector<ClipFrame> out;
    auto drain = [&] {
        while (avcodec_receive_packet(ctx, pkt) == 0) {
            ClipFrame f;
            f.header.codec = static_cast<uint8_t>(spec.codec);
            f.header.kind = (pkt->flags & AV_PKT_FLAG_KEY) ? STREAM_FRAME_KEY : STREAM_FRAME_DELTA;
            // Counted from the picture's index, so rounding does not add up: at 30 fps pictures 1
            // and 3 come at 33 and 100 ms.
            f.header.captureMs = spec.startMs + pkt->pts * 1000 / spec.fps;
            f.header.payloadSize = static_cast<uint32_t>(pkt->size);
            f.payload.assign(pkt->data, pkt->data + pkt->size);
            out.push_back(std::move(f));
            av_packet_unref(pkt);
        }
    };
    for (int i = 0; i < spec.frames; ++i) {
        // The encoder may still hold a reference to the last picture's buffer; painting into it
        // would alter that picture.
        av_frame_make_writable(frame);
        paint(frame, spec, i);
        frame->pts = i;
        avcodec_send_frame(ctx, frame);
        drain();
    }
    // A null frame tells the encoder that the input is over, so the last drain gets what it still
    // holds.
    avcodec_send_frame(ctx, nullptr);
    drain();
    av_packet_free(&pkt);
    av_frame_free(&frame);
    avcodec_free_context(&ctx);
    return out;
}

std::vector<uint8_t> headersClaimingLongPayloads(int64_t captureMs)
{
    const StreamFrameHeader claim{STREAM_CODEC_H264, STREAM_FRAME_KEY, 0, captureMs,
                                  4 * 1024 * 1024};
    std::vector<uint8_t> bytes(20000 * STREAM_FRAME_HEADER_SIZE);
    for (size_t at = 0; at < bytes.size(); at += STREAM_FRAME_HEADER_SIZE)
        streamFrameWriteHeader(&claim, bytes.data() + at);
    // The added zeros are the last header's payload, with 100 bytes left over after it.
    bytes.resize(bytes.size() + claim.payloadSize + 100);
    return bytes;
}

std::vector<uint8_t> joinFrames(const std::vector<ClipFrame>& frames)
{
    std::vector<uint8_t> out;
    for (const ClipFrame& f : frames) {
        const auto b = f.bytes();
        out.insert(out.end(), b.begin(), b.end());
    }
    return out;
}

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f || fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size())
        throw std::runtime_error("cannot write " + path);
    fclose(f);
}
