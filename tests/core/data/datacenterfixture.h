// Fixture of the data centre tests: a temporary program home with a user data folder, the
// program's callback recorded, a login queue that records what it is given and addresses that
// answer only when the test says so.
#pragma once

#include "callbacklog.h"
#include "cclientcontext.h"
#include "cdatacenter.h"
#include "cdeviceinfomanager.h"
#include "cdeviceprobe.h"
#include "cframeparts.h"
#include "cstorethread.h"
#include "ctiming.h"
#include "cuserdatafolder.h"
#include "timingguard.h"

#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <string>
#include <vector>

// What the login module would be asked: "now", "later" or "relogin" with the device id.
class RecordingLoginQueue : public ILoginControl
{
public:
    void loginNow(int id) override { add("now", id); }
    void loginLater(int id) override { add("later", id); }
    void relogin(int id) override { add("relogin", id); }
    void setAutoModifyIp(int) override {}

    std::vector<std::pair<std::string, int>> calls()
    {
        std::lock_guard lock(m_mutex);
        return m_calls;
    }
    void clear()
    {
        std::lock_guard lock(m_mutex);
        m_calls.clear();
    }

private:
    void add(const char* what, int id)
    {
        std::lock_guard lock(m_mutex);
        m_calls.emplace_back(what, id);
    }
    std::mutex m_mutex;
    std::vector<std::pair<std::string, int>> m_calls;
};

class DataCenterFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        setenv("ULP_HOME", qPrintable(m_home.path()), 1);
        m_savedParts = CFrameParts::instance();
        CDeviceInfoManager::setCloudAccount(false);
        CStoreThread::instance().stop();
        setUserFolder(QStringLiteral("data/users/tester"));
        CDeviceProbe::setProbe([this](const char* host, int) {
            std::lock_guard lock(m_probeMutex);
            return m_answering.count(host) > 0;
        });
        CDataCenter::setLoginQueue(&m_queue);
        CClientContext::instance().setCallback(&CallbackLog::record,
                                               reinterpret_cast<intptr_t>(&m_log));
    }

    void TearDown() override
    {
        CDataCenter::setLoginQueue(nullptr);
        CDataCenter::destroyInstance();
        CClientContext::instance().setCallback(nullptr, 0);
        CClientContext::destroy();
        CDeviceProbe::setProbe({});
        CStoreThread::instance().stop();
        CDeviceInfoManager::setCloudAccount(false);
        CUserDataFolder::set(QString());
        CFrameParts::instance() = m_savedParts;
        unsetenv("ULP_HOME");
    }

    // Points the stores at a fresh folder and loads the (empty) lists from it.
    void setUserFolder(const QString& relative)
    {
        const QString folder = m_home.filePath(relative);
        ASSERT_TRUE(QDir().mkpath(folder));
        CUserDataFolder::set(folder);
        CStoreThread::instance().stop();
        ASSERT_TRUE(CDeviceInfoManager::instance().loadGroups());
        ASSERT_TRUE(CDeviceInfoManager::instance().loadDevices());
    }

    void answers(const std::string& host)
    {
        std::lock_guard lock(m_probeMutex);
        m_answering.insert(host);
    }

    std::vector<OVK_ClientMessage> rowsOf(int type, int subType) { return m_log.of(type, subType); }

    QTemporaryDir m_home;
    TimingGuard m_timing;
    CallbackLog m_log;
    RecordingLoginQueue m_queue;
    CFrameParts m_savedParts;
    std::mutex m_probeMutex;
    std::set<std::string> m_answering;
};
