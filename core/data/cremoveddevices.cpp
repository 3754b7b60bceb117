/*
 * Remembers the identity of deleted device rows so that a returning device can be matched to its
 * former number. keep() copies the row out of Devices, numberOf() and heldByOther() compare
 * candidates through CDeviceIdentity::same, and release() drops the row again. Every function
 * works on the connection it is handed, so a caller can group these statements with its own
 * changes to Devices.
 */
#include "cremoveddevices.h"

#include "cdeviceidentity.h"
#include "csqlstore.h"
#include "fixedtext.h"

namespace {

// Rows of "SELECT ID,Address,Port,CloudID,LoginType,Vendor ...".
OVK_DeviceInfo removedIdentity(const QVariantList& row)
{
    OVK_DeviceInfo device;
    // The indexes follow the column order of the SELECT, so both queries that feed this function
    // must list the same six columns.
    device.ID = row.value(0).toInt();
    fixedtext::write(device.Address, row.value(1).toString().toLocal8Bit());
    device.Port = row.value(2).toInt();
    fixedtext::write(device.CloudID, row.value(3).toString().toLocal8Bit());
    device.LoginType = row.value(4).toInt();
    device.Vendor = row.value(5).toInt();
    return device;
}

} // namespace

void CRemovedDevices::createTable(QSqlDatabase& db)
{
    CSqlStore::exec(db, QStringLiteral("CREATE TABLE RemovedDevices (ID INTEGER PRIMARY KEY,"
                                       "Address VARCHAR(32),Port INTEGER,CloudID VARCHAR(64),"
                                       "LoginType INTEGER,Vendor INTEGER)"));
}

void CRemovedDevices::keep(QSqlDatabase& db, int id)
{
    // Copies straight from Devices: once the device row is gone the SELECT yields nothing and no
    // identity is kept. An older entry under the same number is replaced.
    CSqlStore::exec(db,
                    QStringLiteral("INSERT OR REPLACE INTO RemovedDevices "
                                   "SELECT ID,Address,Port,CloudID,LoginType,Vendor FROM Devices "
                                   "WHERE ID=?"),
                    {id});
}

std::optional<int> CRemovedDevices::numberOf(QSqlDatabase& db, const OVK_DeviceInfo& device)
{
    // Numbers in use are filtered out and the highest comes first: if 4 and 9 both match the
    // device, 9 is returned, or 4 while 9 is listed.
    const CSqlResult removed = CSqlStore::exec(
        db, QStringLiteral("SELECT ID,Address,Port,CloudID,LoginType,Vendor FROM RemovedDevices "
                           "WHERE ID NOT IN (SELECT ID FROM Devices) ORDER BY ID DESC"));
    for (const QVariantList& row : removed.rows) {
        const OVK_DeviceInfo identity = removedIdentity(row);
        if (matches(identity, device))
            return identity.ID;
    }
    return std::nullopt;
}

bool CRemovedDevices::heldByOther(QSqlDatabase& db, int id, const OVK_DeviceInfo& device)
{
    const CSqlResult removed = CSqlStore::exec(
        db,
        QStringLiteral(
            "SELECT ID,Address,Port,CloudID,LoginType,Vendor FROM RemovedDevices WHERE ID=?"),
        {id});
    // A number without a row is held by nobody; the empty test also has to come before front().
    return !removed.rows.isEmpty() && !matches(removedIdentity(removed.rows.front()), device);
}

void CRemovedDevices::release(QSqlDatabase& db, int id)
{
    CSqlStore::exec(db, QStringLiteral("DELETE FROM RemovedDevices WHERE ID=?"), {id});
}

bool CRemovedDevices::matches(const OVK_DeviceInfo& removed, const OVK_DeviceInfo& device)
{
    return CDeviceIdentity::same(removed, device);
}
