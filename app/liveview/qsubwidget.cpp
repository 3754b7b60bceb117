/*
 * Runs one video cell: geometry, painting and mouse input. Changes of strip height, aspect, ratio
 * or size end in placeRenderTarget(), which asks renderGeometry() for the rectangle and moves the
 * native target there. Painting takes the font from textFont() and the lines from textLines(),
 * both wrapping within textRect(). In a zoom drag the press starts a timer, moves store the end
 * point, ticks emit the band and the release emits the selection.
 */
#include "qsubwidget.h"

#include "capptiming.h"
#include "cvideoframe.h"
#include "sidebar.h"
#include "skin.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QWindow>
#include <algorithm>

namespace {

// A band smaller than this in both directions selects nothing.
constexpr int MIN_SELECTION = 5;
// The text keeps this far from the surface's sides.
constexpr int kTextMargin = 4;

QPixmap idlePicture()
{
    // The path is the cache key, so another skin path gets its own entry. A picture that fails to
    // load is not cached and is tried again at the next call.
    const QString path = skinPath() + QStringLiteral("/icons/wnd_backgroud.png");
    QPixmap picture;
    if (!QPixmapCache::find(path, &picture) && picture.load(path))
        QPixmapCache::insert(path, picture);
    return picture;
}

// The text's words laid in lines no wider than the room where each word fits it; a word wider
// than the room stands on a line of its own.
QStringList wrapWords(const QString& text, const QFontMetrics& metrics, int room)
{
    QStringList lines;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!lines.isEmpty()) {
            const QString longer = lines.last() + QLatin1Char(' ') + word;
            if (metrics.horizontalAdvance(longer) <= room) {
                lines.last() = longer;
                continue;
            }
        }
        lines << word;
    }
    return lines;
}

bool fits(const QStringList& lines, const QFontMetrics& metrics, const QSize& room)
{
    if (lines.size() * metrics.lineSpacing() > room.height())
        return false;
    // Needed beside the height check because wrapWords() lets a single wide word exceed the room.
    return std::all_of(lines.cbegin(), lines.cend(), [&](const QString& line) {
        return metrics.horizontalAdvance(line) <= room.width();
    });
}

} // namespace

QSubWidget::QSubWidget(QWidget* parent, int index)
    : QFrame(parent), m_index(index), m_target(new CVideoFrame(this)),
      m_strip(new QWidget(this, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint))
{
    setObjectName(QStringLiteral("CSubWidget"));
    m_handle = reinterpret_cast<void*>(m_target->winId());
    m_target->hide();
    setCursor(Qt::PointingHandCursor);

    m_strip->setStyleSheet(QStringLiteral("QToolButton{background:transparent;}"));
    m_strip->setCursor(Qt::ArrowCursor);
    m_strip->hide();
    setStripHeight(20);
    // Made after the render target, the side bar's window lies above it.
    SideBar::createOnce(this);
}

void QSubWidget::setStripHeight(int height)
{
    m_strip->setFixedHeight(height);
    placeRenderTarget();
}

void QSubWidget::setPlaying(bool playing)
{
    m_playing = playing;
    m_target->setVisible(playing);
    m_strip->setVisible(playing);
    update();
}

void QSubWidget::setKeepAspect(bool on)
{
    m_keepAspect = on;
    placeRenderTarget();
}

void QSubWidget::setRatio(double ratio)
{
    m_ratio = ratio;
    placeRenderTarget();
}

void QSubWidget::setFollowStream(bool on)
{
    m_followStream = on;
    if (on)
        m_ratio = m_streamRatio;
    placeRenderTarget();
}

void QSubWidget::setStreamRatio(double ratio)
{
    // Stored even when not followed, so that setFollowStream(true) can apply it later.
    m_streamRatio = ratio;
    if (!m_followStream)
        return;
    m_ratio = ratio;
    placeRenderTarget();
}

