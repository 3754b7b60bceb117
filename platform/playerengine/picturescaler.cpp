#include "picturescaler.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace playerengine {

namespace {

constexpr double kPi = 3.14159265358979323846;

bool sameColor(const Color& a, const Color& b)
{
    return a.brightness == b.brightness && a.contrast == b.contrast &&
           a.saturation == b.saturation && a.hue == b.hue;
}

// A region coordinate in pixels of a picture side: the start rounds down, the end up, so the
// pixels shown cover the whole region.
int toPixels(int scaled, int side, bool end)
{
    const int64_t units = int64_t{std::clamp(scaled, 0, kRegionScale)} * side;
    return static_cast<int>((units + (end ? kRegionScale - 1 : 0)) / kRegionScale);
}

// Region in pixels, clamped to the picture, with its corner on the chroma grid.
Region clampRegion(const Region* region, const AVFrame* src, const AVPixFmtDescriptor* desc)
{
    Region r{0, 0, src->width, src->height};
    if (!region)
        return r;
    const int alignX = 1 << desc->log2_chroma_w;
    const int alignY = 1 << desc->log2_chroma_h;
    r.left = std::min(toPixels(region->left, src->width, false), src->width - 1) / alignX * alignX;
    r.top = std::min(toPixels(region->top, src->height, false), src->height - 1) / alignY * alignY;
    r.right = std::max(toPixels(region->right, src->width, true), r.left + 1);
    r.bottom = std::max(toPixels(region->bottom, src->height, true), r.top + 1);
    return r;
}

} // namespace

PictureScaler::PictureScaler() = default;

PictureScaler::~PictureScaler()
{
    sws_freeContext(m_ctx);
    av_frame_free(&m_hueFrame);
}

// Copies the picture and turns its chroma by the hue angle (64 = 0, 0 and 128 = half a turn).
const AVFrame* PictureScaler::turnHue(const AVFrame* src, int hue)
{
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(src->format));
    const bool planar8 = desc && desc->nb_components == 3 && !(desc->flags & AV_PIX_FMT_FLAG_RGB) &&
                         (desc->flags & AV_PIX_FMT_FLAG_PLANAR) && desc->comp[1].depth == 8 &&
                         desc->comp[1].plane == 1 && desc->comp[2].plane == 2;
    if (hue == 64 || !planar8)
        return src;
    if (!m_hueFrame)
        m_hueFrame = av_frame_alloc();
    if (!m_hueFrame)
        return src;
    av_frame_unref(m_hueFrame);
    m_hueFrame->format = src->format;
    m_hueFrame->width = src->width;
    m_hueFrame->height = src->height;
    if (av_frame_get_buffer(m_hueFrame, 0) < 0 || av_frame_copy(m_hueFrame, src) < 0 ||
        av_frame_copy_props(m_hueFrame, src) < 0)
        return src;
    const double angle = (hue - 64) / 64.0 * kPi;
    const int c = static_cast<int>(std::lround(std::cos(angle) * 1024));
    const int s = static_cast<int>(std::lround(std::sin(angle) * 1024));
    const int cw = AV_CEIL_RSHIFT(src->width, desc->log2_chroma_w);
    const int ch = AV_CEIL_RSHIFT(src->height, desc->log2_chroma_h);
    for (int y = 0; y < ch; ++y) {
        uint8_t* u = m_hueFrame->data[1] + y * m_hueFrame->linesize[1];
        uint8_t* v = m_hueFrame->data[2] + y * m_hueFrame->linesize[2];
        for (int x = 0; x < cw; ++x) {
            const int du = u[x] - 128;
            const int dv = v[x] - 128;
            u[x] = static_cast<uint8_t>(std::clamp(((du * c - dv * s) >> 10) + 128, 0, 255));
            v[x] = static_cast<uint8_t>(std::clamp(((du * s + dv * c) >> 10) + 128, 0, 255));
        }
    }
    return m_hueFrame;
}

