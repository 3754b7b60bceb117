// The record-settings exports: reserve, file length, overwriting and record disks, and the
// capture, download and record folders kept in the library's settings file.
#include "clibraryconfig.h"
#include "crecordsettingsstore.h"
#include "ovkclient.h"

#include <algorithm>
#include <cstring>

namespace {

// Copies at most size - 1 bytes and always ends them with a NUL, so a long folder is cut rather
// than refused: with size 4, "/data" becomes "/da" and the result is still OVK_SUCCESS.
int32_t copyFolder(const QString& folder, char* buffer, int32_t size)
{
    // Also keeps size_t(size) - 1 below from wrapping round to a huge length when size is 0.
    if (!buffer || size <= 0)
        return OVK_ERR_INVALID_ARG;
    const QByteArray text = folder.toLocal8Bit();
    const size_t length = std::min(size_t(text.size()), size_t(size) - 1);
    std::memcpy(buffer, text.constData(), length);
    buffer[length] = '\0';
    return OVK_SUCCESS;
}

} // namespace

OVK_API int32_t OVK_CALL OVK_Client_SetRecordSettings(const OVK_RecordSettings* settings)
{
    if (!settings)
        return OVK_ERR_INVALID_ARG;
    // The store is what OVK_Client_GetRecordSettings reads back; the config call saves the same
    // values, so the two have to be given the same struct.
    CRecordSettingsStore::instance().setSettings(*settings);
    CLibraryConfig::instance().saveRecordSettings(*settings);
    return OVK_SUCCESS;
}

OVK_API int32_t OVK_CALL OVK_Client_GetRecordSettings(OVK_RecordSettings* settings)
{
    if (!settings)
        return OVK_NOTHING;
    const OVK_RecordSettings stored = CRecordSettingsStore::instance().settings();
    // Fields are copied one by one from a local snapshot: only these four members of the caller's
    // struct are written.
    settings->IsCover = stored.IsCover;
    settings->Disks = stored.Disks;
    settings->LeaveSpace = stored.LeaveSpace;
    settings->PackageTime = stored.PackageTime;
    return OVK_SUCCESS;
}

OVK_API int32_t OVK_CALL OVK_Client_SetCapturePath(const char* folder)
{
    if (!folder)
        return OVK_ERR_INVALID_ARG;
    CLibraryConfig& config = CLibraryConfig::instance();
    config.setCapturePath(QString::fromLocal8Bit(folder));
    // Saved after the setter, so that the new folder is part of what is written.
    config.saveConfig();
    return OVK_SUCCESS;
}

OVK_API int32_t OVK_CALL OVK_Client_GetCapturePath(char* buffer, int32_t size)
{
    return copyFolder(CLibraryConfig::instance().capturePath(), buffer, size);
}

OVK_API int32_t OVK_CALL OVK_Client_SetDownloadPath(const char* folder)
{
    if (!folder)
        return OVK_ERR_INVALID_ARG;
    CLibraryConfig& config = CLibraryConfig::instance();
    config.setDownloadPath(QString::fromLocal8Bit(folder));
    config.saveConfig();
    return OVK_SUCCESS;
}

OVK_API int32_t OVK_CALL OVK_Client_GetDownloadPath(char* buffer, int32_t size)
{
    return copyFolder(CLibraryConfig::instance().downloadPath(), buffer, size);
}

// The buffer of a get must hold the whole folder and its NUL: the export takes no size.
OVK_API int32_t OVK_CALL OVK_Client_RecordPath(char* buffer, int32_t set)
{
    if (!buffer)
        return OVK_NOTHING;
    CLibraryConfig& config = CLibraryConfig::instance();
    // Only the low byte of set chooses the direction: 1 stores the folder, while 0 and 0x100 both
    // read it.
    if (set & 0xFF) {
        if (!*buffer)
            return OVK_NOTHING;
        config.setRecordPath(QString::fromLocal8Bit(buffer));
        return OVK_SUCCESS;
    }
    // The bytes are held in a local, since the pointer taken from them must outlive the copy; the
    // extra byte copied is the NUL that QByteArray keeps behind its data.
    const QByteArray text = config.recordPath().toLocal8Bit();
    std::memcpy(buffer, text.constData(), size_t(text.size()) + 1);
    return OVK_SUCCESS;
}
