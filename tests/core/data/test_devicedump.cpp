/*
 * Checks that a user's device list can be written to devices.backup as one insert statement per
 * line and read back, with an outcome told for each line that is not blank. A case fills a store
 * through addDevice or writes the dump by hand, runs the export or import, and compares the dump's
 * bytes, the counts and notes, or the rows read straight from devices.db. Cases that call the
 * OVK_Client functions work on the shared CDeviceInfoManager::instance() and remove their devices
 * at the end; the other fixture cases use m_store. Imported rows are looked up with findDevice
 * only after loadDevices has run again.
 */
#include "cdevicedump.h"
#include "cdeviceinfomanager.h"
#include "cipher.h"
#include "storefixture.h"
#include "testhosts.h"

#include <QRegularExpression>
#include <algorithm>
#include <cstring>

namespace {

// The 16 columns here fix the order of the values in each hand-written line below. The text is
// compared byte for byte with an export, so a change of case or spacing fails
// LinesKeepTheClassicLayout.
const QString kPrefix = QStringLiteral(
    "insert into Devices(ID,GroupID,Name,Address,Port,CloudID,MAC,UserName,Password,AnalogChan,"
    "DigitalChan,AlarmChan,DeviceType,LoginType,Vendor,AlarmInputChan) values(");

// Gives devices that differ only in name and port. Address, CloudID and login type are the same
// for each, so two calls with one port describe the same device to an import, and a test that
// wants separate devices has to pass or set different ports.
OVK_DeviceInfo makeDevice(const char* name, int port = 34567)
{
    OVK_DeviceInfo d;
    // strncpy writes no terminator when the name fills the count, so one byte is held back for it.
    std::strncpy(d.Name, name, sizeof d.Name - 1);
    d.Port = port;
    std::strcpy(d.Address, "10.1.1.5");
    std::strcpy(d.CloudID, "SN7");
    std::strcpy(d.MAC, "AABB");
    std::strcpy(d.Password, "pw");
    d.AnalogChan = 4;
    d.Vendor = OVK_VENDOR_DAHUA;
    return d;
}

// Computes the password text a dump should hold. Tests paste the result between apostrophes and
// compare it with an export, which works only while one plain text gives the same cipher each time
// and the cipher holds no apostrophe.
QString cipherOf(const char* plain)
{
    char cipher[256] = {};
    encryptText(plain, cipher, sizeof cipher);
    return QString::fromLatin1(cipher);
}

// The notes of an import as "line: outcome name" texts, in line order.
QStringList notesOf(const CDeviceDump::Counts& counts)
{
    QStringList notes;
    // The outcome goes in as its number, in the same "line: outcome name" form that note() builds.
    // The two formats have to change together or each comparison of notes fails.
    for (const CDeviceDump::LineNote& note : counts.notes)
        notes << QStringLiteral("%1: %2 %3").arg(note.line).arg(int(note.outcome)).arg(note.name);
    return notes;
}

// Builds the expected counterpart of one notesOf() entry. The line counts from 1, and the name is
// empty where the dump line could not be read up to its name.
QString note(int line, OVK_ImportLineOutcome outcome, const char* name)
{
    return QStringLiteral("%1: %2 %3").arg(line).arg(int(outcome)).arg(name);
}

// Gives each test an m_store of its own with its groups loaded, and helpers that handle the dump
// file and the database file directly, so results are checked without relying on the store under
// test.
class DeviceDumpTest : public StoreFixture
{
protected:
    void SetUp() override
    {
        // The base class goes first because the store is made for the user folder set at that
        // time; otherStore keeps the same order.
        StoreFixture::SetUp();
        CDeviceInfoManager::setCloudAccount(false);
        m_store = std::make_unique<CDeviceInfoManager>();
        ASSERT_TRUE(m_store->loadGroups());
    }

    void TearDown() override
    {
        // The store goes before the base class tears down the surroundings it was made in.
        m_store.reset();
        StoreFixture::TearDown();
    }

    // A second user's folder with its own, empty store.
    std::unique_ptr<CDeviceInfoManager> otherStore(const QString& name)
    {
        const QString folder = m_home.filePath("data/users/" + name);
        EXPECT_TRUE(QDir().mkpath(folder));
        // The user folder is global state, so it has to point at the new folder before the store
        // is made. It stays there after the return: CUserDataFolder::path() then names the new
        // folder, while m_userFolder still names the first user's.
        CUserDataFolder::set(folder);
        auto store = std::make_unique<CDeviceInfoManager>();
        EXPECT_TRUE(store->loadDevices());
        return store;
    }

