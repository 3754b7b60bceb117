/*
 * Tests the device and group lists through the exported calls and through CDataCenter directly. An
 * add or edit checks its input, stores the record, and may queue a login; the fixture's m_queue
 * notes that login as "now", "later" or "relogin" with the device ID, and the callback rows show
 * what the program was told. Where a test needs a state that a login would produce, it writes it
 * with changeDevice, setDeviceLoginState or updateLanDevice. The removal tests also replace the
 * closeDevice hook, because removing a logged-in device has to wait for its logout.
 */
#include "cshareddevice.h"
#include "cwndstate.h"
#include "datacenterfixture.h"
#include "timingguard.h"
#include "waitfor.h"

#include <atomic>
#include <cstring>
#include <thread>

namespace {

using Calls = std::vector<std::pair<std::string, int>>;

class DataCenterTest : public DataCenterFixture
{
protected:
    CDataCenter* center() { return CDataCenter::instance(); }

    // Fixes the port, user, password and vendor, so that a test names only what it varies. The
    // result is the new ID, or an error code.
    int addByIp(const char* address, const char* name, int group = 0)
    {
        return OVK_Client_AddDeviceByIP(address, 34567, "admin", "pw", OVK_VENDOR_NATIVE, name,
                                        group);
    }

    // Returns a copy, so changing it does not touch the list until it is passed to an edit. An
    // unknown ID fails the test but does not stop it.
    OVK_DeviceInfo device(int id)
    {
        OVK_DeviceInfo out;
        EXPECT_EQ(OVK_Client_GetDeviceInfo(id, &out), OVK_SUCCESS);
        return out;
    }
};

// Makes an answer as the LAN search would deliver it. Each copy stops one byte before the end of
// its field, so a long text cannot overwrite the last byte.
OVK_LanDeviceInfo lanAnswer(const char* serial, const char* mac, const char* ip, int port)
{
    OVK_LanDeviceInfo lan;
    std::strncpy(lan.SerialNO, serial, sizeof lan.SerialNO - 1);
    std::strncpy(lan.MAC, mac, sizeof lan.MAC - 1);
    std::strncpy(lan.IP, ip, sizeof lan.IP - 1);
    lan.Port = port;
    return lan;
}

} // namespace

TEST_F(DataCenterTest, AddByAddressFillsTheRecordAndQueuesByReachability)
{
    struct Case
    {
        const char* address;
        const char* name;
        const char* user;
        const char* password;
        const char* storedName;
        const char* storedUser;
        bool answers;
    } cases[] = {
        {"127.0.0.1", "Door", "op", "pw", "Door", "op", true},
        {"10.0.0.9", nullptr, nullptr, nullptr, "10.0.0.9", "admin", false},
        {"10.0.0.10", "", "op", "pw", "", "op", false},
    };
    answers("127.0.0.1");
    for (const Case& c : cases) {
        // Clearing the queue for each case lets the last check compare the whole list of calls
        // with one entry.
        m_queue.clear();
        const int id = OVK_Client_AddDeviceByIP(c.address, 8000, c.user, c.password,
                                                OVK_VENDOR_ONVIF, c.name, 0);
        ASSERT_GT(id, 0) << c.address;
        const OVK_DeviceInfo d = device(id);
        // A null name becomes the address and a null user becomes "admin", but an empty name is a
        // given value and stays empty.
        EXPECT_STREQ(d.Name, c.storedName);
        EXPECT_STREQ(d.Address, c.address);
        EXPECT_STREQ(d.UserName, c.storedUser);
        EXPECT_STREQ(d.Password, c.password ? c.password : "");
        EXPECT_EQ(d.Port, 8000);
        EXPECT_EQ(d.Vendor, OVK_VENDOR_ONVIF);
        EXPECT_EQ(d.LoginType, OVK_LOGIN_BY_ADDRESS);
        EXPECT_EQ(m_queue.calls(), (Calls{{c.answers ? "now" : "later", id}})) << c.address;
    }
}

TEST_F(DataCenterTest, AddRefusesTakenNamesAndUnknownGroupsWithoutStoring)
{
    ASSERT_GT(addByIp("10.0.0.1", "Door"), 0);
    // The name check covers the whole list, so another address does not help. Group 7 was never
    // made, and neither refusal may leave a record behind.
    EXPECT_EQ(addByIp("10.0.0.2", "Door"), OVK_ERR_NAME_USED);
    EXPECT_EQ(addByIp("10.0.0.3", "Gate", 7), OVK_ERR_GROUP_NOT_EXIST);
    EXPECT_EQ(center()->deviceCount(), 1);
}

