// devsim's ONVIF face checked on its own, with plain libcurl, libavformat and UDP, so the client
// layer's tests rest on a device that really refuses what a real one refuses.
#include "onvifdevicesim.h"

#include <QCryptographicHash>
#include <QDomDocument>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QUrl>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <curl/curl.h>
#include <future>
#include <gtest/gtest.h>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

using devsim::OnvifAuth;
using devsim::OnvifDeviceSim;
using devsim::OnvifSimConfig;

namespace {

// libcurl hands over the data in pieces of any size, so each is appended. Returning less than size
// * count would make curl abort the transfer.
size_t collect(char* data, size_t size, size_t count, void* out)
{
    static_cast<QByteArray*>(out)->append(data, static_cast<qsizetype>(size * count));
    return size * count;
}

// What post brings back. The headers are those of every response in the exchange, so after a
// digest login they include the 401 that carried the challenge; status is that of the last
// response.
struct Reply
{
    long status = 0;
    QByteArray headers;
    QByteArray body;
};

// Posts a SOAP body; with a user, answers digest challenges as an HTTP client does.
Reply post(quint16 port, const QString& header, const QString& body, const char* user = nullptr,
           const char* password = nullptr,
           const QString& path = QStringLiteral("/onvif/device_service"))
{
    // Declares the prefixes the tests' fragments use, so that header and body can be written
    // without namespaces of their own. Both go in through one arg call, which leaves a percent
    // sign followed by a digit inside them alone.
    const QByteArray envelope =
        QStringLiteral("<s:Envelope xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\" "
                       "xmlns:tds=\"http://www.onvif.org/ver10/device/wsdl\" "
                       "xmlns:trt=\"http://www.onvif.org/ver10/media/wsdl\" "
                       "xmlns:tptz=\"http://www.onvif.org/ver20/ptz/wsdl\" "
                       "xmlns:timg=\"http://www.onvif.org/ver20/imaging/wsdl\" "
                       "xmlns:tev=\"http://www.onvif.org/ver10/events/wsdl\" "
                       "xmlns:wsnt=\"http://docs.oasis-open.org/wsn/b-2\" "
                       "xmlns:tt=\"http://www.onvif.org/ver10/schema\"><s:Header>%1"
                       "</s:Header><s:Body>%2</s:Body></s:Envelope>")
            .arg(header, body)
            .toUtf8();
    const QByteArray url = QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path).toUtf8();
    Reply r;
    CURL* c = curl_easy_init();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    // curl keeps this pointer and does not copy the text, so envelope has to live until the
    // transfer is done. Setting it also turns the request into a POST.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, envelope.constData());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &r.body);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &collect);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &r.headers);
    // Limits the whole transfer, not just the connecting. A request the device holds on purpose
    // must be answered within these five seconds, as the three-second PullMessages is.
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, 5000L);
    // With digest as the sole method curl cannot log in at once: it needs the nonce from the
    // device's 401 and then repeats the request. A wrong password therefore ends in a second 401,
    // which is the status returned.
    if (user) {
        curl_easy_setopt(c, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_DIGEST));
        curl_easy_setopt(c, CURLOPT_USERNAME, user);
        curl_easy_setopt(c, CURLOPT_PASSWORD, password);
    }
    EXPECT_EQ(curl_easy_perform(c), CURLE_OK);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &r.status);
    curl_easy_cleanup(c);
    return r;
}

// Builds a WS-Security UsernameToken header. The password itself is not sent but the Base64 of
// SHA-1 over nonce, creation time and password, which the device can work out again from the other
// fields and the password it knows.
QString token(const QString& user, const QString& password, const QDateTime& created)
{
    const QByteArray nonce = QByteArray("0123456789abcdef");
    const QString when = created.toUTC().toString(Qt::ISODate);
    // The hash takes the nonce's raw bytes, while the header carries them in Base64. The time must
    // be the very text sent in Created. For "2030-04-05T01:02:03Z" and "admin" that makes 16 + 20
    // + 5 = 41 bytes hashed.
    const QByteArray digest = QCryptographicHash::hash(nonce + when.toUtf8() + password.toUtf8(),
                                                       QCryptographicHash::Sha1)
                                  .toBase64();
    return QStringLiteral(
               "<wsse:Security xmlns:wsse=\"http://docs.oasis-open.org/wss/2004/01/"
               "oasis-200401-wss-wssecurity-secext-1.0.xsd\" xmlns:wsu=\"http://docs.oasis-open."
               "org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd\"><wsse:UsernameToken>"
               "<wsse:Username>%1</wsse:Username><wsse:Password Type=\"http://docs.oasis-open.org/"
               "wss/2004/01/oasis-200401-wss-username-token-profile-1.0#PasswordDigest\">%2"
               "</wsse:Password><wsse:Nonce>%3</wsse:Nonce><wsu:Created>%4</wsu:Created>"
               "</wsse:UsernameToken></wsse:Security>")
        .arg(user, QString::fromLatin1(digest), QString::fromLatin1(nonce.toBase64()), when);
}

// A request the device answers only after a login, which makes it the one the tests try
// credentials with.
const QString kInfo = QStringLiteral("<tds:GetDeviceInformation/>");

// A request with digest login to one of the device's services.
Reply call(quint16 port, const QString& path, const QString& body)
{
    return post(port, {}, body, "admin", "admin", path);
}

