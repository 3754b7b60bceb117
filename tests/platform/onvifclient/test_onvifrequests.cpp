// The ONVIF layer against a camera of another maker on loopback: every request it sends keeps the
// element order and the required elements of the ONVIF schemas, and answers shaped like real
// cameras' are understood.
#include "onvifclient.h"
#include "recordedpeer.h"
#include "waitfor.h"

#include <QDateTime>
#include <QXmlStreamReader>
#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>

namespace {

// Answer bodies of a camera, by the last segment of the request's action.
std::map<QString, QString> cameraAnswers()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    return {
        {"GetSystemDateAndTime",
         QStringLiteral("<tds:GetSystemDateAndTimeResponse><tds:SystemDateAndTime>"
                        "<tt:DateTimeType>Manual</tt:DateTimeType><tt:DaylightSavings>false"
                        "</tt:DaylightSavings><tt:TimeZone><tt:TZ>CST-8:00:00</tt:TZ></tt:TimeZone>"
                        "<tt:UTCDateTime><tt:Time><tt:Hour>%1</tt:Hour><tt:Minute>%2</tt:Minute>"
                        "<tt:Second>%3</tt:Second></tt:Time><tt:Date><tt:Year>%4</tt:Year>"
                        "<tt:Month>%5</tt:Month><tt:Day>%6</tt:Day></tt:Date></tt:UTCDateTime>"
                        "</tds:SystemDateAndTime></tds:GetSystemDateAndTimeResponse>")
             .arg(now.time().hour())
             .arg(now.time().minute())
             .arg(now.time().second())
             .arg(now.date().year())
             .arg(now.date().month())
             .arg(now.date().day())},
        // A camera of the newer profiles: the service list only.
        {"GetCapabilities",
         "<SOAP-ENV:Fault><SOAP-ENV:Code><SOAP-ENV:Value>SOAP-ENV:Receiver</SOAP-ENV:Value>"
         "<SOAP-ENV:Subcode><SOAP-ENV:Value>ter:ActionNotSupported</SOAP-ENV:Value>"
         "</SOAP-ENV:Subcode></SOAP-ENV:Code><SOAP-ENV:Reason><SOAP-ENV:Text xml:lang=\"en\">"
         "Optional Action Not Implemented</SOAP-ENV:Text></SOAP-ENV:Reason></SOAP-ENV:Fault>"},
        {"GetServices",
         "<tds:GetServicesResponse>"
         "<tds:Service><tds:Namespace>http://www.onvif.org/ver10/device/wsdl</tds:Namespace>"
         "<tds:XAddr>http://192.168.1.108/onvif/device_service</tds:XAddr><tds:Version>"
         "<tt:Major>2</tt:Major><tt:Minor>60</tt:Minor></tds:Version></tds:Service>"
         "<tds:Service><tds:Namespace>http://www.onvif.org/ver10/media/wsdl</tds:Namespace>"
         "<tds:XAddr>http://192.168.1.108/onvif/Media</tds:XAddr><tds:Version><tt:Major>2"
         "</tt:Major><tt:Minor>60</tt:Minor></tds:Version></tds:Service>"
         "<tds:Service><tds:Namespace>http://www.onvif.org/ver20/ptz/wsdl</tds:Namespace>"
         "<tds:XAddr>http://192.168.1.108/onvif/PTZ</tds:XAddr><tds:Version><tt:Major>2"
         "</tt:Major><tt:Minor>60</tt:Minor></tds:Version></tds:Service>"
         "<tds:Service><tds:Namespace>http://www.onvif.org/ver20/imaging/wsdl</tds:Namespace>"
         "<tds:XAddr>http://192.168.1.108/onvif/Imaging</tds:XAddr><tds:Version><tt:Major>2"
         "</tt:Major><tt:Minor>60</tt:Minor></tds:Version></tds:Service>"
         "<tds:Service><tds:Namespace>http://www.onvif.org/ver10/events/wsdl</tds:Namespace>"
         "<tds:XAddr>http://192.168.1.108/onvif/Events</tds:XAddr><tds:Version><tt:Major>2"
         "</tt:Major><tt:Minor>60</tt:Minor></tds:Version></tds:Service>"
         "</tds:GetServicesResponse>"},
        {"GetDeviceInformation",
         "<tds:GetDeviceInformationResponse><tds:Manufacturer>Acme</tds:Manufacturer>"
         "<tds:Model>IPC-B140</tds:Model><tds:FirmwareVersion>V5.7.3 build 230615"
         "</tds:FirmwareVersion><tds:SerialNumber>E12345678</tds:SerialNumber>"
         "<tds:HardwareId>88</tds:HardwareId></tds:GetDeviceInformationResponse>"},
        {"GetVideoSources",
         "<trt:GetVideoSourcesResponse><trt:VideoSources token=\"VideoSource_1\">"
         "<tt:Framerate>25</tt:Framerate><tt:Resolution><tt:Width>1920</tt:Width>"
         "<tt:Height>1080</tt:Height></tt:Resolution></trt:VideoSources>"
         "</trt:GetVideoSourcesResponse>"},
        {"GetProfiles",
         "<trt:GetProfilesResponse><trt:Profiles token=\"Profile_1\" fixed=\"true\">"
         "<tt:Name>mainStream</tt:Name><tt:VideoSourceConfiguration token=\"VSC_1\">"
         "<tt:Name>VSC_1</tt:Name><tt:UseCount>2</tt:UseCount><tt:SourceToken>VideoSource_1"
         "</tt:SourceToken><tt:Bounds x=\"0\" y=\"0\" width=\"1920\" height=\"1080\"/>"
         "</tt:VideoSourceConfiguration><tt:VideoEncoderConfiguration token=\"VEC_1\">"
         "<tt:Name>VEC_1</tt:Name><tt:UseCount>1</tt:UseCount><tt:Encoding>H264</tt:Encoding>"
         "<tt:Resolution><tt:Width>1920</tt:Width><tt:Height>1080</tt:Height></tt:Resolution>"
         "<tt:Quality>4</tt:Quality><tt:RateControl><tt:FrameRateLimit>25</tt:FrameRateLimit>"
         "<tt:EncodingInterval>1</tt:EncodingInterval><tt:BitrateLimit>4096</tt:BitrateLimit>"
         "</tt:RateControl></tt:VideoEncoderConfiguration><tt:PTZConfiguration token=\"PTZ_1\">"
         "<tt:Name>PTZ_1</tt:Name><tt:UseCount>2</tt:UseCount><tt:NodeToken>PTZNODE_1"
         "</tt:NodeToken></tt:PTZConfiguration></trt:Profiles>"
         "<trt:Profiles token=\"Profile_2\" fixed=\"true\"><tt:Name>subStream</tt:Name>"
         "<tt:VideoSourceConfiguration token=\"VSC_1\"><tt:Name>VSC_1</tt:Name>"
         "<tt:UseCount>2</tt:UseCount><tt:SourceToken>VideoSource_1</tt:SourceToken>"
         "<tt:Bounds x=\"0\" y=\"0\" width=\"1920\" height=\"1080\"/>"
         "</tt:VideoSourceConfiguration><tt:VideoEncoderConfiguration token=\"VEC_2\">"
         "<tt:Name>VEC_2</tt:Name><tt:UseCount>1</tt:UseCount><tt:Encoding>H264</tt:Encoding>"
         "<tt:Resolution><tt:Width>640</tt:Width><tt:Height>360</tt:Height></tt:Resolution>"
         "<tt:Quality>4</tt:Quality></tt:VideoEncoderConfiguration></trt:Profiles>"
         "</trt:GetProfilesResponse>"},
        // Port 1 on loopback: the stream is refused at once; only the request matters here.
        {"GetStreamUri",
         "<trt:GetStreamUriResponse><trt:MediaUri><tt:Uri>rtsp://192.168.1.108:1/cam/realmonitor"
         "?channel=1&amp;subtype=0</tt:Uri><tt:InvalidAfterConnect>false</tt:InvalidAfterConnect>"
         "<tt:InvalidAfterReboot>false</tt:InvalidAfterReboot><tt:Timeout>PT60S</tt:Timeout>"
         "</trt:MediaUri></trt:GetStreamUriResponse>"},
        {"SetSynchronizationPoint", "<trt:SetSynchronizationPointResponse/>"},
        {"ContinuousMove", "<tptz:ContinuousMoveResponse/>"},
        {"Stop", "<tptz:StopResponse/>"},
        {"Move", "<timg:MoveResponse/>"},
        {"GetPresets",
         "<tptz:GetPresetsResponse><tptz:Preset token=\"1\"><tt:Name>P001</tt:Name></tptz:Preset>"
         "<tptz:Preset token=\"2\"><tt:Name>P002</tt:Name></tptz:Preset>"
         "<tptz:Preset token=\"3\"><tt:Name>P003</tt:Name></tptz:Preset>"
         "<tptz:Preset token=\"7\"><tt:Name>3</tt:Name></tptz:Preset>"
         "</tptz:GetPresetsResponse>"},
        {"SetPreset",
         "<tptz:SetPresetResponse><tptz:PresetToken>4</tptz:PresetToken></tptz:SetPresetResponse>"},
        {"GotoPreset", "<tptz:GotoPresetResponse/>"},
        {"RemovePreset", "<tptz:RemovePresetResponse/>"},
        {"SetSystemDateAndTime", "<tds:SetSystemDateAndTimeResponse/>"},
        {"SystemReboot", "<tds:SystemRebootResponse><tds:Message>Rebooting in 30 seconds"
                         "</tds:Message></tds:SystemRebootResponse>"},
        {"CreatePullPointSubscriptionRequest",
         "<tev:CreatePullPointSubscriptionResponse><tev:SubscriptionReference><wsa5:Address>"
         "http://192.168.1.108/onvif/Subscription?Idx=0</wsa5:Address>"
         "</tev:SubscriptionReference><wsnt:CurrentTime>2026-12-13T02:00:00Z</wsnt:CurrentTime>"
         "<wsnt:TerminationTime>2026-12-13T02:01:00Z</wsnt:TerminationTime>"
         "</tev:CreatePullPointSubscriptionResponse>"},
        {"PullMessagesRequest",
         "<tev:PullMessagesResponse><tev:CurrentTime>2026-12-13T02:00:00Z</tev:CurrentTime>"
         "<tev:TerminationTime>2026-12-13T02:01:00Z</tev:TerminationTime>"
         "</tev:PullMessagesResponse>"},
        {"RenewRequest",
         "<wsnt:RenewResponse><wsnt:TerminationTime>2026-12-13T02:01:00Z</wsnt:TerminationTime>"
         "<wsnt:CurrentTime>2026-12-13T02:00:00Z</wsnt:CurrentTime></wsnt:RenewResponse>"},
        {"UnsubscribeRequest", "<wsnt:UnsubscribeResponse/>"},
    };
}

