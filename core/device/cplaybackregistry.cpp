/*
 * Builds playback requests from record lists and stores them by id. One mutex guards the map and
 * the serial counter, and is held only for the store, lookup or erase, not while a request is in
 * use.
 */
#include "cplaybackregistry.h"

#include "fixedtext.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

CPlaybackRequest CPlaybackRequest::fromRecords(const OVK_RecordInfo* records, int count)
{
    CPlaybackRequest r;
    // A null or empty list gives a default request, whose currentFile() is null.
    if (!records || count <= 0)
        return r;
    r.deviceId = records[0].deviceId;
    r.channel = records[0].channel;
    r.vendorType = records[count - 1].provider;
    for (int i = 0; i < count; ++i) {
        // Both lists grow in step, so one currentIndex picks the same file in each.
        r.records.push_back(records[i]);
        r.files.push_back(fileOf(records[i]));
    }
    return r;
}

std::string CPlaybackRequest::pathOf(const OVK_RecordInfo& record)
{
    return fixedtext::text(record.path);
}

PlaybackFileInfo CPlaybackRequest::fileOf(const OVK_RecordInfo& record)
{
    PlaybackFileInfo f;
    f.deviceId = record.deviceId;
    f.local = record.isDeviceFile == 0 ? 1 : 0;
    f.recordType = uint8_t(record.recordType);
    f.channel = uint8_t(record.channel);
    f.begin = record.startTime;
    f.end = record.endTime;
    fixedtext::copyField(f.fileName, sizeof f.fileName, record.path, sizeof record.path);
    f.size = record.sizeKB;
    return f;
}

CPlaybackRegistry& CPlaybackRegistry::instance()
{
    static CPlaybackRegistry registry;
    return registry;
}

int CPlaybackRegistry::putRequest(int id, const CPlaybackRequest& request)
{
    // Copied before locking, so long record lists don't hold up other callers.
    auto copy = std::make_shared<CPlaybackRequest>(request);
    std::lock_guard lock(m_mutex);
    // Serials run from 1 and go back to 1 after INT32_MAX, which avoids signed overflow and leaves
    // 0 for requests never stored.
    copy->serial = m_serial == INT32_MAX ? 1 : m_serial + 1;
    m_serial = copy->serial;
    m_requests[id] = std::move(copy);
    return m_serial;
}

std::shared_ptr<CPlaybackRequest> CPlaybackRegistry::request(int id) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_requests.find(id);
    return it == m_requests.end() ? nullptr : it->second;
}

void CPlaybackRegistry::removeRequest(int id)
{
    std::lock_guard lock(m_mutex);
    // Drops only the map's reference; an unknown id changes nothing.
    m_requests.erase(id);
}