// An answer as a document; its Body's element by answerOf.
QDomDocument parse(const Reply& reply)
{
    QDomDocument doc;
    // The second argument turns namespace processing on. Without it localName and namespaceURI
    // would be empty, and the lookups and comparisons below would find nothing.
    EXPECT_TRUE(doc.setContent(reply.body, true)) << reply.body.constData();
    return doc;
}

// Finds the Body by namespace, so the prefix the device chose does not matter. If there is no
// Body, or an empty one, the result is a null element, which deviations then reports as a wrong
// answer.
QDomElement answerOf(const QDomDocument& doc)
{
    return doc.documentElement()
        .elementsByTagNameNS(QStringLiteral("http://www.w3.org/2003/05/soap-envelope"),
                             QStringLiteral("Body"))
        .at(0)
        .toElement()
        .firstChildElement();
}

// The text of every element with this local name below root, in document order.
QStringList texts(const QDomElement& root, const QString& name)
{
    // Walks depth first and leaves out root itself. Namespaces are ignored on purpose: XAddr is
    // found both as tt:XAddr in the capabilities and as tds:XAddr in the list of services.
    QStringList out;
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.localName() == name)
            out << e.text().trimmed();
        out << texts(e, name);
    }
    return out;
}

// The standard's schemas, as far as devsim's answers reach: each element's namespace, name,
// occurrences, required attributes and the sequence of its content. An element with no content
// holds a simple value or an empty sequence; a particle without a name stands for xs:any.
struct Particle
{
    // Both ns and name are null for xs:any, and matches tells the two kinds apart by name.
    const char* ns = nullptr;
    const char* name = nullptr;
    // Bounds on how often the element may follow itself at this place; min 0 makes it optional.
    int min = 1;
    int max = 1;
    std::vector<Particle> content;
    // The one attribute the element must carry, or null; conform looks for its presence, not its
    // value.
    const char* attribute = nullptr;
    const char* otherThan = nullptr; // xs:any of another namespace than this
};
using Sequence = std::vector<Particle>;

const char* const kTt = "http://www.onvif.org/ver10/schema";
const char* const kTds = "http://www.onvif.org/ver10/device/wsdl";
const char* const kTrt = "http://www.onvif.org/ver10/media/wsdl";
const char* const kTptz = "http://www.onvif.org/ver20/ptz/wsdl";
const char* const kTimg = "http://www.onvif.org/ver20/imaging/wsdl";
const char* const kTev = "http://www.onvif.org/ver10/events/wsdl";
const char* const kWsnt = "http://docs.oasis-open.org/wsn/b-2";
const char* const kWsa = "http://www.w3.org/2005/08/addressing";
const char* const kEnv = "http://www.w3.org/2003/05/soap-envelope";
// Stands for "unbounded" in a plain int: 1048576 repeats, more than an answer here comes near.
const int kUnbounded = 1 << 20;

Particle req(const char* ns, const char* name, Sequence content = {},
             const char* attribute = nullptr)
{
    return {ns, name, 1, 1, std::move(content), attribute};
}
Particle opt(const char* ns, const char* name, Sequence content = {},
             const char* attribute = nullptr)
{
    return {ns, name, 0, 1, std::move(content), attribute};
}
// min comes last because few callers need it. A list that may not be empty has to spell out the
// arguments before it, as in many(kEnv, "Text", {}, nullptr, 1).
Particle many(const char* ns, const char* name, Sequence content = {},
              const char* attribute = nullptr, int min = 0)
{
    return {ns, name, min, kUnbounded, std::move(content), attribute};
}
// Its min is 0, so it can never be reported missing, and conform need not name it in a fault.
// Given a namespace it stops at the first element from there, which leaves that element to the
// particles after it.
Particle any(const char* otherThan = nullptr)
{
    return {nullptr, nullptr, 0, kUnbounded, {}, nullptr, otherThan};
}
// A sequence of simple elements of one namespace, each required.
Sequence simple(const char* ns, std::initializer_list<const char*> names)
{
    // simple(kTt, {"Width", "Height"}) becomes two required particles in that order; Height before
    // Width is then a fault.
    Sequence out;
    for (const char* n : names)
        out.push_back(req(ns, n));
    return out;
}

// Compares local name and namespace, never the prefix. For xs:any the namespace alone decides, and
// without a restriction each element matches.
bool matches(const QDomElement& e, const Particle& p)
{
    if (!p.name)
        return !p.otherThan || e.namespaceURI() != QLatin1String(p.otherThan);
    return e.localName() == QLatin1String(p.name) && e.namespaceURI() == QLatin1String(p.ns);
}

// Walks e's children along the sequence; what is missing, misplaced or foreign goes to faults.
void conform(const QDomElement& e, const Sequence& sequence, const QString& where,
             QStringList& faults)
{
    // One cursor moves through the children while the particles are taken in turn, and it never
    // goes back. A particle thus takes as many children as it can, which is why an unrestricted
    // any() stands last in the sequences here: it would swallow what a later particle needs.
    QDomElement c = e.firstChildElement();
    for (const Particle& p : sequence) {
        int n = 0;
        // With Width and Height expected but Height sent first, Width finds no match and is
        // reported as missing before Height. Height then matches, and the Width left over is
        // reported as unexpected: two lines for one swap.
        for (; !c.isNull() && n < p.max && matches(c, p); ++n, c = c.nextSiblingElement()) {
            // What xs:any lets in has no description here, so its content is not checked.
            if (!p.name)
                continue;
            const QString here = where + QLatin1Char('/') + QLatin1String(p.name);
            if (p.attribute && !c.hasAttribute(QLatin1String(p.attribute)))
                faults << here + QStringLiteral(" lacks @") + QLatin1String(p.attribute);
            // A particle without content is walked too, with an empty sequence, so child elements
            // inside it are faults. When the device starts to fill such an element, its content
            // has to be added to the table.
            conform(c, p.content, here, faults);
        }
        if (n < p.min)
            faults << where + QStringLiteral(": ") + QLatin1String(p.name) +
                          QStringLiteral(" missing before ") +
                          (c.isNull() ? QStringLiteral("the end") : c.localName());
    }
    // Names the first child left over and stops; those after it are not listed.
    if (!c.isNull())
        faults << where + QStringLiteral(": unexpected ") + c.localName();
}

