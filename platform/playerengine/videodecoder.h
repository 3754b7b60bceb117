// libavcodec decoder for the H.264 and H.265 frames of a port; reopened when the codec changes.
#pragma once

#include "packet.h"

#include <functional>

struct AVCodecContext;
struct AVFrame;

namespace playerengine {

class VideoDecoder
{
public:
    VideoDecoder();
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // Decodes one frame; every whole picture out of the decoder goes to out (pts = capture ms).
    // False when the decoder rejected the data or gave a damaged picture.
    bool decode(const Packet& packet, const std::function<void(AVFrame*)>& out);
    void flush();

private:
    bool open(int codec);
    void close();

    AVCodecContext* m_ctx = nullptr;
    AVFrame* m_frame = nullptr;
    int m_codec = 0;
};

} // namespace playerengine
