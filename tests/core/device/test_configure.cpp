// The configuration module's PTZ commands, LAN search, address change and raw configuration,
// through the library's exports and the module's requests.
#include "cconfiguremdl.h"
#include "configurefixture.h"
#include "messagecodes.h"
#include "onvifclient.h"
#include "onvifdevicesim.h"
#include "ptzlog.h"

#include <map>
#include <string>

namespace {

// ---- PTZ ------------------------------------------------------------------------------------

TEST_F(ConfigureTest, PtzCommandsReachTheDeviceInTheirForms)
{
    // The id in m_ids[0] belongs to the emulated device with index 0, so requests are posted by id
    // while the simulator's log is read by index.
    const int device = m_ids[0];
    postPtz(Msg::Configure::kPtz, device, 1, 3, 6, 0);       // move at speed 6
    postPtz(Msg::Configure::kPtz, device, 1, 3, 6, 1);       // and stop
    // The 4 posted here doesn't come back as p0: the third expected row has p0 0, whereas the two
    // kPtz rows carry their 6 through.
    postPtz(Msg::Configure::kPtzValue, device, 2, 11, 4, 0); // a command with a value
    postPtz(Msg::Configure::kPtzLogin, device, 0, 28, 0, 0);
    // Posting only queues the requests, so the log can be compared only once all four commands
    // have arrived.
    ASSERT_TRUE(waitFor([&] { return m_sim->ptzLog().ptzCommands(0).size() == 4; }));
    const auto seen = m_sim->ptzLog().ptzCommands(0);
    struct Expected
    {
        DevSimPtzCommand::Form form;
        int channel, command, p0, flag;
    };
    // The rows stand in posting order, since the loop below compares by index. kPtz and kPtzValue
    // arrive in the Basic form, kPtzLogin in the Extended one. The second row differs from the
    // first only in its flag, 1 for the stop.
    const Expected expected[] = {{DevSimPtzCommand::Basic, 1, 3, 6, 0},
                                 {DevSimPtzCommand::Basic, 1, 3, 6, 1},
                                 {DevSimPtzCommand::Basic, 2, 11, 0, 0},
                                 {DevSimPtzCommand::Extended, 0, 28, 0, 0}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(seen[i].form, expected[i].form) << i;
        EXPECT_EQ(seen[i].channel, expected[i].channel) << i;
        EXPECT_EQ(seen[i].command, expected[i].command) << i;
        EXPECT_EQ(seen[i].p0, expected[i].p0) << i;
        EXPECT_EQ(seen[i].flag, expected[i].flag) << i;
    }
    // Only the started move of commands 0-7 is reported, as 3/16.
    ASSERT_TRUE(waitFor([&] { return m_events.count(OVK_MSG_VIDEO, 16) >= 1; }));
    const auto started = m_events.of(OVK_MSG_VIDEO, 16);
    // The wait accepts one or more events and this size check rules out extras: the stop has flag
    // 1, and commands 11 and 28 lie outside 0-7.
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].m.a3, device);
    EXPECT_EQ(started[0].m.a4, 1);
    EXPECT_EQ(started[0].m.a5, 3);
}

TEST_F(ConfigureTest, PtzForADeviceWithoutLoginIsNotSent)
{
    const int absent = addAbsentDevice();
    ASSERT_GT(absent, 0);
    postPtz(Msg::Configure::kPtz, absent, 0, 2, 5, 0);
    postPtz(Msg::Configure::kPtz, 9999, 0, 2, 5, 0); // no such device
    // This command goes last as a marker. Once its 3/16 event arrives, the two requests before it
    // have been dealt with, so their absence can be checked without a fixed delay.
    postPtz(Msg::Configure::kPtz, m_ids[0], 0, 2, 5, 0);
    ASSERT_TRUE(waitFor([&] { return m_events.count(OVK_MSG_VIDEO, 16) == 1; }));
    EXPECT_EQ(m_events.of(OVK_MSG_VIDEO, 16)[0].m.a3, m_ids[0]);
    EXPECT_EQ(m_sim->ptzLog().ptzCommands(0).size(), 1u);
}

