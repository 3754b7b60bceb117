/*
 * Turns each change of the page's enabled state into the signal that shows or hides its cover, and
 * keeps the cover at the page's size.
 */
#include "cloadingwidget.h"

#include "cloadingoverlay.h"

#include <QEvent>
#include <QResizeEvent>

CLoadingWidget::CLoadingWidget(QWidget* parent)
    : QWidget(parent), m_overlay(new CLoadingOverlay(this))
{
    m_overlay->follow(this);
}

void CLoadingWidget::resizeEvent(QResizeEvent* event)
{
    m_overlay->resize(event->size());
    QWidget::resizeEvent(event);
}

// The cover's visibility follows the enabled state alone: pages disable themselves when shown.
void CLoadingWidget::showEvent(QShowEvent* event)
{
    // Widgets added to the page after the constructor would otherwise lie above the cover.
    m_overlay->raise();
    QWidget::showEvent(event);
}

void CLoadingWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange) {
        if (isEnabled())
            emit hideLoading();
        else
            emit showLoading();
    }
    QWidget::changeEvent(event);
}
