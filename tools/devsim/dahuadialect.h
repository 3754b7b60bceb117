// devsim's Dahua devices: serves the connections of the devices whose vendor is 3 over the Dahua
// dialect of the wire protocol (docs/wire-protocol-dahua.md) and answers that dialect's LAN
// searches. Live streams go out through devsim's shared streamer; record search, playback and
// download serve the recordings of devsim's record store.
#pragma once

#include "answerhold.h"
#include "devsim.h"

#include <netinet/in.h>

class DevSimFrames;
class RecordStore;
struct DevSimRecordFile;

class DahuaDialect
{
public:
    struct PtzCommand
    {
        int channel = 0;
        int command = 0;
        int param = 0;
        bool stop = false;
    };

    struct DeviceState
    {
        std::vector<int32_t> lastTime; // the six fields of the last time set, empty if none
        int timeSets = 0;
        int reboots = 0;
        int sessions = 0;
        int alarmListeners = 0;
        int liveStreams = 0;
        int64_t framesSent = 0;
        int keyFrameRequests = 0;
        std::vector<PtzCommand> ptz;       // every command the device took, in order
        std::vector<int> playTypes;        // the real-play type of every live stream opened
        std::vector<std::string> users;    // the user of every login, successful or not
        std::vector<std::string> controls; // "pause 1", "seek 5 -1" ... of every playback
        int transfers = 0;                 // playbacks and downloads opened
        int openTransfers = 0;             // of those, the ones being served now
    };

    // devices, streamer and records belong to the devsim and outlive the dialect.
    DahuaDialect(const std::vector<DevSimDevice>& devices, LiveStreamer& streamer,
                 RecordStore& records, std::shared_ptr<const TestClip> mainClip,
                 std::shared_ptr<const TestClip> subClip, std::function<int64_t()> clockMs,
                 AnswerHold& hold);
    ~DahuaDialect();
    DahuaDialect(const DahuaDialect&) = delete;
    DahuaDialect& operator=(const DahuaDialect&) = delete;

    // Takes over a connection accepted on the port of a Dahua device.
    void adopt(int fd, int device);
    // Answers a datagram of this dialect on devsim's search socket; false when it is not one.
    bool handleDatagram(int socket, const uint8_t* data, size_t size, const sockaddr_in& from);
    void raiseAlarm(int device, int channel, int event, int state);
    void dropConnections(int device);
    // The next request of the type (a login too) is answered with this error word.
    void failNext(int requestType, int32_t error);
    // The next answer to a request of the type goes out as edit leaves its payload (a device
    // that sends fields out of range); a login's answer is not edited.
    void editNext(int requestType, std::function<void(std::vector<uint8_t>& payload)> edit);
    // Ends every connection and joins the threads.
    void stop();

    DeviceState state(int device) const;

private:
    struct Session;
    struct Connection;

    void serve(Connection* c);
    bool handleLogin(Connection* c, uint32_t sequence, const uint8_t* payload);
    void handleStreamOpen(Connection* c, uint32_t sequence, const uint8_t* payload);
    void handleRequest(Connection* c, unsigned type, uint32_t sequence, const uint8_t* payload);
    // Fills a find answer (result word first); its payload size.
    size_t find(int device, const uint8_t* request, uint8_t* answer) const;
    // Serves a playback or download connection until it ends.
    void serveTransfer(Connection* c, unsigned type, uint32_t sequence, const uint8_t* payload);
    void sendDownload(Connection* c, const DevSimFrames& frames);
    void sendPlayback(Connection* c, const DevSimFrames& frames);
    // The device of an open request's session, when it is this connection's device; else -1.
    int sessionDevice(Connection* c, uint32_t session) const;
    void fillFileRecord(const DevSimRecordFile& f, int fileId, uint8_t* out) const;
    // Sends an answer whose payload begins with its result word, applying failNext.
    bool answer(Connection* c, unsigned requestType, uint32_t sequence, uint8_t* payload,
                size_t size);
    void fillLanAnswer(const DevSimDevice& d, uint8_t* out) const;
    int channelCount(int device) const;

    const std::vector<DevSimDevice>& m_devices;
    LiveStreamer& m_streamer;
    RecordStore& m_records;
    std::shared_ptr<const TestClip> m_mainClip;
    std::shared_ptr<const TestClip> m_subClip;
    std::function<int64_t()> m_clockMs;
    AnswerHold& m_hold;

    mutable std::mutex m_mutex;
    bool m_stopping = false;
    std::list<std::unique_ptr<Connection>> m_connections;
    std::map<uint32_t, std::shared_ptr<Session>> m_sessions;
    std::vector<DeviceState> m_states;
    std::map<int, int32_t> m_failNext;
    std::map<int, std::function<void(std::vector<uint8_t>&)>> m_editNext;
    uint32_t m_nextSession = 1;
    int32_t m_nextStream = 1;
};
