// The library started against in-process emulated devices, with live windows on a private X
// server: what the live-view tests and the record disk tests share.
#pragma once

#include "callbacklog.h"
#include "cclientcontext.h"
#include "cdatacenter.h"
#include "cdeviceinfomanager.h"
#include "cdeviceprobe.h"
#include "cdiskspace.h"
#include "cframeparts.h"
#include "cmonitorprocess.h"
#include "cstorethread.h"
#include "ctiming.h"
#include "cuserdatafolder.h"
#include "cuserinfomanager.h"
#include "devsim.h"
#include "waitfor.h"
#include "xvfbserver.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
// Xlib's macros (None, Bool ...) must come after the test framework's headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

class LiveFixture : public testing::Test
{
protected:
    static constexpr int SUB_WIDTH = 176;
    static constexpr int SUB_HEIGHT = 144;
    static constexpr int MAIN_WIDTH = 352;
    static constexpr int MAIN_HEIGHT = 288;

    static void SetUpTestSuite()
    {
        server = new XvfbServer;
        if (server->running())
            display = XOpenDisplay(server->display().c_str());
    }

    static void TearDownTestSuite()
    {
        if (display)
            XCloseDisplay(display);
        display = nullptr;
        delete server;
        server = nullptr;
    }

    void SetUp() override
    {
        ASSERT_NE(display, nullptr) << "Xvfb did not start";
        ASSERT_TRUE(m_home.isValid());
        setenv("ULP_HOME", qPrintable(m_home.path()), 1);
        {
            // Tests not about sound leave the player sounding into the null device.
            QSettings settings(m_home.filePath("config.ini"), QSettings::IniFormat);
            settings.setValue("Sound/PlaybackDevice", QString::fromStdString(m_playbackDevice));
            settings.setValue("Sound/CaptureDevice", QString::fromStdString(m_captureDevice));
        }
        CTiming& t = CTiming::instance();
        m_savedTiming = {t.loginPassMs,    t.removeLogoutMs, t.reloadPingMs,      t.addPingMs,
                         t.rotationTickMs, t.manualFileMs,   t.packetMinuteMs,    t.tourTickMs,
                         t.diskPassMs,     t.diskIdleMs,     t.diskFullBackoffMs, t.planCheckMs,
                         t.captureWaitMs};
        t.loginPassMs = 5;
        // A removal waits for the logout its close brings about, several threads away.
        t.removeLogoutMs = 20000;
        t.reloadPingMs = 50;
        t.addPingMs = 50;
        t.rotationTickMs = 20;
        t.tourTickMs = 5;
        t.diskPassMs = 20;
        t.diskIdleMs = 20;
        t.diskFullBackoffMs = 20;
        t.planCheckMs = 20;
        CDeviceProbe::setProbe(
            [](const char* host, int) { return std::strncmp(host, "127.", 4) == 0; });
        m_savedParts = CFrameParts::instance();
        plugParts(CFrameParts::instance());
        OVK_Client_Init(0, &CallbackLog::record, reinterpret_cast<intptr_t>(&m_log));
    }

    // Lets a test put its own modules into the frame before the library starts.
    virtual void plugParts(CFrameParts&) {}

    void TearDown() override
    {
        OVK_Client_UnInit();
        CFrameParts::instance() = m_savedParts;
        for (auto& sim : m_sims)
            sim->stop();
        for (Window w : m_windows)
            XDestroyWindow(display, w);
        XSync(display, False);
        CDiskSpace::setProvider({});
        CMonitorProcess::setClock({});
        CDeviceProbe::setProbe({});
        CStoreThread::instance().stop();
        CUserDataFolder::set(QString());
        CTiming& t = CTiming::instance();
        const auto& s = m_savedTiming;
        t.loginPassMs = s[0];
        t.removeLogoutMs = s[1];
        t.reloadPingMs = s[2];
        t.addPingMs = s[3];
        t.rotationTickMs = s[4];
        t.manualFileMs = s[5];
        t.packetMinuteMs = s[6];
        t.tourTickMs = s[7];
        t.diskPassMs = s[8];
        t.diskIdleMs = s[9];
        t.diskFullBackoffMs = s[10];
        t.planCheckMs = s[11];
        t.captureWaitMs = s[12];
        unsetenv("ULP_HOME");
    }

    // Emulated devices with four channels each, their records stored, the admin logged in and
    // every device logged in.
    std::vector<int> startDevices(int count)
    {
        DevSimConfig config;
        for (int i = 0; i < count; ++i) {
            DevSimDevice d;
            d.serial = "SN" + std::to_string(i);
            d.users = {{"admin", "pw", false}};
            d.audioCodec = m_audioCodec;
            config.devices.push_back(d);
        }
        m_sims.push_back(std::make_unique<DevSim>(config));
        DevSim* sim = m_sims.back().get();
        std::string error;
        EXPECT_TRUE(sim->start(&error)) << error;
        const QString folder = m_home.filePath("data/users/admin");
        QDir().mkpath(folder);
        CUserDataFolder::set(folder);
        std::vector<int> ids;
        for (int i = 0; i < count; ++i) {
            OVK_DeviceInfo d;
            std::snprintf(d.Name, sizeof d.Name, "cam%d", i);
            std::strcpy(d.Address, "127.0.0.1");
            std::strcpy(d.Password, "pw");
            d.Port = sim->devicePort(i);
            EXPECT_TRUE(CDeviceInfoManager::instance().addDevice(&d));
            ids.push_back(d.ID);
        }
        CUserDataFolder::set(QString());
        CStoreThread::instance().stop();
        EXPECT_EQ(OVK_Client_UserLogin("admin", CUserInfoManager::ADMIN_PASSWORD_DEFAULT,
                                       OVK_PLATFORM_LOCAL, nullptr),
                  OVK_SUCCESS);
        for (int id : ids)
            EXPECT_TRUE(waitFor([&] { return loginReports(id, 1) >= 1; })) << id;
        EXPECT_TRUE(waitFor([] { return !CDataCenter::instance()->reloadPending(); }));
        return ids;
    }