QString lastSegment(const QString& action)
{
    return action.mid(action.lastIndexOf(u'/') + 1);
}

// The text of the first element of this local name in a document; null when there is none.
QString elementText(const QByteArray& xml, const QString& localName)
{
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == localName)
            return reader.readElementText();
    return {};
}

class OnvifPeer : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(ONVIF_Init(), 1); }
    void TearDown() override { ONVIF_Cleanup(); }

    // A camera on loopback answering as recorded; `change` edits the bodies (or gives whole
    // documents) before it starts.
    RecordedPeer& start(const std::function<void(std::map<QString, QString>&)>& change = {})
    {
        std::map<QString, QString> answers = cameraAnswers();
        if (change)
            change(answers);
        const QString endpoint =
            answers.count("Probe") ? answers["Probe"] : QStringLiteral("urn:uuid:") + kEndpointUuid;
        m_peer = std::make_unique<RecordedPeer>(
            [answers, endpoint](const RecordedPeer& peer, const RecordedPeer::Request& r) {
                const QString name = lastSegment(r.action);
                if (name == QLatin1String("Probe"))
                    return peer.probeMatches(r.body, endpoint);
                const auto it = answers.find(name);
                if (it != answers.end() && it->second.startsWith(QLatin1String("<?xml")))
                    return it->second.toUtf8(); // a whole document, as it is
                return RecordedPeer::envelope(it == answers.end() ? QString() : it->second);
            });
        EXPECT_TRUE(m_peer->start());
        ONVIF_Settings s;
        ONVIF_GetSettings(&s);
        // Renewed every 200 ms: the pull loop is seen at work in little time.
        s.eventSubscriptionMs = 400;
        s.eventPullTimeoutMs = 50;
        s.discoveryPort = m_peer->discoveryPort();
        std::snprintf(s.discoveryAddress, sizeof s.discoveryAddress, "127.0.0.1");
        EXPECT_EQ(ONVIF_SetSettings(&s), 1);
        return *m_peer;
    }

    int login()
    {
        int32_t error = 1;
        const int handle =
            ONVIF_Login("127.0.0.1", m_peer->httpPort(), "admin", "admin", 0, 0, 0, &error);
        EXPECT_EQ(error, ONVIF_OK);
        return handle;
    }

    static inline const QString kEndpointUuid =
        QStringLiteral("6f0c1a52-3b7e-4c1d-8a9e-020000a1b2c3");
    std::unique_ptr<RecordedPeer> m_peer;
};

