// The floating colour panel: brightness, hue, contrast and saturation sliders and a Reset
// button. It reports the operator's changes and shows values given from outside silently.
#pragma once

#include "ui_ccolorcontrol.h"

#include <QFrame>
#include <QPointer>

class CColorControlWidget : public QFrame, public Ui::CColorControl
{
    Q_OBJECT

public:
    explicit CColorControlWidget(QWidget* parent = nullptr);
    ~CColorControlWidget() override;

    // The program's one panel: null until one is registered, and again once it is deleted
    // with its owner, so no holder reaches a deleted panel.
    static QPointer<CColorControlWidget> instance();
    static void setInstance(CColorControlWidget* panel);

    // Shows the values (each clamped to 1 to 128) without reporting them.
    void setColor(int brightness, int contrast, int saturation, int hue);

signals:
    // Always in this order, which is not the order of the rows on screen.
    void colorChanged(int brightness, int contrast, int saturation, int hue);
    void defaultColor();
    // Never emitted here; the grid containers relay it.
    void colorDefault(int brightness, int contrast, int saturation, int hue);

public slots:
    void onBrightnessChanged(int value);
    void onContrastChanged(int value);
    void onSaturationChanged(int value);
    void onHueChanged(int value);
    void onDefault();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setSliders(int brightness, int contrast, int saturation, int hue);

    bool m_emit = false;
};
