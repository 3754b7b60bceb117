// The configuration exports and module end to end: the library started, a user logged in, the
// devices played by the emulator on loopback.
#include "capptthread.h"
#include "cconfigurehandle.h"
#include "cconfiguremdl.h"
#include "cdatacenter.h"
#include "cdeviceinfomanager.h"
#include "cdeviceprobe.h"
#include "clogindevicemdl.h"
#include "configstore.h"
#include "connectorfactory.h"
#include "cstorethread.h"
#include "ctiming.h"
#include "cuserdatafolder.h"
#include "cuserinfomanager.h"
#include "devsim.h"
#include "fakeconnector.h"
#include "morrow.h"
#include "onvifclient.h"
#include "onvifdevicesim.h"
#include "ptzlog.h"
#include "vantrel.h"
#include "waitfor.h"

#include <QDir>
#include <QTemporaryDir>
#include <array>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>

namespace {

constexpr int kBitRateInts = 32;

// The program's side of the callback, copying what the pointers of a row show during the call.
struct Recorder
{
    struct Row
    {
        OVK_ClientMessage m{};
        OVK_LogInfo log{};             // 1/10
        std::vector<int32_t> bitRates; // 4/2, 4/3
        size_t copiesHeld = 0;         // the library's copies of records while a 4/x is heard
    };
    std::mutex mutex;
    std::vector<Row> rows;

    static void OVK_CALL record(int32_t type, int32_t subType, intptr_t a3, intptr_t a4,
                                intptr_t a5, intptr_t a6, intptr_t a7, intptr_t a8, intptr_t user)
    {
        auto* self = reinterpret_cast<Recorder*>(user);
        Row row;
        row.m = {type, subType, a3, a4, a5, a6, a7, a8, user};
        if (type == OVK_MSG_DEVICE && subType == 10 && a6)
            std::memcpy(&row.log, reinterpret_cast<const void*>(a6), sizeof row.log);
        if (type == OVK_MSG_CONFIG && (subType == 2 || subType == 3) && a6) {
            const auto* list = reinterpret_cast<const int32_t*>(a6);
            row.bitRates.assign(list, list + kBitRateInts);
        }
        if (type == OVK_MSG_CONFIG)
            row.copiesHeld = CConfigureHandle::instance()->copiesInFlight();
        std::lock_guard lock(self->mutex);
        self->rows.push_back(row);
    }

    std::vector<Row> of(int type, int subType = -1)
    {
        std::lock_guard lock(mutex);
        std::vector<Row> out;
        for (const Row& r : rows)
            if (r.m.type == type && (subType < 0 || r.m.subType == subType))
                out.push_back(r);
        return out;
    }
    size_t count(int type, int subType = -1) { return of(type, subType).size(); }
    void clear()
    {
        std::lock_guard lock(mutex);
        rows.clear();
    }
};

// A vendor's LAN search that answers with fixed entries.
class LanAnswers : public FakeConnector
{
public:
    explicit LanAnswers(std::vector<OVK_LanDeviceInfo> answers) : m_answers(std::move(answers)) {}
    bool searchLanDevices(OVK_LanDeviceInfo* out, int capacity, int* count, int timeoutMs) override
    {
        asked.push_back({capacity, timeoutMs});
        const int n = std::min<int>(capacity, int(m_answers.size()));
        std::copy(m_answers.begin(), m_answers.begin() + n, out);
        *count = n;
        return true;
    }
    std::vector<std::pair<int, int>> asked; // capacity, time-out

private:
    std::vector<OVK_LanDeviceInfo> m_answers;
};

OVK_LanDeviceInfo lanEntry(const char* ip, const char* serial, const char* mac, int vendor)
{
    OVK_LanDeviceInfo e;
    std::strcpy(e.IP, ip);
    std::strcpy(e.SerialNO, serial);
    std::strcpy(e.MAC, mac);
    e.Vendor = vendor;
    return e;
}

class ConfigureTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        setenv("ULP_HOME", qPrintable(m_home.path()), 1);
        CTiming& t = CTiming::instance();
        t.loginPassMs = 5;
        t.reloadPingMs = 50;
        t.addPingMs = 50;
        CDeviceProbe::setProbe(
            [](const char* host, int) { return std::strncmp(host, "127.", 4) == 0; });

        DevSimConfig config;
        for (int i = 0; i < 2; ++i) {
            DevSimDevice d;
            d.serial = "SN000" + std::to_string(i + 1);
            d.users = {{"admin", "pw", false}};
            d.analogChannels = 4;
            d.mac = "00:11:22:33:44:5" + std::to_string(i);
            d.address = "10.1.0." + std::to_string(20 - i); // the second sorts first
            d.hostName = "cam" + std::to_string(i);
            config.devices.push_back(d);
        }
        m_sim = std::make_unique<DevSim>(config);
        std::string error;
        ASSERT_TRUE(m_sim->start(&error)) << error;
        // Only the native connector searches: no other vendor's discovery leaves the test.
        CLoginDeviceMdl::setConnectorSource([this](int type, int vendor) -> ISocketInterFace* {
            if (vendor == OVK_VENDOR_NATIVE)
                return getConnector(type, vendor);
            return m_extraConnectors.count(vendor) ? m_extraConnectors[vendor] : nullptr;
        });

