// Mouse events sent straight to a widget, as the window system delivers them.
#pragma once

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

inline void sendMouse(QWidget* widget, QEvent::Type type, const QPoint& at,
                      Qt::MouseButton button = Qt::LeftButton)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton
                                  : type == QEvent::MouseMove ? Qt::MouseButtons(Qt::LeftButton)
                                                              : Qt::MouseButtons(button);
    const Qt::MouseButton changed = type == QEvent::MouseMove ? Qt::NoButton : button;
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), changed, held,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// A left press at from, moves through the points, a release at the last one.
inline void drag(QWidget* widget, const QPoint& from, std::initializer_list<QPoint> through)
{
    sendMouse(widget, QEvent::MouseButtonPress, from);
    QPoint last = from;
    for (const QPoint& p : through) {
        sendMouse(widget, QEvent::MouseMove, p);
        last = p;
    }
    sendMouse(widget, QEvent::MouseButtonRelease, last);
}
