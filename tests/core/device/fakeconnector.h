// A connector that stands in for a device layer: logins fail with a chosen result and network
// changes are recorded.
#pragma once

#include "isocketinterface.h"

#include <atomic>
#include <mutex>
#include <vector>

// Answers the connector interface without any network. A login reports whatever result the test
// has set, and network changes are stored for the test to read back, while logout and alarm
// listening simply succeed. The remaining requests are refused with 0 or false and leave their
// output arguments untouched. The settings are atomic and the stored changes sit behind a mutex,
// so a test can adjust and inspect them while other threads call in.
class FakeConnector : public ISocketInterFace
{
public:
    // Serves as both status and return value: 7 gives status 7 and returns 7, while -3 gives
    // status -3 and returns 0.
    std::atomic<int> loginResult{OVK_ERR_TIMEOUT};
    std::atomic<int> logins{0};
    std::atomic<int> netChangeResult{1};

    // Returns a copy made under the lock, so the caller can walk it while further changes are
    // recorded.
    std::vector<NetChangeRequest> netChanges()
    {
        std::lock_guard lock(m_mutex);
        return m_netChanges;
    }

    int login(OVK_DeviceInfo, OVK_DeviceInfo* out) override
    {
        // Counted before the result is chosen, so failed attempts are included.
        ++logins;
        out->loginStatus = loginResult;
        return loginResult > 0 ? loginResult.load() : 0;
    }
    int modifyNetWithoutLogin(NetChangeRequest* request) override
    {
        std::lock_guard lock(m_mutex);
        // Stores the request by value, so the record does not depend on the caller's pointer
        // afterwards. The change is kept even when the configured result means failure.
        m_netChanges.push_back(*request);
        return netChangeResult;
    }
    // The callback is dropped, so this class never reports an event through it.
    int setCallback(int, AnyCallback, void*) override { return 0; }
    bool logout(int) override { return true; }
    bool setAlarmListen(int, bool) override { return true; }

    int startRealPlay(int, int, int, intptr_t, StreamDataCallback, void*) override { return 0; }
    bool stopRealPlay(int, int, int) override { return false; }
    int getDevConfig(int, int, int, int, void*, int, int*) override { return 0; }
    int setDevConfig(int, int, int, int, const void*, int) override { return 0; }
    bool reserved7(int, int, int, int, int, int, int) override { return false; }
    int channelRequest(int, int, int) override { return 0; }
    bool ptzControl(int, int, int, PtzParams, char*, int, int) override { return false; }
    int startTalk(int, int, DeviceAudioCallback, void*) override { return 0; }
    bool stopTalk(int, int) override { return false; }
    int sendTalkData(int, const uint8_t*, int) override { return 0; }
    int findRecordFiles(RecordSearchQuery, RecordSearchCallback, void*) override { return 0; }
    int playBackByFile(int, int, PlaybackFileInfo*, PositionCallback, StreamDataCallback,
                       void*) override
    {
        return 0;
    }
    int downloadByFile(int, int, PlaybackFileInfo*, const char*, PositionCallback, void*) override
    {
        return 0;
    }
    int playBackByTime(int, int, int, int, PositionCallback, StreamDataCallback, void*,
                       int) override
    {
        return 0;
    }
    bool pausePlayBack(int, int, int, bool) override { return false; }
    bool stopPlayBack(int, int, int) override { return false; }
    bool stopDownload(int, int, int) override { return false; }
    bool seekPlayBack(int, int, int, int, int) override { return false; }
    bool fastPlayBack(int, int, int) override { return false; }
    bool slowPlayBack(int, int, int) override { return false; }
    // Leaves the count unwritten; a subclass that is to find devices overrides this.
    bool searchLanDevices(OVK_LanDeviceInfo*, int, int*, int) override { return false; }
    int syncTime(int) override { return 0; }
    int findDeviceLog(int, const void*, void*, int, int) override { return 0; }
    int reboot(int) override { return 0; }

private:
    std::mutex m_mutex;
    std::vector<NetChangeRequest> m_netChanges;
};