    // Replaces any earlier dump in the folder, since WriteOnly truncates. A failed ASSERT in here
    // leaves only this helper and not the calling test.
    void writeDump(const QString& folder, const QByteArray& content)
    {
        QFile file(folder + "/devices.backup");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QByteArray readDump(const QString& folder)
    {
        QFile file(folder + "/devices.backup");
        // A file that cannot be opened gives a marker text instead of empty bytes, so that
        // EmptyTableWritesAnEmptyDump can tell an empty dump from none at all.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // Reads the rows from the database file and not from the store's memory. The tests index the
    // columns by their place in the dump's list, such as 0 for ID, 1 for GroupID, 2 for Name and 9
    // for AnalogChan. Ordering by ID makes two results comparable with ==.
    QList<QVariantList> allRows(const QString& folder)
    {
        return query(folder + "/devices.db", "SELECT * FROM Devices ORDER BY ID");
    }

    std::unique_ptr<CDeviceInfoManager> m_store;
};

} // namespace

TEST_F(DeviceDumpTest, LinesKeepTheClassicLayout)
{
    OVK_DeviceInfo a = makeDevice("Door");
    OVK_DeviceInfo b = makeDevice("Yard");
    // No group 3 was added, yet the dump is expected to carry the 3: an export writes the stored
    // group number whether or not the list has such a group.
    b.GroupID = 3;
    b.Port = 80;
    b.LoginType = 2;
    ASSERT_TRUE(m_store->addDevice(&a));
    ASSERT_TRUE(m_store->addDevice(&b));
    const QString dumpFolder = m_home.filePath("dump");
    ASSERT_TRUE(QDir().mkpath(dumpFolder));
    ASSERT_EQ(m_store->exportDevices(dumpFolder), 0);
    const QString pw = cipherOf("pw");
    // IDs 1 and 2 come from addDevice on an empty store. The tail 4,0,0,2,0,3,0 reads as
    // AnalogChan 4, DigitalChan 0, AlarmChan 0, DeviceType 2, LoginType 0, Vendor 3 and
    // AlarmInputChan 0; for the second device only LoginType becomes 2. Each statement ends in a
    // line feed, the last one too.
    const QString expected = kPrefix + "1,0,'Door','10.1.1.5',34567,'SN7','AABB','admin','" + pw +
                             "',4,0,0,2,0,3,0);\n" + kPrefix +
                             "2,3,'Yard','10.1.1.5',80,'SN7','AABB','admin','" + pw +
                             "',4,0,0,2,2,3,0);\n";
    EXPECT_EQ(readDump(dumpFolder), expected.toLocal8Bit());
}

TEST_F(DeviceDumpTest, RestoreIntoAnEmptyStoreRoundTripsEveryRow)
{
    // Quotes, an embedded statement, a name of apostrophes alone and non-ASCII text have to
    // survive the trip. In UTF-8 the names are 5, 32, 2 and 14 bytes long, which gives ports
    // 34572, 34599, 34569 and 34581 below. A name added here needs a length that none of the
    // others has, or the import tells it as listed.
    const char* names[] = {"Plain", "O'Brien'); DROP TABLE Devices;--", "''", "Grüße 東京"};
    for (const char* name : names) {
        OVK_DeviceInfo d = makeDevice(name);
        std::strcpy(d.UserName, "o'neil");
        d.Port += int(std::strlen(name)); // each device at a place of its own
        ASSERT_TRUE(m_store->addDevice(&d));
    }
    ASSERT_TRUE(m_store->removeDevice(1)); // the restored IDs keep their gaps
    const QString source = m_userFolder;
    ASSERT_EQ(m_store->exportDevices(m_home.path()), 0);
    // An apostrophe inside a value is doubled, so the text O'Brien'); stays within its literal and
    // the statement after it remains part of the name.
    EXPECT_TRUE(readDump(m_home.path()).contains("'O''Brien''); DROP TABLE Devices;--'"));

    auto restored = otherStore("restored");
    CDeviceDump::Counts counts;
    ASSERT_EQ(restored->importDevices(m_home.path(), &counts), 0);
    EXPECT_EQ(counts.imported, 3);
    EXPECT_EQ(counts.refused, 0);
    EXPECT_EQ(counts.failed, 0);
    // Compares the stored rows of both users, so the IDs 2, 3 and 4, the encrypted passwords and
    // the columns no other check looks at have to match as well.
    EXPECT_EQ(allRows(CUserDataFolder::path()), allRows(source));
    ASSERT_TRUE(restored->loadDevices());
    EXPECT_EQ(restored->deviceCount(), 3);
    EXPECT_STREQ(restored->findDevice(2)->Name, "O'Brien'); DROP TABLE Devices;--");
    EXPECT_STREQ(restored->findDevice(3)->Name, "''");
    EXPECT_STREQ(restored->findDevice(4)->Name, "Grüße 東京");
    EXPECT_STREQ(restored->findDevice(4)->Password, "pw");
}

// A list may hold two records of one address and port from before the device forms refused a
// second one; its dump brings back the first and tells the second as the device listed.
TEST_F(DeviceDumpTest, ASecondRecordOfOneAddressAndPortIsToldAsListed)
{
    for (const char* name : {"Gate", "Gate again"}) {
        OVK_DeviceInfo d = makeDevice(name);
        ASSERT_TRUE(m_store->addDevice(&d));
    }
    const auto both = allRows(m_userFolder);
    ASSERT_EQ(both.size(), 2);
    ASSERT_EQ(m_store->exportDevices(m_home.path()), 0);

    auto restored = otherStore("restored");
    CDeviceDump::Counts counts;
    ASSERT_EQ(restored->importDevices(m_home.path(), &counts), 0);
    EXPECT_EQ(notesOf(counts), QStringList({note(1, OVK_IMPORT_ADDED, "Gate"),
                                            note(2, OVK_IMPORT_DEVICE_LISTED, "Gate again")}));
    EXPECT_EQ(counts.imported, 1);
    EXPECT_EQ(counts.listed, 1);
    EXPECT_EQ(counts.failed, 0);
    // Only the first of the two rows is back, under its old ID; the second line wrote nothing.
    EXPECT_EQ(allRows(CUserDataFolder::path()), both.mid(0, 1));
}

TEST_F(DeviceDumpTest, RestoreIntoItsSourceChangesNothing)
{
    for (const char* name : {"A", "B"}) {
        // The letter's code sets the port, 34632 for "A" and 34633 for "B", so the two lines are
        // separate devices and each is matched with its own row.
        OVK_DeviceInfo d = makeDevice(name, 34567 + name[0]);
        ASSERT_TRUE(m_store->addDevice(&d));
    }
    const auto before = allRows(m_userFolder);
    ASSERT_EQ(m_store->exportDevices(m_home.path()), 0);
    CDeviceDump::Counts counts;
    ASSERT_EQ(m_store->importDevices(m_home.path(), &counts), 0);
    EXPECT_EQ(counts.imported, 0);
    // Devices that are already there count as listed and not as failed, so restoring a dump twice
    // gives no failures.
    EXPECT_EQ(counts.listed, 2);
    EXPECT_EQ(counts.failed, 0);
    EXPECT_EQ(counts.refused, 0);
    EXPECT_EQ(notesOf(counts), QStringList({note(1, OVK_IMPORT_DEVICE_LISTED, "A"),
                                            note(2, OVK_IMPORT_DEVICE_LISTED, "B")}));
    EXPECT_EQ(allRows(m_userFolder), before);
}

// A dump carries devices only: a list without their groups takes every device of the export and
// lists those of groups it lacks in the default group, at every load; their rows keep the number.
TEST_F(DeviceDumpTest, DevicesOfGroupsTheListLacksAreListedInTheDefaultGroup)
{
    OVK_DeviceGroupInfo gate;
    std::strcpy(gate.Name, "Gate Side");
    // addGroup fills in gate.ID, which the table of devices below reads, so the group has to be
    // added first.
    ASSERT_TRUE(m_store->addGroup(&gate));
    const struct
    {
        const char* name;
        int group;
    } devices[] = {{"Hall", 0}, {"Lobby", 0}, {"Gate east", gate.ID}, {"Gate west", gate.ID}};
    // The loop variable has to be a reference, because its address less that of the array gives
    // the index. The ports run from 34567 to 34570 and keep the four devices apart.
    for (const auto& d : devices) {
        OVK_DeviceInfo device = makeDevice(d.name, 34567 + int(&d - devices));
        device.GroupID = d.group;
        ASSERT_TRUE(m_store->addDevice(&device));
    }
    ASSERT_EQ(m_store->exportDevices(m_home.path()), 0);
    // The list that holds the group keeps its devices in it.
    ASSERT_TRUE(m_store->loadGroups());
    ASSERT_TRUE(m_store->loadDevices());
    EXPECT_EQ(m_store->findDeviceByName("Gate west")->GroupID, gate.ID);

    auto other = otherStore("operator");
    // The new list has no group with gate.ID, which is what turns the outcome of the two gate
    // devices into OVK_IMPORT_IN_DEFAULT_GROUP.
    ASSERT_TRUE(other->loadGroups());
    CDeviceDump::Counts counts;
    ASSERT_EQ(other->importDevices(m_home.path(), &counts), 0);
    // A device shown in the default group still counts as imported: two added and two moved there
    // for display make 4.
    EXPECT_EQ(counts.imported, 4);
    EXPECT_EQ(counts.failed + counts.refused, 0);
    EXPECT_EQ(notesOf(counts),
              QStringList({note(1, OVK_IMPORT_ADDED, "Hall"), note(2, OVK_IMPORT_ADDED, "Lobby"),
                           note(3, OVK_IMPORT_IN_DEFAULT_GROUP, "Gate east"),
                           note(4, OVK_IMPORT_IN_DEFAULT_GROUP, "Gate west")}));

    ASSERT_TRUE(other->loadGroups());
    ASSERT_TRUE(other->loadDevices());
    ASSERT_EQ(other->deviceCount(), 4);
    for (const auto& d : devices) {
        const OVK_DeviceInfo* device = other->findDeviceByName(d.name);
        ASSERT_NE(device, nullptr) << d.name;
        EXPECT_EQ(device->GroupID, 0) << d.name;
    }
    QList<int> storedGroups;
    for (const QVariantList& row : allRows(CUserDataFolder::path()))
        storedGroups << row.value(1).toInt();
    // The rows still hold gate.ID although findDeviceByName gave group 0 for the same devices, so
    // the default group is chosen while loading and is not written back.
    EXPECT_EQ(storedGroups, QList<int>({0, 0, gate.ID, gate.ID}));
}

// Each line is told by its number: a device added, or left out with its cause: a name the list
// holds (apart from the failures), a number it holds, no entry (named when the line begins as one
// up to its name), an incomplete entry; a store that refuses without a cause known here is told as
// such.
TEST_F(DeviceDumpTest, AnImportTellsHowEachLineWent)
{
    for (const char* name : {"A", "B", "C"}) {
        OVK_DeviceInfo d = makeDevice(name, 34567 + name[0]);
        ASSERT_TRUE(m_store->addDevice(&d));
    }
    ASSERT_EQ(m_store->exportDevices(m_home.path()), 0);
    // Its number now stands for another device.
    OVK_DeviceInfo renamed = *m_store->findDeviceByName("C");
    std::strcpy(renamed.Name, "C renamed");
    // The port has to change along with the name. With 34634 kept, the dump's third line would
    // still reach this device by address and port and be told as listed, not as a number held by
    // another device.
    renamed.Port = 80;
    ASSERT_TRUE(m_store->updateDevice(&renamed));
    QFile dump(m_home.filePath("devices.backup"));
    ASSERT_TRUE(dump.open(QIODevice::Append));
    dump.write("DROP TABLE Devices;\n" +
               (kPrefix + "9,0,'Nobody','10.0.0.9',1,'','','','',1,0,0,2,0,0,0);\n\n" + kPrefix +
                "12,0,'CameraK','10.0.0.12',345\n" + kPrefix +
                "13,0,'CameraN','10.0.0.13',34567,'','','admin','',1,0,0,2,0,0,0);\n")
                   .toLocal8Bit());
    // Closing flushes the appended lines to the file before the import opens it by itself.
    dump.close();

    CDeviceDump::Counts counts;
    ASSERT_EQ(m_store->importDevices(m_home.path(), &counts), 0);
    EXPECT_EQ(counts.imported, 1);
    EXPECT_EQ(counts.listed, 2);
    EXPECT_EQ(counts.failed, 1);
    EXPECT_EQ(counts.refused, 3);
    EXPECT_EQ(
        notesOf(counts),
        QStringList({note(1, OVK_IMPORT_DEVICE_LISTED, "A"), note(2, OVK_IMPORT_DEVICE_LISTED, "B"),
                     note(3, OVK_IMPORT_NUMBER_LISTED, "C"), note(4, OVK_IMPORT_NOT_AN_ENTRY, ""),
                     note(5, OVK_IMPORT_INCOMPLETE, "Nobody"),
                     note(7, OVK_IMPORT_NOT_AN_ENTRY, "CameraK"),
                     note(8, OVK_IMPORT_ADDED, "CameraN")}));

    // Without a store every entry is refused, and nothing pretends to know why.
    counts = {};
    ASSERT_EQ(CDeviceDump::read(nullptr, m_home.path(), &counts), 0);
    EXPECT_EQ(notesOf(counts),
              QStringList({note(1, OVK_IMPORT_REFUSED, "A"), note(2, OVK_IMPORT_REFUSED, "B"),
                           note(3, OVK_IMPORT_REFUSED, "C"), note(4, OVK_IMPORT_NOT_AN_ENTRY, ""),
                           note(5, OVK_IMPORT_INCOMPLETE, "Nobody"),
                           note(7, OVK_IMPORT_NOT_AN_ENTRY, "CameraK"),
                           note(8, OVK_IMPORT_REFUSED, "CameraN")}));
}

TEST_F(DeviceDumpTest, HandMadeDumpImportsOnlyItsGoodLines)
{
    const QString pw = cipherOf("pw");
    const QString good1 =
        kPrefix + "7,0,'Good','1.1.1.1',34567,'','','admin','" + pw + "',1,0,0,2,0,0,0);";
    // Holds the two forms a reader could trip over in a valid line: a doubled apostrophe in the
    // name and nothing at all between two commas for AnalogChan.
    const QString good2 =
        kPrefix + "8,0,'It''s fine','2.2.2.2',34567,'','','admin','',,0,0,2,0,0,0);";
    // The lines between good1 and good2 each depart from the form of an entry: text after the
    // closing semicolon, 15 or 17 values in place of 16, another table, a lone apostrophe inside a
    // name, a quoted or exponent ID, unquoted text, a space before the semicolon, a binary literal
    // as a name, an unclosed quote, or a head in capitals. For the last, mid(19) cuts "insert into
    // Devices", 12 and 7 characters, from the prefix.
    const QStringList lines{
        good1,
        "DROP TABLE Devices;",
        kPrefix + "9,0,'x','',1,'','','a','',1,0,0,2,0,0,0); DROP TABLE Devices;--",
        kPrefix + "10,0,'x','',1,'','','a','',1,0,0,2,0,0);",
        "insert into Groups(ID,Name) values(5,'x');",
        kPrefix + "11,0,'O'Brien','',1,'','','a','',1,0,0,2,0,0,0);",
        kPrefix + "'12',0,'x','',1,'','','a','',1,0,0,2,0,0,0);",
        kPrefix + "13,0,x,'',1,'','','a','',1,0,0,2,0,0,0);",
        kPrefix + "14,0,'x','',1,'','','a','',1,0,0,2,0,0,0) ;",
        kPrefix + "15,0,E'00ff','',1,'','','a','',1,0,0,2,0,0,0);",
        kPrefix + "16,0,'x','',1,'','','a','',1,0,0,2,0,0,0,17);",
        "INSERT INTO DEVICES" + kPrefix.mid(19) + "18,0,'x','',1,'','','a','',1,0,0,2,0,0,0);",
        kPrefix + "19,0,'unterminated,'',1,'','','a','',1,0,0,2,0,0,0);",
        kPrefix + "1e3,0,'x','',1,'','','a','',1,0,0,2,0,0,0);",
        good2,
    };
    writeDump(m_home.path(), lines.join('\n').toLocal8Bit() + '\n');

    CDeviceDump::Counts counts;
    ASSERT_EQ(m_store->importDevices(m_home.path(), &counts), 0);
    EXPECT_EQ(counts.imported, 2);
    // Of the 15 lines only the first and the last are entries, so 13 are refused. The good line at
    // the end shows that reading goes on past the refused ones.
    EXPECT_EQ(counts.refused, lines.size() - 2);
    EXPECT_EQ(counts.failed, 0);
    const auto rows = allRows(m_userFolder);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][0].toInt(), 7);
    EXPECT_EQ(rows[1][2].toString(), "It's fine");
    // The empty value of good2 is stored as NULL in column 9, AnalogChan, and not as 0.
    EXPECT_TRUE(rows[1][9].isNull());
    // The line that names Groups added no row there.
    EXPECT_TRUE(query(m_userFolder + "/devices.db", "SELECT * FROM Groups").isEmpty());
    ASSERT_TRUE(m_store->loadDevices());
    // The row holds the cipher text from the dump; loading the devices turns it back into the
    // plain password.
    EXPECT_STREQ(m_store->findDevice(7)->Password, "pw");
}

