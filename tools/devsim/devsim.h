// The device emulator: plays one or more native devices on loopback (or any address) over the
// wire protocol of docs/wire-protocol.md, for tests (in-process, ports 0) and demos (the devsim
// program). It can be told to raise alarms and to misbehave.
#pragma once

#include "answerhold.h"
#include "talkservice.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class DahuaDialect;
class DevSimConfigStore;
class DevSimPtzLog;
class LiveStreamer;
class RecordStore;
class TestClip;

struct DevSimUser
{
    std::string name;
    std::string password;
    bool locked = false;
};

struct DevSimDevice
{
    static constexpr int kNative = 0;
    static constexpr int kDahua = 3;

    // The dialect the device speaks: kNative (docs/wire-protocol.md) or kDahua
    // (docs/wire-protocol-dahua.md, served by DahuaDialect).
    int vendor = kNative;
    std::string serial;
    int deviceType = 2;
    int analogChannels = 4;
    int digitalChannels = 0;
    int alarmInputs = 4;
    int alarmOutputs = 1;
    std::vector<DevSimUser> users{{"admin", "", false}};
    int port = 0; // TCP port of the device, 0 for any free one

    // What the device tells a LAN search.
    std::string hostName = "devsim";
    std::string mac = "00:11:22:33:44:55";
    std::string address = "192.168.1.10";
    std::string netmask = "255.255.255.0";
    std::string gateway = "192.168.1.1";
    int lanPort = 34567;
    // The ints of the LAN answer at 76, 84, 88, 92, 96, 100, 104 and its flag byte at 108.
    std::array<int32_t, 7> netParams{10, 80, 34568, 8443, 0, 34599, 1};
    uint8_t netFlag = 0;
    bool serialInSearch = true; // false: the answer's serial is empty
    // G.711 audio sent with the video of live streams: 16 A-law, 17 µ-law, 0 none.
    int audioCodec = 0;
};

struct DevSimConfig
{
    std::string listenAddress = "127.0.0.1";
    std::vector<DevSimDevice> devices;
    int relayPort = 0;  // TCP port for logins by serial (0 any free one)
    int searchPort = 0; // UDP port of the LAN search (0 any free one)
    int fps = 25;
    int mainWidth = 352, mainHeight = 288; // stream 0
    int subWidth = 176, subHeight = 144;   // stream 1
    std::function<int64_t()> clockMs;      // capture times; the system clock when empty
};

class DevSim
{
public:
    enum class Garbage
    {
        BadHeader, // the answer's header is not the protocol
        Truncated, // the answer stops in the middle, then the connection closes
    };

    struct DeviceState
    {
        std::vector<int32_t> lastTime; // the eight fields of the last time set, empty if none
        int timeSets = 0;
        int reboots = 0;
        int sessions = 0;
        int alarmListeners = 0;
        int liveStreams = 0;
        int64_t framesSent = 0;
        int keyFrameRequests = 0;
        DevSimDevice current; // with network changes applied
    };

    explicit DevSim(DevSimConfig config);
    ~DevSim();
    DevSim(const DevSim&) = delete;
    DevSim& operator=(const DevSim&) = delete;

    // Encodes the clips, opens every socket and starts serving; false with *error on failure.
    bool start(std::string* error = nullptr);
    void stop();

    int devicePort(int device) const;
    int relayPort() const { return m_relayPort; }
    int searchPort() const { return m_searchPort; }
    // The side that plays the Dahua devices; null until start().
    DahuaDialect* dahua() const { return m_dahua.get(); }

    // Sends an alarm record to every login of the device that listens for alarms (in the
    // device's dialect).
    void raiseAlarm(int device, int channel, int event, int state = 1);
    // The same with the alarm record's eight time fields as given, whatever they hold.
    void raiseAlarmAt(int device, int channel, int event, int state,
                      const std::array<int32_t, 8>& time);
    // Closes every connection of the device, as a cable pulled out.
    void dropConnections(int device);
    // Holds every answer of the device (either dialect) while on: its connections stay open and
    // the requests wait unanswered; off sends what waited.
    void holdAnswers(int device, bool on);

