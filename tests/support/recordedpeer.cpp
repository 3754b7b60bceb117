/*
 * Plays a camera on two loopback sockets, TCP for SOAP over HTTP and UDP for discovery probes,
 * both served by one thread that run() loops on. Each request is stored under the mutex, then
 * handed to the test's answer function, and what that returns is sent back. The static envelope
 * and probeMatches help a test build those answers. start() must succeed before the ports mean
 * anything, and the destructor wakes the thread through a pipe and joins it.
 */
#include "recordedpeer.h"

#include <QList>
#include <QXmlStreamReader>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Leaves sin_port at 0 so that the kernel picks a free port, then reads the number back with
// getsockname. On failure it returns -1, closes what it opened and leaves port unchanged.
int boundLoopback(int type, int& port)
{
    const int fd = socket(AF_INET, type | SOCK_CLOEXEC, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof at;
    if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&at), &length) != 0) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    port = ntohs(at.sin_port);
    return fd;
}

// Reads until the predicate holds on what came; false when the peer stalls or goes.
bool readUntil(int fd, QByteArray& data, const std::function<bool()>& done)
{
    char buffer[8192];
    while (!done()) {
        pollfd p{fd, POLLIN, 0};
        // The ten seconds apply to each wait for more bytes, not to the whole message.
        if (poll(&p, 1, 10000) <= 0)
            return false;
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            return false;
        data.append(buffer, n);
    }
    return true;
}

QByteArray headerValue(const QByteArray& head, const QByteArray& name)
{
    for (const QByteArray& line : head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        // Trimming the value also removes the '\r' that splitting at '\n' leaves at the end of
        // each line.
        if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

} // namespace

RecordedPeer::RecordedPeer(Answer answer) : m_answer(std::move(answer)) {}

RecordedPeer::~RecordedPeer()
{
    // The thread exists only if start() succeeded. It is joined before the descriptors are closed,
    // so run() never polls a closed one; a request being served is finished first.
    if (m_thread.joinable()) {
        const char stop = 1;
        [[maybe_unused]] const ssize_t n = write(m_wake[1], &stop, 1);
        m_thread.join();
    }
    for (int fd : {m_listen, m_udp, m_wake[0], m_wake[1]})
        if (fd >= 0)
            ::close(fd);
}

bool RecordedPeer::start()
{
    m_listen = boundLoopback(SOCK_STREAM, m_httpPort);
    m_udp = boundLoopback(SOCK_DGRAM, m_udpPort);
    if (m_listen < 0 || m_udp < 0 || listen(m_listen, 16) != 0 || pipe(m_wake) != 0)
        return false;
    // Started last, once both ports and the wake pipe are set, as the thread reads those members
    // without a lock.
    m_thread = std::thread([this] { run(); });
    return true;
}

void RecordedPeer::run()
{
    for (;;) {
        pollfd p[3] = {{m_wake[0], POLLIN, 0}, {m_listen, POLLIN, 0}, {m_udp, POLLIN, 0}};
        // The wake pipe is checked before the sockets, so a stop wins over waiting requests.
        // Without a timeout, only that pipe ends an idle wait.
        if (poll(p, 3, -1) <= 0 || p[0].revents)
            return;
        if (p[2].revents)
            answerProbe();
        if (p[1].revents) {
            const int fd = accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                // Connections are served one after another on this thread, as probes are, so the
                // answer function never runs twice at once for one peer.
                serve(fd);
                ::close(fd);
            }
        }
    }
}

