/*
 * Drives CDeviceInfoManager, which keeps devices and their groups in memory and in the SQLite file
 * devices.db, or in memory alone for a cloud account. The tests change records through the store
 * and then check them through its lookups, its first/next cursor, or direct SQL on the file.
 * Adding a record writes its new number into the caller's copy, and later updates and removals go
 * by that number. restart() separates what reached the file from what was just in memory. The
 * cloud account setting is static and outlives a store, so the fixture resets it around the tests.
 */
#include "cdeviceinfomanager.h"
#include "cipher.h"
#include "cshareddevice.h"
#include "storefixture.h"

#include <atomic>
#include <cstring>
#include <set>
#include <thread>

namespace {

// Leaves UserName and DeviceType alone; the restart test expects "admin" and 2 for them, so those
// values do not come from here. All devices made here share address, port, serial and MAC unless a
// test changes them, which matters wherever the store compares devices.
OVK_DeviceInfo makeDevice(const char* name, int group = 0)
{
    OVK_DeviceInfo d;
    std::strncpy(d.Name, name, sizeof d.Name - 1);
    std::strncpy(d.Address, "192.168.1.20", sizeof d.Address - 1);
    std::strncpy(d.CloudID, "SN0001", sizeof d.CloudID - 1);
    std::strncpy(d.MAC, "0011AABBCCDD", sizeof d.MAC - 1);
    std::strncpy(d.Password, "secret", sizeof d.Password - 1);
    d.GroupID = group;
    d.Port = 34567;
    d.AnalogChan = 4;
    d.DigitalChan = 2;
    d.AlarmChan = 1;
    d.AlarmInputChan = 3;
    d.LoginType = 0;
    d.Vendor = OVK_VENDOR_ONVIF;
    return d;
}

OVK_DeviceGroupInfo makeGroup(const char* name)
{
    OVK_DeviceGroupInfo g;
    std::strncpy(g.Name, name, sizeof g.Name - 1);
    return g;
}

// The store is built after the base fixture is set up and destroyed before that fixture is torn
// down, so it does not outlive the folder setup it works in.
class DeviceStoreTest : public StoreFixture
{
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        // Must come before the store is built: a store made while the setting is on does not open
        // the file, even if the setting is switched off later.
        CDeviceInfoManager::setCloudAccount(false);
        m_store = std::make_unique<CDeviceInfoManager>();
    }

    void TearDown() override
    {
        m_store.reset();
        CDeviceInfoManager::setCloudAccount(false);
        StoreFixture::TearDown();
    }

    // What a restart of the program finds: a new store on the same file, loaded.
    void restart()
    {
        // The old store goes first. Assigning the new one directly would build it while the old
        // one still existed, which no real restart does.
        m_store.reset();
        // The store thread is a singleton and does not end with the store, so it is stopped
        // separately.
        CStoreThread::instance().stop();
        m_store = std::make_unique<CDeviceInfoManager>();
        // A failed ASSERT leaves restart() itself and not the calling test, though the test is
        // still marked as failed.
        ASSERT_TRUE(m_store->loadGroups());
        ASSERT_TRUE(m_store->loadDevices());
    }

    QString file() const { return m_userFolder + "/devices.db"; }

    std::unique_ptr<CDeviceInfoManager> m_store;
};

} // namespace

TEST_F(DeviceStoreTest, NewFolderGetsBothTablesAndOnlyTheDefaultGroupAfterLoad)
{
    // Before loadGroups() a store for the file lists no group at all; the default group appears
    // with the load.
    EXPECT_EQ(m_store->firstGroup(), nullptr);
    ASSERT_TRUE(m_store->loadGroups());
    ASSERT_TRUE(m_store->loadDevices());
    // sqlite_master is SQLite's own list of what the file contains, so this sees the tables
    // themselves and not what the store believes it made.
    const auto tables = query(file(), "SELECT name FROM sqlite_master WHERE type='table' AND "
                                      "name IN ('Devices','Groups') ORDER BY name");
    ASSERT_EQ(tables.size(), 2);
    OVK_DeviceGroupInfo* group = m_store->firstGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->ID, 0);
    EXPECT_STREQ(group->Name, "Default Group");
    EXPECT_EQ(m_store->nextGroup(), nullptr);
    EXPECT_EQ(m_store->deviceCount(), 0);
    EXPECT_EQ(m_store->firstDevice(), nullptr);
}