// Time stands before Date in the schema, and the order counts.
const Sequence kDateTime = {req(kTt, "Time", simple(kTt, {"Hour", "Minute", "Second"})),
                            req(kTt, "Date", simple(kTt, {"Year", "Month", "Day"}))};
// Has to stay above kProfile, which copies it: objects of one source file are initialised from top
// to bottom, and a copy made earlier would be empty.
const Sequence kResolution = simple(kTt, {"Width", "Height"});
// The sections may be absent, but those present must keep this order. In Media, any(kTt) accepts
// foreign elements and halts at tt:Extension, so the optional Extension after it can still match.
// A plain any() would take the Extension itself, whatever it held, and its content would go
// unchecked.
const Sequence kCapabilities = {
    opt(kTt, "Analytics"),
    opt(kTt, "Device",
        {req(kTt, "XAddr"), opt(kTt, "Network"), opt(kTt, "System"),
         opt(kTt, "IO",
             {opt(kTt, "InputConnectors"), opt(kTt, "RelayOutputs"), opt(kTt, "Extension")}),
         opt(kTt, "Security"), opt(kTt, "Extension")}),
    opt(kTt, "Events",
        {req(kTt, "XAddr"), req(kTt, "WSSubscriptionPolicySupport"), req(kTt, "WSPullPointSupport"),
         req(kTt, "WSPausableSubscriptionManagerInterfaceSupport"), any()}),
    opt(kTt, "Imaging", {req(kTt, "XAddr")}),
    opt(kTt, "Media",
        {req(kTt, "XAddr"),
         req(kTt, "StreamingCapabilities",
             {opt(kTt, "RTPMulticast"), opt(kTt, "RTP_TCP"), opt(kTt, "RTP_RTSP_TCP"),
              opt(kTt, "Extension")}),
         any(kTt), opt(kTt, "Extension")}),
    opt(kTt, "PTZ", {req(kTt, "XAddr"), any()}),
    opt(kTt, "Extension"),
};
// The content is spelled out for the video source, video encoder and PTZ configurations, which
// must also carry a token. The audio, analytics and metadata ones are listed without content, so
// they may be missing or empty, but child elements in them would be reported.
const Sequence kProfile = {
    req(kTt, "Name"),
    opt(kTt, "VideoSourceConfiguration",
        {req(kTt, "Name"), req(kTt, "UseCount"), req(kTt, "SourceToken"), req(kTt, "Bounds"),
         any()},
        "token"),
    opt(kTt, "AudioSourceConfiguration"),
    opt(kTt, "VideoEncoderConfiguration",
        {req(kTt, "Name"), req(kTt, "UseCount"), req(kTt, "Encoding"),
         req(kTt, "Resolution", kResolution), req(kTt, "Quality"),
         opt(kTt, "RateControl",
             simple(kTt, {"FrameRateLimit", "EncodingInterval", "BitrateLimit"})),
         opt(kTt, "MPEG4", simple(kTt, {"GovLength", "Mpeg4Profile"})),
         opt(kTt, "H264", simple(kTt, {"GovLength", "H264Profile"})),
         req(kTt, "Multicast",
             {req(kTt, "Address",
                  {req(kTt, "Type"), opt(kTt, "IPv4Address"), opt(kTt, "IPv6Address")}),
              req(kTt, "Port"), req(kTt, "TTL"), req(kTt, "AutoStart"), any()}),
         req(kTt, "SessionTimeout"), any()},
        "token"),
    opt(kTt, "AudioEncoderConfiguration"),
    opt(kTt, "VideoAnalyticsConfiguration"),
    opt(kTt, "PTZConfiguration",
        {req(kTt, "Name"), req(kTt, "UseCount"), req(kTt, "NodeToken"),
         opt(kTt, "DefaultAbsolutePantTiltPositionSpace"),
         opt(kTt, "DefaultAbsoluteZoomPositionSpace"),
         opt(kTt, "DefaultRelativePanTiltTranslationSpace"),
         opt(kTt, "DefaultRelativeZoomTranslationSpace"),
         opt(kTt, "DefaultContinuousPanTiltVelocitySpace"),
         opt(kTt, "DefaultContinuousZoomVelocitySpace"), opt(kTt, "DefaultPTZSpeed"),
         opt(kTt, "DefaultPTZTimeout"), opt(kTt, "PanTiltLimits"), opt(kTt, "ZoomLimits"),
         opt(kTt, "Extension")},
        "token"),
    opt(kTt, "MetadataConfiguration"),
    opt(kTt, "Extension"),
};
// A Subcode may hold one more Subcode, and that inner one is listed without content, so codes
// nested with values at that level are reported. Reason needs at least one Text.
const Sequence kFault = {
    req(kEnv, "Code",
        {req(kEnv, "Value"), opt(kEnv, "Subcode", {req(kEnv, "Value"), opt(kEnv, "Subcode")})}),
    req(kEnv, "Reason", {many(kEnv, "Text", {}, nullptr, 1)}),
    opt(kEnv, "Node"),
    opt(kEnv, "Role"),
    opt(kEnv, "Detail", {any()}),
};