        OVK_Client_Init(0, &Recorder::record, reinterpret_cast<intptr_t>(&m_events));
        VT_SetSearchTarget("127.0.0.1", m_sim->searchPort());
        for (int i = 0; i < 2; ++i)
            m_ids.push_back(storeDevice(("cam" + std::to_string(i)).c_str(), i));
        loginAdmin();
        for (int id : m_ids)
            ASSERT_TRUE(waitFor([&] { return CDataCenter::instance()->deviceLoginState(id) == 2; }))
                << id;
    }

    void TearDown() override
    {
        OVK_Client_UnInit();
        m_sim->stop();
        CLoginDeviceMdl::setConnectorSource({});
        CDeviceProbe::setProbe({});
        CStoreThread::instance().stop();
        CUserDataFolder::set(QString());
        CTiming& t = CTiming::instance();
        t.loginPassMs = 100;
        t.reloadPingMs = 200;
        t.addPingMs = 100;
        unsetenv("ULP_HOME");
    }

    int storeDevice(const char* name, int index)
    {
        const QString folder = m_home.filePath("data/users/admin");
        QDir().mkpath(folder);
        CUserDataFolder::set(folder);
        OVK_DeviceInfo d;
        std::strncpy(d.Name, name, sizeof d.Name - 1);
        std::strcpy(d.Address, "127.0.0.1");
        std::strcpy(d.Password, "pw");
        d.Port = m_sim->devicePort(index);
        EXPECT_TRUE(CDeviceInfoManager::instance().addDevice(&d));
        return d.ID;
    }

    static void loginAdmin()
    {
        CUserDataFolder::set(QString());
        CStoreThread::instance().stop();
        ASSERT_EQ(OVK_Client_UserLogin("admin", CUserInfoManager::ADMIN_PASSWORD_DEFAULT,
                                       OVK_PLATFORM_LOCAL, nullptr),
                  OVK_SUCCESS);
    }

    // Posts a request as the live-view side does for a PTZ command.
    static void postPtz(int code, int device, int channel, int command, int value, int stop)
    {
        ProcessMessage m;
        m.code = code;
        m.args[ARG_DEVICE] = device;
        m.args[0] = channel;
        m.args[1] = command;
        m.args[2] = value;
        m.args[8] = stop;
        CAppThread::post(m);
    }

    QTemporaryDir m_home;
    Recorder m_events;
    std::unique_ptr<DevSim> m_sim;
    std::vector<int> m_ids;
    std::map<int, ISocketInterFace*> m_extraConnectors;
    // Stand-in connectors outlive the library, which still reaches them as it stops.
    std::vector<std::unique_ptr<ISocketInterFace>> m_ownedConnectors;

    LanAnswers* lanVendor(int vendor, std::vector<OVK_LanDeviceInfo> answers)
    {
        auto connector = std::make_unique<LanAnswers>(std::move(answers));
        LanAnswers* raw = connector.get();
        m_ownedConnectors.push_back(std::move(connector));
        m_extraConnectors[vendor] = raw;
        return raw;
    }
};

// ---- PTZ ------------------------------------------------------------------------------------

TEST_F(ConfigureTest, PtzCommandsReachTheDeviceInTheirForms)
{
    const int device = m_ids[0];
    postPtz(CConfigureMdl::REQ_PTZ, device, 1, 3, 6, 0);        // move at speed 6
    postPtz(CConfigureMdl::REQ_PTZ, device, 1, 3, 6, 1);        // and stop
    postPtz(CConfigureMdl::REQ_PTZ_VALUE, device, 2, 11, 4, 0); // a command with a value
    postPtz(CConfigureMdl::REQ_PTZ_LOGIN, device, 0, 28, 0, 0);
    ASSERT_TRUE(waitFor([&] { return m_sim->ptzLog().ptzCommands(0).size() == 4; }));
    const auto seen = m_sim->ptzLog().ptzCommands(0);
    struct Expected
    {
        DevSimPtzCommand::Form form;
        int channel, command, p0, flag;
    };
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
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].m.a3, device);
    EXPECT_EQ(started[0].m.a4, 1);
    EXPECT_EQ(started[0].m.a5, 3);
}

TEST_F(ConfigureTest, PtzForADeviceWithoutLoginIsNotSent)
{
    const int absent =
        OVK_Client_AddDeviceByIP("127.0.0.1", 1, "admin", "pw", OVK_VENDOR_NATIVE, "absent", 0);
    ASSERT_GT(absent, 0);
    postPtz(CConfigureMdl::REQ_PTZ, absent, 0, 2, 5, 0);
    postPtz(CConfigureMdl::REQ_PTZ, 9999, 0, 2, 5, 0); // no such device
    postPtz(CConfigureMdl::REQ_PTZ, m_ids[0], 0, 2, 5, 0);
    ASSERT_TRUE(waitFor([&] { return m_events.count(OVK_MSG_VIDEO, 16) == 1; }));
    EXPECT_EQ(m_events.of(OVK_MSG_VIDEO, 16)[0].m.a3, m_ids[0]);
    EXPECT_EQ(m_sim->ptzLog().ptzCommands(0).size(), 1u);
}

TEST_F(ConfigureTest, PtzForALoggedOutDeviceLogsItInFirst)
{
    const int device = m_ids[1];
    const int sessionsBefore = m_sim->state(1).sessions;
    OVK_DeviceInfo before;
    ASSERT_EQ(OVK_Client_GetDeviceInfo(device, &before), OVK_SUCCESS);
    CDataCenter::instance()->setDeviceLoginState(device, 0);
    postPtz(CConfigureMdl::REQ_PTZ_LOGIN, device, 3, 29, 0, 0);
    ASSERT_TRUE(waitFor([&] { return m_sim->ptzLog().ptzCommands(1).size() == 1; }));
    EXPECT_EQ(m_sim->ptzLog().ptzCommands(1)[0].command, 29);
    EXPECT_EQ(m_sim->ptzLog().ptzCommands(1)[0].channel, 3);
    // Logged in again for it; the session the record held before is ended, not left open.
    OVK_DeviceInfo after;
    ASSERT_EQ(OVK_Client_GetDeviceInfo(device, &after), OVK_SUCCESS);
    EXPECT_GT(after.loginHandle, 0);
    EXPECT_NE(after.loginHandle, before.loginHandle);
    EXPECT_TRUE(waitFor([&] { return m_sim->state(1).sessions == sessionsBefore; }));
    EXPECT_EQ(CDataCenter::instance()->deviceLoginState(device), 2);
}

