// The layer's state behind its C calls: logins, live streams and event listeners by handle, the
// disconnect callback and the keep-alive thread that notices lost devices, at once for a device
// whose stream broke or whose event pull went unanswered.
#pragma once

#include "onvifclient.h"
#include "onvifsession.h"
#include "pullpointlistener.h"
#include "rtspreader.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace onvif {

class OnvifLibrary
{
public:
    static OnvifLibrary& instance();
    // A process may end without cleanup; its threads are stopped and joined here then.
    ~OnvifLibrary();

    int init();
    void cleanup();
    bool initialised() const { return m_running; }
    void settingsChanged();
    int setDisconnectCallback(ONVIF_DisconnectCallback callback, void* user);

    int login(const char* address, int port, const char* user, const char* password, int* error);
    int logout(int login);
    int getConfig(int login, int command, void* buffer, int size, int* returned, bool fresh);
    int realPlay(int login, const ONVIF_ClientInfo& client, ONVIF_FrameCallback callback,
                 void* user);
    int stopRealPlay(int stream);
    int channelRequest(int login, int channel, int stream);
    int ptz(int login, int channel, const ONVIF_PtzParam& param, bool stop);
    int search(ONVIF_LanAnswer* answers, int capacity, int* found, int timeoutMs);
    int deviceControl(int login, int command, const void* record, int size);
    int startAlarmListen(int login);
    int stopAlarmListen(int login);

private:
    struct Login
    {
        std::shared_ptr<OnvifSession> session;
        std::unique_ptr<PullPointListener> listener;
        int misses = 0;
        bool reported = false;
    };
    struct Stream
    {
        int login = 0;
        std::unique_ptr<RtspReader> reader;
    };
    // What made a login suspect before its next period.
    enum class Sign
    {
        Unanswered, // a stream or event pull lost its connection or got no answer: check now
        Stalled,    // a stream's connection stays open with nothing on it: lost without a check
    };

    std::shared_ptr<OnvifSession> session(int login);
    void streamBroke(int login, RtspReader::Break how);
    void pullFailed(int login, int error);
    void suspect(int login, Sign sign);
    void keepAlive();
    void stopStreams(std::vector<std::unique_ptr<RtspReader>> readers);

    std::atomic<bool> m_running{false};
    std::mutex m_mutex; // guards what follows
    std::condition_variable m_wake;
    std::map<int, Login> m_logins;
    std::map<int, Stream> m_streams;
    std::vector<std::unique_ptr<RtspReader>> m_stoppedFromInside; // joined at cleanup
    std::map<int, Sign> m_suspects; // logins to check before the next period
    int m_settingsGeneration = 0;
    int m_nextLogin = 1;
    int m_nextStream = 1;
    ONVIF_DisconnectCallback m_disconnect = nullptr;
    void* m_disconnectUser = nullptr;
    std::thread m_keepAlive;
    std::mutex m_lifecycle; // serialises init and cleanup
};

} // namespace onvif
