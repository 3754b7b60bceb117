/*
 * Turns the table's enabled state into the signals its cover listens to, and paints the note over
 * the viewport while the table has no rows.
 */
#include "cloadingtableview.h"

#include "cloadingoverlay.h"

#include <QEvent>
#include <QPainter>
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
    // The cover is not hidden when it is made, so it would appear together with an enabled table;
    // announcing the state here hides it again.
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

void CLoadingTableView::setEmptyNote(const QString& note)
{
    m_emptyNote = note;
    viewport()->update();
}

void CLoadingTableView::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    // A table without a model counts as empty too, so it also shows the note.
    if (m_emptyNote.isEmpty() || (model() && model()->rowCount() > 0))
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(viewport()->rect().adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap,
                     m_emptyNote);
}
