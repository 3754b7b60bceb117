// The program's name as its executable's file gives it: the start-up names the application
// with it, and the crash handler passes it to the crash-report program.
#pragma once

#include <QString>

class CAppName
{
public:
    // The executable's base name: the text after the last "/" up to the last ".exe" (both
    // case-sensitive), or to the end when there is no ".exe".
    static QString fromFilePath(const QString& filePath);
};