TEST_F(ConfigureTest, PtzForALoggedOutDeviceLogsItInFirst)
{
    const int device = m_ids[1];
    // Logging in again opens a session on the device. The count taken here lets the end of the
    // test tell a replaced session from an additional one.
    const int sessionsBefore = m_sim->state(1).sessions;
    OVK_DeviceInfo before;
    ASSERT_EQ(OVK_Client_GetDeviceInfo(device, &before), OVK_SUCCESS);
    // This changes only the library's idea of the login. The record keeps its old handle and the
    // simulator its old session, which is the state the new login has to tidy up.
    CDataCenter::instance()->setDeviceLoginState(device, 0);
    postPtz(Msg::Configure::kPtzLogin, device, 3, 29, 0, 0);
    ASSERT_TRUE(waitFor([&] { return m_sim->ptzLog().ptzCommands(1).size() == 1; }));
    EXPECT_EQ(m_sim->ptzLog().ptzCommands(1)[0].command, 29);
    EXPECT_EQ(m_sim->ptzLog().ptzCommands(1)[0].channel, 3);
    // Logged in again for it; the session the record held before is ended, not left open.
    OVK_DeviceInfo after;
    ASSERT_EQ(OVK_Client_GetDeviceInfo(device, &after), OVK_SUCCESS);
    EXPECT_GT(after.loginHandle, 0);
    EXPECT_NE(after.loginHandle, before.loginHandle);
    // Waited for rather than checked at once, because the command can reach the device before the
    // old session has ended.
    EXPECT_TRUE(waitFor([&] { return m_sim->state(1).sessions == sessionsBefore; }));
    EXPECT_EQ(CDataCenter::instance()->deviceLoginState(device), 2);
}

TEST_F(ConfigureTest, PtzIsNotSentWhenTheLoginFails)
{
    const int device = m_ids[1];
    OVK_DeviceInfo changed;
    ASSERT_EQ(OVK_Client_GetDeviceInfo(device, &changed), OVK_SUCCESS);
    // The password is spoiled before the state is set to 0, so the login that the command triggers
    // already uses the wrong one.
    std::strcpy(changed.Password, "wrong");
    CDataCenter::instance()->editDevice(device, changed, false);
    CDataCenter::instance()->setDeviceLoginState(device, 0);
    postPtz(Msg::Configure::kPtzLogin, device, 0, 28, 0, 0);
    // The login's refusal is reported; the command then stays unsent.
    ASSERT_TRUE(waitFor([&] {
        // The row must match both the id in a3 and the error in a5; a login event of the other
        // device, or one with another result, doesn't end the wait.
        for (const auto& r : m_events.of(OVK_MSG_DEVICE, 3))
            if (r.m.a3 == device && r.m.a5 == OVK_ERR_INVALID_PASSWORD)
                return true;
        return false;
    }));
    // A command for the other device after it shows the module went on without sending.
    postPtz(Msg::Configure::kPtzLogin, m_ids[0], 0, 28, 0, 0);
    ASSERT_TRUE(waitFor([&] { return m_sim->ptzLog().ptzCommands(0).size() == 1; }));
    EXPECT_TRUE(m_sim->ptzLog().ptzCommands(1).empty());
}

// ---- LAN search and address change ----------------------------------------------------------