// A record of a vendor, device type or login type the library does not speak would be listed and
// never connect: every road in refuses it with its own answer and stores nothing, also an edit of
// a record listed so before.
TEST_F(DataCenterTest, EveryRoadInRefusesAKindTheLibraryDoesNotSpeak)
{
    EXPECT_EQ(OVK_Client_GetVendorCap(),
              (1 << OVK_VENDOR_NATIVE) | (1 << OVK_VENDOR_ONVIF) | (1 << OVK_VENDOR_DAHUA));
    // The native, ONVIF and Dahua vendors make up the capability mask above. These three values
    // lie outside it, and both ways of adding have to refuse them.
    for (int vendor : {9, int(OVK_VENDOR_HK), -1}) {
        SCOPED_TRACE(vendor);
        EXPECT_EQ(OVK_Client_AddDeviceByIP("10.0.0.1", 34567, "admin", "", vendor, "Nine", 0),
                  OVK_ERR_UNKNOWN_KIND);
        EXPECT_EQ(OVK_Client_AddDeviceByID("S1_M1", "admin", "", vendor, "Nine", 0),
                  OVK_ERR_UNKNOWN_KIND);
    }
    EXPECT_EQ(center()->deviceCount(), 0);
    EXPECT_TRUE(m_queue.calls().empty());

    const int door = addByIp("10.0.0.1", "Door");
    ASSERT_GT(door, 0);
    const size_t edits = rowsOf(OVK_MSG_DEVICE, 1).size();
    OVK_DeviceInfo edited = device(door);
    std::strcpy(edited.Name, "Door renamed");
    // The new name is valid, so if it were stored the edit would have been applied in part before
    // the login type was refused.
    edited.LoginType = 5;
    EXPECT_EQ(OVK_Client_EditDevice(door, &edited), OVK_ERR_UNKNOWN_KIND);
    // changeDevice writes the record without the checks of an edit, which is how the test gets an
    // unsupported vendor into the list. The edit below carries a good vendor and login type, so
    // the refusal comes from the stored record.
    center()->changeDevice(door, [](OVK_DeviceInfo& d) { d.Vendor = 9; });
    edited.LoginType = OVK_LOGIN_BY_ADDRESS;
    EXPECT_EQ(OVK_Client_EditDevice(door, &edited), OVK_ERR_UNKNOWN_KIND);
    const OVK_DeviceInfo d = device(door);
    EXPECT_STREQ(d.Name, "Door");
    EXPECT_EQ(d.LoginType, OVK_LOGIN_BY_ADDRESS);
    EXPECT_EQ(rowsOf(OVK_MSG_DEVICE, 1).size(), edits);
}

TEST_F(DataCenterTest, BothAddsStopAtOneThousandDevices)
{
    // Filling the list through the manager avoids a login request for each device. Both exported
    // adds then have to stop at the limit, with no new record and no queued login.
    CDeviceInfoManager& store = CDeviceInfoManager::instance();
    for (int i = 0; i < CDataCenter::kMaxDevices; ++i) {
        OVK_DeviceInfo d;
        std::snprintf(d.Name, sizeof d.Name, "cam%d", i);
        ASSERT_TRUE(store.addDevice(&d));
    }
    m_queue.clear();
    EXPECT_EQ(addByIp("10.0.0.1", "one more"), OVK_SUCCESS_AFTER_RESTART);
    EXPECT_EQ(OVK_Client_AddDeviceByID("S1_M1", "admin", "", 0, "x", 0), OVK_SUCCESS_AFTER_RESTART);
    EXPECT_EQ(center()->deviceCount(), CDataCenter::kMaxDevices);
    EXPECT_TRUE(m_queue.calls().empty());
}

TEST_F(DataCenterTest, AddByKeyWithoutLanAnswerLogsInByCloudSerial)
{
    // A key needs the underscore and a serial in front of it, so "S1" and "_M1" are both invalid.
    EXPECT_EQ(OVK_Client_AddDeviceByID("S1", "admin", "", 0, nullptr, 0), OVK_ERR_INVALID_ARG);
    EXPECT_EQ(OVK_Client_AddDeviceByID("_M1", "admin", "", 0, nullptr, 0), OVK_ERR_INVALID_ARG);
    const int id = OVK_Client_AddDeviceByID("S1_M1", nullptr, "pw", OVK_VENDOR_DAHUA, nullptr, 0);
    ASSERT_GT(id, 0);
    const OVK_DeviceInfo d = device(id);
    // The serial serves as the name when none is given. Without a LAN answer the address and MAC
    // stay empty, and the login is queued for later.
    EXPECT_STREQ(d.Name, "S1");
    EXPECT_STREQ(d.CloudID, "S1");
    EXPECT_STREQ(d.Address, "");
    EXPECT_STREQ(d.MAC, "");
    EXPECT_STREQ(d.UserName, "admin");
    EXPECT_EQ(d.LoginType, OVK_LOGIN_BY_CLOUD_ID);
    EXPECT_EQ(d.Vendor, OVK_VENDOR_DAHUA);
    EXPECT_EQ(m_queue.calls(), (Calls{{"later", id}}));
}

