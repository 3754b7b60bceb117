/*
 * Turns a map entry and a skin index into a PNG or a GIF; the target's extension, not the entry's
 * source, chooses between them. A still picture is picked by the form of the source text and
 * becomes one coloured image. An animation is a list of pairs, a mask image and its colour, handed
 * to GifWriter with a matte. The skin index must be valid for the ink list, and for the back list
 * unless that is empty. On failure the painter's methods return false with the reason in error,
 * which must not be null.
 */
#include "picturepainter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QtMath>

namespace {

// Share of the picture's shorter side a glyph takes when it sits on a plate.
constexpr double kGlyphOnPlate = 0.5;
constexpr int kBlinkFrames = 8;
constexpr int kSpinnerDots = 12;
// GIF delays are counted in hundredths of a second, so a blink cycle of 8 frames takes 0.64 s and
// a spinner turn of 12 takes 0.96 s.
constexpr int kFrameDelayCs = 8;

QImage blank(const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Blends linearly: share 0 gives from, 1 gives to. Alpha is not carried over, so the result is
// opaque.
QColor mixed(const QColor& from, const QColor& to, double share)
{
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * share,
                            from.greenF() + (to.greenF() - from.greenF()) * share,
                            from.blueF() + (to.blueF() - from.blueF()) * share);
}

// Window counts drawn as a base grid with an optional large cell in the top-left corner.
struct SplitLayout
{
    int count;
    int grid;
    int span;
};
// Without a large cell the count is grid * grid. With one it is grid * grid - span * span + 1: for
// 6 that is 9 - 4 + 1, for 8 it is 16 - 9 + 1.
constexpr SplitLayout kSplits[] = {{1, 1, 1},  {4, 2, 1},  {6, 3, 2},  {8, 4, 3}, {9, 3, 1},
                                   {16, 4, 1}, {25, 5, 1}, {36, 6, 1}, {64, 8, 1}};

bool drawSplit(int count, const QSize& size, const QColor& ink, QImage* image)
{
    const SplitLayout* layout = nullptr;
    for (const SplitLayout& candidate : kSplits)
        if (candidate.count == count)
            layout = &candidate;
    if (!layout)
        return false;
    *image = blank(size);
    QPainter painter(image);
    const QRect box(2, 2, size.width() - 4, size.height() - 4);
    // Multiplying before dividing spreads the leftover pixels over the cells. A 48 pixel width
    // gives a 44 pixel box, whose three columns start at 2, 16 and 31.
    auto edgeX = [&](int i) { return box.left() + i * box.width() / layout->grid; };
    auto edgeY = [&](int i) { return box.top() + i * box.height() / layout->grid; };
    auto cell = [&](int column, int row, int span) {
        // QRect includes its bottom-right point, so stopping 2 before the next edge leaves a one
        // pixel gap: the first of those columns covers 2 to 14.
        const QRect rect(QPoint(edgeX(column), edgeY(row)),
                         QPoint(edgeX(column + span) - 2, edgeY(row + span) - 2));
        painter.fillRect(rect, ink);
    };
    if (layout->span > 1)
        cell(0, 0, layout->span);
    for (int row = 0; row < layout->grid; ++row)
        for (int column = 0; column < layout->grid; ++column)
            if (layout->span == 1 || row >= layout->span || column >= layout->span)
                cell(column, row, 1);
    return true;
}

// The icon's SVG with every part opaque. Some symbolic icons draw a part translucent (the
// second camera of camera-switch); on a button that works such a part reads as disabled.
QByteArray solid(const QByteArray& svg)
{
    // Removes the XML attribute form. The leading space keeps names such as stop-opacity from
    // matching in their tail.
    static const QRegularExpression attribute(
        QStringLiteral("\\s(?:fill-|stroke-)?opacity\\s*=\\s*\"[^\"]*\""));
    // Removes the form inside a style attribute, up to the semicolon or closing quote:
    // opacity:0.35;fill:#000 becomes fill:#000.
    static const QRegularExpression property(
        QStringLiteral("(?:fill-|stroke-)?opacity\\s*:\\s*[^;\"]*;?"));
    QString text = QString::fromUtf8(svg);
    text.remove(attribute);
    text.remove(property);
    return text.toUtf8();
}

} // namespace

PicturePainter::PicturePainter(const QString& themeRoot, const QString& ownRoot)
    : m_themeRoot(themeRoot), m_ownRoot(ownRoot)
{}

QString PicturePainter::themeFile(const QString& icon) const
{
    const QDir scalable(m_themeRoot + QStringLiteral("/scalable"));
    // Folders come in name order, and the first that holds the icon wins.
    for (const QString& category : scalable.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString file = scalable.filePath(category + QLatin1Char('/') + icon + ".svg");
        if (QFile::exists(file))
            return file;
    }
    return {};
}

bool PicturePainter::glyph(const QString& icon, const QSize& size, const QColor& ink, QImage* image,
                           QString* error) const
{
    const QString file = themeFile(icon);
    QFile svg(file);
    QByteArray text;
    if (!file.isEmpty() && svg.open(QIODevice::ReadOnly))
        text = solid(svg.readAll());
    QSvgRenderer renderer(text);
    if (file.isEmpty() || !renderer.isValid()) {
        *error = QStringLiteral("no theme icon %1").arg(icon);
        return false;
    }
    *image = blank(size);
    QPainter painter(image);
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    renderer.render(&painter, QRectF(QPointF(0, 0), size));
    // Symbolic icons are drawn in one colour: keep their shape, give them the skin's ink.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image->rect(), ink);
    return true;
}

