#include "cloadingtableview.h"

#include "cloadingoverlay.h"

#include <QEvent>
#include <QResizeEvent>

CLoadingTableView::CLoadingTableView(QWidget* parent)
    : QTableView(parent), m_overlay(new CLoadingOverlay(this))
{
    m_overlay->follow(this);
}

void CLoadingTableView::resizeEvent(QResizeEvent* event)
{
    m_overlay->resize(size());
    QTableView::resizeEvent(event);
}

void CLoadingTableView::showEvent(QShowEvent* event)
{
    m_overlay->raise();
    announceState();
    QTableView::showEvent(event);
}

void CLoadingTableView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        announceState();
    QTableView::changeEvent(event);
}

void CLoadingTableView::announceState()
{
    if (isEnabled())
        emit hideLoading();
    else
        emit showLoading();
}
