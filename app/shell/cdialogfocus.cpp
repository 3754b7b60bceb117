#include "cdialogfocus.h"

#include "cfirstfield.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QWidget>

namespace {

// A dialog, or a window of its own that holds a dialog's content (the frame of a veiled one).
bool isDialogWindow(const QWidget* widget)
{
    if (!widget->isWindow())
        return false;
    const Qt::WindowType type = widget->windowType();
    if (type != Qt::Dialog && type != Qt::Window)
        return false;
    const QWidget* owner = widget->parentWidget();
    return qobject_cast<const QDialog*>(widget) ||
           (owner && qobject_cast<const QDialog*>(owner->window()));
}

} // namespace

void CDialogFocus::install()
{
    if (qApp->findChild<CDialogFocus*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    qApp->installEventFilter(new CDialogFocus(qApp));
}

// Asked at the show, the activation waits until the server has mapped the window; the field
// chosen now takes the keys then. A dialog reopened starts at its first field again.
bool CDialogFocus::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (isDialogWindow(widget)) {
            // Not when the window system maps it again, as after the program was minimised.
            if (!event->spontaneous())
                CFirstField::focus(widget);
            if (!widget->testAttribute(Qt::WA_DontShowOnScreen))
                widget->activateWindow();
        }
    }
    return false;
}
