// The front of playback and download behind the exports: device files go through the playback
// module by requests stored under a playback id, local files play on the window's decode channel
// here, and a position thread reports every playing window to the caller's position callback.
#pragma once

#include "cmythread.h"
#include "cplaybackrequest.h"
#include "processmessage.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <vector>

class CDecodeChannel;
class CWndState;

class CPlaybackHandle
{
public:
    static constexpr int kPlayDevice = 2;
    static constexpr int kPlayLocal = 3;
    static constexpr int kOpenClosed = 0;
    static constexpr int kOpenPlaying = 1;
    static constexpr int kOpenPaused = 2;
    static constexpr int kOpenStepping = 4;

    static CPlaybackHandle* instance();
    // Stops the position thread and every local playback; the next instance() makes a new one.
    static void destroyInstance();

    // The export's work: -1 without records, -37 for a window without state, else 1.
    int playbackByFile(int window, const OVK_RecordInfo* records, int count, int64_t startTime,
                       OVK_PlaybackPosCallback callback, void* user);
    bool playRemoteFiles(const CPlaybackRequest& request);
    bool playLocalFiles(CPlaybackRequest request, bool first);
    void stopPlayback(int window);
    bool stopRemoteSession(int playbackId, bool last, int index);
    void pause(int window);
    int fast(int window);
    int slow(int window);
    void seek(int window, int position);
    void nextFrame(int window);
    void prevFrame(int window);
    // The new download's playback id.
    int startDownload(CPlaybackRequest request, const char* folder);
    void stopDownload(int playbackId);

    // The playback side of the window exports.
    bool displayRegion(int window, int x1, int y1, int x2, int y2, int width, int height,
                       bool enable);
    bool openSound(int window);
    bool closeSound(int window);
    bool getVideoSize(int window, int* width, int* height);

    // Code-7 notifications of the playback module, on the event pump's thread.
    void onNotify(const ProcessMessage& message);
    // The end of a local file, on the player's thread; user is the handle.
    static void onLocalFileEnd(int port, void* user);

    // The per mille of a device playback against its first file's span, 0..1000.
    static int devicePerMille(int64_t playedTime, int64_t begin, int64_t end);

private:
    CPlaybackHandle();
    ~CPlaybackHandle();

    static CWndState* windowState(int window);
    static CDecodeChannel* channelOf(int window);
    void onProgress(const ProcessMessage& message);
    void onPlaybackFailed(const ProcessMessage& message);
    // Tells the caller that the request's local file did not play, and why.
    static void tellLocalFailure(const CPlaybackRequest& request, int reason);
    // Calls the request's position callback, when it has one.
    static void tellPosition(const CPlaybackRequest& request, int window, int perMille,
                             int64_t played);
    int changeSpeed(int window, bool faster);
    // A speed value away from normal.
    static bool isStepped(int speed);
    // Fast or slow steps on the player from one speed value to another.
    static void stepPlayer(CDecodeChannel* channel, int from, int to);
    // Whether the device's connector plays at other speeds than normal.
    static bool deviceHasSpeeds(int deviceId);
    void localFileEnded(int window);
    void setPosition(int port, int window);
    void removePosition(int port);
    bool reportsPosition(int port);
    void addLocalWindow(int window);
    void removeLocalWindow(int window);
    static void positionTask(void* user);
    void progressThread();

    CMyThread m_thread;
    std::mutex m_stopMutex;
    std::condition_variable m_stopWake;
    bool m_stop = false;

    std::mutex m_mutex; // the local windows
    std::vector<int> m_localWindows;
    std::mutex m_positionMutex;
    std::map<int, int> m_positions; // decode-channel port -> window
    std::mutex m_reportMutex;       // one position or end reported at a time
};
