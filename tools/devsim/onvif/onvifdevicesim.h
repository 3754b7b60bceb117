// devsim's ONVIF face: an ONVIF device on loopback that tests start in-process on ports the
// system picks. SOAP device, media, PTZ and event services with WS-Security and HTTP digest
// authentication, WS-Discovery answers, and H.264 over RTSP. It records what clients ask of it.
#pragma once

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <memory>
#include <mutex>
#include <vector>

class QThread;

namespace devsim {

class OnvifSoapService;
class OnvifDiscoveryResponder;
class OnvifRtspServer;

enum class OnvifAuth
{
    Either,         // a valid UsernameToken or HTTP digest
    WsSecurityOnly, // bad or missing tokens get a NotAuthorized fault
    HttpDigestOnly, // everything but the clock read needs HTTP digest
};

struct OnvifSimConfig
{
    QString user = QStringLiteral("admin");
    QString password = QStringLiteral("admin");
    OnvifAuth auth = OnvifAuth::Either;
    int videoSources = 1;
    qint64 clockOffsetMs = 0; // the device's clock ahead of ours
    QString serial = QStringLiteral("SIM-0001");
    QString manufacturer = QStringLiteral("Devsim");
    QString model = QStringLiteral("Onvif-1");
    QString firmware = QStringLiteral("1.0.0");
    QString name = QStringLiteral("devsim");
    QString endpoint =
        QStringLiteral("urn:uuid:") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    int inputConnectors = 4;
    int relayOutputs = 2;
    bool answersCapabilities = true; // false: only GetServices, like newer devices
    bool rtsp = true;                // start the RTSP server
    bool openClock = true;           // false: the clock read needs a login too
    // Host named in service and stream addresses, empty for the address a request came in on;
    // another one plays a device behind address translation, which knows only its inside address.
    QString advertisedHost = {};
    // Names of the presets the device already holds (its own or other clients'), in list order.
    std::vector<QString> presets = {};
    quint16 httpPort = 0; // of the SOAP services, 0 for any free one
};

struct OnvifPreset
{
    QString token, name;
};

struct OnvifPtzCall
{
    QString action;  // ContinuousMove, Stop, GotoPreset, SetPreset, RemovePreset; FocusMove,
                     // FocusStop of the imaging service
    QString profile; // the video source for focus
    double pan = 0, tilt = 0, zoom = 0, focus = 0;
    QString presetToken, presetName;
};

// What the device saw and how it stands; shared between its threads and the test.
struct OnvifSimState
{
    mutable std::mutex mutex;
    OnvifSimConfig config;
    qint64 clockOffsetMs = 0;
    QString timeZone = QStringLiteral("UTC0");
    std::vector<OnvifPtzCall> ptz;
    std::vector<OnvifPreset> presets; // in the order GetPresets lists them
    int nextPreset = 1;
    int reboots = 0;
    int clockReads = 0;
    int syncPoints = 0;
    int authFailures = 0;
    int subscriptionsMade = 0;
    int activeSubscriptions = 0;
    int pulls = 0;
    int renews = 0;
    int unsubscribes = 0;
    int probesAnswered = 0;
    std::vector<QString> addressesGiven; // service, pull-point and stream addresses, as given
    bool answering = true;
    bool silent = false; // requests read and never answered, connections left open
};

class OnvifDeviceSim
{
public:
    explicit OnvifDeviceSim(OnvifSimConfig config = {});
    ~OnvifDeviceSim();
    OnvifDeviceSim(const OnvifDeviceSim&) = delete;
    OnvifDeviceSim& operator=(const OnvifDeviceSim&) = delete;

    bool start();
    void stop();

    quint16 httpPort() const { return m_httpPort; }
    quint16 discoveryPort() const { return m_discoveryPort; }
    int rtspPort() const;

    // False makes every SOAP request fail with 503 (a device gone away).
    void setAnswering(bool answering);
    // False keeps every RTSP connection open but sends nothing on it (a device that hangs).
    void setStreaming(bool streaming);
    // True makes the camera hang as a device held by SIGSTOP: its SOAP requests wait unanswered
    // and its streams send nothing, every connection staying open; false lets it go on.
    void setSilent(bool silent);

    std::vector<OnvifPtzCall> ptzCalls() const;
    std::vector<OnvifPreset> presets() const;
    int reboots() const;
    int clockReads() const;
    int syncPoints() const;
    int authFailures() const;
    int subscriptionsMade() const;
    int activeSubscriptions() const;
    int pulls() const;
    int renews() const;
    int unsubscribes() const;
    int probesAnswered() const;
    std::vector<QString> addressesGiven() const;
    QDateTime deviceUtc() const;
    QString timeZone() const;

private:
    template <typename T> T read(T OnvifSimState::*field) const
    {
        std::lock_guard lock(m_state->mutex);
        return (*m_state).*field;
    }

    std::shared_ptr<OnvifSimState> m_state;
    std::unique_ptr<QThread> m_thread;
    OnvifSoapService* m_soap = nullptr;
    OnvifDiscoveryResponder* m_discovery = nullptr;
    std::unique_ptr<OnvifRtspServer> m_rtsp;
    quint16 m_httpPort = 0;
    quint16 m_discoveryPort = 0;
};

} // namespace devsim