bool PicturePainter::own(const QString& file, const QSize& size, const QColor& ink,
                         const QColor& back, QImage* image, QString* error) const
{
    QFile svg(m_ownRoot + QLatin1Char('/') + file);
    if (!svg.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(svg.fileName(), svg.errorString());
        return false;
    }
    QByteArray text = svg.readAll();
    // The placeholders are replaced in the SVG text before parsing. name() gives #rrggbb, so any
    // alpha in the skin colour is lost here.
    text.replace("@ink", ink.name().toLatin1());
    text.replace("@back", (back.isValid() ? back : QColor(Qt::white)).name().toLatin1());
    QSvgRenderer renderer(text);
    if (!renderer.isValid()) {
        *error = QStringLiteral("%1 does not render").arg(file);
        return false;
    }
    *image = blank(size);
    QPainter painter(image);
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    renderer.render(&painter, QRectF(QPointF(0, 0), size));
    return true;
}

bool PicturePainter::still(const PictureEntry& entry, int skin, QImage* image, QString* error) const
{
    const QColor ink = entry.ink.at(skin);
    const QColor back = entry.back.isEmpty() ? QColor() : entry.back.at(skin);
    const QString& source = entry.source;
    if (source.startsWith(QLatin1String("own:")))
        return own(source.mid(4), entry.size, ink, back, image, error);
    if (source.startsWith(QLatin1String("split:"))) {
        if (drawSplit(source.mid(6).toInt(), entry.size, ink, image))
            return true;
        *error = QStringLiteral("no split layout %1").arg(source);
        return false;
    }
    if (source == QLatin1String("fill")) {
        *image = blank(entry.size);
        QPainter painter(image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        const qreal radius = qMin(entry.size.width(), entry.size.height()) / 3.0;
        painter.drawRoundedRect(QRectF(image->rect()), radius, radius);
        return true;
    }
    const int side = qMin(entry.size.width(), entry.size.height());
    // On a plate the glyph shrinks: a 48x32 entry gets a 16 pixel glyph drawn at (16, 8). Without
    // a plate it takes the full 32 at (8, 0).
    const int glyphSide = back.isValid() ? qRound(side * kGlyphOnPlate) : side;
    QImage mark;
    if (!glyph(source, QSize(glyphSide, glyphSide), ink, &mark, error))
        return false;
    *image = blank(entry.size);
    QPainter painter(image);
    if (back.isValid())
        painter.fillRect(image->rect(), back);
    painter.drawImage((entry.size.width() - glyphSide) / 2, (entry.size.height() - glyphSide) / 2,
                      mark);
    return true;
}

bool PicturePainter::frames(const PictureEntry& entry, int skin, QList<GifFrame>* out,
                            QString* error) const
{
    const QColor ink = entry.ink.at(skin);
    const QColor back = entry.back.isEmpty() ? QColor(Qt::white) : entry.back.at(skin);
    if (entry.source.startsWith(QLatin1String("blink:"))) {
        QImage mark;
        if (!glyph(entry.source.mid(6), entry.size, Qt::black, &mark, error))
            return false;
        for (int i = 0; i < kBlinkFrames; ++i) {
            // The cosine runs through one whole period, so the loop repeats without a jump. Frame
            // 0 has the full ink, frame 2 a share of 0.65 and frame 4 the lowest, 0.3.
            const double glow = 0.5 + 0.5 * qCos(2 * M_PI * i / kBlinkFrames);
            out->append({mark, mixed(back, ink, 0.3 + 0.7 * glow)});
        }
        return true;
    }
    if (entry.source == QLatin1String("spinner")) {
        const QSizeF size(entry.size);
        const QPointF centre(size.width() / 2, size.height() / 2);
        // Radius plus dot is 0.435 of the shorter side, less than half, so the dots stay inside
        // the picture.
        const qreal radius = qMin(size.width(), size.height()) * 0.36;
        const qreal dot = qMin(size.width(), size.height()) * 0.075;
        for (int head = 0; head < kSpinnerDots; ++head) {
            QImage coverage = blank(entry.size);
            QPainter painter(&coverage);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            for (int i = 0; i < kSpinnerDots; ++i) {
                // Steps by which this dot trails the head. Adding kSpinnerDots keeps the remainder
                // from going negative: head 0 and dot 11 give 1.
                const int behind = (head - i + kSpinnerDots) % kSpinnerDots;
                // The quarter turn back puts dot 0 at the top, and since y grows downwards the
                // head moves clockwise.
                const double angle = 2 * M_PI * i / kSpinnerDots - M_PI / 2;
                // Alpha falls from 255 at the head to 72 at the last dot, as 11 * 200 / 12 is 183.
                painter.setBrush(QColor(0, 0, 0, 255 - behind * 200 / kSpinnerDots));
                painter.drawEllipse(centre + QPointF(qCos(angle), qSin(angle)) * radius, dot, dot);
            }
            out->append({coverage, ink});
        }
        return true;
    }
    *error = QStringLiteral("%1 is no animation source").arg(entry.source);
    return false;
}

bool PicturePainter::write(const PictureEntry& entry, int skin, const QString& fileName,
                           QString* error) const
{
    // Saving does not create folders, so the path has to exist first.
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    if (fileName.endsWith(QLatin1String(".gif"))) {
        QList<GifFrame> animation;
        // The same fallback to white as in frames(), so a blink fades towards the colour passed as
        // matte.
        const QColor matte = entry.back.isEmpty() ? QColor(Qt::white) : entry.back.at(skin);
        return frames(entry, skin, &animation, error) &&
               GifWriter::write(fileName, animation, matte, kFrameDelayCs, error);
    }
    QImage image;
    if (!still(entry, skin, &image, error))
        return false;
    if (!image.save(fileName, "PNG")) {
        *error = QStringLiteral("cannot write %1").arg(fileName);
        return false;
    }
    return true;
}
