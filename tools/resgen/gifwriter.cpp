/*
 * Turns coverage masks into a looping GIF by using each pixel's alpha directly as its palette
 * index. write opens the file, puts the screen and the loop extension, then has putFrame add the
 * frames in order, each with its own palette from blendedMap. The first failure ends the sequence,
 * but the file is still closed.
 */
#include "gifwriter.h"

#include <gif_lib.h>
#include <memory>
#include <vector>

namespace {

constexpr int kPaletteSize = 256;
// Coverage below this is left fully transparent: GIF has no partial transparency.
constexpr int kTransparentBelow = 24;

struct MapDeleter
{
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};
using ColourMap = std::unique_ptr<ColorMapObject, MapDeleter>;

ColourMap blendedMap(const QColor& matte, const QColor& ink)
{
    std::vector<GifColorType> colours(kPaletteSize);
    for (int i = 0; i < kPaletteSize; ++i) {
        // Index 0 gives the matte and 255 the ink. From matte 255 to ink 0, index 128 gives 255 -
        // 255 * 128 / 255 = 127.
        auto mix = [i](int from, int to) {
            return static_cast<GifByteType>(from + (to - from) * i / (kPaletteSize - 1));
        };
        colours[i] = {mix(matte.red(), ink.red()), mix(matte.green(), ink.green()),
                      mix(matte.blue(), ink.blue())};
    }
    return ColourMap(GifMakeMapObject(kPaletteSize, colours.data()));
}

bool putLoopForever(GifFileType* gif)
{
    static const GifByteType application[] = {'N', 'E', 'T', 'S', 'C', 'A',
                                              'P', 'E', '2', '.', '0'};
    static const GifByteType loop[] = {1, 0, 0};
    return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(gif, sizeof(application), application) == GIF_OK &&
           EGifPutExtensionBlock(gif, sizeof(loop), loop) == GIF_OK &&
           EGifPutExtensionTrailer(gif) == GIF_OK;
}

bool putFrame(GifFileType* gif, const GifFrame& frame, const QColor& matte, int delay)
{
    GraphicsControlBlock control{};
    // Clears the frame before the next one is shown; otherwise old pixels would remain visible
    // through its transparent parts.
    control.DisposalMode = DISPOSE_BACKGROUND;
    control.DelayTime = delay;
    control.TransparentColor = 0;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, sizeof(extension), extension) != GIF_OK)
        return false;
    // ARGB32 guarantees the 32-bit QRgb layout that the scan lines are read as below.
    const QImage image = frame.coverage.convertToFormat(QImage::Format_ARGB32);
    ColourMap map = blendedMap(matte, frame.ink);
    if (!map ||
        EGifPutImageDesc(gif, 0, 0, image.width(), image.height(), false, map.get()) != GIF_OK)
        return false;
    std::vector<GifPixelType> row(image.width());
    for (int y = 0; y < image.height(); ++y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(pixels[x]);
            // Alpha 23 becomes the transparent index 0, while 24 stays 24 and shows about 9% ink
            // over the matte.
            row[x] = static_cast<GifPixelType>(alpha < kTransparentBelow ? 0 : alpha);
        }
        if (EGifPutLine(gif, row.data(), image.width()) != GIF_OK)
            return false;
    }
    return true;
}

} // namespace

bool GifWriter::write(const QString& fileName, const QList<GifFrame>& frames, const QColor& matte,
                      int delayCentiseconds, QString* error)
{
    if (frames.isEmpty()) {
        *error = QStringLiteral("no frames");
        return false;
    }
    int code = 0;
    GifFileType* gif = EGifOpenFileName(fileName.toLocal8Bit().constData(), false, &code);
    if (!gif) {
        *error = QString::fromLatin1(GifErrorString(code));
        return false;
    }
    EGifSetGifVersion(gif, true);
    // The screen takes the first frame's size and frames are placed at its top left corner, so
    // they are expected to share that size. There is no global palette, as the ink can differ per
    // frame.
    const QSize size = frames.first().coverage.size();
    bool ok = EGifPutScreenDesc(gif, size.width(), size.height(), 8, 0, nullptr) == GIF_OK &&
              putLoopForever(gif);
    for (const GifFrame& frame : frames) {
        if (!ok)
            break;
        ok = putFrame(gif, frame, matte, delayCentiseconds);
    }
    // Read before the close below, which frees gif.
    if (!ok)
        *error = QString::fromLatin1(GifErrorString(gif->Error));
    // The close comes first in the condition so that it also runs after a failure; testing ok
    // second keeps the earlier error text.
    if (EGifCloseFile(gif, &code) != GIF_OK && ok) {
        *error = QString::fromLatin1(GifErrorString(code));
        ok = false;
    }
    return ok;
}