// One element of a request as sent: its qualified children in order and its attributes.
struct SentElement
{
    QString path; // qualified names from the body's element down
    QStringList children;
    QStringList attributes;
};

QString qualified(QStringView uri, QStringView local)
{
    static const std::map<QString, QString> prefixes = {
        {"http://www.onvif.org/ver10/device/wsdl", "tds"},
        {"http://www.onvif.org/ver10/media/wsdl", "trt"},
        {"http://www.onvif.org/ver10/schema", "tt"},
        {"http://www.onvif.org/ver20/ptz/wsdl", "tptz"},
        {"http://www.onvif.org/ver20/imaging/wsdl", "timg"},
        {"http://www.onvif.org/ver10/events/wsdl", "tev"},
        {"http://docs.oasis-open.org/wsn/b-2", "wsnt"},
        {"http://schemas.xmlsoap.org/ws/2005/04/discovery", "d"},
    };
    const auto it = prefixes.find(uri.toString());
    return (it == prefixes.end() ? u'{' + uri.toString() + u'}' : it->second + u':') +
           local.toString();
}

// The elements inside the SOAP body of a request, in document order.
std::vector<SentElement> bodyElements(const QByteArray& xml)
{
    std::vector<SentElement> out;
    std::vector<size_t> open; // indexes into out of the elements being read
    int depth = 0, bodyDepth = -1;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            ++depth;
            if (bodyDepth < 0) {
                if (reader.name() == QLatin1String("Body") &&
                    reader.namespaceUri() ==
                        QLatin1String("http://www.w3.org/2003/05/soap-envelope"))
                    bodyDepth = depth;
                continue;
            }
            const QString name = qualified(reader.namespaceUri(), reader.name());
            SentElement e;
            e.path = open.empty() ? name : out[open.back()].path + u'/' + name;
            for (const QXmlStreamAttribute& a : reader.attributes())
                e.attributes << a.name().toString();
            if (!open.empty())
                out[open.back()].children << name;
            open.push_back(out.size());
            out.push_back(e);
        } else if (reader.isEndElement()) {
            if (depth-- > bodyDepth && bodyDepth >= 0 && !open.empty())
                open.pop_back();
        }
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return out;
}

