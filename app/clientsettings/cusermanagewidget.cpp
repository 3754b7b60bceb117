/*
 * Makes the account list the single page of a stacked layout, so it fills the whole widget.
 */
#include "cusermanagewidget.h"

#include "cuserlistwidget.h"

#include <QStackedLayout>

CUserManageWidget::CUserManageWidget(QWidget* parent)
    : QWidget(parent), m_list(new CUserListWidget(this))
{
    setObjectName(QStringLiteral("UserManageWidget"));
    auto* pages = new QStackedLayout(this);
    pages->addWidget(m_list);
}
