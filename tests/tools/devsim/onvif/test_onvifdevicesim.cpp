// devsim's ONVIF face checked on its own, with plain libcurl, libavformat and UDP, so the client
// layer's tests rest on a device that really refuses what a real one refuses.
#include "onvifdevicesim.h"

#include <QCryptographicHash>
#include <QDomDocument>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QUrl>
#include <curl/curl.h>
#include <gtest/gtest.h>

extern "C" {
#include <libavformat/avformat.h>
}

using devsim::OnvifAuth;
using devsim::OnvifDeviceSim;
using devsim::OnvifSimConfig;

namespace {

size_t collect(char* data, size_t size, size_t count, void* out)
{
    static_cast<QByteArray*>(out)->append(data, static_cast<qsizetype>(size * count));
    return size * count;
}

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
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, envelope.constData());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &r.body);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &collect);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &r.headers);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, 5000L);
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

QString token(const QString& user, const QString& password, const QDateTime& created)
{
    const QByteArray nonce = QByteArray("0123456789abcdef");
    const QString when = created.toUTC().toString(Qt::ISODate);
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
    EXPECT_TRUE(doc.setContent(reply.body, true)) << reply.body.constData();
    return doc;
}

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
    QStringList out;
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.localName() == name)
            out << e.text().trimmed();
        out << texts(e, name);
    }
    return out;
}

} // namespace

TEST(DevsimOnvif, HttpDigestGuardsEveryServiceButTheClock)
{
    OnvifDeviceSim sim(OnvifSimConfig{.auth = OnvifAuth::HttpDigestOnly, .rtsp = false});
    ASSERT_TRUE(sim.start());
    const Reply none = post(sim.httpPort(), {}, kInfo);
    EXPECT_EQ(none.status, 401);
    EXPECT_TRUE(none.headers.contains("WWW-Authenticate: Digest realm=\"devsim\""));
    EXPECT_EQ(post(sim.httpPort(), {}, kInfo, "admin", "wrong").status, 401);
    const Reply right = post(sim.httpPort(), {}, kInfo, "admin", "admin");
    EXPECT_EQ(right.status, 200);
    EXPECT_TRUE(right.body.contains("<tds:SerialNumber>SIM-0001</tds:SerialNumber>"));
    EXPECT_EQ(post(sim.httpPort(), {}, QStringLiteral("<tds:GetSystemDateAndTime/>")).status, 200);
}

TEST(DevsimOnvif, UsernameTokensMustBeRightAndFreshOnTheDeviceClock)
{
    const qint64 ahead = 2 * 3600 * 1000LL;
    OnvifDeviceSim sim(
        OnvifSimConfig{.auth = OnvifAuth::WsSecurityOnly, .clockOffsetMs = ahead, .rtsp = false});
    ASSERT_TRUE(sim.start());
    const QDateTime deviceNow = QDateTime::currentDateTimeUtc().addMSecs(ahead);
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
        if (c.status != 200) {
            EXPECT_TRUE(r.body.contains("ter:NotAuthorized"));
        }
    }
    EXPECT_EQ(sim.authFailures(), 4);
}

TEST(DevsimOnvif, AnswersOnlyProbesForWhatItIs)
{
    OnvifDeviceSim sim(OnvifSimConfig{.rtsp = false});
    ASSERT_TRUE(sim.start());
    QUdpSocket socket;
    ASSERT_TRUE(socket.bind(QHostAddress::LocalHost, 0));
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
    probe("urn:uuid:printer", "p:Printer");
    probe("urn:uuid:camera", "dn:NetworkVideoTransmitter");
    ASSERT_TRUE(socket.waitForReadyRead(5000));
    const QByteArray answer = socket.receiveDatagram().data();
    EXPECT_TRUE(answer.contains("<wsa:RelatesTo>urn:uuid:camera</wsa:RelatesTo>"));
    EXPECT_TRUE(answer.contains(
        QStringLiteral("http://127.0.0.1:%1/onvif/device_service").arg(sim.httpPort()).toUtf8()));
    EXPECT_EQ(sim.probesAnswered(), 1);
}

TEST(DevsimOnvif, RtspStreamNeedsTheRightPassword)
{
    OnvifDeviceSim sim;
    ASSERT_TRUE(sim.start());
    const struct
    {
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
        av_dict_set(&options, "rtsp_transport", "tcp", 0);
        av_dict_set(&options, "timeout", "5000000", 0);
        const int rc = avformat_open_input(&ctx, url.constData(), nullptr, &options);
        av_dict_free(&options);
        EXPECT_EQ(rc >= 0, c.opens);
        if (rc < 0)
            continue;
        ASSERT_GE(ctx->nb_streams, 1u);
        EXPECT_EQ(ctx->streams[0]->codecpar->codec_id, AV_CODEC_ID_H264);
        AVPacket* packet = av_packet_alloc();
        EXPECT_GE(av_read_frame(ctx, packet), 0);
        EXPECT_GT(packet->size, 0);
        av_packet_free(&packet);
        avformat_close_input(&ctx);
    }
}

TEST(DevsimOnvif, AddressesNameTheAdvertisedHostOrTheOneAsked)
{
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
            QString path, request, element, scheme;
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
                EXPECT_EQ(url.port(), ask.port) << a.toStdString();
            }
        }
        EXPECT_EQ(sim.addressesGiven().size(), 12u);
    }
}
