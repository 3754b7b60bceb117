// The connector for the maker's own recorders and cameras (vendor 0), over the native device
// layer. The only connector whose alarms reach the application.
#pragma once

#include "cmythread.h"
#include "isocketinterface.h"

#include <QMutex>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class CRQConnect : public ISocketInterFace
{
public:
    // Created on first use; the library frees it at shutdown.
    static CRQConnect* instance();
    static void releaseInstance();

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
    bool hasPlaybackSpeeds() const override { return true; }
    bool searchLanDevices(OVK_LanDeviceInfo* out, int capacity, int* count, int timeoutMs) override;
    bool searchLanDevicesByCallback(OVK_LanDeviceInfo* out, int capacity, int* count,
                                    int timeoutMs) override;
    int syncTime(int loginHandle) override;
    int modifyNetWithoutLogin(NetChangeRequest* request) override;
    bool setAlarmListen(int loginHandle, bool on) override;
    int findDeviceLog(int loginHandle, const void* query, void* result, int, int) override;
    int reboot(int loginHandle) override;
    int setCallback(int kind, AnyCallback callback, void* user) override;

    // Fills a LAN entry from one 240-byte answer of the layer, with the derived serial when
    // the answer has none.
    static void fillLanEntry(const uint8_t* answer, OVK_LanDeviceInfo* entry);
    // md5Hex mode 0 of (the MAC's hexadecimal number + 5) written as twelve digits.
    static void deriveSerial(const char* mac, char* out);
    // The alarm kind of a device event number.
    static int alarmKind(int event);
    // The record type a device file name tells: "[R]" 3, "[M]" 2, "[H]" 4, "[A]" 1, else 3.
    static int recordTypeOfName(const char* name);

    static constexpr int kSearchWorkers = 64;

    // Waits at most timeoutMs until no record search runs or waits for a worker; true when
    // none does (tests).
    bool waitSearchesDone(int timeoutMs);

private:
    CRQConnect();
    ~CRQConnect() override;

    struct SearchJob
    {
        RecordSearchQuery query;
        RecordSearchCallback callback = nullptr;
        void* user = nullptr;
    };
    struct SearchWorker
    {
        CRQConnect* owner = nullptr;
        CMyThread thread;
        bool busy = false; // guarded by the search mutex
    };

    void initSdk();
    void onAlarmMessage(int loginHandle, const uint8_t* message, int length);
    void makeSearchRing();
    // No search starts or goes on after this.
    void stopSearches();
    // A worker's task: runs queued searches until the queue is empty.
    static void recordSearchTask(void* worker);
    void runSearch(const SearchJob& job);

    static void onDisconnect(int32_t loginHandle, const char* address, int32_t port, void* user);
    static int32_t onMessage(int32_t loginHandle, const char* message, int32_t length, void* user);
    static void onSubConnect(int32_t loginHandle, int32_t stream, int32_t state, void* user);
    static void onRealData(int32_t handle, int32_t dataType, const uint8_t* data, int32_t length,
                           void* user);
    static void onLanAnswer(const uint8_t* answer, void* user);
    static void onTalkData(int32_t talk, const uint8_t* data, int32_t length, int32_t dataType,
                           void* user);

    // The caller's audio callback of one talk.
    struct TalkTarget
    {
        DeviceAudioCallback callback;
        void* user;
    };

    QMutex m_logoutMutex;
    mutable QMutex m_callbackMutex; // guards the stored callbacks against the vendor threads
    AlarmCallback m_alarmCallback = nullptr;
    void* m_alarmUser = nullptr;
    DisconnectCallback m_disconnectCallback = nullptr;
    void* m_disconnectUser = nullptr;
    // The record-search ring: a search waits in the queue until a worker of the ring is free.
    std::mutex m_searchMutex;
    std::deque<SearchJob> m_searchQueue;
    std::condition_variable m_searchIdle;
    std::vector<std::unique_ptr<SearchWorker>> m_searchRing;
    int m_ringIndex = 0;
    std::atomic<bool> m_searchStopping{false};
    QMutex m_lanMutex;
    OVK_LanDeviceInfo* m_lanOut = nullptr;
    int m_lanCapacity = 0;
    int m_lanFilled = 0;
    QMutex m_talkMutex;
    std::map<int, TalkTarget*> m_talks; // talk handle to its target, owned
};
