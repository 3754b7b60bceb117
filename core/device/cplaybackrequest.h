// One playback or download as the playback handle asks for it: the device channel, the window,
// the list of record files and where in it the playback stands.
#pragma once

#include "isocketinterface.h"
#include "ovkclient.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

struct CPlaybackRequest
{
    int playbackId = 0; // a playback's window number, or a download's own id
    int deviceId = 0;   // of the first record
    int channel = 0;    // 0-based, of the first record
    int window = -1;    // playback window, -1 for a download
    intptr_t displayHandle = 0;
    int unused = 0;
    int64_t startTime = 0; // seconds since 1970; 0 from the beginning
    std::atomic<int> currentIndex{0};
    int vendorType = 0;                  // provider of the last record, for local files
    std::vector<OVK_RecordInfo> records; // as the caller gave them: 64-bit times, whole paths
    std::vector<PlaybackFileInfo> files; // the same files as the connectors take them
    OVK_PlaybackPosCallback callback = nullptr;
    void* user = nullptr;
    // Stamped by the registry on each put: tells a replaced request of the same id from its
    // successor.
    int serial = 0;

    CPlaybackRequest() = default;
    CPlaybackRequest(const CPlaybackRequest& other) { *this = other; }
    CPlaybackRequest& operator=(const CPlaybackRequest& other)
    {
        playbackId = other.playbackId;
        deviceId = other.deviceId;
        channel = other.channel;
        window = other.window;
        displayHandle = other.displayHandle;
        unused = other.unused;
        startTime = other.startTime;
        currentIndex = other.currentIndex.load();
        vendorType = other.vendorType;
        records = other.records;
        files = other.files;
        callback = other.callback;
        user = other.user;
        serial = other.serial;
        return *this;
    }

    // The file at the current index, or null when the index is outside the list.
    const PlaybackFileInfo* currentFile() const
    {
        const int i = currentIndex;
        return i >= 0 && size_t(i) < files.size() ? &files[size_t(i)] : nullptr;
    }
    const OVK_RecordInfo* currentRecord() const
    {
        const int i = currentIndex;
        return i >= 0 && size_t(i) < records.size() ? &records[size_t(i)] : nullptr;
    }
    // The record's path (or device file name), terminated inside its field.
    static std::string pathOf(const OVK_RecordInfo& record);

    // The request of a list of records; device and channel are those of the first.
    static CPlaybackRequest fromRecords(const OVK_RecordInfo* records, int count);
    // A file entry of a record (times cut to 32 bits, as the connectors take them).
    static PlaybackFileInfo fileOf(const OVK_RecordInfo& record);
};