TEST_F(DataCenterTest, AddByKeyTakesAddressAndPortFromTheLanAnswer)
{
    OVK_LanDeviceInfo lan = lanAnswer("SN7", "0011AABBCCDD", "127.0.0.5", 34600);
    // The answer must be known before the add, because the add looks it up by key to get the
    // address, port and MAC.
    center()->updateLanDevice(CDataCenter::lanKeyOf(lan), lan);
    answers("127.0.0.5");
    const int id = OVK_Client_AddDeviceByID("SN7_0011AABBCCDD", "admin", "", 0, "Hall", 0);
    ASSERT_GT(id, 0);
    const OVK_DeviceInfo d = device(id);
    EXPECT_STREQ(d.Address, "127.0.0.5");
    EXPECT_EQ(d.Port, 34600);
    EXPECT_STREQ(d.MAC, "0011AABBCCDD");
    EXPECT_EQ(d.LoginType, OVK_LOGIN_AUTO);
    EXPECT_EQ(m_queue.calls(), (Calls{{"now", id}}));
    OVK_DeviceInfo byKey;
    EXPECT_EQ(OVK_Client_GetDeviceByID("SN7_0011AABBCCDD", &byKey), OVK_SUCCESS);
    EXPECT_EQ(byKey.ID, id);
    // The last digit of the MAC differs, so the serial alone does not find the device.
    EXPECT_EQ(OVK_Client_GetDeviceByID("SN7_0011AABBCCDE", &byKey), OVK_NOTHING);
}

TEST_F(DataCenterTest, LanKeysFollowTheAnswersVendor)
{
    struct Case
    {
        int vendor;
        const char* key;
    } cases[] = {{OVK_VENDOR_NATIVE, "SN_MAC"},
                 {OVK_VENDOR_ONVIF, "SN_SN"},
                 {OVK_VENDOR_DAHUA, "MAC_MAC"},
                 {OVK_VENDOR_JC, "SN_SN"},
                 {OVK_VENDOR_ICATCH, ""}};
    // The vendor decides which parts of the answer form the key: serial and MAC, the serial twice,
    // or the MAC twice. One vendor of the table gets an empty key.
    for (const Case& c : cases) {
        OVK_LanDeviceInfo lan = lanAnswer("SN", "MAC", "1.2.3.4", 1);
        lan.Vendor = c.vendor;
        EXPECT_EQ(CDataCenter::lanKeyOf(lan), QByteArray(c.key)) << c.vendor;
    }
}

TEST_F(DataCenterTest, AllZeroSerialFindsTheAnswerByMacAlone)
{
    const OVK_LanDeviceInfo lan = lanAnswer("X1", "0011AABBCCDD", "192.168.1.30", 34567);
    center()->updateLanDevice("X1_0011AABBCCDD", lan);
    OVK_LanDeviceInfo found;
    // The search returns 1 when an answer is found, 0 when none fits and -1 when there is no place
    // to copy it to.
    EXPECT_EQ(center()->findLanDevice("000000000000_0011AABBCCDD", &found), 1);
    EXPECT_STREQ(found.IP, "192.168.1.30");
    EXPECT_EQ(center()->findLanDevice("000000000000_0011AABBCCEE", &found), 0);
    EXPECT_EQ(center()->findLanDevice("X1_0011AABBCCDD", nullptr), -1);
    // The answer passed in is itself in the list, so a single device on an address counts as 1.
    EXPECT_EQ(center()->countLanDevicesWithIp(lan), 1);
}

