// The device records of the data centre shared between the login thread, the module threads and
// the exports: logins, logouts and removals while other threads read the records.
#include "callbacklog.h"
#include "capptthread.h"
#include "cclientcontext.h"
#include "cdatacenter.h"
#include "cdeviceprobe.h"
#include "cframeparts.h"
#include "clogicmdl.h"
#include "clogindevicemdl.h"
#include "ctiming.h"
#include "fakeconnector.h"
#include "libraryfixture.h"
#include "waitfor.h"

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// Where a login can be held: at the door, before the device answers, or at the alarm switch,
// after the device has given the session and before the login is done.
enum class Gate
{
    Door,
    AlarmSwitch
};

// A device layer whose sessions are counted, with the password each was opened with, and whose
// logins can be held at a gate until the test lets them through.
class SessionConnector : public FakeConnector
{
public:
    int login(OVK_DeviceInfo device, OVK_DeviceInfo* out) override
    {
        ++logins;
        std::unique_lock lock(m_mutex);
        ++m_inFlight;
        pass(Gate::Door, lock);
        const int handle = ++m_lastHandle;
        m_open.insert(handle);
        m_opened.push_back(handle);
        m_passwords[handle] = device.Password;
        --m_inFlight;
        out->loginStatus = 1;
        out->AnalogChan = 4;
        return handle;
    }
    bool logout(int handle) override
    {
        std::lock_guard lock(m_mutex);
        m_open.erase(handle);
        m_loggedOut.push_back(handle);
        return true;
    }
    bool setAlarmListen(int, bool) override
    {
        std::unique_lock lock(m_mutex);
        ++m_inFlight;
        pass(Gate::AlarmSwitch, lock);
        --m_inFlight;
        return true;
    }

    void hold(Gate gate, bool held)
    {
        std::lock_guard lock(m_mutex);
        m_gates[int(gate)].held = held;
        m_changed.notify_all();
    }
    bool waitAt(Gate gate)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(5),
                                  [&] { return m_gates[int(gate)].waiting > 0; });
    }
    std::set<int> openSessions()
    {
        std::lock_guard lock(m_mutex);
        return m_open;
    }
    // A login has not yet handed its session to the library.
    bool loggingIn()
    {
        std::lock_guard lock(m_mutex);
        return m_inFlight > 0;
    }
    std::vector<int> loggedOut()
    {
        std::lock_guard lock(m_mutex);
        return m_loggedOut;
    }
    std::vector<int> openedSessions()
    {
        std::lock_guard lock(m_mutex);
        return m_opened;
    }
    std::string passwordOf(int handle)
    {
        std::lock_guard lock(m_mutex);
        return m_passwords[handle];
    }

private:
    struct GateState
    {
        bool held = false;
        int waiting = 0;
    };

    void pass(Gate gate, std::unique_lock<std::mutex>& lock)
    {
        GateState& state = m_gates[int(gate)];
        ++state.waiting;
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return !state.held; });
        --state.waiting;
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    GateState m_gates[2];
    int m_inFlight = 0;
    int m_lastHandle = 0;
    std::set<int> m_open;
    std::vector<int> m_opened;
    std::vector<int> m_loggedOut;
    std::map<int, std::string> m_passwords;
};

class DeviceRecordsTest : public LibraryFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(LibraryFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(loadDeviceList("tester"));
        CTiming::instance().loginPassMs = 1;
        CTiming::instance().removeLogoutMs = 2000;
        CLoginDeviceMdl::setConnectorSource(
            [this](int, int vendor) { return vendor == OVK_VENDOR_NATIVE ? &m_device : nullptr; });
        CDeviceProbe::setProbe([](const char*, int) { return true; });
        init(m_log);
    }

    void TearDown() override
    {
        m_device.hold(Gate::Door, false);
        m_device.hold(Gate::AlarmSwitch, false);
        LibraryFixture::TearDown();
        CLoginDeviceMdl::setConnectorSource({});
    }

    static int addDevice(const std::string& name)
    {
        return OVK_Client_AddDeviceByIP("127.0.0.1", 34567, "admin", "pw", OVK_VENDOR_NATIVE,
                                        name.c_str(), 0);
    }

    // Logged in, with no login running or queued that could follow.
    bool settled(int id)
    {
        OVK_DeviceInfo d;
        auto* logins = dynamic_cast<CLoginDeviceMdl*>(
            CClientContext::instance().logic()->module(MODULE_LOGIN));
        return OVK_Client_GetDeviceInfo(id, &d) == OVK_SUCCESS && d.loginHandle > 0 &&
               CDataCenter::instance()->deviceLoginState(id) == 2 && !m_device.loggingIn() &&
               logins->loginNowList().empty() && logins->loginLaterList().empty();
    }

    CallbackLog m_log;
    SessionConnector m_device;
};

} // namespace

