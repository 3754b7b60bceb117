#pragma once

#include "ovkclient.h"

#include <QString>
#include <cstring>

// Whether two device records stand for one device, whatever their names: the device forms refuse
// a second record of a listed device by it, and an import tells such a line as already listed.
// One address and port answer for one device, whichever maker it is filed under (two records of
// them log in over each other and each drops the other's connection); a serial is its maker's
// own numbering, so two records reached by serial are one device when maker and serial agree.
inline bool OVK_SameDevice(const OVK_DeviceInfo& a, const OVK_DeviceInfo& b)
{
    const auto field = [](const char* text, size_t size) {
        return QString::fromLocal8Bit(text, qsizetype(strnlen(text, size))).trimmed();
    };
    const QString addressA = field(a.Address, sizeof a.Address);
    if (!addressA.isEmpty() && a.Port == b.Port &&
        addressA.compare(field(b.Address, sizeof b.Address), Qt::CaseInsensitive) == 0)
        return true;
    if (a.LoginType == OVK_LOGIN_BY_ADDRESS || b.LoginType == OVK_LOGIN_BY_ADDRESS ||
        a.Vendor != b.Vendor)
        return false;
    const QString serialA = field(a.CloudID, sizeof a.CloudID);
    return !serialA.isEmpty() &&
           serialA.compare(field(b.CloudID, sizeof b.CloudID), Qt::CaseInsensitive) == 0;
}
