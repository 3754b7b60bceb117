// The connector for ONVIF cameras and recorders (vendor 1), over the ONVIF client layer: login,
// live streams, PTZ, LAN search, clock, reboot, alarm listening and the disconnect report.
#pragma once

#include "isocketinterface.h"
#include "onvifclient.h"

#include <QMutex>
#include <atomic>
#include <ctime>
#include <functional>
#include <map>
#include <memory>

class COnvifConnect : public ISocketInterFace
{
public:
    // The PC's local and UTC time of one instant.
    struct ClockReading
    {
        tm local{};
        tm utc{};
    };
    using Clock = std::function<ClockReading()>;

    // Created on first use; lives until the process ends (or releaseInstance).
    static COnvifConnect* instance();
    static void releaseInstance();
    // Stops the layer's threads when the library stops; the next login or search starts them
    // again.
    static void stopLayerThreads();

    int login(OVK_DeviceInfo device, OVK_DeviceInfo* out) override;
    bool logout(int loginHandle) override;
    int startRealPlay(int loginHandle, int channel, int stream, intptr_t window,
                      StreamDataCallback callback, void* user) override;
    bool stopRealPlay(int streamHandle, int loginHandle, int channel) override;
    int getDevConfig(int loginHandle, int deviceId, int command, int channel, void* buffer,
                     int size, int* returned) override;
    int setDevConfig(int loginHandle, int deviceId, int command, int channel, const void* buffer,
                     int size) override;
    bool reserved7(int, int, int, int, int, int, int) override;
    int channelRequest(int a, int b, int c) override;
    bool ptzControl(int loginHandle, int command, int channel, PtzParams params, char* text,
                    int textLength, int flag) override;
    int startTalk(int loginHandle, int ignored, DeviceAudioCallback callback, void* user) override;
    bool stopTalk(int talkHandle, int ignored) override;
    int sendTalkData(int talkHandle, const uint8_t* frame, int length) override;
    int findRecordFiles(RecordSearchQuery query, RecordSearchCallback callback,
                        void* user) override;
    int playBackByFile(int loginHandle, int channel, PlaybackFileInfo* info,
                       PositionCallback position, StreamDataCallback data, void* user) override;
    int downloadByFile(int loginHandle, int channel, PlaybackFileInfo* info, const char* savePath,
                       PositionCallback position, void* user) override;
    int playBackByTime(int loginHandle, int channel, int begin, int end, PositionCallback position,
                       StreamDataCallback data, void* user, int ignored) override;
    bool pausePlayBack(int handle, int, int, bool pause) override;
    bool stopPlayBack(int handle, int, int) override;
    bool stopDownload(int handle, int, int) override;
    bool seekPlayBack(int handle, int seconds, int byteOffset, int, int) override;
    bool fastPlayBack(int handle, int channel, int level) override;
    bool slowPlayBack(int handle, int channel, int level) override;
    bool searchLanDevices(OVK_LanDeviceInfo* out, int capacity, int* count, int timeoutMs) override;
    int syncTime(int loginHandle) override;
    int modifyNetWithoutLogin(NetChangeRequest* request) override;
    bool setAlarmListen(int loginHandle, bool on) override;
    int findDeviceLog(int loginHandle, const void* query, void* result, int, int) override;
    int reboot(int loginHandle) override;
    int setCallback(int kind, AnyCallback callback, void* user) override;

    // The layer's PTZ command for one of ours.
    static int ptzCommand(int command);
    // The data-type word handed on with a frame: the frame rate times 10000 for video, else 0.
    static int dataTypeWord(const ONVIF_FrameInfo* info);
    // The clock record for the device: UTC fields and the zone offset taken from the whole
    // local and UTC times, so a zone whose date differs from UTC's is still right.
    static ONVIF_TimeInfo timeRecord(const ClockReading& now);
    // Sums the analog and digital groups of one row of the channel table; false for a row the
    // table does not hold.
    static bool channelCounts(const ONVIF_ChannelTable& table, int row, int* analog, int* digital);
    // Fills a LAN entry from one discovery answer.
    static void fillLanEntry(const ONVIF_LanAnswer& answer, OVK_LanDeviceInfo* entry);
    // Replaces the PC clock read by the time setting; an empty function restores the system's.
    static void setClock(Clock clock);

private:
    // What a live stream's frames need before the stream handle is known.
    struct StreamSlot
    {
        COnvifConnect* connector = nullptr;
        StreamDataCallback callback = nullptr;
        void* user = nullptr;
        std::atomic<bool> registered{false}; // the handle is in the stream-handle map
    };

    COnvifConnect();
    ~COnvifConnect() override;

    void applyTiming();
    void forgetStreams();

    static int onDisconnect(int32_t loginHandle, int32_t reason, int32_t reserved, void* user);
    static int onRealData(int32_t streamHandle, const ONVIF_FrameInfo* info, const uint8_t* data,
                          int32_t length, void* user);

    QMutex m_streamMutex; // serialises startRealPlay
    QMutex m_slotMutex;   // guards m_slots
    std::map<int, std::unique_ptr<StreamSlot>> m_slots;
    QMutex m_callbackMutex; // guards the disconnect callback against the layer's thread
    DisconnectCallback m_disconnectCallback = nullptr;
    void* m_disconnectUser = nullptr;
};
