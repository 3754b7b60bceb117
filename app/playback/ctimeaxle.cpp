/*
 * Draws a time ruler from the state kept in m_scale. Scrolling, zooming and setting the date
 * change that scale and then ask for a repaint, while a resize lays it out again for the new
 * width; painting only reads it.
 */
#include "ctimeaxle.h"

#include <QPainter>
#include <QResizeEvent>

CTimeAxle::CTimeAxle(QWidget* parent) : QFrame(parent)
{
    setObjectName("TimeAxle");
    setMouseTracking(true);
}

void CTimeAxle::layoutScale()
{
    m_scale.layout(width(), fontMetrics().horizontalAdvance("00:00") / 2.0);
}

void CTimeAxle::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    layoutScale();
}

void CTimeAxle::scrollBy(double dx)
{
    m_scale.scrollBy(dx);
    update();
}

void CTimeAxle::zoomOut()
{
    if (m_scale.zoomOut())
        update();
}

void CTimeAxle::zoomIn()
{
    if (m_scale.zoomIn())
        update();
}

void CTimeAxle::setDate(const QDate& date)
{
    m_scale.setDate(date);
    update();
}

void CTimeAxle::drawTick(QPainter& painter, const QTime& time, int p, int* lineX)
{
    painter.drawText(p, 0, time.toString("hh:mm"));
    *lineX = int(p + m_scale.margin() - 1);
    painter.drawLine(*lineX, 1, *lineX, 10);
}

void CTimeAxle::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    // Without a width there is no scale to draw, and the passes below would never end.
    if (!m_scale.laidOut() || m_scale.tickSpacing() <= 0)
        return;
    QPainter painter(this);
    painter.setPen(Qt::gray);
    painter.translate(0, 10);
    painter.drawText(int(m_scale.centre() - 30), 0, m_scale.origin().date().toString("yyyy-MM-dd"));
    // The two shifts add up: the date's baseline lies at y 10, the tick labels' at 20, and the
    // tick lines run from 21 to 30.
    painter.translate(0, 10);

    const QTime start = m_scale.origin().time();
    const int first = int(m_scale.scrollOffset() + m_scale.centre());
    const int tickSeconds = int(m_scale.tickSpan());
    int lineX = 0;
    QTime t = start;
    // The test sees the line of the tick just drawn, so the pass ends with the first one at or
    // past the right edge. QTime wraps at midnight: 3600 seconds after 23:00 is 00:00.
    for (int p = first; lineX < width(); p += m_scale.tickSpacing()) {
        drawTick(painter, t, p, &lineX);
        t = t.addSecs(tickSeconds);
    }
    // The origin's tick is drawn once: twice looks bold.
    t = start.addSecs(-tickSeconds);
    // The pass above left lineX at or past the width, so this one draws at least one tick and goes
    // on until a line falls left of 0.
    for (int p = first - m_scale.tickSpacing(); lineX >= 0; p -= m_scale.tickSpacing()) {
        drawTick(painter, t, p, &lineX);
        t = t.addSecs(-tickSeconds);
    }
}
