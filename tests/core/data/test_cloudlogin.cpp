/*
 * Tests logging in to a cloud account and working on its devices, against a CloudService that runs
 * on loopback inside the test. A login goes through the exported call to that service, and the
 * account's devices then appear in the same device list and exports that local devices use. Later
 * adds, edits and removals have to reach the service before the local list changes, so the tests
 * compare both sides. Stopping the service, or using a port that was just closed, stands for a
 * server that does not answer.
 */
#include "capphome.h"
#include "ccloudclient.h"
#include "cloudservice.h"
#include "datacenterfixture.h"
#include "waitfor.h"

#include <QFileInfo>
#include <QSettings>
#include <algorithm>
#include <cstring>
#include <map>

namespace {

class CloudLoginTest : public DataCenterFixture
{
protected:
    void SetUp() override
    {
        // The base fixture goes first because it prepares the program home the login needs. The
        // account is filled before the service starts, and the port is known only after start, so
        // m_server is built last.
        DataCenterFixture::SetUp();
        m_cloud.addAccount("alice", "secret");
        m_cloud.addDevice("alice", {"SN1", "Gate", "admin", "p1", "", ""});
        m_cloud.addDevice("alice", {"SN2", "Door", "op", "p2", "", ""});
        m_cloud.addDevice("alice", {"SN3", "Yard", "admin", "", "", ""});
        m_port = m_cloud.start();
        ASSERT_GT(m_port, 0);
        m_server = "127.0.0.1:" + std::to_string(m_port);
    }
    void TearDown() override
    {
        m_cloud.stop();
        DataCenterFixture::TearDown();
    }

    // Sends the login to the test's own service, as the server text carries its host and port.
    int cloudLogin(const char* name, const char* password)
    {
        return OVK_Client_UserLogin(name, password, OVK_PLATFORM_CLOUD, m_server.c_str());
    }

    // A closed port on loopback: a server that does not answer.
    static std::string closedServer()
    {
        // Starting a service and stopping it again yields a port number that was free a moment ago
        // and that nothing listens on now.
        CloudService gone;
        const int port = gone.start();
        gone.stop();
        return "127.0.0.1:" + std::to_string(port);
    }

    // The result of the call is not checked; the tests look at the fields of the copy.
    OVK_UserInfo loggedIn()
    {
        OVK_UserInfo user;
        OVK_Client_GetLoginedUser(&user);
        return user;
    }

    CloudService m_cloud;
    int m_port = 0;
    std::string m_server;
};

} // namespace