    DevSim* sim() { return m_sims.front().get(); }

    // A mapped X window bound to the library's live window number.
    Window makeWindow(int number, int width = SUB_WIDTH, int height = SUB_HEIGHT)
    {
        // Side by side: the server keeps no picture of what another window hides.
        const int x = (number % 7) * (MAIN_WIDTH / 2 + 4);
        const int y = (number / 7 % 6) * (MAIN_HEIGHT / 2 + 4);
        const Window w = XCreateSimpleWindow(display, DefaultRootWindow(display), x, y, width,
                                             height, 0, 0, BlackPixel(display, 0));
        XSelectInput(display, w, StructureNotifyMask);
        XMapWindow(display, w);
        XEvent event;
        do
            XWindowEvent(display, w, StructureNotifyMask, &event);
        while (event.type != MapNotify);
        m_windows.push_back(w);
        OVK_Client_CreatePlayWindow(number, intptr_t(w), 0);
        return w;
    }

    // A digest of what the X server shows in the window; 0 when nothing but black.
    static uint64_t picture(Window w)
    {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, w, &attributes))
            return 0;
        XImage* image =
            XGetImage(display, w, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
        if (!image)
            return 0;
        uint64_t digest = 1469598103934665603ull;
        bool lit = false;
        for (int y = 0; y < attributes.height; ++y)
            for (int x = 0; x < attributes.width; ++x) {
                const unsigned long p = XGetPixel(image, x, y) & 0xffffff;
                lit = lit || p != 0;
                digest = (digest ^ p) * 1099511628211ull;
            }
        XDestroyImage(image);
        return lit ? digest : 0;
    }

    // True when the window shows a picture that then changes: live video drawn into it.
    static bool showsLiveVideo(Window w)
    {
        uint64_t first = 0;
        if (!waitFor([&] { return (first = picture(w)) != 0; }))
            return false;
        return waitFor([&] {
            const uint64_t now = picture(w);
            return now != 0 && now != first;
        });
    }

    std::vector<OVK_ClientMessage> rows(int type, int subType)
    {
        std::vector<OVK_ClientMessage> out;
        for (size_t i = 0; i < m_log.size(); ++i) {
            const OVK_ClientMessage m = m_log.at(i).message;
            if (m.type == type && m.subType == subType)
                out.push_back(m);
        }
        return out;
    }

    // Index in the log of the first row of the kind matching the test, or -1.
    int firstRow(int type, int subType, const std::function<bool(const OVK_ClientMessage&)>& match)
    {
        for (size_t i = 0; i < m_log.size(); ++i) {
            const OVK_ClientMessage m = m_log.at(i).message;
            if (m.type == type && m.subType == subType && match(m))
                return int(i);
        }
        return -1;
    }

    bool waitRow(int type, int subType, const std::function<bool(const OVK_ClientMessage&)>& match,
                 int limitMs = 5000)
    {
        return waitFor([&] { return firstRow(type, subType, match) >= 0; }, limitMs);
    }

    size_t countRows(int type, int subType,
                     const std::function<bool(const OVK_ClientMessage&)>& match)
    {
        size_t n = 0;
        for (const OVK_ClientMessage& m : rows(type, subType))
            n += match(m);
        return n;
    }

    size_t loginReports(int device, int status)
    {
        return countRows(OVK_MSG_DEVICE, 3, [&](const OVK_ClientMessage& m) {
            return m.a3 == device && m.a5 == status;
        });
    }

    // Opens live video and waits for the window's 3/0.
    bool openLive(int device, int window, int channel, int stream = 1)
    {
        const size_t before =
            countRows(OVK_MSG_VIDEO, 0, [&](const OVK_ClientMessage& m) { return m.a5 == window; });
        if (OVK_Client_StartPreview(device, window, channel, stream) != OVK_SUCCESS)
            return false;
        return waitFor([&] {
            return countRows(OVK_MSG_VIDEO, 0,
                             [&](const OVK_ClientMessage& m) { return m.a5 == window; }) > before;
        });
    }

    int liveStreams()
    {
        int n = 0;
        for (auto& s : m_sims)
            for (int i = 0;; ++i) {
                if (s->devicePort(i) <= 0)
                    break;
                n += s->state(i).liveStreams;
            }
        return n;
    }

    static inline XvfbServer* server = nullptr;
    static inline Display* display = nullptr;
    QTemporaryDir m_home;
    CallbackLog m_log;
    std::vector<std::unique_ptr<DevSim>> m_sims;
    std::vector<Window> m_windows;
    std::vector<int> m_savedTiming;
    CFrameParts m_savedParts;
    // Set before SetUp by tests about sound.
    std::string m_playbackDevice = "null";
    std::string m_captureDevice = "null";
    int m_audioCodec = 0; // G.711 sent with the live video of the emulated devices
};