constexpr int kUnbounded = 1 << 20;

struct Particle
{
    const char* name;
    int min = 1;
    int max = 1;
};

// The sequence of an element's type in the ONVIF schemas and the attributes it requires.
struct Rule
{
    const char* path;
    std::vector<Particle> sequence;
    std::vector<const char*> attributes = {};
};

// Written from the WSDL and XSD definitions of the device, media, PTZ, imaging and event services
// (onvif.xsd, WS-BaseNotification, WS-Discovery).
const Rule kRules[] = {
    {"tds:GetSystemDateAndTime", {}},
    {"tds:GetCapabilities", {{"tds:Category", 0, kUnbounded}}},
    {"tds:GetServices", {{"tds:IncludeCapability"}}},
    {"tds:GetDeviceInformation", {}},
    {"tds:SetSystemDateAndTime",
     {{"tds:DateTimeType"}, {"tds:DaylightSavings"}, {"tds:TimeZone", 0}, {"tds:UTCDateTime", 0}}},
    {"tds:SetSystemDateAndTime/tds:TimeZone", {{"tt:TZ"}}},
    {"tds:SetSystemDateAndTime/tds:UTCDateTime", {{"tt:Time"}, {"tt:Date"}}},
    {"tds:SetSystemDateAndTime/tds:UTCDateTime/tt:Time",
     {{"tt:Hour"}, {"tt:Minute"}, {"tt:Second"}}},
    {"tds:SetSystemDateAndTime/tds:UTCDateTime/tt:Date", {{"tt:Year"}, {"tt:Month"}, {"tt:Day"}}},
    {"tds:SystemReboot", {}},
    {"trt:GetVideoSources", {}},
    {"trt:GetProfiles", {}},
    {"trt:GetStreamUri", {{"trt:StreamSetup"}, {"trt:ProfileToken"}}},
    {"trt:GetStreamUri/trt:StreamSetup", {{"tt:Stream"}, {"tt:Transport"}}},
    {"trt:GetStreamUri/trt:StreamSetup/tt:Transport", {{"tt:Protocol"}, {"tt:Tunnel", 0}}},
    {"trt:SetSynchronizationPoint", {{"trt:ProfileToken"}}},
    {"tptz:ContinuousMove", {{"tptz:ProfileToken"}, {"tptz:Velocity"}, {"tptz:Timeout", 0}}},
    {"tptz:ContinuousMove/tptz:Velocity", {{"tt:PanTilt", 0}, {"tt:Zoom", 0}}},
    {"tptz:ContinuousMove/tptz:Velocity/tt:PanTilt", {}, {"x", "y"}},
    {"tptz:ContinuousMove/tptz:Velocity/tt:Zoom", {}, {"x"}},
    {"tptz:Stop", {{"tptz:ProfileToken"}, {"tptz:PanTilt", 0}, {"tptz:Zoom", 0}}},
    {"tptz:GetPresets", {{"tptz:ProfileToken"}}},
    {"tptz:SetPreset", {{"tptz:ProfileToken"}, {"tptz:PresetName", 0}, {"tptz:PresetToken", 0}}},
    {"tptz:GotoPreset", {{"tptz:ProfileToken"}, {"tptz:PresetToken"}, {"tptz:Speed", 0}}},
    {"tptz:RemovePreset", {{"tptz:ProfileToken"}, {"tptz:PresetToken"}}},
    {"timg:Move", {{"timg:VideoSourceToken"}, {"timg:Focus"}}},
    {"timg:Move/timg:Focus", {{"tt:Absolute", 0}, {"tt:Relative", 0}, {"tt:Continuous", 0}}},
    {"timg:Move/timg:Focus/tt:Continuous", {{"tt:Speed"}}},
    {"timg:Stop", {{"timg:VideoSourceToken"}}},
    {"tev:CreatePullPointSubscription",
     {{"tev:Filter", 0}, {"tev:InitialTerminationTime", 0}, {"tev:SubscriptionPolicy", 0}}},
    {"tev:PullMessages", {{"tev:Timeout"}, {"tev:MessageLimit"}}},
    {"wsnt:Renew", {{"wsnt:TerminationTime"}}},
    {"wsnt:Unsubscribe", {}},
    {"d:Probe", {{"d:Types", 0}, {"d:Scopes", 0}}},
};

