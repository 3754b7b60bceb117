// The connector for Dahua recorders and cameras (vendor 3), over the Dahua device layer. Device
// record files travel through the rest of the library under names this connector makes up from
// the file records and reads back for a download.
#pragma once

#include "isocketinterface.h"

#include <QMutex>

struct DHN_FileRecord;

class CDHConnect : public ISocketInterFace
{
public:
    // Created on first use and kept until the process ends (tests may release it).
    static CDHConnect* instance();
    static void releaseInstance();
    // Ends every login and stream of the layer and joins its threads, keeping the connector and
    // the layer ready for the library's next start.
    static void stopThreadsIfCreated();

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
    bool searchLanDevicesByCallback(OVK_LanDeviceInfo* out, int capacity, int* count,
                                    int timeoutMs) override;
    int syncTime(int loginHandle) override;
    int modifyNetWithoutLogin(NetChangeRequest* request) override;
    bool setAlarmListen(int loginHandle, bool on) override;
    int findDeviceLog(int loginHandle, const void* query, void* result, int, int) override;
    int reboot(int loginHandle) override;
    int setCallback(int kind, AnyCallback callback, void* user) override;

    // The name a searched file travels under (at most 107 characters and its terminator).
    static void fileName(const DHN_FileRecord& file, char out[108]);
    // Rebuilds a file record from such a name and a size; false when the name is not one. A
    // name whose end time of day lies before its begin ends on the next day.
    static bool parseFileName(const char* name, int sizeKb, DHN_FileRecord* out);
    // Fills one LAN entry from a 156-byte answer; false (entry untouched) when the answer's
    // address text is too short to be one.
    static bool fillLanEntry(const uint8_t* answer, OVK_LanDeviceInfo* entry);

private:
    CDHConnect();
    ~CDHConnect() override;

    void initSdk();

    static void onDisconnect(int32_t loginHandle, const char* address, int32_t port, void* user);

    QMutex m_streamMutex;           // serialises startRealPlay
    mutable QMutex m_callbackMutex; // guards the stored callbacks against the layer's threads
    AlarmCallback m_alarmCallback = nullptr;
    void* m_alarmUser = nullptr;
    DisconnectCallback m_disconnectCallback = nullptr;
    void* m_disconnectUser = nullptr;
};
