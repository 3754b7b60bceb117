/*
 * Holds other pages as tabs and builds them anew on each show event, so edits left in a tab do not
 * outlast the next showing. "Resume Default" comes first, followed by the registered tabs in the
 * registry's order.
 */
#include "ctoolmanagerconfig.h"

#include "cconfigpageregistry.h"
#include "cdeviceconfigwidget.h"
#include "cresumedefaultconfig.h"
#include "systempages.h"

#include <QTabWidget>
#include <QToolButton>

namespace {

// The cast holds because toolManagerConfigPage() registers this function together with the builder
// of CToolManagerConfig. With tools as the receiver, Qt drops both connections when the page is
// destroyed.
void relayUserManager(CDeviceConfigWidget* window, QWidget* page)
{
    auto* tools = static_cast<CToolManagerConfig*>(page);
    QObject::connect(window, &CDeviceConfigWidget::updateUserManagerResult, tools,
                     &CToolManagerConfig::updateUserManagerResult);
    QObject::connect(window, &CDeviceConfigWidget::updateUserManagerInfo, tools,
                     &CToolManagerConfig::updateUserManagerInfo);
}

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
    // From the last: taking the current tab first would show the next page, which would ask
    // for its record only to be dropped.
    while (pages->count() > 0) {
        const int last = pages->count() - 1;
        QWidget* page = pages->widget(last);
        // removeTab() only takes the page out of the tabs and does not destroy it, so the delete
        // has to follow.
        pages->removeTab(last);
        delete page;
    }
    addPage(new CResumeDefaultConfig(this), tr("Resume Default"));
    for (const ConfigToolTabRegistration& tab : CConfigPageRegistry::toolTabs())
        addPage(tab.build(this), tab.title());
    pages->setCurrentIndex(0);
    QWidget::showEvent(event);
}

// Cancel leaves through returnToMainPanel(), which its button emits as well.
void CToolManagerConfig::onCancel() {}

// The third member is the function that ties the built page to the window's user manager signals.
ConfigPageRegistration toolManagerConfigPage()
{
    return {ToolManagerFunction, &CConfigPageRegistry::build<CToolManagerConfig>,
            &relayUserManager};
}
