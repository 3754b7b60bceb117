/*
 * Drives logins through the exported client calls and checks what they leave behind: the user's
 * folder, the current user, the rights word and the background reload of that user's data. A
 * successful login points the stores at data/users/<name> and starts a reload on a thread of its
 * own, so tests that look at the reload wait for its message row before they compare results. The
 * fixture clears the store folder first, which lets a test tell what the login itself set. Refused
 * logins are checked the other way round, by comparing user, folder and directory entries with
 * their state before.
 */
#include "cuserinfomanager.h"
#include "datacenterfixture.h"
#include "threadbaseline.h"
#include "waitfor.h"

#include <QFileInfo>
#include <atomic>
#include <cstring>
#include <thread>

namespace {

using Calls = std::vector<std::pair<std::string, int>>;

class UserLoginTest : public DataCenterFixture
{
protected:
    void SetUp() override
    {
        DataCenterFixture::SetUp();
        // Until a login the stores have no folder.
        CUserDataFolder::set(QString());
        // The stores open their files anew after this stop, so nothing opened in the base
        // fixture's folder stays in use.
        CStoreThread::instance().stop();
    }

    static int login(const char* name, const char* password)
    {
        return OVK_Client_UserLogin(name, password, OVK_PLATFORM_LOCAL, nullptr);
    }
    // The administrator is created with this password as long as the global settings name no
    // other.
    static const char* adminPassword() { return CUserInfoManager::kAdminPasswordDefault; }

    // Waits for at least count finished reloads. One too many also passes here, so tests that need
    // an exact number compare the row count afterwards.
    bool waitForLoads(size_t count)
    {
        return waitFor([&] { return rowsOf(OVK_MSG_VIDEO, 19).size() >= count; });
    }

