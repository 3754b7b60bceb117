/*
 * Paints a grey ground with white lines over it, then hands the event to the stock button
 * painting.
 */
#include "ctournodewnd.h"

#include <QPainter>

CTourNodeWnd::CTourNodeWnd(QWidget* parent) : QToolButton(parent)
{
    setObjectName(QStringLiteral("TourNodeWnd"));
}

void CTourNodeWnd::paintEvent(QPaintEvent* event)
{
    {
        // The inner block destroys this painter before the base class starts its own on the same
        // widget.
        QPainter painter(this);
        painter.fillRect(rect(), Qt::gray);
        painter.setPen(Qt::white);
        const int w = width();
        const int h = height();
        painter.drawLine(w / 2, 0, w / 2, h);
        painter.drawLine(w, 0, w, h);
        painter.drawLine(0, h / 2, w, h / 2);
        painter.drawLine(0, h, w, h);
    }
    QToolButton::paintEvent(event);
}
