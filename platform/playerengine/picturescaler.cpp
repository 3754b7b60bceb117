#include "picturescaler.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <libyuv/scale.h>
#include <memory>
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

bool planarYuv8(const AVPixFmtDescriptor* desc)
{
    return desc->nb_components == 3 && !(desc->flags & AV_PIX_FMT_FLAG_RGB) &&
           (desc->flags & AV_PIX_FMT_FLAG_PLANAR) && desc->comp[1].depth == 8 &&
           desc->comp[1].plane == 1 && desc->comp[2].plane == 2;
}

// Turns the chroma of a planar picture by the hue angle (64 = 0, 0 and 128 = half a turn).
void turnHue(AVFrame* picture, const AVPixFmtDescriptor* desc, int hue)
{
    const double angle = (hue - 64) / 64.0 * kPi;
    const int c = static_cast<int>(std::lround(std::cos(angle) * 1024));
    const int s = static_cast<int>(std::lround(std::sin(angle) * 1024));
    const int cw = AV_CEIL_RSHIFT(picture->width, desc->log2_chroma_w);
    const int ch = AV_CEIL_RSHIFT(picture->height, desc->log2_chroma_h);
    for (int y = 0; y < ch; ++y) {
        uint8_t* u = picture->data[1] + y * picture->linesize[1];
        uint8_t* v = picture->data[2] + y * picture->linesize[2];
        for (int x = 0; x < cw; ++x) {
            const int du = u[x] - 128;
            const int dv = v[x] - 128;
            u[x] = static_cast<uint8_t>(std::clamp(((du * c - dv * s) >> 10) + 128, 0, 255));
            v[x] = static_cast<uint8_t>(std::clamp(((du * s + dv * c) >> 10) + 128, 0, 255));
        }
    }
}

} // namespace

PictureScaler::PictureScaler() = default;

PictureScaler::~PictureScaler()
{
    sws_freeContext(m_resizeCtx);
    sws_freeContext(m_ctx);
    av_frame_free(&m_sized);
}

bool PictureScaler::resize(const AVFrame* src, const uint8_t* planes[4], int width, int height,
                           int dstWidth, int dstHeight)
{
    const auto format = static_cast<AVPixelFormat>(src->format);
    if (!m_sized && !(m_sized = av_frame_alloc()))
        return false;
    if (m_sized->format != format || m_sized->width != dstWidth || m_sized->height != dstHeight) {
        av_frame_unref(m_sized);
        m_sized->format = format;
        m_sized->width = dstWidth;
        m_sized->height = dstHeight;
        if (av_frame_get_buffer(m_sized, 0) < 0) {
            av_frame_unref(m_sized);
            return false;
        }
    }
    if (width == dstWidth && height == dstHeight) {
        av_image_copy(m_sized->data, m_sized->linesize, planes, src->linesize, format, width,
                      height);
        return true;
    }
    // 4:2:0 pictures, the cameras' usual, are scaled by libyuv: its bilinear filter costs two
    // thirds of libswscale's area average and keeps edges within half a chroma sample.
    if (format == AV_PIX_FMT_YUV420P || format == AV_PIX_FMT_YUVJ420P)
        return libyuv::I420Scale(planes[0], src->linesize[0], planes[1], src->linesize[1],
                                 planes[2], src->linesize[2], width, height, m_sized->data[0],
                                 m_sized->linesize[0], m_sized->data[1], m_sized->linesize[1],
                                 m_sized->data[2], m_sized->linesize[2], dstWidth, dstHeight,
                                 libyuv::kFilterBilinear) == 0;
    // Shrinking averages the source pixels under each window pixel: a short filter, at a
    // fraction of a bilinear one's cost, that keeps edges in place (the fast bilinear one moves
    // them by up to two pixels).
    const int flags = dstWidth <= width && dstHeight <= height ? SWS_AREA : SWS_BILINEAR;
    m_resizeCtx = sws_getCachedContext(m_resizeCtx, width, height, format, dstWidth, dstHeight,
                                       format, flags, nullptr, nullptr, nullptr);
    return m_resizeCtx && sws_scale(m_resizeCtx, planes, src->linesize, 0, height, m_sized->data,
                                    m_sized->linesize) == dstHeight;
}