TEST_F(CloudLoginTest, ImportsTheAccountsDevicesAndReloads)
{
    ASSERT_EQ(cloudLogin("alice", "secret"), OVK_SUCCESS);
    EXPECT_TRUE(QFileInfo(m_home.filePath("data/cloudusers/alice")).isDir());
    // The import may end after the login call has returned, so the test waits for its callback row
    // before it walks the list.
    ASSERT_TRUE(waitFor([&] { return rowsOf(OVK_MSG_VIDEO, 19).size() == 1; }));

    // The walk uses group 0, which is where imported devices are listed, and keeps the order in
    // which the account holds them.
    std::vector<std::string> names;
    OVK_DeviceInfo d;
    for (int r = OVK_Client_GetFirstDevice(&d, 0); r == OVK_SUCCESS;
         r = OVK_Client_GetNextDevice(&d, 0)) {
        names.push_back(d.Name);
        EXPECT_EQ(d.GroupID, 0);
        EXPECT_EQ(d.LoginType, OVK_LOGIN_BY_CLOUD_ID);
        EXPECT_EQ(d.DeviceType, 2);
        EXPECT_EQ(d.fromCloudAccount, 1);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Gate", "Door", "Yard"}));
    OVK_DeviceInfo door;
    // IDs follow the import order, so the second device of the account, SN2, has ID 2.
    ASSERT_EQ(OVK_Client_GetDeviceInfo(2, &door), OVK_SUCCESS);
    EXPECT_STREQ(door.CloudID, "SN2");
    EXPECT_STREQ(door.UserName, "op");
    EXPECT_STREQ(door.Password, "p2");
    // Devices known only by cloud serial have no address to ping.
    EXPECT_EQ(m_queue.calls().size(), 6u);

    const OVK_UserInfo user = loggedIn();
    EXPECT_STREQ(user.Name, "alice");
    EXPECT_EQ(user.ID, 2);
    EXPECT_EQ(user.cloudAccount, 1);
    EXPECT_EQ(user.Type, 1);
    EXPECT_EQ(user.Right, 65535);
    EXPECT_TRUE(CDeviceInfoManager::cloudAccount());
    // Nothing of the account reaches a file.
    EXPECT_FALSE(QFileInfo::exists(m_home.filePath("data/cloudusers/alice/devices.db")));
}

TEST_F(CloudLoginTest, RefusedLoginsKeepThePreviousUserAndRights)
{
    // A local user with rights 3 is logged in first, so a refused cloud login has a state it could
    // damage.
    ASSERT_GT(OVK_Client_AddUser("viewer", "pw", 3), 0);
    ASSERT_EQ(OVK_Client_UserLogin("viewer", "pw", OVK_PLATFORM_LOCAL, nullptr), OVK_SUCCESS);
    const std::string closed = closedServer();
    struct Case
    {
        const char* what;
        const char* name;
        const char* password;
        const char* server;
        int result;
    } cases[] = {
        {"wrong password", "alice", "Secret", m_server.c_str(), OVK_ERR_INVALID_PASSWORD},
        {"unknown account", "bob", "secret", m_server.c_str(), OVK_ERR_USER_NOT_EXIST},
        {"no server", "alice", "secret", nullptr, OVK_ERR_INVALID_ARG},
        {"server not answering", "alice", "secret", closed.c_str(), OVK_ERR_SERVER_UNREACHABLE},
        {"name not one folder", "../../etc", "secret", m_server.c_str(), OVK_ERR_INVALID_ARG},
    };
    // After each refusal the user, the rights, the cloud flag and the data folder are all checked,
    // because a login that changed one of them too early would leave a mixed state.
    for (const Case& c : cases) {
        EXPECT_EQ(OVK_Client_UserLogin(c.name, c.password, OVK_PLATFORM_CLOUD, c.server), c.result)
            << c.what;
        const OVK_UserInfo user = loggedIn();
        EXPECT_STREQ(user.Name, "viewer") << c.what;
        EXPECT_EQ(user.cloudAccount, 0) << c.what;
        EXPECT_EQ(user.Right, 3) << c.what;
        EXPECT_EQ(OVK_Client_GetUserPower(OVK_RIGHT_DEVICE_CONFIG), 0) << c.what;
        EXPECT_FALSE(CDeviceInfoManager::cloudAccount()) << c.what;
        EXPECT_EQ(CUserDataFolder::path(), m_home.filePath("data/users/viewer")) << c.what;
    }
    // No refused login may leave a folder behind. From data/cloudusers the name "../../etc" would
    // lead to "etc" in the program home, so that place is checked too.
    EXPECT_FALSE(QFileInfo::exists(m_home.filePath("data/cloudusers")));
    EXPECT_FALSE(QFileInfo::exists(m_home.filePath("etc")));
}

TEST_F(CloudLoginTest, DeviceChangesGoToTheServiceFirst)
{
    ASSERT_EQ(cloudLogin("alice", "secret"), OVK_SUCCESS);
    ASSERT_TRUE(waitFor([&] { return rowsOf(OVK_MSG_VIDEO, 19).size() == 1; }));

    // The part of the key before the underscore becomes the serial on the account, and the service
    // gets a placeholder address because the key carries none.
    const int added = OVK_Client_AddDeviceByID("SN9_0011AABBCCDD", "admin", "dp", 0, "Hall", 0);
    ASSERT_GT(added, 0);
    std::vector<CloudService::Device> onAccount = m_cloud.devices("alice");
    ASSERT_EQ(onAccount.size(), 4u);
    EXPECT_EQ(onAccount[3].serial, "SN9");
    EXPECT_EQ(onAccount[3].name, "Hall");
    EXPECT_EQ(onAccount[3].address, CCloudClient::kPlaceholderAddress);
    EXPECT_EQ(onAccount[3].port, "34567");
    EXPECT_EQ(onAccount[3].password, "dp");

    OVK_DeviceInfo edited;
    ASSERT_EQ(OVK_Client_GetDeviceInfo(added, &edited), OVK_SUCCESS);
    std::strcpy(edited.Name, "Hallway");
    std::strcpy(edited.Password, "np");
    // The group is not taken over from the edit: the stored record stays in group 0 while the name
    // and password change on both sides.
    edited.GroupID = 5;
    EXPECT_EQ(OVK_Client_EditDevice(added, &edited), OVK_SUCCESS);
    OVK_DeviceInfo stored;
    OVK_Client_GetDeviceInfo(added, &stored);
    EXPECT_STREQ(stored.Name, "Hallway");
    EXPECT_EQ(stored.GroupID, 0);
    EXPECT_EQ(m_cloud.devices("alice")[3].name, "Hallway");
    EXPECT_EQ(m_cloud.devices("alice")[3].password, "np");

    // An unknown ID is refused with its own answer. The real removal takes the account from four
    // devices back to three.
    EXPECT_EQ(OVK_Client_RemoveDevice(999), OVK_ERR_NOT_EXIST);
    EXPECT_EQ(OVK_Client_RemoveDevice(added), OVK_SUCCESS);
    EXPECT_EQ(m_cloud.devices("alice").size(), 3u);
}

TEST_F(CloudLoginTest, ARefusingServiceLeavesTheLocalListAlone)
{
    ASSERT_EQ(cloudLogin("alice", "secret"), OVK_SUCCESS);
    ASSERT_TRUE(waitFor([&] { return rowsOf(OVK_MSG_VIDEO, 19).size() == 1; }));
    // From here each change has to fail at the service, and the local list has to stay as
    // imported: three devices, with "Gate" as ID 1.
    m_cloud.stop();
    EXPECT_EQ(OVK_Client_AddDeviceByID("SN9_0011AABBCCDD", "admin", "", 0, "Hall", 0),
              OVK_ERR_SERVER_UNREACHABLE);
    EXPECT_EQ(CDataCenter::instance()->deviceCount(), 3);
    OVK_DeviceInfo gate;
    ASSERT_EQ(OVK_Client_GetDeviceInfo(1, &gate), OVK_SUCCESS);
    std::strcpy(gate.Name, "Renamed");
    EXPECT_EQ(OVK_Client_EditDevice(1, &gate), OVK_ERR_SERVER_UNREACHABLE);
    // Reading the record again overwrites the local "Renamed", so the check sees what the list
    // holds.
    OVK_Client_GetDeviceInfo(1, &gate);
    EXPECT_STREQ(gate.Name, "Gate");
    EXPECT_EQ(OVK_Client_RemoveDevice(1), OVK_ERR_SERVER_UNREACHABLE);
    EXPECT_EQ(CDataCenter::instance()->deviceCount(), 3);
}

TEST_F(CloudLoginTest, UpdateCheckAsksTheConfiguredServerAndLeavesTheAccountsAlone)
{
    // A second service on its own port offers the update, so a request sent to the wrong one of
    // the two would show.
    CloudService updates;
    updates.setUpdateOffer("1", {"2.0.1", "ulp-2.0.1", "Fixes"});
    const int updatePort = updates.start();
    ASSERT_GT(updatePort, 0);
    {
        // The inner block ends the QSettings object, whose destructor writes pending changes to
        // the file.
        QSettings settings(CAppHome::globalSettingsFile(), QSettings::IniFormat);
        settings.setValue(CCloudClient::kUpdateServerKey,
                          QStringLiteral("127.0.0.1:%1").arg(updatePort));
    }
    ASSERT_EQ(cloudLogin("alice", "secret"), OVK_SUCCESS);

    // The buffer carries the running version in and the offer out: version at 0, file name at 32,
    // text at 160. The 'x' bytes show any place the call leaves unwritten.
    char buffer[1184];
    std::memset(buffer, 'x', sizeof buffer);
    std::strcpy(buffer, "1.0");
    EXPECT_EQ(OVK_Client_CheckAppUpdate(buffer), 1);
    EXPECT_STREQ(buffer, "2.0.1");
    EXPECT_STREQ(buffer + 32, "ulp-2.0.1");
    EXPECT_STREQ(buffer + 160, "Fixes");
    // The rest of each field is zero, whatever the caller's buffer held.
    EXPECT_EQ(std::count(buffer + 165, buffer + 1184, 0), 1184 - 165);
    // "ulp-2.0.1" has 9 characters, so the zeros of its field start at 32 + 9 = 41 and run to 160.
    // In the same way "Fixes" ends at 165.
    EXPECT_EQ(std::count(buffer + 32 + 9, buffer + 160, 0), 160 - 41);

    // With no newer version the answer is 0 and the version text is emptied.
    std::strcpy(buffer, "3.0");
    EXPECT_EQ(OVK_Client_CheckAppUpdate(buffer), 0);
    EXPECT_STREQ(buffer, "");

    // The account's calls still reach the account's service.
    EXPECT_GT(OVK_Client_AddDeviceByID("SN8_00AA", "admin", "", 0, "Shed", 0), 0);
    EXPECT_EQ(m_cloud.devices("alice").size(), 4u);

    updates.stop();
    // When the server does not answer, the result is -1 and the caller's text stays as it was.
    std::strcpy(buffer, "1.0");
    EXPECT_EQ(OVK_Client_CheckAppUpdate(buffer), -1);
    EXPECT_STREQ(buffer, "1.0");
    EXPECT_EQ(OVK_Client_CheckAppUpdate(nullptr), -1);
}

TEST_F(CloudLoginTest, NamesThatFillTheirFieldAreCutOnACharacterBoundary)
{
    // Each letter takes two bytes in UTF-8, so 32 of them make 64 bytes. At most 63 fit before the
    // final zero, which would split the last letter, so 31 letters or 62 bytes are kept.
    std::string cyrillic;
    for (int i = 0; i < 32; ++i)
        cyrillic += "ж";
    const struct
    {
        const char* serial;
        std::string name;
        std::string stored;
    } cases[] = {
        {"SN4", std::string(64, 'n'), std::string(63, 'n')},
        // 64 bytes of two-byte characters: the last one does not fit whole.
        {"SN5", cyrillic, cyrillic.substr(0, 62)},
        {"SN6", std::string(63, 'm'), std::string(63, 'm')},
    };
    for (const auto& c : cases)
        ASSERT_TRUE(m_cloud.addDevice("alice", {c.serial, c.name, "admin", "", "", ""}));
    ASSERT_EQ(cloudLogin("alice", "secret"), OVK_SUCCESS);

    std::map<std::string, std::string> names;
    OVK_DeviceInfo d;
    for (int r = OVK_Client_GetFirstDevice(&d, 0); r == OVK_SUCCESS;
         r = OVK_Client_GetNextDevice(&d, 0)) {
        // A length equal to the field size would mean that no terminating zero was stored.
        EXPECT_LT(strnlen(d.Name, sizeof d.Name), sizeof d.Name) << d.CloudID;
        // The names are keyed by serial because the list also holds the three devices added in
        // SetUp.
        names[std::string(d.CloudID, strnlen(d.CloudID, sizeof d.CloudID))] =
            std::string(d.Name, strnlen(d.Name, sizeof d.Name));
    }
    for (const auto& c : cases)
        EXPECT_EQ(names[c.serial], c.stored) << c.serial;
}