TEST_F(ConfigureTest, PtzIsNotSentWhenTheLoginFails)
{
    const int device = m_ids[1];
    OVK_DeviceInfo changed;
    ASSERT_EQ(OVK_Client_GetDeviceInfo(device, &changed), OVK_SUCCESS);
    std::strcpy(changed.Password, "wrong");
    CDataCenter::instance()->editDevice(device, changed, false);
    CDataCenter::instance()->setDeviceLoginState(device, 0);
    postPtz(CConfigureMdl::REQ_PTZ_LOGIN, device, 0, 28, 0, 0);
    // The login's refusal is reported; the command then stays unsent.
    ASSERT_TRUE(waitFor([&] {
        for (const auto& r : m_events.of(OVK_MSG_DEVICE, 3))
            if (r.m.a3 == device && r.m.a5 == OVK_ERR_INVALID_PASSWORD)
                return true;
        return false;
    }));
    // A command for the other device after it shows the module went on without sending.
    postPtz(CConfigureMdl::REQ_PTZ_LOGIN, m_ids[0], 0, 28, 0, 0);
    ASSERT_TRUE(waitFor([&] { return m_sim->ptzLog().ptzCommands(0).size() == 1; }));
    EXPECT_TRUE(m_sim->ptzLog().ptzCommands(1).empty());
}

// ---- Device log -----------------------------------------------------------------------------

class DeviceLogPaging : public ConfigureTest
{
protected:
    // 133 entries of the first device on 2026-03-01 from 08:00, one a minute.
    void SetUp() override
    {
        ConfigureTest::SetUp();
        std::vector<DevSimLogEntry> log;
        for (int i = 0; i < 133; ++i) {
            DevSimLogEntry e;
            e.type = i % 2 ? "EventStop" : "LogIn";
            e.data = i % 2 ? "MotionDetect" + std::to_string(i % 4)
                           : "user" + std::to_string(i) + ",207";
            e.time = {2026, 3, 1, 8 + i / 60, i % 60, 30};
            log.push_back(e);
        }
        m_sim->ptzLog().setLog(0, log);
    }

    void query(int direction)
    {
        tm t{};
        t.tm_year = 126;
        t.tm_mon = 2;
        t.tm_mday = 1;
        t.tm_isdst = -1;
        const time_t begin = mktime(&t);
        OVK_Client_QueryDeviceLogInfo(QStringLiteral("cam0"), 0, 0, begin, begin + 86399,
                                      direction);
    }

    // Waits for the paging rows, then returns the rows and paging states since the last call.
    std::pair<std::vector<OVK_LogInfo>, std::vector<std::pair<int, int>>> take(size_t pagings)
    {
        EXPECT_TRUE(waitFor([&] { return m_events.count(OVK_MSG_DEVICE, 11) == pagings; }));
        std::vector<OVK_LogInfo> rows;
        for (const auto& r : m_events.of(OVK_MSG_DEVICE, 10))
            rows.push_back(r.log);
        std::vector<std::pair<int, int>> paging;
        for (const auto& r : m_events.of(OVK_MSG_DEVICE, 11))
            paging.emplace_back(int(r.m.a4), int(r.m.a5));
        m_events.clear();
        return {rows, paging};
    }
};

TEST_F(DeviceLogPaging, PagesForwardBackAndForwardFromTheCache)
{
    query(CConfigureMdl::LOG_NEW_SEARCH);
    auto [first, firstPaging] = take(1);
    ASSERT_EQ(first.size(), 128u);
    EXPECT_EQ(firstPaging, (std::vector<std::pair<int, int>>{{0, 1}}));
    // A row is classified and carries the entry's time.
    EXPECT_EQ(first[0].SubLogType, 6);
    EXPECT_STREQ(first[0].user, "user0");
    EXPECT_STREQ(first[0].Info, "haslanded!");
    EXPECT_EQ(first[1].SubLogType, 4);
    EXPECT_EQ(first[1].Status, 15);
    EXPECT_STREQ(first[1].Info, "1");
    EXPECT_EQ(first[127].hour, 10);
    EXPECT_EQ(first[127].minute, 7);
    EXPECT_EQ(first[127].second, 30);
    EXPECT_EQ(first[0].DeviceID, m_ids[0]);

    query(CConfigureMdl::LOG_NEXT);
    auto [second, secondPaging] = take(1);
    ASSERT_EQ(second.size(), 5u);
    EXPECT_EQ(secondPaging, (std::vector<std::pair<int, int>>{{1, 0}}));
    EXPECT_STREQ(second[0].user, "user128");

    query(CConfigureMdl::LOG_PREVIOUS);
    auto [back, backPaging] = take(1);
    ASSERT_EQ(back.size(), 128u);
    EXPECT_EQ(backPaging, (std::vector<std::pair<int, int>>{{0, 1}}));
    for (size_t i = 0; i < back.size(); ++i) {
        EXPECT_STREQ(back[i].user, first[i].user) << i;
        EXPECT_EQ(back[i].Status, first[i].Status) << i;
        EXPECT_EQ(back[i].minute, first[i].minute) << i;
    }
    EXPECT_EQ(back[0].rowId, 128); // a replayed row carries its page's size

    query(CConfigureMdl::LOG_NEXT);
    auto [again, againPaging] = take(2);
    ASSERT_EQ(again.size(), 5u);
    EXPECT_EQ(againPaging, (std::vector<std::pair<int, int>>{{1, 1}, {1, 0}}));
    EXPECT_STREQ(again[4].user, "user132");
    // Pages seen before came from the cache: the device was asked twice in all.
    EXPECT_EQ(m_sim->ptzLog().logPages(0), 2);
}

TEST_F(DeviceLogPaging, RequestsWithoutAPageToGoToAreIgnored)
{
    query(CConfigureMdl::LOG_NEXT); // before any search
    query(CConfigureMdl::LOG_NEW_SEARCH);
    take(1);
    query(CConfigureMdl::LOG_PREVIOUS); // at the first page
    query(CConfigureMdl::LOG_NEXT);
    take(1);
    query(CConfigureMdl::LOG_NEXT); // beyond the last page
    // A new search shows the module went on; nothing came in between.
    query(CConfigureMdl::LOG_NEW_SEARCH);
    auto [rows, paging] = take(1);
    EXPECT_EQ(rows.size(), 128u);
    EXPECT_EQ(paging, (std::vector<std::pair<int, int>>{{0, 1}}));
    EXPECT_EQ(m_sim->ptzLog().logPages(0), 3);
}

