// The front of the device configuration exports: posts the asynchronous requests to the
// configuration module, does the LAN search, the raw configuration calls and the address change
// without login itself, and turns the module's results into the program's type-4 events.
#pragma once

#include "ovkclient.h"
#include "processmessage.h"

#include <QObject>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

struct NetChangeRequest;

class CConfigureHandle : public QObject
{
public:
    // Made on first use, kept until the process ends.
    static CConfigureHandle* instance();

    // Merges the LAN answers of every vendor that has a connector into the caller's array; *count
    // is its capacity, taken as at most 1000.
    void searchDevice(OVK_LanDeviceInfo* out, int* count, bool keepKnown, bool store,
                      int timeoutMs);
    // Raw configuration of the device at a position of the list: -1 null buffer, -2 no device,
    // 0 no connector, -3 not logged in, else the connector's result.
    int devGetConfig(int position, int command, void* buffer, int size);
    int devSetConfig(int position, int command, const void* buffer, int size);
    // Address change of a device a LAN search found, by its key.
    int modifyIpWithoutLogin(const char* key, const char* address, int port, const char* netmask,
                             const char* gateway, const char* user, const char* password);
    int modifyIpWithoutLogin(NetChangeRequest* request);

    // The asynchronous requests: each posts one request and returns at once.
    void getDeviceConfig(int deviceId, int channel, int code, void* buffer, int size, int extra);
    // The record is copied before the call returns; the device is written from the copy.
    void setDeviceConfig(int deviceId, int channel, int code, const void* buffer, int size);
    // The encode record (and the format) are copied before the call returns.
    void getEncodeBitRateValue(int deviceId, const ENCODE_CONFIG_INFO* record, int channel,
                               int stream);
    void getEncodeBitRateValueByFrameChanged(int deviceId, const ENCODE_CONFIG_INFO* record,
                                             int channel, const SDK_VIDEO_FORMAT* format,
                                             int stream);
    void searchWifiDevices(int deviceId, int channel, SDK_NetWifiDeviceAll* buffer);
    void getChannelName(int deviceId, SDK_ChannelNameConfigAll* buffer);
    void queryDeviceLogInfo(int deviceId, int channel, int logType, int64_t begin, int64_t end,
                            int direction);

    // Notifications 16-20 of the configuration module, on the event pump's thread.
    void onNotify(const ProcessMessage& message);

    // Copies the handle still holds for requests in flight (tests).
    size_t copiesInFlight();

private:
    CConfigureHandle() = default;

    // A caller's record copied for a request in flight, and the caller's own pointer.
    struct Copy
    {
        std::vector<uint8_t> bytes;
        intptr_t callerBuffer = 0;
    };
    // Keeps the copy under a new key (written into the request) and returns its bytes.
    uint8_t* keepCopy(ProcessMessage& request, const void* source, size_t size,
                      intptr_t callerBuffer);

    std::mutex m_copyMutex;
    std::map<intptr_t, Copy> m_copies;
    intptr_t m_nextCopy = 0;
};
