// What the device forms check about a device's address and port before the library is asked:
// the port's range, and the listed device that already answers there (two records of one
// device log in over each other and each drops the other's connection).
#pragma once

#include <QCoreApplication>
#include <QString>
#include <optional>

class CDeviceEndpoint
{
    Q_DECLARE_TR_FUNCTIONS(CDeviceEndpoint)

public:
    static constexpr int kLowestPort = 1;
    static constexpr int kHighestPort = 65535;

    static bool isPort(int port) { return port >= kLowestPort && port <= kHighestPort; }
    // The name of the listed device other than `exceptId` at that address and port
    // (OVK_SameDevice, which an import of a device list judges by too).
    static std::optional<QString> holder(const QString& address, int port, int exceptId = -1);
    // What the operator is told when the address and port are taken.
    static QString takenText(const QString& address, int port, const QString& holder);
};