TEST_F(DeviceStoreTest, TablesKeepTheirColumnsInOrder)
{
    ASSERT_TRUE(m_store->loadDevices());
    // table_info returns one row per column in table order, with the column's name in field 1.
    const auto columns = query(file(), "PRAGMA table_info(Devices)");
    const QStringList expected{"ID",         "GroupID",    "Name",        "Address",
                               "Port",       "CloudID",    "MAC",         "UserName",
                               "Password",   "AnalogChan", "DigitalChan", "AlarmChan",
                               "DeviceType", "LoginType",  "Vendor",      "AlarmInputChan"};
    ASSERT_EQ(columns.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(columns[i][1].toString(), expected[i]);
    const auto groupColumns = query(file(), "PRAGMA table_info(Groups)");
    ASSERT_EQ(groupColumns.size(), 2);
    EXPECT_EQ(groupColumns[1][1].toString(), "Name");
}

TEST_F(DeviceStoreTest, DevicesAndGroupsSurviveARestart)
{
    ASSERT_TRUE(m_store->loadGroups());
    OVK_DeviceGroupInfo group = makeGroup("Lobby");
    ASSERT_TRUE(m_store->addGroup(&group));
    // Number 0 belongs to the default group, so the first group added gets 1.
    EXPECT_EQ(group.ID, 1);
    OVK_DeviceInfo first = makeDevice("Door", group.ID);
    OVK_DeviceInfo second = makeDevice("Yard");
    ASSERT_TRUE(m_store->addDevice(&first));
    ASSERT_TRUE(m_store->addDevice(&second));
    EXPECT_EQ(first.ID, 1);
    EXPECT_EQ(second.ID, 2);

    // The copy carries the ID that addDevice() wrote into second, and that ID selects the record
    // to update.
    OVK_DeviceInfo edited = second;
    std::strcpy(edited.Name, "Back yard");
    edited.Port = 8000;
    ASSERT_TRUE(m_store->updateDevice(&edited));

    restart();
    ASSERT_EQ(m_store->deviceCount(), 2);
    const OVK_DeviceInfo* door = m_store->findDevice(1);
    ASSERT_NE(door, nullptr);
    EXPECT_STREQ(door->Name, "Door");
    EXPECT_EQ(door->GroupID, 1);
    EXPECT_STREQ(door->Address, "192.168.1.20");
    EXPECT_STREQ(door->CloudID, "SN0001");
    EXPECT_STREQ(door->MAC, "0011AABBCCDD");
    EXPECT_STREQ(door->UserName, "admin");
    EXPECT_STREQ(door->Password, "secret");
    EXPECT_EQ(door->AnalogChan, 4);
    EXPECT_EQ(door->DigitalChan, 2);
    EXPECT_EQ(door->AlarmChan, 1);
    EXPECT_EQ(door->AlarmInputChan, 3);
    EXPECT_EQ(door->Vendor, OVK_VENDOR_ONVIF);
    EXPECT_EQ(door->DeviceType, 2);
    // The one reference is the store's own; a count carried over from before the restart would be
    // wrong, as those holders are gone.
    EXPECT_EQ(door->refCount, 1);
    const OVK_DeviceInfo* yard = m_store->findDevice(2);
    ASSERT_NE(yard, nullptr);
    EXPECT_STREQ(yard->Name, "Back yard");
    EXPECT_EQ(yard->Port, 8000);
    ASSERT_NE(m_store->findGroup(1), nullptr);
    EXPECT_STREQ(m_store->findGroup(1)->Name, "Lobby");

    // The removals are checked after a second restart, because a lookup in the same store would
    // pass even if the rows were still in the file.
    ASSERT_TRUE(m_store->removeDevice(1));
    ASSERT_TRUE(m_store->removeGroup(1));
    restart();
    EXPECT_EQ(m_store->deviceCount(), 1);
    EXPECT_EQ(m_store->findDevice(1), nullptr);
    EXPECT_EQ(m_store->findGroup(1), nullptr);
}

// The rows must be what the classic statements with quoted values stored.
TEST_F(DeviceStoreTest, RowsAreIdenticalToTheClassicStatements)
{
    OVK_DeviceInfo d = makeDevice("Cam A");
    // Empty address and MAC bring in the case where a bound value could end up as NULL while a
    // quoted one is stored as empty text.
    d.Address[0] = '\0';
    d.MAC[0] = '\0';
    ASSERT_TRUE(m_store->addDevice(&d));
    char cipher[256] = {};
    // The password columns can match only if encryptText() gives the same result for the same
    // text, here and inside the store.
    ASSERT_TRUE(encryptText("secret", cipher, sizeof cipher));
    // Each arg() call fills the lowest markers left: 0 goes to %1, the seven strings to %2 through
    // %8, and 4, 2, 1, 2, 0, 1, 3 to %9 through %15. The last seven are therefore AnalogChan,
    // DigitalChan, AlarmChan, DeviceType, LoginType, Vendor and AlarmInputChan.
    const QString classic =
        QStringLiteral(
            "INSERT INTO Devices (GroupID, Name, Address, Port,CloudID,MAC,UserName,Password,"
            "AnalogChan, DigitalChan,AlarmChan,DeviceType,LoginType,Vendor,AlarmInputChan) "
            "VALUES(%1,'%2','%3',%4, '%5','%6', '%7','%8', %9, %10, %11, %12, %13, %14,%15)")
            .arg(0)
            .arg("Cam B", "", QString::number(34567), "SN0001", "", "admin", cipher)
            .arg(4)
            .arg(2)
            .arg(1)
            .arg(2)
            .arg(0)
            .arg(1)
            .arg(3);
    query(file(), classic);
    // typeof joined with quote exposes a difference in storage as well as in value: the number 5
    // reads "integer5", the text 5 reads "text'5'". Name is compared by type alone, since "Cam A"
    // and "Cam B" differ on purpose, and ID is left out.
    const auto rows = query(file(), "SELECT typeof(GroupID)||quote(GroupID), typeof(Address)||"
                                    "quote(Address), typeof(Port)||quote(Port), typeof(CloudID)||"
                                    "quote(CloudID), typeof(MAC)||quote(MAC), typeof(UserName)||"
                                    "quote(UserName), typeof(Password)||quote(Password), "
                                    "typeof(AnalogChan)||quote(AnalogChan), typeof(DigitalChan)||"
                                    "quote(DigitalChan), typeof(AlarmChan)||quote(AlarmChan), "
                                    "typeof(DeviceType)||quote(DeviceType), typeof(LoginType)||"
                                    "quote(LoginType), typeof(Vendor)||quote(Vendor), "
                                    "typeof(AlarmInputChan)||quote(AlarmInputChan), typeof(Name) "
                                    "FROM Devices ORDER BY ID");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], rows[1]);
    // Field 1 is Address. Empty text reads as text followed by two quotes, while NULL would read
    // "nullNULL".
    EXPECT_EQ(rows[0][1].toString(), "text''");
}

