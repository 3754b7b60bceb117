// ONVIF SOAP answers as the layer reads them: the envelope with its fault, then every reader of
// the device, media, PTZ and event services, and the service addresses placed at the login's host.
#include "fuzztarget.h"
#include "onvifclient.h"
#include "onvifparser.h"
#include "onvifseeds.h"
#include "onvifsession.h"
#include "soapclient.h"

#include <cstdio>
#include <cstdlib>

using namespace onvif;

namespace {

// What the layer's users take for granted of a read answer.
void check(bool ok, const char* what)
{
    // Aborting turns a wrong value into a crash, which the fuzzer reports along with the input
    // that caused it.
    if (!ok) {
        std::fprintf(stderr, "answer misread: %s\n", what);
        std::abort();
    }
}

// Both sides must fit in 16 bits; 0 is accepted, as for a size the answer does not give.
bool pictureSize(int width, int height)
{
    return width >= 0 && width <= 65535 && height >= 0 && height <= 65535;
}

OnvifSession& session()
{
    // Built on first use and not deleted, so one session serves all inputs and no destructor runs
    // at exit.
    static OnvifSession* s = new OnvifSession(QStringLiteral("192.0.2.7"), 8080,
                                              QStringLiteral("admin"), QStringLiteral("pw"));
    return *s;
}

// Only the run through rebase and toString matters here; the resulting text is dropped. Addresses
// the answer left empty go through as well.
void placeAddresses(const ServiceAddresses& a)
{
    for (const QString* xaddr : {&a.device, &a.media, &a.ptz, &a.events, &a.imaging})
        session().rebase(*xaddr, QStringLiteral("/onvif/device_service")).toString();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    SoapEnvelope e;
    // Status 200 leaves the verdict to the body alone. Only an envelope classified as good goes on
    // to the readers.
    if (SoapClient::classify(200, body, e) != ONVIF_OK)
        return 0;

    // From here each reader gets the same envelope, whichever service it was meant for, so readers
    // also meet answers that are not theirs.
    DeviceInformation info;
    OnvifParser::deviceInformation(e, info);
    ServiceAddresses addresses;
    if (OnvifParser::capabilities(e, addresses) == ONVIF_OK)
        placeAddresses(addresses);
    // Checked whatever capabilities returned, so the counts must be in range after a failed read
    // too.
    check(addresses.inputConnectors >= 0 && addresses.inputConnectors <= 4096 &&
              addresses.relayOutputs >= 0 && addresses.relayOutputs <= 4096,
          "an input or output count out of range");
    ServiceAddresses services;
    if (OnvifParser::services(e, services) == ONVIF_OK)
        placeAddresses(services);
    QDateTime utc;
    if (OnvifParser::systemDateAndTime(e, utc) == ONVIF_OK) {
        check(utc.isValid() && utc.date().year() >= 1970, "a device clock out of range");
        // The difference is computed just to run the arithmetic on an extreme but accepted clock.
        QDateTime::currentDateTimeUtc().msecsTo(utc);
    }
    std::vector<VideoSource> sources;
    // The result code is ignored: the limit and the rows' checks must hold for whatever the list
    // contains, even after a failure.
    OnvifParser::videoSources(e, sources);
    check(sources.size() <= OnvifParser::kMaxItems, "more video sources than kept");
    for (const VideoSource& v : sources)
        check(!v.token.isEmpty() && pictureSize(v.width, v.height), "a video source misread");
    std::vector<MediaProfile> profiles;
    OnvifParser::profiles(e, profiles);
    check(profiles.size() <= OnvifParser::kMaxItems, "more profiles than kept");
    for (const MediaProfile& p : profiles)
        check(!p.token.isEmpty() && pictureSize(p.width, p.height) && p.frameRateLimit >= 0 &&
                  p.frameRateLimit <= 1000,
              "a profile misread");
    QString uri;
    OnvifParser::streamUri(e, uri);
    std::vector<PtzPreset> presets;
    OnvifParser::presets(e, presets);
    check(presets.size() <= OnvifParser::kMaxItems, "more presets than kept");
    QString token;
    OnvifParser::presetToken(e, token);
    PullPointSubscription pullPoint;
    OnvifParser::pullPoint(e, pullPoint);
    // Starts at 0, so a reader that fails without writing a count passes the check.
    int pulled = 0;
    OnvifParser::pulledMessages(e, pulled);
    check(pulled >= 0, "a negative message count");
    return 0;
}

std::vector<std::string> ulpFuzzSeeds()
{
    return onvifseeds::soapAnswers();
}
