// Draws the pictures of the mapping file: theme icons recoloured for a skin, our own drawings,
// split layouts, plain plates and the frames of the animated pictures.
#pragma once

#include "gifwriter.h"
#include "picturemap.h"

#include <QImage>
#include <QList>
#include <QString>

class PicturePainter
{
public:
    PicturePainter(const QString& themeRoot, const QString& ownRoot);

    // Writes one entry for one skin (index into the map's skins) to fileName.
    bool write(const PictureEntry& entry, int skin, const QString& fileName, QString* error) const;

private:
    bool still(const PictureEntry& entry, int skin, QImage* image, QString* error) const;
    bool frames(const PictureEntry& entry, int skin, QList<GifFrame>* out, QString* error) const;
    bool glyph(const QString& icon, const QSize& size, const QColor& ink, QImage* image,
               QString* error) const;
    bool own(const QString& file, const QSize& size, const QColor& ink, const QColor& back,
             QImage* image, QString* error) const;
    QString themeFile(const QString& icon) const;

    QString m_themeRoot;
    QString m_ownRoot;
};
