// The time ruler across the top of the time panel: a date and labelled ticks that scroll and
// zoom; it maps times to its pixels and back for the panel's rows.
#pragma once

#include "ctimescale.h"

#include <QFrame>

class CTimeAxle : public QFrame
{
    Q_OBJECT

public:
    explicit CTimeAxle(QWidget* parent = nullptr);

    int timeToX(const QDateTime& time) const { return m_scale.timeToX(time); }
    QDateTime xToTime(int x) const { return m_scale.xToTime(x); }
    QDateTime centreTime() const { return m_scale.centreTime(); }
    const CTimeScale& scale() const { return m_scale; }

    void scrollBy(double dx);
    void zoomOut();
    void zoomIn();
    void setDate(const QDate& date);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void drawTick(QPainter& painter, const QTime& time, int p, int* lineX);
    void layoutScale();

    CTimeScale m_scale;
};