TEST_F(DataCenterTest, LanAnswerMovesItsDeviceWithoutRelogin)
{
    const int id = addByIp("10.0.0.4", nullptr);
    ASSERT_GT(id, 0);
    // The serial and MAC tie the record to the coming answer; a device added by address was given
    // neither.
    center()->changeDevice(id, [](OVK_DeviceInfo& d) {
        std::strcpy(d.CloudID, "SN9");
        std::strcpy(d.MAC, "0011AABBCC99");
    });
    m_queue.clear();
    answers("127.0.0.9");
    center()->updateLanDevice("SN9_0011AABBCC99",
                              lanAnswer("SN9", "0011AABBCC99", "127.0.0.9", 34999));
    const OVK_DeviceInfo d = device(id);
    EXPECT_STREQ(d.Address, "127.0.0.9");
    EXPECT_STREQ(d.Name, "127.0.0.9");
    EXPECT_EQ(d.Port, 34999);
    EXPECT_EQ(m_queue.calls(), (Calls{{"now", id}}));
    EXPECT_EQ(rowsOf(OVK_MSG_DEVICE, 1).size(), 1u);

    // A logged-in device is moved but not queued again.
    m_queue.clear();
    // State 2 stands for a device that is logged in here. Its address still changes, but a second
    // login must not be queued.
    center()->setDeviceLoginState(id, 2);
    center()->updateLanDevice("SN9_0011AABBCC99",
                              lanAnswer("SN9", "0011AABBCC99", "127.0.0.10", 34999));
    EXPECT_STREQ(device(id).Address, "127.0.0.10");
    EXPECT_TRUE(m_queue.calls().empty());
}

TEST_F(DataCenterTest, NewDeviceReservesTheFirstFreePreviewWindow)
{
    CClientContext& context = CClientContext::instance();
    // Windows 0 to 3 are made busy, so window 4 is the first free one.
    for (int w = 0; w < 4; ++w)
        context.previewWindow(w)->setPlayState(1);
    const int id = addByIp("10.0.0.1", "Door");
    ASSERT_GT(id, 0);
    const CWndState* window = context.previewWindow(4);
    EXPECT_EQ(window->deviceId(), id);
    EXPECT_EQ(window->channel(), 0);
    EXPECT_EQ(window->stream(), 1);
    EXPECT_EQ(window->opening(), 1);
    EXPECT_TRUE(window->reserved());
    // Only one window is reserved for the new device, so the next one stays without a device.
    EXPECT_EQ(context.previewWindow(5)->deviceId(), 0);
}

TEST_F(DataCenterTest, EditRelogsOnlyWhenWhatTheLoginUsesChanged)
{
    struct Case
    {
        const char* what;
        void (*change)(OVK_DeviceInfo&);
        bool relogin;
    } cases[] = {
        {"name", [](OVK_DeviceInfo& d) { std::strcpy(d.Name, "Renamed"); }, false},
        {"group", [](OVK_DeviceInfo& d) { d.GroupID = 0; }, false},
        {"port", [](OVK_DeviceInfo& d) { d.Port = 9000; }, true},
        {"password", [](OVK_DeviceInfo& d) { std::strcpy(d.Password, "new"); }, true},
        {"address", [](OVK_DeviceInfo& d) { std::strcpy(d.Address, "10.9.9.9"); }, true},
        {"login type", [](OVK_DeviceInfo& d) { d.LoginType = OVK_LOGIN_BY_CLOUD_ID; }, true},
    };
    const int id = addByIp("10.0.0.1", "Door");
    // The changes add up, since each case starts from the record the last one left. Each edit is
    // reported once, also when the group is set to the 0 it already had, but a new login follows
    // only for fields that the login uses.
    for (const Case& c : cases) {
        m_queue.clear();
        const size_t edits = rowsOf(OVK_MSG_DEVICE, 1).size();
        OVK_DeviceInfo d = device(id);
        c.change(d);
        EXPECT_EQ(OVK_Client_EditDevice(id, &d), OVK_SUCCESS);
        EXPECT_EQ(rowsOf(OVK_MSG_DEVICE, 1).size(), edits + 1) << c.what;
        EXPECT_EQ(rowsOf(OVK_MSG_DEVICE, 1).back().a3, id);
        EXPECT_EQ(m_queue.calls(), (c.relogin ? Calls{{"relogin", id}} : Calls{})) << c.what;
    }
}

