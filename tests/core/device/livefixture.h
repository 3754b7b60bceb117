// The library started against in-process emulated devices, with live windows on a private X
// server: what the live-view tests and the record disk tests share.
#pragma once

#include "callbacklog.h"
#include "cclientcontext.h"
#include "cdatacenter.h"
#include "cdiskspace.h"
#include "cfilestampclock.h"
#include "cframeparts.h"
#include "cmonitorprocess.h"
#include "ctiming.h"
#include "libraryfixture.h"
#include "testdisplay.h"
#include "waitfor.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// The tour engine's clock of the tests: the tours of one process share their next switch time,
// so every test of the process moves this one clock.
inline std::atomic<int64_t> g_tourClock{2000000000};

class LiveFixture : public LibraryFixture
{
protected:
    static constexpr int kSubWidth = 176;
    static constexpr int kSubHeight = 144;
    static constexpr int kMainWidth = 352;
    static constexpr int kMainHeight = 288;

    static void SetUpTestSuite() { screen = new TestDisplay; }

    static void TearDownTestSuite()
    {
        delete screen;
        screen = nullptr;
    }

    void SetUp() override
    {
        ASSERT_NE(screen->display(), nullptr) << "Xvfb did not start";
        ASSERT_NO_FATAL_FAILURE(LibraryFixture::SetUp());
        {
            // Tests not about sound leave the player sounding into the null device.
            QSettings settings(m_home.filePath("config.ini"), QSettings::IniFormat);
            settings.setValue("Sound/PlaybackDevice", QString::fromStdString(m_playbackDevice));
            settings.setValue("Sound/CaptureDevice", QString::fromStdString(m_captureDevice));
        }
        CTiming& t = CTiming::instance();
        // A removal waits for the logout its close brings about, several threads away.
        t.removeLogoutMs = 20000;
        t.rotationTickMs = 20;
        t.tourTickMs = 5;
        t.diskPassMs = 20;
        t.diskIdleMs = 20;
        t.diskFullBackoffMs = 20;
        t.planCheckMs = 20;
        plugParts(CFrameParts::instance());
        init(m_log);
    }

    // Lets a test put its own modules into the frame before the library starts.
    virtual void plugParts(CFrameParts&) {}

    void TearDown() override
    {
        LibraryFixture::TearDown();
        screen->destroyWindows();
        CDiskSpace::setProvider({});
        CMonitorProcess::setClock({});
        CFileStampClock::set({});
    }

    // Stops the clock of time-stamped file names at this moment, as for files named within one
    // millisecond, and puts a file of the operator's on the name it gives in the folder.
    static QString takeTheNameOfNow(const QString& folder, const QString& extension)
    {
        const QDateTime now = QDateTime::currentDateTime();
        CFileStampClock::set([now] { return now; });
        QDir().mkpath(folder);
        const QString path = folder + QLatin1Char('/') +
                             now.toString(QStringLiteral("yyyyMMddhhmmsszzz")) + extension;
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(kOperatorsMark);
        return path;
    }

    static QByteArray contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Waits for a file of the folder other than the taken one holding more than a few frames;
    // its path, or an empty text.
    static QString waitForOtherFile(const QString& folder, const QString& taken)
    {
        QString found;
        waitFor([&] {
            for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files))
                if (file.filePath() != taken && file.size() > 1024)
                    found = file.filePath();
            return !found.isEmpty();
        });
        return found;
    }

    // A recording's time-stamped name given a number because the time's own name was taken.
    static bool isNumberedName(const QString& path)
    {
        return QRegularExpression(QStringLiteral("^\\d{17}\\(\\d+\\)\\.h264$"))
            .match(QFileInfo(path).fileName())
            .hasMatch();
    }

    static constexpr const char* kOperatorsMark = "kept";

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
        DevSim* sim = nullptr;
        EXPECT_TRUE(startSim(config, &sim));
        std::vector<int> ids;
        for (int i = 0; i < count; ++i)
            ids.push_back(storeDevice(("cam" + std::to_string(i)).c_str(), sim->devicePort(i)));
        loginAll(ids);
        return ids;
    }

    // The admin logged in, each device of ids logged in and the user's data loaded.
    void loginAll(const std::vector<int>& ids)
    {
        loginAdmin();
        for (int id : ids)
            EXPECT_TRUE(waitFor([&] { return loginReports(id, 1) >= 1; })) << id;
        EXPECT_TRUE(waitFor([] { return !CDataCenter::instance()->reloadPending(); }));
    }

    DevSim* sim() { return m_sims.front().get(); }

    // A mapped X window bound to the library's live window number.
    Window makeWindow(int number, int width = kSubWidth, int height = kSubHeight)
    {
        // Side by side: the server keeps no picture of what another window hides.
        const int x = (number % 7) * (kMainWidth / 2 + 4);
        const int y = (number / 7 % 6) * (kMainHeight / 2 + 4);
        const Window w = screen->makeWindow(width, height, x, y);
        OVK_Client_CreatePlayWindow(number, intptr_t(w), 0);
        return w;
    }

    // A digest of what the X server shows in the window; 0 when nothing but black.
    static uint64_t picture(Window w) { return screen->picture(w); }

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

    std::vector<OVK_ClientMessage> rows(int type, int subType) { return m_log.of(type, subType); }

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

    static inline TestDisplay* screen = nullptr;
    CallbackLog m_log;
    // Set before SetUp by tests about sound.
    std::string m_playbackDevice = "null";
    std::string m_captureDevice = "null";
    int m_audioCodec = 0; // G.711 sent with the live video of the emulated devices
};
