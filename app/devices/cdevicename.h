// What the device forms check about a device's name before the library is asked: the store
// finds a device by its name, and a blank one would show in the list as a nameless device.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <optional>

class CDeviceName
{
    Q_DECLARE_TR_FUNCTIONS(CDeviceName)

public:
    // What the operator is told when the name is blank or a listed device other than
    // `exceptId` has it; nothing when the name may be stored.
    static std::optional<QString> refusal(const QString& name, int exceptId = -1);
};
