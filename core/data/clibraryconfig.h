// The library's settings file, "config.ini" of the user data folder (of the program's folder
// while nobody is logged in), shared with the program's own per-user keys: the library reads and
// writes only its Path and Record keys. Also keeps the capture, download and configured record
// folders between loads.
#pragma once

#include "ovkclient.h"

#include <QString>
#include <mutex>

class CLibraryConfig
{
public:
    static constexpr const char* kFileName = "config.ini";

    static CLibraryConfig& instance();

    // The file of the moment: in the user data folder, or the program's folder without one.
    static QString filePath();

    // Reads the folders and the record settings (into the record-settings store); a missing
    // capture or download folder becomes "pictures" or "downloads" beside the file, created.
    bool loadConfig();
    // Writes the three folder keys.
    bool saveConfig();
    // Writes the four record keys.
    void saveRecordSettings(const OVK_RecordSettings& settings);

    QString capturePath();
    void setCapturePath(const QString& folder);
    QString downloadPath();
    void setDownloadPath(const QString& folder);
    // The default folder of manual recording; written, never read back from the file.
    QString recordPath();
    void setRecordPath(const QString& folder);

private:
    std::mutex m_mutex;
    QString m_capturePath;
    QString m_downloadPath;
    QString m_recordPath;
};
