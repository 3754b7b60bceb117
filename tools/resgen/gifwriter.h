// Writes an animated GIF whose frames are coverage masks of one colour each, laid over a matte.
#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

struct GifFrame
{
    QImage coverage; // ARGB32; only the alpha channel counts
    QColor ink;
};

class GifWriter
{
public:
    // Palette index 0 is transparent; the others blend the frame's ink over the matte by coverage.
    static bool write(const QString& fileName, const QList<GifFrame>& frames, const QColor& matte,
                      int delayCentiseconds, QString* error);
};
