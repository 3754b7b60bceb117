/*
 * Lets the mouse move and resize a widget inside a bounding rectangle given in its parent's
 * coordinates. While no button is held, mouse moves go to takeZone, which stores the edge and the
 * cursor for the place under the pointer. A left press records the starting position and geometry,
 * and from then on each move applies the whole distance since the press to those stored values.
 * The stored cursor decides between dragMove and dragResize, so it is state as well as looks. The
 * release ends the drag.
 */
#include "cframelesswidget.h"

#include "ctipname.h"
#include "skin.h"

#include <QMouseEvent>
#include <QToolButton>
#include <algorithm>

namespace {
constexpr int kBorder = 3;
constexpr int kMinimumSide = 25;
constexpr int kCloseButtonSide = 20;

// Which side of one axis a resize drags.
enum class Side
{
    Fixed,
    Near, // left or top
    Far   // right or bottom
};

// The start and length of one axis after dragging `side` by `delta`, kept inside
// [boundStart, boundEnd] (inclusive ends, as QRect has them) and at least kMinimumSide long.
std::pair<int, int> resizeAxis(Side side, int start, int length, int delta, int boundStart,
                               int boundEnd)
{
    // The inclusive last pixel, as in QRect: start 100 and length 50 end at 149.
    const int end = start + length - 1;
    switch (side) {
    case Side::Fixed:
        return {start, length};
    case Side::Near: {
        // Start and length change by opposite amounts, which keeps the far end in place: 100 and
        // 50 dragged by -10 give 90 and 60, still ending at 149.
        int newStart = start + delta;
        int newLength = length - delta;
        if (newStart < boundStart) {
            newStart = boundStart;
            newLength = end - boundStart;
        }
        // The start is held back along with the length, or a widget already at its minimum would
        // be pushed along by the drag. With the end at 149 the start goes no further than 124.
        return {std::min(newStart, end - kMinimumSide), std::max(newLength, kMinimumSide)};
    }
    case Side::Far: {
        int newLength = length + delta;
        // Start 100 and length 50 dragged by 30 against a bound of 160 would reach 180, so the
        // length is cut from 80 to 60.
        if (start + newLength > boundEnd)
            newLength = boundEnd - start;
        return {start, std::max(newLength, kMinimumSide)};
    }
    }
    return {start, length};
}
} // namespace

CFramelessWidget::CFramelessWidget(const QRect& bounds, QWidget* parent, bool withCloseButton)
    : QWidget(parent), m_bounds(bounds)
{
    // Without tracking, Qt sends moves only while a button is held, and no zone would be taken
    // before the press.
    setMouseTracking(true);
    setGeometry(bounds.x(), bounds.y(), 100, 100);
    if (withCloseButton) {
        m_closeButton = new QToolButton(this);
        m_closeButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        m_closeButton->resize(kCloseButtonSide, kCloseButtonSide);
        CTipName::apply(m_closeButton, tr("Close"));
        m_closeButton->setStyleSheet(
            QStringLiteral("QToolButton{border:0px;border-image:url(%1/buttons/sys_cls.png)}")
                .arg(skinPath()));
        connect(m_closeButton, &QToolButton::clicked, this, &CFramelessWidget::onClose);
    }
}

void CFramelessWidget::onClose()
{
    close();
}

void CFramelessWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    m_pressPos = pos();
    // Global, because the widget moves under the pointer during a drag and a local position would
    // shift with it.
    m_pressGlobalPos = event->globalPosition().toPoint();
    m_pressGeometry = geometry();
    QWidget::mousePressEvent(event);
}

void CFramelessWidget::mouseReleaseEvent(QMouseEvent* event)
{
    m_pressed = false;
    setCursor(Qt::ArrowCursor);
    m_zoneCursor = Qt::ArrowCursor;
    m_pressGeometry = geometry();
    QWidget::mouseReleaseEvent(event);
}

void CFramelessWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed) {
        takeZone(event->position().toPoint());
        return;
    }
    // Measured from the press, not from the last move, so a drag that ran past a bound picks up
    // again exactly where the pointer comes back.
    const QPoint delta = event->globalPosition().toPoint() - m_pressGlobalPos;
    if (m_zoneCursor == Qt::SizeAllCursor)
        dragMove(delta);
    else
        dragResize(delta);
}

