/*
 * Turns SOAP replies into plain structs. For a reply from a device service, envelope comes first:
 * it parses the XML and sets either the payload or the fault fields. The reader for the expected
 * response then checks the payload's name and namespace through expect and copies the values out,
 * returning ONVIF_ERR_PROTOCOL if the reply is something else. Discovery datagrams go straight to
 * probeMatches, which calls envelope itself. Header and payload point into the tree held by the
 * envelope's document, so the envelope must outlive their use.
 */
#include "onvifparser.h"

#include "onvifclient.h"
#include "onvifnamespaces.h"

namespace onvif {

namespace {

// Text that is no number or lies outside the range gives 0, not the nearest bound, even where 0 is
// below low: month 13 in 1 to 12 becomes 0, which QDate then rejects. Parsing as 64 bits makes
// 4294967297 fail the range check instead of wrapping to 1.
int boundedInt(const QString& text, int low, int high)
{
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    if (!ok || v < low || v > high)
        return 0;
    return static_cast<int>(v);
}

// Returns nullptr for a fault as well, since envelope leaves the payload unset then. The namespace
// must match too, so a response of the same name from another service is refused.
const XmlNode* expect(const SoapEnvelope& e, const char* name, const QString& nameSpace)
{
    if (!e.payload || e.payload->name != QLatin1String(name) || e.payload->ns != nameSpace)
        return nullptr;
    return e.payload;
}

void readResolution(const XmlNode* n, int& width, int& height)
{
    // Accepts a null node. Without a Resolution element both outputs keep the values they had.
    if (const XmlNode* r = n ? n->child(QStringLiteral("Resolution")) : nullptr) {
        width = boundedInt(r->childText(QStringLiteral("Width")), 0, 65535);
        height = boundedInt(r->childText(QStringLiteral("Height")), 0, 65535);
    }
}

// Needs a non-null node, unlike readResolution. An empty result means the device does not list
// that service.
QString xaddrOf(const XmlNode* caps, const char* name)
{
    const XmlNode* n = caps->child(QLatin1String(name));
    return n ? n->childText(QStringLiteral("XAddr")) : QString();
}

} // namespace

int OnvifParser::envelope(const QByteArray& xml, SoapEnvelope& out)
{
    // Clears what an earlier reply left behind, so a reused envelope carries no old fault or
    // pointer into a tree that is gone.
    out = SoapEnvelope();
    out.document = XmlNode::parse(xml);
    const XmlNode* root = out.document.get();
    if (!root || root->name != QLatin1String("Envelope") || root->ns != ns::kSoapEnv)
        return ONVIF_ERR_PROTOCOL;
    // May be null, since a header is optional in SOAP; only probeMatches insists on one.
    out.header = root->child(QStringLiteral("Header"), ns::kSoapEnv);
    const XmlNode* body = root->child(QStringLiteral("Body"), ns::kSoapEnv);
    if (!body)
        return ONVIF_ERR_PROTOCOL;
    const XmlNode* fault = body->child(QStringLiteral("Fault"), ns::kSoapEnv);
    if (fault) {
        out.fault = true;
        const XmlNode* code = fault->child(QStringLiteral("Code"), ns::kSoapEnv);
        if (code) {
            // The code is a prefixed name such as env:Sender; only its local part, Sender, is
            // kept.
            out.faultCode = code->resolveQName(code->childText(QStringLiteral("Value"))).second;
            // Subcodes nest from general to specific, and each one found overwrites the last, so
            // the innermost value wins: InvalidArgVal containing NoProfile leaves NoProfile, which
            // faultError looks for.
            for (const XmlNode* sub = code->child(QStringLiteral("Subcode"), ns::kSoapEnv); sub;
                 sub = sub->child(QStringLiteral("Subcode"), ns::kSoapEnv)) {
                const XmlNode* value = sub->child(QStringLiteral("Value"), ns::kSoapEnv);
                if (value) {
                    const auto [uri, local] = value->resolveQName(value->text);
                    out.faultSubcodeNs = uri;
                    out.faultSubcode = local;
                }
            }
        }
        if (const XmlNode* reason = fault->child(QStringLiteral("Reason"), ns::kSoapEnv))
            out.faultReason = reason->childText(QStringLiteral("Text"));
        // The fault fields are filled by now, so a caller can pass the envelope to faultError for
        // a more exact code.
        return ONVIF_ERR_FAULT;
    }
    if (body->children.empty())
        return ONVIF_ERR_PROTOCOL;
    out.payload = body->children.front().get();
    return ONVIF_OK;
}

// Judges by the local name of the innermost subcode alone. NotAuthorized gives ONVIF_ERR_AUTH,
// NoProfile gives ONVIF_ERR_NOT_SUPPORTED, and a name not listed, such as InvalidArgVal, stays
// ONVIF_ERR_FAULT.
int OnvifParser::faultError(const SoapEnvelope& e)
{
    if (!e.fault)
        return ONVIF_OK;
    const QString& s = e.faultSubcode;
    if (s == QLatin1String("NotAuthorized") || s == QLatin1String("FailedAuthentication") ||
        s == QLatin1String("InvalidSecurity"))
        return ONVIF_ERR_AUTH;
    if (s == QLatin1String("ActionNotSupported") || s == QLatin1String("NoProfile") ||
        s == QLatin1String("NoPTZProfile") || s == QLatin1String("NotSupported"))
        return ONVIF_ERR_NOT_SUPPORTED;
    return ONVIF_ERR_FAULT;
}

int OnvifParser::deviceInformation(const SoapEnvelope& e, DeviceInformation& out)
{
    const XmlNode* p = expect(e, "GetDeviceInformationResponse", ns::kDevice);
    if (!p)
        return ONVIF_ERR_PROTOCOL;
    out.manufacturer = p->childText(QStringLiteral("Manufacturer"));
    out.model = p->childText(QStringLiteral("Model"));
    out.firmwareVersion = p->childText(QStringLiteral("FirmwareVersion"));
    out.serialNumber = p->childText(QStringLiteral("SerialNumber"));
    out.hardwareId = p->childText(QStringLiteral("HardwareId"));
    return ONVIF_OK;
}

int OnvifParser::capabilities(const SoapEnvelope& e, ServiceAddresses& out)
{
    const XmlNode* p = expect(e, "GetCapabilitiesResponse", ns::kDevice);
    const XmlNode* caps = p ? p->child(QStringLiteral("Capabilities")) : nullptr;
    if (!caps)
        return ONVIF_ERR_PROTOCOL;
    out.device = xaddrOf(caps, "Device");
    out.media = xaddrOf(caps, "Media");
    out.ptz = xaddrOf(caps, "PTZ");
    out.events = xaddrOf(caps, "Events");
    out.imaging = xaddrOf(caps, "Imaging");
    // Without this element the two counts keep their earlier values. A count above 4096 is read as
    // 0.
    if (const XmlNode* io = caps->path({"Device", "IO"})) {
        out.inputConnectors = boundedInt(io->childText(QStringLiteral("InputConnectors")), 0, 4096);
        out.relayOutputs = boundedInt(io->childText(QStringLiteral("RelayOutputs")), 0, 4096);
    }
    // Media is the one service required here. The other addresses are already stored when this
    // reports ONVIF_ERR_NOT_SUPPORTED.
    return out.media.isEmpty() ? ONVIF_ERR_NOT_SUPPORTED : ONVIF_OK;
}

int OnvifParser::services(const SoapEnvelope& e, ServiceAddresses& out)
{
    const XmlNode* p = expect(e, "GetServicesResponse", ns::kDevice);
    if (!p)
        return ONVIF_ERR_PROTOCOL;
    // Maps each service namespace to the field that receives its address, so supporting another
    // service takes one more row. Entries with other namespaces are skipped, and if a namespace
    // appears twice the later address wins.
    const std::map<QString, QString ServiceAddresses::*> known = {
        {ns::kDevice, &ServiceAddresses::device},   {ns::kMedia, &ServiceAddresses::media},
        {ns::kPtz, &ServiceAddresses::ptz},         {ns::kEvents, &ServiceAddresses::events},
        {ns::kImaging, &ServiceAddresses::imaging},
    };
    for (const XmlNode* s : p->childrenNamed(QStringLiteral("Service"), ns::kDevice)) {
        const auto it = known.find(s->childText(QStringLiteral("Namespace")));
        if (it != known.end())
            out.*(it->second) = s->childText(QStringLiteral("XAddr"));
    }
    return out.media.isEmpty() ? ONVIF_ERR_NOT_SUPPORTED : ONVIF_OK;
}

int OnvifParser::systemDateAndTime(const SoapEnvelope& e, QDateTime& utc)
{
    const XmlNode* p = expect(e, "GetSystemDateAndTimeResponse", ns::kDevice);
    const XmlNode* t = p ? p->path({"SystemDateAndTime", "UTCDateTime"}) : nullptr;
    const XmlNode* date = t ? t->child(QStringLiteral("Date")) : nullptr;
    const XmlNode* time = t ? t->child(QStringLiteral("Time")) : nullptr;
    if (!date || !time)
        return ONVIF_ERR_PROTOCOL;
    // An unreadable part becomes 0 and makes the date invalid. A day such as 31 February passes
    // the bounds and is caught by isValid below.
    const QDate d(boundedInt(date->childText(QStringLiteral("Year")), 1970, 9999),
                  boundedInt(date->childText(QStringLiteral("Month")), 1, 12),
                  boundedInt(date->childText(QStringLiteral("Day")), 1, 31));
    // A leap second is sent as 60, which QTime would refuse. The remainder turns 12:30:60 into
    // 12:30:00.
    const QTime clock(boundedInt(time->childText(QStringLiteral("Hour")), 0, 23),
                      boundedInt(time->childText(QStringLiteral("Minute")), 0, 59),
                      boundedInt(time->childText(QStringLiteral("Second")), 0, 60) % 60);
    if (!d.isValid() || !clock.isValid())
        return ONVIF_ERR_PROTOCOL;
    utc = QDateTime(d, clock, Qt::UTC);
    return ONVIF_OK;
}

int OnvifParser::videoSources(const SoapEnvelope& e, std::vector<VideoSource>& out)
{
    const XmlNode* p = expect(e, "GetVideoSourcesResponse", ns::kMedia);
    if (!p)
        return ONVIF_ERR_PROTOCOL;
    // Cleared only after the response is recognised, so a wrong reply leaves the caller's list as
    // it was.
    out.clear();
    for (const XmlNode* s : p->childrenNamed(QStringLiteral("VideoSources"), ns::kMedia)) {
        // Limits what one reply can make us store; further entries are dropped and the call still
        // succeeds.
        if (out.size() >= kMaxItems)
            break;
        VideoSource v;
        v.token = s->attribute(QStringLiteral("token"));
        // One source without a token rejects the whole reply, though sources read before it remain
        // in the list.
        if (v.token.isEmpty())
            return ONVIF_ERR_PROTOCOL;
        v.framerate = s->childText(QStringLiteral("Framerate")).toDouble();
        readResolution(s, v.width, v.height);
        out.push_back(v);
    }
    return ONVIF_OK;
}

int OnvifParser::profiles(const SoapEnvelope& e, std::vector<MediaProfile>& out)
{
    const XmlNode* p = expect(e, "GetProfilesResponse", ns::kMedia);
    if (!p)
        return ONVIF_ERR_PROTOCOL;
    out.clear();
    for (const XmlNode* s : p->childrenNamed(QStringLiteral("Profiles"), ns::kMedia)) {
        if (out.size() >= kMaxItems)
            break;
        MediaProfile m;
        m.token = s->attribute(QStringLiteral("token"));
        if (m.token.isEmpty())
            return ONVIF_ERR_PROTOCOL;
        m.name = s->childText(QStringLiteral("Name"));
        // The configurations are optional. A profile lacking them is still listed, with those
        // fields at their defaults.
        if (const XmlNode* vsc = s->child(QStringLiteral("VideoSourceConfiguration")))
            m.videoSourceToken = vsc->childText(QStringLiteral("SourceToken"));
        if (const XmlNode* vec = s->child(QStringLiteral("VideoEncoderConfiguration"))) {
            m.encoding = vec->childText(QStringLiteral("Encoding"));
            readResolution(vec, m.width, m.height);
            if (const XmlNode* rc = vec->child(QStringLiteral("RateControl")))
                m.frameRateLimit =
                    boundedInt(rc->childText(QStringLiteral("FrameRateLimit")), 0, 1000);
        }
        // The token stays empty for a profile without a PTZ configuration.
        if (const XmlNode* ptz = s->child(QStringLiteral("PTZConfiguration")))
            m.ptzConfigurationToken = ptz->attribute(QStringLiteral("token"));
        out.push_back(m);
    }
    return ONVIF_OK;
}

int OnvifParser::streamUri(const SoapEnvelope& e, QString& uri)
{
    const XmlNode* p = expect(e, "GetStreamUriResponse", ns::kMedia);
    const XmlNode* media = p ? p->child(QStringLiteral("MediaUri")) : nullptr;
    // Written on failure too, so the caller does not go on with an earlier address.
    uri = media ? media->childText(QStringLiteral("Uri")) : QString();
    return uri.isEmpty() ? ONVIF_ERR_PROTOCOL : ONVIF_OK;
}

int OnvifParser::presets(const SoapEnvelope& e, std::vector<PtzPreset>& out)
{
    const XmlNode* p = expect(e, "GetPresetsResponse", ns::kPtz);
    if (!p)
        return ONVIF_ERR_PROTOCOL;
    out.clear();
    for (const XmlNode* s : p->childrenNamed(QStringLiteral("Preset"), ns::kPtz)) {
        if (out.size() >= kMaxItems)
            break;
        out.push_back(
            {s->attribute(QStringLiteral("token")), s->childText(QStringLiteral("Name"))});
    }
    return ONVIF_OK;
}

int OnvifParser::presetToken(const SoapEnvelope& e, QString& token)
{
    const XmlNode* p = expect(e, "SetPresetResponse", ns::kPtz);
    token = p ? p->childText(QStringLiteral("PresetToken")) : QString();
    return token.isEmpty() ? ONVIF_ERR_PROTOCOL : ONVIF_OK;
}

int OnvifParser::pullPoint(const SoapEnvelope& e, PullPointSubscription& out)
{
    const XmlNode* p = expect(e, "CreatePullPointSubscriptionResponse", ns::kEvents);
    const XmlNode* ref = p ? p->child(QStringLiteral("SubscriptionReference")) : nullptr;
    out.address = ref ? ref->childText(QStringLiteral("Address")) : QString();
    if (out.address.isEmpty())
        return ONVIF_ERR_PROTOCOL;
    // An address was found, so p is not null here. An unreadable time gives an invalid QDateTime,
    // yet the subscription is still accepted.
    out.terminationTime =
        QDateTime::fromString(p->childText(QStringLiteral("TerminationTime")), Qt::ISODateWithMs);
    return ONVIF_OK;
}

int OnvifParser::pulledMessages(const SoapEnvelope& e, int& count)
{
    const XmlNode* p = expect(e, "PullMessagesResponse", ns::kEvents);
    if (!p)
        return ONVIF_ERR_PROTOCOL;
    // Only the number of messages is taken, not their content. A pull that brought none gives 0
    // and is still a success.
    count = static_cast<int>(
        p->childrenNamed(QStringLiteral("NotificationMessage"), ns::kNotification).size());
    return ONVIF_OK;
}

// Appends to the list without clearing it, so the answers to one search can be gathered over many
// datagrams. The limit of kMaxItems therefore applies to the whole list, and a device that answers
// twice appears twice.
int OnvifParser::probeMatches(const QByteArray& datagram, const QStringList& ourMessageIds,
                              std::vector<ProbeMatch>& out)
{
    SoapEnvelope e;
    if (envelope(datagram, e) != ONVIF_OK || !e.header)
        return ONVIF_ERR_PROTOCOL;
    const XmlNode* relates = e.header->child(QStringLiteral("RelatesTo"), ns::kDiscoveryAddressing);
    // Discovery replies arrive as loose datagrams, so one that does not name a probe of ours is
    // refused.
    if (!relates || !ourMessageIds.contains(relates->text))
        return ONVIF_ERR_PROTOCOL;
    const XmlNode* p = expect(e, "ProbeMatches", ns::kDiscovery);
    if (!p)
        return ONVIF_ERR_PROTOCOL;
    for (const XmlNode* m : p->childrenNamed(QStringLiteral("ProbeMatch"), ns::kDiscovery)) {
        if (out.size() >= kMaxItems)
            break;
        ProbeMatch match;
        if (const XmlNode* epr =
                m->child(QStringLiteral("EndpointReference"), ns::kDiscoveryAddressing))
            match.endpoint = epr->childText(QStringLiteral("Address"));
        // Types is a space-separated list of prefixed names: "dn:NetworkVideoTransmitter
        // tds:Device" yields NetworkVideoTransmitter and Device.
        if (const XmlNode* types = m->child(QStringLiteral("Types"), ns::kDiscovery))
            for (const QString& t : types->text.split(u' ', Qt::SkipEmptyParts))
                match.types << types->resolveQName(t).second;
        match.scopes = m->childText(QStringLiteral("Scopes")).split(u' ', Qt::SkipEmptyParts);
        match.xaddrs = m->childText(QStringLiteral("XAddrs")).split(u' ', Qt::SkipEmptyParts);
        match.metadataVersion =
            boundedInt(m->childText(QStringLiteral("MetadataVersion")), 0, 0x7fffffff);
        // A match with no endpoint or no address is skipped without failing the rest of the
        // datagram.
        if (!match.endpoint.isEmpty() && !match.xaddrs.isEmpty())
            out.push_back(match);
    }
    return ONVIF_OK;
}

} // namespace onvif