// Where an answer departs from the element the standard expects, one line each.
std::string deviations(const QDomElement& answer, const Particle& expected)
{
    // An empty result means the answer conforms, which is what the tests compare with. A wrong top
    // element gives the single line "answered Fault", for instance, and its content is not walked,
    // since each of its children would only add noise.
    QStringList faults;
    if (!matches(answer, expected))
        faults << QStringLiteral("answered ") + answer.localName();
    else
        conform(answer, expected.content, answer.localName(), faults);
    return faults.join(QLatin1Char('\n')).toStdString();
}

} // namespace

TEST(DevsimOnvif, HttpDigestGuardsEveryServiceButTheClock)
{
    // The RTSP side is off here, as the test needs HTTP alone.
    OnvifDeviceSim sim(OnvifSimConfig{.auth = OnvifAuth::HttpDigestOnly, .rtsp = false});
    ASSERT_TRUE(sim.start());
    const Reply none = post(sim.httpPort(), {}, kInfo);
    EXPECT_EQ(none.status, 401);
    EXPECT_TRUE(none.headers.contains("WWW-Authenticate: Digest realm=\"devsim\""));
    // curl answers the challenge with a digest made from the wrong password, so this 401 is a
    // refused login and not a missing one.
    EXPECT_EQ(post(sim.httpPort(), {}, kInfo, "admin", "wrong").status, 401);
    const Reply right = post(sim.httpPort(), {}, kInfo, "admin", "admin");
    EXPECT_EQ(right.status, 200);
    EXPECT_TRUE(right.body.contains("<tds:SerialNumber>SIM-0001</tds:SerialNumber>"));
    // The clock has to be readable without a login: a client whose own clock differs needs the
    // device's time before it can make a token the device accepts.
    EXPECT_EQ(post(sim.httpPort(), {}, QStringLiteral("<tds:GetSystemDateAndTime/>")).status, 200);
}

TEST(DevsimOnvif, UsernameTokensMustBeRightAndFreshOnTheDeviceClock)
{
    // Two hours, 7200000 ms, so that a token made on this machine's clock is clearly stale for the
    // device.
    const qint64 ahead = 2 * 3600 * 1000LL;
    OnvifDeviceSim sim(
        OnvifSimConfig{.auth = OnvifAuth::WsSecurityOnly, .clockOffsetMs = ahead, .rtsp = false});
    ASSERT_TRUE(sim.start());
    // The time the simulated device believes it is, taken once and used for the tokens below.
    const QDateTime deviceNow = QDateTime::currentDateTimeUtc().addMSecs(ahead);
    // Each refused row spoils one thing and keeps the rest right. Taking ahead off deviceNow gives
    // this machine's real time, so that token has the right user and password and fails by its age
    // alone.
    const struct
    {
        const char* what;
        QString header;
        long status;
    } cases[] = {
        {"right", token("admin", "admin", deviceNow), 200},
        {"wrong password", token("admin", "nimda", deviceNow), 400},
        {"wrong user", token("root", "admin", deviceNow), 400},
        {"on our clock, not the device's", token("admin", "admin", deviceNow.addMSecs(-ahead)),
         400},
        {"no token", QString(), 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Reply r = post(sim.httpPort(), c.header, kInfo);
        EXPECT_EQ(r.status, c.status);
        // With tokens a refusal is a SOAP fault sent with status 400, not the 401 of HTTP digest,
        // so the fault's code has to be looked for in the body.
        if (c.status != 200) {
            EXPECT_TRUE(r.body.contains("ter:NotAuthorized"));
        }
    }
    // Four of the five rows are refused, and the request without a token counts among them.
    EXPECT_EQ(sim.authFailures(), 4);
}

TEST(DevsimOnvif, AnswersOnlyProbesForWhatItIs)
{
    OnvifDeviceSim sim(OnvifSimConfig{.rtsp = false});
    ASSERT_TRUE(sim.start());
    QUdpSocket socket;
    // Port 0 lets the system choose a free one; the device's answer comes back to it.
    ASSERT_TRUE(socket.bind(QHostAddress::LocalHost, 0));
    // Sends one WS-Discovery Probe straight to the simulator's port, not to a multicast group. The
    // id comes back in RelatesTo, which shows the probe an answer belongs to. The types are
    // qualified names whose prefixes the envelope declares.
    auto probe = [&](const char* id, const char* types) {
        const QByteArray message =
            QStringLiteral("<s:Envelope xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\" "
                           "xmlns:a=\"http://schemas.xmlsoap.org/ws/2004/08/addressing\" "
                           "xmlns:d=\"http://schemas.xmlsoap.org/ws/2005/04/discovery\" "
                           "xmlns:dn=\"http://www.onvif.org/ver10/network/wsdl\" "
                           "xmlns:p=\"urn:example:printers\"><s:Header><a:MessageID>%1"
                           "</a:MessageID></s:Header><s:Body><d:Probe><d:Types>%2</d:Types>"
                           "</d:Probe></s:Body></s:Envelope>")
                .arg(QLatin1String(id), QLatin1String(types))
                .toUtf8();
        socket.writeDatagram(message, QHostAddress::LocalHost, sim.discoveryPort());
    };
    // The printer's probe goes first: were it answered, that answer would normally be the first to
    // be read, and the check of RelatesTo would fail. The count of one answered probe rules it out
    // as well.
    probe("urn:uuid:printer", "p:Printer");
    probe("urn:uuid:camera", "dn:NetworkVideoTransmitter");
    ASSERT_TRUE(socket.waitForReadyRead(5000));
    const QByteArray answer = socket.receiveDatagram().data();
    EXPECT_TRUE(answer.contains("<wsa:RelatesTo>urn:uuid:camera</wsa:RelatesTo>"));
    EXPECT_TRUE(answer.contains(
        QStringLiteral("http://127.0.0.1:%1/onvif/device_service").arg(sim.httpPort()).toUtf8()));
    EXPECT_EQ(sim.probesAnswered(), 1);
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(answer, true));
    const char* d = "http://schemas.xmlsoap.org/ws/2005/04/discovery";
    // Discovery uses the addressing namespace of 2004, not the one of 2005 in kWsa that the event
    // service's answers use. With kWsa here, EndpointReference would be reported as missing.
    const char* wsa = "http://schemas.xmlsoap.org/ws/2004/08/addressing";
    const Particle probeMatches =
        req(d, "ProbeMatches",
            {many(d, "ProbeMatch",
                  {req(wsa, "EndpointReference",
                       {req(wsa, "Address"), opt(wsa, "ReferenceProperties"),
                        opt(wsa, "ReferenceParameters"), opt(wsa, "PortType"),
                        opt(wsa, "ServiceName"), any()}),
                   opt(d, "Types"), opt(d, "Scopes"), opt(d, "XAddrs"), req(d, "MetadataVersion"),
                   any()})});
    EXPECT_EQ(deviations(answerOf(doc), probeMatches), "");
}