TEST_F(DeviceLogPaging, AShortFirstPageEndsWithoutPagingState)
{
    DevSimLogEntry e{"Reboot", "admin", "by hand", {2026, 3, 1, 12, 0, 0}};
    m_sim->ptzLog().setLog(0, {e});
    query(CConfigureMdl::LOG_NEW_SEARCH);
    ASSERT_TRUE(waitFor([&] { return m_events.count(OVK_MSG_DEVICE, 10) == 1; }));
    const auto rows = m_events.of(OVK_MSG_DEVICE, 10);
    EXPECT_EQ(rows[0].m.a5, 1); // rows in the page
    EXPECT_STREQ(rows[0].log.Info, "by hand");
    // A failing search afterwards sends nothing at all.
    m_sim->failNext(66, -10000);
    query(CConfigureMdl::LOG_NEW_SEARCH);
    query(CConfigureMdl::LOG_NEW_SEARCH);
    ASSERT_TRUE(waitFor([&] { return m_events.count(OVK_MSG_DEVICE, 10) == 2; }));
    EXPECT_EQ(m_events.count(OVK_MSG_DEVICE, 11), 0u);
}

TEST_F(DeviceLogPaging, UnknownDeviceNameSendsNothing)
{
    EXPECT_EQ(OVK_Client_QueryDeviceLogInfo(QStringLiteral("nobody"), 0, 0, 0, 1, 0), 0);
    query(CConfigureMdl::LOG_NEW_SEARCH);
    take(1);
    EXPECT_EQ(m_sim->ptzLog().logPages(0), 1);
}

// ---- LAN search and address change ----------------------------------------------------------

TEST_F(ConfigureTest, LanSearchFindsEachDeviceOnceInAddressOrder)
{
    OVK_LanDeviceInfo found[12];
    int32_t count = 12;
    EXPECT_EQ(OVK_Client_SearchDevice(found, &count, true, 600), 0);
    ASSERT_EQ(count, 2);
    EXPECT_STREQ(found[0].IP, "10.1.0.19");
    EXPECT_STREQ(found[0].SerialNO, "SN0002");
    EXPECT_STREQ(found[1].IP, "10.1.0.20");
    EXPECT_STREQ(found[1].MAC, "00:11:22:33:44:50");
    OVK_LanDeviceInfo kept;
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
    ONVIF_GetSettings(&settings);
    std::strcpy(settings.discoveryAddress, "127.0.0.1");
    settings.discoveryPort = onvif.discoveryPort();
    ASSERT_EQ(ONVIF_SetSettings(&settings), 1);
    m_extraConnectors[OVK_VENDOR_ONVIF] = getConnector(0, OVK_VENDOR_ONVIF);

    OVK_LanDeviceInfo found[12];
    int32_t count = 12;
    EXPECT_EQ(OVK_Client_SearchDevice(found, &count, true, 3000), 0);
    ASSERT_EQ(count, 3);
    std::map<std::string, int> seen;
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
    OVK_Client_SearchDevice(found, &count, true, 600);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(OVK_Client_ModifyIPWithoutLogin("SN0001_00:11:22:33:44:50", "10.9.0.5", 4000,
                                              "255.255.0.0", "10.9.0.1", "admin", "pw"),
              OVK_SUCCESS);
    const DevSimDevice now = m_sim->state(0).current;
    EXPECT_EQ(now.address, "10.9.0.5");
    EXPECT_EQ(now.lanPort, 4000);
    EXPECT_EQ(now.netmask, "255.255.0.0");
    EXPECT_EQ(now.gateway, "10.9.0.1");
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

// A device of another vendor whose log pages are given: each search answers the next page.
class LogPages : public FakeConnector
{
public:
    explicit LogPages(std::vector<std::vector<DeviceLogEntry>> pages) : m_pages(std::move(pages))
    {
        loginResult = 7;
    }
    int findDeviceLog(int, const void* query, void* result, int, int) override
    {
        std::lock_guard lock(m_mutex);
        m_positions.push_back(static_cast<const DeviceLogQuery*>(query)->position);
        auto* page = static_cast<DeviceLogResult*>(result);
        const size_t next = m_positions.size() - 1;
        const auto& entries = next < m_pages.size() ? m_pages[next] : m_pages.back();
        page->count = int32_t(entries.size());
        std::copy(entries.begin(), entries.end(), page->entries);
        return 1;
    }
    std::vector<int32_t> positions()
    {
        std::lock_guard lock(m_mutex);
        return m_positions;
    }

private:
    std::mutex m_mutex;
    std::vector<std::vector<DeviceLogEntry>> m_pages;
    std::vector<int32_t> m_positions;
};

DeviceLogEntry logEntry(const char* type, const char* data, std::array<int32_t, 6> time,
                        int32_t position)
{
    DeviceLogEntry e{};
    std::strncpy(e.type, type, sizeof e.type - 1);
    std::strncpy(e.data, data, sizeof e.data - 1);
    const int32_t fields[8] = {time[0], time[1], time[2], 0, time[3], time[4], time[5], 0};
    std::copy(fields, fields + 8, e.time);
    e.position = position;
    return e;
}

// A full page of Reboot entries at positions from..from+127, one a minute from 2026-03-01 08:00.
std::vector<DeviceLogEntry> fullPage(int32_t from)
{
    std::vector<DeviceLogEntry> page;
    for (int i = 0; i < DeviceLogResult::PAGE_ENTRIES; ++i)
        page.push_back(
            logEntry("Reboot", "by hand", {2026, 3, 1, 8 + i / 60, i % 60, 0}, from + i));
    return page;
}

class HostileDeviceLog : public ConfigureTest
{
protected:
    // The device "hostile" answering the pages; an earlier one is renamed out of its way.
    LogPages* device(std::vector<std::vector<DeviceLogEntry>> pages)
    {
        auto connector = std::make_unique<LogPages>(std::move(pages));
        LogPages* raw = connector.get();
        m_ownedConnectors.push_back(std::move(connector));
        m_extraConnectors[OVK_VENDOR_DAHUA] = raw;
        if (m_hostile > 0)
            OVK_Client_RemoveDevice(m_hostile);
        m_hostile = OVK_Client_AddDeviceByIP("127.0.0.1", 37777, "admin", "pw", OVK_VENDOR_DAHUA,
                                             "hostile", 0);
        EXPECT_GT(m_hostile, 0);
        EXPECT_TRUE(
            waitFor([&] { return CDataCenter::instance()->deviceLoginState(m_hostile) == 2; }));
        return raw;
    }

    static void query(int direction)
    {
        OVK_Client_QueryDeviceLogInfo(QStringLiteral("hostile"), 0, 0, 0, 1, direction);
    }

    int m_hostile = 0;

    std::vector<OVK_LogInfo> rows(size_t count)
    {
        EXPECT_TRUE(waitFor([&] { return m_events.count(OVK_MSG_DEVICE, 10) == count; }));
        std::vector<OVK_LogInfo> out;
        for (const auto& r : m_events.of(OVK_MSG_DEVICE, 10))
            out.push_back(r.log);
        return out;
    }
};

TEST_F(HostileDeviceLog, TimesOutOfRangeAreDroppedAndTheRestOfTheRowKept)
{
    std::vector<DeviceLogEntry> first = fullPage(0);
    first[0] = logEntry("LogOut", "eve,x", {INT32_MIN, INT32_MIN, INT32_MIN, 0, 0, 0}, 0);
    first[1] = logEntry("LogOut", "eve,x", {INT32_MAX, 1, 1, 0, 0, 0}, 1);
    first[2] = logEntry("LogOut", "eve,x", {2026, 13, 1, 0, 0, 0}, 2);
    first[3] = logEntry("LogOut", "eve,x", {2026, 3, 1, 24, 0, -1}, 3);
    LogPages* hostile = device({first, {logEntry("Reboot", "late", {2026, 3, 2, 9, 0, 0}, 128)}});
    query(CConfigureMdl::LOG_NEW_SEARCH);
    const std::vector<OVK_LogInfo> shown = rows(128);
    query(CConfigureMdl::LOG_NEXT);
    rows(129);
    m_events.clear();
    query(CConfigureMdl::LOG_PREVIOUS); // from the cache
    const std::vector<OVK_LogInfo> replayed = rows(128);
    EXPECT_EQ(hostile->positions(), (std::vector<int32_t>{0, 128}));
    for (const auto& page : {shown, replayed}) {
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_STREQ(page[size_t(i)].user, "eve");
            EXPECT_STREQ(page[size_t(i)].Info, "LogOut");
            EXPECT_EQ(page[size_t(i)].SubLogType, 6);
            const OVK_LogInfo& r = page[size_t(i)];
            EXPECT_EQ(std::vector<int32_t>({r.year, r.month, r.day, r.hour, r.minute, r.second}),
                      std::vector<int32_t>(6, 0));
        }
        const OVK_LogInfo& kept = page[127];
        EXPECT_EQ(std::vector<int32_t>({kept.year, kept.month, kept.day, kept.hour, kept.minute}),
                  (std::vector<int32_t>{2026, 3, 1, 10, 7}));
    }
}