bool PictureScaler::convert(const AVFrame* src, const Region* region, const Color& color,
                            uint8_t* dst, int dstStride, int dstWidth, int dstHeight,
                            AVPixelFormat dstFormat)
{
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(src->format));
    if (!desc || dstWidth <= 0 || dstHeight <= 0)
        return false;
    const AVFrame* picture = turnHue(src, color.hue);
    const Region r = clampRegion(region, picture, desc);
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;

    SwsContext* ctx =
        sws_getCachedContext(m_ctx, w, h, static_cast<AVPixelFormat>(picture->format), dstWidth,
                             dstHeight, dstFormat, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!ctx)
        return false;
    const int range =
        picture->color_range == AVCOL_RANGE_JPEG || picture->format == AV_PIX_FMT_YUVJ420P ||
        picture->format == AV_PIX_FMT_YUVJ422P || picture->format == AV_PIX_FMT_YUVJ444P;
    const int space = picture->colorspace == AVCOL_SPC_BT709 ? SWS_CS_ITU709 : SWS_CS_DEFAULT;
    if (ctx != m_ctx || !sameColor(color, m_appliedColor) || range != m_appliedRange ||
        space != m_appliedSpace) {
        // Brightness moves luma by up to 128 levels each way; contrast and saturation scale.
        sws_setColorspaceDetails(
            ctx, sws_getCoefficients(space), range, sws_getCoefficients(SWS_CS_DEFAULT), 1,
            (color.brightness - 64) * 512, color.contrast * 1024, color.saturation * 1024);
        m_appliedColor = color;
        m_appliedRange = range;
        m_appliedSpace = space;
    }
    m_ctx = ctx;

    const uint8_t* planes[4] = {};
    for (int i = 0; i < 4; ++i)
        planes[i] = picture->data[i];
    for (int i = 0; i < desc->nb_components; ++i) {
        const AVComponentDescriptor& comp = desc->comp[i];
        const bool chroma = i == 1 || i == 2;
        const int x = chroma ? r.left >> desc->log2_chroma_w : r.left;
        const int y = chroma ? r.top >> desc->log2_chroma_h : r.top;
        planes[comp.plane] =
            picture->data[comp.plane] + y * picture->linesize[comp.plane] + x * comp.step;
    }
    uint8_t* dstPlanes[4] = {dst, nullptr, nullptr, nullptr};
    const int dstStrides[4] = {dstStride, 0, 0, 0};
    return sws_scale(ctx, planes, picture->linesize, 0, h, dstPlanes, dstStrides) == dstHeight;
}

bool writeBmp(const AVFrame* picture, const char* path)
{
    const int w = picture->width;
    const int h = picture->height;
    const int stride = (w * 3 + 3) & ~3;
    std::vector<uint8_t> pixels(static_cast<size_t>(stride) * h);
    PictureScaler scaler;
    if (!scaler.convert(picture, nullptr, Color{}, pixels.data(), stride, w, h, AV_PIX_FMT_BGR24))
        return false;

    const uint32_t imageSize = static_cast<uint32_t>(pixels.size());
    uint8_t header[54] = {'B', 'M'};
    auto put32 = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            header[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    put32(2, 54 + imageSize); // file size
    put32(10, 54);            // pixel data offset
    put32(14, 40);            // info header size
    put32(18, static_cast<uint32_t>(w));
    put32(22, static_cast<uint32_t>(h)); // positive: rows bottom-up
    header[26] = 1;                      // planes
    header[28] = 24;                     // bits per pixel
    put32(34, imageSize);
    put32(38, 2835); // 72 dpi
    put32(42, 2835);

    FILE* f = fopen(path, "wb");
    if (!f)
        return false;
    bool ok = fwrite(header, 1, sizeof header, f) == sizeof header;
    for (int y = h - 1; ok && y >= 0; --y)
        ok = fwrite(pixels.data() + static_cast<size_t>(y) * stride, 1, stride, f) ==
             static_cast<size_t>(stride);
    return fclose(f) == 0 && ok;
}

} // namespace playerengine
