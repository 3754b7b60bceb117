// The device login module end to end: the library started, a user logged in, devices played by
// the emulator on loopback.
#include "callbacklog.h"
#include "capptthread.h"
#include "cclientcontext.h"
#include "cdatacenter.h"
#include "cdeviceinfomanager.h"
#include "clogicmdl.h"
#include "clogindevicemdl.h"
#include "ctiming.h"
#include "devsim.h"
#include "dhnetsdk.h"
#include "libraryfixture.h"
#include "messagecodes.h"
#include "onvifclient.h"
#include "onvifdevicesim.h"
#include "vantrel.h"
#include "waitfor.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <arpa/inet.h>
#include <array>
#include <cstring>
#include <ctime>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// Stands in the live-view module's place: asks the login module to log a device in, as a module
// does before it opens video, keeps the replies, and closes a device's video when asked.
class AskingModule : public CProcessBase
{
public:
    using CProcessBase::CProcessBase;

    void ask(int deviceId)
    {
        ProcessMessage m;
        m.kind = MSG_REQUEST;
        m.code = 202;
        m.source = MODULE_MONITOR;
        m.destination = MODULE_LOGIN;
        m.args[kArgDevice] = deviceId;
        postMessage(m);
    }
    std::vector<int> results()
    {
        std::lock_guard lock(m_mutex);
        return m_results;
    }

protected:
    // A device's video is closed as the live-view module would, so a removal goes on to logout.
    int onRequest(const ProcessMessage& m) override
    {
        if (m.code != 154)
            return -1;
        ProcessMessage reply;
        makeReply(m, reply, 0);
        postMessage(reply);
        return 0;
    }
    void onReply(const ProcessMessage& reply, const ProcessMessage& request) override
    {
        if (reply.code != 202 || request.args[kArgDevice] != reply.args[kArgDevice])
            return;
        std::lock_guard lock(m_mutex);
        m_results.push_back(reply.result);
    }

private:
    std::mutex m_mutex;
    std::vector<int> m_results;
};

constexpr int64_t kClockMs = 1893456000000; // 2030-01-01, the emulator's clock

DevSimDevice simDevice(const std::string& serial, const std::string& password, int port = 0)
{
    DevSimDevice d;
    d.serial = serial;
    d.users = {{"admin", password, false}};
    d.port = port;
    return d;
}

class LoginModuleTest : public LibraryFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(LibraryFixture::SetUp());
        // A removal waits for the logout its close brings about, several threads away.
        CTiming::instance().removeLogoutMs = 20000;
        countThreads();
        CFrameParts::instance().monitor = [this](CLogicMdl* hub) {
            m_asking = new AskingModule(hub);
            return m_asking;
        };
        init(m_log);
    }

    DevSim* startSim(std::vector<DevSimDevice> devices)
    {
        DevSimConfig config;
        config.devices = std::move(devices);
        config.clockMs = [] { return kClockMs; };
        DevSim* sim = nullptr;
        EXPECT_TRUE(LibraryFixture::startSim(config, &sim));
        return sim;
    }

    std::vector<OVK_ClientMessage> rows(int type, int subType, int device = -1)
    {
        std::vector<OVK_ClientMessage> out;
        for (size_t i = 0; i < m_log.size(); ++i) {
            const OVK_ClientMessage m = m_log.at(i).message;
            if (m.type == type && m.subType == subType && (device < 0 || m.a3 == device))
                out.push_back(m);
        }
        return out;
    }

    size_t loginReports(int device, int status)
    {
        size_t n = 0;
        for (const OVK_ClientMessage& m : rows(OVK_MSG_DEVICE, 3, device))
            n += m.a5 == status;
        return n;
    }

    bool waitLoggedIn(int device, size_t times = 1)
    {
        return waitFor([&] { return loginReports(device, 1) >= times; });
    }

    static CLoginDeviceMdl* module()
    {
        return dynamic_cast<CLoginDeviceMdl*>(
            CClientContext::instance().logic()->module(MODULE_LOGIN));
    }

    // AnalogChan of a device as the file holds it, read on the test's own connection.
    static QList<QVariantList> readDevices(const QString& file, int id)
    {
        QList<QVariantList> out;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "test-reader");
            db.setDatabaseName(file);
            QSqlQuery q(db);
            if (db.open() &&
                q.exec(QStringLiteral("SELECT AnalogChan FROM Devices WHERE ID=%1").arg(id)))
                while (q.next())
                    out.append({q.value(0)});
        }
        QSqlDatabase::removeDatabase("test-reader");
        return out;
    }

    static void post204(int device, int handle)
    {
        ProcessMessage m;
        m.kind = MSG_NOTIFY;
        m.code = 204;
        m.args[kArgDevice] = device;
        m.args[7] = handle;
        CAppThread::post(m);
    }

    CallbackLog m_log;
    AskingModule* m_asking = nullptr;
};

} // namespace

