/*
 * Probes the local network for ONVIF devices and turns what comes back into fixed-size search
 * records. probe() sends two probe messages, both built by probeMessage(), from one UDP socket,
 * then passes each datagram it receives to take() until time or room runs out. The message ids it
 * sent go along with every datagram, because an answer is recognised by the probe it refers to.
 * lanAnswer() is a separate step that shares no state with the search and fills one record from
 * one match.
 */
#include "wsdiscoveryclient.h"

#include "fixedtext.h"
#include "onvifclient.h"
#include "onvifnamespaces.h"
#include "onvifsettings.h"

#include <QUrl>
#include <QUuid>
#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace onvif {

namespace {

QString scope(const QStringList& scopes, const QString& kind)
{
    const QString prefix = QStringLiteral("onvif://www.onvif.org/") + kind + u'/';
    for (const QString& s : scopes)
        if (s.startsWith(prefix, Qt::CaseInsensitive))
            return QUrl::fromPercentEncoding(s.mid(prefix.size()).toUtf8());
    return {};
}

} // namespace

void WsDiscoveryClient::lanAnswer(const ProbeMatch& m, ONVIF_LanAnswer& a)
{
    // Everything below fills fields only when the match supplies them, so the reset is what makes
    // the rest read as zero or empty instead of left over from an earlier record.
    a = ONVIF_LanAnswer{};
    // Endpoints are "urn:uuid:..." by the standard; many devices leave out the "urn:".
    for (const QLatin1String prefix : {QLatin1String("urn:uuid:"), QLatin1String("uuid:")})
        if (m.endpoint.startsWith(prefix, Qt::CaseInsensitive)) {
            // Dashes are dropped, so "urn:uuid:12ab-34cd" is stored as "12ab34cd". An endpoint
            // with neither prefix leaves the serial empty.
            fixedtext::write(a.serial, m.endpoint.mid(prefix.size()).remove(u'-'));
            break;
        }
    fixedtext::write(a.endpoint, m.endpoint);
    a.deviceType =
        m.types.contains(QStringLiteral("NetworkVideoTransmitter")) ? ONVIF_KIND_CAMERA : 0;
    a.metadataVersion = m.metadataVersion;
    fixedtext::write(a.hardware, scope(m.scopes, QStringLiteral("hardware")));
    fixedtext::write(a.hostName, scope(m.scopes, QStringLiteral("name")));
    fixedtext::write(a.location, scope(m.scopes, QStringLiteral("location")));
    // The first address the device gives that is plain IPv4 with a port one can connect to is
    // where it is reached.
    for (const QString& x : m.xaddrs) {
        const QUrl url(x);
        in_addr host{};
        // inet_pton takes only dotted IPv4, so host names and IPv6 addresses fall through to the
        // next entry.
        if (!url.isValid() || inet_pton(AF_INET, url.host().toLatin1().constData(), &host) != 1)
            continue;
        // A port written in the URL wins; without one, https gives 443 and anything else 80.
        const int port = url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
        if (port <= 0)
            continue;
        // URL, host and port are taken from the same entry and so belong together. If no entry
        // qualifies, all of them stay zeroed.
        fixedtext::write(a.deviceService, x);
        fixedtext::write(a.address, url.host());
        a.port = port;
        a.httpPort = port;
        break;
    }
}

bool WsDiscoveryClient::take(const QByteArray& datagram, const QStringList& ourMessageIds,
                             QSet<QString>& seen, std::vector<ProbeMatch>& out)
{
    std::vector<ProbeMatch> matches;
    if (OnvifParser::probeMatches(datagram, ourMessageIds, matches) != ONVIF_OK)
        return false;
    for (ProbeMatch& m : matches)
        if (!seen.contains(m.endpoint) && out.size() < OnvifParser::kMaxItems) {
            // The endpoint is recorded before the match is moved into out, since the move may
            // empty it.
            seen.insert(m.endpoint);
            out.push_back(std::move(m));
        }
    return true;
}

