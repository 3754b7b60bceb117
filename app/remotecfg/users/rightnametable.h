// The texts shown for the right names a device reports: the table of the names the program
// knows, each with its translation, and the lookup the rights editors use.
#pragma once

#include <QStringList>

struct RightNameTable
{
    // Parallel lists: texts[k] is shown for the device's right name keys[k].
    QStringList keys;
    QStringList texts;

    // The known names with their texts in the loaded language.
    static RightNameTable translated();

    // The first key equal to the name (case-sensitive), or -1.
    int indexOf(const QString& name) const;
    // What a row shows for the name: its key's text, or the name itself for an unknown right.
    QString text(const QString& name) const;
};