TEST_F(LoginModuleTest, EveryDeviceLogsInAfterTheUserLogin)
{
    DevSim* sim = startSim({simDevice("SN1", "a"), simDevice("SN2", "b"), simDevice("SN3", "c"),
                            simDevice("SN4", "d")});
    std::vector<int> ids;
    for (int i = 0; i < 4; ++i)
        ids.push_back(storeDevice(("cam" + std::to_string(i)).c_str(), sim->devicePort(i),
                                  std::string(1, char('a' + i)).c_str()));
    loginAdmin();
    for (int id : ids) {
        ASSERT_TRUE(waitLoggedIn(id)) << id;
        EXPECT_EQ(CDataCenter::instance()->deviceLoginState(id), 2);
        OVK_DeviceInfo d;
        ASSERT_EQ(OVK_Client_GetDeviceInfo(id, &d), OVK_SUCCESS);
        EXPECT_GT(d.loginHandle, 0);
        EXPECT_EQ(d.loginStatus, 1);
        EXPECT_EQ(d.AnalogChan, 4);
    }
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(sim->state(i).sessions, 1);
    EXPECT_TRUE(module()->loginNowList().empty());
    EXPECT_TRUE(module()->loginLaterList().empty());
}

TEST_F(LoginModuleTest, AnEditMadeWhileTheDeviceLogsInStays)
{
    DevSim* sim = startSim({simDevice("SN1", "p")});
    // Every answer waits, so the edit lands while the login is under way.
    sim->setAnswerDelay(300);
    const int id = storeDevice("front", sim->devicePort(0), "p");
    loginAdmin();
    ASSERT_TRUE(waitFor([&] { return CDataCenter::instance()->deviceLoginState(id) == 1; }));
    OVK_DeviceInfo edit;
    ASSERT_EQ(OVK_Client_GetDeviceInfo(id, &edit), OVK_SUCCESS);
    std::strcpy(edit.Name, "porch");
    ASSERT_EQ(OVK_Client_EditDevice(id, &edit), OVK_SUCCESS);
    ASSERT_TRUE(waitLoggedIn(id));
    OVK_DeviceInfo d;
    ASSERT_EQ(OVK_Client_GetDeviceInfo(id, &d), OVK_SUCCESS);
    EXPECT_STREQ(d.Name, "porch");
    // What the login learned is taken all the same.
    EXPECT_EQ(d.loginStatus, 1);
    EXPECT_EQ(d.AnalogChan, 4);
    EXPECT_GT(d.loginHandle, 0);
}