TEST_F(HostileDeviceLog, ANumberBeyondAnIntIsNoLoginCode)
{
    // 5 * 2^32 + 207 would wrap onto 207 in an int.
    device({{logEntry("LogIn", "eve,21474836687", {2026, 3, 1, 8, 0, 0}, 0),
             logEntry("LogIn", "eve,207", {2026, 3, 1, 8, 1, 0}, 1)}});
    query(CConfigureMdl::LOG_NEW_SEARCH);
    const std::vector<OVK_LogInfo> shown = rows(2);
    EXPECT_STREQ(shown[0].user, "eve");
    EXPECT_STREQ(shown[0].Info, "");
    EXPECT_STREQ(shown[1].Info, "haslanded!");
}

TEST_F(HostileDeviceLog, APageWhoseLastPositionCannotBeFollowedIsTheLast)
{
    for (const int32_t last : {INT32_MAX, -1}) {
        SCOPED_TRACE(last);
        std::vector<DeviceLogEntry> page = fullPage(INT32_MAX - 127);
        page.back().position = last;
        LogPages* hostile = device({page});
        query(CConfigureMdl::LOG_NEW_SEARCH);
        const std::vector<OVK_LogInfo> shown = rows(128);
        EXPECT_STREQ(shown[127].Info, "by hand");
        query(CConfigureMdl::LOG_NEXT); // no page after it: the device is not asked
        query(CConfigureMdl::LOG_NEW_SEARCH);
        rows(256);
        EXPECT_EQ(hostile->positions(), (std::vector<int32_t>{0, 0}));
        EXPECT_EQ(m_events.count(OVK_MSG_DEVICE, 11), 0u); // no paging state
        m_events.clear();
    }
}

// ---- Configuration records ------------------------------------------------------------------

class ConfigRecords : public ConfigureTest
{
protected:
    // The page's buffer, as large as the program's.
    std::vector<uint8_t> m_buffer = std::vector<uint8_t>(1536000, 0xCD);

    Recorder::Row waitRow(int subType, size_t count = 1)
    {
        EXPECT_TRUE(waitFor([&] { return m_events.count(OVK_MSG_CONFIG, subType) >= count; }));
        const auto rows = m_events.of(OVK_MSG_CONFIG, subType);
        return rows.empty() ? Recorder::Row{} : rows.back();
    }
    // Keeps the module on a slow device-log request, so what is posted next waits behind it.
    void occupyModule()
    {
        m_sim->setAnswerDelay(400);
        OVK_Client_QueryDeviceLogInfo(QStringLiteral("cam0"), 0, 0, 0, 1, 0);
    }
};