    // Every entry under the home folder, as relative paths.
    QStringList tree()
    {
        QStringList out;
        QDir home(m_home.path());
        for (const QFileInfo& info :
             home.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
            out << info.fileName();
            if (info.isDir()) {
                QDir sub(info.filePath());
                for (const QString& inner : sub.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
                    out << info.fileName() + "/" + inner;
            }
        }
        return out;
    }
};

} // namespace

TEST_F(UserLoginTest, LocalLoginMakesTheFolderAndReloadsTheUsersData)
{
    // Devices left by an earlier run of this user: one that answers, one without address.
    const QString folder = m_home.filePath("data/users/admin");
    // The device store writes into the current folder, so it has to be the admin's before the
    // devices are added.
    CUserDataFolder::set(folder);
    ASSERT_TRUE(QDir().mkpath(folder));
    OVK_DeviceInfo reachable;
    std::strcpy(reachable.Name, "near");
    std::strcpy(reachable.Address, "127.0.0.7");
    OVK_DeviceInfo unaddressed;
    std::strcpy(unaddressed.Name, "far");
    ASSERT_TRUE(CDeviceInfoManager::instance().addDevice(&reachable));
    ASSERT_TRUE(CDeviceInfoManager::instance().addDevice(&unaddressed));
    // Back to the state before a login. Otherwise the path check below would pass even if the
    // login set no folder.
    CUserDataFolder::set(QString());
    CStoreThread::instance().stop();
    answers("127.0.0.7");

    // Filled through references from the reload, so it is read only after waitForLoads has seen
    // the reload's row.
    std::vector<std::string> order;
    CFrameParts& parts = CFrameParts::instance();
    parts.loadViewProjects = [&] { order.push_back("views"); };
    parts.loadTourProjects = [&] { order.push_back("tours"); };
    parts.loadLibrarySettings = [&] { order.push_back("settings"); };
    parts.loadRecordPlans = [&] { order.push_back("plans"); };
    parts.loadAlarmSettings = [&] { order.push_back("alarms"); };

    EXPECT_EQ(login("admin", adminPassword()), OVK_SUCCESS);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(CUserDataFolder::path(), folder);
    ASSERT_TRUE(waitForLoads(1));
    // The device that answers the ping is queued at once, the one without an address for later.
    EXPECT_EQ(m_queue.calls(), (Calls{{"now", reachable.ID}, {"later", unaddressed.ID}}));
    EXPECT_EQ(order, (std::vector<std::string>{"views", "tours", "settings", "plans", "alarms"}));
    const OVK_ClientMessage loaded = rowsOf(OVK_MSG_VIDEO, 19).front();
    EXPECT_EQ(loaded.a3, -1);
    EXPECT_EQ(loaded.a4, -1);
    EXPECT_EQ(loaded.a5, -1);
    EXPECT_EQ(loaded.a6, 0);

    OVK_UserInfo user;
    EXPECT_EQ(OVK_Client_GetLoginedUser(&user), OVK_SUCCESS);
    EXPECT_STREQ(user.Name, "admin");
    EXPECT_EQ(user.cloudAccount, 0);
    EXPECT_EQ(user.Right, 65535);
    EXPECT_EQ(OVK_Client_GetLoginedUser(nullptr), OVK_ERR_INVALID_ARG);
}

TEST_F(UserLoginTest, SameUserAgainChangesNothing)
{
    ASSERT_EQ(login("admin", adminPassword()), OVK_SUCCESS);
    ASSERT_TRUE(waitForLoads(1));
    // The reload's thread ends after its last row.
    ASSERT_TRUE(waitFor([] { return !CDataCenter::instance()->reloadPending(); }));
    EXPECT_EQ(login("admin", adminPassword()), OVK_SUCCESS);
    // A second reload would show here as pending, or below as a second row.
    EXPECT_FALSE(CDataCenter::instance()->reloadPending());
    EXPECT_EQ(rowsOf(OVK_MSG_VIDEO, 19).size(), 1u);
}

TEST_F(UserLoginTest, RefusedLoginsLeaveTheUserAsItWas)
{
    // Rights 3 sets bits 0 and 1. The capital S matters, since the first case below differs from
    // this password only in case.
    ASSERT_GT(OVK_Client_AddUser("viewer", "Secret", 3), 0);
    ASSERT_EQ(login("admin", adminPassword()), OVK_SUCCESS);
    struct Case
    {
        const char* name;
        const char* password;
        int result;
    } cases[] = {
        {"viewer", "secret", OVK_ERR_INVALID_PASSWORD},
        {"viewer", "", OVK_ERR_INVALID_PASSWORD},
        {"nobody", "x", OVK_ERR_USER_NOT_EXIST},
        {"viewer", nullptr, OVK_ERR_INVALID_ARG},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(login(c.name, c.password), c.result) << c.name;
        OVK_UserInfo user;
        OVK_Client_GetLoginedUser(&user);
        EXPECT_STREQ(user.Name, "admin");
    }
    // The refused attempts must not have made the folder; the accepted login that follows would
    // hide that.
    EXPECT_FALSE(QFileInfo::exists(m_home.filePath("data/users/viewer")));
    EXPECT_EQ(login("viewer", "Secret"), OVK_SUCCESS);
    EXPECT_EQ(OVK_Client_GetUserPower(OVK_RIGHT_PLAYBACK), 1);
    EXPECT_EQ(OVK_Client_GetUserPower(OVK_RIGHT_PTZ), 0);
}

TEST_F(UserLoginTest, NamesThatAreNoSingleFolderAreRefusedBeforeAnyFolderIsMade)
{
    const char* names[] = {"../../etc", "..", ".", "a/b", "a\\b", "tab\there", "x\x7f"};
    // The user store itself takes any name; the login must not turn it into a path.
    for (const char* name : names)
        OVK_Client_AddUser(name, "pw", 65535);
    // Taken after the users are added, so that files written by the user store do not count as a
    // change made by a login.
    const QStringList before = tree();
    for (const char* name : names) {
        EXPECT_EQ(login(name, "pw"), OVK_ERR_INVALID_ARG) << name;
        EXPECT_EQ(tree(), before) << name;
    }
    EXPECT_EQ(login("", "pw"), OVK_ERR_INVALID_ARG);
    // From data/users, the name ../../etc would lead to etc directly under the home folder.
    EXPECT_FALSE(QFileInfo::exists(m_home.filePath("etc")));
    EXPECT_TRUE(CUserDataFolder::path().isEmpty());
    OVK_UserInfo user;
    OVK_Client_GetLoginedUser(&user);
    EXPECT_STREQ(user.Name, "");
}

TEST_F(UserLoginTest, AccountTypesOtherThanLocalAndCloud)
{
    EXPECT_EQ(OVK_Client_UserLogin("admin", adminPassword(), OVK_PLATFORM_PLATFORM, nullptr),
              OVK_ERR_NOT_SUPPORTED);
    EXPECT_EQ(OVK_Client_UserLogin("admin", adminPassword(), 5, nullptr), OVK_NOTHING);
}

TEST_F(UserLoginTest, RightsAreBitsOfTheUsersWord)
{
    struct Case
    {
        int right;
        // Bit numbers wrap at 32: 35 stands for 35 - 32 = 3, so the word 8 answers 1 for it as it
        // does for bit 3.
        int bit;
        // The answer is exactly 0 or 1. Bit 31 is the sign bit, and a plain arithmetic shift of
        // that negative word would give -1. For 65535 the highest set bit is 15, so bit 16 gives
        // 0.
        int expected;
    } cases[] = {{8, 3, 1}, {7, 3, 0}, {8, 35, 1}, {int(0x80000000u), 31, 1}, {65535, 16, 0}};
    for (const Case& c : cases) {
        OVK_UserInfo user;
        std::strcpy(user.Name, "r");
        user.Right = c.right;
        // Makes this the current user without a login, so any rights word can be tried without
        // storing an account.
        CDataCenter::instance()->userDataDir(user);
        EXPECT_EQ(OVK_Client_GetUserPower(c.bit), c.expected) << c.right << " bit " << c.bit;
    }
}

TEST_F(UserLoginTest, LoginDuringAReloadRunsItOnceMore)
{
    ASSERT_GT(OVK_Client_AddUser("second", "pw", 1), 0);
    std::mutex gate;
    // Locked before the login, so the first reload stops inside its first step until the test lets
    // it go. The login still returns, because the reload runs on another thread.
    std::unique_lock held(gate);
    std::atomic<int> entered{0};
    CFrameParts::instance().loadViewProjects = [&] {
        ++entered;
        std::lock_guard wait(gate);
    };
    ASSERT_EQ(login("admin", adminPassword()), OVK_SUCCESS);
    // The second login has to come while the first reload is inside this step; without the wait it
    // could arrive before the reload had begun.
    ASSERT_TRUE(waitFor([&] { return entered == 1; }));
    ASSERT_EQ(login("second", "pw"), OVK_SUCCESS);
    held.unlock();
    ASSERT_TRUE(waitForLoads(2));
    // The reload must be over before the exact counts are compared, and before the locals its
    // callback refers to go out of scope.
    EXPECT_TRUE(waitFor([] { return !CDataCenter::instance()->reloadPending(); }));
    EXPECT_EQ(rowsOf(OVK_MSG_VIDEO, 19).size(), 2u);
    EXPECT_EQ(entered, 2);
}

TEST_F(UserLoginTest, StoppingTheLibraryEndsAReloadInProgress)
{
    // Taken before the library starts, so that threads begun later in the test are the ones
    // expected to end.
    const ThreadBaseline threads;
    // Every device takes its whole ping time, as unreachable ones do.
    std::atomic<int> pings{0};
    CDeviceProbe::setProbe([&](const char*, int ms) {
        ++pings;
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return false;
    });
    CTiming::instance().reloadPingMs = 50;
    const QString folder = m_home.filePath("data/users/admin");
    ASSERT_TRUE(QDir().mkpath(folder));
    CUserDataFolder::set(folder);
    for (int i = 0; i < 200; ++i) {
        OVK_DeviceInfo d;
        std::snprintf(d.Name, sizeof d.Name, "d%d", i);
        std::strcpy(d.Address, "10.1.1.1");
        ASSERT_TRUE(CDeviceInfoManager::instance().addDevice(&d));
    }
    CUserDataFolder::set(QString());
    OVK_Client_Init(0, &CallbackLog::record, reinterpret_cast<intptr_t>(&m_log));
    ASSERT_EQ(login("admin", adminPassword()), OVK_SUCCESS);
    // Makes sure the stop really meets a reload under way; with none pending the checks below
    // would prove nothing.
    ASSERT_TRUE(CDataCenter::instance()->reloadPending());
    OVK_Client_UnInit();
    // The pings of 200 devices, one after the other, take 10 s; the stop cuts the reload short
    // instead of waiting for the last of them, and leaves no thread to go on with it.
    EXPECT_TRUE(threads.ended());
    EXPECT_LT(pings, 200);
    // The probe refers to the local counter, so it is removed before the test returns.
    CDeviceProbe::setProbe({});
}