TEST_F(LoginModuleTest, WrongPasswordIsReportedOnceAndNotRetried)
{
    DevSim* sim = startSim({simDevice("SN1", "right"), simDevice("SN2", "x")});
    const int wrong = storeDevice("wrong", sim->devicePort(0), "guess");
    loginAdmin();
    ASSERT_TRUE(waitFor([&] { return loginReports(wrong, OVK_ERR_INVALID_PASSWORD) == 1; }));
    // Devices queued after it log in while it stays out of the lists.
    const int later = OVK_Client_AddDeviceByIP("127.0.0.1", sim->devicePort(1), "admin", "x",
                                               OVK_VENDOR_NATIVE, "later", 0);
    ASSERT_TRUE(waitLoggedIn(later));
    const int second = OVK_Client_AddDeviceByIP("127.0.0.1", sim->devicePort(1), "admin", "x",
                                                OVK_VENDOR_NATIVE, "second", 0);
    ASSERT_TRUE(waitFor([&] { return !rows(OVK_MSG_DEVICE, 3, second).empty(); }));
    EXPECT_EQ(rows(OVK_MSG_DEVICE, 3, wrong).size(), 1u);
    EXPECT_EQ(CDataCenter::instance()->deviceLoginState(wrong), 1);
    const std::list<int> now = module()->loginNowList();
    const std::list<int> later2 = module()->loginLaterList();
    EXPECT_EQ(std::count(now.begin(), now.end(), wrong), 0);
    EXPECT_EQ(std::count(later2.begin(), later2.end(), wrong), 0);
    OVK_DeviceInfo d;
    OVK_Client_GetDeviceInfo(wrong, &d);
    EXPECT_EQ(d.loginStatus, OVK_ERR_INVALID_PASSWORD);
}

