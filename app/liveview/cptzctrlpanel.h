// The floating PTZ panel: the direction pad, zoom, iris and focus buttons and the speed slider.
// It knows no window or device; every control only reports its command code.
#pragma once

#include <QFrame>
#include <QPointer>

class CPtzCtrlPanel : public QFrame
{
    Q_OBJECT

public:
    explicit CPtzCtrlPanel(QWidget* parent = nullptr);
    ~CPtzCtrlPanel() override;

    // The program's one panel: null until one is registered, and again once it is deleted
    // with its owner, so no holder reaches a deleted panel.
    static QPointer<CPtzCtrlPanel> instance();
    static void setInstance(CPtzCtrlPanel* panel);

signals:
    // (code, 1) when a control is pressed and (code, 0) when it is released; (23, speed) when
    // the speed changes.
    void ptzContral(int command, int state);

public slots:
    void onSpeedValueChange(int value);

protected:
    void resizeEvent(QResizeEvent* event) override;
};