// The body element each action carries.
const std::map<QString, QString> kActions = {
    {"http://www.onvif.org/ver10/device/wsdl/GetSystemDateAndTime", "tds:GetSystemDateAndTime"},
    {"http://www.onvif.org/ver10/device/wsdl/GetCapabilities", "tds:GetCapabilities"},
    {"http://www.onvif.org/ver10/device/wsdl/GetServices", "tds:GetServices"},
    {"http://www.onvif.org/ver10/device/wsdl/GetDeviceInformation", "tds:GetDeviceInformation"},
    {"http://www.onvif.org/ver10/device/wsdl/SetSystemDateAndTime", "tds:SetSystemDateAndTime"},
    {"http://www.onvif.org/ver10/device/wsdl/SystemReboot", "tds:SystemReboot"},
    {"http://www.onvif.org/ver10/media/wsdl/GetVideoSources", "trt:GetVideoSources"},
    {"http://www.onvif.org/ver10/media/wsdl/GetProfiles", "trt:GetProfiles"},
    {"http://www.onvif.org/ver10/media/wsdl/GetStreamUri", "trt:GetStreamUri"},
    {"http://www.onvif.org/ver10/media/wsdl/SetSynchronizationPoint",
     "trt:SetSynchronizationPoint"},
    {"http://www.onvif.org/ver20/ptz/wsdl/ContinuousMove", "tptz:ContinuousMove"},
    {"http://www.onvif.org/ver20/ptz/wsdl/Stop", "tptz:Stop"},
    {"http://www.onvif.org/ver20/ptz/wsdl/GetPresets", "tptz:GetPresets"},
    {"http://www.onvif.org/ver20/ptz/wsdl/SetPreset", "tptz:SetPreset"},
    {"http://www.onvif.org/ver20/ptz/wsdl/GotoPreset", "tptz:GotoPreset"},
    {"http://www.onvif.org/ver20/ptz/wsdl/RemovePreset", "tptz:RemovePreset"},
    {"http://www.onvif.org/ver20/imaging/wsdl/Move", "timg:Move"},
    {"http://www.onvif.org/ver20/imaging/wsdl/Stop", "timg:Stop"},
    {"http://www.onvif.org/ver10/events/wsdl/EventPortType/CreatePullPointSubscriptionRequest",
     "tev:CreatePullPointSubscription"},
    {"http://www.onvif.org/ver10/events/wsdl/PullPointSubscription/PullMessagesRequest",
     "tev:PullMessages"},
    {"http://docs.oasis-open.org/wsn/bw-2/SubscriptionManager/RenewRequest", "wsnt:Renew"},
    {"http://docs.oasis-open.org/wsn/bw-2/SubscriptionManager/UnsubscribeRequest",
     "wsnt:Unsubscribe"},
    {"http://schemas.xmlsoap.org/ws/2005/04/discovery/Probe", "d:Probe"},
};

