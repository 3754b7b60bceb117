/*
 * Keeps the devices and device groups in memory and, for a local user, in step with an SQLite file
 * through CSqlStore; a cloud account's list stays in memory. A change to a list holds that list's
 * change lock throughout and takes the map lock briefly, with the database work outside it, so
 * lookups do not wait for the file. Loads build a new map and swap it in, keeping device records
 * that hold a session. Device records end through CSharedDevice because others may still hold
 * them, while group records are deleted outright.
 */
#include "cdeviceinfomanager.h"

#include "cipher.h"
#include "cremoveddevices.h"
#include "cshareddevice.h"
#include "csqlstore.h"
#include "cuserdatafolder.h"
#include "fixedtext.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <set>

namespace {

std::atomic<bool> g_cloudAccount{false};

const QString kInsertDevice = QStringLiteral(
    "INSERT INTO Devices (GroupID, Name, Address, Port,CloudID,MAC,UserName,Password,AnalogChan, "
    "DigitalChan,AlarmChan,DeviceType,LoginType,Vendor,AlarmInputChan) "
    "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
// A device added again takes back the number it had.
const QString kInsertDeviceAt = QStringLiteral(
    "INSERT INTO Devices (ID,GroupID, Name, Address, Port,CloudID,MAC,UserName,Password,"
    "AnalogChan, DigitalChan,AlarmChan,DeviceType,LoginType,Vendor,AlarmInputChan) "
    "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
// Takes the values of deviceValues followed by the ID, which fills the place in WHERE.
const QString kUpdateDevice = QStringLiteral(
    "UPDATE Devices SET GroupID=?,Name=?,Address=?,Port=?,CloudID=?,MAC=?,UserName=?,Password=?, "
    "AnalogChan=?, DigitalChan=?,AlarmChan=?, DeviceType=?,LoginType=?,Vendor=?,AlarmInputChan=? "
    "WHERE ID=?");

void createDeviceTables(QSqlDatabase& db)
{
    if (CDeviceInfoManager::cloudAccount())
        return;
    // deviceFromRow reads the rows of SELECT * by position, so it depends on the order of these
    // columns; the line prefix of the device dump needs the same order.
    CSqlStore::exec(
        db, QStringLiteral(
                "CREATE TABLE Devices (ID INTEGER PRIMARY KEY AUTOINCREMENT,GroupID INTEGER NOT "
                "NULL,Name VARCHAR(64) NOT NULL,Address VARCHAR(32),Port INTEGER NOT NULL,CloudID "
                "VARCHAR(64),MAC VARCHAR(32),UserName VARCHAR(64) NOT NULL,Password "
                "VARCHAR(64),AnalogChan INTEGER,DigitalChan INTEGER,AlarmChan INTEGER,DeviceType "
                "INTEGER,LoginType INTEGER NOT NULL,Vendor INTEGER,AlarmInputChan INTEGER)"));
    CSqlStore::exec(db, QStringLiteral("CREATE TABLE Groups (ID INTEGER PRIMARY KEY "
                                       "AUTOINCREMENT,Name VARCHAR(64) NOT NULL)"));
    CRemovedDevices::createTable(db);
}

// Texts are bound as texts even when empty: a null string would store NULL where the table
// has always held ''.
QVariant textValue(QString text)
{
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}

template <size_t N> QVariant localText(const char (&field)[N])
{
    return textValue(QString::fromLocal8Bit(fixedtext::bytes(field)));
}

template <size_t N> QVariant latinText(const char (&field)[N])
{
    return textValue(QString::fromLatin1(fixedtext::bytes(field)));
}

// Gives the values in the column order that the insert and update statements share, with the
// password encrypted by encryptText.
QVariantList deviceValues(const OVK_DeviceInfo& d)
{
    char plain[sizeof d.Password + 1];
    fixedtext::copyField(plain, sizeof plain, d.Password, sizeof d.Password);
    char cipher[256] = {};
    encryptText(plain, cipher, sizeof cipher);
    return {d.GroupID,
            localText(d.Name),
            latinText(d.Address),
            d.Port,
            latinText(d.CloudID),
            latinText(d.MAC),
            localText(d.UserName),
            textValue(QString::fromLatin1(cipher)),
            d.AnalogChan,
            d.DigitalChan,
            d.AlarmChan,
            d.DeviceType,
            d.LoginType,
            d.Vendor,
            d.AlarmInputChan};
}

// A row of "SELECT * FROM Devices" as a record; its password is read whole, so that passwords
// longer than 32 characters come back intact.
OVK_DeviceInfo* deviceFromRow(const QVariantList& row)
{
    // Columns are read by their position in the table, ID first; the caller owns the record until
    // it is put into a map.
    auto* d = new OVK_DeviceInfo;
    d->ID = row.value(0).toInt();
    d->GroupID = row.value(1).toInt();
    fixedtext::write(d->Name, row.value(2).toString().toLocal8Bit());
    fixedtext::write(d->Address, row.value(3).toString().toLocal8Bit());
    d->Port = row.value(4).toInt();
    fixedtext::write(d->CloudID, row.value(5).toString().toLocal8Bit());
    fixedtext::write(d->MAC, row.value(6).toString().toLocal8Bit());
    fixedtext::write(d->UserName, row.value(7).toString().toLocal8Bit());
    const QByteArray cipher = row.value(8).toString().toLatin1();
    std::memset(d->Password, 0, sizeof d->Password);
    decryptText(cipher.constData(), d->Password, sizeof d->Password);
    d->AnalogChan = row.value(9).toInt();
    d->DigitalChan = row.value(10).toInt();
    d->AlarmChan = row.value(11).toInt();
    d->DeviceType = row.value(12).toInt();
    d->LoginType = row.value(13).toInt();
    d->Vendor = row.value(14).toInt();
    d->AlarmInputChan = row.value(15).toInt();
    CSharedDevice::initShared(d);
    return d;
}

OVK_DeviceGroupInfo* newGroup(int id, const QByteArray& name)
{
    auto* g = new OVK_DeviceGroupInfo;
    g->ID = id;
    fixedtext::write(g->Name, name);
    return g;
}

// In memory only, a new entry takes the count of entries plus one, or, when that number is in
// use or a removed entry's, the number after the highest of both.
template <typename Map, typename Held = std::map<int, OVK_DeviceInfo>>
int freeCloudId(const Map& map, const Held& held = {})
{
    // Entries 1 to 3 give 4. Entries 1 and 3 give 3 by count, which is taken, so 4 is used. With 1
    // to 3 in the list and 4 kept for a removed entry, the result is 5.
    const int byCount = int(map.size()) + 1;
    if (map.find(byCount) == map.end() && held.find(byCount) == held.end())
        return byCount;
    const int highest = map.empty() ? 0 : map.rbegin()->first;
    return std::max(highest, held.empty() ? 0 : held.rbegin()->first) + 1;
}

// The record of the entry at it, moving the cursor onto it; none at the end.
template <typename Map>
typename Map::mapped_type takeAt(const Map& map, typename Map::const_iterator it,
                                 std::optional<int>& cursor)
{
    if (it == map.end()) {
        cursor.reset();
        return nullptr;
    }
    // The cursor remembers an ID and not an iterator, so entries can be removed or the map swapped
    // between two calls.
    cursor = it->first;
    return it->second;
}

} // namespace

CDeviceInfoManager& CDeviceInfoManager::instance()
{
    static CDeviceInfoManager* store = new CDeviceInfoManager;
    return *store;
}

CDeviceInfoManager::CDeviceInfoManager()
{
    // A cloud account gets no store, so m_sql stays null; loadGroups refuses a null store, which
    // is why group 0 is made here.
    if (cloudAccount()) {
        m_groups[0] = newGroup(0, kDefaultGroup);
        return;
    }
    // The file path is asked for through a function, so it comes from the user folder at the time
    // of the call and not from the one at construction.
    m_sql = std::make_unique<CSqlStore>(
        QStringLiteral("devices"),
        [] { return CUserDataFolder::fileIn(QString::fromLatin1(kFileName)); }, createDeviceTables);
}

CDeviceInfoManager::~CDeviceInfoManager()
{
    for (auto& [id, device] : m_devices)
        CSharedDevice::markRemoved(device);
    for (auto& [id, group] : m_groups)
        delete group;
}

void CDeviceInfoManager::setCloudAccount(bool cloud)
{
    g_cloudAccount = cloud;
}

bool CDeviceInfoManager::cloudAccount()
{
    return g_cloudAccount;
}

bool CDeviceInfoManager::addDevice(OVK_DeviceInfo* device)
{
    if (!device)
        return false;
    // Held over the database work and the map change, so two changes cannot reach the rows in one
    // order and the map in another. This lock comes first, then m_deviceLock.
    std::lock_guard change(m_deviceListChange);
    if (cloudAccount()) {
        std::lock_guard lock(m_deviceLock);
        const std::optional<int> back = CRemovedDevices::numberOf(
            m_removed, *device, [this](int id) { return m_devices.count(id) != 0; });
        device->ID = back ? *back : freeCloudId(m_devices, m_removed);
        if (back)
            m_removed.erase(*back);
        auto* copy = new OVK_DeviceInfo(*device);
        CSharedDevice::initShared(copy);
        m_devices[device->ID] = copy;
        return true;
    }
    if (!m_sql)
        return false;
    const QVariantList values = deviceValues(*device);
    // A restored list may hold the highest ID a record can carry; a row beyond it could never be
    // found again, so it is not kept.
    const std::optional<int> id = m_sql->run([&](QSqlDatabase& db) -> std::optional<int> {
        // Insert and release stand or fall together: within the transaction, a number beyond 32
        // bits or a failed commit rolls both back.
        const bool batched = db.isOpen() && db.transaction();
        const std::optional<int> back = CRemovedDevices::numberOf(db, *device);
        const CSqlResult inserted =
            back ? CSqlStore::exec(db, kInsertDeviceAt, QVariantList{*back} + values)
                 : CSqlStore::exec(db, kInsertDevice, values);
        if (back && inserted.ok)
            CRemovedDevices::release(db, *back);
        const qlonglong row = inserted.lastInsertId.toLongLong();
        // With 2147483647 as the highest ID in the table, the next number would be 2147483648,
        // which does not fit the record's ID.
        const bool fits = inserted.ok && inserted.lastInsertId.isValid() &&
                          row >= std::numeric_limits<int32_t>::min() &&
                          row <= std::numeric_limits<int32_t>::max();
        if (batched && (!fits || !db.commit())) {
            db.rollback();
            return std::nullopt;
        }
        return fits ? std::optional<int>(int(row)) : std::nullopt;
    });
    if (!id)
        return false;
    device->ID = *id;
    auto* copy = new OVK_DeviceInfo(*device);
    CSharedDevice::initShared(copy);
    std::lock_guard lock(m_deviceLock);
    // If the number already has a record in the list, the new copy takes its place and the old one
    // is marked removed rather than deleted.
    auto [it, added] = m_devices.emplace(device->ID, copy);
    if (!added) {
        CSharedDevice::markRemoved(it->second);
        it->second = copy;
    }
    return true;
}

bool CDeviceInfoManager::addGroup(OVK_DeviceGroupInfo* group)
{
    if (!group)
        return false;
    std::lock_guard change(m_groupListChange);
    if (cloudAccount()) {
        std::lock_guard lock(m_groupLock);
        // Group 0 counts as an entry, so the first group added to a list that holds just group 0
        // gets number 2.
        group->ID = freeCloudId(m_groups);
        m_groups[group->ID] = new OVK_DeviceGroupInfo(*group);
        return true;
    }
    if (!m_sql)
        return false;
    const QByteArray name = fixedtext::bytes(group->Name);
    const CSqlResult inserted = m_sql->exec(QStringLiteral("INSERT INTO Groups (Name)VALUES(?)"),
                                            {textValue(QString::fromLocal8Bit(name))});
    if (!inserted.ok || !inserted.lastInsertId.isValid())
        return false;
    group->ID = inserted.lastInsertId.toInt();
    std::lock_guard lock(m_groupLock);
    OVK_DeviceGroupInfo*& slot = m_groups[group->ID];
    delete slot;
    slot = newGroup(group->ID, name);
    return true;
}

bool CDeviceInfoManager::updateDevice(const OVK_DeviceInfo* device)
{
    if (!device)
        return false;
    QVariantList values;
    const bool found = changeDevice(device->ID, [&](OVK_DeviceInfo& stored) {
        // The caller may pass the listed record itself after changing it in place; copying is then
        // skipped.
        if (&stored != device)
            stored = *device;
        values = deviceValues(stored);
        values.append(device->ID);
    });
    // Written after changeDevice has released m_deviceLock, from values taken under it, so lookups
    // do not wait for the database.
    return found && writeDevice(values);
}

bool CDeviceInfoManager::changeDevice(int id, const std::function<void(OVK_DeviceInfo&)>& change)
{
    // findDevice takes the same lock again, so m_deviceLock has to be recursive.
    std::lock_guard lock(m_deviceLock);
    OVK_DeviceInfo* stored = findDevice(id);
    if (!stored)
        return false;
    // The ID is the record's key in the map, and refCount and removed belong to its sharing. They
    // are put back after the change, so overwriting the whole record, as updateDevice does, cannot
    // disturb them.
    const int32_t refCount = stored->refCount;
    const uint8_t removed = stored->removed;
    change(*stored);
    stored->ID = id;
    stored->refCount = refCount;
    stored->removed = removed;
    return true;
}

// Writes to the file what changeDevice altered; changeDevice by itself touches memory alone.
bool CDeviceInfoManager::saveDevice(int id)
{
    QVariantList values;
    {
        std::lock_guard lock(m_deviceLock);
        const OVK_DeviceInfo* stored = findDevice(id);
        if (!stored)
            return false;
        values = deviceValues(*stored);
        values.append(stored->ID);
    }
    return writeDevice(values);
}

bool CDeviceInfoManager::writeDevice(const QVariantList& values)
{
    if (cloudAccount())
        return true;
    return m_sql && m_sql->exec(kUpdateDevice, values).ok;
}

bool CDeviceInfoManager::removeDevice(int id)
{
    return erase(id, false);
}

bool CDeviceInfoManager::removeLoggedOutDevice(int id)
{
    return erase(id, true);
}

// An ID that is not in the list still gives true, and for a local user its row is deleted; false
// means that a logged-in device was kept.
bool CDeviceInfoManager::erase(int id, bool keepLoggedIn)
{
    std::lock_guard change(m_deviceListChange);
    {
        std::lock_guard lock(m_deviceLock);
        auto it = m_devices.find(id);
        if (it != m_devices.end()) {
            if (keepLoggedIn && it->second->loginHandle != 0)
                return false;
            // Copied before markRemoved, after which the record may be gone; addDevice looks here
            // for the number of a device that returns.
            if (cloudAccount())
                m_removed[id] = *it->second;
            CSharedDevice::markRemoved(it->second);
            m_devices.erase(it);
        }
    }
    if (!cloudAccount() && m_sql)
        m_sql->run([id](QSqlDatabase& db) {
            const bool batched = db.isOpen() && db.transaction();
            // keep is handed just the number, so it has to run while the row is still there; the
            // transaction joins it with the delete.
            CRemovedDevices::keep(db, id);
            CSqlStore::exec(db, QStringLiteral("DELETE From Devices WHERE ID=?"), {id});
            if (batched)
                db.commit();
        });
    return true;
}

bool CDeviceInfoManager::removeGroup(int id)
{
    std::lock_guard change(m_groupListChange);
    {
        std::lock_guard lock(m_groupLock);
        auto it = m_groups.find(id);
        // Unlike in erase, an unknown number ends here with false. Devices of a removed group keep
        // their GroupID until the next loadDevices lists them in group 0.
        if (it == m_groups.end())
            return false;
        delete it->second;
        m_groups.erase(it);
    }
    if (!cloudAccount() && m_sql)
        m_sql->exec(QStringLiteral("DELETE From Groups WHERE ID=?"), {id});
    return true;
}

// A cloud account's list lives in memory only: a load must not replace it with the rows of the
// file an earlier local user opened.
bool CDeviceInfoManager::loadDevices(const std::function<bool(int)>& holdsSession)
{
    if (!m_sql || cloudAccount())
        return false;
    std::lock_guard change(m_deviceListChange);
    const CSqlResult selected = m_sql->exec(QStringLiteral("SELECT * FROM Devices"));
    if (!selected.ok)
        return false;
    // A row may name a group this user's list lacks (a dump carries no groups): it is listed in
    // the default group, or no tree would show it. The row keeps its number.
    std::set<int> groups{0};
    {
        std::lock_guard lock(m_groupLock);
        for (const auto& entry : m_groups)
            groups.insert(entry.first);
    }
    std::map<int, OVK_DeviceInfo*> loaded;
    for (const QVariantList& row : selected.rows) {
        OVK_DeviceInfo* device = deviceFromRow(row);
        if (groups.count(device->GroupID) == 0)
            device->GroupID = 0;
        if (!loaded.emplace(device->ID, device).second)
            delete device;
    }
    {
        // Take 1 and 2 as listed, rows 2 and 3 as read, and a session on 2: the old record of 2
        // moves into the new map and the row's record into the old one. The list becomes 2 and 3,
        // while the old record of 1 and the unused one of 2 are marked removed.
        std::lock_guard lock(m_deviceLock);
        for (auto& [id, device] : loaded) {
            const auto before = m_devices.find(id);
            // holdsSession runs under m_deviceLock, so it must not wait for a thread that needs
            // that lock.
            if (holdsSession && before != m_devices.end() && holdsSession(id))
                std::swap(device, before->second);
        }
        loaded.swap(m_devices);
    }
    // The records of the previous list, and rows a kept record stood in for, end like removed
    // ones: at their last holder's release.
    for (auto& [id, device] : loaded)
        CSharedDevice::markRemoved(device);
    return true;
}

bool CDeviceInfoManager::loadGroups()
{
    if (!m_sql || cloudAccount())
        return false;
    std::lock_guard change(m_groupListChange);
    const CSqlResult selected = m_sql->exec(QStringLiteral("SELECT * FROM Groups"));
    if (!selected.ok)
        return false;
    std::map<int, OVK_DeviceGroupInfo*> loaded;
    // Made before the rows are read, so a row numbered 0 cannot take the place of the default
    // group.
    loaded[0] = newGroup(0, kDefaultGroup);
    for (const QVariantList& row : selected.rows) {
        const int id = row.value(0).toInt();
        if (loaded.find(id) == loaded.end())
            loaded[id] = newGroup(id, row.value(1).toString().toLocal8Bit());
    }
    {
        std::lock_guard lock(m_groupLock);
        // The old groups leave with the swap and are deleted below, so a pointer from findGroup
        // does not outlast a load.
        loaded.swap(m_groups);
    }
    for (auto& [id, group] : loaded)
        delete group;
    return true;
}

OVK_DeviceInfo* CDeviceInfoManager::findDevice(int id)
{
    std::lock_guard lock(m_deviceLock);
    auto it = m_devices.find(id);
    return it == m_devices.end() ? nullptr : it->second;
}

OVK_DeviceInfo* CDeviceInfoManager::findDeviceByName(const QString& name)
{
    std::lock_guard lock(m_deviceLock);
    // With a name used twice, the lowest ID wins, as the map is ordered by ID.
    for (auto& [id, device] : m_devices) {
        if (QString::fromLocal8Bit(fixedtext::bytes(device->Name)) == name)
            return device;
    }
    return nullptr;
}

// The key is split at its first underscore, and the part behind it ends at the first blank:
// "AB12_0011 x" looks for CloudID AB12 and MAC 0011.
OVK_DeviceInfo* CDeviceInfoManager::findDeviceByKey(const QString& key)
{
    const QByteArray text = key.toLocal8Bit();
    const qsizetype underscore = text.indexOf('_');
    if (underscore <= 0)
        return nullptr;
    const QByteArray serial = text.left(underscore);
    QByteArray mac = text.mid(underscore + 1).trimmed();
    for (qsizetype i = 0; i < mac.size(); ++i) {
        if (QChar::isSpace(uchar(mac[i]))) {
            mac.truncate(i);
            break;
        }
    }
    if (mac.isEmpty())
        return nullptr;
    std::lock_guard lock(m_deviceLock);
    for (auto& [id, device] : m_devices) {
        if (fixedtext::bytes(device->CloudID) == serial && fixedtext::bytes(device->MAC) == mac)
            return device;
    }
    return nullptr;
}

OVK_DeviceInfo* CDeviceInfoManager::findDeviceByHandle(int loginHandle, int vendor)
{
    std::lock_guard lock(m_deviceLock);
    for (auto& [id, device] : m_devices) {
        // A negative vendor leaves the maker out of the comparison.
        if (device->loginHandle == loginHandle && (vendor < 0 || device->Vendor == vendor))
            return device;
    }
    return nullptr;
}

OVK_DeviceInfo* CDeviceInfoManager::deviceAt(int index)
{
    std::lock_guard lock(m_deviceLock);
    if (index < 0 || size_t(index) >= m_devices.size())
        return nullptr;
    // Walks the map from its start, so a position follows the order of IDs and shifts when devices
    // are added or removed.
    return std::next(m_devices.begin(), index)->second;
}

int CDeviceInfoManager::deviceCount()
{
    std::lock_guard lock(m_deviceLock);
    return int(m_devices.size());
}

OVK_DeviceGroupInfo* CDeviceInfoManager::findGroup(int id)
{
    std::lock_guard lock(m_groupLock);
    auto it = m_groups.find(id);
    return it == m_groups.end() ? nullptr : it->second;
}

OVK_DeviceGroupInfo* CDeviceInfoManager::findGroupByName(const QString& name)
{
    std::lock_guard lock(m_groupLock);
    for (auto& [id, group] : m_groups) {
        if (QString::fromLocal8Bit(fixedtext::bytes(group->Name)) == name)
            return group;
    }
    return nullptr;
}

OVK_DeviceInfo* CDeviceInfoManager::firstDevice()
{
    std::lock_guard lock(m_deviceLock);
    return takeAt(m_devices, m_devices.cbegin(), m_deviceCursor);
}

OVK_DeviceInfo* CDeviceInfoManager::nextDevice()
{
    std::lock_guard lock(m_deviceLock);
    // Once the walk has passed the end, the cursor is empty and this gives null until firstDevice
    // starts again.
    if (!m_deviceCursor)
        return nullptr;
    // With the cursor on 4 and devices 2, 4 and 7, the next is 7, also when 4 has been removed
    // meanwhile.
    return takeAt(m_devices, m_devices.upper_bound(*m_deviceCursor), m_deviceCursor);
}

OVK_DeviceGroupInfo* CDeviceInfoManager::firstGroup()
{
    std::lock_guard lock(m_groupLock);
    return takeAt(m_groups, m_groups.cbegin(), m_groupCursor);
}

OVK_DeviceGroupInfo* CDeviceInfoManager::nextGroup()
{
    std::lock_guard lock(m_groupLock);
    if (!m_groupCursor)
        return nullptr;
    return takeAt(m_groups, m_groups.upper_bound(*m_groupCursor), m_groupCursor);
}

int CDeviceInfoManager::exportDevices(const QString& folder)
{
    return CDeviceDump::write(m_sql.get(), folder);
}

// Adds rows to the file alone; the list in memory shows them after the next loadDevices.
int CDeviceInfoManager::importDevices(const QString& folder, CDeviceDump::Counts* counts)
{
    CDeviceDump::Counts read;
    const int result = CDeviceDump::read(m_sql.get(), folder, &read);
    // Stays empty when the dump cannot be read: the caller's counts are then left as they were,
    // and lastImport no longer gives the earlier report.
    std::optional<CDeviceDump::Counts> report;
    if (result == 0)
        report = read;
    if (counts && report)
        *counts = *report;
    std::lock_guard lock(m_importLock);
    m_lastImport = std::move(report);
    m_importFolder = CUserDataFolder::path();
    return result;
}

std::optional<CDeviceDump::Counts> CDeviceInfoManager::lastImport()
{
    const QString folder = CUserDataFolder::path();
    std::lock_guard lock(m_importLock);
    // The report belongs to the user folder it was made under; once another folder is set, it is
    // not handed out.
    if (folder != m_importFolder)
        return std::nullopt;
    return m_lastImport;
}
