/*
 * Draws two seconds of a synthetic picture, encodes them to H.264 and keeps the compressed frames
 * in memory. get looks a clip up by size and rate and calls encode on a miss; encode draws each
 * picture, sends it to the encoder and has drain collect whatever packets are ready. The clips are
 * shared as const and stay in a static map until the process ends.
 */
#include "testclip.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/log.h>
}

#include <map>
#include <mutex>
#include <tuple>

namespace {

// Diagonal bars that move right and a light square that moves down, so every frame differs.
void drawPattern(AVFrame* f, int index)
{
    const int w = f->width;
    const int h = f->height;
    for (int y = 0; y < h; ++y) {
        uint8_t* row = f->data[0] + y * f->linesize[0];
        for (int x = 0; x < w; ++x)
            row[x] = uint8_t(((x + y + index * 4) / 16 % 2) ? 200 : 60);
    }
    // The bars repeat every 32 pixels and shift by 4 a frame, so they look the same again after 8
    // frames; the square, 3 rows further each time, tells those frames apart. With h = 288 the box
    // is 48 high and top runs from 0 to 239.
    const int box = h / 6;
    const int top = (index * 3) % (h - box);
    const int left = w / 2 - box / 2;
    for (int y = top; y < top + box; ++y)
        for (int x = left; x < left + box; ++x)
            f->data[0][y * f->linesize[0] + x] = 235;
    for (int y = 0; y < h / 2; ++y) {
        for (int x = 0; x < w / 2; ++x) {
            f->data[1][y * f->linesize[1] + x] = uint8_t(64 + (x * 128) / (w / 2));
            f->data[2][y * f->linesize[2] + x] = uint8_t(64 + (y * 128) / (h / 2));
        }
    }
}

bool drain(AVCodecContext* c, AVPacket* packet, std::vector<TestClip::Frame>& frames)
{
    for (;;) {
        const int rc = avcodec_receive_packet(c, packet);
        // EAGAIN means the encoder wants another picture, EOF that a flush is complete; both are a
        // normal end.
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF)
            return true;
        if (rc < 0)
            return false;
        TestClip::Frame frame;
        frame.key = (packet->flags & AV_PKT_FLAG_KEY) != 0;
        frame.data.assign(packet->data, packet->data + packet->size);
        frames.push_back(std::move(frame));
        av_packet_unref(packet);
    }
}

} // namespace

std::shared_ptr<const TestClip> TestClip::get(int width, int height, int fps, std::string* error)
{
    static std::mutex mutex;
    static std::map<std::tuple<int, int, int>, std::shared_ptr<const TestClip>> clips;
    // Held during the encoding too, so threads asking for the same clip wait for one result. A
    // failure leaves a null entry, and the next call tries again.
    std::lock_guard lock(mutex);
    auto& clip = clips[{width, height, fps}];
    if (!clip)
        clip = encode(width, height, fps, error);
    return clip;
}

std::shared_ptr<TestClip> TestClip::encode(int width, int height, int fps, std::string* error)
{
    auto fail = [error](const char* why) {
        if (error)
            *error = why;
        return nullptr;
    };
    // The encoder's statistics are noise in a test log.
    av_log_set_level(AV_LOG_ERROR);
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (!codec)
        codec = avcodec_find_encoder(AV_CODEC_ID_H264);
    if (!codec)
        return fail("no H.264 encoder in libavcodec");
    AVCodecContext* c = avcodec_alloc_context3(codec);
    AVFrame* f = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    auto clip = std::make_shared<TestClip>();
    clip->m_width = width;
    clip->m_height = height;
    bool ok = c && f && packet;
    if (ok) {
        c->width = width;
        c->height = height;
        c->time_base = {1, fps};
        c->framerate = {fps, 1};
        c->pix_fmt = AV_PIX_FMT_YUV420P;
        c->gop_size = fps;
        // Without B-frames the packets come out in capture order, so the list can be sent front to
        // back.
        c->max_b_frames = 0;
        c->bit_rate = int64_t(width) * height * 4;
        // Parameter sets travel in front of every key frame, so a reader can start at any.
        c->flags &= ~AV_CODEC_FLAG_GLOBAL_HEADER;
        AVDictionary* options = nullptr;
        av_dict_set(&options, "preset", "ultrafast", 0);
        av_dict_set(&options, "tune", "zerolatency", 0);
        av_dict_set(&options, "forced-idr", "1", 0);
        av_dict_set(&options, "x264-params", "scenecut=0", 0);
        ok = avcodec_open2(c, codec, &options) == 0;
        av_dict_free(&options);
    }
    if (ok) {
        f->format = AV_PIX_FMT_YUV420P;
        f->width = width;
        f->height = height;
        ok = av_frame_get_buffer(f, 0) == 0;
    }
    const int count = 2 * fps;
    for (int i = 0; ok && i < count; ++i) {
        // The encoder may still hold a reference to the last picture's buffer; this gives the
        // frame its own copy before it is drawn over.
        ok = av_frame_make_writable(f) == 0;
        if (!ok)
            break;
        drawPattern(f, i);
        f->pts = i;
        // At 25 fps this asks for key frames at 0 and 25 of the 50 frames.
        f->pict_type = i % fps == 0 ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
        ok = avcodec_send_frame(c, f) == 0 && drain(c, packet, clip->m_frames);
    }
    // A null frame flushes the encoder, so pictures it still holds reach the clip.
    if (ok)
        ok = avcodec_send_frame(c, nullptr) == 0 && drain(c, packet, clip->m_frames);
    av_packet_free(&packet);
    av_frame_free(&f);
    avcodec_free_context(&c);
    if (!ok)
        return fail("H.264 encoding of the test pattern failed");
    if (clip->m_frames.empty() || !clip->m_frames.front().key)
        return fail("the encoded test pattern does not start with a key frame");
    return clip;
}
