/*
 * Listens on a loopback UDP port and answers each fitting WS-Discovery probe with one ProbeMatch
 * sent straight back to its sender. listen() must run first, on the thread that is to serve the
 * socket, because it creates the socket and stores the HTTP port the answers advertise. Each
 * datagram is then parsed, filtered by message and device type, and answered with the endpoint and
 * name from the shared state.
 */
#include "onvifdiscoveryresponder.h"

#include <QDomDocument>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QUrl>
#include <QUuid>

namespace devsim {

namespace {
// Matches the name without its namespace prefix, so a client may choose any prefix. A null parent
// has no children and gives a null element, which lets calls be nested without checks between
// them.
QDomElement child(const QDomElement& parent, const QString& localName)
{
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        if (e.localName() == localName)
            return e;
    return {};
}
} // namespace

OnvifDiscoveryResponder::OnvifDiscoveryResponder(std::shared_ptr<OnvifSimState> state)
    : m_state(std::move(state))
{}

quint16 OnvifDiscoveryResponder::listen(quint16 httpPort)
{
    m_httpPort = httpPort;
    // Created here and not in the constructor, so that it belongs to the thread listen() runs on.
    m_socket = new QUdpSocket(this);
    // Port 0 lets the system pick a free one, which is read back below.
    if (!m_socket->bind(QHostAddress::LocalHost, 0))
        return 0;
    connect(m_socket, &QUdpSocket::readyRead, this, [this] { onReadyRead(); });
    return m_socket->localPort();
}

void OnvifDiscoveryResponder::onReadyRead()
{
    // Drains the socket, since several datagrams may be waiting behind one readyRead signal.
    while (m_socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket->receiveDatagram(65536);
        QDomDocument doc;
        // The true turns on namespace processing, without which localName() would be empty and
        // child() would find nothing.
        if (!doc.setContent(datagram.data(), true))
            continue;
        const QDomElement root = doc.documentElement();
        const QDomElement header = child(root, QStringLiteral("Header"));
        const QDomElement probe =
            child(child(root, QStringLiteral("Body")), QStringLiteral("Probe"));
        const QString messageId = child(header, QStringLiteral("MessageID")).text().trimmed();
        // The answer must name the message it relates to, so a probe without an ID is dropped, as
        // is anything that is not a probe.
        if (probe.isNull() || messageId.isEmpty())
            continue;
        // Answer probes for what this device is, or for anything.
        const QString types = child(probe, QStringLiteral("Types")).text();
        bool ours = true;
        for (const QString& t : types.split(u' ', Qt::SkipEmptyParts)) {
            // Takes what follows the last colon: dn:NetworkVideoTransmitter gives
            // NetworkVideoTransmitter, and a name without a prefix stays whole. Every listed type
            // must fit, so one foreign type silences the answer, while an empty list leaves ours
            // true.
            const QString local = t.section(u':', -1);
            ours = ours && (local == QLatin1String("NetworkVideoTransmitter") ||
                            local == QLatin1String("Device"));
        }
        if (!ours)
            continue;
        QString endpoint, name;
        {
            // Copies what the answer needs, so that the mutex is not held while the text is built
            // and sent.
            std::lock_guard lock(m_state->mutex);
            endpoint = m_state->config.endpoint;
            name = m_state->config.name;
            ++m_state->probesAnswered;
        }
        const QString answer =
            QStringLiteral(
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://www.w3.org/2003/05/soap-envelope\" "
                "xmlns:wsa=\"http://schemas.xmlsoap.org/ws/2004/08/addressing\" "
                "xmlns:d=\"http://schemas.xmlsoap.org/ws/2005/04/discovery\" "
                "xmlns:dn=\"http://www.onvif.org/ver10/network/wsdl\" "
                "xmlns:tds=\"http://www.onvif.org/ver10/device/wsdl\"><SOAP-ENV:Header>"
                "<wsa:MessageID>urn:uuid:%1</wsa:MessageID><wsa:RelatesTo>%2</wsa:RelatesTo>"
                "<wsa:To>http://schemas.xmlsoap.org/ws/2004/08/addressing/role/anonymous</wsa:To>"
                "<wsa:Action>http://schemas.xmlsoap.org/ws/2005/04/discovery/ProbeMatches"
                "</wsa:Action></SOAP-ENV:Header><SOAP-ENV:Body><d:ProbeMatches><d:ProbeMatch>"
                "<wsa:EndpointReference><wsa:Address>%3</wsa:Address></wsa:EndpointReference>"
                "<d:Types>dn:NetworkVideoTransmitter tds:Device</d:Types><d:Scopes>"
                "onvif://www.onvif.org/type/video_encoder onvif://www.onvif.org/Profile/Streaming "
                "onvif://www.onvif.org/hardware/Onvif-1 onvif://www.onvif.org/name/%4 "
                "onvif://www.onvif.org/location/lab</d:Scopes>"
                "<d:XAddrs>http://127.0.0.1:%5/onvif/device_service</d:XAddrs>"
                "<d:MetadataVersion>1</d:MetadataVersion></d:ProbeMatch></d:ProbeMatches>"
                "</SOAP-ENV:Body></SOAP-ENV:Envelope>")
                .arg(QUuid::createUuid().toString(QUuid::WithoutBraces), messageId.toHtmlEscaped(),
                     endpoint.toHtmlEscaped(), QString::fromLatin1(QUrl::toPercentEncoding(name)))
                .arg(m_httpPort);
        // Goes to the address and port the probe came from, where the client waits for it.
        m_socket->writeDatagram(answer.toUtf8(), datagram.senderAddress(), datagram.senderPort());
    }
}

} // namespace devsim
