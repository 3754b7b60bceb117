// Drags a frameless window by any spot where it has no child: the window system moves it, or
// the mover follows the mouse itself where the platform will not (no window manager).
#pragma once

#include <QObject>
#include <QPoint>

class QWidget;

class CFreeSpotMover : public QObject
{
    Q_OBJECT

public:
    // Makes `window` draggable by its free spots; the mover lives as long as the window.
    static void install(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit CFreeSpotMover(QWidget* window);

    QWidget* m_window;
    bool m_dragging = false;
    // The cursor's global position minus the window's position at the press.
    QPoint m_pressOffset;
};
