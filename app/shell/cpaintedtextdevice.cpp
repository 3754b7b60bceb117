/*
 * A QPainter opened on the device draws through Engine, which drops shapes and pixmaps and appends
 * the string of each text item. Sizes and resolutions are read from the widget at each query, so
 * text is laid out and shortened as it would be there. The widget is not owned and must outlive
 * the painting.
 */
#include "cpaintedtextdevice.h"

#include <QWidget>

class CPaintedTextDevice::Engine : public QPaintEngine
{
public:
    Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    // The texts are not cleared here, so those of several painters on one device add up.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    // Nothing is put between items: "12" and then "ms" give "12ms".
    void drawTextItem(const QPointF&, const QTextItem& item) override { texts += item.text(); }
    Type type() const override { return QPaintEngine::User; }

    QString texts;
};

CPaintedTextDevice::CPaintedTextDevice(const QWidget* like)
    : m_like(like), m_engine(std::make_unique<Engine>())
{}

// Defined here because unique_ptr can delete Engine only where the class is complete.
CPaintedTextDevice::~CPaintedTextDevice() = default;

QPaintEngine* CPaintedTextDevice::paintEngine() const
{
    return m_engine.get();
}

QString CPaintedTextDevice::texts() const
{
    return m_engine->texts;
}

int CPaintedTextDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return m_like->width();
    case PdmHeight:
        return m_like->height();
    case PdmWidthMM:
        return m_like->widthMM();
    case PdmHeightMM:
        return m_like->heightMM();
    case PdmDpiX:
        return m_like->logicalDpiX();
    case PdmDpiY:
        return m_like->logicalDpiY();
    case PdmPhysicalDpiX:
        return m_like->physicalDpiX();
    case PdmPhysicalDpiY:
        return m_like->physicalDpiY();
    case PdmDevicePixelRatio:
        // The fraction is lost here, 1.5 giving 1; the scaled metric below keeps it, as 1.5 *
        // 65536 = 98304.
        return int(m_like->devicePixelRatio());
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale() * m_like->devicePixelRatio());
    case PdmDepth:
        return m_like->depth();
    case PdmNumColors:
        return m_like->colorCount();
    default:
        return QPaintDevice::metric(metric);
    }
}
