// Keeps a stay-on-top window in front of the others: bringing it forward asks the window
// manager again for the "above" state and restacks it, and so does a window manager that takes
// the window in when it starts or starts again, which may have lost the state meanwhile.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

class QWidget;

class CStayOnTop : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    // The keeper lives as long as the window.
    static CStayOnTop* install(QWidget* window);
    ~CStayOnTop() override;

    // Brings a shown window in front of every other; a hidden one stays hidden.
    void bringForward();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit CStayOnTop(QWidget* window);

    void followWindows();

    QWidget* m_window;
    // The program's full-screen window when the window last followed the others.
    const QWidget* m_fullScreen = nullptr;
};
