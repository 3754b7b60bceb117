/*
 * Four sliders share one report: a change in any of them sends colorChanged with all four values.
 * Each slider is wired to its number label and to a slot, and the slot reports only while m_emit
 * is set. setColor and onDefault clear that flag while they move the sliders, so that one call
 * does not cause up to four reports.
 */
#include "ccolorcontrolwidget.h"

#include "cfieldnames.h"
#include "floatingpanel.h"

#include <QVBoxLayout>
#include <tuple>

namespace {

constexpr int kNeutral = 64;

// Returned by reference so that setInstance can assign to it. The QPointer turns null by itself
// when the panel is deleted.
QPointer<CColorControlWidget>& registeredColorPanel()
{
    static QPointer<CColorControlWidget> panel;
    return panel;
}

} // namespace

CColorControlWidget::CColorControlWidget(QWidget* parent) : QFrame(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setAlignment(Qt::AlignTop);
    FloatingPanel::addTitle(this, layout, tr("VideoColor"));

    // The form gets a widget of its own because the panel already has a layout, which holds the
    // title.
    auto* form = new QWidget(this);
    setupUi(form);
    CFieldNames::byLabels(form);
    layout->addWidget(form);

    m_chromaValue->setFixedWidth(25);
    m_btnDefalut->setFixedSize(70, 21);
    // The slider named for chroma carries the brightness throughout this class.
    const struct
    {
        QSlider* slider;
        QLabel* value;
        void (CColorControlWidget::*slot)(int);
    } rows[] = {
        {m_chromaSlider, m_chromaValue, &CColorControlWidget::onBrightnessChanged},
        {m_hueSlider, m_hueValue, &CColorControlWidget::onHueChanged},
        {m_contrastSlider, m_contrastValue, &CColorControlWidget::onContrastChanged},
        {m_saturationSlider, m_saturationValue, &CColorControlWidget::onSaturationChanged},
    };
    for (const auto& row : rows) {
        // The label is connected before the slot, so it already shows the new number when the
        // change is reported.
        connect(row.slider, &QSlider::valueChanged, row.value, qOverload<int>(&QLabel::setNum));
        connect(row.slider, &QSlider::valueChanged, this, row.slot);
    }
    m_btnDefalut->setObjectName(QStringLiteral("ColorToolButton"));
    connect(m_btnDefalut, &QPushButton::clicked, this, &CColorControlWidget::onDefault);

    FloatingPanel::makeToolWindow(this);
    m_emit = true;
}

CColorControlWidget::~CColorControlWidget() = default;

QPointer<CColorControlWidget> CColorControlWidget::instance()
{
    return registeredColorPanel();
}

void CColorControlWidget::setInstance(CColorControlWidget* panel)
{
    // The panel is only watched, not owned: a panel registered earlier is not deleted, and null
    // clears the entry.
    registeredColorPanel() = panel;
}

void CColorControlWidget::setColor(int brightness, int contrast, int saturation, int hue)
{
    // The sliders still send valueChanged, which updates the labels; only the reports are held
    // back.
    m_emit = false;
    setSliders(brightness, contrast, saturation, hue);
    m_emit = true;
}

// The labels are set as well: a value clamped to where its slider already stands changes
// nothing, and the form's first labels do not match its sliders.
void CColorControlWidget::setSliders(int brightness, int contrast, int saturation, int hue)
{
    const std::tuple<QSlider*, QLabel*, int> rows[] = {
        {m_chromaSlider, m_chromaValue, brightness},
        {m_contrastSlider, m_contrastValue, contrast},
        {m_saturationSlider, m_saturationValue, saturation},
        {m_hueSlider, m_hueValue, hue},
    };
    for (const auto& [slider, label, value] : rows) {
        slider->setValue(value);
        // The number is read back from the slider because setValue clamps it: 200 is shown as 128
        // and 0 as 1.
        label->setNum(slider->value());
    }
}

void CColorControlWidget::onBrightnessChanged(int value)
{
    // The other three values come from their sliders. Called directly, the slot reports the given
    // value without moving its own slider, and the three slots below do the same.
    if (m_emit)
        emit colorChanged(value, m_contrastSlider->value(), m_saturationSlider->value(),
                          m_hueSlider->value());
}

void CColorControlWidget::onContrastChanged(int value)
{
    if (m_emit)
        emit colorChanged(m_chromaSlider->value(), value, m_saturationSlider->value(),
                          m_hueSlider->value());
}

void CColorControlWidget::onSaturationChanged(int value)
{
    if (m_emit)
        emit colorChanged(m_chromaSlider->value(), m_contrastSlider->value(), value,
                          m_hueSlider->value());
}

void CColorControlWidget::onHueChanged(int value)
{
    if (m_emit)
        emit colorChanged(m_chromaSlider->value(), m_contrastSlider->value(),
                          m_saturationSlider->value(), value);
}

// One report for the whole reset, not one per slider.
void CColorControlWidget::onDefault()
{
    m_emit = false;
    setSliders(kNeutral, kNeutral, kNeutral, kNeutral);
    // Emitted directly, since the slots are silenced at this point. Receivers get the neutral
    // values before defaultColor.
    emit colorChanged(kNeutral, kNeutral, kNeutral, kNeutral);
    emit defaultColor();
    m_emit = true;
}

void CColorControlWidget::resizeEvent(QResizeEvent*)
{
    FloatingPanel::centreOnScreen(this);
}
