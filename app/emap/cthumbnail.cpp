/*
 * Works in two coordinate systems, map units and overview pixels, joined by xRatio and yRatio.
 * setPicture computes the ratios from the overview's size, so setAspectRatio has to come before it
 * and setItems after it. scaled sets the size of the green frame and translate its place, while a
 * click takes the opposite way and leaves as a map point through translateto.
 */
#include "cthumbnail.h"

#include "ctipname.h"

#include <QAbstractScrollArea>
#include <QGraphicsWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

CThumbnail::CThumbnail(QWidget* parent) : QWidget(parent)
{
    reset();
}

void CThumbnail::reset()
{
    setFixedSize(15, 15);
    thumbWidth = 200;
    thumbHeight = 150;
    zoomRatio = xRatio = yRatio = 1;
    setFrame(200, 150);
    frameOffset = QPoint(0, 0);
    itemPoints.clear();
    if (!toggleButton) {
        toggleButton = new QToolButton(this);
        toggleButton->setCheckable(true);
        CTipName::apply(toggleButton, tr("Overview"));
        toggleButton->setFixedSize(15, 15);
        toggleButton->setChecked(false);
        toggleButton->setStyleSheet(
            "QToolButton{border:0px;background-image:url(:/images/topleft.png)}"
            "QToolButton:checked{background-image:url(:/images/bottomright.png)}");
        connect(toggleButton, &QToolButton::clicked, this, &CThumbnail::showHide);
    }
}

void CThumbnail::setFrame(int width, int height)
{
    // The corners start at (0, 0), so the third one is also the frame's size; its place is kept
    // apart in frameOffset.
    frameCorners = {QPoint(0, 0), QPoint(width, 0), QPoint(width, height), QPoint(0, height)};
}

void CThumbnail::setPicture(const QPixmap& picture)
{
    if (picture.isNull()) {
        reset();
        return;
    }
    thumbPicture =
        picture.scaled(thumbWidth, thumbHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    xRatio = double(thumbWidth) / picture.width();
    yRatio = double(thumbHeight) / picture.height();
}

void CThumbnail::setAspectRatio(double ratio)
{
    thumbHeight = int(thumbWidth * ratio);
}

void CThumbnail::scaled(double ratio)
{
    if (thumbPicture.isNull())
        return;
    zoomRatio = ratio;
    // Below 1 the frame spans the whole overview. Above it the frame shrinks: a ratio of 2 turns
    // 200 by 150 into 100 by 75.
    if (ratio < 1)
        setFrame(thumbWidth, thumbHeight);
    else
        setFrame(int(thumbWidth / ratio), int(thumbHeight / ratio));
}

void CThumbnail::translate(int x, int y)
{
    if (zoomRatio < 1 || thumbPicture.isNull()) {
        frameOffset = QPoint(0, 0);
        return;
    }
    // Centres the frame on the given map point, so scaled has to set the frame's size first. With
    // both ratios at 0.25 and a frame of 100 by 75, the point (400, 300) gives the offset (50,
    // 38), as half of 75 is cut to 37.
    frameOffset = QPoint(int(x * xRatio - frameCorners[2].x() / 2),
                         int(y * yRatio - frameCorners[2].y() / 2));
}

void CThumbnail::showHide(bool unfold)
{
    if (unfold) {
        // The extra pixel leaves room for the frame's right and bottom lines, which are drawn at
        // thumbWidth and thumbHeight themselves.
        setFixedSize(thumbWidth + 1, thumbHeight + 1);
    } else {
        setFixedSize(15, 15);
        hide();
        show();
    }
}

void CThumbnail::setItems(const QMap<QString, QGraphicsWidget*>& items)
{
    itemPoints.clear();
    for (QGraphicsWidget* item : items) {
        if (!item)
            continue;
        const QPoint pos = item->pos().toPoint();
        itemPoints.append(QPoint(int(pos.x() * xRatio), int(pos.y() * yRatio)));
    }
}

void CThumbnail::updateItems(QMap<QString, QGraphicsWidget*>& items)
{
    // setItems only stores the dots and does not ask for a repaint.
    setItems(items);
    update();
}

void CThumbnail::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!thumbPicture.isNull())
        painter.drawPixmap(0, 0, thumbWidth, thumbHeight, thumbPicture);
    painter.translate(frameOffset);
    painter.setPen(Qt::green);
    painter.drawPolygon(frameCorners.data(), int(frameCorners.size()));
    // The dots are already in overview pixels and must not move with the frame.
    painter.translate(-frameOffset);
    painter.setPen(QPen(Qt::red, 3));
    for (const QPoint& point : std::as_const(itemPoints))
        painter.drawEllipse(point, 3, 3);
}

void CThumbnail::moveViewTo(QPointF overviewPoint)
{
    emit translateto(QPoint(int(overviewPoint.x() / xRatio), int(overviewPoint.y() / yRatio)));
}

void CThumbnail::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        moveViewTo(event->position());
}

void CThumbnail::mouseMoveEvent(QMouseEvent* event)
{
    // A move event has no button of its own, so the buttons held down are tested instead.
    if (event->buttons() & Qt::LeftButton)
        moveViewTo(event->position());
}

void CThumbnail::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Folding and unfolding keep the overview in the corner of the view's viewport.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(parentWidget())) {
        const QSize room = area->viewport()->size() - size();
        move(room.width(), room.height());
    }
}