QRect QSubWidget::renderGeometry(const QSize& surface, int strip, bool keepAspect, double ratio)
{
    const int w = surface.width();
    const int h = surface.height();
    const auto sized = [](int x, int y, int width, int height) {
        // A surface lower than the strip yields height 0 rather than a negative size.
        return QRect(x, y, qMax(0, width), qMax(0, height));
    };
    // A ratio of 0 must leave here, since the width is divided by it further down.
    if (!keepAspect || ratio == 0)
        return sized(0, strip, w, h - strip);
    // For 800 by 500, strip 20 and ratio 1.5, the width is 480 * 1.5 = 720, which fits, so the
    // picture is 720 by 480 at (40, 20). In a surface 600 wide it would not fit, and the width
    // decides instead.
    const int fitWidth = int((h - strip) * ratio);
    if (fitWidth <= w)
        return sized((w - fitWidth) / 2, strip, fitWidth, h - strip);
    const int fitHeight = int(w / ratio);
    return sized(0, (h - fitHeight) / 2 + strip, w, fitHeight - strip);
}

void QSubWidget::setActive(bool active, bool)
{
    m_active = active;
    m_strip->setVisible(m_playing);
    if (active)
        raiseStrip();
}

// The side bar's window lies above the strip, which Qt draws into the same window below it.
void QSubWidget::raiseStrip()
{
    m_strip->raise();
    if (SideBar* bar = SideBar::instance(); bar && bar->parentWidget() == this)
        bar->raise();
}

void QSubWidget::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const auto drawText = [&] {
        if (m_text.isEmpty())
            return;
        const QFont font = textFont();
        const QStringList lines = textLines(font);
        const QFontMetrics metrics(font);
        const QRect room = textRect();
        // Centres the block of lines: in a room 100 high from 0, center().y() is 49, so three
        // lines of 20 start at 50 - 30 = 20 and end at 80.
        QRect line(room.left(), room.center().y() + 1 - lines.size() * metrics.lineSpacing() / 2,
                   room.width(), metrics.lineSpacing());
        painter.setFont(font);
        painter.setPen(QColor(255, 255, 255, 255));
        for (const QString& text : lines) {
            painter.drawText(line, Qt::AlignCenter, text);
            line.translate(0, metrics.lineSpacing());
        }
    };
    if (!m_textOverIdle)
        drawText();
    if (!m_playing) {
        const QPixmap idle = idlePicture();
        if (!idle.isNull())
            painter.drawPixmap(rect().adjusted(2, 2, -2, -2), idle);
    }
    if (m_textOverIdle)
        drawText();
}

QFont QSubWidget::textFont() const
{
    QFont font = this->font();
    font.setWeight(QFont::DemiBold);
    // Integer division: a width of 320 starts at 21 points, and widths below 135 start at 8, where
    // the loop below does not run.
    font.setPointSizeF(std::max<qreal>(width() / 15, kSmallestTextPoints));
    const QRect room = textRect();
    if (room.isEmpty())
        return font;
    // Glyph widths do not follow the size exactly: step down until the lines fit.
    for (qreal points = font.pointSizeF(); points > kSmallestTextPoints; points -= 0.5) {
        font.setPointSizeF(points);
        const QFontMetrics metrics(font);
        if (fits(wrapWords(m_text, metrics, room.width()), metrics, room.size()))
            return font;
    }
    font.setPointSizeF(kSmallestTextPoints);
    return font;
}

QStringList QSubWidget::textLines(const QFont& font) const
{
    const QFontMetrics metrics(font);
    const QRect room = textRect();
    QStringList lines = wrapWords(m_text, metrics, room.width());
    // One line is kept even in a room lower than a line. With height 50 and spacing 20 two lines
    // show: of four wrapped lines the first stays, and the other three are joined and elided into
    // the second.
    const int shown = std::max<qsizetype>(1, room.height() / metrics.lineSpacing());
    if (lines.size() > shown) {
        // The last line that fits shows what it can of the rest, ended with "…".
        const QString rest = lines.mid(shown - 1).join(QLatin1Char(' '));
        lines = lines.mid(0, shown - 1);
        lines << metrics.elidedText(rest, Qt::ElideRight, room.width());
    }
    // Shortens words wider than the room, which wrapping leaves whole; lines that fit pass
    // unchanged.
    for (QString& line : lines)
        line = metrics.elidedText(line, Qt::ElideRight, room.width());
    return lines;
}