    // Faults, for every device: answers wait delayMs first (a delay changed meanwhile holds the
    // answers already waiting to their new length, so 0 lets them go); the next request of a
    // type is answered with an error word, or with garbage.
    void setAnswerDelay(int delayMs);
    void failNext(int requestType, int32_t error);
    void garbleNext(int requestType, Garbage kind);
    // Every later answer to a request of the type (payload, result word first) passes through
    // rewrite before it is sent, as a device that answers what it should not; null stops it.
    void rewriteAnswers(int requestType,
                        std::function<void(uint8_t* payload, size_t size)> rewrite);
    // The next frame of each live stream of the device is broken, then the stream ends.
    void corruptStreams(int device, Garbage kind);

    DeviceState state(int device) const;
    // The configuration records of every device, and their faults.
    DevSimConfigStore& configStore() { return *m_configStore; }

    // The devices' recordings (files, stalls), there from start() on.
    RecordStore& records() { return *m_records; }
    // Talk connections and what they carried; valid between start and stop.
    const TalkService& talk() const { return *m_talk; }

    // PTZ commands the devices took, and the device logs they serve.
    DevSimPtzLog& ptzLog() { return *m_ptzLog; }

private:
    struct Session;
    struct Connection;

    void acceptLoop();
    void serve(Connection* c);
    bool handleLogin(Connection* c, uint32_t sequence, const uint8_t* payload);
    void handleStreamOpen(Connection* c, uint32_t sequence, const uint8_t* payload);
    void handlePlaybackOpen(Connection* c, uint32_t sequence, const uint8_t* payload);
    void handleTalkOpen(Connection* c, uint32_t sequence, const uint8_t* payload);
    void handleRequest(Connection* c, unsigned type, uint32_t sequence, const uint8_t* payload);
    void handleDatagram();
    // Sends an answer, applying the faults asked for; an error word put in place of the result
    // is also written into payload. False when the connection is to end.
    bool answer(Connection* c, unsigned requestType, uint32_t sequence, uint8_t* payload,
                size_t size);
    bool waitDelay(int device);
    void fillLanAnswer(int device, uint8_t* out) const;
    int32_t applyNetChange(const uint8_t* config, int* device);
    int findDevice(const std::string& serial) const;
    int64_t nowMs() const;

    DevSimConfig m_config;
    std::vector<DevSimDevice> m_current;
    std::vector<int> m_listenFds;
    std::vector<int> m_ports;
    int m_relayFd = -1;
    int m_relayPort = 0;
    int m_searchFd = -1;
    int m_searchPort = 0;
    int m_wakePipe[2] = {-1, -1};
    std::shared_ptr<const TestClip> m_mainClip;
    std::shared_ptr<const TestClip> m_subClip;
    std::unique_ptr<LiveStreamer> m_streamer;
    std::unique_ptr<DevSimConfigStore> m_configStore;
    std::unique_ptr<RecordStore> m_records;
    std::unique_ptr<DahuaDialect> m_dahua;
    std::unique_ptr<TalkService> m_talk;
    std::unique_ptr<DevSimPtzLog> m_ptzLog;
    AnswerHold m_hold;

    mutable std::mutex m_mutex;
    std::condition_variable m_stopWake;
    bool m_stopping = false;
    std::thread m_acceptThread;
    std::list<std::unique_ptr<Connection>> m_connections;
    std::map<uint32_t, std::shared_ptr<Session>> m_sessions;
    std::vector<DeviceState> m_states;
    int m_delayMs = 0;
    std::map<int, int32_t> m_failNext;
    std::map<int, Garbage> m_garbleNext;
    std::map<int, std::function<void(uint8_t*, size_t)>> m_rewrites;
    uint32_t m_nextSession = 1;
    int32_t m_nextStream = 1;
};