TEST_F(DeviceStoreTest, HostileNameIsStoredVerbatimAndTheTableSurvives)
{
    // In a statement put together by pasting values, the quote after O would end the string and
    // the rest would run as SQL. The same is tried through an update, a group name and a lookup by
    // name, so adding, editing and reading are all covered.
    const char* hostile = "O'Brien'); DROP TABLE Devices;--";
    OVK_DeviceInfo d = makeDevice(hostile);
    std::strcpy(d.UserName, "it's");
    ASSERT_TRUE(m_store->addDevice(&d));
    OVK_DeviceInfo edited = d;
    std::strcpy(edited.Address, "1.2.3.4'; DELETE FROM Devices;--");
    ASSERT_TRUE(m_store->updateDevice(&edited));
    OVK_DeviceGroupInfo group = makeGroup("G'); DROP TABLE Groups;--");
    ASSERT_TRUE(m_store->addGroup(&group));

    restart();
    ASSERT_EQ(m_store->deviceCount(), 1);
    EXPECT_STREQ(m_store->findDevice(d.ID)->Name, hostile);
    EXPECT_STREQ(m_store->findDevice(d.ID)->UserName, "it's");
    EXPECT_STREQ(m_store->findDevice(d.ID)->Address, "1.2.3.4'; DELETE FROM Devices;--");
    EXPECT_EQ(m_store->findDeviceByName(QString::fromLatin1(hostile)), m_store->findDevice(d.ID));
    ASSERT_NE(m_store->findGroup(group.ID), nullptr);
    EXPECT_STREQ(m_store->findGroup(group.ID)->Name, "G'); DROP TABLE Groups;--");
}

TEST_F(DeviceStoreTest, PasswordsOfEveryLengthSurviveAReload)
{
    // Includes the empty password and the lengths on both sides of 32, where a cipher working in
    // blocks would be most likely to go wrong.
    const int lengths[] = {0, 1, 8, 31, 32, 33, 50, 63};
    for (int length : lengths) {
        // The letter depends on the length, so a password read back for the wrong camera shows up:
        // 31 gives 31 % 26 = 5 and so 'f', 32 gives 'g', 33 gives 'h'.
        const std::string password(size_t(length), char('a' + length % 26));
        OVK_DeviceInfo d = makeDevice(("cam" + std::to_string(length)).c_str());
        // Clears the "secret" from makeDevice(). memcpy adds no terminator, so without this the
        // one-letter password "b" would become "becret" and the empty one would stay "secret".
        std::memset(d.Password, 0, sizeof d.Password);
        std::memcpy(d.Password, password.data(), password.size());
        ASSERT_TRUE(m_store->addDevice(&d));
    }
    restart();
    for (int length : lengths) {
        const std::string password(size_t(length), char('a' + length % 26));
        const OVK_DeviceInfo* d = m_store->findDeviceByName(QStringLiteral("cam%1").arg(length));
        ASSERT_NE(d, nullptr) << length;
        EXPECT_EQ(std::string(d->Password), password) << length;
    }
}

