// Every page of the configuration window and every tool tab, as a device that offers every
// function shows them: the sweeps over the program's widgets walk them the same way.
#pragma once

#include "cconfigpageregistry.h"
#include "cdeviceconfigpanel.h"
#include "cdeviceconfigwidget.h"
#include "cfuncwidgetmanager.h"
#include "configfunction.h"
#include "morrow.h"

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct ConfigurationWalk
{
    int functions = 0;
    int toolTabs = 0;
};

// Visits each configuration function's page, then each tool tab built into a holder kept in
// `owned`; false when the configuration window could not be made.
inline bool walkConfiguration(const std::function<void(QWidget*, const QString&)>& visit,
                              std::vector<std::unique_ptr<QWidget>>& owned,
                              ConfigurationWalk* walked)
{
    auto* window = qobject_cast<CDeviceConfigWidget*>(
        CFuncWidgetManager::instance()->getFuncWidget(CFuncWidgetManager::DeviceConfigPage));
    if (!window)
        return false;
    // The tab containers build a tab for each function the bound device offers on showing.
    const std::vector<uint8_t> everything(sizeof(SDK_SystemFunction), 1);
    const uint8_t* offered = BoundDevice.functions;
    BoundDevice.functions = everything.data();
    window->show();
    for (int id = kFirstFunctionId; id < kFirstFunctionId + kFunctionCount; ++id) {
        if (!CConfigPageRegistry::find(ConfigFunction(id)))
            continue;
        ++walked->functions;
        window->onFunctionSelected(id);
        visit(window->functionPage(id), QStringLiteral("configuration function %1").arg(id));
    }
    window->hide();
    BoundDevice.functions = offered;
    for (const ConfigToolTabRegistration& tab : CConfigPageRegistry::toolTabs()) {
        ++walked->toolTabs;
        owned.emplace_back(new QWidget);
        visit(tab.build(owned.back().get()), QStringLiteral("tool tab %1").arg(tab.title()));
    }
    return true;
}