TEST_F(DataCenterTest, EditKeepsRuntimeFieldsAndRefusesTakenNames)
{
    const int door = addByIp("10.0.0.1", "Door");
    const int gate = addByIp("10.0.0.2", "Gate");
    // Sets what a login would have found out, so the edit below has runtime values to lose.
    center()->changeDevice(door, [](OVK_DeviceInfo& d) {
        d.AnalogChan = 8;
        d.loginHandle = 77;
    });
    OVK_DeviceInfo edited = device(door);
    // The caller's copy tries to change the channel count, the handle and the vendor. None of them
    // is taken over; the user name is.
    edited.AnalogChan = 1;
    edited.loginHandle = 0;
    edited.Vendor = OVK_VENDOR_DAHUA;
    std::strcpy(edited.UserName, "viewer");
    EXPECT_EQ(OVK_Client_EditDevice(door, &edited), OVK_SUCCESS);
    OVK_DeviceInfo d = device(door);
    EXPECT_STREQ(d.UserName, "viewer");
    EXPECT_EQ(d.AnalogChan, 8);
    EXPECT_EQ(d.loginHandle, 77);
    EXPECT_EQ(d.Vendor, OVK_VENDOR_NATIVE);

    const size_t edits = rowsOf(OVK_MSG_DEVICE, 1).size();
    // Unlike an add, an edit to a taken name answers success, but it changes nothing and sends no
    // callback row.
    std::strcpy(edited.Name, "Gate");
    EXPECT_EQ(OVK_Client_EditDevice(door, &edited), OVK_SUCCESS);
    EXPECT_STREQ(device(door).Name, "Door");
    EXPECT_EQ(rowsOf(OVK_MSG_DEVICE, 1).size(), edits);
    EXPECT_EQ(OVK_Client_EditDevice(999, &edited), OVK_NOTHING);
    EXPECT_EQ(OVK_Client_EditDevice(door, nullptr), OVK_ERR_INVALID_ARG);
    EXPECT_GT(gate, 0);
}

TEST_F(DataCenterTest, EditFromAnOlderCopyKeepsTheHandleALoginStoredMeanwhile)
{
    const int door = addByIp("10.0.0.1", "Door");
    // The copy is taken before the login stores its handle, so writing it back whole would wipe
    // handle 41 along with the status and connection mode.
    OVK_DeviceInfo edited = device(door);
    center()->changeDevice(door, [](OVK_DeviceInfo& d) {
        d.loginHandle = 41;
        d.loginStatus = 1;
        d.connMode = 2;
    });
    std::strcpy(edited.Address, "10.0.0.9");
    ASSERT_EQ(center()->editDevice(door, edited, false), 0);
    const OVK_DeviceInfo d = device(door);
    EXPECT_STREQ(d.Address, "10.0.0.9");
    EXPECT_EQ(d.loginHandle, 41);
    EXPECT_EQ(d.loginStatus, 1);
    EXPECT_EQ(d.connMode, 2);
}

TEST_F(DataCenterTest, RemovalDropsOnlyItsOwnChannelEntries)
{
    const int first = addByIp("10.0.0.1", "a");
    ASSERT_EQ(first, 1);
    // The IDs 2 to 12 are needed because 10 and 12 start with the digit of device 1. A removal
    // that compared only the start of a key would drop their entries too.
    for (int i = 2; i <= 12; ++i)
        ASSERT_GT(addByIp(qPrintable(QStringLiteral("10.0.0.%1").arg(i)),
                          qPrintable(QStringLiteral("d%1").arg(i))),
                  0);
    const QString keys[] = {CDataCenter::channelKey(1, 0), CDataCenter::channelKey(1, 3),
                            CDataCenter::channelKey(12, 0), CDataCenter::channelKey(10, 1)};
    for (const QString& key : keys) {
        // All four keys get both a stream and a recording entry, so a missing entry after the
        // removal can only come from the removal.
        center()->setChannelStream(key, 1, 0);
        center()->setChannelRecording(key, true);
    }
    center()->setDeviceLoginState(1, 1);
    EXPECT_EQ(OVK_Client_RemoveDevice(1), OVK_SUCCESS);
    EXPECT_EQ(OVK_Client_RemoveDevice(1), OVK_NOTHING);
    // Null may be passed for the two results when only the presence of an entry matters.
    EXPECT_FALSE(center()->getChannelStream(keys[0], nullptr, nullptr));
    EXPECT_FALSE(center()->getChannelStream(keys[1], nullptr, nullptr));
    EXPECT_FALSE(center()->isChannelRecording(keys[1]));
    EXPECT_TRUE(center()->getChannelStream(keys[2], nullptr, nullptr));
    EXPECT_TRUE(center()->isChannelRecording(keys[3]));
    EXPECT_EQ(center()->deviceLoginState(1), 0);
    OVK_DeviceInfo gone;
    EXPECT_EQ(OVK_Client_GetDeviceInfo(1, &gone), OVK_ERR_NOT_EXIST);
}

