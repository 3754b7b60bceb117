// A paint device that draws nothing and keeps the texts painted on it, so a caller can learn
// what a delegate or a style really shows of a text, shortened or whole, whoever laid it out.
#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <QString>
#include <memory>

class QWidget;

class CPaintedTextDevice : public QPaintDevice
{
public:
    // Painted as on the widget: its size and resolution.
    explicit CPaintedTextDevice(const QWidget* like);
    ~CPaintedTextDevice() override;
    CPaintedTextDevice(const CPaintedTextDevice&) = delete;
    CPaintedTextDevice& operator=(const CPaintedTextDevice&) = delete;

    QPaintEngine* paintEngine() const override;
    // The texts painted so far, one after the other.
    QString texts() const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    class Engine;

    const QWidget* m_like;
    std::unique_ptr<Engine> m_engine;
};