TEST_F(ConfigRecords, AReadArrivesInTheCallerBuffer)
{
    const int device = m_ids[0];
    EXPECT_EQ(OVK_Client_GetDeviceConfig(device, 0, OVK_CFG_NET_COMMON, m_buffer.data(),
                                         sizeof(NET_CONFIG_INFO), 0),
              1);
    const Recorder::Row row = waitRow(0);
    EXPECT_EQ(row.m.a3, device);
    EXPECT_EQ(row.m.a5, OVK_CFG_NET_COMMON);
    EXPECT_EQ(row.m.a6, reinterpret_cast<intptr_t>(m_buffer.data()));
    EXPECT_EQ(row.m.a7, intptr_t(sizeof(NET_CONFIG_INFO)));
    EXPECT_EQ(row.m.a8, 1);
    const std::vector<uint8_t> held = m_sim->configStore().record(0, MORROW_CMD_NET_COMMON, -1);
    ASSERT_EQ(held.size(), sizeof(NET_CONFIG_INFO));
    EXPECT_TRUE(std::equal(held.begin(), held.end(), m_buffer.begin()));
    EXPECT_EQ(m_buffer[sizeof(NET_CONFIG_INFO)], 0xCD); // nothing beyond the record

    // A shorter size copies only that much.
    std::fill(m_buffer.begin(), m_buffer.end(), 0xCD);
    OVK_Client_GetDeviceConfig(device, 0, OVK_CFG_NET_COMMON, m_buffer.data(), 100, 0);
    waitRow(0, 2);
    EXPECT_TRUE(std::equal(held.begin(), held.begin() + 100, m_buffer.begin()));
    EXPECT_EQ(m_buffer[100], 0xCD);
}

TEST_F(ConfigRecords, EncodeAndBitRateEventsComeInTheirOrder)
{
    const int device = m_ids[0];
    OVK_Client_GetDeviceConfig(device, 1, OVK_CFG_ENCODE, m_buffer.data(),
                               sizeof(ENCODE_CONFIG_INFO), 0);
    ASSERT_TRUE(waitFor([&] { return m_events.count(OVK_MSG_CONFIG) == 3; }));
    auto events = m_events.of(OVK_MSG_CONFIG);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].m.subType, 0);
    EXPECT_EQ(events[0].m.a8, 1);
    for (int stream = 0; stream < 2; ++stream) {
        const auto& r = events[size_t(1 + stream)];
        EXPECT_EQ(r.m.subType, 2);
        EXPECT_EQ(r.m.a4, 1);
        EXPECT_EQ(r.m.a5, OVK_CFG_ENCODE);
        EXPECT_EQ(r.m.a8, stream);
        ASSERT_EQ(r.bitRates.size(), size_t(kBitRateInts));
        EXPECT_GT(r.bitRates[0], 0) << stream; // a list the library offers
    }
    const std::vector<int32_t> mainList = events[1].bitRates;
    auto* record = reinterpret_cast<ENCODE_CONFIG_INFO*>(m_buffer.data());
    m_events.clear();

    // Code 48 on the record just read: one 4/3, the list of the asked stream, taken from the
    // record as it was at the call even though the page clears it at once.
    const std::vector<uint8_t> asRead(m_buffer.begin(),
                                      m_buffer.begin() + sizeof(ENCODE_CONFIG_INFO));
    occupyModule();
    OVK_Client_GetDeviceEncodeConfigBitRateValue(device, 0, record, 1, 0, nullptr);
    std::fill(m_buffer.begin(), m_buffer.end(), 0);
    ASSERT_TRUE(waitFor([&] { return m_events.count(OVK_MSG_CONFIG) == 1; }));
    events = m_events.of(OVK_MSG_CONFIG);
    EXPECT_EQ(events[0].m.subType, 3);
    EXPECT_EQ(events[0].m.a5, 0); // the stream asked for
    EXPECT_EQ(events[0].bitRates, mainList);
    m_sim->setAnswerDelay(0);
    m_events.clear();
    std::copy(asRead.begin(), asRead.end(), m_buffer.begin());

    // Code 49: 4/3, then 4/0 with the caller's own record.
    SDK_VIDEO_FORMAT previous{};
    previous.resolution = 1;
    previous.frameRate = 12;
    previous.quality = 3;
    OVK_Client_GetDeviceEncodeConfigBitRateValueByFrameChanged(device, 0, record, 1, &previous, 0,
                                                               nullptr);
    ASSERT_TRUE(waitFor([&] { return m_events.count(OVK_MSG_CONFIG) == 2; }));
    events = m_events.of(OVK_MSG_CONFIG);
    EXPECT_EQ(events[0].m.subType, 3);
    EXPECT_EQ(events[1].m.subType, 0);
    EXPECT_EQ(events[1].m.a5, OVK_CFG_BITRATE_FRAME_CHANGE);
    EXPECT_EQ(events[1].m.a6, reinterpret_cast<intptr_t>(record));
    EXPECT_EQ(events[0].m.a8, events[1].m.a8);
    EXPECT_EQ(CConfigureHandle::instance()->copiesInFlight(), 0u);
}

TEST_F(ConfigRecords, ABitRateReadGoesNoFurtherThanTheCallersSize)
{
    const int device = m_ids[0];
    OVK_Client_GetDeviceConfig(device, 0, OVK_CFG_ENCODE, m_buffer.data(),
                               sizeof(ENCODE_CONFIG_INFO), 0);
    ASSERT_TRUE(waitFor([&] { return m_events.count(OVK_MSG_CONFIG, 2) == 2; }));
    const std::vector<int32_t> extraList = m_events.of(OVK_MSG_CONFIG, 2)[1].bitRates;
    ASSERT_GT(extraList[0], 0);
    // As a plain read, code 48's size is also its stream (any size but 0: the extra stream).
    const size_t firstChannel =
        offsetof(ENCODE_CONFIG_INFO, encodeChannels) + sizeof(EncodeChannel);
    struct Case
    {
        int channel;
        size_t size;
        bool listed; // the channel's extra stream lies within the size
    };
    for (const Case& c :
         {Case{0, 4, false}, Case{0, firstChannel, true}, Case{1, firstChannel, false}}) {
        SCOPED_TRACE(c.size);
        m_events.clear();
        // Exactly the caller's bytes, so a read beyond them is seen.
        std::vector<uint8_t> held(m_buffer.begin(), m_buffer.begin() + long(c.size));
        OVK_Client_GetDeviceConfig(device, c.channel, OVK_CFG_BITRATE_LIST, held.data(),
                                   int(c.size), 0);
        const Recorder::Row row = waitRow(3);
        EXPECT_EQ(row.m.a5, intptr_t(c.size));
        if (c.listed) {
            EXPECT_EQ(row.bitRates, extraList);
            EXPECT_GT(row.m.a8, 0);
        } else {
            EXPECT_EQ(row.bitRates, std::vector<int32_t>(kBitRateInts, 0));
            EXPECT_EQ(row.m.a8, 0); // nothing held: a stream that needs nothing
        }
    }
}

