// Maximises a top-level window and brings it back to its normal geometry. A window manager does
// the work where one runs; a bare X server ignores the request, so there the window is fitted
// to its screen's free area by hand and given its normal geometry back by hand. A window the
// manager maximised stays maximised when the manager goes, from then on by hand, and one
// maximised by hand stays maximised when a manager comes, from then on by the manager.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QRect>

class QWidget;

class CWindowMaximizer : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    // The window's maximiser, made on first use; it lives as long as the window.
    static CWindowMaximizer* of(QWidget* window);
    ~CWindowMaximizer() override;

    bool isMaximized() const;
    // Shows the window maximised, or normal.
    void maximize();
    void restore();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    // The window's state after these calls or a change of its state by the window manager (told
    // again when it stays the same).
    void maximizedChanged(bool maximized);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit CWindowMaximizer(QWidget* window);

    // Fits the window to its screen by hand.
    void fillScreen();
    // The manager that maximised the window has let it go: the window stays maximised.
    void takeOverFromManager(bool wasMaximized);
    // A manager has taken in the window maximised by hand: the window stays maximised.
    void handOverToManager();

    QWidget* m_window;
    // Where the window was before it was maximised by hand.
    QRect m_normalGeometry;
    // Maximised by hand: Qt does not know.
    bool m_byHand = false;
};
