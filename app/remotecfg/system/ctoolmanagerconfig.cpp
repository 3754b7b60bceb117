#include "ctoolmanagerconfig.h"

#include "cconfigpageregistry.h"
#include "cdeviceconfigwidget.h"
#include "cresumedefaultconfig.h"

#include <QTabWidget>
#include <QToolButton>

namespace {

void relayUserManager(CDeviceConfigWidget* window, QWidget* page)
{
    auto* tools = static_cast<CToolManagerConfig*>(page);
    QObject::connect(window, &CDeviceConfigWidget::updateUserManagerResult, tools,
                     &CToolManagerConfig::updateUserManagerResult);
    QObject::connect(window, &CDeviceConfigWidget::updateUserManagerInfo, tools,
                     &CToolManagerConfig::updateUserManagerInfo);
}

const bool registered = CConfigPageRegistry::add(
    {ToolManagerFunction, &CConfigPageRegistry::build<CToolManagerConfig>, &relayUserManager});

} // namespace

CToolManagerConfig::CToolManagerConfig(QWidget* parent) : CConfigTabContainer(parent)
{
    tabs()->setStyleSheet(QStringLiteral("QTabWidget{background:transparent;}"));
    connect(cancelButton(), &QToolButton::clicked, this, &CToolManagerConfig::onCancel);
    connect(cancelButton(), &QToolButton::clicked, this, &CToolManagerConfig::returnToMainPanel);
}

void CToolManagerConfig::showEvent(QShowEvent* event)
{
    QTabWidget* pages = tabs();
    while (pages->count() > 0) {
        QWidget* page = pages->widget(0);
        pages->removeTab(0);
        delete page;
    }
    pages->addTab(new CResumeDefaultConfig(this), tr("Resume Default"));
    pages->setCurrentIndex(0);
    QWidget::showEvent(event);
}

// Cancel leaves through returnToMainPanel(), which its button emits as well.
void CToolManagerConfig::onCancel() {}