TEST_F(DeviceDumpTest, NumbersBeyondTheRecordsFieldsAreRefused)
{
    OVK_DeviceInfo kept = makeDevice("Kept");
    ASSERT_TRUE(m_store->addDevice(&kept));
    const auto before = allRows(m_userFolder);
    // Each number column fills a 32-bit field of the device record.
    const QString tail = ",'','','a','',1,0,0,2,0,0,0);";
    // The values lie just outside -2147483648 to 2147483647 or far beyond. 9223372036854775807
    // still fits 64 bits and 99999999999999999999 does not. 4294967296 is 2 to the power 32, so a
    // group cut down to 32 bits would become 0 and pass for the default group.
    const QStringList refused{
        kPrefix + "2147483648,0,'x','',1" + tail,
        kPrefix + "-2147483649,0,'x','',1" + tail,
        kPrefix + "9223372036854775807,0,'x','',1" + tail,
        kPrefix + "99999999999999999999,0,'x','',1" + tail,
        kPrefix + "5,4294967296,'x','',1" + tail,
        kPrefix + "6,0,'x','',65536000000" + tail,
        kPrefix + "7,0,'x','',1,'','','a','',2147483648,0,0,2,0,0,0);",
        kPrefix + "8,0,'x','',1,'','','a','',1,0,0,2,0,0,-2147483649);",
    };
    // The two ends of the range are valid themselves, as an ID and as a channel count, and an ID
    // may be negative. The names and addresses differ so that neither line is told as a listed
    // device.
    const QStringList accepted{
        kPrefix + "2147483647,0,'Top','10.0.0.1',1,'','','a','',2147483647,0,0,2,0,0,0);",
        kPrefix + "-2147483648,0,'Bottom','10.0.0.2',1,'','','a','',-2147483648,0,0,2,0,0,0);",
    };
    writeDump(m_home.path(), (refused + accepted).join('\n').toLocal8Bit() + '\n');

    CDeviceDump::Counts counts;
    ASSERT_EQ(m_store->importDevices(m_home.path(), &counts), 0);
    EXPECT_EQ(counts.refused, refused.size());
    EXPECT_EQ(counts.imported, accepted.size());
    const auto rows = allRows(m_userFolder);
    ASSERT_EQ(rows.size(), before.size() + accepted.size());
    // The earlier row is searched for and not compared by position: ID -2147483648 now sorts ahead
    // of it.
    for (const QVariantList& row : before)
        EXPECT_TRUE(rows.contains(row));
    ASSERT_TRUE(m_store->loadDevices());
    EXPECT_EQ(m_store->deviceCount(), rows.size());
    ASSERT_NE(m_store->findDevice(2147483647), nullptr);
    EXPECT_EQ(m_store->findDevice(2147483647)->AnalogChan, 2147483647);
    // The lowest int is written as a difference because 2147483648 is no int literal, and the
    // minus sign would be applied only after that.
    ASSERT_NE(m_store->findDevice(-2147483647 - 1), nullptr);
    EXPECT_STREQ(m_store->findDevice(kept.ID)->Name, "Kept");
}