QRect QSubWidget::textRect() const
{
    int side = kTextMargin;
    // The wider margin is used on both sides to keep the centre: a bar at x 0 and 12 wide has
    // right() 11, which gives 16 a side.
    for (const SideBar* bar : findChildren<SideBar*>(QString(), Qt::FindDirectChildrenOnly))
        if (!bar->isHidden())
            side = std::max(side, bar->geometry().right() + 1 + kTextMargin);
    return rect().adjusted(side, 0, -side, 0);
}

void QSubWidget::setTextOverIdlePicture(bool on)
{
    m_textOverIdle = on;
    update();
}

void QSubWidget::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    m_halfWidth = width() / 2;
    m_halfHeight = height() / 2;
    placeRenderTarget();
}

void QSubWidget::moveEvent(QMoveEvent* event)
{
    QFrame::moveEvent(event);
    if (m_active && m_playing)
        m_strip->show();
}

void QSubWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        emit sig_rightBtnClick();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    // Emitted before the mode is tested, so a directly connected slot that changes the mode
    // affects this same press.
    emit action(this);
    if (m_mouseMode != ZoomSelection)
        return;
    m_start = event->position().toPoint();
    // A null end means no move has come yet; the release then selects nothing.
    m_end = QPoint();
    stopBandTimer();
    m_bandTimer = startTimer(CAppTiming::instance().zoomBandTickMs);
}

void QSubWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed || m_mouseMode != ZoomSelection)
        return;
    const QPoint at = event->position().toPoint();
    // Moves outside the widget still arrive while the button is held, hence the clamp. The point
    // is only stored; timerEvent() sends it, so the mouse's speed does not set the signal rate.
    m_end = QPoint(qBound(0, at.x(), 2 * m_halfWidth), qBound(0, at.y(), 2 * m_halfHeight));
}

void QSubWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = false;
    stopBandTimer();
    if (m_mouseMode != ZoomSelection || m_end.isNull())
        return;
    const QPoint moved = m_end - m_start;
    // Both directions must be short to reject: 4 by 4 is dropped, 3 by 40 is a selection. The
    // differences can be negative, as a drag may run up or left.
    if (qAbs(moved.x()) < MIN_SELECTION && qAbs(moved.y()) < MIN_SELECTION)
        return;
    // Without a picture area there is nothing to map the band onto.
    if (m_target->size().isEmpty())
        return;
    emit sig_selectRegion(m_handle, m_start, m_end, width(), height());
    m_start = QPoint();
    m_end = QPoint();
    emit sig_RectanglePoint(m_handle, QPoint(), QPoint());
}

void QSubWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends the second press of a double click here instead of to mousePressEvent(), so it
    // neither emits action() nor starts a band.
    if (event->button() == Qt::LeftButton)
        emit DoubleClickVideoWidget(m_index);
}

void QSubWidget::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_bandTimer) {
        QFrame::timerEvent(event);
        return;
    }
    if (m_pressed && m_end.x() > 0 && m_end.y() > 0)
        emit sig_RectanglePoint(m_handle, m_start, m_end);
}

void QSubWidget::placeRenderTarget()
{
    const QRect place = renderGeometry(size(), m_strip->height(), m_keepAspect, m_ratio);
    m_target->setFixedSize(place.size());
    m_target->move(place.topLeft());
    // Qt places a hidden native window only when it is shown, but the player takes the
    // window's size when it starts drawing, which can be before the cell shows the window; it
    // would then draw at a stale size.
    QWindow* native = m_target->windowHandle();
    // A child window's geometry is relative to its native parent, hence the mapping. An empty
    // place is left out because an X window cannot have zero size.
    if (native && m_target->isHidden() && !place.isEmpty())
        native->setGeometry(
            QRect(m_target->mapTo(m_target->nativeParentWidget(), QPoint()), place.size()));
}

void QSubWidget::stopBandTimer()
{
    if (m_bandTimer)
        killTimer(m_bandTimer);
    m_bandTimer = 0;
}