TEST_F(ConfigureTest, LanSearchFindsEachDeviceOnceInAddressOrder)
{
    OVK_LanDeviceInfo found[12];
    // The count works both ways: on entry it is the room in the array, on return the number of
    // entries written.
    int32_t count = 12;
    EXPECT_EQ(OVK_Client_SearchDevice(found, &count, true, kLanSearchMs), 0);
    ASSERT_EQ(count, 2);
    EXPECT_STREQ(found[0].IP, "10.1.0.19");
    EXPECT_STREQ(found[0].SerialNO, "SN0002");
    EXPECT_STREQ(found[1].IP, "10.1.0.20");
    EXPECT_STREQ(found[1].MAC, "00:11:22:33:44:50");
    OVK_LanDeviceInfo kept;
    // A search also leaves its answers in the data centre, under a key made of the serial number,
    // an underscore and the MAC.
    EXPECT_EQ(CDataCenter::instance()->findLanDevice("SN0001_00:11:22:33:44:50", &kept), 1);
    EXPECT_STREQ(kept.HostName, "cam0");
}

TEST_F(ConfigureTest, LanSearchListsNativeAndOnvifDevicesOnceEach)
{
    devsim::OnvifSimConfig camera;
    camera.rtsp = false;
    camera.name = QStringLiteral("Gate");
    camera.endpoint = QStringLiteral("urn:uuid:aabbccdd-0011-2233-4455-66778899aabb");
    devsim::OnvifDeviceSim onvif(camera);
    ASSERT_TRUE(onvif.start());
    ONVIF_Settings settings;
    // The settings are read first so that only the discovery address and port change and the rest
    // go back as they were.
    ONVIF_GetSettings(&settings);
    std::strcpy(settings.discoveryAddress, "127.0.0.1");
    settings.discoveryPort = onvif.discoveryPort();
    ASSERT_EQ(ONVIF_SetSettings(&settings), 1);
    // A search asks only vendors that have a connector, so without this entry the camera would not
    // be found.
    m_extraConnectors[OVK_VENDOR_ONVIF] = getConnector(0, OVK_VENDOR_ONVIF);

    OVK_LanDeviceInfo found[12];
    int32_t count = 12;
    EXPECT_EQ(OVK_Client_SearchDevice(found, &count, true, 3000), 0);
    ASSERT_EQ(count, 3);
    std::map<std::string, int> seen;
    // Each address and vendor pair gets its own counter, so a device listed twice would show as 2
    // and fail below.
    for (int i = 0; i < count; ++i)
        ++seen[std::string(found[i].IP) + "/" + std::to_string(found[i].Vendor)];
    EXPECT_EQ(seen["10.1.0.19/0"], 1);
    EXPECT_EQ(seen["10.1.0.20/0"], 1);
    EXPECT_EQ(seen["127.0.0.1/1"], 1);
    onvif.stop();
}

TEST_F(ConfigureTest, AddressChangeWithoutLoginReachesTheDevice)
{
    OVK_LanDeviceInfo found[4];
    int32_t count = 4;
    // The address change finds its device by the key a search has stored, so the search has to run
    // first.
    OVK_Client_SearchDevice(found, &count, true, kLanSearchMs);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(OVK_Client_ModifyIPWithoutLogin("SN0001_00:11:22:33:44:50", "10.9.0.5", 4000,
                                              "255.255.0.0", "10.9.0.1", "admin", "pw"),
              OVK_SUCCESS);
    const DevSimDevice now = m_sim->state(0).current;
    EXPECT_EQ(now.address, "10.9.0.5");
    EXPECT_EQ(now.lanPort, 4000);
    EXPECT_EQ(now.netmask, "255.255.0.0");
    EXPECT_EQ(now.gateway, "10.9.0.1");
    // The library's own entry must follow the change too. Its key holds no address, so the same
    // key still finds it.
    OVK_LanDeviceInfo kept;
    ASSERT_EQ(CDataCenter::instance()->findLanDevice("SN0001_00:11:22:33:44:50", &kept), 1);
    EXPECT_STREQ(kept.IP, "10.9.0.5");
    EXPECT_EQ(kept.Port, 4000);
    // A rejected password changes nothing; an unknown key sends nothing.
    EXPECT_EQ(OVK_Client_ModifyIPWithoutLogin("SN0002_00:11:22:33:44:51", "10.9.0.6", 4000,
                                              "255.255.0.0", "10.9.0.1", "admin", "no"),
              OVK_ERR_INVALID_PASSWORD);
    EXPECT_EQ(m_sim->state(1).current.address, "10.1.0.19");
    EXPECT_EQ(OVK_Client_ModifyIPWithoutLogin("SN9_00:00:00:00:00:09", "10.9.0.7", 1, "", "",
                                              "admin", "pw"),
              0);
}