// A camera stopped the moment it started stops: its RTSP loop may not be running yet.
TEST(DevsimOnvif, StopsRightAfterItStarts)
{
    // Runs the rounds on a thread of their own, so that this one can put a limit on a stop that
    // never returns. Forty rounds give a race between start and stop many chances to show.
    auto startsAndStops = std::async(std::launch::async, [] {
        for (int i = 0; i < 40; ++i) {
            OnvifDeviceSim sim;
            // Ends the rounds and hands false to the check at the bottom, so a failed start is
            // told apart from a stop that hangs.
            if (!sim.start())
                return false;
            sim.stop();
        }
        return true;
    });
    // The limit covers the forty rounds together, three seconds for each on average.
    if (startsAndStops.wait_for(std::chrono::seconds(120)) != std::future_status::ready) {
        ADD_FAILURE() << "a stop waited for ever";
        // The stuck thread cannot be joined: end here rather than at the ctest time-out.
        std::fflush(stdout);
        // Leaving the function would hang, because the future of std::async waits for its thread
        // when it is destroyed. _Exit runs no destructors and flushes no streams, hence the flush
        // above it.
        std::_Exit(1);
    }
    EXPECT_TRUE(startsAndStops.get());
}

TEST(DevsimOnvif, RtspStreamNeedsTheRightPassword)
{
    OnvifDeviceSim sim;
    ASSERT_TRUE(sim.start());
    const struct
    {
        // The password goes into the address; the user is "admin" in both rows, so the password
        // alone decides.
        const char* password;
        bool opens;
    } cases[] = {{"admin", true}, {"wrong", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.password);
        const QByteArray url = QStringLiteral("rtsp://admin:%1@127.0.0.1:%2/ch0/main")
                                   .arg(QLatin1String(c.password))
                                   .arg(sim.rtspPort())
                                   .toUtf8();
        AVFormatContext* ctx = nullptr;
        AVDictionary* options = nullptr;
        // Carries the media inside the RTSP connection, so no UDP ports are needed. The timeout
        // below is in microseconds, thus five seconds.
        av_dict_set(&options, "rtsp_transport", "tcp", 0);
        av_dict_set(&options, "timeout", "5000000", 0);
        const int rc = avformat_open_input(&ctx, url.constData(), nullptr, &options);
        // The open call leaves the options it did not use in the dictionary, whether it succeeded
        // or not, so it is freed before the result is looked at.
        av_dict_free(&options);
        EXPECT_EQ(rc >= 0, c.opens);
        // A failed open has already freed the context and set ctx to null, so there is nothing to
        // close.
        if (rc < 0)
            continue;
        ASSERT_GE(ctx->nb_streams, 1u);
        EXPECT_EQ(ctx->streams[0]->codecpar->codec_id, AV_CODEC_ID_H264);
        AVPacket* packet = av_packet_alloc();
        // Opening proves the login and the description of the stream; a packet that is not empty
        // proves that video really flows.
        EXPECT_GE(av_read_frame(ctx, packet), 0);
        EXPECT_GT(packet->size, 0);
        av_packet_free(&packet);
        avformat_close_input(&ctx);
    }
}

