#include "wsdiscoveryclient.h"

#include "onvifclient.h"
#include "onvifnamespaces.h"
#include "onvifsettings.h"

#include <QSet>
#include <QUuid>
#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace onvif {

QString WsDiscoveryClient::probeMessage(const QString& messageId, const QString& types)
{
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
    while (out.size() < OnvifParser::kMaxItems) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0)
            break;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left)) <= 0)
            continue;
        const ssize_t n = recv(fd, buffer.data(), static_cast<size_t>(buffer.size()), 0);
        if (n <= 0)
            continue;
        std::vector<ProbeMatch> matches;
        if (OnvifParser::probeMatches(buffer.left(n), ids, matches) != ONVIF_OK)
            continue; // not ours, or not a match: other traffic on the port is ignored
        for (ProbeMatch& m : matches)
            if (!seen.contains(m.endpoint) && out.size() < OnvifParser::kMaxItems) {
                seen.insert(m.endpoint);
                out.push_back(std::move(m));
            }
    }
    ::close(fd);
    return ONVIF_OK;
}

} // namespace onvif