TEST_F(DeviceStoreTest, PasswordIsStoredEnciphered)
{
    OVK_DeviceInfo d = makeDevice("Cam");
    ASSERT_TRUE(m_store->addDevice(&d));
    const auto rows = query(file(), "SELECT Password FROM Devices");
    ASSERT_EQ(rows.size(), 1);
    const QByteArray stored = rows[0][0].toString().toLatin1();
    EXPECT_FALSE(stored.contains("secret"));
    // Finding no plain text is not enough, as a damaged value would pass that too; deciphering
    // must give the password back.
    char plain[64] = {};
    ASSERT_TRUE(decryptText(stored.constData(), plain, sizeof plain));
    EXPECT_STREQ(plain, "secret");
}

TEST_F(DeviceStoreTest, UnknownIdsFollowTheirRules)
{
    ASSERT_TRUE(m_store->loadGroups());
    OVK_DeviceInfo ghost = makeDevice("Ghost");
    ghost.ID = 42;
    // Updating does not insert: an unknown ID is refused, and the query below finds no row for it.
    // Removing an unknown device counts as success because it is gone either way, but removing an
    // unknown group fails.
    EXPECT_FALSE(m_store->updateDevice(&ghost));
    EXPECT_TRUE(m_store->removeDevice(42));
    EXPECT_FALSE(m_store->removeGroup(42));
    EXPECT_TRUE(query(file(), "SELECT * FROM Devices").isEmpty());

    // Group 0 leaves the list until the next load; the table never held it.
    EXPECT_TRUE(m_store->removeGroup(0));
    EXPECT_EQ(m_store->findGroup(0), nullptr);
    ASSERT_TRUE(m_store->loadGroups());
    EXPECT_NE(m_store->findGroup(0), nullptr);
}

TEST_F(DeviceStoreTest, UpdateKeepsTheSharingFieldsOfTheStoredRecord)
{
    OVK_DeviceInfo d = makeDevice("Cam");
    ASSERT_TRUE(m_store->addDevice(&d));
    OVK_DeviceInfo* stored = m_store->findDevice(d.ID);
    // The store's reference plus this one make 2, the count expected after the update.
    CSharedDevice::addRef(stored);
    OVK_DeviceInfo edited = d;
    // The count of 99 must be ignored, since taking it over would upset the release of the record.
    // The login handle, by contrast, is taken from the edited copy, and the record can then be
    // found by it.
    edited.refCount = 99;
    edited.loginHandle = 7;
    ASSERT_TRUE(m_store->updateDevice(&edited));
    EXPECT_EQ(stored->refCount, 2);
    EXPECT_EQ(stored->loginHandle, 7);
    EXPECT_EQ(m_store->findDeviceByHandle(7), stored);
    // Saving the stored record itself, as after a login changed it.
    std::strcpy(stored->Address, "10.0.0.9");
    // Here the argument and the stored record are the same object, so nothing differs between
    // them; the row must be written all the same.
    ASSERT_TRUE(m_store->updateDevice(stored));
    // Gives back the test's reference before restart() destroys the store.
    CSharedDevice::release(stored);
    restart();
    EXPECT_STREQ(m_store->findDevice(d.ID)->Address, "10.0.0.9");
}

TEST_F(DeviceStoreTest, RemovedRecordLivesUntilItsLastHolderReleasesIt)
{
    OVK_DeviceInfo d = makeDevice("Cam");
    ASSERT_TRUE(m_store->addDevice(&d));
    OVK_DeviceInfo* held = m_store->findDevice(d.ID);
    // Counts go from 1 to 2 here, back to 1 when the store drops the record, and to 0 at the final
    // release. After that release held must not be used.
    CSharedDevice::addRef(held);
    ASSERT_TRUE(m_store->removeDevice(d.ID));
    EXPECT_EQ(m_store->findDevice(d.ID), nullptr);
    EXPECT_EQ(held->removed, 1);
    EXPECT_EQ(held->refCount, 1);
    EXPECT_STREQ(held->Name, "Cam"); // still readable by its holder
    CSharedDevice::release(held);    // frees it (the sanitizer reports a leak otherwise)
}