TEST_F(DeviceRecordsTest, LoginEndingAfterItsDeviceWasRemovedLeavesNoSessionOpen)
{
    m_device.hold(Gate::Door, true);
    const int id = addDevice("door");
    ASSERT_GT(id, 0);
    ASSERT_TRUE(m_device.waitAt(Gate::Door));
    // Not logged in yet: the removal does not wait for a logout.
    EXPECT_EQ(OVK_Client_RemoveDevice(id), OVK_SUCCESS);
    m_device.hold(Gate::Door, false);
    ASSERT_TRUE(waitFor([&] { return !m_device.openedSessions().empty(); }));
    EXPECT_TRUE(waitFor([&] { return m_device.openSessions().empty(); }));
    EXPECT_TRUE(waitFor([&] { return CDataCenter::instance()->deviceLoginState(id) == 0; }));
    EXPECT_EQ(m_device.openedSessions(), std::vector<int>{1});
    OVK_DeviceInfo gone;
    EXPECT_EQ(OVK_Client_GetDeviceInfo(id, &gone), OVK_ERR_NOT_EXIST);
}

TEST_F(DeviceRecordsTest, LoginEndingBetweenARemovalsLogoutAndItsEraseIsLoggedOut)
{
    CTiming::instance().removeLogoutMs = 60000;
    const int id = addDevice("door");
    ASSERT_GT(id, 0);
    ASSERT_TRUE(waitFor([&] { return settled(id); }));
    ASSERT_EQ(m_device.openSessions(), std::set<int>{1});
    // The first close runs as always; before the removal goes on, the first session is logged
    // out and a login that was queued ends with a second one.
    const std::function<void(int)> close = CFrameParts::instance().closeDevice;
    int closes = 0;
    bool relogged = false;
    CFrameParts::instance().closeDevice = [&](int device) {
        close(device);
        if (++closes > 1)
            return;
        ASSERT_TRUE(waitFor([&] { return m_device.loggedOut() == std::vector<int>{1}; }));
        CDataCenter::queueLoginNow(device);
        relogged = waitFor([&] { return settled(device); });
    };
    EXPECT_EQ(OVK_Client_RemoveDevice(id), OVK_SUCCESS);
    CFrameParts::instance().closeDevice = close;
    ASSERT_TRUE(relogged);
    EXPECT_EQ(m_device.openedSessions(), (std::vector<int>{1, 2}));
    EXPECT_EQ(closes, 2);
    EXPECT_TRUE(waitFor([&] { return m_device.openSessions().empty(); }))
        << m_device.openSessions().size() << " session(s) left open";
    OVK_DeviceInfo gone;
    EXPECT_EQ(OVK_Client_GetDeviceInfo(id, &gone), OVK_ERR_NOT_EXIST);
}

// An edit of what the login uses ends in a session opened with the edited password, wherever the
// login under way is when the edit comes: the login it overtook keeps no session and does not
// mark the device logged in.
TEST_F(DeviceRecordsTest, EditDuringALoginEndsInASessionWithTheEditedPassword)
{
    for (const Gate gate : {Gate::Door, Gate::AlarmSwitch}) {
        SCOPED_TRACE(gate == Gate::Door ? "held at the door" : "held at the alarm switch");
        m_device.hold(gate, true);
        const int id = addDevice("door");
        ASSERT_GT(id, 0);
        ASSERT_TRUE(m_device.waitAt(gate));
        OVK_DeviceInfo edited;
        ASSERT_EQ(OVK_Client_GetDeviceInfo(id, &edited), OVK_SUCCESS);
        std::strcpy(edited.Password, "new");
        ASSERT_EQ(OVK_Client_EditDevice(id, &edited), OVK_SUCCESS);
        m_device.hold(gate, false);
        ASSERT_TRUE(waitFor([&] { return settled(id); }))
            << "state " << CDataCenter::instance()->deviceLoginState(id);
        const std::set<int> open = m_device.openSessions();
        ASSERT_EQ(open.size(), 1u) << testing::PrintToString(open);
        EXPECT_EQ(m_device.passwordOf(*open.begin()), "new");
        OVK_DeviceInfo stored;
        ASSERT_EQ(OVK_Client_GetDeviceInfo(id, &stored), OVK_SUCCESS);
        EXPECT_EQ(stored.loginHandle, *open.begin());
        EXPECT_EQ(OVK_Client_RemoveDevice(id), OVK_SUCCESS);
        EXPECT_TRUE(waitFor([&] { return m_device.openSessions().empty(); }));
    }
}

