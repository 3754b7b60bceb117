// The folder of the logged-in user, in which the per-user stores keep their files. Empty until a
// user logs in; the login sets it (tests set it directly).
#pragma once

#include <QString>

class CUserDataFolder
{
public:
    static QString path();
    // Keeps the folder without a trailing separator; makes it when it is not there yet.
    static void set(const QString& folder);
    // The file of that name in the folder, or an empty text while no folder is set, so that a
    // store never opens a file at the root.
    static QString fileIn(const QString& fileName);
};