TEST_F(DeviceStoreTest, LookupsFindByNameKeyHandleAndPosition)
{
    OVK_DeviceInfo a = makeDevice("A");
    OVK_DeviceInfo b = makeDevice("B");
    // Serial and MAC both differ from those of A, so a key that mixes the two devices can be told
    // from a real one.
    std::strcpy(b.CloudID, "SN0002");
    std::strcpy(b.MAC, "00AA");
    ASSERT_TRUE(m_store->addDevice(&a));
    ASSERT_TRUE(m_store->addDevice(&b));
    EXPECT_EQ(m_store->findDeviceByName("B")->ID, b.ID);
    EXPECT_EQ(m_store->findDeviceByName("C"), nullptr);
    EXPECT_EQ(m_store->deviceAt(0)->ID, a.ID);
    EXPECT_EQ(m_store->deviceAt(1)->ID, b.ID);
    EXPECT_EQ(m_store->deviceAt(2), nullptr);
    EXPECT_EQ(m_store->deviceAt(-1), nullptr);

    // A key is the serial, an underscore and the MAC. Text after a complete key is tolerated, but
    // a MAC cut short, a missing half, or A's serial with B's MAC finds nothing. An id of 0 stands
    // for no match, as device numbers start at 1.
    const struct
    {
        const char* key;
        int id;
    } keys[] = {{"SN0002_00AA", b.ID},
                {"SN0001_0011AABBCCDD", a.ID},
                {"SN0002_00AA tail", b.ID},
                {"SN0002_00A", 0},
                {"_00AA", 0},
                {"SN0002_", 0},
                {"SN0002", 0},
                {"SN0001_00AA", 0}};
    for (const auto& k : keys) {
        const OVK_DeviceInfo* found = m_store->findDeviceByKey(QString::fromLatin1(k.key));
        EXPECT_EQ(found ? found->ID : 0, k.id) << k.key;
    }
}

TEST_F(DeviceStoreTest, CursorWalksInIdOrderAndSurvivesRemovalOfItsEntry)
{
    for (const char* name : {"A", "B", "C"}) {
        OVK_DeviceInfo d = makeDevice(name);
        ASSERT_TRUE(m_store->addDevice(&d));
    }
    OVK_DeviceInfo* first = m_store->firstDevice();
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->Name, "A");
    // Removing every device while walking, as removing all devices does.
    std::vector<std::string> walked{first->Name};
    // Removes the entry the cursor stands on, so nextDevice() must find its way without that
    // record. The name was copied beforehand because removal may free the record.
    ASSERT_TRUE(m_store->removeDevice(first->ID));
    while (OVK_DeviceInfo* d = m_store->nextDevice()) {
        walked.emplace_back(d->Name);
        ASSERT_TRUE(m_store->removeDevice(d->ID));
    }
    EXPECT_EQ(walked, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(m_store->deviceCount(), 0);
    EXPECT_EQ(m_store->nextDevice(), nullptr);
}

TEST_F(DeviceStoreTest, CloudAccountKeepsEverythingInMemory)
{
    ASSERT_TRUE(m_store->loadGroups());
    OVK_DeviceInfo local = makeDevice("Local");
    ASSERT_TRUE(m_store->addDevice(&local));

    // Switched on while the store already has a device from the file, which is the harder case:
    // later edits and removals of that device must not touch its row.
    CDeviceInfoManager::setCloudAccount(true);
    OVK_DeviceInfo cloud = makeDevice("Cloud");
    ASSERT_TRUE(m_store->addDevice(&cloud));
    OVK_DeviceGroupInfo group = makeGroup("Cloud group");
    ASSERT_TRUE(m_store->addGroup(&group));
    OVK_DeviceInfo edited = local;
    std::strcpy(edited.Name, "Renamed");
    ASSERT_TRUE(m_store->updateDevice(&edited));
    ASSERT_TRUE(m_store->removeDevice(local.ID));
    EXPECT_STREQ(m_store->findDevice(cloud.ID)->Name, "Cloud");

    // The row still says "Local" although the device was renamed and then removed in memory.
    const auto rows = query(file(), "SELECT ID, Name FROM Devices");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][1].toString(), "Local");
    EXPECT_TRUE(query(file(), "SELECT * FROM Groups").isEmpty());

    // A reload keeps the cloud account's lists rather than the earlier user's file.
    EXPECT_FALSE(m_store->loadGroups());
    EXPECT_FALSE(m_store->loadDevices());
    EXPECT_NE(m_store->findDevice(cloud.ID), nullptr);
    EXPECT_NE(m_store->findGroup(group.ID), nullptr);
}