void CFramelessWidget::leaveEvent(QEvent* event)
{
    // Only the shown cursor is reset; m_zoneCursor keeps the zone.
    setCursor(Qt::ArrowCursor);
    QWidget::leaveEvent(event);
}

void CFramelessWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_closeButton)
        m_closeButton->move(0, 0);
}

void CFramelessWidget::takeZone(const QPoint& position)
{
    const int x = position.x();
    const int y = position.y();
    const int w = width();
    const int h = height();
    const bool nearLeft = x <= kBorder;
    const bool nearRight = x >= w - kBorder;
    const bool nearTop = y <= kBorder;
    const bool nearBottom = y >= h - kBorder;
    // The sides are tested before the corners and leave out the strips at their ends. In a widget
    // 100 by 100, (2, 50) is the left edge, (50, 98) the bottom edge and (98, 98) the bottom-right
    // corner.
    if ((nearLeft || nearRight) && y >= kBorder && y <= h - kBorder) {
        m_edge = nearLeft ? LeftEdge : RightEdge;
        m_zoneCursor = Qt::SizeHorCursor;
    } else if ((nearTop || nearBottom) && x >= kBorder && x <= w - kBorder) {
        m_edge = nearTop ? TopEdge : BottomEdge;
        m_zoneCursor = Qt::SizeVerCursor;
    } else if (nearRight && nearBottom) {
        m_edge = BottomRightCorner;
        m_zoneCursor = Qt::SizeFDiagCursor;
    } else if (nearLeft && nearBottom) {
        m_edge = BottomLeftCorner;
        m_zoneCursor = Qt::SizeBDiagCursor;
    } else if (nearRight && nearTop) {
        m_edge = TopRightCorner;
        m_zoneCursor = Qt::SizeBDiagCursor;
    } else {
        // The top-left corner moves the widget too.
        m_edge = NoEdge;
        // This value is what mouseMoveEvent compares with to choose a move over a resize; the
        // whole interior ends up here.
        m_zoneCursor = Qt::SizeAllCursor;
    }
    setCursor(m_zoneCursor);
}

void CFramelessWidget::dragMove(const QPoint& delta)
{
    QPoint target = m_pressPos + delta;
    // The left and top limits come first, so the right and bottom ones have the last word for a
    // widget larger than the bounds. With bounds 800 wide from 0, right() is 799 and a widget 100
    // wide stops at x 699.
    target.setX(std::max(target.x(), m_bounds.left()));
    target.setY(std::max(target.y(), m_bounds.top()));
    if (target.x() + width() > m_bounds.right())
        target.setX(m_bounds.right() - width());
    if (target.y() + height() > m_bounds.bottom())
        target.setY(m_bounds.bottom() - height());
    move(target);
}

void CFramelessWidget::dragResize(const QPoint& delta)
{
    // Splits each edge or corner into what it does to the two axes, so that one function serves
    // both. NoEdge has no entry, and the loop then leaves the geometry alone.
    static const struct
    {
        Edge edge;
        Side horizontal;
        Side vertical;
    } sides[] = {
        {LeftEdge, Side::Near, Side::Fixed},       {RightEdge, Side::Far, Side::Fixed},
        {TopEdge, Side::Fixed, Side::Near},        {BottomEdge, Side::Fixed, Side::Far},
        {BottomLeftCorner, Side::Near, Side::Far}, {BottomRightCorner, Side::Far, Side::Far},
        {TopRightCorner, Side::Far, Side::Near}};
    // The geometry at the press, since delta is the whole distance from there; applying it to the
    // current geometry would add it again on each move.
    const QRect& g = m_pressGeometry;
    for (const auto& entry : sides) {
        if (entry.edge != m_edge)
            continue;
        const auto [x, w] = resizeAxis(entry.horizontal, g.x(), g.width(), delta.x(),
                                       m_bounds.left(), m_bounds.right());
        const auto [y, h] = resizeAxis(entry.vertical, g.y(), g.height(), delta.y(), m_bounds.top(),
                                       m_bounds.bottom());
        setGeometry(x, y, w, h);
        return;
    }
}
