// The home of a whole program started in a test: the player sounds into the null device, and
// the main window's LAN search is short and asks loopback only, where nobody answers.
#pragma once

#include "apphome.h"
#include "capptiming.h"

#include <QSettings>
#include <QString>

inline void quietProgramHome(const AppHome& home)
{
    CAppTiming::instance().lanSearchMs = 100;
    QSettings settings(home.filePath("config.ini"), QSettings::IniFormat);
    settings.setValue("Sound/PlaybackDevice", "null");
    settings.setValue("Sound/CaptureDevice", "null");
    for (const char* layer : {"Native", "Dahua", "Discovery"}) {
        settings.setValue(QString("Search/%1Address").arg(layer), "127.0.0.1");
        settings.setValue(QString("Search/%1Port").arg(layer), 9);
    }
}