TEST_F(DeviceStoreTest, CloudIdsDoNotCollideAfterARemoval)
{
    CDeviceInfoManager::setCloudAccount(true);
    m_store = std::make_unique<CDeviceInfoManager>();
    std::set<int> ids;
    for (const char* name : {"A", "B", "C"}) {
        OVK_DeviceInfo d = makeDevice(name);
        // Gives the devices different ports, 30065 for 'A' up to 30068 for 'D'. With one shared
        // port D would be the same device as the removed A and could take back its number 1.
        d.Port = 30000 + name[0];
        ASSERT_TRUE(m_store->addDevice(&d));
        ids.insert(d.ID);
    }
    EXPECT_EQ(ids, (std::set<int>{1, 2, 3}));
    ASSERT_TRUE(m_store->removeDevice(1));
    OVK_DeviceInfo d = makeDevice("D");
    d.Port = 30000 + 'D';
    ASSERT_TRUE(m_store->addDevice(&d));
    // Two devices are left after the removal, so a number made from the count would be 3 and
    // collide with C.
    EXPECT_EQ(d.ID, 4);
    EXPECT_STREQ(m_store->findDevice(2)->Name, "B");
    EXPECT_STREQ(m_store->findDevice(3)->Name, "C");
    EXPECT_EQ(m_store->deviceCount(), 3);

    // Groups: only "Default Group" (0) at first; a removal frees no number in use.
    OVK_DeviceGroupInfo g1 = makeGroup("G1");
    OVK_DeviceGroupInfo g2 = makeGroup("G2");
    ASSERT_TRUE(m_store->addGroup(&g1));
    // The list holds one group before G1 is added and one again after this removal, so numbering
    // by count would give G2 the number of G1.
    ASSERT_TRUE(m_store->removeGroup(0));
    ASSERT_TRUE(m_store->addGroup(&g2));
    EXPECT_NE(g1.ID, g2.ID);
}

// Stores of the user's folder name a device by its number: a removed device added again takes its
// number back, also after a restart, and another device is never given it.
class RemovedDeviceNumberTest : public DeviceStoreTest, public testing::WithParamInterface<bool>
{
protected:
    bool cloud() const { return GetParam(); }

    // Serial and MAC stay those of makeDevice(), leaving address and port to tell the devices
    // apart. strncpy fills the rest of the field with zeros, so no tail of the longer default
    // address remains.
    static OVK_DeviceInfo deviceAt(const char* name, const char* address, int port)
    {
        OVK_DeviceInfo d = makeDevice(name);
        std::strncpy(d.Address, address, sizeof d.Address - 1);
        d.Port = port;
        return d;
    }
};

TEST_P(RemovedDeviceNumberTest, TheSameDeviceGetsItBackAndAnotherNever)
{
    CDeviceInfoManager::setCloudAccount(cloud());
    m_store = std::make_unique<CDeviceInfoManager>();
    OVK_DeviceInfo gate = deviceAt("Gate", "10.0.0.1", 37777);
    OVK_DeviceInfo yard = deviceAt("Yard", "10.0.0.2", 37777);
    ASSERT_TRUE(m_store->addDevice(&gate));
    ASSERT_TRUE(m_store->addDevice(&yard));
    // Yard holds the highest number, 2. Numbering by the highest one listed would now give 2 to
    // the next device, whichever it is.
    ASSERT_TRUE(m_store->removeDevice(yard.ID));
    // Restarting makes sense for the file alone; a cloud account's lists live in memory and would
    // be lost with the store.
    if (!cloud())
        restart();

    // A device at the same address and another port is another device.
    OVK_DeviceInfo lobby = deviceAt("Lobby", "10.0.0.2", 37778);
    ASSERT_TRUE(m_store->addDevice(&lobby));
    EXPECT_NE(lobby.ID, yard.ID);
    EXPECT_NE(lobby.ID, gate.ID);

    // The spaces around the address must not make this another device.
    OVK_DeviceInfo again = deviceAt("Yard again", " 10.0.0.2 ", 37777);
    ASSERT_TRUE(m_store->addDevice(&again));
    EXPECT_EQ(again.ID, yard.ID);
    ASSERT_NE(m_store->findDevice(yard.ID), nullptr);
    EXPECT_STREQ(m_store->findDevice(yard.ID)->Name, "Yard again");
    if (!cloud()) {
        restart();
        ASSERT_NE(m_store->findDevice(yard.ID), nullptr);
        EXPECT_STREQ(m_store->findDevice(yard.ID)->Name, "Yard again");
    }
    // Listed again, the number is its own as any listed one: a second record of the device gets
    // one of its own.
    OVK_DeviceInfo twice = deviceAt("Yard twice", "10.0.0.2", 37777);
    ASSERT_TRUE(m_store->addDevice(&twice));
    EXPECT_NE(twice.ID, yard.ID);
}