TEST_F(ConfigRecords, AWriteSendsTheRecordAsItWasAtTheCall)
{
    const int device = m_ids[0];
    OVK_Client_GetDeviceConfig(device, 0, OVK_CFG_NET_COMMON, m_buffer.data(),
                               sizeof(NET_CONFIG_INFO), 0);
    waitRow(0);
    auto* net = reinterpret_cast<NET_CONFIG_INFO*>(m_buffer.data());
    net->transferPolicy = (net->transferPolicy + 1) % 4;
    const std::vector<uint8_t> sent(m_buffer.begin(), m_buffer.begin() + sizeof(NET_CONFIG_INFO));
    occupyModule();
    EXPECT_EQ(OVK_Client_SetDeviceConfig(device, 0, OVK_CFG_NET_COMMON, m_buffer.data(),
                                         sizeof(NET_CONFIG_INFO)),
              1);
    // The page edits its buffer at once; the device still gets what was asked for.
    std::fill(m_buffer.begin(), m_buffer.end(), 0xEE);
    const Recorder::Row row = waitRow(1);
    EXPECT_EQ(row.m.a3, device);
    EXPECT_EQ(row.m.a5, OVK_CFG_NET_COMMON);
    EXPECT_EQ(row.m.a6, 1);
    EXPECT_EQ(m_sim->configStore().lastWrite(0, MORROW_CMD_NET_COMMON, -1), sent);
    EXPECT_EQ(m_sim->configStore().record(0, MORROW_CMD_NET_COMMON, -1), sent);
    // The copy of the record is gone by the time the program hears the write's answer.
    EXPECT_EQ(row.copiesHeld, 0u);
    EXPECT_EQ(CConfigureHandle::instance()->copiesInFlight(), 0u);
}

TEST_F(ConfigRecords, NullBuffersEndWithoutEventsAndUnknownCodesAreRefused)
{
    const int device = m_ids[0];
    OVK_Client_GetDeviceConfig(device, 0, OVK_CFG_NET_COMMON, nullptr, 516, 0);
    OVK_Client_SetDeviceConfig(device, 0, OVK_CFG_NET_COMMON, nullptr, 516);
    OVK_Client_GetDeviceConfig(device, 0, 70, m_buffer.data(), 64, 0); // no such code
    OVK_Client_SetDeviceConfig(device, 0, 12, m_buffer.data(), 64);    // no write of it
    ASSERT_TRUE(waitFor([&] { return m_events.count(OVK_MSG_CONFIG) == 2; }));
    const auto events = m_events.of(OVK_MSG_CONFIG);
    // The null buffers end without an event; the unknown read leaves the buffer as it was.
    EXPECT_EQ(events[0].m.subType, 0);
    EXPECT_EQ(events[0].m.a5, 70);
    EXPECT_EQ(events[0].m.a8, 0);
    EXPECT_EQ(m_buffer[0], 0xCD);
    EXPECT_EQ(events[1].m.subType, 1);
    EXPECT_EQ(events[1].m.a6, OVK_ERR_NOT_SUPPORTED);
    EXPECT_EQ(CConfigureHandle::instance()->copiesInFlight(), 0u);
}

TEST_F(ConfigRecords, ADeviceNotLoggedInAnswersThroughTheEvents)
{
    // Nothing listens where it points: it never logs in.
    const int absent =
        OVK_Client_AddDeviceByIP("127.0.0.1", 1, "admin", "pw", OVK_VENDOR_NATIVE, "absent", 0);
    ASSERT_GT(absent, 0);
    // The read fills its buffer on the module's thread: the write sends another.
    std::vector<uint8_t> record(516);
    OVK_Client_GetDeviceConfig(absent, 0, OVK_CFG_NET_COMMON, m_buffer.data(), 516, 0);
    OVK_Client_SetDeviceConfig(absent, 0, OVK_CFG_NET_COMMON, record.data(), 516);
    ASSERT_TRUE(waitFor([&] { return m_events.count(OVK_MSG_CONFIG) == 2; }));
    const auto events = m_events.of(OVK_MSG_CONFIG);
    EXPECT_EQ(events[0].m.subType, 0);
    EXPECT_EQ(events[0].m.a8, OVK_ERR_OFFLINE);
    EXPECT_EQ(events[1].m.subType, 1);
    EXPECT_EQ(events[1].m.a6, OVK_ERR_OFFLINE);
}

TEST_F(ConfigRecords, WifiSearchAndDeviceListReadWholeRecords)
{
    auto* wifi = reinterpret_cast<SDK_NetWifiDeviceAll*>(m_buffer.data());
    EXPECT_EQ(OVK_Client_SearchWifiDevices(m_ids[0], 0, wifi), 1);
    const Recorder::Row row = waitRow(0);
    EXPECT_EQ(row.m.a5, OVK_CFG_WIFI_SEARCH);
    EXPECT_EQ(row.m.a6, reinterpret_cast<intptr_t>(wifi));
    EXPECT_EQ(row.m.a7, intptr_t(sizeof(SDK_NetWifiDeviceAll)));
    const std::vector<uint8_t> held = m_sim->configStore().record(0, MORROW_CMD_WIFI_SEARCH, -1);
    ASSERT_EQ(held.size(), sizeof(SDK_NetWifiDeviceAll));
    EXPECT_TRUE(std::equal(held.begin(), held.end(), m_buffer.begin()));
    // The local device list reports its extra argument where the size would be.
    OVK_Client_GetDeviceConfig(m_ids[0], 0, OVK_CFG_DEVICE_SEARCH, m_buffer.data(), 72000, -1);
    const Recorder::Row list = waitRow(0, 2);
    EXPECT_EQ(list.m.a5, OVK_CFG_DEVICE_SEARCH);
    EXPECT_EQ(list.m.a7, -1);
}

