#include "cdeviceendpoint.h"

#include "cgloballogic.h"
#include "cmodelmanager.h"

#include <QStandardItemModel>
#include <cstring>

QString CDeviceEndpoint::portRangeText()
{
    return tr("Port must be between %1 and %2!").arg(kLowestPort).arg(kHighestPort);
}

std::optional<QString> CDeviceEndpoint::holder(const QString& address, int port, int exceptId)
{
    const QString wanted = address.trimmed();
    if (wanted.isEmpty())
        return std::nullopt;
    const QStandardItemModel* list = CModelManager::instance()->model(CModelManager::DeviceList);
    for (int row = 0; row < list->rowCount(); ++row) {
        const QStandardItem* first = list->item(row, 0);
        const int id = first ? first->data(CModelManager::IdRole).toInt() : 0;
        OVK_DeviceInfo device;
        if (id <= 0 || id == exceptId || CGlobalLogic::instance()->getDeviceInfo(id, &device) < 1)
            continue;
        const QString stored = QString::fromLocal8Bit(
            device.Address, int(strnlen(device.Address, sizeof device.Address)));
        if (device.Port == port && stored.trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return QString::fromLocal8Bit(device.Name,
                                          int(strnlen(device.Name, sizeof device.Name)));
    }
    return std::nullopt;
}

QString CDeviceEndpoint::takenText(const QString& address, int port, const QString& holder)
{
    return tr("IP/Port %1:%2 is already used by the device \"%3\"!")
        .arg(address.trimmed())
        .arg(port)
        .arg(holder);
}