TEST_F(DataCenterTest, DeviceStreamsOfOneDeviceAreSetTogether)
{
    center()->setChannelStream(CDataCenter::channelKey(3, 0), 1, 0);
    center()->setChannelStream(CDataCenter::channelKey(3, 2), 1, 1);
    center()->setChannelStream(CDataCenter::channelKey(31, 0), 1, 1);
    // Sets each channel known for device 3 at once. Device 31 begins with the same digit and must
    // keep its stream.
    center()->setDeviceStreams(3, 0, 0);
    int open = -1, stream = -1;
    ASSERT_TRUE(center()->getChannelStream(CDataCenter::channelKey(3, 2), &open, &stream));
    EXPECT_EQ(open, 0);
    EXPECT_EQ(stream, 0);
    ASSERT_TRUE(center()->getChannelStream(CDataCenter::channelKey(31, 0), &open, &stream));
    EXPECT_EQ(open, 1);
}

// Removal of a logged-in device waits for that device's own logout.
class RemovalWaitTest : public DataCenterTest
{
protected:
    void SetUp() override
    {
        DataCenterTest::SetUp();
        // The wait is short because some of these tests run it to its end. A handle other than 0
        // marks a device as logged in, which is what makes the removal wait.
        CTiming::instance().removeLogoutMs = 300;
        m_door = addByIp("10.0.0.1", "Door");
        m_gate = addByIp("10.0.0.2", "Gate");
        center()->changeDevice(m_door, [](OVK_DeviceInfo& d) { d.loginHandle = 5; });
        center()->changeDevice(m_gate, [](OVK_DeviceInfo& d) { d.loginHandle = 6; });
    }
    void TearDown() override
    {
        // The logout thread works on the data center, so it is joined before the base fixture
        // takes that down. Destroying a std::thread that is still joinable would also end the
        // program.
        if (m_logout.joinable())
            m_logout.join();
        DataCenterTest::TearDown();
    }

    // As the login module logs a device out: the handle leaves the record, then a removal that
    // waits is told.
    static void logOut(int id)
    {
        // The handle is cleared before the signal, so a removal woken by logoutDone finds the
        // device already logged out.
        CDataCenter::instance()->changeDevice(id, [](OVK_DeviceInfo& d) { d.loginHandle = 0; });
        CDataCenter::instance()->logoutDone(id);
    }

    // The video side answers a close by having this device logged out on another thread.
    void logoutOnClose(int loggedOut)
    {
        // The hook keeps the device it was asked to close and may log out another one. It can
        // serve one close per test, since assigning to a std::thread that is still joinable ends
        // the program.
        CFrameParts::instance().closeDevice = [this, loggedOut](int asked) {
            m_asked = asked;
            m_logout = std::thread([loggedOut] { logOut(loggedOut); });
        };
    }

    int m_door = 0;
    int m_gate = 0;
    // Atomic because the hook writes it and the test reads it, and the hook need not run on the
    // test's thread.
    std::atomic<int> m_asked{0};
    std::thread m_logout;
};

TEST_F(RemovalWaitTest, GoesOnOnceItsDeviceIsLoggedOut)
{
    // The logout comes from a thread of its own: long enough for it on a busy machine.
    CTiming::instance().removeLogoutMs = 20000;
    // The longer time replaces the 300 ms of SetUp. It is only an upper limit, as the removal goes
    // on as soon as the logout is reported.
    logoutOnClose(m_door);
    EXPECT_EQ(OVK_Client_RemoveDevice(m_door), OVK_SUCCESS);
    EXPECT_EQ(m_asked, m_door);
    EXPECT_FALSE(center()->findDevice(m_door));
}

TEST_F(RemovalWaitTest, AnotherDevicesLogoutDoesNotCount)
{
    // The door is asked to close but the gate is logged out. The door keeps its handle 5, so the
    // removal gives up after 300 ms and the record stays.
    logoutOnClose(m_gate);
    EXPECT_EQ(OVK_Client_RemoveDevice(m_door), OVK_NOTHING);
    EXPECT_TRUE(center()->findDevice(m_door));
}

TEST_F(RemovalWaitTest, AnEarlierLogoutDoesNotCount)
{
    CFrameParts::instance().closeDevice = [](int) {};
    // The signal comes before the removal starts and the hook does nothing. A signal that was
    // remembered would let the record go while its handle is still set.
    center()->logoutDone(m_door);
    EXPECT_EQ(OVK_Client_RemoveDevice(m_door), OVK_NOTHING);
    EXPECT_TRUE(center()->findDevice(m_door));
}