TEST_F(LoginModuleTest, SilentDeviceIsTriedLaterAndLogsInOnceItAnswers)
{
    // A loopback port bound without listening: logins are refused there, and no other socket of
    // the machine takes the port before the device starts on it.
    const int held = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(held, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(held, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(getsockname(held, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const int port = ntohs(address.sin_port);
    const int id = storeDevice("silent", port, "p");
    loginAdmin();
    ASSERT_TRUE(waitFor([&] {
        const auto reports = rows(OVK_MSG_DEVICE, 3, id);
        return !reports.empty() && reports.back().a5 < 0;
    }));
    ASSERT_TRUE(waitFor([&] {
        const std::list<int> later = module()->loginLaterList();
        return std::find(later.begin(), later.end(), id) != later.end();
    }));
    EXPECT_EQ(loginReports(id, 1), 0u);
    close(held);
    startSim({simDevice("SN1", "p", port)});
    ASSERT_TRUE(waitLoggedIn(id));
    EXPECT_EQ(CDataCenter::instance()->deviceLoginState(id), 2);
}

TEST_F(LoginModuleTest, LostConnectionNoticeLogsTheDeviceOutAndInAgain)
{
    DevSim* sim = startSim({simDevice("SN1", "p")});
    const int id = storeDevice("door", sim->devicePort(0), "p");
    loginAdmin();
    ASSERT_TRUE(waitLoggedIn(id));
    OVK_DeviceInfo before;
    OVK_Client_GetDeviceInfo(id, &before);
    CDataCenter::instance()->setChannelStream(CDataCenter::channelKey(id, 0), 1, 1);

    post204(id, before.loginHandle);
    ASSERT_TRUE(waitLoggedIn(id, 2));
    EXPECT_EQ(CDataCenter::instance()->deviceLoginState(id), 2);
    EXPECT_TRUE(waitFor([&] { return sim->state(0).sessions == 1; }));
    int open = -1, stream = -1;
    ASSERT_TRUE(
        CDataCenter::instance()->getChannelStream(CDataCenter::channelKey(id, 0), &open, &stream));
    EXPECT_EQ(open, 0);
    OVK_DeviceInfo after;
    OVK_Client_GetDeviceInfo(id, &after);
    EXPECT_GT(after.loginHandle, 0);
}

TEST_F(LoginModuleTest, RelogsAfterTheConnectionDrops)
{
    DevSim* sim = startSim({simDevice("SN1", "p")});
    const int id = storeDevice("door", sim->devicePort(0), "p");
    loginAdmin();
    ASSERT_TRUE(waitLoggedIn(id));
    ASSERT_TRUE(waitFor([&] { return sim->state(0).alarmListeners == 1; }));
    sim->dropConnections(0);
    ASSERT_TRUE(waitLoggedIn(id, 2));
    EXPECT_EQ(CDataCenter::instance()->deviceLoginState(id), 2);
    EXPECT_TRUE(waitFor([&] { return sim->state(0).sessions == 1; }));
}

namespace {

// An ONVIF camera of the list played by devsim's ONVIF face. It starts before the threads are
// counted: its server's first listen starts Qt's proxy lookup thread, which stays for the process.
class OnvifCameraLogin : public LoginModuleTest
{
protected:
    void SetUp() override
    {
        m_config.password = QStringLiteral("p");
        m_config.rtsp = false;
        ASSERT_NO_FATAL_FAILURE(startCamera());
        m_config.httpPort = m_camera->httpPort();
        ASSERT_NO_FATAL_FAILURE(LoginModuleTest::SetUp());
    }

    // The camera's thread is gone before the count is checked.
    void TearDown() override
    {
        OVK_Client_UnInit();
        m_camera.reset();
        LoginModuleTest::TearDown();
    }

    // At the same port as before, once it has been stopped.
    void startCamera()
    {
        m_camera = std::make_unique<devsim::OnvifDeviceSim>(m_config);
        ASSERT_TRUE(m_camera->start());
    }

    devsim::OnvifSimConfig m_config;
    std::unique_ptr<devsim::OnvifDeviceSim> m_camera;
};

} // namespace

// A camera that nothing plays is shown gone by its event pull, as native and Dahua devices are
// as their connection closes: within one pull and the check it brings about, long before the
// keep-alive, set far longer here, would look at it.
TEST_F(OnvifCameraLogin, ShownOfflineBeforeOneKeepAlivePeriodAndOnlineWhenItReturns)
{
    CTiming& timing = CTiming::instance();
    timing.onvifEventPullMs = 1000;
    timing.onvifKeepAliveMs = 120000;
    // A pull held to its end, the next one refused, and the check of the suspect login.
    const int pullBoundMs = 2 * timing.onvifEventPullMs + timing.onvifConnectMs;
    ASSERT_LT(4 * pullBoundMs, timing.onvifKeepAliveMs);
    const int id = storeDevice("yard", m_config.httpPort, "p", OVK_VENDOR_ONVIF);
    loginAdmin();
    ASSERT_TRUE(waitLoggedIn(id));
    // Logged in and listening for its alarms, as every device of the list is.
    ASSERT_TRUE(
        waitFor([&] { return m_camera->activeSubscriptions() == 1 && m_camera->pulls() >= 1; }));
    EXPECT_TRUE(rows(OVK_MSG_DEVICE, Row::Device::kDisconnected, id).empty());

    m_camera->stop();
    const auto gone = [&] { return !rows(OVK_MSG_DEVICE, Row::Device::kDisconnected, id).empty(); };
    EXPECT_TRUE(waitFor(gone, pullBoundMs));
    EXPECT_NE(CDataCenter::instance()->deviceLoginState(id), 2);

    // The way back: the camera is tried again until it answers at its address.
    ASSERT_NO_FATAL_FAILURE(startCamera());
    ASSERT_TRUE(waitLoggedIn(id, 2));
    EXPECT_EQ(CDataCenter::instance()->deviceLoginState(id), 2);
    EXPECT_EQ(rows(OVK_MSG_DEVICE, Row::Device::kDisconnected, id).size(), 1u);
}

TEST_F(LoginModuleTest, TwentyAlarmsArriveInOrder)
{
    DevSim* sim = startSim({simDevice("SN1", "p"), simDevice("SN2", "q")});
    const int first = storeDevice("first", sim->devicePort(0), "p");
    const int second = storeDevice("second", sim->devicePort(1), "q");
    loginAdmin();
    ASSERT_TRUE(waitLoggedIn(first));
    ASSERT_TRUE(waitLoggedIn(second));
    ASSERT_TRUE(waitFor(
        [&] { return sim->state(0).alarmListeners == 1 && sim->state(1).alarmListeners == 1; }));
    struct Raised
    {
        int event;
        int kind;
    };
    const Raised events[] = {{1, OVK_ALARM_EXTERNAL_INPUT},
                             {4, OVK_ALARM_MOTION},
                             {6, OVK_ALARM_VIDEO_BLIND},
                             {25, OVK_ALARM_VIDEO_ANALYSIS}};
    for (int i = 0; i < 20; ++i)
        sim->raiseAlarm(0, i % 4, events[i % 4].event, i % 2);
    std::vector<OVK_ClientMessage> alarms;
    const auto collect = [&] {
        alarms.clear();
        for (size_t i = 0; i < m_log.size(); ++i)
            if (m_log.at(i).message.type == OVK_MSG_ALARM)
                alarms.push_back(m_log.at(i).message);
        return alarms.size();
    };
    ASSERT_TRUE(waitFor([&] { return collect() >= 20; }));
    ASSERT_EQ(alarms.size(), 20u);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(alarms[size_t(i)].subType, events[i % 4].kind) << i;
        EXPECT_EQ(alarms[size_t(i)].a3, first) << i;
        EXPECT_EQ(alarms[size_t(i)].a4, i % 4) << i;
        EXPECT_EQ(alarms[size_t(i)].a5, kClockMs / 1000) << i;
        EXPECT_EQ(alarms[size_t(i)].a6, i % 2) << i;
    }
    // An alarm of the other device carries that device's id.
    sim->raiseAlarm(1, 3, 4, 1);
    ASSERT_TRUE(waitFor([&] { return collect() == 21; }));
    EXPECT_EQ(alarms[20].a3, second);
    EXPECT_EQ(alarms[20].a4, 3);
    EXPECT_EQ(alarms[20].subType, OVK_ALARM_MOTION);
}

TEST_F(LoginModuleTest, AlarmWithATimeOutOfRangeArrivesWithoutATime)
{
    DevSimDevice door = simDevice("SN1", "p");
    door.analogChannels = 8;
    DevSim* sim = startSim({door});
    const int id = storeDevice("door", sim->devicePort(0), "p");
    loginAdmin();
    ASSERT_TRUE(waitLoggedIn(id));
    ASSERT_TRUE(waitFor([&] { return sim->state(0).alarmListeners == 1; }));
    // Year, month, day, weekday, hour, minute, second, daylight.
    const std::array<int32_t, 8> times[] = {
        {INT32_MIN, 1, 1, 0, 0, 0, 0, 0}, {2030, INT32_MIN, 1, 0, 0, 0, 0, 0},
        {2030, 13, 1, 0, 0, 0, 0, 0},     {2030, 1, 1, 0, 24, 0, 0, 0},
        {1969, 12, 31, 0, 0, 0, 0, 0},    {2030, 1, 1, 0, 0, 0, 0, 0},
    };
    for (size_t i = 0; i < std::size(times); ++i)
        sim->raiseAlarmAt(0, int(i), 4, 1, times[i]);
    std::vector<OVK_ClientMessage> alarms;
    ASSERT_TRUE(waitFor([&] {
        alarms = rows(OVK_MSG_ALARM, OVK_ALARM_MOTION, id);
        return alarms.size() >= std::size(times);
    }));
    ASSERT_EQ(alarms.size(), std::size(times));
    for (size_t i = 0; i + 1 < alarms.size(); ++i) {
        EXPECT_EQ(alarms[i].a4, int(i));
        EXPECT_EQ(alarms[i].a5, -1) << i;
        EXPECT_EQ(alarms[i].a6, 1);
    }
    tm local{};
    local.tm_year = 130;
    local.tm_mday = 1;
    local.tm_isdst = -1;
    EXPECT_EQ(alarms.back().a5, mktime(&local));
}

TEST_F(LoginModuleTest, AlarmOfAChannelTheDeviceDoesNotHaveIsDropped)
{
    DevSimDevice door = simDevice("SN1", "p");
    door.analogChannels = 2;
    door.digitalChannels = 2;
    door.alarmInputs = 2;
    DevSim* sim = startSim({door});
    const int id = storeDevice("door", sim->devicePort(0), "p");
    loginAdmin();
    ASSERT_TRUE(waitLoggedIn(id));
    ASSERT_TRUE(waitFor([&] { return sim->state(0).alarmListeners == 1; }));
    constexpr int kMotion = 4, kInput = 1, kDiskError = 11;
    const struct
    {
        int event;
        int channel;
        bool passes;
    } cases[] = {
        {kMotion, 0, true},    {kMotion, 3, true}, // the last digital channel
        {kMotion, 4, false},   {kMotion, -1, false},   {kMotion, INT32_MAX, false},
        {kInput, 1, true},     {kInput, 2, false}, // a video channel, not an input
        {kDiskError, 3, true}, {kDiskError, 4, false},
    };
    std::vector<int> passed;
    for (const auto& c : cases) {
        sim->raiseAlarm(0, c.channel, c.event, 1);
        if (c.passes)
            passed.push_back(c.channel);
    }
    // Alarms keep their order: once the last one (the only end) is heard, every earlier one was
    // decided.
    sim->raiseAlarm(0, 1, kMotion, 0);
    passed.push_back(1);
    std::vector<int> heard;
    ASSERT_TRUE(waitFor([&] {
        heard.clear();
        bool ended = false;
        for (size_t i = 0; i < m_log.size(); ++i) {
            const OVK_ClientMessage m = m_log.at(i).message;
            if (m.type == OVK_MSG_ALARM) {
                heard.push_back(int(m.a4));
                ended = ended || m.a6 == 0;
            }
        }
        return ended;
    }));
    EXPECT_EQ(heard, passed);
}

TEST_F(LoginModuleTest, RemovalLogsTheDeviceOutFirst)
{
    DevSim* sim = startSim({simDevice("SN1", "p")});
    const int id = storeDevice("door", sim->devicePort(0), "p");
    loginAdmin();
    ASSERT_TRUE(waitLoggedIn(id));
    EXPECT_EQ(OVK_Client_RemoveDevice(id), OVK_SUCCESS);
    EXPECT_TRUE(waitFor([&] { return sim->state(0).sessions == 0; }));
    OVK_DeviceInfo gone;
    EXPECT_EQ(OVK_Client_GetDeviceInfo(id, &gone), OVK_ERR_NOT_EXIST);
}

namespace {

constexpr char kSimMac[] = "00:11:22:33:44:55";
// A loopback port where nobody answers, so no search leaves the machine.
constexpr int kSilentPort = 9;

// How the device came into the list the first time.
enum class FirstAdd
{
    ByAddress,  // typed in by hand
    FromSearch, // picked from the LAN search, by its key
};

// The device manager removes a device and the user adds it again by hand at the same address and
// port, with the LAN search pointed at the emulator.
class DeviceAddedAgain : public LoginModuleTest, public testing::WithParamInterface<FirstAdd>
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(LoginModuleTest::SetUp());
        m_sim = startSim({simDevice("SN1", "p")});
        ASSERT_NE(m_sim, nullptr);
        VT_SetSearchTarget("127.0.0.1", m_sim->searchPort());
        DHN_SetSearchTarget("127.0.0.1", kSilentPort);
        ONVIF_Settings settings;
        ONVIF_GetSettings(&settings);
        m_discovery = settings;
        std::strcpy(settings.discoveryAddress, "127.0.0.1");
        settings.discoveryPort = kSilentPort;
        ONVIF_SetSettings(&settings);
        loginAdmin();
    }

    void TearDown() override
    {
        LoginModuleTest::TearDown();
        VT_SetSearchTarget("255.255.255.255", 34569);
        DHN_SetSearchTarget("255.255.255.255", 37810);
        ONVIF_SetSettings(&m_discovery);
    }

    // Whether a LAN search that leaves out the devices of the list finds the emulator's device;
    // searched again until it does, as an answer may come late on a loaded machine.
    bool searchFinds() const
    {
        return waitFor([] {
            OVK_LanDeviceInfo found[12];
            int32_t count = 12;
            OVK_Client_SearchDevice(found, &count, false, 1000);
            for (int i = 0; i < count; ++i)
                if (std::strcmp(found[i].SerialNO, "SN1") == 0)
                    return true;
            return false;
        });
    }

    int addByAddress() const
    {
        return OVK_Client_AddDeviceByIP("127.0.0.1", m_sim->devicePort(0), "admin", "p",
                                        OVK_VENDOR_NATIVE, "door", 0);
    }

    DevSim* m_sim = nullptr;
    ONVIF_Settings m_discovery{};
};

} // namespace

TEST_P(DeviceAddedAgain, LogsInAndIsFoundAgainAfterItsRemoval)
{
    const std::string key = std::string("SN1_") + kSimMac;
    ASSERT_TRUE(searchFinds());
    // The device's answer names the address and port it listens at, as a real device's does.
    ASSERT_GT(OVK_Client_ModifyIPWithoutLogin(key.c_str(), "127.0.0.1", m_sim->devicePort(0),
                                              "255.0.0.0", "127.0.0.1", "admin", "p"),
              0);
    const int first =
        GetParam() == FirstAdd::ByAddress
            ? addByAddress()
            : OVK_Client_AddDeviceByID(key.c_str(), "admin", "p", OVK_VENDOR_NATIVE, "door", 0);
    ASSERT_GT(first, 0);
    ASSERT_TRUE(waitLoggedIn(first));
    ASSERT_TRUE(waitFor([&] { return m_sim->state(0).sessions == 1; }));

    // As the device manager removes a row: the record is read, then the device removed.
    OVK_DeviceInfo row;
    ASSERT_EQ(OVK_Client_GetDeviceInfo(first, &row), OVK_SUCCESS);
    ASSERT_EQ(OVK_Client_RemoveDevice(first), OVK_SUCCESS);
    EXPECT_TRUE(waitFor([&] { return m_sim->state(0).sessions == 0; }));
    EXPECT_TRUE(searchFinds());

    // The same device comes back under its number, so what named it finds it again.
    const int again = addByAddress();
    ASSERT_GT(again, 0);
    EXPECT_EQ(again, first);
    EXPECT_TRUE(waitLoggedIn(again));
    EXPECT_TRUE(waitFor([&] { return m_sim->state(0).sessions == 1; }));
}

INSTANTIATE_TEST_SUITE_P(FirstAdds, DeviceAddedAgain,
                         testing::Values(FirstAdd::ByAddress, FirstAdd::FromSearch),
                         [](const testing::TestParamInfo<FirstAdd>& info) {
                             return info.param == FirstAdd::ByAddress ? "ByAddress" : "FromSearch";
                         });

TEST_F(LoginModuleTest, LoginRequestsOfOtherModulesAreAnswered)
{
    DevSim* sim = startSim({simDevice("SN1", "p")});
    loginAdmin();
    ASSERT_TRUE(waitFor([] { return !CDataCenter::instance()->reloadPending(); }));
    // Stored without being queued, so only the request logs it in.
    OVK_DeviceInfo door;
    std::strcpy(door.Name, "door");
    std::strcpy(door.Address, "127.0.0.1");
    std::strcpy(door.Password, "p");
    door.Port = sim->devicePort(0);
    ASSERT_TRUE(CDeviceInfoManager::instance().addDevice(&door));
    const int id = door.ID;
    ASSERT_NE(m_asking, nullptr);
    m_asking->ask(id);
    ASSERT_TRUE(waitFor([&] { return m_asking->results().size() == 1; }));
    EXPECT_EQ(m_asking->results()[0], 100);
    EXPECT_EQ(loginReports(id, 1), 1u);
    m_asking->ask(id);
    ASSERT_TRUE(waitFor([&] { return m_asking->results().size() == 2; }));
    EXPECT_EQ(m_asking->results()[1], 1);
    m_asking->ask(99999);
    ASSERT_TRUE(waitFor([&] { return m_asking->results().size() == 3; }));
    EXPECT_EQ(m_asking->results()[2], OVK_ERR_NOT_EXIST);
    // The channel counts the login learnt are written back to the store.
    ASSERT_TRUE(waitFor([&] {
        const QList<QVariantList> stored =
            readDevices(m_home.filePath("data/users/admin/devices.db"), id);
        return !stored.isEmpty() && stored[0].value(0).toInt() == 4;
    }));
}

namespace {

// Two native devices and a Dahua device: the vendors' layers number their logins separately, so
// one native login has the Dahua login's number. The store order decides which of the two a
// lookup by number alone would find first.
class SharedLoginHandle : public LoginModuleTest
{
protected:
    static constexpr int kDahuaIndex = 2;

    void startDevices(bool dahuaStoredFirst)
    {
        DevSimDevice gate = simDevice("DH1", "p");
        gate.vendor = DevSimDevice::kDahua;
        m_sim = startSim({simDevice("SN1", "p"), simDevice("SN2", "p"), gate});
        ASSERT_NE(m_sim, nullptr);
        const auto storeDahua = [&] {
            m_dahua = storeDevice("gate", m_sim->devicePort(kDahuaIndex), "p", OVK_VENDOR_DAHUA);
        };
        if (dahuaStoredFirst)
            storeDahua();
        m_natives[0] = storeDevice("door", m_sim->devicePort(0), "p");
        m_natives[1] = storeDevice("yard", m_sim->devicePort(1), "p");
        if (!dahuaStoredFirst)
            storeDahua();
        loginAdmin();
        ASSERT_TRUE(waitLoggedIn(m_dahua));
        ASSERT_TRUE(waitLoggedIn(m_natives[0]));
        ASSERT_TRUE(waitLoggedIn(m_natives[1]));
        const int handle = loginHandle(m_dahua);
        for (int i = 0; i < 2; ++i)
            if (loginHandle(m_natives[i]) == handle) {
                m_twinIndex = i;
                m_twin = m_natives[i];
            }
        ASSERT_GT(m_twin, 0) << "no native login numbered " << handle;
    }

    static int loginHandle(int device)
    {
        OVK_DeviceInfo info;
        EXPECT_EQ(OVK_Client_GetDeviceInfo(device, &info), OVK_SUCCESS);
        return info.loginHandle;
    }

    DevSim* m_sim = nullptr;
    int m_natives[2] = {};
    int m_dahua = 0;
    int m_twin = 0;      // the native device with the Dahua device's login number
    int m_twinIndex = 0; // its emulator index
};

} // namespace

TEST_F(SharedLoginHandle, DahuaDropMarksOnlyTheDahuaDeviceLost)
{
    ASSERT_NO_FATAL_FAILURE(startDevices(false));
    const int twinHandle = loginHandle(m_twin);
    m_sim->dropConnections(kDahuaIndex);
    ASSERT_TRUE(waitLoggedIn(m_dahua, 2));
    EXPECT_EQ(CDataCenter::instance()->deviceLoginState(m_dahua), 2);
    EXPECT_EQ(loginReports(m_twin, 1), 1u);
    EXPECT_EQ(CDataCenter::instance()->deviceLoginState(m_twin), 2);
    EXPECT_EQ(loginHandle(m_twin), twinHandle);
}

TEST_F(SharedLoginHandle, NativeDropMarksOnlyTheNativeDeviceLost)
{
    ASSERT_NO_FATAL_FAILURE(startDevices(true));
    const int dahuaHandle = loginHandle(m_dahua);
    ASSERT_TRUE(waitFor([&] { return m_sim->state(m_twinIndex).alarmListeners == 1; }));
    m_sim->dropConnections(m_twinIndex);
    ASSERT_TRUE(waitLoggedIn(m_twin, 2));
    EXPECT_EQ(CDataCenter::instance()->deviceLoginState(m_twin), 2);
    EXPECT_EQ(loginReports(m_dahua, 1), 1u);
    EXPECT_EQ(CDataCenter::instance()->deviceLoginState(m_dahua), 2);
    EXPECT_EQ(loginHandle(m_dahua), dahuaHandle);
}

TEST_F(SharedLoginHandle, NativeAlarmGoesToTheNativeDevice)
{
    constexpr int kMotion = 4;
    ASSERT_NO_FATAL_FAILURE(startDevices(true));
    ASSERT_TRUE(waitFor([&] { return m_sim->state(m_twinIndex).alarmListeners == 1; }));
    m_sim->raiseAlarm(m_twinIndex, 1, kMotion, 1);
    ASSERT_TRUE(waitFor([&] { return !rows(OVK_MSG_ALARM, OVK_ALARM_MOTION).empty(); }));
    const std::vector<OVK_ClientMessage> alarms = rows(OVK_MSG_ALARM, OVK_ALARM_MOTION);
    ASSERT_EQ(alarms.size(), 1u);
    EXPECT_EQ(alarms[0].a3, m_twin);
    EXPECT_EQ(alarms[0].a4, 1);
}
