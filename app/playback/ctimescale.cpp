/*
 * Converts between times and pixels on a time ruler. Width, margin, span and scroll offset are the
 * inputs; updateGeometry() derives the scale from them and then refreshes the centre time. A
 * change of width or zoom must therefore go through it, while a scroll needs no more than
 * updateCentreTime(). timeToX() measures from that centre time, xToTime() from the origin and the
 * scroll offset.
 */
#include "ctimescale.h"

#include <cmath>

CTimeScale::CTimeScale() : m_origin(QDate::currentDate(), QTime(12, 0, 0)), m_centreTime(m_origin)
{}

void CTimeScale::layout(double width, double margin)
{
    m_width = width;
    m_margin = margin;
    updateGeometry();
}

void CTimeScale::updateGeometry()
{
    m_axisLength = m_width - 2 * m_margin;
    m_centre = std::floor(m_axisLength / 2 + 0.5);
    m_tickSpacing = m_axisLength > 0 ? int(m_axisLength / 12 + 0.5) : 0;
    // A ruler without a width has no scale; every time then sits at the centre.
    m_secondsPerPixel = m_axisLength > 0 ? m_span / m_axisLength : 0;
    updateCentreTime();
}

// The centre time follows every change of scale, so that times drawn agree with times clicked.
void CTimeScale::updateCentreTime()
{
    m_centreTime = m_origin.addSecs(
        qint64(-m_secondsPerPixel * m_scrollOffset - tickCorrection(m_scrollOffset)));
}

// Tick spacing is rounded to whole pixels, so ticks drift from the linear scale. With an axis of
// 1000 and a span of 86400, a pixel is 86.4 s and a tick 83 pixels, or 7171.2 s; against a tick
// span of 7200 each whole tick adds 28.8 s.
double CTimeScale::tickCorrection(double pixels) const
{
    if (pixels == 0 || m_tickSpacing == 0)
        return 0;
    const double ticks = std::floor(pixels / m_tickSpacing);
    return ticks * m_tickSpan - ticks * m_tickSpacing * m_secondsPerPixel;
}

int CTimeScale::timeToX(QDateTime time) const
{
    if (!time.date().isValid())
        time = QDateTime(m_centreTime.date(), time.time());
    const double offset =
        m_secondsPerPixel > 0 ? double(m_centreTime.secsTo(time)) / m_secondsPerPixel : 0;
    return int(offset + m_centre + m_margin - 3);
}

QDateTime CTimeScale::xToTime(int x) const
{
    const double d = x - m_centre - m_scrollOffset - m_margin + 1;
    return m_origin.addSecs(qint64(d * m_secondsPerPixel + tickCorrection(d)));
}

void CTimeScale::scrollBy(double dx)
{
    m_scrollOffset = int(m_scrollOffset + dx);
    updateCentreTime();
}

bool CTimeScale::zoomOut()
{
    if (m_span >= kWidestSpan)
        return false;
    m_span *= 2;
    m_tickSpan *= 2;
    // Half the pixels at twice the seconds per pixel keep the scrolled distance in time about the
    // same.
    m_scrollOffset /= 2;
    updateGeometry();
    return true;
}

bool CTimeScale::zoomIn()
{
    if (m_span <= kNarrowestSpan)
        return false;
    m_span /= 2;
    m_tickSpan /= 2;
    m_scrollOffset *= 2;
    updateGeometry();
    return true;
}

void CTimeScale::setDate(const QDate& date)
{
    m_origin.setDate(date);
    m_centreTime.setDate(date);
}