// ---- Raw configuration ----------------------------------------------------------------------

TEST_F(ConfigureTest, RawConfigurationAnswersItsChecks)
{
    char buffer[64] = {};
    EXPECT_EQ(OVK_Client_DevGetConfig(0, 1, nullptr, 64), OVK_ERR_INVALID_ARG);
    EXPECT_EQ(OVK_Client_DevSetConfig(0, 1, nullptr, 64), OVK_ERR_INVALID_ARG);
    // The first argument is a position in the device list, not an id. With two devices only 0 and
    // 1 exist, so 7 and -1 both miss.
    EXPECT_EQ(OVK_Client_DevGetConfig(7, 1, buffer, 64), OVK_ERR_NOT_EXIST);
    EXPECT_EQ(OVK_Client_DevSetConfig(-1, 1, buffer, 64), OVK_ERR_NOT_EXIST);
    // Never logged in: nothing listens where it points. It comes third in id order.
    ASSERT_GT(addAbsentDevice(), 0);
    EXPECT_EQ(OVK_Client_DevGetConfig(2, 1, buffer, 64), OVK_ERR_OFFLINE);
    EXPECT_EQ(OVK_Client_DevSetConfig(2, 1, buffer, 64), OVK_ERR_OFFLINE);
    // A vendor without a connector.
    OVK_DeviceInfo other;
    ASSERT_EQ(OVK_Client_GetDeviceInfo(m_ids[1], &other), OVK_SUCCESS);
    // Only the vendor changes; the device keeps position 1 and its login, so the 0 below comes
    // from the missing connector and not from an earlier check.
    other.Vendor = OVK_VENDOR_HK;
    CDataCenter::instance()->editDevice(m_ids[1], other, false);
    EXPECT_EQ(OVK_Client_DevSetConfig(1, 1, buffer, 64), 0);
}

TEST_F(ConfigureTest, LanSearchMergesTheVendorsThatHaveConnectors)
{
    // An ONVIF answer from a native device's address loses to the native answer.
    LanAnswers& onvif =
        *lanVendor(OVK_VENDOR_ONVIF, {lanEntry("10.1.0.20", "ONVIF-A", "", OVK_VENDOR_ONVIF),
                                      lanEntry("10.1.0.30", "ONVIF-B", "", OVK_VENDOR_ONVIF)});
    // Two answers with one MAC: the later one stays.
    LanAnswers& dahua = *lanVendor(
        OVK_VENDOR_DAHUA, {lanEntry("10.1.0.40", "", "00:aa:bb:cc:dd:ee", OVK_VENDOR_DAHUA),
                           lanEntry("10.1.0.41", "", "00:aa:bb:cc:dd:ee", OVK_VENDOR_DAHUA)});
    OVK_LanDeviceInfo found[12];
    int32_t count = 12;
    OVK_Client_SearchDevice(found, &count, true, kLanSearchMs);
    // Each extra vendor is asked once, for a sixth of the room and a sixth of the time: a count of
    // 12 gives 12 / 6 = 2 entries.
    ASSERT_EQ(onvif.asked, (std::vector<std::pair<int, int>>{{2, kLanSearchMs / 6}}));
    ASSERT_EQ(dahua.asked, (std::vector<std::pair<int, int>>{{2, kLanSearchMs / 6}}));
    ASSERT_EQ(count, 4);
    const char* order[] = {"10.1.0.19", "10.1.0.20", "10.1.0.30", "10.1.0.41"};
    for (int i = 0; i < 4; ++i)
        EXPECT_STREQ(found[i].IP, order[i]) << i;
    EXPECT_EQ(found[1].Vendor, OVK_VENDOR_NATIVE);
    OVK_LanDeviceInfo kept;
    // An entry lacking a MAC or a serial number uses the part it has for both halves of its key.
    EXPECT_EQ(CDataCenter::instance()->findLanDevice("ONVIF-B_ONVIF-B", &kept), 1);
    EXPECT_EQ(CDataCenter::instance()->findLanDevice("00:aa:bb:cc:dd:ee_00:aa:bb:cc:dd:ee", &kept),
              1);
    EXPECT_STREQ(kept.IP, "10.1.0.41");
}

