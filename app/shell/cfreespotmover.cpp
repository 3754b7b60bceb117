#include "cfreespotmover.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

CFreeSpotMover::CFreeSpotMover(QWidget* window) : QObject(window), m_window(window) {}

void CFreeSpotMover::install(QWidget* window)
{
    window->installEventFilter(new CFreeSpotMover(window));
}

// The window system's move starts only once the mouse drags: asked at the press, a window
// manager takes the pointer and the keyboard until the next click or Escape, so after a plain
// click the window would stick to the pointer and the first Escape would only end that move.
bool CFreeSpotMover::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A press that a child passed on (a label, say) is not on a free spot.
        if (mouse->button() != Qt::LeftButton || m_window->childAt(mouse->position().toPoint()))
            return false;
        m_drag = Drag::Pressed;
        m_pressAt = mouse->globalPosition().toPoint();
        m_pressOffset = m_pressAt - m_window->pos();
        return true;
    }
    case QEvent::MouseMove: {
        const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        if (m_drag == Drag::Pressed) {
            if ((at - m_pressAt).manhattanLength() < QApplication::startDragDistance())
                return true;
            QWindow* handle = m_window->windowHandle();
            if (handle && handle->startSystemMove()) {
                m_drag = Drag::None;
                return true;
            }
            m_drag = Drag::Following;
        }
        if (m_drag != Drag::Following)
            return false;
        m_window->move(at - m_pressOffset);
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (m_drag == Drag::None || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return false;
        m_drag = Drag::None;
        return true;
    default:
        return false;
    }
}
