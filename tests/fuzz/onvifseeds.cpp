/*
 * Collects seeds by running a simulated ONVIF device in this process and keeping what it answers.
 * The SOAP part is a chain: service addresses, a profile token and a subscription address are
 * parsed out of earlier answers and used in later requests. The discovery part sends probes over
 * UDP and keeps the raw datagrams. Both start their own simulator, return an empty list if it does
 * not start, and stop it after the last answer.
 */
#include "onvifseeds.h"

#include "onvifdevicesim.h"
#include "onvifnamespaces.h"
#include "onvifparser.h"
#include "onvifsession.h"
#include "seedexchange.h"
#include "wsdiscoveryclient.h"
#include "wsusernametoken.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace onvifseeds {

namespace {

// One SOAP request to devsim with a UsernameToken; the answer's body as it came.
std::string post(const QString& url, const QString& body, bool secure = true)
{
    // The token is made anew for each request with the current time, which is part of what it
    // proves. Without it the SOAP header stays empty.
    const QString header =
        secure ? onvif::WsUsernameToken::header(QStringLiteral("admin"), QStringLiteral("admin"),
                                                QDateTime::currentDateTimeUtc())
               : QString();
    // All nine values go in with one call, which replaces the markers in a single pass, so a
    // percent sign inside the header or body is not taken for another marker.
    const QByteArray request =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                       "<s:Envelope xmlns:s=\"%1\" xmlns:tt=\"%2\" xmlns:tds=\"%3\" "
                       "xmlns:trt=\"%4\" xmlns:tptz=\"%5\" xmlns:tev=\"%6\" xmlns:wsnt=\"%7\">"
                       "<s:Header>%8</s:Header><s:Body>%9</s:Body></s:Envelope>")
            .arg(onvif::ns::kSoapEnv, onvif::ns::kSchema, onvif::ns::kDevice, onvif::ns::kMedia,
                 onvif::ns::kPtz, onvif::ns::kEvents, onvif::ns::kNotification, header, body)
            .toUtf8();
    // The HTTP status is dropped, so a fault's body becomes a seed like any other. A failed
    // exchange yields whatever had arrived, possibly nothing.
    return seedexchange::exchange(url.toUtf8(), "application/soap+xml; charset=utf-8", &request)
        .body;
}

// Lets soapAnswers read the answer it has just stored, to find what the next request needs.
onvif::SoapEnvelope parsed(const std::string& answer)
{
    onvif::SoapEnvelope e;
    onvif::OnvifParser::envelope(QByteArray::fromStdString(answer), e);
    return e;
}

} // namespace

