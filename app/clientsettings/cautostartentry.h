// The program's start-at-login entry: an XDG autostart desktop file named after the application
// whose Exec line runs the program by its quoted path. Only the Exec line is ever read back.
#pragma once

#include <QString>

class CAutoStartEntry
{
public:
    // $XDG_CONFIG_HOME/autostart/<application name>.desktop (~/.config when the variable is unset).
    static QString filePath();
    // The Exec text that starts this program: its path in double quotes, escaped as a desktop
    // entry needs.
    static QString programCommand();
    // The entry's Exec text; empty when there is no entry or it has no Exec line.
    static QString read();
    // Writes the entry with this Exec text; false when the file could not be written.
    static bool set(const QString& command);
    // False when an entry is still there afterwards.
    static bool remove();
};
