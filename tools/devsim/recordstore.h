// The emulator's recordings: files per device channel, named as the device names them, made of
// the stored test clip re-stamped with each frame's capture time. Answers record searches and
// serves playback (paced, with pause, seek and speed) and download connections.
#pragma once

#include "testclip.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct DevSimRecordFile
{
    int channel = 0;   // 0-based
    int64_t begin = 0; // seconds since 1970
    int64_t end = 0;
    int type = 3; // 1 alarm "[A]", 2 motion "[M]", 3 regular "[R]", 4 manual "[H]"
    std::string name;
    int64_t bytes = 0; // what a download writes
};

// The frames of a file or a span in the stream framing, framed as they are read: a transfer
// answers its open at once and sends as it reads, whatever the recording's length.
class DevSimFrames
{
public:
    struct Ref
    {
        const TestClip::Frame* frame = nullptr;
        int64_t captureMs = 0;
    };

    DevSimFrames() = default;
    // The frames point into the clip, which the list keeps.
    DevSimFrames(std::shared_ptr<const TestClip> clip, int channel, std::vector<Ref> frames);

    size_t count() const { return m_frames.size(); }
    bool empty() const { return m_frames.empty(); }
    // All of them framed.
    int64_t bytes() const { return m_offsets.back(); }
    // The framed bytes before frame i; offset(count()) is bytes().
    int64_t offset(size_t i) const { return m_offsets[i]; }
    int64_t captureMs(size_t i) const { return m_frames[i].captureMs; }
    bool key(size_t i) const { return m_frames[i].frame->key; }
    // Up to size framed bytes from offset at: what a download sends next.
    std::vector<uint8_t> read(int64_t at, size_t size) const;

private:
    std::shared_ptr<const TestClip> m_clip;
    int m_channel = 0;
    std::vector<Ref> m_frames;
    std::vector<int64_t> m_offsets{0};
};

// Six little-endian ints (year, month, day, hour, minute, second) of device local time, as both
// dialects write times into requests, as seconds since 1970; -1 when they name no time.
int64_t readDeviceTime(const uint8_t* p);

class RecordStore
{
public:
    RecordStore(std::shared_ptr<const TestClip> clip, int fps);
    ~RecordStore();
    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;

    // A device packs its recordings into files of at most an hour.
    static constexpr int kLongestFileSeconds = 3600;

    // Adds count files of the given length (1 to kLongestFileSeconds) to a channel of a device,
    // back to back from begin (seconds since 1970); type as in DevSimRecordFile. False, adding
    // nothing, for a length the device does not take.
    bool addFiles(int device, int channel, int64_t begin, int count, int seconds, int type = 3);
    // The files of a channel in time order.
    std::vector<DevSimRecordFile> files(int device, int channel) const;
    // The frames of a file, as a download sends them; none when the file is unknown.
    DevSimFrames fileFrames(int device, int channel, const std::string& name) const;
    // The frames of the channel's files captured from beginMs to before endMs: what a playback
    // of that span sends.
    DevSimFrames spanFrames(int device, int channel, int64_t beginMs, int64_t endMs) const;
    // The bytes of a file exactly as a download writes them (stream framing); empty when unknown.
    std::vector<uint8_t> fileBytes(int device, int channel, const std::string& name) const;
    // The bytes of spanFrames in the framing of fileBytes.
    std::vector<uint8_t> spanBytes(int device, int channel, int64_t beginMs, int64_t endMs) const;
    // Frames of a file (what a playback of it sends).
    int frameCount(int device, int channel, const std::string& name) const;

    // Playbacks and downloads of the device (of a Dahua device, its downloads) stop sending once
    // they reached perMille of their bytes and keep their connections open; a negative value
    // lets them go on.
    void stallAt(int device, int perMille);
    // Whether a playback or download of the device that sent done of its total bytes is held.
    bool stalls(int device, int64_t done, int64_t total) const;
    // Playbacks and downloads of the device close their connections once they reached perMille
    // of their bytes, without the end message; the device's login stays. A negative value lets
    // them go on.
    void cutAt(int device, int perMille);
    // Whether a playback or download of the device that sent done of its total bytes is cut.
    bool cuts(int device, int64_t done, int64_t total) const;
    // Playback and download connections of the device being served now.
    int activePlaybacks(int device) const;
    // The last control action a playback of the device was given (-1 none) and its value.
    std::pair<int, int> lastControl(int device) const;
    // How many control actions playbacks of the device were given.
    int controlCount(int device) const;

    // Answers a search (request payload of the protocol) into answer (the whole answer
    // payload, result word first); channels is the device's channel count.
    void find(int device, int channels, const uint8_t* request, uint8_t* answer) const;
    // A control request of a login; the result word.
    int32_t control(uint32_t session, const uint8_t* request);
    // Serves one playback connection on the calling thread until it ends: checks the open
    // request, answers it through sendAnswer, then sends frames. device < 0: unknown login.
    void serve(int fd, int device, int channels, uint32_t session, const uint8_t* request,
               const std::function<bool(uint8_t* payload, size_t size)>& sendAnswer);
    // Ends every playback; serve() returns soon after.
    void stop();

private:
    using FrameRef = DevSimFrames::Ref;
    struct Playback;

    std::vector<FrameRef> framesOf(const DevSimRecordFile& file) const;
    // Sets or clears the per mille of a device in a fault map and wakes its playbacks.
    void setFaultAt(std::map<int, int>& faults, int device, int perMille);
    // Whether a transfer of the device reached its per mille of a fault map.
    static bool faultReached(const std::map<int, int>& faults, int device, int64_t done,
                             int64_t total);
    const DevSimRecordFile* findFile(int device, int channel, const std::string& name) const;
    std::string fileName(int channel, int64_t begin, int64_t end, int type) const;
    int64_t bytesOf(int64_t seconds) const;
    void run(Playback& p, int fd);
    bool waitEvent(Playback& p, int fd, int timeoutMs);

    std::shared_ptr<const TestClip> m_clip;
    const int m_fps;

    mutable std::mutex m_mutex;
    bool m_stopping = false;
    // device -> channel -> files in time order
    std::map<int, std::map<int, std::vector<DevSimRecordFile>>> m_files;
    std::map<int, int> m_stall;
    std::map<int, int> m_cut;
    std::map<int, std::pair<int, int>> m_lastControl;
    std::map<int, int> m_controlCount;
    std::map<int32_t, std::shared_ptr<Playback>> m_playbacks;
    int32_t m_nextPlayback = 1;
};
