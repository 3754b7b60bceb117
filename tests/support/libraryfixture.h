// The library started against devices the emulator plays on loopback: a home folder of the
// test's own, quick timings, only loopback answering a ping, the emulators, the administrator's
// device list, and a tear-down that stops all of it and puts back what it changed.
#pragma once

#include "cdeviceinfomanager.h"
#include "cdeviceprobe.h"
#include "cframeparts.h"
#include "cstorethread.h"
#include "ctiming.h"
#include "cuserdatafolder.h"
#include "cuserinfomanager.h"
#include "devsim.h"
#include "ovkclient.h"
#include "threadbaseline.h"
#include "timingguard.h"

#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class LibraryFixture : public testing::Test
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
        // Only loopback answers; nothing leaves the machine.
        CDeviceProbe::setProbe(
            [](const char* host, int) { return std::strncmp(host, "127.", 4) == 0; });
        m_savedParts = CFrameParts::instance();
    }

    void TearDown() override
    {
        OVK_Client_UnInit();
        CFrameParts::instance() = m_savedParts;
        for (auto& sim : m_sims)
            sim->stop();
        if (m_threads) {
            EXPECT_TRUE(m_threads->ended());
        }
        CDeviceProbe::setProbe({});
        CStoreThread::instance().stop();
        CUserDataFolder::set(QString());
        unsetenv("ULP_HOME");
    }

    // From here on, every thread the test starts must have ended by the end of the tear-down.
    void countThreads() { m_threads.emplace(); }

    // An emulator of the devices in *sim, stopped in the tear-down.
    testing::AssertionResult startSim(const DevSimConfig& config, DevSim** sim)
    {
        m_sims.push_back(std::make_unique<DevSim>(config));
        *sim = m_sims.back().get();
        std::string error;
        if ((*sim)->start(&error))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the emulator does not start: " << error;
    }

    // The user's folder as the library's stores use it.
    void useUserFolder(const char* user)
    {
        const QString folder = m_home.filePath(QStringLiteral("data/users/") + user);
        QDir().mkpath(folder);
        CUserDataFolder::set(folder);
    }

    // The user's device list as a login loads it, without the library's login.
    void loadDeviceList(const char* user)
    {
        useUserFolder(user);
        CStoreThread::instance().stop();
        ASSERT_TRUE(CDeviceInfoManager::instance().loadGroups());
        ASSERT_TRUE(CDeviceInfoManager::instance().loadDevices());
    }

    // A device of the administrator's list at a loopback port, stored before the admin logs in.
    int storeDevice(const char* name, int port, const char* password = "pw",
                    int vendor = OVK_VENDOR_NATIVE)
    {
        useUserFolder("admin");
        OVK_DeviceInfo d;
        std::strncpy(d.Name, name, sizeof d.Name - 1);
        std::strcpy(d.Address, "127.0.0.1");
        std::strncpy(d.Password, password, sizeof d.Password - 1);
        d.Port = port;
        d.Vendor = vendor;
        EXPECT_TRUE(CDeviceInfoManager::instance().addDevice(&d));
        return d.ID;
    }

    // Starts the library with the log's record as the program's callback.
    template <typename Log> static void init(Log& log)
    {
        OVK_Client_Init(0, &Log::record, reinterpret_cast<intptr_t>(&log));
    }

    // The administrator logs in, with the list stored so far written out.
    static void loginAdmin()
    {
        CUserDataFolder::set(QString());
        CStoreThread::instance().stop();
        ASSERT_EQ(OVK_Client_UserLogin("admin", CUserInfoManager::kAdminPasswordDefault,
                                       OVK_PLATFORM_LOCAL, nullptr),
                  OVK_SUCCESS);
    }

    QTemporaryDir m_home;
    TimingGuard m_timing;
    CFrameParts m_savedParts;
    std::vector<std::unique_ptr<DevSim>> m_sims;
    std::optional<ThreadBaseline> m_threads;
};