// A row the device dialog would refuse is not restored: a name of blanks only, no user name, and
// for a device reached by its address no address or port (incomplete) or a port outside 1 to
// 65535 (told as such); nor is a row of a vendor, device type or login type the library does not
// speak, which would be listed and never connect. A line whose device the list holds (the address
// its address or host name reaches and its port, or its maker's serial) is told as listed whatever
// its name, and a line that names a listed name or number for another device is told as such.
TEST_F(DeviceDumpTest, ALineIsListedByWhatMakesItThatDeviceNotByItsName)
{
    // Gives the host names used below fixed addresses. cam.local and gate.test reach the same one,
    // so a line can name the kept device by an alias, while yard.test reaches another and has to
    // count as a new device.
    const TestHosts hosts{
        {"cam.local", "10.0.0.9"}, {"gate.test", "10.0.0.9"}, {"yard.test", "10.0.0.11"}};
    OVK_DeviceInfo kept = makeDevice("Kept");
    // The capitals matter: later lines spell this host as " cam.local" and "CAM.LOCAL" and still
    // have to find the device, so case and surrounding blanks must not count.
    std::strcpy(kept.Address, "Cam.Local");
    ASSERT_TRUE(m_store->addDevice(&kept));
    OVK_DeviceInfo cloud = makeDevice("Cloud");
    cloud.Address[0] = '\0';
    std::strcpy(cloud.CloudID, "SN9");
    // A device that logs in by its serial is matched by serial and vendor and needs no address.
    // The same SN9 from another vendor, or on a line that logs in by address, is therefore a new
    // device.
    cloud.LoginType = OVK_LOGIN_BY_CLOUD_ID;
    ASSERT_TRUE(m_store->addDevice(&cloud));
    const auto before = allRows(m_userFolder);
    constexpr int kNative = OVK_VENDOR_NATIVE;
    constexpr int kDahua = OVK_VENDOR_DAHUA;
    // The order of the rows matters, because a line is checked against the devices added by the
    // lines before it: "Side" takes Cam.Local at 34568 and "Side again" is then told as listed. A
    // row expected as OVK_IMPORT_ADDED needs a name and a device that no earlier row has added.
    const struct
    {
        const char* what;
        int id;
        const char* name;
        const char* address;
        // Held as text and pasted in unquoted, so that an empty string leaves the value out. That
        // is told as incomplete, while a written 0 with a login by address is told as out of
        // range.
        const char* port;
        const char* cloudId;
        const char* user;
        int loginType;
        int vendor;
        OVK_ImportLineOutcome outcome;
        // Stands last with a default so that only the rows about device types have to give it.
        int deviceType = 2;
    } cases[] = {
        {"port 0", 100, "Door", "10.0.0.1", "0", "", "admin", 0, kNative,
         OVK_IMPORT_PORT_OUT_OF_RANGE},
        {"port above 65535", 101, "Door", "10.0.0.1", "65536", "", "admin", 0, kNative,
         OVK_IMPORT_PORT_OUT_OF_RANGE},
        {"port 99999", 119, "Door", "10.0.0.1", "99999", "", "admin", 0, kNative,
         OVK_IMPORT_PORT_OUT_OF_RANGE},
        {"negative port", 102, "Door", "10.0.0.1", "-80", "", "admin", 0, kNative,
         OVK_IMPORT_PORT_OUT_OF_RANGE},
        {"no port", 120, "Door", "10.0.0.1", "", "", "admin", 0, kNative, OVK_IMPORT_INCOMPLETE},
        {"vendor 9", 121, "Nine", "10.0.0.7", "80", "", "admin", 0, 9, OVK_IMPORT_UNKNOWN_VENDOR},
        {"a vendor without a connector", 122, "HK", "10.0.0.7", "80", "", "admin", 0, OVK_VENDOR_HK,
         OVK_IMPORT_UNKNOWN_VENDOR},
        {"a negative vendor", 123, "Minus", "10.0.0.7", "80", "", "admin", 0, -1,
         OVK_IMPORT_UNKNOWN_VENDOR},
        {"a device type no device reports", 124, "Odd", "10.0.0.7", "80", "", "admin", 0, kNative,
         OVK_IMPORT_UNKNOWN_DEVICE_TYPE, 5000},
        {"a negative device type", 125, "Odd", "10.0.0.7", "80", "", "admin", 0, kNative,
         OVK_IMPORT_UNKNOWN_DEVICE_TYPE, -2},
        {"login type 1", 126, "Odd", "10.0.0.7", "80", "", "admin", 1, kNative,
         OVK_IMPORT_UNKNOWN_LOGIN_TYPE},
        {"login type 7", 127, "Odd", "10.0.0.7", "80", "", "admin", 7, kNative,
         OVK_IMPORT_UNKNOWN_LOGIN_TYPE},
        {"the listed device by the address its name reaches", 128, "Reached", "10.0.0.9", "34567",
         "", "admin", 0, kNative, OVK_IMPORT_DEVICE_LISTED},
        {"the listed device by another name of its address", 129, "Aliased", "gate.test", "34567",
         "", "admin", 0, kDahua, OVK_IMPORT_DEVICE_LISTED},
        {"another address by name at the listed port", 130, "Yard", "yard.test", "34567", "",
         "admin", 0, kNative, OVK_IMPORT_ADDED},
        {"a device type a recorder reports", 131, "Recorder", "10.0.0.8", "80", "", "admin", 0,
         kNative, OVK_IMPORT_ADDED, 0},
        {"an automatic login", 132, "Auto", "10.0.0.10", "80", "SN10", "admin", -1, kNative,
         OVK_IMPORT_ADDED},
        {"name of spaces", 103, "   ", "10.0.0.1", "80", "", "admin", 0, kNative,
         OVK_IMPORT_INCOMPLETE},
        {"name of blanks", 104, " \t ", "10.0.0.1", "80", "", "admin", 0, kNative,
         OVK_IMPORT_INCOMPLETE},
        {"no name", 105, "", "10.0.0.1", "80", "", "admin", 0, kNative, OVK_IMPORT_INCOMPLETE},
        {"no user name", 106, "Door", "10.0.0.1", "80", "", "", 0, kNative, OVK_IMPORT_INCOMPLETE},
        {"blank address", 107, "Door", "  ", "80", "", "admin", 0, kNative, OVK_IMPORT_INCOMPLETE},
        {"a listed name at another address", 108, "Kept", "10.0.0.2", "80", "", "admin", 0, kNative,
         OVK_IMPORT_NAME_LISTED},
        {"a listed number for another device", 1, "Gate", "10.0.0.5", "80", "", "admin", 0, kNative,
         OVK_IMPORT_NUMBER_LISTED},
        {"the listed device by another name", 109, "Hall", " cam.local", "34567", "", "admin", 0,
         kNative, OVK_IMPORT_DEVICE_LISTED},
        {"the listed device by another device's name", 110, "Cloud", "CAM.LOCAL", "34567", "",
         "admin", 0, kDahua, OVK_IMPORT_DEVICE_LISTED},
        {"a listed serial of its maker", 111, "Cloud again", "", "0", "sn9", "admin", 2, kDahua,
         OVK_IMPORT_DEVICE_LISTED},
        {"a listed serial of another maker", 112, "Other maker", "", "0", "SN9", "admin", 2,
         kNative, OVK_IMPORT_ADDED},
        {"a listed serial reached by address", 113, "By address", "10.0.0.6", "80", "SN9", "admin",
         0, kDahua, OVK_IMPORT_ADDED},
        {"by serial at port 0", 114, "New cloud", "", "0", "SN1", "admin", 2, kDahua,
         OVK_IMPORT_ADDED},
        {"taken address at another port", 115, "Side", "Cam.Local", "34568", "", "admin", 0,
         kNative, OVK_IMPORT_ADDED},
        {"a device the file named before", 116, "Side again", "cam.local", "34568", "", "admin", 0,
         kNative, OVK_IMPORT_DEVICE_LISTED},
        {"highest port", 117, "Top", "10.0.0.3", "65535", "", "admin", 0, kNative,
         OVK_IMPORT_ADDED},
        {"lowest port", 118, "Bottom", "10.0.0.4", "1", "", "admin", 0, kNative, OVK_IMPORT_ADDED},
    };
    QStringList lines;
    QStringList expectedNotes;
    CDeviceDump::Counts expected;
    QList<int> importedIds;
    for (const auto& c : cases) {
        // Each arg call fills the lowest place markers left: the ID takes %1, the five texts %2 to
        // %6 and the last three numbers %7 to %9. The texts are not escaped, so a name with an
        // apostrophe has to be doubled in the table.
        lines << kPrefix + QStringLiteral("%1,0,'%2','%3',%4,'%5','','%6','',1,0,0,%7,%8,%9,0);")
                               .arg(c.id)
                               .arg(c.name, c.address, c.port, c.cloudId, c.user)
                               .arg(c.deviceType)
                               .arg(c.loginType)
                               .arg(c.vendor);
        // The size is taken after the line was added, so it is the line's number counted from 1.
        expectedNotes << note(int(lines.size()), c.outcome, c.name);
        // The expected counts add up comparisons, each worth 1 or 0. Refused covers what is wrong
        // with the line itself, and failed a name or number that the list holds for another
        // device. The 34 rows give 17 refused, 6 listed, 2 failed and 9 imported.
        expected.refused +=
            c.outcome == OVK_IMPORT_INCOMPLETE || c.outcome == OVK_IMPORT_PORT_OUT_OF_RANGE ||
            c.outcome == OVK_IMPORT_UNKNOWN_VENDOR || c.outcome == OVK_IMPORT_UNKNOWN_DEVICE_TYPE ||
            c.outcome == OVK_IMPORT_UNKNOWN_LOGIN_TYPE;
        expected.listed += c.outcome == OVK_IMPORT_DEVICE_LISTED;
        expected.failed +=
            c.outcome == OVK_IMPORT_NAME_LISTED || c.outcome == OVK_IMPORT_NUMBER_LISTED;
        expected.imported += c.outcome == OVK_IMPORT_ADDED;
        if (c.outcome == OVK_IMPORT_ADDED)
            importedIds << c.id;
    }
    writeDump(m_home.path(), lines.join('\n').toLocal8Bit() + '\n');

    CDeviceDump::Counts counts;
    ASSERT_EQ(m_store->importDevices(m_home.path(), &counts), 0);
    EXPECT_EQ(notesOf(counts), expectedNotes);
    EXPECT_EQ(counts.refused, expected.refused);
    EXPECT_EQ(counts.listed, expected.listed);
    EXPECT_EQ(counts.failed, expected.failed);
    EXPECT_EQ(counts.imported, expected.imported);
    QList<int> ids;
    for (const QVariantList& row : allRows(m_userFolder))
        ids << row.value(0).toInt();
    // The rows come back ordered by ID while the cases are not, so the IDs are sorted first. The
    // two devices added by hand have IDs 1 and 2 and stay in front of those from 100 up.
    std::sort(importedIds.begin(), importedIds.end());
    EXPECT_EQ(ids, (QList<int>{kept.ID, cloud.ID} + importedIds));
    EXPECT_EQ(allRows(m_userFolder).mid(0, 2), before);
}

