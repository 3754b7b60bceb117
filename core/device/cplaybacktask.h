// One connector session on a device record file: its playback into a playback window or its
// download into a local file, with a progress thread that notices a session gone silent.
#pragma once

#include "cmythread.h"
#include "cplaybackrequest.h"
#include "ovkclient.h"

#include <atomic>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <optional>
#include <string>

class CDecodeChannel;
class CPlaybackTask;
class ISocketInterFace;

// Where a task reports: kind 3 playback position, 4 download progress (per mille, 1000 when
// done), 9 download stalled or broken, 10 a playback whose connection broke and 11 a playback
// whose device went silent (value of both: the serial of the window's request it played).
class IPlaybackListener
{
public:
    static constexpr int kEventPosition = 3;
    static constexpr int kEventDownload = 4;
    static constexpr int kEventStalled = 9;
    static constexpr int kEventPlaybackFailed = 10;
    static constexpr int kEventPlaybackSilent = 11;

    virtual ~IPlaybackListener() = default;
    virtual void onPlaybackEvent(int kind, CPlaybackTask* task, int value) = 0;
};

class CPlaybackTask
{
public:
    static constexpr int kModePlayback = 0;
    static constexpr int kModeDownload = 2;
    static constexpr int kDownloading = 4;
    static constexpr int kDownloaded = 5;
    static constexpr int kStepNormal = 0;
    static constexpr int kStepSlower = 1;
    static constexpr int kStepFaster = 2;

    explicit CPlaybackTask(IPlaybackListener* listener);
    ~CPlaybackTask();
    CPlaybackTask(const CPlaybackTask&) = delete;
    CPlaybackTask& operator=(const CPlaybackTask&) = delete;

    // The connector handle of the new session, above 0; else why none opened (OVK_ResultCode),
    // 0 when nothing tells.
    int openFiles(bool download, const CPlaybackRequest& request, const char* saveFolder);
    bool close();
    bool togglePause();
    bool setSpeed(int step);
    // Always false: the device's answer is not waited for.
    bool seek(int position, const CPlaybackRequest& request);
    bool nextFrame();
    bool prevFrame();
    void setDisplayRegion(intptr_t display, int x1, int y1, int x2, int y2, int width, int height,
                          bool enable);
    void openSound();
    void closeSound();

    int mode() const { return m_mode; }
    int playbackId() const { return m_playbackId; }
    int connectorHandle() const { return m_handle; }
    int deviceId() const { return m_deviceId; }
    int channel() const { return m_channel; }
    int downloadState() const { return m_downloadState; }
    void setDownloadState(int state) { m_downloadState = state; }
    int speedDirection() const { return m_direction; }
    int speedLevel() const { return m_level; }
    std::string fileName() const;
    std::string savePath() const;

    // The download file's name: device name, channel from 1 and the local time as six numbers
    // without padding, ".h264". Characters that could leave the folder are replaced.
    static std::string downloadFileName(const char* deviceName, int channel, const tm& now);

    // Seconds from a file's begin to a time in it, as the connectors take them: the 64-bit
    // distance, held at the edge of their range.
    static int secondsInto(int64_t begin, int64_t time);
    // Where a seek to a per mille of the first file goes: seconds into it and its offset in KB,
    // within the connectors' range; a position outside 0..1000 is held at its edge.
    struct SeekTarget
    {
        int seconds = 0;
        int offsetKB = 0;
    };
    static SeekTarget seekTarget(const OVK_RecordInfo& first, int position);

    // The connector callbacks; user is the task.
    static void onPosition(int handle, int total, int done, void* user);
    static int onStreamData(int handle, int dataType, const uint8_t* data, int length, void* user);

private:
    void reset();
    // The session's connection broke before the file's end.
    void onBroken();
    // A playback's device was heard from: its silence counts from now.
    void heard();
    // Tells a playback whose device sent nothing for the silence period, once.
    void checkSilence();
    // Direction and level back to normal, and the device told so when it was stepped.
    void backToNormalSpeed(ISocketInterFace* connector);
    void startProgress();
    void stopProgress();
    static void progressTask(void* user);
    void progressLoop();
    CDecodeChannel* decodeChannel() const;
    // The device record, while the device exists.
    std::optional<OVK_DeviceInfo> device() const;
    // The connector the session was opened with: its handle means nothing to another one, and
    // the device may be gone or changed by the time the session ends.
    ISocketInterFace* sessionConnector() const;

    std::atomic<int> m_mode{kModePlayback};
    IPlaybackListener* const m_listener;
    std::atomic<int> m_playbackId{0};
    std::atomic<int> m_serial{0}; // of the window's request a playback plays
    std::atomic<int> m_handle{0};
    std::atomic<int> m_deviceType{0};
    std::atomic<int> m_vendor{-1}; // of the session's connector, -1 before the first open
    std::atomic<bool> m_download{false};
    std::atomic<int> m_deviceId{0};
    std::atomic<int> m_channel{0};
    std::atomic<int> m_window{-1};
    std::atomic<bool> m_paused{false};
    std::atomic<unsigned> m_total{0};
    std::atomic<unsigned> m_done{0};
    mutable std::mutex m_textMutex;
    std::string m_fileName;
    std::string m_savePath;
    std::atomic<int> m_downloadState{0};
    std::atomic<int> m_direction{0}; // 0 normal, 1 slowed, 2 sped up
    std::atomic<int> m_level{0};
    // When the connector last reported a position (ms of a steady clock), 0 after the end.
    std::atomic<int64_t> m_lastPositionMs{0};
    // When a playback last heard from its device, position or data (ms of a steady clock); 0
    // while its silence is not watched: closed, broken or told.
    std::atomic<int64_t> m_lastHeardMs{0};

    std::mutex m_stopMutex;
    std::condition_variable m_stopWake;
    bool m_stop = false;
    CMyThread m_thread;
};
