/*
 * Cuts the program name out of a path by searching from its end.
 */
#include "cappname.h"

QString CAppName::fromFilePath(const QString& filePath)
{
    const int slash = int(filePath.lastIndexOf(QLatin1Char('/')));
    const int exe = int(filePath.lastIndexOf(QLatin1String(".exe")));
    const int begin = slash + 1;
    // An ".exe" before the last slash belongs to a folder: "/a.exe/run" gives "run".
    const int end = exe >= begin ? exe : int(filePath.size());
    return filePath.mid(begin, end - begin);
}
