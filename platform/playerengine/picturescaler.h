// Turns a decoded picture into the pixels of a window: the display region cut out and scaled to
// the target size in the picture's own YUV format (libyuv for 4:2:0, else libswscale), then
// colour-corrected and converted to the window's pixels at that size (brightness, contrast,
// saturation through libswscale, hue by turning the chroma planes of the scaled picture).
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
    // The region scaled into m_sized, a picture of the target size kept between calls.
    bool resize(const AVFrame* src, const uint8_t* planes[4], int width, int height, int dstWidth,
                int dstHeight);

    SwsContext* m_resizeCtx = nullptr;
    SwsContext* m_ctx = nullptr;
    AVFrame* m_sized = nullptr;
    Color m_appliedColor;
    int m_appliedRange = -1;
    int m_appliedSpace = -1;
};

// Writes the whole picture as a 24-bit .bmp of its own size.
bool writeBmp(const AVFrame* picture, const char* path);

} // namespace playerengine
