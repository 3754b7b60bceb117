// The program's home folder: ULP_HOME when set, else the folder of the executable. The global
// settings file and the data folders live under it.
#pragma once

#include <QString>

class CAppHome
{
public:
    static QString path();
    // The global settings file, "config.ini" in the home folder.
    static QString globalSettingsFile();
};
