/*
 * Builds a record from the address and port and compares it with the listed devices, so that the
 * library's own rule decides what counts as the same device.
 */
#include "cdeviceendpoint.h"

#include "cdevicerecords.h"
#include "ovkdeviceidentity.h"

std::optional<QString> CDeviceEndpoint::holder(const QString& address, int port, int exceptId)
{
    OVK_DeviceInfo wanted;
    CDeviceRecords::putText(wanted.Address, address.trimmed());
    wanted.Port = port;
    wanted.LoginType = OVK_LOGIN_BY_ADDRESS;
    // Blanks alone trim to nothing, and an empty address is held by no device.
    if (CDeviceRecords::text(wanted.Address).isEmpty())
        return std::nullopt;
    for (const OVK_DeviceInfo& device : CDeviceRecords::listed(exceptId)) {
        if (OVK_SameDevice(wanted, device))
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