// An export edited by hand: a line of a kind the library does not speak or of a port out of range
// is left out with that reason, and one that names a listed device by another spelling of its
// address, a host name or the address a listed name reaches, is told as listed.
TEST_F(DeviceDumpTest, AnExportEditedByHandIsToldLineByLine)
{
    const TestHosts hosts{{"camera.test", "127.0.0.1"}};
    OVK_DeviceInfo cam = makeDevice("Cam", 24106);
    std::strcpy(cam.Address, "127.0.0.1");
    cam.Vendor = OVK_VENDOR_NATIVE;
    ASSERT_TRUE(m_store->addDevice(&cam));
    OVK_DeviceInfo named = makeDevice("Named", 24200);
    std::strcpy(named.Address, "camera.test");
    named.Vendor = OVK_VENDOR_NATIVE;
    ASSERT_TRUE(m_store->addDevice(&named));
    ASSERT_EQ(m_store->exportDevices(m_home.path()), 0);
    const QStringList exported = QString::fromLocal8Bit(readDump(m_home.path())).split('\n');
    // Two exported lines make three parts, because the line feed after the last one leaves an
    // empty part at the end.
    ASSERT_EQ(exported.size(), 3);
    const QString line = exported[0];
    const QString head = QStringLiteral("values(%1,0,'Cam','127.0.0.1',24106,").arg(cam.ID);
    ASSERT_TRUE(line.contains(head)) << line.toStdString();
    // Matches DeviceType 2, LoginType 0, Vendor 0 and AlarmInputChan 0 at the end of the line. The
    // checks on head and on this pattern are needed because replace() changes nothing when it
    // finds no match, and the edited lines would then be plain copies.
    const QRegularExpression kinds(QStringLiteral(",2,0,0,0\\);$"));
    ASSERT_TRUE(line.contains(kinds)) << line.toStdString();

    const struct
    {
        const char* name;
        const char* address;
        const char* port;
        int deviceType;
        int loginType;
        int vendor;
        OVK_ImportLineOutcome outcome;
    } cases[] = {
        {"Nine", "10.0.0.9", "24106", 2, 0, 9, OVK_IMPORT_UNKNOWN_VENDOR},
        {"Odd type", "10.0.0.9", "24106", 1025, 0, 0, OVK_IMPORT_UNKNOWN_DEVICE_TYPE},
        {"Odd login", "10.0.0.9", "24106", 2, 3, 0, OVK_IMPORT_UNKNOWN_LOGIN_TYPE},
        {"Far port", "10.0.0.9", "99999", 2, 0, 0, OVK_IMPORT_PORT_OUT_OF_RANGE},
        {"Cam by name", "camera.test", "24106", 2, 0, 0, OVK_IMPORT_DEVICE_LISTED},
        {"Named by address", "127.0.0.1", "24200", 2, 0, 0, OVK_IMPORT_DEVICE_LISTED},
        {"Elsewhere", "10.0.0.9", "24106", 2, 0, 0, OVK_IMPORT_ADDED},
    };
    QStringList edited{line};
    QStringList expected{note(1, OVK_IMPORT_DEVICE_LISTED, "Cam")};
    for (const auto& c : cases) {
        const int id = 100 + int(&c - cases);
        // replace() works in place, so each case edits a fresh copy of the exported line. CloudID,
        // MAC and password stay as exported. "Elsewhere" therefore still carries SN7, yet it is
        // added, because with login type 0 the address and port decide.
        edited << QString(line)
                      .replace(head, QStringLiteral("values(%1,0,'%2','%3',%4,")
                                         .arg(id)
                                         .arg(c.name, c.address, c.port))
                      .replace(kinds, QStringLiteral(",%1,%2,%3,0);")
                                          .arg(c.deviceType)
                                          .arg(c.loginType)
                                          .arg(c.vendor));
        expected << note(int(edited.size()), c.outcome, c.name);
    }
    writeDump(m_home.path(), edited.join('\n').toLocal8Bit() + '\n');

    CDeviceDump::Counts counts;
    ASSERT_EQ(m_store->importDevices(m_home.path(), &counts), 0);
    EXPECT_EQ(notesOf(counts), expected);
    EXPECT_EQ(counts.imported, 1);
    // Listed are the untouched line, "Cam by name", whose host reaches Cam's address at 24106, and
    // "Named by address", whose address is the one that Named's host reaches at 24200.
    EXPECT_EQ(counts.listed, 3);
    EXPECT_EQ(counts.refused, 4);
    ASSERT_TRUE(m_store->loadDevices());
    EXPECT_EQ(m_store->deviceCount(), 3);
    ASSERT_NE(m_store->findDeviceByName("Elsewhere"), nullptr);
    EXPECT_EQ(m_store->findDeviceByName("Elsewhere")->Vendor, OVK_VENDOR_NATIVE);
}

