// Every text a widget paints, with its place and pen, noted by a paint engine that draws
// nothing: for checks that texts show whole, clear of what covers them, and in a readable ink.
#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <QTransform>
#include <QWidget>
#include <vector>

// One text as painted, in the coordinates of the window it was painted for.
struct PaintedText
{
    QString text;
    QRect rect;
    QColor colour;
};

// A paint engine that draws nothing and notes each text with the pen it is drawn in.
class TextNotingEngine : public QPaintEngine
{
public:
    TextNotingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & DirtyPen)
            m_pen = state.pen();
        if (state.state() & DirtyTransform)
            m_transform = state.transform();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    void drawTextItem(const QPointF& origin, const QTextItem& item) override
    {
        if (item.text().trimmed().isEmpty())
            return;
        const QRectF box(origin.x(), origin.y() - item.ascent(), item.width(),
                         item.ascent() + item.descent());
        texts.push_back({item.text(), m_transform.mapRect(box).toAlignedRect(), m_pen.color()});
    }
    Type type() const override { return QPaintEngine::User; }

    std::vector<PaintedText> texts;

private:
    QPen m_pen;
    QTransform m_transform;
};

// A device of a window's size and resolution whose engine notes texts.
class TextNotingDevice : public QPaintDevice
{
public:
    explicit TextNotingDevice(const QWidget* window) : m_window(window) {}

    QPaintEngine* paintEngine() const override { return &m_engine; }
    const std::vector<PaintedText>& texts() const { return m_engine.texts; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_window->width();
        case PdmHeight:
            return m_window->height();
        case PdmWidthMM:
            return m_window->widthMM();
        case PdmHeightMM:
            return m_window->heightMM();
        case PdmDpiX:
            return m_window->logicalDpiX();
        case PdmDpiY:
            return m_window->logicalDpiY();
        case PdmPhysicalDpiX:
            return m_window->physicalDpiX();
        case PdmPhysicalDpiY:
            return m_window->physicalDpiY();
        case PdmDevicePixelRatio:
            return int(m_window->devicePixelRatio());
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale() * m_window->devicePixelRatio());
        case PdmDepth:
            return m_window->depth();
        case PdmNumColors:
            return m_window->colorCount();
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    const QWidget* m_window;
    mutable TextNotingEngine m_engine;
};

// Every text a window paints, whatever paints it.
inline std::vector<PaintedText> paintedTexts(QWidget* window)
{
    TextNotingDevice device(window);
    QPainter painter(&device);
    window->render(&painter);
    painter.end();
    return device.texts();
}
