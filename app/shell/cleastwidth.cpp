#include "cleastwidth.h"

#include <QEvent>
#include <QLayout>
#include <QWidget>
#include <algorithm>

void CLeastWidth::apply(QWidget* widget, int width)
{
    new CLeastWidth(widget, width);
}

CLeastWidth::CLeastWidth(QWidget* widget, int width)
    : QObject(widget), m_widget(widget), m_width(width)
{
    widget->setFixedWidth(width);
    widget->installEventFilter(this);
}

// A widget is polished, in the skin's font, before it is shown; a window's children are shown
// before it, so a window measures the room its children took.
bool CLeastWidth::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_widget && event->type() == QEvent::Show) {
        // Inner layouts keep the sizes they measured until the layout runs again.
        if (QLayout* layout = m_widget->layout())
            layout->activate();
        m_widget->setFixedWidth(std::max(m_width, m_widget->sizeHint().width()));
    }
    return QObject::eventFilter(watched, event);
}