// The order of the requests matters: parsing works on the last answer stored, so a request put
// between a post and its parse would feed the parser the wrong one.
std::vector<std::string> soapAnswers()
{
    seedexchange::ensureApplication();
    devsim::OnvifSimConfig config;
    config.videoSources = 2;
    devsim::OnvifDeviceSim sim(config);
    if (!sim.start())
        return {};
    const QString device =
        QStringLiteral("http://127.0.0.1:%1/onvif/device_service").arg(sim.httpPort());
    std::vector<std::string> out;
    out.push_back(post(device, QStringLiteral("<tds:GetSystemDateAndTime/>"), false));
    out.push_back(post(device, QStringLiteral("<tds:GetCapabilities><tds:Category>All"
                                              "</tds:Category></tds:GetCapabilities>")));
    // The last answer here is the one to GetCapabilities, which names the media, PTZ and event
    // services.
    onvif::ServiceAddresses addresses;
    onvif::OnvifParser::capabilities(parsed(out.back()), addresses);
    // Addresses go where the layer sends its requests: to the login's host.
    const onvif::OnvifSession login(QStringLiteral("127.0.0.1"), sim.httpPort(),
                                    QStringLiteral("admin"), QStringLiteral("admin"));
    struct
    {
        QString media, ptz, events;
    } services{login.rebase(addresses.media, {}).toString(),
               login.rebase(addresses.ptz, {}).toString(),
               login.rebase(addresses.events, {}).toString()};
    out.push_back(post(device, QStringLiteral("<tds:GetServices><tds:IncludeCapability>false"
                                              "</tds:IncludeCapability></tds:GetServices>")));
    out.push_back(post(device, QStringLiteral("<tds:GetDeviceInformation/>")));
    out.push_back(post(services.media, QStringLiteral("<trt:GetVideoSources/>")));
    out.push_back(post(services.media, QStringLiteral("<trt:GetProfiles/>")));
    std::vector<onvif::MediaProfile> profiles;
    onvif::OnvifParser::profiles(parsed(out.back()), profiles);
    QString profile;
    // Keeps the token of the first H264 profile, as later ones find it no longer empty. With no
    // such profile the requests below go out with an empty token.
    for (const onvif::MediaProfile& p : profiles)
        if (profile.isEmpty() && p.encoding == QLatin1String("H264"))
            profile = p.token;
    out.push_back(post(services.media,
                       QStringLiteral("<trt:GetStreamUri><trt:StreamSetup><tt:Stream>RTP-Unicast"
                                      "</tt:Stream><tt:Transport><tt:Protocol>RTSP</tt:Protocol>"
                                      "</tt:Transport></trt:StreamSetup><trt:ProfileToken>%1"
                                      "</trt:ProfileToken></trt:GetStreamUri>")
                           .arg(profile)));
    // A preset is set before the list is asked for, so that the list has something to show.
    out.push_back(post(services.ptz, QStringLiteral("<tptz:SetPreset><tptz:ProfileToken>%1"
                                                    "</tptz:ProfileToken><tptz:PresetName>3"
                                                    "</tptz:PresetName></tptz:SetPreset>")
                                         .arg(profile)));
    out.push_back(post(services.ptz, QStringLiteral("<tptz:GetPresets><tptz:ProfileToken>%1"
                                                    "</tptz:ProfileToken></tptz:GetPresets>")
                                         .arg(profile)));
    out.push_back(post(services.events, QStringLiteral("<tev:CreatePullPointSubscription>"
                                                       "<tev:InitialTerminationTime>PT60S"
                                                       "</tev:InitialTerminationTime>"
                                                       "</tev:CreatePullPointSubscription>")));
    // The subscription's address is known only from this answer, and the pull must go there rather
    // than to the event service.
    onvif::PullPointSubscription subscription;
    onvif::OnvifParser::pullPoint(parsed(out.back()), subscription);
    // The short timeout keeps the device from holding the request open while it waits for events.
    out.push_back(post(login.rebase(subscription.address, {}).toString(),
                       QStringLiteral("<tev:PullMessages><tev:Timeout>PT0.01S</tev:Timeout>"
                                      "<tev:MessageLimit>32</tev:MessageLimit>"
                                      "</tev:PullMessages>")));
    // The same request as before, now without a token, to get the answer given to a caller who has
    // not logged in.
    out.push_back(post(device, QStringLiteral("<tds:GetDeviceInformation/>"), false));
    out.push_back(post(device, QStringLiteral("<tds:GetZeroConfiguration/>")));
    sim.stop();
    return out;
}

std::vector<std::string> probeMatches()
{
    seedexchange::ensureApplication();
    devsim::OnvifSimConfig config;
    config.rtsp = false;
    devsim::OnvifDeviceSim sim(config);
    if (!sim.start())
        return {};
    std::vector<std::string> out;
    // Never bound explicitly: the first send gives the socket a local port, and the matches come
    // back to it.
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(sim.discoveryPort());
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (const QString& types :
         {QStringLiteral("dn:NetworkVideoTransmitter"), QStringLiteral("tds:Device")}) {
        const QByteArray probe = onvif::WsDiscoveryClient::probeMessage(kProbeId, types).toUtf8();
        sendto(fd, probe.constData(), static_cast<size_t>(probe.size()), 0,
               reinterpret_cast<const sockaddr*>(&to), sizeof to);
        pollfd p{fd, POLLIN, 0};
        // Zero is a timeout after five seconds and a negative value an error; either skips this
        // type, so the result holds at most two datagrams.
        if (poll(&p, 1, 5000) <= 0)
            continue;
        // Larger than any UDP payload over IPv4, so no datagram is cut short.
        std::string datagram(65536, '\0');
        const ssize_t n = recv(fd, datagram.data(), datagram.size(), 0);
        // Only the bytes received are kept, not the zeros behind them.
        if (n > 0)
            out.push_back(datagram.substr(0, static_cast<size_t>(n)));
    }
    ::close(fd);
    sim.stop();
    return out;
}

} // namespace onvifseeds
