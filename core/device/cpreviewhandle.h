// The library's front of live view: keeps the live window states up to date, turns the live-view
// exports into messages for the live-view module, handles what comes back on the event pump
// (callbacks, window states, the local record index) and owns the tour engine.
#pragma once

#include "processmessage.h"

#include <QByteArray>
#include <cstdint>
#include <string>

class CMonitorProcess;
class CWndState;
struct OVK_DeviceInfo;

class CPreviewHandle
{
public:
    static CPreviewHandle* instance();
    static void destroyInstance();

    // The window's turn of this open; 0 without a window state.
    int startPreview(int deviceId, int channel, int window, int stream, int opening);
    void stopPreviewByWnd(int window);
    void stopPreview(int deviceId, int channel);
    void stopAllLive();
    // Closes every live window but those from first on, count of them.
    void stopLiveOutside(int first, int count);
    void startPreviewAll(int stream);

    void closeDevice(int deviceId);
    void releaseDeviceWindows(int deviceId, int flag);
    void stopTalk(int deviceId);

    void startPlanRecord(int window, const std::string& folder);
    void stopPlanRecord(int window);

    // The capture and record exports' work; negative results as the exports answer them.
    bool captureByWnd(int window, const char* path);
    int captureByChannel(int deviceId, int channel, const char* path);
    int startManualRecord(CWndState* window, const char* folder);
    void stopManualRecord(CWndState* window);

    bool openSound(int window);
    bool closeSound(int window);
    bool setColorInfo(int window, int brightness, int contrast, int saturation, int hue);
    bool getColorInfo(int window, int* brightness, int* contrast, int* saturation, int* hue);
    bool displayRegion(int window, int x1, int y1, int x2, int y2, int w, int h, bool enable);
    bool getVideoSize(int window, int* width, int* height);
    void sendPtzCommand(int window, int command, int value, int value2);

    bool startTour(int firstWindow);
    bool stopTour();
    CMonitorProcess* tourEngine() const { return m_tour; }

    // From the event pump.
    void onReply(const ProcessMessage& request, const ProcessMessage& reply);
    void onNotify(const ProcessMessage& message);

    // Files of at most this many bytes are dropped instead of indexed.
    static constexpr qint64 kSmallestRecord = 1024;

private:
    CPreviewHandle();
    ~CPreviewHandle();

    void onDeviceConnection(const ProcessMessage& m);
    void onVideoOpened(const ProcessMessage& m);
    void onRecordClosed(const ProcessMessage& m);
    // Tells the program that a live channel's sound was switched, and whether it could open.
    void onSoundSwitched(const ProcessMessage& m);
    // Indexes a closed record file, or deletes it when it is too small to hold a picture.
    static void keepClosedRecord(const ProcessMessage& m, const OVK_DeviceInfo& device);
    void announceDeviceGone(int deviceId);
    // The path to capture into: the caller's, or a new name in the capture folder; empty when
    // neither is usable.
    static QByteArray capturePath(const char* path);

    CMonitorProcess* m_tour;
};