void RecordedPeer::serve(int fd)
{
    QByteArray data;
    if (!readUntil(fd, data, [&] { return data.contains("\r\n\r\n"); }))
        return;
    // The first read may already have brought part of the body; it stays in data and counts
    // towards the length below.
    const qsizetype end = data.indexOf("\r\n\r\n") + 4;
    const QByteArray head = data.left(end);
    // A missing Content-Length converts to 0, which gives an empty body without further waiting.
    const qsizetype length = headerValue(head, "Content-Length").toLongLong();
    if (!readUntil(fd, data, [&] { return data.size() >= end + length; }))
        return;
    Request r;
    const QByteArray type = headerValue(head, "Content-Type");
    const qsizetype action = type.indexOf("action=\"");
    // The 8 skips the characters of action=" itself, and the action runs up to the next quote.
    // Without the parameter the action stays empty.
    if (action >= 0)
        r.action =
            QString::fromUtf8(type.mid(action + 8, type.indexOf('"', action + 8) - action - 8));
    r.body = data.mid(end, length);
    {
        std::lock_guard lock(m_mutex);
        m_requests.push_back(r);
    }
    // Called without the mutex, so the answer function may itself call count() or requests(). This
    // request is already stored: on the first GetProfiles, count("GetProfiles") gives 1.
    const QByteArray answer = m_answer(*this, r);
    // The fault is found by its text, so its element needs a namespace prefix, as in
    // SOAP-ENV:Fault, to get status 500.
    const bool fault = answer.contains(":Fault>");
    const QByteArray reply =
        QByteArray(fault ? "HTTP/1.1 500 Internal Server Error\r\n" : "HTTP/1.1 200 OK\r\n") +
        "Content-Type: application/soap+xml; charset=utf-8\r\n"
        "Connection: close\r\nContent-Length: " +
        QByteArray::number(answer.size()) + "\r\n\r\n" + answer;
    for (qsizetype sent = 0; sent < reply.size();) {
        // One send may take only part of the reply, hence the loop. MSG_NOSIGNAL turns a client
        // that has gone into an error here instead of a SIGPIPE that would end the test.
        const ssize_t n =
            send(fd, reply.constData() + sent, size_t(reply.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += n;
    }
    shutdown(fd, SHUT_WR);
}

void RecordedPeer::answerProbe()
{
    char buffer[65536];
    sockaddr_in from{};
    socklen_t fromLength = sizeof from;
    const ssize_t n =
        recvfrom(m_udp, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (n <= 0)
        return;
    // A datagram has no Content-Type header, so the action is filled in here, and count("Probe")
    // finds probes like any other request.
    Request r{QStringLiteral("http://schemas.xmlsoap.org/ws/2005/04/discovery/Probe"),
              QByteArray(buffer, n)};
    {
        std::lock_guard lock(m_mutex);
        m_requests.push_back(r);
    }
    const QByteArray answer = m_answer(*this, r);
    // An empty answer sends nothing, which lets a test play a camera that ignores a probe. Over
    // HTTP an empty answer still gets a 200 reply.
    if (!answer.isEmpty())
        sendto(m_udp, answer.constData(), size_t(answer.size()), 0,
               reinterpret_cast<const sockaddr*>(&from), fromLength);
}

std::vector<RecordedPeer::Request> RecordedPeer::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

// The slash put before the name makes the whole last part match: "Profiles" does not count an
// action ending in /GetProfiles.
int RecordedPeer::count(const QString& actionName) const
{
    std::lock_guard lock(m_mutex);
    int n = 0;
    for (const Request& r : m_requests)
        if (r.action.endsWith(u'/' + actionName))
            ++n;
    return n;
}

QByteArray RecordedPeer::envelope(const QString& body, const QString& header)
{
    static const char* const prefixes[][2] = {
        {"SOAP-ENV", "http://www.w3.org/2003/05/soap-envelope"},
        {"tt", "http://www.onvif.org/ver10/schema"},
        {"tds", "http://www.onvif.org/ver10/device/wsdl"},
        {"trt", "http://www.onvif.org/ver10/media/wsdl"},
        {"tptz", "http://www.onvif.org/ver20/ptz/wsdl"},
        {"timg", "http://www.onvif.org/ver20/imaging/wsdl"},
        {"tev", "http://www.onvif.org/ver10/events/wsdl"},
        {"wsnt", "http://docs.oasis-open.org/wsn/b-2"},
        {"wsa5", "http://www.w3.org/2005/08/addressing"},
        {"wsa", "http://schemas.xmlsoap.org/ws/2004/08/addressing"},
        {"d", "http://schemas.xmlsoap.org/ws/2005/04/discovery"},
        {"dn", "http://www.onvif.org/ver10/network/wsdl"},
        {"ter", "http://www.onvif.org/ver10/error"},
    };
    QString declarations;
    for (const auto& [prefix, uri] : prefixes)
        declarations +=
            QStringLiteral(" xmlns:%1=\"%2\"").arg(QLatin1String(prefix), QLatin1String(uri));
    // Body and header go in unescaped and must be well-formed XML using the prefixes above.
    // Joining with + leaves any %1 in them as it is.
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SOAP-ENV:Envelope") +
            declarations + QStringLiteral("><SOAP-ENV:Header>") + header +
            QStringLiteral("</SOAP-ENV:Header><SOAP-ENV:Body>") + body +
            QStringLiteral("</SOAP-ENV:Body></SOAP-ENV:Envelope>"))
        .toUtf8();
}

QByteArray RecordedPeer::probeMatches(const QByteArray& probe, const QString& endpoint) const
{
    QString relatesTo;
    QXmlStreamReader reader(probe);
    // Takes the first MessageID whatever its prefix, since name() leaves the prefix out. The
    // client needs it back in RelatesTo to match the answer to its probe. A probe that cannot be
    // parsed ends the loop with an empty id.
    while (!reader.atEnd() && relatesTo.isEmpty())
        if (reader.readNext() == QXmlStreamReader::StartElement &&
            reader.name() == QLatin1String("MessageID"))
            relatesTo = reader.readElementText();
    return envelope(
        QStringLiteral("<d:ProbeMatches><d:ProbeMatch><wsa:EndpointReference><wsa:Address>%1"
                       "</wsa:Address></wsa:EndpointReference><d:Types>dn:NetworkVideoTransmitter"
                       "</d:Types><d:Scopes>onvif://www.onvif.org/name/Yard "
                       "onvif://www.onvif.org/hardware/IPC-B140</d:Scopes><d:XAddrs>"
                       "http://127.0.0.1:%2/onvif/device_service</d:XAddrs>"
                       "<d:MetadataVersion>1</d:MetadataVersion></d:ProbeMatch></d:ProbeMatches>")
            .arg(endpoint)
            .arg(m_httpPort),
        QStringLiteral("<wsa:MessageID>uuid:5a0c6d3e-0000-4000-8000-000000000001</wsa:MessageID>"
                       "<wsa:RelatesTo>%1</wsa:RelatesTo><wsa:Action>"
                       "http://schemas.xmlsoap.org/ws/2005/04/discovery/ProbeMatches</wsa:Action>")
            .arg(relatesTo));
}
