// Where the installed program's own files are: the skins, the alarm sounds, the translations
// and version.txt come with the executable. The home folder (ULP_HOME when set) keeps settings
// and user data; a folder or file of the same name there takes the place of the program's.
#pragma once

#include <QString>
#include <QStringList>

class CAppResources
{
public:
    // The home's <name> when it exists, else the one beside the executable.
    static QString path(const QString& name);
    // The program's folders of pictures, sounds and translations found in neither place.
    static QStringList missing();
    // The folder of the program's own files in place of the executable's (tests).
    static void setProgramFolder(const QString& folder);
};
