/*
 * Builds a page whose single tab holds the global alarm form. The constructor does all the work,
 * and Qt's parent chain deletes the tab widget and the form with the page.
 */
#include "calarmconfigwidget.h"

#include "calarmglobalconfigwidget.h"

#include <QGridLayout>
#include <QTabWidget>

CAlarmConfigWidget::CAlarmConfigWidget(QWidget* parent) : CDropWidget(parent)
{
    setObjectName(QStringLiteral("AlarmConfigWidget"));
    setStyleSheet(QStringLiteral("#AlarmConfigWidget{background:transparent;}"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(35, 30, 35, 30);
    m_tabs = new QTabWidget(this);
    m_tabs->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_global = new CAlarmGlobalConfigWidget(m_tabs);
    m_tabs->addTab(m_global, tr("Global Config"));
    grid->addWidget(m_tabs, 0, 0);
}