bool PictureScaler::convert(const AVFrame* src, const Region* region, const Color& color,
                            uint8_t* dst, int dstStride, int dstWidth, int dstHeight,
                            AVPixelFormat dstFormat)
{
    const auto format = static_cast<AVPixelFormat>(src->format);
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(format);
    if (!desc || dstWidth <= 0 || dstHeight <= 0)
        return false;
    const Region r = clampRegion(region, src, desc);
    const uint8_t* planes[4] = {};
    for (int i = 0; i < 4; ++i)
        planes[i] = src->data[i];
    for (int i = 0; i < desc->nb_components; ++i) {
        const AVComponentDescriptor& comp = desc->comp[i];
        const bool chroma = i == 1 || i == 2;
        const int x = chroma ? r.left >> desc->log2_chroma_w : r.left;
        const int y = chroma ? r.top >> desc->log2_chroma_h : r.top;
        planes[comp.plane] = src->data[comp.plane] + y * src->linesize[comp.plane] + x * comp.step;
    }

    // Scaling in YUV at the window's size first leaves the conversion to the window's pixels at
    // one size, where libswscale has its fast paths, and turns the hue of the smaller picture.
    int width = r.right - r.left;
    int height = r.bottom - r.top;
    const uint8_t* const* from = planes;
    const int* fromStrides = src->linesize;
    const bool turn = color.hue != 64 && planarYuv8(desc);
    if ((turn || width != dstWidth || height != dstHeight) && sws_isSupportedOutput(format)) {
        if (!resize(src, planes, width, height, dstWidth, dstHeight))
            return false;
        if (turn)
            turnHue(m_sized, desc, color.hue);
        from = m_sized->data;
        fromStrides = m_sized->linesize;
        width = dstWidth;
        height = dstHeight;
    }

    SwsContext* ctx = sws_getCachedContext(m_ctx, width, height, format, dstWidth, dstHeight,
                                           dstFormat, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!ctx)
        return false;
    const int range = src->color_range == AVCOL_RANGE_JPEG || format == AV_PIX_FMT_YUVJ420P ||
                      format == AV_PIX_FMT_YUVJ422P || format == AV_PIX_FMT_YUVJ444P;
    const int space = src->colorspace == AVCOL_SPC_BT709 ? SWS_CS_ITU709 : SWS_CS_DEFAULT;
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
    uint8_t* dstPlanes[4] = {dst, nullptr, nullptr, nullptr};
    const int dstStrides[4] = {dstStride, 0, 0, 0};
    return sws_scale(ctx, from, fromStrides, 0, height, dstPlanes, dstStrides) == dstHeight;
}

bool writeBmp(const AVFrame* picture, const char* path)
{
    const int w = picture->width;
    const int h = picture->height;
    // libswscale writes packed pixels in whole vector groups, up to 40 bytes past a row's last
    // pixel; a frame of FFmpeg's own rows has room for that, a row of the file's width has not.
    std::unique_ptr<AVFrame, void (*)(AVFrame*)> bgr(av_frame_alloc(),
                                                     [](AVFrame* f) { av_frame_free(&f); });
    if (!bgr)
        return false;
    bgr->format = AV_PIX_FMT_BGR24;
    bgr->width = w;
    bgr->height = h;
    PictureScaler scaler;
    if (av_frame_get_buffer(bgr.get(), 0) < 0 ||
        !scaler.convert(picture, nullptr, Color{}, bgr->data[0], bgr->linesize[0], w, h,
                        AV_PIX_FMT_BGR24))
        return false;

    const int stride = (w * 3 + 3) & ~3;
    const uint32_t imageSize = static_cast<uint32_t>(stride) * static_cast<uint32_t>(h);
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
    // Each row padded with zeros to a whole number of words.
    std::vector<uint8_t> row(static_cast<size_t>(stride), 0);
    for (int y = h - 1; ok && y >= 0; --y) {
        std::memcpy(row.data(), bgr->data[0] + static_cast<ptrdiff_t>(y) * bgr->linesize[0],
                    static_cast<size_t>(w) * 3);
        ok = fwrite(row.data(), 1, row.size(), f) == row.size();
    }
    return fclose(f) == 0 && ok;
}

} // namespace playerengine
