// The process's store of playback requests, by playback id: the playback handle puts a request
// here and the playback module reads it back by the id its message carries.
#pragma once

#include "cplaybackrequest.h"

#include <map>
#include <memory>
#include <mutex>

class CPlaybackRegistry
{
public:
    static CPlaybackRegistry& instance();

    // Stores a copy with a serial of its own, replacing an earlier request of the id. Readers of
    // the earlier one keep it until they let it go. The stored copy's serial.
    int putRequest(int id, const CPlaybackRequest& request);
    // The stored request, or null; its current index is shared by every reader.
    std::shared_ptr<CPlaybackRequest> request(int id) const;
    // Forgets a finished download's request.
    void removeRequest(int id);

private:
    mutable std::mutex m_mutex;
    std::map<int, std::shared_ptr<CPlaybackRequest>> m_requests;
    int m_serial = 0;
};
