/*
 * Judges two device records by where they lead: the same port and address make them one device,
 * and where neither logs in by address, the same maker and serial do.
 */
#include "cdeviceidentity.h"

#include "chostresolver.h"
#include "fixedtext.h"
#include "ovkclient.h"

#include <QString>

namespace {

QString field(const char* text, size_t size)
{
    return QString::fromLocal8Bit(fixedtext::bytes(text, size)).trimmed();
}

bool sameAddress(const QString& a, const QString& b)
{
    // Two empty addresses do not match, or two records by serial on equal ports would count as
    // one.
    if (a.isEmpty() || b.isEmpty())
        return false;
    if (a.compare(b, Qt::CaseInsensitive) == 0)
        return true;
    // Equal spellings have returned above, so a lookup is spent just on differing ones.
    const auto reachedA = CHostResolver::resolve(a.toStdString());
    if (!reachedA)
        return false;
    const auto reachedB = CHostResolver::resolve(b.toStdString());
    return reachedB && reachedA->s_addr == reachedB->s_addr;
}

} // namespace

bool CDeviceIdentity::same(const OVK_DeviceInfo& a, const OVK_DeviceInfo& b)
{
    if (a.Port == b.Port &&
        sameAddress(field(a.Address, sizeof a.Address), field(b.Address, sizeof b.Address)))
        return true;
    if (a.LoginType == OVK_LOGIN_BY_ADDRESS || b.LoginType == OVK_LOGIN_BY_ADDRESS ||
        a.Vendor != b.Vendor)
        return false;
    const QString serialA = field(a.CloudID, sizeof a.CloudID);
    return !serialA.isEmpty() &&
           serialA.compare(field(b.CloudID, sizeof b.CloudID), Qt::CaseInsensitive) == 0;
}