TEST(DevsimOnvif, AddressesNameTheAdvertisedHostOrTheOneAsked)
{
    // An empty advertised host makes the device name the address it was asked on. The other is
    // from a range reserved for documentation, so it can appear in an answer only if the
    // configuration put it there. The requests themselves go to the loopback address in both rows.
    const struct
    {
        const char* advertised;
        const char* host;
    } cases[] = {{"", "127.0.0.1"}, {"192.0.2.1", "192.0.2.1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.advertised);
        OnvifSimConfig config;
        config.advertisedHost = QLatin1String(c.advertised);
        OnvifDeviceSim sim(config);
        ASSERT_TRUE(sim.start());
        const quint16 http = sim.httpPort();
        const QString device = QStringLiteral("/onvif/device_service");
        const struct
        {
            // element is the local name of the elements that carry addresses in this answer, as
            // texts looks them up.
            QString path, request, element, scheme;
            // count is how many addresses the answer must hold: five for the services, whether
            // asked through GetCapabilities or GetServices.
            int port, count;
        } asks[] = {
            {device, QStringLiteral("<tds:GetCapabilities/>"), QStringLiteral("XAddr"),
             QStringLiteral("http"), http, 5},
            {device,
             QStringLiteral("<tds:GetServices><tds:IncludeCapability>false"
                            "</tds:IncludeCapability></tds:GetServices>"),
             QStringLiteral("XAddr"), QStringLiteral("http"), http, 5},
            {QStringLiteral("/onvif/event_service"),
             QStringLiteral("<tev:CreatePullPointSubscription/>"), QStringLiteral("Address"),
             QStringLiteral("http"), http, 1},
            {QStringLiteral("/onvif/media_service"),
             QStringLiteral("<trt:GetStreamUri><trt:StreamSetup><tt:Stream>RTP-Unicast"
                            "</tt:Stream><tt:Transport><tt:Protocol>RTSP</tt:Protocol>"
                            "</tt:Transport></trt:StreamSetup><trt:ProfileToken>prof0_sub"
                            "</trt:ProfileToken></trt:GetStreamUri>"),
             QStringLiteral("Uri"), QStringLiteral("rtsp"), sim.rtspPort(), 1},
        };
        for (const auto& ask : asks) {
            SCOPED_TRACE(ask.request.toStdString());
            const Reply r = call(http, ask.path, ask.request);
            ASSERT_EQ(r.status, 200) << r.body.constData();
            const QStringList addresses = texts(answerOf(parse(r)), ask.element);
            EXPECT_EQ(addresses.size(), ask.count);
            for (const QString& a : addresses) {
                const QUrl url(a);
                EXPECT_EQ(url.scheme(), ask.scheme) << a.toStdString();
                EXPECT_EQ(url.host().toStdString(), c.host) << a.toStdString();
                // Stream addresses must name the RTSP port and the others the HTTP port, so a
                // mix-up of the two shows here.
                EXPECT_EQ(url.port(), ask.port) << a.toStdString();
            }
        }
        // The simulator notes the addresses it hands out: 5 + 5 + 1 + 1 = 12 for the four requests
        // above.
        EXPECT_EQ(sim.addressesGiven().size(), 12u);
    }
}

TEST(DevsimOnvif, EveryAnswerFollowsTheStandardsSequences)
{
    OnvifDeviceSim sim;
    ASSERT_TRUE(sim.start());
    const QString device = QStringLiteral("/onvif/device_service");
    const QString media = QStringLiteral("/onvif/media_service");
    const QString ptz = QStringLiteral("/onvif/ptz_service");
    const QString imaging = QStringLiteral("/onvif/imaging_service");
    const QString events = QStringLiteral("/onvif/event_service");
    // Left empty as a mark: the loop below puts the current subscription's path in its place,
    // since that path is known only once the device has answered.
    const QString pullPoint; // the one the last subscription named
    const char* preset = "<tptz:PresetToken>p1</tptz:PresetToken>"; // the one SetPreset makes
    const char* velocity = "<tptz:Velocity><tt:PanTilt x=\"0.5\" y=\"0\"/></tptz:Velocity>";
    const char* focus =
        "<timg:Focus><tt:Continuous><tt:Speed>0.5</tt:Speed></tt:Continuous></timg:Focus>";
    // An action on a profile or video source, its token first.
    const auto on = [](const char* action, const char* tokenName, const char* token,
                       const char* rest = "") {
        // The action's prefix serves for its token too. on("tptz:Stop", "ProfileToken",
        // "prof0_main") gives
        // <tptz:Stop><tptz:ProfileToken>prof0_main</tptz:ProfileToken></tptz:Stop>, with rest,
        // when given, after the token.
        const QString prefix = QString::fromLatin1(action).section(QLatin1Char(':'), 0, 0);
        return QStringLiteral("<%1><%2:%3>%4</%2:%3>%5</%1>")
            .arg(QLatin1String(action), prefix, QLatin1String(tokenName), QLatin1String(token),
                 QLatin1String(rest));
    };
    // The rows run in order against one device, and some need what earlier ones did. SetPreset has
    // to come before GetPresets, which must list at least one preset, and before the rows that use
    // p1; RemovePreset comes after GotoPreset. The subscription is created before it is pulled,
    // renewed and at last ended. The device must also go on answering after the reboot request.
    const struct
    {
        QString path, request;
        // The unknown request GetNothing is the one row that expects an error: status 500 with a
        // Fault, whose content is checked like the other answers.
        long status;
        Particle answer;
    } rows[] = {
        {device, QStringLiteral("<tds:GetSystemDateAndTime/>"), 200,
         req(kTds, "GetSystemDateAndTimeResponse",
             {req(kTds, "SystemDateAndTime",
                  {req(kTt, "DateTimeType"), req(kTt, "DaylightSavings"),
                   opt(kTt, "TimeZone", {req(kTt, "TZ")}), opt(kTt, "UTCDateTime", kDateTime),
                   opt(kTt, "LocalDateTime", kDateTime), opt(kTt, "Extension")})})},
        {device,
         QStringLiteral("<tds:SetSystemDateAndTime><tds:DateTimeType>Manual</tds:DateTimeType>"
                        "<tds:DaylightSavings>false</tds:DaylightSavings><tds:TimeZone><tt:TZ>"
                        "UTC0</tt:TZ></tds:TimeZone><tds:UTCDateTime><tt:Time><tt:Hour>1"
                        "</tt:Hour><tt:Minute>2</tt:Minute><tt:Second>3</tt:Second></tt:Time>"
                        "<tt:Date><tt:Year>2030</tt:Year><tt:Month>4</tt:Month><tt:Day>5"
                        "</tt:Day></tt:Date></tds:UTCDateTime></tds:SetSystemDateAndTime>"),
         200, req(kTds, "SetSystemDateAndTimeResponse")},
        {device, kInfo, 200,
         req(kTds, "GetDeviceInformationResponse",
             simple(kTds,
                    {"Manufacturer", "Model", "FirmwareVersion", "SerialNumber", "HardwareId"}))},
        {device,
         QStringLiteral("<tds:GetCapabilities><tds:Category>All</tds:Category>"
                        "</tds:GetCapabilities>"),
         200, req(kTds, "GetCapabilitiesResponse", {req(kTds, "Capabilities", kCapabilities)})},
        {device,
         QStringLiteral("<tds:GetServices><tds:IncludeCapability>false"
                        "</tds:IncludeCapability></tds:GetServices>"),
         200,
         req(kTds, "GetServicesResponse",
             {many(kTds, "Service",
                   {req(kTds, "Namespace"), req(kTds, "XAddr"), opt(kTds, "Capabilities"),
                    req(kTds, "Version", simple(kTt, {"Major", "Minor"})), any()},
                   nullptr, 1)})},
        {device, QStringLiteral("<tds:SystemReboot/>"), 200,
         req(kTds, "SystemRebootResponse", {req(kTds, "Message")})},
        {device, QStringLiteral("<tds:GetNothing/>"), 500, req(kEnv, "Fault", kFault)},
        {media, QStringLiteral("<trt:GetVideoSources/>"), 200,
         req(kTrt, "GetVideoSourcesResponse",
             {many(kTrt, "VideoSources",
                   {req(kTt, "Framerate"), req(kTt, "Resolution", kResolution), opt(kTt, "Imaging"),
                    opt(kTt, "Extension")},
                   "token")})},
        {media, QStringLiteral("<trt:GetProfiles/>"), 200,
         req(kTrt, "GetProfilesResponse", {many(kTrt, "Profiles", kProfile, "token")})},
        {media,
         QStringLiteral("<trt:GetStreamUri><trt:StreamSetup><tt:Stream>RTP-Unicast</tt:Stream>"
                        "<tt:Transport><tt:Protocol>RTSP</tt:Protocol></tt:Transport>"
                        "</trt:StreamSetup><trt:ProfileToken>prof0_main</trt:ProfileToken>"
                        "</trt:GetStreamUri>"),
         200,
         req(kTrt, "GetStreamUriResponse",
             {req(kTrt, "MediaUri",
                  {req(kTt, "Uri"), req(kTt, "InvalidAfterConnect"), req(kTt, "InvalidAfterReboot"),
                   req(kTt, "Timeout"), any()})})},
        {media, on("trt:SetSynchronizationPoint", "ProfileToken", "prof0_main"), 200,
         req(kTrt, "SetSynchronizationPointResponse")},
        {ptz, on("tptz:ContinuousMove", "ProfileToken", "prof0_main", velocity), 200,
         req(kTptz, "ContinuousMoveResponse")},
        {ptz, on("tptz:Stop", "ProfileToken", "prof0_main"), 200, req(kTptz, "StopResponse")},
        {ptz,
         on("tptz:SetPreset", "ProfileToken", "prof0_main",
            "<tptz:PresetName>door</tptz:PresetName>"),
         200, req(kTptz, "SetPresetResponse", {req(kTptz, "PresetToken")})},
        {ptz, on("tptz:GetPresets", "ProfileToken", "prof0_main"), 200,
         req(kTptz, "GetPresetsResponse",
             {many(kTptz, "Preset", {opt(kTt, "Name"), opt(kTt, "PTZPosition")}, "token", 1)})},
        {ptz, on("tptz:GotoPreset", "ProfileToken", "prof0_main", preset), 200,
         req(kTptz, "GotoPresetResponse")},
        {ptz, on("tptz:RemovePreset", "ProfileToken", "prof0_main", preset), 200,
         req(kTptz, "RemovePresetResponse")},
        {imaging, on("timg:Move", "VideoSourceToken", "src0", focus), 200,
         req(kTimg, "MoveResponse")},
        {imaging, on("timg:Stop", "VideoSourceToken", "src0"), 200, req(kTimg, "StopResponse")},
        {events,
         QStringLiteral("<tev:CreatePullPointSubscription><tev:InitialTerminationTime>PT60S"
                        "</tev:InitialTerminationTime></tev:CreatePullPointSubscription>"),
         200,
         req(kTev, "CreatePullPointSubscriptionResponse",
             {req(kTev, "SubscriptionReference",
                  {req(kWsa, "Address"), opt(kWsa, "ReferenceParameters"), opt(kWsa, "Metadata"),
                   any()}),
              req(kWsnt, "CurrentTime"), req(kWsnt, "TerminationTime"), any()})},
        {pullPoint,
         QStringLiteral("<tev:PullMessages><tev:Timeout>PT0S</tev:Timeout><tev:MessageLimit>10"
                        "</tev:MessageLimit></tev:PullMessages>"),
         200,
         req(kTev, "PullMessagesResponse",
             {req(kTev, "CurrentTime"), req(kTev, "TerminationTime"),
              many(kWsnt, "NotificationMessage")})},
        {pullPoint,
         QStringLiteral("<wsnt:Renew><wsnt:TerminationTime>PT60S</wsnt:TerminationTime>"
                        "</wsnt:Renew>"),
         200,
         req(kWsnt, "RenewResponse",
             {req(kWsnt, "TerminationTime"), opt(kWsnt, "CurrentTime"), any()})},
        {pullPoint, QStringLiteral("<wsnt:Unsubscribe/>"), 200,
         req(kWsnt, "UnsubscribeResponse", {any()})},
    };
    QString subscription;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.request.toStdString());
        const Reply r =
            call(sim.httpPort(), row.path.isEmpty() ? subscription : row.path, row.request);
        // Does not end the test, so one run shows the deviations of the other rows as well.
        EXPECT_EQ(r.status, row.status) << r.body.constData();
        const QDomDocument doc = parse(r);
        const QDomElement answer = answerOf(doc);
        EXPECT_EQ(deviations(answer, row.answer), "");
        // The device gives a full URL, but call builds host and port itself and needs the path.
        // When the address is missing, value(0) yields an empty text instead of reading past the
        // list.
        if (answer.localName() == QLatin1String("CreatePullPointSubscriptionResponse"))
            subscription = QUrl(texts(answer, QStringLiteral("Address")).value(0)).path();
    }
}