// Why an element breaks its rule; empty when it keeps it.
QString breach(const SentElement& e, const Rule& rule)
{
    qsizetype at = 0;
    for (const Particle& p : rule.sequence) {
        int n = 0;
        for (; at < e.children.size() && e.children[at] == QLatin1String(p.name); ++at)
            ++n;
        if (n < p.min)
            return QStringLiteral("%1 expected, found %2")
                .arg(QLatin1String(p.name), e.children.value(at, QStringLiteral("the end")));
        if (n > p.max)
            return QStringLiteral("%1 more than %2 times").arg(QLatin1String(p.name)).arg(p.max);
    }
    if (at < e.children.size())
        return QStringLiteral("%1 out of sequence").arg(e.children[at]);
    for (const char* a : rule.attributes)
        if (!e.attributes.contains(QLatin1String(a)))
            return QStringLiteral("attribute %1 missing").arg(QLatin1String(a));
    return {};
}

} // namespace

TEST_F(OnvifPeer, EveryRequestKeepsTheSchemaSequence)
{
    RecordedPeer& peer = start();
    std::vector<ONVIF_LanAnswer> found(4);
    int32_t count = 0;
    ASSERT_EQ(ONVIF_SearchDevice(found.data(), 4, &count, 1000), 1);
    const int handle = login();
    ASSERT_GT(handle, 0);
    ONVIF_ClientInfo client{};
    EXPECT_LT(ONVIF_RealPlay(
                  handle, client,
                  [](int32_t, const ONVIF_FrameInfo*, const uint8_t*, int32_t, void*) { return 1; },
                  nullptr),
              0);
    EXPECT_EQ(ONVIF_ChannelRequest(handle, 0, 0), 1);
    const struct
    {
        int command;
        uint8_t stop;
    } ptz[] = {{ONVIF_PTZ_UP_LEFT, 0},    {ONVIF_PTZ_ZOOM_IN, 0},     {ONVIF_PTZ_UP, 1},
               {ONVIF_PTZ_FOCUS_FAR, 0},  {ONVIF_PTZ_FOCUS_FAR, 1},   {ONVIF_PTZ_SET_PRESET, 0},
               {ONVIF_PTZ_SET_PRESET, 0}, {ONVIF_PTZ_GOTO_PRESET, 0}, {ONVIF_PTZ_REMOVE_PRESET, 0}};
    for (size_t i = 0; i < std::size(ptz); ++i)
        EXPECT_EQ(ONVIF_PTZControl(handle, 0, {ptz[i].command, 3, 3, 0, 0}, ptz[i].stop), 1) << i;
    const ONVIF_TimeInfo t{.year = 2031,
                           .month = 5,
                           .day = 6,
                           .weekday = 0,
                           .hour = 23,
                           .minute = 58,
                           .second = 30,
                           .zoneOffsetMinutes = 0,
                           .reserved = {}};
    EXPECT_EQ(ONVIF_DeviceControl(handle, ONVIF_CTRL_SET_TIME, &t, sizeof t), 0);
    EXPECT_EQ(ONVIF_DeviceControl(handle, ONVIF_CTRL_REBOOT, nullptr, 0), 0);
    ASSERT_EQ(ONVIF_StartAlarmListen(handle), 1);
    EXPECT_TRUE(waitFor([&] { return peer.count("RenewRequest") >= 1; }));
    EXPECT_EQ(ONVIF_StopAlarmListen(handle), 1);
    EXPECT_EQ(ONVIF_Logout(handle), 1);

    std::set<QString> seen;
    for (const RecordedPeer::Request& r : peer.requests()) {
        SCOPED_TRACE(r.action.toStdString());
        const auto action = kActions.find(r.action);
        ASSERT_NE(action, kActions.end()) << "a request the table does not know";
        seen.insert(r.action);
        const std::vector<SentElement> elements = bodyElements(r.body);
        ASSERT_FALSE(elements.empty());
        EXPECT_EQ(elements.front().path, action->second);
        for (const SentElement& e : elements) {
            const auto rule = std::find_if(std::begin(kRules), std::end(kRules),
                                           [&](const Rule& r) { return e.path == r.path; });
            if (rule == std::end(kRules)) {
                EXPECT_TRUE(e.children.isEmpty()) << e.path.toStdString() << " has no rule";
                continue;
            }
            EXPECT_EQ(breach(e, *rule).toStdString(), "") << e.path.toStdString();
        }
    }
    for (const auto& [action, element] : kActions)
        EXPECT_TRUE(seen.count(action)) << action.toStdString() << " was never sent";
}

