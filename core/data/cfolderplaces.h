// The texts of a user folder's stores that name places inside that folder: the library's and the
// program's settings (config.ini), the record index (storage.db) and the alarm sounds
// (alarmSetting.db). When the folder moves they are made to name the same places in the new
// folder, each in the form its reader compares it with.
#pragma once

#include <QString>
#include <optional>

class CFolderPlaces
{
public:
    // Whether the folder entry of that name is a store that names places, or one of its side
    // files (an SQLite journal), which opening the store may change.
    static bool isStoreEntry(const QString& entry);

    // Makes every text of the store file that names the old folder or a place inside it name the
    // same place inside the new folder. False when the file could not be read or written whole;
    // the file may then be half carried and is to be put back as it was.
    static bool carry(const QString& file, const QString& oldFolder, const QString& newFolder);

    // The place inside the new folder, or nothing when the text names no place inside the old
    // one. The place is named in its cleaned form, with the text's trailing separator.
    static std::optional<QString> followed(const QString& text, const QString& oldFolder,
                                           const QString& newFolder);
};
