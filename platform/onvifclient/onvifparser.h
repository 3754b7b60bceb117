// Reads the SOAP answers of ONVIF devices (and WS-Discovery matches) into plain records. Every
// reader answers ONVIF_OK or an error word and never trusts a size or a count from the document.
#pragma once

#include "xmlnode.h"

#include <QDateTime>
#include <QStringList>
#include <map>

namespace onvif {

// A SOAP 1.2 envelope: its body's first element, or the fault it carries.
struct SoapEnvelope
{
    std::unique_ptr<XmlNode> document;
    const XmlNode* header = nullptr;
    const XmlNode* payload = nullptr; // first element inside Body
    bool fault = false;
    QString faultCode;    // local part of env:Code/Value
    QString faultSubcode; // local part of the innermost Subcode/Value
    QString faultSubcodeNs;
    QString faultReason;
};

struct DeviceInformation
{
    QString manufacturer, model, firmwareVersion, serialNumber, hardwareId;
};

struct ServiceAddresses
{
    QString device, media, ptz, events, imaging;
    int inputConnectors = 0;
    int relayOutputs = 0;
};

struct VideoSource
{
    QString token;
    int width = 0, height = 0;
    double framerate = 0;
};

struct MediaProfile
{
    QString token, name;
    QString videoSourceToken;
    QString encoding; // "H264", "H265", "JPEG", "MPEG4"
    int width = 0, height = 0;
    int frameRateLimit = 0;
    QString ptzConfigurationToken;
};

struct PtzPreset
{
    QString token, name;
};

struct ProbeMatch
{
    QString endpoint;
    QStringList types; // local parts
    QStringList scopes;
    QStringList xaddrs;
    int metadataVersion = 0;
};

struct PullPointSubscription
{
    QString address;
    QDateTime terminationTime;
};

class OnvifParser
{
public:
    // Parses the envelope; ONVIF_OK for a body, ONVIF_ERR_FAULT for a fault (the fields filled),
    // ONVIF_ERR_PROTOCOL for anything that is not a SOAP 1.2 envelope.
    static int envelope(const QByteArray& xml, SoapEnvelope& out);
    // The error word a fault stands for (authorisation, unsupported action, other).
    static int faultError(const SoapEnvelope& envelope);

    static int deviceInformation(const SoapEnvelope& e, DeviceInformation& out);
    static int capabilities(const SoapEnvelope& e, ServiceAddresses& out);
    static int services(const SoapEnvelope& e, ServiceAddresses& out);
    static int systemDateAndTime(const SoapEnvelope& e, QDateTime& utc);
    static int videoSources(const SoapEnvelope& e, std::vector<VideoSource>& out);
    static int profiles(const SoapEnvelope& e, std::vector<MediaProfile>& out);
    static int streamUri(const SoapEnvelope& e, QString& uri);
    static int presets(const SoapEnvelope& e, std::vector<PtzPreset>& out);
    static int presetToken(const SoapEnvelope& e, QString& token);
    static int pullPoint(const SoapEnvelope& e, PullPointSubscription& out);
    static int pulledMessages(const SoapEnvelope& e, int& count);
    // WS-Discovery ProbeMatches answering one of our probes.
    static int probeMatches(const QByteArray& datagram, const QStringList& ourMessageIds,
                            std::vector<ProbeMatch>& out);

    // Lists the parser keeps at most; a device that sends more gets the first ones.
    static constexpr size_t kMaxItems = 256;
};

} // namespace onvif
