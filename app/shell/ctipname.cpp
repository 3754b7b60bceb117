/*
 * Copies a widget's tool tip into its accessible name at construction and again on each tip change
 * seen by the event filter.
 */
#include "ctipname.h"

#include <QEvent>
#include <QWidget>

void CTipName::apply(QWidget* widget)
{
    new CTipName(widget);
}

void CTipName::apply(QWidget* widget, const QString& tip)
{
    // The tip goes first, because the constructor reads it.
    widget->setToolTip(tip);
    apply(widget);
}

CTipName::CTipName(QWidget* widget) : QObject(widget), m_widget(widget)
{
    widget->setAccessibleName(widget->toolTip());
    widget->installEventFilter(this);
}

bool CTipName::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_widget && event->type() == QEvent::ToolTipChange)
        m_widget->setAccessibleName(m_widget->toolTip());
    return QObject::eventFilter(watched, event);
}