TEST_F(DeviceDumpTest, AddAfterTheHighestIdWritesNothing)
{
    // A restored row with the highest ID a record carries leaves no ID for the next device.
    writeDump(
        m_home.path(),
        (kPrefix + "2147483647,0,'Top','10.0.0.1',1,'','','a','',1,0,0,2,0,0,0);\n").toLocal8Bit());
    ASSERT_EQ(OVK_Client_ImportDevicesDB(m_home.path()), 0);
    // The second import finds the device listed and still answers 0; the size check below shows
    // that it added no second row.
    ASSERT_EQ(OVK_Client_ImportDevicesDB(m_home.path()), 0);
    CDeviceInfoManager& store = CDeviceInfoManager::instance();
    ASSERT_TRUE(store.loadDevices());
    const auto before = allRows(m_userFolder);
    ASSERT_EQ(before.size(), 1);

    OVK_DeviceInfo next = makeDevice("Next");
    EXPECT_FALSE(store.addDevice(&next));
    // The failed call leaves the caller's record without an ID and, as the next checks show, the
    // table as it was.
    EXPECT_EQ(next.ID, 0);
    EXPECT_EQ(allRows(m_userFolder), before);
    ASSERT_TRUE(store.loadDevices());
    EXPECT_EQ(store.deviceCount(), 1);
    ASSERT_NE(store.findDevice(2147483647), nullptr);
    EXPECT_STREQ(store.findDevice(2147483647)->Name, "Top");
    // The store is shared by the tests of one process, so the row is taken out again.
    store.removeDevice(2147483647);
}