TEST_F(DeviceRecordsTest, LostNoticeOfASessionTheRecordNoLongerNamesLeavesTheLoginAlone)
{
    const int id = addDevice("door");
    ASSERT_GT(id, 0);
    ASSERT_TRUE(waitFor([&] { return settled(id); }));
    const int logins = m_device.logins;
    // Notices of sessions this device no longer holds, handled in the order they were posted.
    for (int stale : {98, 99}) {
        ProcessMessage lost;
        lost.kind = MSG_NOTIFY;
        lost.code = 204;
        lost.args[kArgDevice] = id;
        lost.args[7] = stale;
        CAppThread::post(lost);
    }
    ASSERT_TRUE(waitFor([&] { return m_device.loggedOut() == std::vector<int>{98, 99}; }));
    EXPECT_TRUE(settled(id));
    EXPECT_EQ(m_device.logins, logins);
    EXPECT_EQ(m_device.openSessions(), std::set<int>{1});
}

TEST_F(DeviceRecordsTest, ExportsReadRecordsWhileDevicesLogInOutAndGo)
{
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::atomic<int> reads{0};
    // Every record read whole carries the name it was added with or the one its id was given.
    const auto check = [&](const OVK_DeviceInfo& d) {
        ++reads;
        const std::string name = d.Name;
        if (name != "next" && name != "cam" + std::to_string(d.ID))
            ++torn;
    };
    std::thread reader([&] {
        OVK_DeviceInfo list[8];
        while (!done) {
            OVK_DeviceInfo d;
            for (int r = OVK_Client_GetFirstDevice(&d, 0); r == OVK_SUCCESS;
                 r = OVK_Client_GetNextDevice(&d, 0)) {
                check(d);
                OVK_DeviceInfo again;
                if (OVK_Client_GetDeviceInfo(d.ID, &again) == OVK_SUCCESS)
                    check(again);
            }
            int count = 8;
            OVK_Client_GetLocalDeviceList(0, list, &count);
            for (int i = 0; i < count; ++i)
                check(list[i]);
        }
    });
    // Run as a lambda, so that a failed assertion still ends the reader below.
    const auto rounds = [&] {
        for (int round = 0; round < 5; ++round) {
            const int placeholder = addDevice("next");
            ASSERT_GT(placeholder, 0);
            OVK_DeviceInfo named;
            ASSERT_EQ(OVK_Client_GetDeviceInfo(placeholder, &named), OVK_SUCCESS);
            const std::string name = "cam" + std::to_string(placeholder);
            std::strcpy(named.Name, name.c_str());
            // A new password logs the device out and in again.
            std::strcpy(named.Password, "new");
            ASSERT_EQ(OVK_Client_EditDevice(placeholder, &named), OVK_SUCCESS);
            ASSERT_TRUE(waitFor([&] { return settled(placeholder); })) << round;
            EXPECT_EQ(OVK_Client_RemoveDevice(placeholder), OVK_SUCCESS) << round;
        }
    };
    rounds();
    done = true;
    reader.join();
    EXPECT_GT(reads, 0);
    EXPECT_EQ(torn, 0);
    EXPECT_TRUE(waitFor([&] { return m_device.openSessions().empty(); }))
        << testing::PrintToString(m_device.openSessions()) << " of "
        << testing::PrintToString(m_device.openedSessions());
    EXPECT_EQ(CDataCenter::instance()->deviceCount(), 0);
}
