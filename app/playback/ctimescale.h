// The time ruler's arithmetic: which time stands at which pixel for a width, a scroll offset
// and one of five zoom steps, kept apart from painting so that it can be checked alone.
#pragma once

#include <QDate>
#include <QDateTime>

class CTimeScale
{
public:
    static constexpr double kNarrowestSpan = 5400;
    static constexpr double kWidestSpan = 86400;

    // Today at 12:00:00 in the middle, 24 hours across, no scroll, no width yet.
    CTimeScale();

    // Lays the ruler out for a width and the margin kept free at both ends.
    void layout(double width, double margin);
    // Zero or less until the ruler has a width; then no time maps to a pixel.
    bool laidOut() const { return m_axisLength > 0; }

    int timeToX(QDateTime time) const;
    QDateTime xToTime(int x) const;
    void scrollBy(double dx);
    // False when the span was already at its end.
    bool zoomOut();
    bool zoomIn();
    void setDate(const QDate& date);

    double axisLength() const { return m_axisLength; }
    double margin() const { return m_margin; }
    double centre() const { return m_centre; }
    int tickSpacing() const { return m_tickSpacing; }
    double secondsPerPixel() const { return m_secondsPerPixel; }
    int scrollOffset() const { return m_scrollOffset; }
    double span() const { return m_span; }
    double tickSpan() const { return m_tickSpan; }
    QDateTime origin() const { return m_origin; }
    QDateTime centreTime() const { return m_centreTime; }
    // Seconds that make whole ticks of a pixel distance count as whole tick spans.
    double tickCorrection(double pixels) const;

private:
    void updateGeometry();
    void updateCentreTime();

    double m_axisLength = 0;
    double m_margin = 0;
    double m_width = 0;
    int m_scrollOffset = 0;
    double m_centre = 0;
    int m_tickSpacing = 0;
    double m_secondsPerPixel = 0;
    QDateTime m_origin;
    QDateTime m_centreTime;
    double m_span = kWidestSpan;
    double m_tickSpan = kWidestSpan / 12;
};
