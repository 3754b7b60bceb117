// The whole program over an emulated device with four channels, the built-in administrator logged
// in, and a folder of the test's own as the home the record page offers.
#pragma once

#include "apphome.h"
#include "capplifecycle.h"
#include "cappsettings.h"
#include "capptiming.h"
#include "cglobaldata.h"
#include "cgloballogic.h"
#include "csqllogmanager.h"
#include "culpmainwidget.h"
#include "devsim.h"
#include "fancymessagebox.h"
#include "quiethome.h"

#include <QDir>
#include <QSettings>
#include <gtest/gtest.h>
#include <memory>

// Runs the program's own startup and shutdown inside a temporary home, against an emulated device,
// for tests that derive from it. startProgram first prepares the settings file, the HOME folder
// and the device, since m_life reads its surroundings once it starts. stopProgram also copes with
// a start that failed midway: m_started and m_sim tell how far it got. Neither is a gtest hook, so
// the deriving test has to call both.
class RecordProgram
{
protected:
    // A failed ASSERT leaves this function but not its caller, which must check for a fatal
    // failure before it uses window().
    void startProgram()
    {
        ASSERT_TRUE(m_home.isValid());
        quietProgramHome(m_home);
        // The temporary QSettings writes its file when it is destroyed at the end of this
        // statement, so the wizard is off before startUp.
        QSettings(m_home.filePath("config.ini"), QSettings::IniFormat)
            .setValue("GUI/showwizard", false);
        CAppSettings::resetForTest();
        CGlobalData::instance()->resetForTest();
        QObject::connect(FancyMessageBox::instance(), &FancyMessageBox::tipShown, &m_tipReceiver,
                         [this](const QString& text) { m_tips << text; });
        m_disk = m_home.filePath("disk") + '/';
        ASSERT_TRUE(QDir().mkpath(m_disk));
        setenv("HOME", qPrintable(m_home.filePath("disk")), 1);

        DevSimConfig config;
        DevSimDevice device;
        device.analogChannels = 4;
        device.users = {{"admin", "pw", false}};
        config.devices = {device};
        m_sim = std::make_unique<DevSim>(config);
        std::string error;
        ASSERT_TRUE(m_sim->start(&error)) << error;
        m_life.setLoginStep(&adminLogin);
        ASSERT_EQ(m_life.startUp(), CAppLifecycle::Start::Running);
        m_started = true;
    }

    // Stops the live windows 0 to windows - 1 before the program shuts down.
    void stopProgram(int windows)
    {
        if (m_started) {
            for (int window = 0; window < windows; ++window)
                CGlobalLogic::instance()->stopPreviewByWnd(window);
            m_life.shutDown(0);
        }
        if (m_sim)
            m_sim->stop();
        CSqlLogManager::resetForTest();
        CAppSettings::resetForTest();
        // A fresh CAppTiming carries the default, so a search time one test shortened does not
        // reach the next.
        CAppTiming::instance().lanSearchMs = CAppTiming().lanSearchMs;
        setenv("HOME", m_previousHome.constData(), 1);
    }

    CULPMainWidget* window() const { return m_life.mainWindow(); }

    AppHome m_home;
    // Read at construction, before startProgram overwrites HOME.
    QByteArray m_previousHome = qgetenv("HOME");
    QString m_disk;
    std::unique_ptr<DevSim> m_sim;
    CAppLifecycle m_life;
    bool m_started = false;
    QObject m_tipReceiver;
    QStringList m_tips;

private:
    static bool adminLogin()
    {
        return CGlobalLogic::instance()->userLogin("admin", "watch", OVK_PLATFORM_LOCAL, nullptr) >
               0;
    }
};