TEST_F(RemovalWaitTest, ALoginEndingAfterTheLogoutIsLoggedOutBeforeTheRecordGoes)
{
    std::vector<int> closedWithHandle;
    // The hook notes the handle at each close and logs out before it returns, so the removal has
    // to accept a signal that arrives before it begins to wait.
    CFrameParts::instance().closeDevice = [&](int id) {
        closedWithHandle.push_back(device(id).loginHandle);
        logOut(id);
        // A login that was under way ends right after the first logout.
        if (closedWithHandle.size() == 1)
            center()->changeDevice(id, [](OVK_DeviceInfo& d) { d.loginHandle = 9; });
    };
    EXPECT_EQ(OVK_Client_RemoveDevice(m_door), OVK_SUCCESS);
    // The first close sees handle 5. The late login then stores 9, so the removal has to close a
    // second time before it drops the record.
    EXPECT_EQ(closedWithHandle, (std::vector<int>{5, 9}));
    EXPECT_FALSE(center()->findDevice(m_door));
}

TEST_F(RemovalWaitTest, RemoveAllWalksEveryDevice)
{
    CFrameParts::instance().closeDevice = [](int id) { logOut(id); };
    // The third device has no login, so the walk meets devices that need a logout and one that
    // does not.
    addByIp("10.0.0.3", "Yard");
    EXPECT_EQ(OVK_Client_RemoveAllDevice(), OVK_SUCCESS);
    EXPECT_EQ(center()->deviceCount(), 0);
}

TEST_F(DataCenterTest, RemovedRecordLivesUntilItsLoginLetsGo)
{
    const int id = addByIp("10.0.0.1", "Door");
    // This is the list's own record and not a copy, so the extra reference is what keeps it
    // readable after the removal.
    OVK_DeviceInfo* held = CDeviceInfoManager::instance().findDevice(id);
    CSharedDevice::addRef(held);
    EXPECT_EQ(OVK_Client_RemoveDevice(id), OVK_SUCCESS);
    EXPECT_STREQ(held->Name, "Door");
    EXPECT_EQ(held->removed, 1);
    // Gives the reference back; held must not be used after this.
    CSharedDevice::release(held);
}

TEST_F(DataCenterTest, RemoveByKeyNeedsBothParts)
{
    const int id = OVK_Client_AddDeviceByID("S1_M1", "admin", "", 0, nullptr, 0);
    ASSERT_GT(id, 0);
    // The first key has no MAC part and the second has the right serial with another MAC. Neither
    // may remove the device.
    EXPECT_EQ(OVK_Client_RemoveDeviceByID("S1"), OVK_NOTHING);
    EXPECT_EQ(OVK_Client_RemoveDeviceByID("S1_M2"), OVK_NOTHING);
}

TEST_F(DataCenterTest, GroupRecordsHandedOutAreTheCallersCopies)
{
    const int yard = OVK_Client_AddGroup("Yard");
    ASSERT_GT(yard, 0);
    // The three results are taken before the group is removed and the list reloaded, so a pointer
    // into the list would no longer be good when the names are compared.
    const auto found = center()->findGroup(yard);
    const auto first = center()->firstGroup();
    const auto next = center()->nextGroup();
    ASSERT_TRUE(found && first && next);
    EXPECT_EQ(OVK_Client_RemoveGroup(yard), OVK_SUCCESS);
    // A reload replaces every record of the list, the default group's too.
    ASSERT_TRUE(CDeviceInfoManager::instance().loadGroups());
    EXPECT_STREQ(found->Name, "Yard");
    EXPECT_EQ(first->ID, 0);
    EXPECT_STREQ(first->Name, CDeviceInfoManager::kDefaultGroup);
    // The walk begins with the default group, whose ID is 0, and then reaches the new one.
    EXPECT_EQ(next->ID, yard);
    EXPECT_STREQ(next->Name, "Yard");
}

TEST_F(DataCenterTest, GroupExportsReadWhileGroupsComeAndGo)
{
    // The counters are atomic because the reader thread and the test thread both use them.
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::atomic<int> reads{0};
    // A record read whole has one of the names a group of the test was given.
    const auto check = [&](const OVK_DeviceGroupInfo& g) {
        ++reads;
        const std::string name = g.Name;
        if (name != CDeviceInfoManager::kDefaultGroup && name.rfind("g", 0) != 0)
            ++torn;
    };
    std::thread reader([&] {
        OVK_DeviceGroupInfo list[8];
        while (!done) {
            // The call overwrites count with the number of groups it copied, so the capacity is
            // set again in each round.
            int count = 8;
            const int listed = OVK_Client_GetGroupList(list, &count);
            for (int i = 0; i < listed; ++i) {
                check(list[i]);
                OVK_DeviceGroupInfo one;
                // The group may be removed between the two calls, so a failed lookup is normal
                // here and is passed over.
                if (OVK_Client_GetGroupInfo(list[i].ID, &one) == OVK_SUCCESS)
                    check(one);
            }
        }
    });
    // No assertion leaves the loop early: the reader must be joined.
    for (int i = 0; i < 200; ++i) {
        const int id = OVK_Client_AddGroup(qPrintable(QStringLiteral("g%1").arg(i)));
        EXPECT_GT(id, 0);
        // Each fourth round reloads the list while the new group is in it, so the reader also
        // meets records being replaced.
        if (i % 4 == 3) {
            EXPECT_TRUE(CDeviceInfoManager::instance().loadGroups());
        }
        EXPECT_EQ(OVK_Client_RemoveGroup(id), OVK_SUCCESS);
    }
    done = true;
    reader.join();
    // Without at least one read the check for torn records would pass and prove nothing.
    EXPECT_GT(reads, 0);
    EXPECT_EQ(torn, 0);
}

