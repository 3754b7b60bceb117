/*
 * Answers ONVIF SOAP calls over HTTP on loopback, playing a camera whose settings, clock, presets
 * and call records live in a state object shared under a mutex. A request passes through
 * onRequest, which checks the login and hands the call to dispatch; the URL path then picks the
 * handler for one service, which returns an Answer that onRequest wraps in an envelope and sends
 * now or after a hold. Handlers take the state's mutex themselves, so onRequest releases it before
 * calling them. Subscriptions and the advertised host belong to the service object and are used
 * without that mutex, which relies on requests running on one thread.
 */
#include "onvifsoapservice.h"

#include "onvifrtspserver.h"

#include <QCryptographicHash>
#include <QDomDocument>
#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>

namespace devsim {

namespace {

const QString kEnv = QStringLiteral("http://www.w3.org/2003/05/soap-envelope");
// Compared with the UsernameToken's namespace, because child() looks at local names alone and
// would accept an element of the same name from elsewhere.
const QString kWsse = QStringLiteral(
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd");
const QString kWsu = QStringLiteral(
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd");
const QString kSchema = QStringLiteral("http://www.onvif.org/ver10/schema");

// Matches on the local name, so a client may choose its own prefixes. A null parent has no
// children and gives a null element back, which lets callers chain lookups and test only the last
// result. It depends on the document having been parsed with namespace processing on; without
// that, localName() is empty and nothing would match.
QDomElement child(const QDomElement& parent, const QString& localName)
{
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        if (e.localName() == localName)
            return e;
    return {};
}

QString text(const QDomElement& parent, const QString& localName)
{
    return child(parent, localName).text().trimmed();
}

// xs:duration as ONVIF clients write it: PT[nH][nM][n[.n]S].
qint64 durationMs(const QString& d)
{
    // The hour, minute and second groups are each optional, but the order is fixed. Forms with
    // days, such as P1D, and absolute date-times do not match and give -1, which callers treat as
    // no usable duration.
    static const QRegularExpression re(
        QStringLiteral("^PT(?:(\\d+)H)?(?:(\\d+)M)?(?:(\\d+(?:\\.\\d+)?)S)?$"));
    const auto m = re.match(d.trimmed());
    if (!m.hasMatch())
        return -1;
    // A group that did not take part is captured as an empty string and counts as 0. PT1M30S gives
    // 60000 + 30000 = 90000, PT0.5S gives 500, and a bare PT gives 0.
    return m.captured(1).toLongLong() * 3600000 + m.captured(2).toLongLong() * 60000 +
           static_cast<qint64>(m.captured(3).toDouble() * 1000);
}

// The iterator points into the shared preset list, so the caller must hold the state's mutex for
// as long as it uses it. An unknown token gives presets.end().
std::vector<OnvifPreset>::iterator findPreset(std::vector<OnvifPreset>& presets,
                                              const QString& token)
{
    return std::find_if(presets.begin(), presets.end(),
                        [&](const OnvifPreset& p) { return p.token == token; });
}

QString xaddr(const QString& base, const char* service)
{
    return base + QStringLiteral("/onvif/") + QLatin1String(service);
}

} // namespace

// An rtspPort of 0 stands for no stream server: media() then refuses GetStreamUri for any profile,
// while the other calls work as usual.
OnvifSoapService::OnvifSoapService(std::shared_ptr<OnvifSimState> state, int rtspPort)
    : m_state(std::move(state)), m_rtspPort(rtspPort)
{}

// Defined here, where QHttpServerResponder is a complete type, as destroying the unique_ptrs in
// m_unanswered requires.
OnvifSoapService::~OnvifSoapService() = default;

quint16 OnvifSoapService::listen()
{
    m_server = new QHttpServer(this);
    // No routes are registered, so requests for any path or method arrive in onRequest, and an
    // unknown path can be answered with a SOAP fault instead of the server's own error page.
    m_server->setMissingHandler(
        [this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
            onRequest(request, std::move(responder));
        });
    quint16 port = 0;
    {
        std::lock_guard lock(m_state->mutex);
        port = m_state->config.httpPort;
    }
    // A configured port of 0 lets the system choose one. The port actually bound is kept because
    // base() builds the advertised addresses from it.
    m_port = m_server->listen(QHostAddress::LocalHost, port);
    return m_port;
}

// Takes no lock, and must stay that way: device() calls it while holding the state's mutex. It
// reads m_host, which onRequest sets before each dispatch.
QString OnvifSoapService::base() const
{
    return QStringLiteral("http://%1:%2").arg(m_host).arg(m_port);
}

// Declares the prefixes the handlers use in their body fragments, so those fragments need no xmlns
// of their own. A handler that starts using a new prefix needs it declared here, or the answer is
// not well-formed for a namespace-aware parser.
QString OnvifSoapService::envelope(const QString& body)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                          "<env:Envelope xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\" "
                          "xmlns:tt=\"http://www.onvif.org/ver10/schema\" "
                          "xmlns:tds=\"http://www.onvif.org/ver10/device/wsdl\" "
                          "xmlns:trt=\"http://www.onvif.org/ver10/media/wsdl\" "
                          "xmlns:tptz=\"http://www.onvif.org/ver20/ptz/wsdl\" "
                          "xmlns:tev=\"http://www.onvif.org/ver10/events/wsdl\" "
                          "xmlns:wsnt=\"http://docs.oasis-open.org/wsn/b-2\" "
                          "xmlns:wsa5=\"http://www.w3.org/2005/08/addressing\" "
                          "xmlns:timg=\"http://www.onvif.org/ver20/imaging/wsdl\" "
                          "xmlns:ter=\"http://www.onvif.org/ver10/error\">"
                          "<env:Body>%1</env:Body></env:Envelope>")
        .arg(body);
}

OnvifSoapService::Answer OnvifSoapService::fault(const QString& code, const QString& subcode,
                                                 const QString& reason)
{
    Answer a;
    // SOAP over HTTP reports the caller's mistakes as 400 and the receiver's as 500, so the fault
    // code alone decides the status: Sender gives 400, Receiver gives 500.
    a.status = code == QLatin1String("Sender") ? 400 : 500;
    a.body = QStringLiteral("<env:Fault><env:Code><env:Value>env:%1</env:Value><env:Subcode>"
                            "<env:Value>ter:%2</env:Value></env:Subcode></env:Code><env:Reason>"
                            "<env:Text xml:lang=\"en\">%3</env:Text></env:Reason></env:Fault>")
                 .arg(code, subcode, reason);
    return a;
}

// Checks a WS-Security UsernameToken: the user name and digest type first, then the creation time,
// then the digest itself. It locks the state's mutex, so it must not be called with that mutex
// held. A missing header, Security or UsernameToken element ends as a null token and is refused.
bool OnvifSoapService::wsSecurityValid(const QDomElement& header)
{
    const QDomElement token =
        child(child(header, QStringLiteral("Security")), QStringLiteral("UsernameToken"));
    if (token.isNull() || token.namespaceURI() != kWsse)
        return false;
    const QDomElement password = child(token, QStringLiteral("Password"));
    const QByteArray nonce =
        QByteArray::fromBase64(text(token, QStringLiteral("Nonce")).toLatin1());
    const QString created = text(token, QStringLiteral("Created"));
    std::lock_guard lock(m_state->mutex);
    if (text(token, QStringLiteral("Username")) != m_state->config.user ||
        !password.attribute(QStringLiteral("Type")).endsWith(QLatin1String("#PasswordDigest")))
        return false;
    // Tokens are fresh on the device's own clock, as real devices insist.
    const QDateTime when = QDateTime::fromString(created, Qt::ISODateWithMs);
    // The offset set through SetSystemDateAndTime counts here too. With the device an hour ahead,
    // a token stamped with the host's own time is 3600000 ms off, over the 300000 ms allowed in
    // either direction, and is refused until the client reads the device's clock and stamps its
    // tokens by it.
    const QDateTime now = QDateTime::currentDateTimeUtc().addMSecs(m_state->clockOffsetMs);
    if (!when.isValid() || std::abs(when.msecsTo(now)) > 5 * 60 * 1000)
        return false;
    // The digest is the Base64 of SHA-1 over the nonce, the creation time and the password, in
    // that order. The nonce goes in as decoded bytes, but the creation time goes in as the text
    // the client sent; hashing a reformatted date would break the match even for the same instant.
    QCryptographicHash sha(QCryptographicHash::Sha1);
    sha.addData(nonce);
    sha.addData(created.toUtf8());
    sha.addData(m_state->config.password.toUtf8());
    return sha.result().toBase64() == password.text().trimmed().toLatin1();
}

// Settles in turn whether to answer at all, whether the request is SOAP, and who sent it, before
// dispatch() sees the call. The mutex is taken in short separate blocks because wsSecurityValid()
// and the handlers lock it again in between.
void OnvifSoapService::onRequest(const QHttpServerRequest& request,
                                 QHttpServerResponder&& responder)
{
    using Status = QHttpServerResponder::StatusCode;
    const QByteArray type = "application/soap+xml; charset=utf-8";
    {
        std::lock_guard lock(m_state->mutex);
        if (m_state->silent) {
            // Keeping the responder leaves the request without any reply, as from a hung device.
            // The call is neither parsed nor counted, and the responder stays here until the first
            // request after silent is switched off.
            m_unanswered.push_back(std::make_unique<QHttpServerResponder>(std::move(responder)));
            return;
        }
    }
    // Back from a hang: what waited is dropped, as its clients gave it up.
    m_unanswered.clear();
    {
        std::lock_guard lock(m_state->mutex);
        if (!m_state->answering) {
            responder.write(Status::ServiceUnavailable);
            return;
        }
    }
    OnvifAuth mode;
    QString user, password;
    {
        // Copies the login settings out so that the digest check, and the reply choices further
        // down, work on one consistent set without holding the mutex.
        std::lock_guard lock(m_state->mutex);
        mode = m_state->config.auth;
        user = m_state->config.user;
        password = m_state->config.password;
    }
    const QByteArray authorization = request.value("Authorization");
    const bool digestOk =
        !authorization.isEmpty() && m_digest.verify(authorization, "POST", user, password);
    QDomDocument doc;
    // The true turns on namespace processing, which the localName() and namespaceURI() lookups on
    // this document depend on. Anything other than a POST with well-formed XML ends inside this
    // branch.
    if (request.method() != QHttpServerRequest::Method::Post ||
        !doc.setContent(request.body(), true)) {
        // HTTP clients probe with an empty request first: challenge them before reading.
        if (mode != OnvifAuth::WsSecurityOnly && !digestOk) {
            // This refusal does not add to authFailures: that count rises only for calls that
            // reach dispatch() and are refused there, so a client's opening probe does not show up
            // as a failed login.
            responder.write({{"WWW-Authenticate", m_digest.challenge()}}, Status::Unauthorized);
            return;
        }
        responder.write(envelope(fault(QStringLiteral("Sender"), QStringLiteral("WellFormed"),
                                       QStringLiteral("not a SOAP request"))
                                     .body)
                            .toUtf8(),
                        {{"Content-Type", type}}, Status::BadRequest);
        return;
    }
    const QDomElement root = doc.documentElement();
    const QDomElement header = child(root, QStringLiteral("Header"));
    const QDomElement call = child(root, QStringLiteral("Body")).firstChildElement();

    // With HttpDigestOnly the token is not even looked at, so a correct WS-Security header does
    // not help a client there.
    const bool tokenOk = mode != OnvifAuth::HttpDigestOnly && wsSecurityValid(header);
    const bool authorised = digestOk || tokenOk;

    {
        // The host has to be settled before dispatch(), since the handlers write it into the
        // addresses they return. With none configured, the local end of this very connection is
        // used, which is an address the client has just shown it can reach.
        std::lock_guard lock(m_state->mutex);
        m_host = m_state->config.advertisedHost;
    }
    if (m_host.isEmpty())
        m_host = responder.socket()->localAddress().toString();
    Answer answer = dispatch(request.url().path(), header, call, authorised);
    {
        static const QRegularExpression given(
            QStringLiteral("<(?:\\w+:)?(?:XAddr|Address|Uri)>([^<]+)</"));
        std::lock_guard lock(m_state->mutex);
        if (answer.challenge)
            ++m_state->authFailures;
        for (auto it = given.globalMatch(answer.body); it.hasNext();)
            m_state->addressesGiven.push_back(it.next().captured(1));
    }
    // An answer with no hold is composed at once; one with a hold is composed when its timer
    // fires, so the times in it are those of the sending.
    if (answer.compose && answer.holdMs == 0)
        answer.body = answer.compose();
    const QByteArray body = envelope(answer.body).toUtf8();
    const auto status = static_cast<Status>(answer.status);
    // A refused login goes out as 401 with a fresh digest challenge in place of the fault's 400.
    // With WsSecurityOnly there is no HTTP login to offer, so the fault is sent with its own
    // status.
    if (answer.challenge && mode != OnvifAuth::WsSecurityOnly) {
        responder.write(body, {{"Content-Type", type}, {"WWW-Authenticate", m_digest.challenge()}},
                        Status::Unauthorized);
    } else if (answer.holdMs > 0) {
        // QHttpServerResponder can only be moved, so the shared pointer makes the closure copyable
        // and keeps the responder alive until the timer fires.
        auto held = std::make_shared<QHttpServerResponder>(std::move(responder));
        // The client may hang up meanwhile (a stopped listener cuts its pull short): its socket
        // is gone then.
        const QPointer<QTcpSocket> socket = held->socket();
        // Passing this as the context drops the timer if the service is destroyed first. The
        // closure does not capture this, so compose must carry the values it needs by itself.
        QTimer::singleShot(answer.holdMs, this,
                           [held, socket, compose = answer.compose, body, type, status] {
                               if (socket && socket->state() == QAbstractSocket::ConnectedState)
                                   held->write(compose ? envelope(compose()).toUtf8() : body,
                                               {{"Content-Type", type}}, status);
                           });
    } else {
        responder.write(body, {{"Content-Type", type}}, status);
    }
}

// Checks the login once for the five services and the subscriptions, then routes by exact path. An
// empty body is refused before the login check, without a challenge, so it does not count as a
// failed login.
OnvifSoapService::Answer OnvifSoapService::dispatch(const QString& path, const QDomElement& header,
                                                    const QDomElement& call, bool authorised)
{
    if (call.isNull())
        return fault(QStringLiteral("Sender"), QStringLiteral("WellFormed"),
                     QStringLiteral("empty body"));
    const QString op = call.localName();
    // The clock is readable without a login, so clients can set their tokens' time.
    bool open = false;
    // The read is counted even when the clock is not open and the call is then refused for want of
    // a login. Only this operation can set open, so the others always need authorised.
    if (op == QLatin1String("GetSystemDateAndTime")) {
        std::lock_guard lock(m_state->mutex);
        open = m_state->config.openClock;
        ++m_state->clockReads;
    }
    if (!open && !authorised) {
        Answer a = fault(QStringLiteral("Sender"), QStringLiteral("NotAuthorized"),
                         QStringLiteral("Sender not authorized"));
        a.challenge = true;
        return a;
    }
    if (path == QLatin1String("/onvif/device_service"))
        return device(op, call);
    if (path == QLatin1String("/onvif/media_service"))
        return media(op, call);
    if (path == QLatin1String("/onvif/ptz_service"))
        return ptz(op, call);
    if (path == QLatin1String("/onvif/event_service"))
        return events(op, call);
    if (path == QLatin1String("/onvif/imaging_service"))
        return imaging(op, call);
    // Subscription addresses carry their id in the path, as events() hands them out:
    // /onvif/subscription/7 goes to subscription() with id 7.
    static const QRegularExpression sub(QStringLiteral("^/onvif/subscription/(\\d+)$"));
    if (const auto m = sub.match(path); m.hasMatch())
        return subscription(m.captured(1).toInt(), op, call);
    return fault(QStringLiteral("Receiver"), QStringLiteral("ActionNotSupported"),
                 QStringLiteral("no such service"));
}

// Holds the mutex for the whole call, so an answer is built from one consistent state. Anything
// called from here must therefore not lock it again.
OnvifSoapService::Answer OnvifSoapService::device(const QString& op, const QDomElement& call)
{
    std::lock_guard lock(m_state->mutex);
    const OnvifSimConfig& c = m_state->config;
    Answer a;
    if (op == QLatin1String("GetSystemDateAndTime")) {
        const QDateTime now = QDateTime::currentDateTimeUtc().addMSecs(m_state->clockOffsetMs);
        a.body =
            QStringLiteral("<tds:GetSystemDateAndTimeResponse><tds:SystemDateAndTime>"
                           "<tt:DateTimeType>Manual</tt:DateTimeType><tt:DaylightSavings>false"
                           "</tt:DaylightSavings><tt:TimeZone><tt:TZ>%1</tt:TZ></tt:TimeZone>"
                           "<tt:UTCDateTime><tt:Time><tt:Hour>%2</tt:Hour><tt:Minute>%3</tt:Minute>"
                           "<tt:Second>%4</tt:Second></tt:Time><tt:Date><tt:Year>%5</tt:Year>"
                           "<tt:Month>%6</tt:Month><tt:Day>%7</tt:Day></tt:Date></tt:UTCDateTime>"
                           "</tds:SystemDateAndTime></tds:GetSystemDateAndTimeResponse>")
                .arg(m_state->timeZone.toHtmlEscaped())
                .arg(now.time().hour())
                .arg(now.time().minute())
                .arg(now.time().second())
                .arg(now.date().year())
                .arg(now.date().month())
                .arg(now.date().day());
    } else if (op == QLatin1String("SetSystemDateAndTime")) {
        const QDomElement utc = child(call, QStringLiteral("UTCDateTime"));
        const QDomElement date = child(utc, QStringLiteral("Date"));
        const QDomElement time = child(utc, QStringLiteral("Time"));
        // Missing fields read as 0. Without a Date the date is 0-0-0, which is invalid and leads
        // to the fault, while a missing Time is taken as midnight.
        const QDateTime when(QDate(text(date, QStringLiteral("Year")).toInt(),
                                   text(date, QStringLiteral("Month")).toInt(),
                                   text(date, QStringLiteral("Day")).toInt()),
                             QTime(text(time, QStringLiteral("Hour")).toInt(),
                                   text(time, QStringLiteral("Minute")).toInt(),
                                   text(time, QStringLiteral("Second")).toInt()),
                             Qt::UTC);
        if (!when.isValid())
            return fault(QStringLiteral("Sender"), QStringLiteral("InvalidDateTime"),
                         QStringLiteral("invalid date or time"));
        // The host's clock is left alone; only the distance to it is kept. Setting 13:00:00 when
        // the host has 12:00:00 UTC stores about 3600000, and a read five minutes later gives
        // 13:05:00. Times already past give a negative offset.
        m_state->clockOffsetMs = QDateTime::currentDateTimeUtc().msecsTo(when);
        m_state->timeZone = text(child(call, QStringLiteral("TimeZone")), QStringLiteral("TZ"));
        a.body = QStringLiteral("<tds:SetSystemDateAndTimeResponse/>");
    } else if (op == QLatin1String("GetDeviceInformation")) {
        a.body =
            QStringLiteral("<tds:GetDeviceInformationResponse><tds:Manufacturer>%1"
                           "</tds:Manufacturer><tds:Model>%2</tds:Model><tds:FirmwareVersion>"
                           "%3</tds:FirmwareVersion><tds:SerialNumber>%4</tds:SerialNumber>"
                           "<tds:HardwareId>%5</tds:HardwareId>"
                           "</tds:GetDeviceInformationResponse>")
                .arg(c.manufacturer.toHtmlEscaped(), c.model.toHtmlEscaped(),
                     c.firmware.toHtmlEscaped(), c.serial.toHtmlEscaped(), QStringLiteral("HW-1"));
    } else if (op == QLatin1String("GetCapabilities") && c.answersCapabilities) {
        // With answersCapabilities off, the operation falls through to ActionNotSupported, as on a
        // device that knows only GetServices. The first arg() fills %1 to %4 together, and the
        // later ones each take the lowest number left, so %5, %6 and %7 depend on the order of
        // these calls.
        a.body =
            QStringLiteral("<tds:GetCapabilitiesResponse><tds:Capabilities>"
                           "<tt:Device><tt:XAddr>%1</tt:XAddr><tt:IO><tt:InputConnectors>%5"
                           "</tt:InputConnectors><tt:RelayOutputs>%6</tt:RelayOutputs></tt:IO>"
                           "</tt:Device><tt:Events><tt:XAddr>%2</tt:XAddr>"
                           "<tt:WSSubscriptionPolicySupport>false</tt:WSSubscriptionPolicySupport>"
                           "<tt:WSPullPointSupport>true</tt:WSPullPointSupport>"
                           "<tt:WSPausableSubscriptionManagerInterfaceSupport>false"
                           "</tt:WSPausableSubscriptionManagerInterfaceSupport></tt:Events>"
                           "<tt:Imaging><tt:XAddr>%7</tt:XAddr></tt:Imaging>"
                           "<tt:Media><tt:XAddr>%3</tt:XAddr><tt:StreamingCapabilities>"
                           "<tt:RTPMulticast>false</tt:RTPMulticast><tt:RTP_TCP>true</tt:RTP_TCP>"
                           "<tt:RTP_RTSP_TCP>true</tt:RTP_RTSP_TCP></tt:StreamingCapabilities>"
                           "</tt:Media><tt:PTZ><tt:XAddr>%4</tt:XAddr></tt:PTZ>"
                           "</tds:Capabilities></tds:GetCapabilitiesResponse>")
                .arg(xaddr(base(), "device_service"), xaddr(base(), "event_service"),
                     xaddr(base(), "media_service"), xaddr(base(), "ptz_service"))
                .arg(c.inputConnectors)
                .arg(c.relayOutputs)
                .arg(xaddr(base(), "imaging_service"));
    } else if (op == QLatin1String("GetServices")) {
        QString services;
        const std::pair<const char*, const char*> list[] = {
            {"http://www.onvif.org/ver10/device/wsdl", "device_service"},
            {"http://www.onvif.org/ver10/media/wsdl", "media_service"},
            {"http://www.onvif.org/ver20/ptz/wsdl", "ptz_service"},
            {"http://www.onvif.org/ver10/events/wsdl", "event_service"},
            {"http://www.onvif.org/ver20/imaging/wsdl", "imaging_service"}};
        // These are the same five services dispatch() routes by path; a new one has to be added in
        // both places to be found and answered.
        for (const auto& [ns, service] : list)
            services += QStringLiteral("<tds:Service><tds:Namespace>%1</tds:Namespace>"
                                       "<tds:XAddr>%2</tds:XAddr><tds:Version><tt:Major>2"
                                       "</tt:Major><tt:Minor>60</tt:Minor></tds:Version>"
                                       "</tds:Service>")
                            .arg(QLatin1String(ns), xaddr(base(), service));
        a.body =
            QStringLiteral("<tds:GetServicesResponse>%1</tds:GetServicesResponse>").arg(services);
    } else if (op == QLatin1String("SystemReboot")) {
        ++m_state->reboots;
        a.body = QStringLiteral("<tds:SystemRebootResponse><tds:Message>Rebooting"
                                "</tds:Message></tds:SystemRebootResponse>");
    } else {
        return fault(QStringLiteral("Receiver"), QStringLiteral("ActionNotSupported"), op);
    }
    return a;
}

// The tokens given out here are plain indexes, src0 and prof0_main for the first source, which
// lets GetStreamUri check a token by its form and range instead of keeping a list of profiles.
OnvifSoapService::Answer OnvifSoapService::media(const QString& op, const QDomElement& call)
{
    std::lock_guard lock(m_state->mutex);
    const int sources = m_state->config.videoSources;
    Answer a;
    if (op == QLatin1String("GetVideoSources")) {
        QString list;
        for (int i = 0; i < sources; ++i)
            list += QStringLiteral("<trt:VideoSources token=\"src%1\"><tt:Framerate>10"
                                   "</tt:Framerate><tt:Resolution><tt:Width>320</tt:Width>"
                                   "<tt:Height>240</tt:Height></tt:Resolution></trt:VideoSources>")
                        .arg(i);
        a.body = QStringLiteral("<trt:GetVideoSourcesResponse>%1</trt:GetVideoSourcesResponse>")
                     .arg(list);
    } else if (op == QLatin1String("GetProfiles")) {
        QString list;
        for (int i = 0; i < sources; ++i) {
            // Only what GetStreamUri serves.
            const struct
            {
                const char* kind;
                int w, h;
            } profiles[] = {{"sub", 160, 120}, {"main", 320, 240}};
            // Two profiles per source, the small one first, and only main carries a PTZ
            // configuration. The template has no %3: arg() fills the lowest number left, so the
            // width lands in %4, the height in %5 and the PTZ part in %6. That part has its own %1
            // filled before it is inserted.
            for (const auto& p : profiles)
                list += QStringLiteral(
                            "<trt:Profiles token=\"prof%1_%2\" fixed=\"true\"><tt:Name>%2</tt:Name>"
                            "<tt:VideoSourceConfiguration token=\"vsc%1\"><tt:Name>vsc</tt:Name>"
                            "<tt:UseCount>2</tt:UseCount><tt:SourceToken>src%1</tt:SourceToken>"
                            "<tt:Bounds x=\"0\" y=\"0\" width=\"320\" height=\"240\"/>"
                            "</tt:VideoSourceConfiguration><tt:VideoEncoderConfiguration "
                            "token=\"vec%1_%2\"><tt:Name>enc</tt:Name><tt:UseCount>1"
                            "</tt:UseCount><tt:Encoding>H264</tt:Encoding><tt:Resolution>"
                            "<tt:Width>%4</tt:Width><tt:Height>%5</tt:Height></tt:Resolution>"
                            "<tt:Quality>5</tt:Quality><tt:RateControl><tt:FrameRateLimit>10"
                            "</tt:FrameRateLimit><tt:EncodingInterval>1</tt:EncodingInterval>"
                            "<tt:BitrateLimit>200</tt:BitrateLimit></tt:RateControl>"
                            "<tt:Multicast><tt:Address><tt:Type>IPv4</tt:Type><tt:IPv4Address>"
                            "0.0.0.0</tt:IPv4Address></tt:Address><tt:Port>0</tt:Port><tt:TTL>0"
                            "</tt:TTL><tt:AutoStart>false</tt:AutoStart></tt:Multicast>"
                            "<tt:SessionTimeout>PT60S</tt:SessionTimeout>"
                            "</tt:VideoEncoderConfiguration>%6</trt:Profiles>")
                            .arg(i)
                            .arg(QLatin1String(p.kind))
                            .arg(p.w)
                            .arg(p.h)
                            .arg(QLatin1String(p.kind) == QLatin1String("main")
                                     ? QStringLiteral("<tt:PTZConfiguration token=\"ptz%1\">"
                                                      "<tt:Name>ptz</tt:Name><tt:UseCount>1"
                                                      "</tt:UseCount><tt:NodeToken>node"
                                                      "</tt:NodeToken></tt:PTZConfiguration>")
                                           .arg(i)
                                     : QString());
        }
        a.body = QStringLiteral("<trt:GetProfilesResponse>%1</trt:GetProfilesResponse>").arg(list);
    } else if (op == QLatin1String("GetStreamUri")) {
        static const QRegularExpression token(QStringLiteral("^prof(\\d+)_(main|sub)$"));
        const auto m = token.match(text(call, QStringLiteral("ProfileToken")));
        // Source numbers run from 0 to sources - 1. With two sources, prof1_sub is accepted and
        // leads to path(1, 1), where stream 0 is main and 1 is sub, while prof2_main is refused.
        if (!m.hasMatch() || m.captured(1).toInt() >= sources || m_rtspPort == 0)
            return fault(QStringLiteral("Sender"), QStringLiteral("NoProfile"),
                         QStringLiteral("no such streaming profile"));
        a.body = QStringLiteral("<trt:GetStreamUriResponse><trt:MediaUri><tt:Uri>"
                                "rtsp://%3:%1%2</tt:Uri><tt:InvalidAfterConnect>false"
                                "</tt:InvalidAfterConnect><tt:InvalidAfterReboot>false"
                                "</tt:InvalidAfterReboot><tt:Timeout>PT0S</tt:Timeout>"
                                "</trt:MediaUri></trt:GetStreamUriResponse>")
                     .arg(m_rtspPort)
                     .arg(OnvifRtspServer::path(m.captured(1).toInt(),
                                                m.captured(2) == QLatin1String("main") ? 0 : 1))
                     .arg(m_host);
    } else if (op == QLatin1String("SetSynchronizationPoint")) {
        ++m_state->syncPoints;
        a.body = QStringLiteral("<trt:SetSynchronizationPointResponse/>");
    } else {
        return fault(QStringLiteral("Receiver"), QStringLiteral("ActionNotSupported"), op);
    }
    return a;
}

// Fills in a record of the call while answering it and appends it to the shared list at the end.
// Faults return before that point, so the list holds only calls that were carried out.
OnvifSoapService::Answer OnvifSoapService::ptz(const QString& op, const QDomElement& call)
{
    std::lock_guard lock(m_state->mutex);
    OnvifPtzCall record;
    record.action = op;
    record.profile = text(call, QStringLiteral("ProfileToken"));
    Answer a;
    if (op == QLatin1String("ContinuousMove")) {
        const QDomElement v = child(call, QStringLiteral("Velocity"));
        const QDomElement pt = child(v, QStringLiteral("PanTilt"));
        const QDomElement zoom = child(v, QStringLiteral("Zoom"));
        // A missing PanTilt or Zoom element reads as 0, so a zoom-only move is recorded with pan
        // and tilt at 0.
        record.pan = pt.attribute(QStringLiteral("x")).toDouble();
        record.tilt = pt.attribute(QStringLiteral("y")).toDouble();
        record.zoom = zoom.attribute(QStringLiteral("x")).toDouble();
        a.body = QStringLiteral("<tptz:ContinuousMoveResponse/>");
    } else if (op == QLatin1String("Stop")) {
        a.body = QStringLiteral("<tptz:StopResponse/>");
    } else if (op == QLatin1String("GetPresets")) {
        QString list;
        for (const OnvifPreset& p : m_state->presets)
            list += QStringLiteral("<tptz:Preset token=\"%1\"><tt:Name>%2</tt:Name></tptz:Preset>")
                        .arg(p.token.toHtmlEscaped(), p.name.toHtmlEscaped());
        a.body = QStringLiteral("<tptz:GetPresetsResponse>%1</tptz:GetPresetsResponse>").arg(list);
        return a; // reads are not recorded
    } else if (op == QLatin1String("SetPreset")) {
        record.presetName = text(call, QStringLiteral("PresetName"));
        record.presetToken = text(call, QStringLiteral("PresetToken"));
        auto& presets = m_state->presets;
        // Without a token this makes a new preset and numbers it: with nextPreset at 3 the token
        // is p3 and the next one will be p4. With a token it only renames the preset found. The
        // new token is written into the record too, so the record shows which preset was made.
        if (record.presetToken.isEmpty()) {
            record.presetToken = QStringLiteral("p%1").arg(m_state->nextPreset++);
            presets.push_back({record.presetToken, record.presetName});
        } else {
            const auto it = findPreset(presets, record.presetToken);
            if (it == presets.end())
                return fault(QStringLiteral("Sender"), QStringLiteral("NoToken"),
                             QStringLiteral("no such preset"));
            it->name = record.presetName;
        }
        a.body = QStringLiteral("<tptz:SetPresetResponse><tptz:PresetToken>%1</tptz:PresetToken>"
                                "</tptz:SetPresetResponse>")
                     .arg(record.presetToken);
    } else if (op == QLatin1String("GotoPreset") || op == QLatin1String("RemovePreset")) {
        record.presetToken = text(call, QStringLiteral("PresetToken"));
        auto& presets = m_state->presets;
        const auto it = findPreset(presets, record.presetToken);
        if (it == presets.end())
            return fault(QStringLiteral("Sender"), QStringLiteral("NoToken"),
                         QStringLiteral("no such preset"));
        // The name must be copied before the erase, which invalidates the iterator.
        record.presetName = it->name;
        if (op == QLatin1String("RemovePreset"))
            presets.erase(it);
        a.body = QStringLiteral("<tptz:%1Response/>").arg(op);
    } else {
        return fault(QStringLiteral("Receiver"), QStringLiteral("ActionNotSupported"), op);
    }
    m_state->ptz.push_back(record);
    return a;
}

// Focus moves share the record type and the list with ptz(), which keeps both kinds in the order
// they came. The FocusMove and FocusStop actions tell them apart, since both services have a Stop,
// and the profile field holds the video source token here.
OnvifSoapService::Answer OnvifSoapService::imaging(const QString& op, const QDomElement& call)
{
    std::lock_guard lock(m_state->mutex);
    OnvifPtzCall record;
    record.profile = text(call, QStringLiteral("VideoSourceToken"));
    Answer a;
    if (op == QLatin1String("Move")) {
        record.action = QStringLiteral("FocusMove");
        const QDomElement continuous =
            child(child(call, QStringLiteral("Focus")), QStringLiteral("Continuous"));
        if (continuous.isNull())
            return fault(QStringLiteral("Sender"), QStringLiteral("InvalidArgVal"),
                         QStringLiteral("only continuous focus moves"));
        record.focus = text(continuous, QStringLiteral("Speed")).toDouble();
        a.body = QStringLiteral("<timg:MoveResponse/>");
    } else if (op == QLatin1String("Stop")) {
        record.action = QStringLiteral("FocusStop");
        a.body = QStringLiteral("<timg:StopResponse/>");
    } else {
        return fault(QStringLiteral("Receiver"), QStringLiteral("ActionNotSupported"), op);
    }
    m_state->ptz.push_back(record);
    return a;
}

OnvifSoapService::Answer OnvifSoapService::events(const QString& op, const QDomElement& call)
{
    if (op != QLatin1String("CreatePullPointSubscription"))
        return fault(QStringLiteral("Receiver"), QStringLiteral("ActionNotSupported"), op);
    // A missing, unreadable or zero time falls back to one minute: durationMs() gives -1 for the
    // first two and 0 for PT0S.
    qint64 life = durationMs(text(call, QStringLiteral("InitialTerminationTime")));
    if (life <= 0)
        life = 60000;
    const int id = m_nextSubscription++;
    // Read once, so the stored end and both times in the answer agree exactly. It is the host's
    // clock, so setting the device's clock neither shortens nor lengthens a subscription.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    m_subscriptions[id] = now + life;
    {
        std::lock_guard lock(m_state->mutex);
        ++m_state->subscriptionsMade;
        m_state->activeSubscriptions = static_cast<int>(m_subscriptions.size());
    }
    Answer a;
    a.body = QStringLiteral("<tev:CreatePullPointSubscriptionResponse><tev:SubscriptionReference>"
                            "<wsa5:Address>%1/onvif/subscription/%2</wsa5:Address>"
                            "</tev:SubscriptionReference><wsnt:CurrentTime>%3</wsnt:CurrentTime>"
                            "<wsnt:TerminationTime>%4</wsnt:TerminationTime>"
                            "</tev:CreatePullPointSubscriptionResponse>")
                 .arg(base())
                 .arg(id)
                 .arg(QDateTime::fromMSecsSinceEpoch(now, Qt::UTC).toString(Qt::ISODate),
                      QDateTime::fromMSecsSinceEpoch(now + life, Qt::UTC).toString(Qt::ISODate));
    return a;
}

// Serves the calls sent to one subscription's own address. An unknown id and an expired one get
// the same fault, and an expired entry is removed when a call finds it.
OnvifSoapService::Answer OnvifSoapService::subscription(int id, const QString& op,
                                                        const QDomElement& call)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const auto it = m_subscriptions.find(id);
    if (it == m_subscriptions.end() || it->second < now) {
        if (it != m_subscriptions.end())
            m_subscriptions.erase(it);
        return fault(QStringLiteral("Receiver"), QStringLiteral("ResourceUnknownFault"),
                     QStringLiteral("no such subscription"));
    }
    std::lock_guard lock(m_state->mutex);
    Answer a;
    if (op == QLatin1String("PullMessages")) {
        ++m_state->pulls;
        const qint64 wait = durationMs(text(call, QStringLiteral("Timeout")));
        // The pull is held for the client's whole timeout, at most 60000 ms. PT5S holds for 5000
        // ms, while a missing or unreadable timeout gives -1, is raised to 0 and is answered at
        // once.
        a.holdMs = static_cast<int>(std::clamp<qint64>(wait, 0, 60000));
        // The end time is captured by value because the answer may be composed up to a minute
        // later, when an Unsubscribe may have erased the entry the iterator points to. Pulling
        // does not extend the subscription.
        a.compose = [termination = it->second] {
            return QStringLiteral("<tev:PullMessagesResponse><tev:CurrentTime>%1</tev:CurrentTime>"
                                  "<tev:TerminationTime>%2</tev:TerminationTime>"
                                  "</tev:PullMessagesResponse>")
                .arg(QDateTime::currentDateTimeUtc().toString(Qt::ISODate),
                     QDateTime::fromMSecsSinceEpoch(termination, Qt::UTC).toString(Qt::ISODate));
        };
    } else if (op == QLatin1String("Renew")) {
        ++m_state->renews;
        const qint64 life = durationMs(text(call, QStringLiteral("TerminationTime")));
        // The new life counts from now and is not added to what was left: with 50 s to go, a
        // renewal for PT30S leaves 30 s. An absent or unreadable time gives one minute.
        it->second = now + (life > 0 ? life : 60000);
        a.body =
            QStringLiteral("<wsnt:RenewResponse><wsnt:TerminationTime>%1"
                           "</wsnt:TerminationTime></wsnt:RenewResponse>")
                .arg(QDateTime::fromMSecsSinceEpoch(it->second, Qt::UTC).toString(Qt::ISODate));
    } else if (op == QLatin1String("Unsubscribe")) {
        ++m_state->unsubscribes;
        m_subscriptions.erase(it);
        a.body = QStringLiteral("<wsnt:UnsubscribeResponse/>");
    } else {
        return fault(QStringLiteral("Receiver"), QStringLiteral("ActionNotSupported"), op);
    }
    // Reached after an Unsubscribe has erased its entry, so the count is already without it; the
    // iterator must not be used from there on.
    m_state->activeSubscriptions = static_cast<int>(m_subscriptions.size());
    return a;
}

} // namespace devsim