TEST_F(OnvifPeer, PullsAreSpacedByTheirTimeoutUnlessMessagesCame)
{
    const QString pulled =
        "<tev:PullMessagesResponse><tev:CurrentTime>2026-12-13T02:00:00Z</tev:CurrentTime>"
        "<tev:TerminationTime>2026-12-13T02:01:00Z</tev:TerminationTime>%1"
        "</tev:PullMessagesResponse>";
    const QString message =
        "<wsnt:NotificationMessage><wsnt:Topic Dialect=\"http://www.onvif.org/ver10/tev/"
        "topicExpression/ConcreteSet\">tns1:VideoSource/MotionAlarm</wsnt:Topic><wsnt:Message>"
        "<tt:Message UtcTime=\"2026-12-13T02:00:00Z\" PropertyOperation=\"Changed\"><tt:Source>"
        "<tt:SimpleItem Name=\"Source\" Value=\"VideoSource_1\"/></tt:Source><tt:Data>"
        "<tt:SimpleItem Name=\"State\" Value=\"true\"/></tt:Data></tt:Message></wsnt:Message>"
        "</wsnt:NotificationMessage>";
    for (const bool withMessages : {false, true}) {
        SCOPED_TRACE(withMessages);
        // Every pull is answered at once; the device may hold one for ten minutes.
        RecordedPeer& peer = start([&](std::map<QString, QString>& answers) {
            answers["PullMessagesRequest"] = pulled.arg(withMessages ? message : QString());
        });
        ONVIF_Settings s;
        ONVIF_GetSettings(&s);
        s.eventPullTimeoutMs = 600 * 1000;
        ASSERT_EQ(ONVIF_SetSettings(&s), 1);
        const int handle = login();
        ASSERT_GT(handle, 0);
        ASSERT_EQ(ONVIF_StartAlarmListen(handle), 1);
        if (withMessages) {
            // Messages waiting: the next pull goes at once.
            EXPECT_TRUE(waitFor([&] { return peer.count("PullMessagesRequest") >= 20; }));
        } else {
            // Renewed every 200 ms while the subscription is kept; an empty answer is followed by
            // the next pull only after the ten minutes.
            EXPECT_TRUE(waitFor([&] { return peer.count("RenewRequest") >= 4; }));
            EXPECT_EQ(peer.count("PullMessagesRequest"), 1);
        }
        EXPECT_EQ(ONVIF_StopAlarmListen(handle), 1);
        EXPECT_EQ(peer.count("UnsubscribeRequest"), 1);
        ONVIF_Cleanup();
        ASSERT_EQ(ONVIF_Init(), 1);
    }
}