TEST_F(ConfigRecords, ChannelNamesArriveInTheCallerBuffer)
{
    auto* names = reinterpret_cast<SDK_ChannelNameConfigAll*>(m_buffer.data());
    EXPECT_EQ(OVK_Client_GetChannelName(m_ids[1], names), 1);
    const Recorder::Row row = waitRow(4);
    EXPECT_EQ(row.m.a3, m_ids[1]);
    EXPECT_EQ(row.m.a6, reinterpret_cast<intptr_t>(names));
    const std::vector<uint8_t> held = m_sim->configStore().record(1, MORROW_CMD_CHANNEL_NAME, -1);
    ASSERT_EQ(held.size(), sizeof(SDK_ChannelNameConfigAll));
    EXPECT_TRUE(std::equal(held.begin(), held.end(), m_buffer.begin()));
}

TEST_F(ConfigRecords, RawConfigurationReachesTheDeviceAtItsPosition)
{
    // Position 1 of the list in id order is the second device.
    NET_CONFIG_INFO net;
    EXPECT_EQ(OVK_Client_DevGetConfig(1, MORROW_CMD_NET_COMMON, &net, sizeof net), OVK_SUCCESS);
    const std::vector<uint8_t> held = m_sim->configStore().record(1, MORROW_CMD_NET_COMMON, -1);
    ASSERT_EQ(held.size(), sizeof net);
    EXPECT_EQ(std::memcmp(held.data(), &net, sizeof net), 0);
    net.transferPolicy = (net.transferPolicy + 1) % 4;
    EXPECT_EQ(OVK_Client_DevSetConfig(1, MORROW_CMD_NET_COMMON, &net, sizeof net), OVK_SUCCESS);
    const std::vector<uint8_t> written =
        m_sim->configStore().lastWrite(1, MORROW_CMD_NET_COMMON, -1);
    ASSERT_EQ(written.size(), sizeof net);
    EXPECT_EQ(std::memcmp(written.data(), &net, sizeof net), 0);
    EXPECT_TRUE(m_sim->configStore().lastWrite(0, MORROW_CMD_NET_COMMON, -1).empty());
}

// ---- Raw configuration ----------------------------------------------------------------------

TEST_F(ConfigureTest, RawConfigurationAnswersItsChecks)
{
    char buffer[64] = {};
    EXPECT_EQ(OVK_Client_DevGetConfig(0, 1, nullptr, 64), OVK_ERR_INVALID_ARG);
    EXPECT_EQ(OVK_Client_DevSetConfig(0, 1, nullptr, 64), OVK_ERR_INVALID_ARG);
    EXPECT_EQ(OVK_Client_DevGetConfig(7, 1, buffer, 64), OVK_ERR_NOT_EXIST);
    EXPECT_EQ(OVK_Client_DevSetConfig(-1, 1, buffer, 64), OVK_ERR_NOT_EXIST);
    // Never logged in: nothing listens where it points. It comes third in id order.
    ASSERT_GT(
        OVK_Client_AddDeviceByIP("127.0.0.1", 1, "admin", "pw", OVK_VENDOR_NATIVE, "absent", 0), 0);
    EXPECT_EQ(OVK_Client_DevGetConfig(2, 1, buffer, 64), OVK_ERR_OFFLINE);
    EXPECT_EQ(OVK_Client_DevSetConfig(2, 1, buffer, 64), OVK_ERR_OFFLINE);
    // A vendor without a connector.
    OVK_DeviceInfo other;
    ASSERT_EQ(OVK_Client_GetDeviceInfo(m_ids[1], &other), OVK_SUCCESS);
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
    OVK_Client_SearchDevice(found, &count, true, 600);
    ASSERT_EQ(onvif.asked, (std::vector<std::pair<int, int>>{{2, 100}}));
    ASSERT_EQ(dahua.asked, (std::vector<std::pair<int, int>>{{2, 100}}));
    ASSERT_EQ(count, 4);
    const char* order[] = {"10.1.0.19", "10.1.0.20", "10.1.0.30", "10.1.0.41"};
    for (int i = 0; i < 4; ++i)
        EXPECT_STREQ(found[i].IP, order[i]) << i;
    EXPECT_EQ(found[1].Vendor, OVK_VENDOR_NATIVE);
    OVK_LanDeviceInfo kept;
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
    OVK_Client_SearchDevice(found, &count, false, 600);
    EXPECT_EQ(count, 3);
    // Added from the search, the device is known by its key from then on.
    ASSERT_GT(
        OVK_Client_AddDeviceByID("ONVIF-B_ONVIF-B", "admin", "", OVK_VENDOR_ONVIF, "onvif", 0), 0);
    count = 12;
    OVK_Client_SearchDevice(found, &count, false, 600);
    EXPECT_EQ(count, 2); // the two native devices
    count = 12;
    OVK_Client_SearchDevice(found, &count, true, 600);
    EXPECT_EQ(count, 3);
    // No room: nothing searched, nothing written.
    count = 0;
    OVK_Client_SearchDevice(found, &count, true, 600);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(onvif.asked.size(), 3u);
    EXPECT_EQ(OVK_Client_SearchDevice(nullptr, &count, true, 600), 0);
}

TEST_F(ConfigureTest, LanSearchCountIsBoundedByTheLargestAnswer)
{
    // The count is the caller's word for its array; a search never gives more than 1000
    // entries, so a larger count neither sizes anything nor asks the vendors for more.
    LanAnswers& onvif =
        *lanVendor(OVK_VENDOR_ONVIF, {lanEntry("10.1.0.30", "ONVIF-B", "", OVK_VENDOR_ONVIF)});
    for (const int32_t asked : {INT32_MAX, 1001, 1000}) {
        onvif.asked.clear();
        OVK_LanDeviceInfo found[3];
        int32_t count = asked;
        EXPECT_EQ(OVK_Client_SearchDevice(found, &count, true, 600), 0);
        EXPECT_EQ(count, 3) << asked;
        EXPECT_EQ(onvif.asked, (std::vector<std::pair<int, int>>{{166, 100}})) << asked;
        EXPECT_STREQ(found[2].IP, "10.1.0.30");
    }
}

} // namespace