TEST_F(DataCenterTest, ListsCopyUpToTheCapacity)
{
    OVK_DeviceGroupInfo groups[4];
    // count is the capacity going in and the number copied coming out, so 0 is refused and not
    // answered with an empty list.
    int count = 0;
    EXPECT_EQ(OVK_Client_GetGroupList(groups, &count), OVK_ERR_INVALID_ARG);
    EXPECT_EQ(count, 0);
    const int yard = OVK_Client_AddGroup("Yard");
    ASSERT_GT(yard, 0);
    EXPECT_EQ(OVK_Client_AddGroup("Yard"), -1);
    count = 4;
    // The default group counts too, so one added group makes two entries and "Yard" is the second.
    EXPECT_EQ(OVK_Client_GetGroupList(groups, &count), 2);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(groups[0].ID, 0);
    EXPECT_STREQ(groups[1].Name, "Yard");

    // The five devices share one address, which is allowed as long as their names differ.
    for (int i = 0; i < 5; ++i)
        addByIp("10.0.0.1", qPrintable(QStringLiteral("y%1").arg(i)), yard);
    addByIp("10.0.0.1", "elsewhere", 0);
    OVK_DeviceInfo devices[8];
    // Five devices match but there is room for two, so two are copied. With room for eight all
    // five come, without the one in group 0.
    count = 2;
    EXPECT_EQ(OVK_Client_GetLocalDeviceList(yard, devices, &count), 2);
    EXPECT_EQ(count, 2);
    count = 8;
    EXPECT_EQ(OVK_Client_GetLocalDeviceList(yard, devices, &count), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(devices[i].GroupID, yard);

    OVK_DeviceGroupInfo info;
    EXPECT_EQ(OVK_Client_GetGroupInfo(yard, &info), OVK_SUCCESS);
    EXPECT_STREQ(info.Name, "Yard");
    EXPECT_EQ(OVK_Client_RemoveGroup(yard), OVK_SUCCESS);
    EXPECT_EQ(OVK_Client_GetGroupInfo(yard, &info), OVK_NOTHING);
    EXPECT_EQ(OVK_Client_RemoveGroup(yard), OVK_NOTHING);
}

TEST_F(DataCenterTest, FirstAndNextWalkTheWholeList)
{
    for (const char* name : {"a", "b", "c"})
        addByIp("10.0.0.1", name);
    OVK_DeviceInfo d;
    std::vector<std::string> names;
    // The first call starts the walk and the next call continues it; the list keeps the order of
    // the adds.
    for (int r = OVK_Client_GetFirstDevice(&d, 0); r == OVK_SUCCESS;
         r = OVK_Client_GetNextDevice(&d, 0))
        names.push_back(d.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));
    // Asking again past the end still gives OVK_NOTHING and does not start over.
    EXPECT_EQ(OVK_Client_GetNextDevice(&d, 0), OVK_NOTHING);
}

TEST_F(DataCenterTest, LoginChangesAreWrittenBackOnNotification)
{
    const int id = addByIp("10.0.0.1", "Door");
    center()->changeDevice(id, [](OVK_DeviceInfo& d) { d.AnalogChan = 16; });
    // The message is built by hand and given straight to the hook, with the device ID in its
    // argument slot, so no login has to run.
    ProcessMessage changed;
    changed.kind = MSG_NOTIFY;
    changed.code = 8;
    changed.args[kArgDevice] = id;
    CFrameParts::instance().dataCenterNotify(changed);
    // What a new run of the program reads from the file.
    CDeviceInfoManager::instance().loadDevices();
    // The reload fills the list from the file, so the 16 must have been saved before it.
    EXPECT_EQ(device(id).AnalogChan, 16);
}
