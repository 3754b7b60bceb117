#include "cmylistview.h"

#include <QMouseEvent>

CMyListView::CMyListView(QWidget* parent) : QListView(parent) {}

void CMyListView::mousePressEvent(QMouseEvent* event)
{
    QListView::mousePressEvent(event);
    const QModelIndex current = currentIndex();
    // A press on the empty part of the list keeps the last current item, which is not the one
    // the operator pointed at.
    if (event->buttons() == Qt::RightButton && current.isValid() &&
        visualRect(current).contains(event->position().toPoint()))
        emit rightClicked(current);
}