TEST_F(ConfigureTest, LanSearchLeavesOutListedDevicesUnlessAsked)
{
    LanAnswers& onvif =
        *lanVendor(OVK_VENDOR_ONVIF, {lanEntry("10.1.0.30", "ONVIF-B", "", OVK_VENDOR_ONVIF)});
    OVK_LanDeviceInfo found[12];
    int32_t count = 12;
    OVK_Client_SearchDevice(found, &count, false, kLanSearchMs);
    // The two native devices are listed even with false, although the fixture has already added
    // them; the ONVIF camera is the third.
    EXPECT_EQ(count, 3);
    // Added from the search, the device is known by its key from then on.
    ASSERT_GT(
        OVK_Client_AddDeviceByID("ONVIF-B_ONVIF-B", "admin", "", OVK_VENDOR_ONVIF, "onvif", 0), 0);
    // The previous search wrote its result into count, so the room has to be stated anew before
    // each call.
    count = 12;
    OVK_Client_SearchDevice(found, &count, false, kLanSearchMs);
    EXPECT_EQ(count, 2); // the two native devices
    count = 12;
    OVK_Client_SearchDevice(found, &count, true, kLanSearchMs);
    EXPECT_EQ(count, 3);
    // No room: nothing searched, nothing written.
    count = 0;
    OVK_Client_SearchDevice(found, &count, true, kLanSearchMs);
    EXPECT_EQ(count, 0);
    // The three searches with room asked the vendor once each; the one with a count of 0 added
    // nothing.
    EXPECT_EQ(onvif.asked.size(), 3u);
    EXPECT_EQ(OVK_Client_SearchDevice(nullptr, &count, true, kLanSearchMs), 0);
}

TEST_F(ConfigureTest, LanSearchCountIsBoundedByTheLargestAnswer)
{
    // The count is the caller's word for its array; a search never gives more than 1000
    // entries, so a larger count neither sizes anything nor asks the vendors for more.
    LanAnswers& onvif =
        *lanVendor(OVK_VENDOR_ONVIF, {lanEntry("10.1.0.30", "ONVIF-B", "", OVK_VENDOR_ONVIF)});
    for (const int32_t asked : {INT32_MAX, 1001, 1000}) {
        // The record of requests grows with each search, so it is emptied to hold this round's
        // alone.
        onvif.asked.clear();
        // Three entries are enough despite the larger count, because exactly three devices answer:
        // two native and one ONVIF. Another answer in this test would need a larger array.
        OVK_LanDeviceInfo found[3];
        int32_t count = asked;
        EXPECT_EQ(OVK_Client_SearchDevice(found, &count, true, kLanSearchMs), 0);
        EXPECT_EQ(count, 3) << asked;
        // All three counts end as 1000, and 1000 / 6 rounds down to 166. An unbounded INT32_MAX
        // would ask for far more.
        EXPECT_EQ(onvif.asked, (std::vector<std::pair<int, int>>{{166, kLanSearchMs / 6}}))
            << asked;
        EXPECT_STREQ(found[2].IP, "10.1.0.30");
    }
}

} // namespace
