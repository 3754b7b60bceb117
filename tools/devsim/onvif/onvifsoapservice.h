// The SOAP side of devsim's ONVIF face: one HTTP server on loopback answering the device, media,
// PTZ and event services, after checking a WS-Security UsernameToken or HTTP digest.
#pragma once

#include "httpdigestverifier.h"
#include "onvifdevicesim.h"

#include <QDomElement>
#include <QObject>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QHttpServer;
class QHttpServerRequest;
class QHttpServerResponder;

namespace devsim {

class OnvifSoapService : public QObject
{
public:
    OnvifSoapService(std::shared_ptr<OnvifSimState> state, int rtspPort);
    ~OnvifSoapService() override;

    quint16 listen(); // on the configured port; 0 when it cannot

private:
    struct Answer
    {
        int status = 200;
        QString body; // inside Body
        bool challenge = false;
        int holdMs = 0;                   // answer later (a pull that waits for events)
        std::function<QString()> compose; // the body, when it names the time it leaves
    };

    void onRequest(const QHttpServerRequest& request, QHttpServerResponder&& responder);
    Answer dispatch(const QString& path, const QDomElement& header, const QDomElement& call,
                    bool authorised);
    bool wsSecurityValid(const QDomElement& header);
    Answer device(const QString& op, const QDomElement& call);
    Answer media(const QString& op, const QDomElement& call);
    Answer ptz(const QString& op, const QDomElement& call);
    Answer imaging(const QString& op, const QDomElement& call);
    Answer events(const QString& op, const QDomElement& call);
    Answer subscription(int id, const QString& op, const QDomElement& call);
    QString base() const;
    static Answer fault(const QString& code, const QString& subcode, const QString& reason);
    static QString envelope(const QString& body);

    std::shared_ptr<OnvifSimState> m_state;
    const int m_rtspPort;
    QString m_host; // named in the addresses the device gives
    QHttpServer* m_server = nullptr;
    quint16 m_port = 0;
    HttpDigestVerifier m_digest{QStringLiteral("devsim")};
    std::map<int, qint64> m_subscriptions; // id -> termination, ms since epoch
    std::vector<std::unique_ptr<QHttpServerResponder>> m_unanswered; // held while silent
    int m_nextSubscription = 1;
};

} // namespace devsim
