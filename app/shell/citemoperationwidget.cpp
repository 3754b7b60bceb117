/*
 * Lines up the widgets it is given in one row without gaps or margins, and keeps only the tag
 * passed last.
 */
#include "citemoperationwidget.h"

#include <QHBoxLayout>

CItemOperationWidget::CItemOperationWidget(QWidget* parent)
    : QWidget(parent), m_layout(new QHBoxLayout(this))
{
    setObjectName(QStringLiteral("ItemOperationWidget"));
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
}

void CItemOperationWidget::addWidget(QWidget* widget, int tag)
{
    if (!widget)
        return;
    m_layout->addWidget(widget);
    m_tag = tag;
}
