/*
 * Runs one simulated camera: an RTSP server with its own thread, and the SOAP and discovery
 * services together on a second one. start() brings them up in order of need, since the SOAP
 * service is given the RTSP port and the discovery service the HTTP port. The services and this
 * class share one OnvifSimState, whose mutex guards the switches set here and the records read
 * back.
 */
#include "onvifdevicesim.h"

#include "onvifdiscoveryresponder.h"
#include "onvifrtspserver.h"
#include "onvifsoapservice.h"

#include <QThread>
#include <future>

namespace devsim {

namespace {

// Calls listen on the thread the service lives in and returns its port. The port comes back
// through a future, a handover the thread checker sees: a blocking queued call hands it back
// through Qt's own futex, and the checker then takes the later stop for a race.
template <typename Listen> quint16 listenOnItsThread(QObject* on, Listen listen)
{
    // The lambda refers to this local promise, so the function must not return before the value is
    // set; get() ensures that. The thread's event loop has to run, or get() waits for ever.
    std::promise<quint16> port;
    std::future<quint16> answer = port.get_future();
    QMetaObject::invokeMethod(on, [&port, listen] { port.set_value(listen()); });
    return answer.get();
}

} // namespace

OnvifDeviceSim::OnvifDeviceSim(OnvifSimConfig config) : m_state(std::make_shared<OnvifSimState>())
{
    m_state->config = std::move(config);
    m_state->clockOffsetMs = m_state->config.clockOffsetMs;
    // Tokens count up from p1: two configured names become p1 and p2, and nextPreset is left at 3.
    for (const QString& name : m_state->config.presets)
        m_state->presets.push_back({QStringLiteral("p%1").arg(m_state->nextPreset++), name});
}

OnvifDeviceSim::~OnvifDeviceSim()
{
    stop();
}

bool OnvifDeviceSim::start()
{
    if (m_thread)
        return true;
    const OnvifSimConfig& c = m_state->config;
    int rtspPort = 0;
    if (c.rtsp) {
        m_rtsp = std::make_unique<OnvifRtspServer>();
        if (!m_rtsp->start(c.videoSources, c.user, c.password))
            return false;
        rtspPort = m_rtsp->port();
    }
    m_thread = std::make_unique<QThread>();
    m_thread->start();
    m_soap = new OnvifSoapService(m_state, rtspPort);
    m_discovery = new OnvifDiscoveryResponder(m_state);
    // Moved before listen is called, so that what listen creates, such as the discovery socket,
    // belongs to the thread that serves it.
    m_soap->moveToThread(m_thread.get());
    m_discovery->moveToThread(m_thread.get());
    // The thread sees the services only through what the calls carry, never through this.
    m_httpPort = listenOnItsThread(m_soap, [soap = m_soap] { return soap->listen(); });
    // Port 0 from either service means it could not listen, and start() then takes everything down
    // again. The HTTP port must be known by now because probe answers carry it.
    m_discoveryPort = listenOnItsThread(m_discovery, [discovery = m_discovery, http = m_httpPort] {
        return discovery->listen(http);
    });
    if (m_httpPort == 0 || m_discoveryPort == 0) {
        stop();
        return false;
    }
    return true;
}

// Can be called again or before start(): each part is skipped when it is not there.
void OnvifDeviceSim::stop()
{
    if (m_thread) {
        // The service objects belong to the thread: they go when it finishes.
        m_soap->deleteLater();
        m_discovery->deleteLater();
        m_soap = nullptr;
        m_discovery = nullptr;
        // The deletions are posted before the quit and the wait, so both services are gone before
        // the QThread object is destroyed.
        m_thread->quit();
        m_thread->wait();
        m_thread.reset();
    }
    if (m_rtsp)
        m_rtsp->stop();
    m_rtsp.reset();
    m_httpPort = 0;
    m_discoveryPort = 0;
}

int OnvifDeviceSim::rtspPort() const
{
    return m_rtsp ? m_rtsp->port() : 0;
}

void OnvifDeviceSim::setAnswering(bool answering)
{
    std::lock_guard lock(m_state->mutex);
    m_state->answering = answering;
}

void OnvifDeviceSim::setStreaming(bool streaming)
{
    if (m_rtsp)
        m_rtsp->setStreaming(streaming);
}

void OnvifDeviceSim::setSilent(bool silent)
{
    {
        std::lock_guard lock(m_state->mutex);
        m_state->silent = silent;
    }
    // The streams are switched after the lock is released, as they depend on the RTSP server and
    // not on the shared state.
    setStreaming(!silent);
}

// This getter and those below return a copy taken under the state's mutex, so a returned list does
// not change as more requests arrive.
std::vector<OnvifPtzCall> OnvifDeviceSim::ptzCalls() const
{
    return read(&OnvifSimState::ptz);
}
std::vector<OnvifPreset> OnvifDeviceSim::presets() const
{
    return read(&OnvifSimState::presets);
}
int OnvifDeviceSim::reboots() const
{
    return read(&OnvifSimState::reboots);
}
int OnvifDeviceSim::clockReads() const
{
    return read(&OnvifSimState::clockReads);
}
int OnvifDeviceSim::syncPoints() const
{
    return read(&OnvifSimState::syncPoints);
}
int OnvifDeviceSim::authFailures() const
{
    return read(&OnvifSimState::authFailures);
}
int OnvifDeviceSim::subscriptionsMade() const
{
    return read(&OnvifSimState::subscriptionsMade);
}
int OnvifDeviceSim::activeSubscriptions() const
{
    return read(&OnvifSimState::activeSubscriptions);
}
int OnvifDeviceSim::pulls() const
{
    return read(&OnvifSimState::pulls);
}
int OnvifDeviceSim::renews() const
{
    return read(&OnvifSimState::renews);
}
int OnvifDeviceSim::unsubscribes() const
{
    return read(&OnvifSimState::unsubscribes);
}
int OnvifDeviceSim::probesAnswered() const
{
    return read(&OnvifSimState::probesAnswered);
}
std::vector<QString> OnvifDeviceSim::addressesGiven() const
{
    return read(&OnvifSimState::addressesGiven);
}
QString OnvifDeviceSim::timeZone() const
{
    return read(&OnvifSimState::timeZone);
}

// The device's clock is kept as a distance from ours: an offset of 60000 gives a time one minute
// ahead.
QDateTime OnvifDeviceSim::deviceUtc() const
{
    return QDateTime::currentDateTimeUtc().addMSecs(read(&OnvifSimState::clockOffsetMs));
}

} // namespace devsim