QString WsDiscoveryClient::probeMessage(const QString& messageId, const QString& types)
{
    // All values go in through one arg() call, so a percent sign inside a value is not taken for
    // another placeholder. They are inserted without escaping, and the prefixes used in types must
    // be ones the envelope declares, here dn or tds.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
               "<s:Envelope xmlns:s=\"%1\" xmlns:a=\"%2\" xmlns:d=\"%3\" xmlns:dn=\"%4\" "
               "xmlns:tds=\"%5\"><s:Header><a:Action s:mustUnderstand=\"1\">"
               "http://schemas.xmlsoap.org/ws/2005/04/discovery/Probe</a:Action>"
               "<a:MessageID>%6</a:MessageID><a:ReplyTo><a:Address>"
               "http://schemas.xmlsoap.org/ws/2004/08/addressing/role/anonymous</a:Address>"
               "</a:ReplyTo><a:To s:mustUnderstand=\"1\">urn:schemas-xmlsoap-org:ws:2005:04:"
               "discovery</a:To></s:Header><s:Body><d:Probe><d:Types>%7</d:Types></d:Probe>"
               "</s:Body></s:Envelope>")
        .arg(ns::kSoapEnv, ns::kDiscoveryAddressing, ns::kDiscovery, ns::kNetwork, ns::kDevice,
             messageId, types);
}

int WsDiscoveryClient::probe(int timeoutMs, std::vector<ProbeMatch>& out)
{
    const Settings s = Settings::current();
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(static_cast<uint16_t>(s.values.discoveryPort));
    // The target must be a numeric IPv4 address. This is checked before the socket exists, so
    // there is nothing to close on this return.
    if (inet_pton(AF_INET, s.values.discoveryAddress, &target.sin_addr) != 1)
        return ONVIF_ERR_PARAM;
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return ONVIF_ERR_UNREACHABLE;
    const unsigned char ttl = 1; // the standard keeps probes on the local link
    setsockopt(fd, IPPROTO_IP, IP_MULTICAST_TTL, &ttl, sizeof ttl);

    // Cameras answer the transmitter type, recorders the device type; ask for both.
    QStringList ids;
    bool sent = false;
    for (const QString& types :
         {QStringLiteral("dn:NetworkVideoTransmitter"), QStringLiteral("tds:Device")}) {
        const QString id =
            QStringLiteral("urn:uuid:") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        ids << id;
        const QByteArray message = probeMessage(id, types).toUtf8();
        // sendto stands left of the "or" so that the second probe still goes out after the first
        // succeeded. One successful send is enough to go on and listen.
        sent = sendto(fd, message.constData(), static_cast<size_t>(message.size()), 0,
                      reinterpret_cast<const sockaddr*>(&target), sizeof target) >= 0 ||
               sent;
    }
    if (!sent) {
        ::close(fd);
        return ONVIF_ERR_UNREACHABLE;
    }

    QSet<QString> seen;
    QByteArray buffer(65536, Qt::Uninitialized);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Entries the caller already had in out count towards this limit.
    while (out.size() < OnvifParser::kMaxItems) {
        // The remaining time is worked out anew on each turn, so ignored datagrams cannot extend
        // the search. Less than a millisecond rounds down to 0 and ends it; a timeoutMs of 0 sends
        // the probes but reads no answers.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0)
            break;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left)) <= 0)
            continue;
        // The buffer is larger than any UDP payload over IPv4, so a datagram is never cut short.
        const ssize_t n = recv(fd, buffer.data(), static_cast<size_t>(buffer.size()), 0);
        if (n <= 0)
            continue;
        // Not ours, or not a match: other traffic on the port is ignored.
        take(buffer.left(n), ids, seen, out);
    }
    ::close(fd);
    // Silence is not an error: out may have gained nothing.
    return ONVIF_OK;
}

} // namespace onvif