// Bool() runs the test once with false and once with true, and the lambda turns these into
// readable names for the test report.
INSTANTIATE_TEST_SUITE_P(Lists, RemovedDeviceNumberTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "CloudAccount" : "DeviceFile";
                         });

TEST_F(DeviceStoreTest, StoreMadeForACloudAccountNeverOpensTheFile)
{
    CDeviceInfoManager::setCloudAccount(true);
    // Replaces the store from SetUp(), which was built with the setting off and so belongs to the
    // file.
    m_store = std::make_unique<CDeviceInfoManager>();
    // No loadGroups() call is needed here, unlike for a store on the file.
    ASSERT_NE(m_store->findGroup(0), nullptr);
    OVK_DeviceInfo d = makeDevice("A");
    ASSERT_TRUE(m_store->addDevice(&d));
    EXPECT_FALSE(m_store->loadDevices());
    EXPECT_EQ(m_store->deviceCount(), 1);
    CDeviceInfoManager::setCloudAccount(false);
    OVK_DeviceInfo local = makeDevice("B");
    // Switching the setting off does not attach this store to the file, so the device is refused
    // rather than accepted without being saved.
    EXPECT_FALSE(m_store->addDevice(&local));
    EXPECT_FALSE(QFile::exists(file()));
    EXPECT_EQ(storeFailures(), 0);
}

TEST_F(DeviceStoreTest, ImpossibleFolderIsReportedOnceAndTheStoreGoesOn)
{
    // The folder is changed before the new store is built, because the store from SetUp() belongs
    // to the earlier one.
    CUserDataFolder::set(impossibleFolder());
    m_store = std::make_unique<CDeviceInfoManager>();
    EXPECT_FALSE(m_store->loadGroups());
    EXPECT_FALSE(m_store->loadDevices());
    OVK_DeviceInfo d = makeDevice("A");
    EXPECT_FALSE(m_store->addDevice(&d));
    OVK_DeviceGroupInfo g = makeGroup("G");
    EXPECT_FALSE(m_store->addGroup(&g));
    EXPECT_TRUE(m_store->removeDevice(1));
    EXPECT_EQ(m_store->deviceCount(), 0);
    // Four calls above returned false, yet one report is expected, so that a folder that cannot be
    // used does not flood the log.
    ASSERT_EQ(storeFailures(), 1);
    EXPECT_FALSE(rows().front().text.empty());
}

TEST_F(DeviceStoreTest, ManyThreadsAtOnceLoseNothing)
{
    ASSERT_TRUE(m_store->loadGroups());
    constexpr int threads = 8;
    constexpr int perThread = 25;
    // The workers count failures here and the main thread checks the total after joining them, as
    // an ASSERT inside a worker would end just that lambda.
    std::atomic<int> failed{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        // t is copied because the loop goes on changing it while the thread runs. The rest is
        // captured by reference, which holds as the threads are joined before those variables go
        // away.
        workers.emplace_back([&, t] {
            for (int i = 0; i < perThread; ++i) {
                OVK_DeviceInfo d = makeDevice(qPrintable(QStringLiteral("T%1-%2").arg(t).arg(i)));
                if (!m_store->addDevice(&d) || m_store->findDevice(d.ID) == nullptr)
                    ++failed;
                d.Port = 1000 + i;
                if (!m_store->updateDevice(&d))
                    ++failed;
                // Readers walk and look up while the others write.
                for (OVK_DeviceInfo* walked = m_store->firstDevice(); walked;
                     walked = m_store->nextDevice()) {
                }
                m_store->findDeviceByName(QStringLiteral("T0-0"));
            }
        });
    }
    for (std::thread& t : workers)
        t.join();
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(m_store->deviceCount(), threads * perThread);
    restart();
    EXPECT_EQ(m_store->deviceCount(), threads * perThread);
    std::set<int> ports;
    for (OVK_DeviceInfo* d = m_store->firstDevice(); d; d = m_store->nextDevice())
        ports.insert(d->Port);
    // Each thread gives its devices the ports 1000 to 1024, so 200 devices share 25 ports. One
    // lost update would leave the original 34567 behind and make it 26.
    EXPECT_EQ(ports.size(), size_t(perThread));
    EXPECT_EQ(*ports.begin(), 1000);
}

