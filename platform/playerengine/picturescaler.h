// Turns a decoded picture into the pixels of a window: the display region cut out, scaled to the
// target size, colour-corrected (brightness, contrast, saturation through libswscale, hue by
// turning the chroma planes).
#pragma once

#include "playerengine.h"

extern "C" {
#include <libavutil/pixfmt.h>
}

struct AVFrame;
struct SwsContext;

namespace playerengine {

class PictureScaler
{
public:
    PictureScaler();
    ~PictureScaler();
    PictureScaler(const PictureScaler&) = delete;
    PictureScaler& operator=(const PictureScaler&) = delete;

    // region null: the whole picture. False when the picture's format cannot be converted.
    bool convert(const AVFrame* src, const Region* region, const Color& color, uint8_t* dst,
                 int dstStride, int dstWidth, int dstHeight, AVPixelFormat dstFormat);

private:
    const AVFrame* turnHue(const AVFrame* src, int hue);

    SwsContext* m_ctx = nullptr;
    AVFrame* m_hueFrame = nullptr;
    Color m_appliedColor;
    int m_appliedRange = -1;
    int m_appliedSpace = -1;
};

// Writes the whole picture as a 24-bit .bmp of its own size.
bool writeBmp(const AVFrame* picture, const char* path);

} // namespace playerengine