TEST_F(DeviceDumpTest, OldDumpWithWindowsLineEndsLoads)
{
    // Written by an earlier version on another system: CR LF line ends, no apostrophes.
    const QString pw = cipherOf("0123456789012345678901234567890123456789");
    // The carriage return has to be dropped with the line end, since text after the closing
    // semicolon makes a line no entry. The second device has an empty address and is accepted
    // because its login type 2 goes by the serial SN9.
    const QByteArray old =
        (kPrefix + "3,0,'Hall','192.168.0.3',34567,'','','admin','" + pw + "',8,0,4,2,0,0,4);\r\n" +
         kPrefix + "5,2,'Gate','',34567,'SN9','00FF','user','',0,0,0,2,2,0,0);\r\n")
            .toLatin1();
    writeDump(m_home.path(), old);
    CDeviceDump::Counts counts;
    ASSERT_EQ(m_store->importDevices(m_home.path(), &counts), 0);
    EXPECT_EQ(counts.imported, 2);
    ASSERT_TRUE(m_store->loadDevices());
    ASSERT_EQ(m_store->deviceCount(), 2);
    // All 40 characters have to come back, so neither the cipher column nor the password field may
    // cut them short.
    EXPECT_STREQ(m_store->findDevice(3)->Password, "0123456789012345678901234567890123456789");
    EXPECT_EQ(m_store->findDevice(3)->AlarmChan, 4);
    EXPECT_STREQ(m_store->findDevice(5)->CloudID, "SN9");
    // The row keeps its group; the list has no group 2 and shows the device in the default one.
    EXPECT_EQ(allRows(m_userFolder).last().value(1).toInt(), 2);
    EXPECT_EQ(m_store->findDevice(5)->GroupID, 0);
}

