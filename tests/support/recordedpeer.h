// A camera of another maker on loopback: answers SOAP over HTTP and WS-Discovery probes from
// answers a test gives (shaped like real cameras' recorded answers) and keeps what it was sent.
#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class RecordedPeer
{
public:
    struct Request
    {
        QString action; // the SOAP action of the Content-Type header
        QByteArray body;
    };
    // The envelope to answer a request with; HTTP status 200, or 500 when it carries a fault.
    using Answer = std::function<QByteArray(const RecordedPeer&, const Request&)>;

    explicit RecordedPeer(Answer answer);
    ~RecordedPeer();
    RecordedPeer(const RecordedPeer&) = delete;
    RecordedPeer& operator=(const RecordedPeer&) = delete;

    bool start();
    int httpPort() const { return m_httpPort; }
    int discoveryPort() const { return m_udpPort; }

    std::vector<Request> requests() const;
    // Requests whose action ends with this name.
    int count(const QString& actionName) const;

    // Wraps a body in a SOAP 1.2 envelope declaring the ONVIF prefixes real cameras use.
    static QByteArray envelope(const QString& body, const QString& header = {});
    // The WS-Discovery answer to a probe: one camera of this endpoint reached at this peer.
    QByteArray probeMatches(const QByteArray& probe, const QString& endpoint) const;

private:
    void run();
    void serve(int fd);
    void answerProbe();

    Answer m_answer;
    int m_listen = -1;
    int m_udp = -1;
    int m_wake[2] = {-1, -1};
    int m_httpPort = 0;
    int m_udpPort = 0;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::vector<Request> m_requests;
};
