#include "cdevicetreeview.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QMouseEvent>

CDeviceTreeView::CDeviceTreeView(QWidget* parent) : QTreeView(parent) {}

int CDeviceTreeView::itemWidth(const QModelIndex& index) const
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    return itemDelegateForIndex(index)->sizeHint(option, index).width();
}

void CDeviceTreeView::mousePressEvent(QMouseEvent* event)
{
    // A drag started from a move takes the button's release with it, which leaves the view
    // selecting by dragging; a press in that state would not make its row the current one.
    if (state() == DragSelectingState)
        setState(NoState);
    QTreeView::mousePressEvent(event);
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        m_pressPoint = at;
    const QModelIndex current = currentIndex();
    // A press beside the items leaves the last current item alone.
    if (!current.isValid() || !visualRect(current).contains(at))
        return;
    if (event->buttons() == Qt::RightButton)
        emit rightClicked(current);
    else if (event->buttons() == Qt::LeftButton)
        emit leftClicked(current);
}

void CDeviceTreeView::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    if (index.isValid()) {
        const QVariant state = index.data(Qt::CheckStateRole);
        const QRect item = visualRect(index);
        const QRect checkArea(item.left(), item.top(), kCheckAreaWidth, item.height());
        if (state.isValid() && checkArea.contains(at)) {
            const Qt::CheckState next =
                state.toInt() == Qt::Unchecked ? Qt::Checked : Qt::Unchecked;
            model()->setData(index, next, Qt::CheckStateRole);
            emit checkChanged(index);
            // The delegate would toggle the mark back.
            return;
        }
    } else if (event->button() == Qt::RightButton) {
        emit triggerBackContext();
    }
    QTreeView::mouseReleaseEvent(event);
}

void CDeviceTreeView::mouseMoveEvent(QMouseEvent* event)
{
    if ((event->buttons() & Qt::LeftButton) &&
        (event->position().toPoint() - m_pressPoint).manhattanLength() >=
            QApplication::startDragDistance())
        emit dragStart();
    QTreeView::mouseMoveEvent(event);
}
