/*
 * Builds the strip from its generated form and styles its tag and value labels alike.
 */
#include "cbottomwidget.h"

#include "ui_cbottomwidget.h"

CBottomWidget::CBottomWidget(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::CBottomWidget>())
{
    m_ui->setupUi(this);
    const QString look = QStringLiteral("color:rgb(92,101,118);font-family:Arial Black;"
                                        "font-size:16px;");
    for (QLabel* label : {m_ui->labelUserTag, m_ui->labelUser, m_ui->labelTimeTag, m_ui->labelTime})
        label->setStyleSheet(look);
}

// Defined here, where the form's type is complete for unique_ptr to delete.
CBottomWidget::~CBottomWidget() = default;