TEST(DevsimOnvif, EveryListedProfileStreams)
{
    // Two video sources with a main and a sub stream each, which makes the four profiles counted
    // below.
    OnvifDeviceSim sim(OnvifSimConfig{.videoSources = 2});
    ASSERT_TRUE(sim.start());
    const QString media = QStringLiteral("/onvif/media_service");
    const QDomDocument doc =
        parse(call(sim.httpPort(), media, QStringLiteral("<trt:GetProfiles/>")));
    QStringList tokens;
    // The answer's direct children are the Profiles elements. One without a token would add an
    // empty text, and the request for its stream address would then be made with no profile.
    for (QDomElement p = answerOf(doc).firstChildElement(); !p.isNull(); p = p.nextSiblingElement())
        tokens << p.attribute(QStringLiteral("token"));
    EXPECT_EQ(tokens.size(), 4);
    for (const QString& token : tokens) {
        SCOPED_TRACE(token.toStdString());
        const Reply r = call(sim.httpPort(), media,
                             QStringLiteral("<trt:GetStreamUri><trt:StreamSetup><tt:Stream>"
                                            "RTP-Unicast</tt:Stream><tt:Transport><tt:Protocol>"
                                            "RTSP</tt:Protocol></tt:Transport></trt:StreamSetup>"
                                            "<trt:ProfileToken>%1</trt:ProfileToken>"
                                            "</trt:GetStreamUri>")
                                 .arg(token));
        EXPECT_EQ(r.status, 200) << r.body.constData();
        EXPECT_EQ(
            QUrl(texts(answerOf(parse(r)), QStringLiteral("Uri")).value(0)).scheme().toStdString(),
            "rtsp");
    }
}

