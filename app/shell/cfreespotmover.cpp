#include "cfreespotmover.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

CFreeSpotMover::CFreeSpotMover(QWidget* window) : QObject(window), m_window(window) {}

void CFreeSpotMover::install(QWidget* window)
{
    window->installEventFilter(new CFreeSpotMover(window));
}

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
        QWindow* handle = m_window->windowHandle();
        if (handle && handle->startSystemMove())
            return true;
        m_dragging = true;
        m_pressOffset = mouse->globalPosition().toPoint() - m_window->pos();
        return true;
    }
    case QEvent::MouseMove: {
        if (!m_dragging)
            return false;
        m_window->move(static_cast<QMouseEvent*>(event)->globalPosition().toPoint() -
                       m_pressOffset);
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (!m_dragging || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return false;
        m_dragging = false;
        return true;
    default:
        return false;
    }
}
