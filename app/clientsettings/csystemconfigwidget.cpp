/*
 * Wraps the basic settings form in a tab widget that fills the page; the form loads and saves its
 * own values, so nothing is passed on here.
 */
#include "csystemconfigwidget.h"

#include "csysbaseconfig.h"
#include "skin.h"

#include <QGridLayout>
#include <QIcon>
#include <QTabWidget>

CSystemConfigWidget::CSystemConfigWidget(QWidget* parent) : CDropWidget(parent)
{
    setObjectName(QStringLiteral("SystemConfigWidget"));
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(35, 30, 35, 30);
    auto* tabs = new QTabWidget(this);
    tabs->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(tabs, 0, 0);

    auto* form = new CSysBaseConfig(tabs);
    form->setObjectName(QStringLiteral("BasicConfig"));
    // The selector ties the rule to the object name set above; without it the transparent
    // background would also reach the form's child widgets.
    form->setStyleSheet(QStringLiteral("#BasicConfig{background:transparent;}"));
    form->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    tabs->addTab(form, QIcon(skinPath() + QStringLiteral("/icons/SystemConfig_nomal.png")),
                 tr("Basic Config"));
}
