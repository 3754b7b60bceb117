// The layer reads answers written to the ONVIF schemas, not only our emulator's, and fails
// cleanly on broken ones.
#include "accessunitbuilder.h"
#include "onvifclient.h"
#include "onvifparser.h"
#include "soapclient.h"
#include "streamframe.h"
#include "wsdiscoveryclient.h"
#include "wsusernametoken.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace onvif;

namespace {

QByteArray fixture(const char* name)
{
    QFile f(QStringLiteral(ONVIF_FIXTURES "/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

} // namespace

TEST(OnvifParser, ReadsDeviceInformation)
{
    SoapEnvelope e;
    ASSERT_EQ(OnvifParser::envelope(fixture("device_information.xml"), e), ONVIF_OK);
    DeviceInformation info;
    ASSERT_EQ(OnvifParser::deviceInformation(e, info), ONVIF_OK);
    EXPECT_EQ(info.manufacturer, "Example & Sons");
    EXPECT_EQ(info.model, "NVT-2000");
    EXPECT_EQ(info.firmwareVersion, "2.1.7 build 20240115");
    EXPECT_EQ(info.serialNumber, "EX-NVT2000-20240115-0042");
    EXPECT_EQ(info.hardwareId, "88");
}

TEST(OnvifParser, ReadsProfilesOfEveryEncodingWithOtherPrefixes)
{
    SoapEnvelope e;
    ASSERT_EQ(OnvifParser::envelope(fixture("profiles.xml"), e), ONVIF_OK);
    std::vector<MediaProfile> profiles;
    ASSERT_EQ(OnvifParser::profiles(e, profiles), ONVIF_OK);
    ASSERT_EQ(profiles.size(), 4u);
    const struct
    {
        const char* token;
        const char* encoding;
        int width, height, rate;
        const char* source;
        const char* ptz;
    } expected[] = {{"Profile_1", "H264", 1920, 1080, 25, "VideoSource_1", "PTZToken"},
                    {"Profile_2", "H265", 640, 360, 15, "VideoSource_1", ""},
                    {"Profile_3", "JPEG", 704, 576, 1, "VideoSource_1", ""},
                    {"Profile_4", "MPEG4", 720, 576, 0, "VideoSource_2", ""}};
    for (size_t i = 0; i < profiles.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(profiles[i].token, expected[i].token);
        EXPECT_EQ(profiles[i].encoding, expected[i].encoding);
        EXPECT_EQ(profiles[i].width, expected[i].width);
        EXPECT_EQ(profiles[i].height, expected[i].height);
        EXPECT_EQ(profiles[i].frameRateLimit, expected[i].rate);
        EXPECT_EQ(profiles[i].videoSourceToken, expected[i].source);
        EXPECT_EQ(profiles[i].ptzConfigurationToken, expected[i].ptz);
    }
}

TEST(OnvifParser, ReadsCapabilitiesWithInputsAndOutputs)
{
    SoapEnvelope e;
    ASSERT_EQ(OnvifParser::envelope(fixture("capabilities.xml"), e), ONVIF_OK);
    ServiceAddresses s;
    ASSERT_EQ(OnvifParser::capabilities(e, s), ONVIF_OK);
    EXPECT_EQ(s.media, "http://192.168.0.64/onvif/Media");
    EXPECT_EQ(s.ptz, "http://192.168.0.64/onvif/PTZ");
    EXPECT_EQ(s.events, "http://192.168.0.64/onvif/Events");
    EXPECT_EQ(s.inputConnectors, 1);
    EXPECT_EQ(s.relayOutputs, 1);
}

TEST(OnvifParser, FaultsResolveTheirSubcodeThroughNamespaces)
{
    const struct
    {
        const char* file;
        const char* code;
        const char* subcode;
        int error;
    } cases[] = {
        {"fault_not_authorized.xml", "Sender", "NotAuthorized", ONVIF_ERR_AUTH},
        {"fault_action_not_supported.xml", "Receiver", "ActionNotSupported",
         ONVIF_ERR_NOT_SUPPORTED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        SoapEnvelope e;
        ASSERT_EQ(OnvifParser::envelope(fixture(c.file), e), ONVIF_ERR_FAULT);
        EXPECT_EQ(e.faultCode, c.code);
        EXPECT_EQ(e.faultSubcode, c.subcode);
        EXPECT_EQ(e.faultSubcodeNs, "http://www.onvif.org/ver10/error");
        EXPECT_EQ(OnvifParser::faultError(e), c.error);
    }
}

TEST(OnvifParser, HttpAnswersAreClassified)
{
    const QByteArray raw = fixture("http_401_digest.txt");
    const QByteArray html = raw.mid(raw.indexOf("\n\n") + 2);
    const struct
    {
        long status;
        QByteArray body;
        int error;
    } cases[] = {
        {401, html, ONVIF_ERR_AUTH},
        {200, html, ONVIF_ERR_PROTOCOL},
        {400, fixture("fault_not_authorized.xml"), ONVIF_ERR_AUTH},
        {500, fixture("fault_action_not_supported.xml"), ONVIF_ERR_NOT_SUPPORTED},
        {500, fixture("device_information.xml"), ONVIF_ERR_PROTOCOL},
        {200, fixture("device_information.xml"), ONVIF_OK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        SoapEnvelope e;
        EXPECT_EQ(SoapClient::classify(c.status, c.body, e), c.error);
    }
}

TEST(OnvifParser, DigestChallengesAreRecognised)
{
    const QByteArray raw = fixture("http_401_digest.txt");
    QByteArray challenge;
    for (const QByteArray& line : raw.split('\n'))
        if (line.startsWith("WWW-Authenticate:"))
            challenge = line.mid(17);
    ASSERT_FALSE(challenge.isEmpty());
    EXPECT_TRUE(SoapClient::offersDigest(challenge));
    EXPECT_TRUE(SoapClient::offersDigest(" digest realm=\"x\", nonce=\"y\""));
    EXPECT_FALSE(SoapClient::offersDigest(" Basic realm=\"IP Camera\""));
    EXPECT_FALSE(SoapClient::offersDigest(""));
}

TEST(OnvifParser, ProbeMatchNeedsOurMessageAndPicksAnIpv4Address)
{
    const QByteArray xml = fixture("probe_matches.xml");
    std::vector<ProbeMatch> matches;
    EXPECT_EQ(OnvifParser::probeMatches(xml, {QStringLiteral("urn:uuid:other")}, matches),
              ONVIF_ERR_PROTOCOL);
    EXPECT_TRUE(matches.empty());
    ASSERT_EQ(OnvifParser::probeMatches(
                  xml, {QStringLiteral("urn:uuid:0a6dc791-2be6-4991-9af1-454778a1917a")}, matches),
              ONVIF_OK);
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_EQ(matches[0].endpoint, "urn:uuid:6f0c1a52-3b7e-4c1d-8a9e-020000a1b2c3");
    EXPECT_EQ(matches[0].types, QStringList{"NetworkVideoTransmitter"});
    EXPECT_EQ(matches[0].xaddrs.size(), 2);
    EXPECT_EQ(matches[0].metadataVersion, 10);
}

TEST(WsDiscovery, SearchRecordTakesTheFirstReachableIpv4Address)
{
    struct Case
    {
        QStringList xaddrs;
        const char* address;
        int port;
    };
    const Case cases[] = {
        {{"http://[fe80::ff:fea1:b2c3]/onvif/device_service",
          "http://192.168.1.64:8080/onvif/device_service"},
         "192.168.1.64",
         8080},
        {{"https://10.0.0.9/onvif/device_service"}, "10.0.0.9", 443},
        {{"http://10.0.0.5:0/onvif/device_service", "http://10.0.0.6/onvif/device_service"},
         "10.0.0.6",
         80},
        {{"http://10.0.0.5:0/onvif/device_service"}, "", 0},
        {{"http://camera.example/onvif/device_service", "http://10.0.0.7:99999/x"}, "", 0},
    };
    for (const Case& c : cases) {
        ProbeMatch m;
        m.endpoint = QStringLiteral("urn:uuid:6f0c1a52-3b7e-4c1d-8a9e-020000a1b2c3");
        m.scopes = QStringList{"onvif://www.onvif.org/name/Front%20Door"};
        m.xaddrs = c.xaddrs;
        ONVIF_LanAnswer a;
        WsDiscoveryClient::lanAnswer(m, a);
        EXPECT_STREQ(a.address, c.address) << c.xaddrs.join(' ').toStdString();
        EXPECT_EQ(a.port, c.port) << c.xaddrs.join(' ').toStdString();
        EXPECT_EQ(a.httpPort, c.port);
        EXPECT_STREQ(a.hostName, "Front Door");
        EXPECT_STREQ(a.serial, "6f0c1a523b7e4c1d8a9e020000a1b2c");
    }
}

TEST(OnvifParser, BrokenDocumentsFailCleanly)
{
    const QByteArray good = fixture("profiles.xml");
    const QByteArray deep = QByteArray("<a>").repeated(200) + QByteArray("</a>").repeated(200);
    const struct
    {
        const char* what;
        QByteArray xml;
    } cases[] = {
        {"empty", QByteArray()},
        {"truncated", good.left(good.size() / 2)},
        {"truncated at the end", good.left(good.size() - 12)},
        {"not xml", QByteArray("HTTP/1.1 200 OK\r\n\r\nhello")},
        {"mismatched tags",
         QByteArray("<env:Envelope xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\">"
                    "<env:Body><x></y></env:Body></env:Envelope>")},
        {"undeclared prefix", QByteArray("<env:Envelope><env:Body/></env:Envelope>")},
        {"SOAP 1.1 envelope",
         QByteArray("<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                    "<s:Body><x/></s:Body></s:Envelope>")},
        {"no body",
         QByteArray("<env:Envelope xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\"/>")},
        {"entity declarations",
         QByteArray("<?xml version=\"1.0\"?><!DOCTYPE e [<!ENTITY a \"aaaa\">]>"
                    "<env:Envelope xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\">"
                    "<env:Body><x>&a;</x></env:Body></env:Envelope>")},
        {"nested too deeply", deep},
        {"too large", QByteArray(XmlNode::kMaxBytes + 1, ' ')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SoapEnvelope e;
        EXPECT_EQ(OnvifParser::envelope(c.xml, e), ONVIF_ERR_PROTOCOL);
        EXPECT_EQ(e.payload, nullptr);
    }
}

TEST(OnvifParser, TextIsReadInTheEncodingOfItsBytes)
{
    const QString document =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?><SOAP-ENV:Envelope "
                       "xmlns:SOAP-ENV=\"http://www.w3.org/2003/05/soap-envelope\" "
                       "xmlns:tds=\"http://www.onvif.org/ver10/device/wsdl\"><SOAP-ENV:Body>"
                       "<tds:GetDeviceInformationResponse><tds:Manufacturer>M\u00fcller Sicherheit"
                       "</tds:Manufacturer></tds:GetDeviceInformationResponse></SOAP-ENV:Body>"
                       "</SOAP-ENV:Envelope>");
    QByteArray utf16 = "\xff\xfe";
    for (const QChar c : document.arg("UTF-16"))
        utf16 += QByteArray(reinterpret_cast<const char*>(&c), 2); // little-endian
    const struct
    {
        const char* what;
        QByteArray xml;
    } cases[] = {
        {"UTF-16 declared over UTF-8 bytes", document.arg("UTF-16").toUtf8()},
        {"UTF-16 declared over UTF-8 bytes with their mark",
         "\xef\xbb\xbf" + document.arg("utf-16").toUtf8()},
        {"Latin-1 declared over UTF-8 bytes", document.arg("ISO-8859-1").toUtf8()},
        {"UTF-8 as declared", document.arg("UTF-8").toUtf8()},
        {"Latin-1 as declared", document.arg("ISO-8859-1").toLatin1()},
        {"UTF-16 as declared", utf16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SoapEnvelope e;
        ASSERT_EQ(OnvifParser::envelope(c.xml, e), ONVIF_OK);
        DeviceInformation info;
        ASSERT_EQ(OnvifParser::deviceInformation(e, info), ONVIF_OK);
        EXPECT_EQ(info.manufacturer, QStringLiteral("M\u00fcller Sicherheit"));
    }
}

TEST(XmlNode, LimitsAreEnforcedBeforeTheTreeGrows)
{
    QString error;
    const QByteArray deep = QByteArray("<a>").repeated(XmlNode::kMaxDepth + 1) +
                            QByteArray("</a>").repeated(XmlNode::kMaxDepth + 1);
    EXPECT_EQ(XmlNode::parse(deep, &error), nullptr);
    EXPECT_EQ(error, "nested too deeply");
    const QByteArray wide = "<a>" + QByteArray("<b/>").repeated(XmlNode::kMaxElements) + "</a>";
    EXPECT_EQ(XmlNode::parse(wide, &error), nullptr);
    EXPECT_EQ(error, "too many elements");
    const QByteArray shallow = QByteArray("<a>").repeated(XmlNode::kMaxDepth) +
                               QByteArray("</a>").repeated(XmlNode::kMaxDepth);
    EXPECT_NE(XmlNode::parse(shallow, &error), nullptr);
}

TEST(OnvifParser, AnswerOfTheWrongKindIsRefused)
{
    SoapEnvelope e;
    ASSERT_EQ(OnvifParser::envelope(fixture("device_information.xml"), e), ONVIF_OK);
    std::vector<MediaProfile> profiles;
    EXPECT_EQ(OnvifParser::profiles(e, profiles), ONVIF_ERR_PROTOCOL);
    QString uri;
    EXPECT_EQ(OnvifParser::streamUri(e, uri), ONVIF_ERR_PROTOCOL);
}

TEST(WsUsernameToken, DigestMatchesTheStandardsExample)
{
    // The worked example of the ONVIF programmer's guide.
    EXPECT_EQ(WsUsernameToken::digest(QByteArray::fromBase64("LKqI6G/AikKCQrN0zqZFlg=="),
                                      QStringLiteral("2010-09-16T07:50:45Z"),
                                      QStringLiteral("userpassword")),
              "tuOSpGlFlIXsozq4HFNeeGeFLEI=");
}

TEST(WsUsernameToken, HeaderCarriesTheDeviceTimeAndEscapedUser)
{
    QByteArray nonce;
    for (char i = 0; i < 16; ++i)
        nonce.append(i);
    const QString h =
        WsUsernameToken::header(QStringLiteral("a<b"), QStringLiteral("secret"), nonce,
                                QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC));
    EXPECT_TRUE(h.contains("<wsse:Username>a&lt;b</wsse:Username>"));
    EXPECT_TRUE(h.contains("<wsu:Created>2026-01-02T03:04:05Z</wsu:Created>"));
    EXPECT_TRUE(h.contains(">kFEsDyAWyMvuU4XN4w6Dym/sfO4=</wsse:Password>"));
    EXPECT_FALSE(h.contains("secret"));
}

namespace {
std::vector<uint8_t> nal(std::initializer_list<uint8_t> bytes)
{
    std::vector<uint8_t> v = {0, 0, 0, 1};
    v.insert(v.end(), bytes);
    return v;
}
} // namespace

TEST(AccessUnitBuilder, GathersUnitsAndPutsParameterSetsBeforeKeyFrames)
{
    AccessUnitBuilder b(false);
    const auto sps = nal({0x67, 1, 2}), pps = nal({0x68, 3}), idr = nal({0x65, 9, 9}),
               slice = nal({0x41, 7});
    std::vector<uint8_t> sets = sps;
    sets.insert(sets.end(), pps.begin(), pps.end());
    b.setParameterSets(sets.data(), sets.size());
    AccessUnitBuilder::Unit u;
    // A delta frame before any key frame cannot be decoded: dropped.
    EXPECT_FALSE(b.push(slice.data(), slice.size(), 0, u));
    EXPECT_FALSE(b.push(idr.data(), idr.size(), 40, u));
    // Second slice of the same picture joins it.
    EXPECT_FALSE(b.push(idr.data(), idr.size(), 40, u));
    ASSERT_TRUE(b.push(slice.data(), slice.size(), 80, u));
    EXPECT_TRUE(u.key);
    EXPECT_EQ(u.pts, 40);
    std::vector<uint8_t> expected = sets;
    expected.insert(expected.end(), idr.begin(), idr.end());
    expected.insert(expected.end(), idr.begin(), idr.end());
    EXPECT_EQ(u.data, expected);
    ASSERT_TRUE(b.flush(u));
    EXPECT_FALSE(u.key);
    EXPECT_EQ(u.data, slice);
}

TEST(AccessUnitBuilder, InBandParameterSetsAreKeptAndNotDoubled)
{
    AccessUnitBuilder b(false);
    const auto sps = nal({0x67, 5}), pps = nal({0x68, 6}), idr = nal({0x65, 1});
    AccessUnitBuilder::Unit u;
    b.push(sps.data(), sps.size(), 0, u);
    b.push(pps.data(), pps.size(), 0, u);
    b.push(idr.data(), idr.size(), 0, u);
    ASSERT_TRUE(b.push(idr.data(), idr.size(), 40, u));
    std::vector<uint8_t> first = sps;
    first.insert(first.end(), pps.begin(), pps.end());
    first.insert(first.end(), idr.begin(), idr.end());
    EXPECT_EQ(u.data, first);
    // The next key frame lacks them: the ones seen in the stream are put in front.
    ASSERT_TRUE(b.flush(u));
    EXPECT_EQ(u.data, first);
}

TEST(AccessUnitBuilder, ParameterSetsSentApartWaitForTheNextKeyFrame)
{
    AccessUnitBuilder b(false);
    const auto sps = nal({0x67, 5}), pps = nal({0x68, 6}), idr = nal({0x65, 1}),
               slice = nal({0x41, 2});
    AccessUnitBuilder::Unit u;
    b.push(idr.data(), idr.size(), 0, u);
    ASSERT_TRUE(b.push(sps.data(), sps.size(), 40, u)); // completes the first key frame
    b.push(pps.data(), pps.size(), 40, u);
    EXPECT_FALSE(b.push(idr.data(), idr.size(), 80, u)); // sets alone are not a frame
    ASSERT_TRUE(b.push(slice.data(), slice.size(), 120, u));
    std::vector<uint8_t> expected = sps;
    expected.insert(expected.end(), pps.begin(), pps.end());
    expected.insert(expected.end(), idr.begin(), idr.end());
    EXPECT_TRUE(u.key);
    EXPECT_EQ(u.data, expected);
}

TEST(AccessUnitBuilder, OversizedUnitIsDroppedWhole)
{
    AccessUnitBuilder b(true);
    std::vector<uint8_t> irap = nal({0x26, 0x01}); // H.265 IDR
    irap.resize(STREAM_FRAME_MAX_PAYLOAD / 2 + 10, 0x55);
    AccessUnitBuilder::Unit u;
    b.push(irap.data(), irap.size(), 0, u);
    b.push(irap.data(), irap.size(), 0, u);
    b.push(irap.data(), irap.size(), 0, u);
    EXPECT_FALSE(b.flush(u));
    const auto small = nal({0x26, 0x01, 7});
    b.push(small.data(), small.size(), 40, u);
    ASSERT_TRUE(b.flush(u));
    EXPECT_TRUE(u.key);
    EXPECT_EQ(u.data, small);
}
