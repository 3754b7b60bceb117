#include "cdeviceendpoint.h"

#include "cdevicerecords.h"

std::optional<QString> CDeviceEndpoint::holder(const QString& address, int port, int exceptId)
{
    const QString wanted = address.trimmed();
    if (wanted.isEmpty())
        return std::nullopt;
    for (const OVK_DeviceInfo& device : CDeviceRecords::listed(exceptId)) {
        if (device.Port == port &&
            CDeviceRecords::text(device.Address).trimmed().compare(wanted, Qt::CaseInsensitive) ==
                0)
            return CDeviceRecords::text(device.Name);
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