// A user's login reloads the lists while the operator may already add and remove entries.
TEST_F(DeviceStoreTest, ReloadAtTheSameTimeAsAddsAndRemovalsLosesNothing)
{
    ASSERT_TRUE(m_store->loadGroups());
    ASSERT_TRUE(m_store->loadDevices());
    constexpr int kEntries = 150;
    std::atomic<bool> done{false};
    // Reloads without pause until told to stop, so that adds and removals fall at different
    // moments of a load.
    std::thread reloads([&] {
        while (!done) {
            m_store->loadDevices();
            m_store->loadGroups();
        }
    });
    std::vector<int> kept;
    std::vector<int> keptGroups;
    for (int i = 0; i < kEntries; ++i) {
        OVK_DeviceInfo d = makeDevice(qPrintable(QStringLiteral("R%1").arg(i)));
        ASSERT_TRUE(m_store->addDevice(&d));
        OVK_DeviceGroupInfo g = makeGroup(qPrintable(QStringLiteral("G%1").arg(i)));
        ASSERT_TRUE(m_store->addGroup(&g));
        // Removes entries 0, 3, 6 and so on up to 147, which is 50 of the 150 and leaves 100 in
        // each list.
        if (i % 3 == 0) {
            ASSERT_TRUE(m_store->removeDevice(d.ID));
            ASSERT_TRUE(m_store->removeGroup(g.ID));
        } else {
            kept.push_back(d.ID);
            keptGroups.push_back(g.ID);
        }
    }
    // The reloads end before the lists are read, so the walk below sees a settled state.
    done = true;
    reloads.join();
    std::vector<int> listed;
    for (OVK_DeviceInfo* d = m_store->firstDevice(); d; d = m_store->nextDevice())
        listed.push_back(d->ID);
    // Compares content and order: a device missing here was dropped by a load that read the rows
    // before the add, and an extra one was brought back by a load that read them before the
    // removal.
    EXPECT_EQ(listed, kept);
    std::vector<int> listedGroups;
    // The default group comes from the load and was not added by the test, so it is left out of
    // the comparison.
    for (OVK_DeviceGroupInfo* g = m_store->firstGroup(); g; g = m_store->nextGroup())
        if (g->ID != 0)
            listedGroups.push_back(g->ID);
    EXPECT_EQ(listedGroups, keptGroups);
}

// A reload reads rows, which name no login session and may lack what a login learnt: a record
// whose ID the caller names as logged in stays as it is; any other, such as one left from an
// earlier run, becomes its row again.
TEST_F(DeviceStoreTest, ReloadKeepsTheRecordsItIsToldAreLoggedIn)
{
    ASSERT_TRUE(m_store->loadGroups());
    ASSERT_TRUE(m_store->loadDevices());
    OVK_DeviceInfo named = makeDevice("Named");
    OVK_DeviceInfo other = makeDevice("Other");
    ASSERT_TRUE(m_store->addDevice(&named));
    ASSERT_TRUE(m_store->addDevice(&other));
    // No reference is taken, so this pointer stays good just as long as the store keeps the
    // record, which is what the first reload must do.
    OVK_DeviceInfo* held = m_store->findDevice(named.ID);
    // Both records get the same login state, so that the answer given to loadDevices() is the one
    // thing that sets them apart.
    for (int id : {named.ID, other.ID})
        ASSERT_TRUE(m_store->changeDevice(id, [](OVK_DeviceInfo& r) {
            r.loginHandle = 7;
            r.loginStatus = 1;
            r.AlarmInputChan = 16;
        }));

    ASSERT_TRUE(m_store->loadDevices([&](int id) { return id == named.ID; }));
    // The same pointer is expected, not an equal copy, since others may be holding the record of a
    // logged-in device.
    EXPECT_EQ(m_store->findDevice(named.ID), held);
    EXPECT_EQ(held->removed, 0);
    EXPECT_EQ(held->loginHandle, 7);
    EXPECT_EQ(held->loginStatus, 1);
    EXPECT_EQ(held->AlarmInputChan, 16);
    const OVK_DeviceInfo* reread = m_store->findDevice(other.ID);
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->loginHandle, 0);
    EXPECT_EQ(reread->loginStatus, 0);
    // Back to the 3 that was stored with the device; the 16 had been set in memory.
    EXPECT_EQ(reread->AlarmInputChan, other.AlarmInputChan);

    // Without a function to ask, no record counts as logged in. The device is looked up afresh
    // because held may no longer point to a listed record.
    ASSERT_TRUE(m_store->loadDevices());
    EXPECT_EQ(m_store->findDevice(named.ID)->loginHandle, 0);
}
