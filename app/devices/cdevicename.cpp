#include "cdevicename.h"

#include "cgloballogic.h"
#include "cmodelmanager.h"

#include <QStandardItemModel>
#include <cstring>

std::optional<QString> CDeviceName::refusal(const QString& name, int exceptId)
{
    if (name.trimmed().isEmpty())
        return tr("Input device name!");
    // The library refuses a taken name on an edit without saying so: it is told here.
    const QStandardItemModel* list = CModelManager::instance()->model(CModelManager::DeviceList);
    for (int row = 0; row < list->rowCount(); ++row) {
        const QStandardItem* first = list->item(row, 0);
        const int id = first ? first->data(CModelManager::IdRole).toInt() : 0;
        OVK_DeviceInfo device;
        if (id <= 0 || id == exceptId || CGlobalLogic::instance()->getDeviceInfo(id, &device) < 1)
            continue;
        if (QString::fromLocal8Bit(device.Name, int(strnlen(device.Name, sizeof device.Name))) ==
            name)
            return tr("Device is exist!");
    }
    return std::nullopt;
}