// Going to a number finds a preset by its name, else by its place; setting and removing touch
// only a preset of that name, never one that the camera or another client made.
TEST_F(OnvifPeer, PresetNumbersGoByNameOrPlaceAndChangeOnlyByName)
{
    const QString camera = // presets the camera made itself
        "<tptz:Preset token=\"11\"><tt:Name>P001</tt:Name></tptz:Preset>"
        "<tptz:Preset token=\"12\"><tt:Name>P002</tt:Name></tptz:Preset>"
        "<tptz:Preset token=\"13\"><tt:Name>P003</tt:Name></tptz:Preset>";
    const QString ours = // the second one set through us as number 1
        "<tptz:Preset token=\"11\"><tt:Name>P001</tt:Name></tptz:Preset>"
        "<tptz:Preset token=\"21\"><tt:Name>1</tt:Name></tptz:Preset>";
    const struct
    {
        const char* what;
        QString presets;
        int command, number, result;
        const char* action; // the last request; null when the presets were only read
        const char* token;  // null when the request carries none
        const char* name;
    } cases[] = {
        {"go to the second", camera, ONVIF_PTZ_GOTO_PRESET, 2, 1, "GotoPreset", "12", nullptr},
        {"remove the third leaves the camera's", camera, ONVIF_PTZ_REMOVE_PRESET, 3,
         ONVIF_ERR_PARAM, nullptr, nullptr, nullptr},
        {"set the first makes one of its own", camera, ONVIF_PTZ_SET_PRESET, 1, 1, "SetPreset",
         nullptr, "1"},
        {"set past the list makes one", camera, ONVIF_PTZ_SET_PRESET, 4, 1, "SetPreset", nullptr,
         "4"},
        {"go past the list", camera, ONVIF_PTZ_GOTO_PRESET, 4, ONVIF_ERR_PARAM, nullptr, nullptr,
         nullptr},
        {"number 0 has no place", camera, ONVIF_PTZ_GOTO_PRESET, 0, ONVIF_ERR_PARAM, nullptr,
         nullptr, nullptr},
        {"the name goes first", ours, ONVIF_PTZ_GOTO_PRESET, 1, 1, "GotoPreset", "21", nullptr},
        {"then the place", ours, ONVIF_PTZ_GOTO_PRESET, 2, 1, "GotoPreset", "21", nullptr},
        {"set by name", ours, ONVIF_PTZ_SET_PRESET, 1, 1, "SetPreset", "21", "1"},
        {"remove by name", ours, ONVIF_PTZ_REMOVE_PRESET, 1, 1, "RemovePreset", "21", nullptr},
        {"remove the second by place is refused", ours, ONVIF_PTZ_REMOVE_PRESET, 2, ONVIF_ERR_PARAM,
         nullptr, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordedPeer& peer = start([&](std::map<QString, QString>& answers) {
            answers["GetPresets"] =
                "<tptz:GetPresetsResponse>" + c.presets + "</tptz:GetPresetsResponse>";
        });
        const int handle = login();
        ASSERT_GT(handle, 0);
        EXPECT_EQ(ONVIF_PTZControl(handle, 0, {c.command, c.number, 0, 0, 0}, 0), c.result);
        const RecordedPeer::Request last = peer.requests().back();
        const QString action = lastSegment(last.action);
        EXPECT_EQ(action.toStdString(), c.action ? c.action : "GetPresets");
        EXPECT_EQ(elementText(last.body, "PresetToken").toStdString(), c.token ? c.token : "");
        EXPECT_EQ(elementText(last.body, "PresetName").toStdString(), c.name ? c.name : "");
        EXPECT_EQ(ONVIF_Logout(handle), 1);
    }
}

TEST_F(OnvifPeer, SearchTakesTheSerialFromAnyUuidEndpoint)
{
    const struct
    {
        QString endpoint;
        const char* serial;
    } cases[] = {
        {"urn:uuid:" + kEndpointUuid, "6f0c1a523b7e4c1d8a9e020000a1b2c"},
        {"uuid:" + kEndpointUuid, "6f0c1a523b7e4c1d8a9e020000a1b2c"},
        {"UUID:" + kEndpointUuid.toUpper(), "6F0C1A523B7E4C1D8A9E020000A1B2C"},
        {"http://192.168.1.108/onvif/device_service", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.endpoint.toStdString());
        start([&](std::map<QString, QString>& answers) { answers["Probe"] = c.endpoint; });
        std::vector<ONVIF_LanAnswer> found(4);
        int32_t count = 0;
        ASSERT_EQ(ONVIF_SearchDevice(found.data(), 4, &count, 1000), 1);
        ASSERT_EQ(count, 1);
        EXPECT_STREQ(found[0].serial, c.serial);
        EXPECT_EQ(found[0].endpoint, c.endpoint.toStdString());
        EXPECT_STREQ(found[0].hostName, "Yard");
    }
}

TEST_F(OnvifPeer, AnswerDeclaringUtf16OverUtf8IsRead)
{
    start([](std::map<QString, QString>& answers) {
        const QByteArray answer = RecordedPeer::envelope(
            "<tds:GetDeviceInformationResponse><tds:Manufacturer>M\u00fcller Sicherheit"
            "</tds:Manufacturer><tds:Model>IPC-B140</tds:Model><tds:FirmwareVersion>V5.7.3"
            "</tds:FirmwareVersion><tds:SerialNumber>E12345678</tds:SerialNumber>"
            "<tds:HardwareId>88</tds:HardwareId></tds:GetDeviceInformationResponse>");
        answers["GetDeviceInformation"] = QString::fromUtf8(answer).replace(
            QLatin1String("encoding=\"UTF-8\""), QLatin1String("encoding=\"UTF-16\""));
    });
    const int handle = login();
    ASSERT_GT(handle, 0);
    ONVIF_DeviceInfo info;
    int32_t returned = 0;
    ASSERT_EQ(ONVIF_GetDevConfig(handle, 0, -1, &info, sizeof info, &returned), 1);
    EXPECT_STREQ(info.manufacturer, "M\u00fcller Sicherheit");
    EXPECT_STREQ(info.serialNumber, "E12345678");
}
