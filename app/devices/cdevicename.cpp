#include "cdevicename.h"

#include "cdevicerecords.h"

std::optional<QString> CDeviceName::refusal(const QString& name, int exceptId)
{
    if (name.trimmed().isEmpty())
        return tr("Input device name!");
    // The library refuses a taken name on an edit without saying so: it is told here.
    for (const OVK_DeviceInfo& device : CDeviceRecords::listed(exceptId)) {
        if (CDeviceRecords::text(device.Name) == name)
            return tr("Device is exist!");
    }
    return std::nullopt;
}