TEST_F(DeviceDumpTest, MissingOrUnopenableDumpGivesMinusOne)
{
    // No dump has been written to this folder yet, so a missing file is told by -1 and not taken
    // for an empty one.
    EXPECT_EQ(m_store->importDevices(m_home.path()), -1);
    EXPECT_EQ(m_store->importDevices(QString()), -1);
    EXPECT_EQ(m_store->exportDevices(QString()), -1);
    const QString impossible = impossibleFolder();
    EXPECT_EQ(m_store->exportDevices(impossible), -1);
    EXPECT_EQ(m_store->importDevices(impossible), -1);
    // An empty folder joined with "/devices.backup" would name a file in the root directory; the
    // export has to stop before it writes there.
    EXPECT_FALSE(QFile::exists("/devices.backup"));
}

TEST_F(DeviceDumpTest, EmptyTableWritesAnEmptyDump)
{
    // The old content has to vanish even though there is no row to write, which shows that the
    // export opens and truncates the file in that case too.
    writeDump(m_home.path(), "left over\n");
    ASSERT_EQ(m_store->exportDevices(m_home.path()), 0);
    EXPECT_EQ(readDump(m_home.path()), QByteArray());
}

TEST_F(DeviceDumpTest, LibraryExportsWriteAndReadTheDump)
{
    CDeviceInfoManager& store = CDeviceInfoManager::instance();
    // The shared store may still hold what it loaded earlier, so it is read again for this test's
    // user folder.
    ASSERT_TRUE(store.loadDevices());
    OVK_DeviceInfo d = makeDevice("Exported");
    ASSERT_TRUE(store.addDevice(&d));
    ASSERT_EQ(OVK_Client_ExportDevicesDB(m_home.path()), 0);
    EXPECT_TRUE(readDump(m_home.path()).contains("'Exported'"));
    ASSERT_TRUE(store.removeDevice(d.ID));
    ASSERT_EQ(OVK_Client_ImportDevicesDB(m_home.path()), 0);
    // The device was removed and then restored by the import under its old ID; the list is loaded
    // again before it is asked for that ID.
    ASSERT_TRUE(store.loadDevices());
    ASSERT_NE(store.findDevice(d.ID), nullptr);
    EXPECT_STREQ(store.findDevice(d.ID)->Name, "Exported");
    EXPECT_EQ(OVK_Client_ImportDevicesDB(m_home.filePath("nowhere")), -1);
    ASSERT_TRUE(store.removeDevice(d.ID));
}

// The export answers 0 for a dump read to its end, whatever its lines did, and -1 without one:
// callers check for 0. How the lines went is the newest import's report, asked for after the
// answer; the callback hears nothing of an import.
TEST_F(DeviceDumpTest, TheImportExportAnswersZeroAndReportsHowTheLinesWent)
{
    CDeviceInfoManager& store = CDeviceInfoManager::instance();
    ASSERT_TRUE(store.loadDevices());
    writeDump(m_home.path(),
              (kPrefix + "41,0,'In','10.0.0.41',1,'','','a','',1,0,0,2,0,0,0);\n" + kPrefix +
               "42,0,'Also in','10.0.0.42',1,'','','a','',1,0,0,2,0,0,0);\nDROP TABLE Devices;\n")
                  .toLocal8Bit());
    // The cases run in order on one store: the first import adds both devices, the second finds
    // them listed, and the third has no dump, so its report is empty and nothing of the second is
    // left in it.
    const struct
    {
        QString folder;
        int32_t answer;
        // For a dump that was read this is the number of lines reported, 3 here. The line that is
        // no entry counts as failed in this report, while CDeviceDump::Counts puts it under
        // refused.
        int32_t report; // the report's answer
        int imported, failed, listed;
        // The outcomes are written as plain numbers, 7 for added, 8 for a listed device and 2 for
        // no entry, which also pins the values that callers receive.
        QStringList lines; // number, outcome and name of each line of the report
    } cases[] = {
        {m_home.path(), 0, 3, 2, 1, 0, {"1: 7 In", "2: 7 Also in", "3: 2 "}},
        {m_home.path(), 0, 3, 0, 1, 2, {"1: 8 In", "2: 8 Also in", "3: 2 "}},
        {m_home.filePath("nowhere"), -1, OVK_ERR_NOT_EXIST, 0, 0, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.toStdString() + " " + std::to_string(c.imported));
        // Only callback rows that arrive during the import are looked at, so messages from loading
        // the store or from an earlier case do not matter.
        const size_t before = rows().size();
        EXPECT_EQ(OVK_Client_ImportDevicesDB(c.folder), c.answer);
        const std::vector<StoreCallbackRow> all = rows();
        for (size_t i = before; i < all.size(); ++i)
            EXPECT_NE(all[i].type, OVK_MSG_STORE) << all[i].subType;

        OVK_ImportReport report;
        OVK_ImportLine lines[8];
        // Goes in as the room in the array and comes back as the number of lines filled. Where
        // there is no report it has to come back as 0, or the loop below would list eight unused
        // entries.
        int32_t count = 8;
        EXPECT_EQ(OVK_Client_GetImportReport(&report, lines, &count), c.report);
        EXPECT_EQ(report.imported, c.imported);
        EXPECT_EQ(report.failed, c.failed);
        EXPECT_EQ(report.listed, c.listed);
        QStringList told;
        for (int i = 0; i < count; ++i)
            told << QStringLiteral("%1: %2 %3")
                        .arg(lines[i].line)
                        .arg(int(lines[i].outcome))
                        .arg(lines[i].name);
        EXPECT_EQ(told, c.lines);
    }
    ASSERT_TRUE(store.loadDevices());
    for (int id : {41, 42})
        store.removeDevice(id);
}

// Calls formatLine without a store. The declared type picks the form: numbers stand bare, text is
// quoted with its apostrophes doubled, and a BLOB becomes E'' with lower-case hex digits, so the
// bytes 01 ab give E'01ab'. A null BLOB is written as null, but a null INTEGER leaves its place
// empty, the form an import reads back as NULL. The line comes without its line feed.
TEST(DeviceDumpLine, FormatsEachDeclaredTypeAsTheDumpDoes)
{
    const QString line = CDeviceDump::formatLine(
        "T", {"A", "B", "C", "D", "E"}, {"INTEGER", "VARCHAR(64)", "BLOB", "BLOB", "INTEGER"},
        {7, "it's", QByteArray("\x01\xab", 2), QVariant(QMetaType::fromType<QByteArray>()),
         QVariant(QMetaType::fromType<qlonglong>())});
    EXPECT_EQ(line, "insert into T(A,B,C,D,E) values(7,'it''s',E'01ab',null,);");
}