TEST(DevsimOnvif, PullMessagesTellsTheTimeItAnswers)
{
    OnvifDeviceSim sim(OnvifSimConfig{.rtsp = false});
    ASSERT_TRUE(sim.start());
    const QDomDocument created = parse(call(sim.httpPort(), QStringLiteral("/onvif/event_service"),
                                            QStringLiteral("<tev:CreatePullPointSubscription/>")));
    const QString pullPoint =
        QUrl(texts(answerOf(created), QStringLiteral("Address")).value(0)).path();
    // An empty path would send the pull to the server's root, and the failure would then say
    // nothing about the subscription.
    ASSERT_FALSE(pullPoint.isEmpty());
    // Held three seconds without events; the time is named in whole seconds.
    const qint64 asked = QDateTime::currentMSecsSinceEpoch();
    const Reply r = call(sim.httpPort(), pullPoint,
                         QStringLiteral("<tev:PullMessages><tev:Timeout>PT3S</tev:Timeout>"
                                        "<tev:MessageLimit>10</tev:MessageLimit>"
                                        "</tev:PullMessages>"));
    const qint64 answered = QDateTime::currentMSecsSinceEpoch();
    ASSERT_EQ(r.status, 200) << r.body.constData();
    const QDateTime current = QDateTime::fromString(
        texts(answerOf(parse(r)), QStringLiteral("CurrentTime")).value(0), Qt::ISODate);
    // A missing or malformed CurrentTime parses to an invalid date, which has to be caught before
    // it is compared.
    ASSERT_TRUE(current.isValid());
    // Tells the time of answering from the time of asking. Asked at 10.9 s and answered at 13.9 s,
    // the device names 13, which is past 11.9; had it noted the time on arrival, it would name 10
    // and fail. Cutting to whole seconds loses less than one of the three, so the margin holds.
    EXPECT_GE(current.toMSecsSinceEpoch(), asked + 1000);
    // Whole seconds are cut down and not rounded up, so the time named cannot lie after the moment
    // the answer was in.
    EXPECT_LE(current.toMSecsSinceEpoch(), answered);
}
