#include "cdropwidget.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>

CDropWidget::CDropWidget(QWidget* parent) : QWidget(parent)
{
    setAcceptDrops(true);
}

void CDropWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (!isOwnDrag(event))
        event->acceptProposedAction();
}

void CDropWidget::dragMoveEvent(QDragMoveEvent* event)
{
    if (!isOwnDrag(event))
        event->acceptProposedAction();
}

// The drop itself does nothing here: the drag's source acts on the move it is told of.
void CDropWidget::dropEvent(QDropEvent* event)
{
    if (isOwnDrag(event))
        return;
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

bool CDropWidget::isOwnDrag(const QDropEvent* event) const
{
    return qobject_cast<const CDropWidget*>(event->source()) == this;
}
