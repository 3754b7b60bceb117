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
    enum class Drag
    {
        None,
        // Pressed on a free spot; a drag once the mouse has gone the drag distance.
        Pressed,
        // The mover follows the mouse.
        Following,
    };

    explicit CFreeSpotMover(QWidget* window);

    QWidget* m_window;
    Drag m_drag = Drag::None;
    QPoint m_pressAt;
    // The cursor's global position minus the window's position at the press.
    QPoint m_pressOffset;
};
