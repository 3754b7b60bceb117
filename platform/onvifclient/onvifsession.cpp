/*
 * Talks to one ONVIF device over SOAP: it builds request bodies, sends them through m_client and
 * turns the parsed answers into records, stream URIs and result codes. Start with login(), which
 * measures the clock offset, then loads the service addresses, the identity and the media lists;
 * the other calls work from what it stored. The loaded state sits behind m_mutex, which is held to
 * copy an address or swap in a result and released before a request goes out. Channels are
 * zero-based places in m_sources, and profilesFor() decides which profiles belong to one.
 * Device-given service addresses pass through rebase() before use.
 */
#include "onvifsession.h"

#include "fixedtext.h"
#include "onvifnamespaces.h"

#include <algorithm>
#include <cstring>

namespace onvif {

namespace {

// Each prefix is joined with a bare operation name to form the SOAP action, so the trailing slash
// has to stay.
const QString kDeviceAction = QStringLiteral("http://www.onvif.org/ver10/device/wsdl/");
const QString kMediaAction = QStringLiteral("http://www.onvif.org/ver10/media/wsdl/");
const QString kPtzAction = QStringLiteral("http://www.onvif.org/ver20/ptz/wsdl/");
const QString kImagingAction = QStringLiteral("http://www.onvif.org/ver20/imaging/wsdl/");

// Makes text fit for an XML body by replacing the characters &, <, > and the double quote. Escape
// a value exactly once: a second pass would turn "&amp;" into "&amp;amp;" and the device would no
// longer recognise its token.
QString esc(const QString& s)
{
    return s.toHtmlEscaped();
}

// Class of a picture size in the channel table's six columns.
int sizeClass(int width, int height)
{
    // Multiplies in 64 bits so that large sizes reported by a device do not overflow int. Only the
    // area counts, so a rotated picture stays in its class: 2560x1440 gives 3686400, above
    // 1920x1080 but below 2688x1520, hence class 3. An unknown size of 0x0 lands in class 0.
    const long long area = static_cast<long long>(width) * height;
    if (area <= 720LL * 576)
        return 0;
    if (area <= 1280LL * 720)
        return 1;
    if (area <= 1920LL * 1080)
        return 2;
    if (area <= 2688LL * 1520)
        return 3;
    if (area <= 3072LL * 2048)
        return 4;
    return 5;
}

// Maps the speed steps 1 to 8 onto 0.125 to 1.0. A value outside that range, 0 included, counts as
// step 4 and gives 0.5, so a caller that sets no speed still gets movement.
double speedOf(int word)
{
    return (word >= 1 && word <= 8 ? word : 4) / 8.0;
}

} // namespace

// The client is built from the members because the parameters have already been moved from by
// then. Members initialise in declaration order, so m_user and m_password must stay declared ahead
// of m_client.
OnvifSession::OnvifSession(QString address, int port, QString user, QString password)
    : m_address(std::move(address)), m_port(port), m_user(std::move(user)),
      m_password(std::move(password)), m_client(m_user, m_password)
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(m_address);
    url.setPort(m_port);
    url.setPath(QStringLiteral("/onvif/device_service"));
    m_deviceUrl = url.toString();
}

// Keeps the path and query a device reports but puts the session's own host in front, since a
// device may report an address that cannot be reached from here. With m_port 8080, a reported http
// address with port 80 and path /onvif/media becomes port 8080 with the same path. It takes no
// lock, so callers can use it while they hold m_mutex.
QUrl OnvifSession::rebase(const QString& xaddr, const QString& fallbackPath) const
{
    QUrl given(xaddr);
    QUrl url;
    const bool https = given.scheme() == QLatin1String("https");
    url.setScheme(https ? QStringLiteral("https") : QStringLiteral("http"));
    url.setHost(m_address);
    // For http the reported port is dropped in favour of m_port. For https m_port would be the
    // wrong listener, so the reported port is used, or 443 when none is given.
    url.setPort(https ? given.port(443) : m_port);
    // An empty address, one without a path or one with another scheme falls back to the caller's
    // default path, and its query is dropped with it.
    const bool usable = given.isValid() && !given.path().isEmpty() &&
                        (given.scheme() == QLatin1String("http") || https);
    url.setPath(usable ? given.path() : fallbackPath);
    if (usable && given.hasQuery())
        url.setQuery(given.query());
    return url;
}

// Common way out to the device; the return value is the client's and the answer is left for an
// OnvifParser reader. The bodies use prefixes such as tds, trt and tt without declaring them, so
// the envelope put around them has to do that.
int OnvifSession::request(const QString& url, const QString& action, const QString& body,
                          SoapEnvelope& answer, bool secure, int timeoutMs)
{
    SoapCall call;
    call.timeoutMs = timeoutMs;
    call.url = url;
    call.action = action;
    call.body = body;
    call.secure = secure;
    return m_client.call(call, answer);
}

// Reads the device's clock and stores how far it is from ours, which also shows that the device
// answers. The offset changes only when the answer could be read; on failure the previous one
// stays in force.
int OnvifSession::ping(int timeoutMs)
{
    SoapEnvelope answer;
    const QString action = kDeviceAction + QStringLiteral("GetSystemDateAndTime");
    const QString body = QStringLiteral("<tds:GetSystemDateAndTime/>");
    int rc = request(m_deviceUrl, action, body, answer, m_clockNeedsLogin, timeoutMs);
    // The standard leaves the clock open, but some devices want a login for it too.
    if (rc == ONVIF_ERR_AUTH && !m_clockNeedsLogin) {
        // Remembered for the life of the session, so later pings send the login at once instead of
        // being refused first. The flag also keeps this to a single retry.
        m_clockNeedsLogin = true;
        rc = request(m_deviceUrl, action, body, answer, true, timeoutMs);
    }
    if (rc != ONVIF_OK)
        return rc;
    QDateTime deviceUtc;
    // The offset is device time minus our time: a device five seconds ahead gives +5000, one
    // behind gives a negative number.
    const int parsed = OnvifParser::systemDateAndTime(answer, deviceUtc);
    if (parsed == ONVIF_OK)
        m_client.setClockOffsetMs(QDateTime::currentDateTimeUtc().msecsTo(deviceUtc));
    return parsed;
}

// The order matters: the clock offset should be in place before requests that carry a login, and
// readMedia() needs the media address that readServices() stores. The first failing step ends the
// login, and what earlier steps stored remains.
int OnvifSession::login()
{
    // Some devices want a login even for the clock; then the digest goes on our own clock.
    const int clock = ping();
    // Only a device that cannot be reached stops here. Other ping failures, such as a refused
    // login or an unreadable clock, let the login go on and leave the verdict to the next request.
    if (clock == ONVIF_ERR_UNREACHABLE || clock == ONVIF_ERR_TIMEOUT)
        return clock;
    if (int rc = readServices(); rc != ONVIF_OK)
        return rc;
    if (int rc = readIdentity(); rc != ONVIF_OK)
        return rc;
    return readMedia();
}

// Reloads what may change on a running device, using the service addresses from the last
// readServices(). If the media step fails, the identity is already new while the sources and
// profiles are still the old ones.
int OnvifSession::refresh()
{
    if (int rc = readIdentity(); rc != ONVIF_OK)
        return rc;
    return readMedia();
}

int OnvifSession::readServices()
{
    SoapEnvelope answer;
    ServiceAddresses services;
    int rc = request(m_deviceUrl, kDeviceAction + QStringLiteral("GetCapabilities"),
                     QStringLiteral("<tds:GetCapabilities><tds:Category>All</tds:Category>"
                                    "</tds:GetCapabilities>"),
                     answer);
    if (rc == ONVIF_OK)
        rc = OnvifParser::capabilities(answer, services);
    // The fallback runs whether the request or the reading of its answer gave one of these two
    // errors. A refused login or a timeout is returned as it is, because a second request would
    // not cure it.
    if (rc == ONVIF_ERR_NOT_SUPPORTED || rc == ONVIF_ERR_FAULT) {
        // Devices of the newer profiles may answer only the service list.
        rc = request(m_deviceUrl, kDeviceAction + QStringLiteral("GetServices"),
                     QStringLiteral("<tds:GetServices><tds:IncludeCapability>false"
                                    "</tds:IncludeCapability></tds:GetServices>"),
                     answer);
        if (rc == ONVIF_OK)
            rc = OnvifParser::services(answer, services);
    }
    if (rc != ONVIF_OK)
        return rc;
    // Locked only now, after the network work, so readers do not wait for the device and see
    // either the old set of addresses or the complete new one.
    std::lock_guard lock(m_mutex);
    m_services = services;
    return ONVIF_OK;
}

int OnvifSession::readIdentity()
{
    SoapEnvelope answer;
    DeviceInformation identity;
    int rc = request(m_deviceUrl, kDeviceAction + QStringLiteral("GetDeviceInformation"),
                     QStringLiteral("<tds:GetDeviceInformation/>"), answer);
    if (rc == ONVIF_OK)
        rc = OnvifParser::deviceInformation(answer, identity);
    if (rc != ONVIF_OK)
        return rc;
    // Reached only after a successful read, so a failed refresh keeps the last known identity.
    std::lock_guard lock(m_mutex);
    m_identity = identity;
    return ONVIF_OK;
}

// Fetches sources and profiles into locals and stores them only if both requests and both readers
// succeed.
int OnvifSession::readMedia()
{
    QString mediaUrl;
    {
        std::lock_guard lock(m_mutex);
        // Copied out under the lock because the requests below run without it. A device that
        // reported no media address is tried at the default path.
        mediaUrl = rebase(m_services.media, QStringLiteral("/onvif/media_service")).toString();
    }
    SoapEnvelope answer;
    std::vector<VideoSource> sources;
    std::vector<MediaProfile> profiles;
    int rc = request(mediaUrl, kMediaAction + QStringLiteral("GetVideoSources"),
                     QStringLiteral("<trt:GetVideoSources/>"), answer);
    if (rc == ONVIF_OK)
        rc = OnvifParser::videoSources(answer, sources);
    if (rc == ONVIF_OK)
        rc = request(mediaUrl, kMediaAction + QStringLiteral("GetProfiles"),
                     QStringLiteral("<trt:GetProfiles/>"), answer);
    if (rc == ONVIF_OK)
        rc = OnvifParser::profiles(answer, profiles);
    if (rc != ONVIF_OK)
        return rc;
    // Both lists are replaced under one lock, since profilesFor() matches profile tokens against
    // source tokens and would find nothing in a mix of old and new.
    std::lock_guard lock(m_mutex);
    m_sources = std::move(sources);
    m_profiles = std::move(profiles);
    return ONVIF_OK;
}

void OnvifSession::deviceInfo(ONVIF_DeviceInfo& out) const
{
    std::lock_guard lock(m_mutex);
    // Clears the whole record first, so fields not filled below do not keep the caller's old
    // contents.
    out = ONVIF_DeviceInfo{};
    fixedtext::write(out.serialNumber, m_identity.serialNumber);
    fixedtext::write(out.manufacturer, m_identity.manufacturer);
    fixedtext::write(out.model, m_identity.model);
    fixedtext::write(out.firmwareVersion, m_identity.firmwareVersion);
    fixedtext::write(out.hardwareId, m_identity.hardwareId);
    out.videoSources = static_cast<int32_t>(m_sources.size());
    // No source at all also counts as a camera; two or more make it a multi-channel device.
    out.deviceKind = m_sources.size() > 1 ? ONVIF_KIND_MULTI : ONVIF_KIND_CAMERA;
    // This flag and the next tell only whether the device reported an address for the service;
    // nothing is asked of the device here.
    out.ptzSupported = m_services.ptz.isEmpty() ? 0 : 1;
    out.eventsSupported = m_services.events.isEmpty() ? 0 : 1;
}

void OnvifSession::ioInfo(ONVIF_IoInfo& out) const
{
    std::lock_guard lock(m_mutex);
    out = ONVIF_IoInfo{};
    out.videoSources = static_cast<int32_t>(m_sources.size());
    out.inputConnectors = m_services.inputConnectors;
    out.relayOutputs = m_services.relayOutputs;
}

// Builds a histogram of the sources by picture size, all in a single row. One source of 1920x1080
// and one of 704x576 give a count of 1 in columns 2 and 0.
void OnvifSession::channelTable(ONVIF_ChannelTable& out) const
{
    std::lock_guard lock(m_mutex);
    std::memset(&out, 0, sizeof out);
    out.rowCount = 1;
    // The class is used directly as an array index, so sizeClass() must stay within the table's
    // six columns, 0 to 5.
    for (const VideoSource& s : m_sources)
        ++out.rows[0].analog.bySize[sizeClass(s.width, s.height)];
}

// An empty result means the device reported no event service. Unlike the media address, a missing
// one is not replaced by the default path; that path serves only when the reported address is
// unusable.
QString OnvifSession::eventsUrl() const
{
    std::lock_guard lock(m_mutex);
    if (m_services.events.isEmpty())
        return {};
    return rebase(m_services.events, QStringLiteral("/onvif/event_service")).toString();
}

// Returns copies of the channel's H264 and H265 profiles, largest picture first, so place 0 is the
// main stream and place 1 the second one. An unknown channel and a channel without such profiles
// both give an empty list. It takes m_mutex itself, so callers use it outside their own locked
// blocks.
std::vector<MediaProfile> OnvifSession::profilesFor(int channel) const
{
    std::lock_guard lock(m_mutex);
    std::vector<MediaProfile> out;
    if (channel < 0 || channel >= static_cast<int>(m_sources.size()))
        return out;
    const QString& token = m_sources[static_cast<size_t>(channel)].token;
    for (const MediaProfile& p : m_profiles) {
        const bool video =
            p.encoding == QLatin1String("H264") || p.encoding == QLatin1String("H265");
        // A one-source device may leave the source out of its profiles.
        const bool ours =
            p.videoSourceToken == token || (p.videoSourceToken.isEmpty() && m_sources.size() == 1);
        if (video && ours)
            out.push_back(p);
    }
    // The sort is stable so that profiles of equal area keep the device's order and the same
    // stream number picks the same profile on each call.
    std::stable_sort(out.begin(), out.end(), [](const MediaProfile& a, const MediaProfile& b) {
        return static_cast<long long>(a.width) * a.height >
               static_cast<long long>(b.width) * b.height;
    });
    return out;
}

// Picks a profile for the channel, asks the device for its RTSP address and completes that address
// with host and login. out.profile is set before the request, so it is filled even when the call
// then fails; out.uri is set only on success.
int OnvifSession::streamTarget(int channel, int stream, StreamTarget& out)
{
    const std::vector<MediaProfile> profiles = profilesFor(channel);
    // A negative channel is the caller's mistake. One past the last source, or one with only JPEG
    // or MPEG4 profiles, is reported as not supported.
    if (profiles.empty())
        return channel < 0 ? ONVIF_ERR_PARAM : ONVIF_ERR_NOT_SUPPORTED;
    // Any stream above 0 means the second largest profile: with 3840x2160, 1280x720 and 640x360,
    // streams 1 and 2 both give 1280x720. With a single profile it serves for all streams.
    // synchronise() repeats this choice, so change both together.
    out.profile = profiles[stream > 0 && profiles.size() > 1 ? 1 : 0];
    QString mediaUrl;
    {
        std::lock_guard lock(m_mutex);
        mediaUrl = rebase(m_services.media, QStringLiteral("/onvif/media_service")).toString();
    }
    SoapEnvelope answer;
    int rc = request(mediaUrl, kMediaAction + QStringLiteral("GetStreamUri"),
                     QStringLiteral("<trt:GetStreamUri><trt:StreamSetup><tt:Stream>RTP-Unicast"
                                    "</tt:Stream><tt:Transport><tt:Protocol>RTSP</tt:Protocol>"
                                    "</tt:Transport></trt:StreamSetup><trt:ProfileToken>%1"
                                    "</trt:ProfileToken></trt:GetStreamUri>")
                         .arg(esc(out.profile.token)),
                     answer);
    QString uri;
    if (rc == ONVIF_OK)
        rc = OnvifParser::streamUri(answer, uri);
    if (rc != ONVIF_OK)
        return rc;
    QUrl url(uri);
    // Only plain rtsp is accepted; another scheme counts as a malformed answer.
    if (!url.isValid() || url.scheme() != QLatin1String("rtsp"))
        return ONVIF_ERR_PROTOCOL;
    // Host and login come from the session, while port, path and query stay as the device gave
    // them.
    url.setHost(m_address);
    url.setUserName(m_user);
    url.setPassword(m_password);
    out.uri = url;
    return ONVIF_OK;
}

// Asks the device for a synchronisation point on the profile streamTarget() would pick, so that a
// decoder can start from there. Here an empty profile list is a parameter error whatever the
// channel number.
int OnvifSession::synchronise(int channel, int stream)
{
    const std::vector<MediaProfile> profiles = profilesFor(channel);
    if (profiles.empty())
        return ONVIF_ERR_PARAM;
    const MediaProfile& p = profiles[stream > 0 && profiles.size() > 1 ? 1 : 0];
    QString mediaUrl;
    {
        std::lock_guard lock(m_mutex);
        mediaUrl = rebase(m_services.media, QStringLiteral("/onvif/media_service")).toString();
    }
    SoapEnvelope answer;
    return request(mediaUrl, kMediaAction + QStringLiteral("SetSynchronizationPoint"),
                   QStringLiteral("<trt:SetSynchronizationPoint><trt:ProfileToken>%1"
                                  "</trt:ProfileToken></trt:SetSynchronizationPoint>")
                       .arg(esc(p.token)),
                   answer);
}

// Looks a preset up by number in a freshly read list; no tokens are cached between calls. Finding
// nothing is still ONVIF_OK, with an empty token in found, so callers must check the token. The
// profile token is expected unescaped, as it is escaped here.
int OnvifSession::findPreset(const QString& ptzUrl, const QString& profile, int number,
                             bool orAtPlace, PtzPreset& found)
{
    SoapEnvelope answer;
    int rc = request(ptzUrl, kPtzAction + QStringLiteral("GetPresets"),
                     QStringLiteral("<tptz:GetPresets><tptz:ProfileToken>%1</tptz:ProfileToken>"
                                    "</tptz:GetPresets>")
                         .arg(esc(profile)),
                     answer);
    std::vector<PtzPreset> presets;
    if (rc == ONVIF_OK)
        rc = OnvifParser::presets(answer, presets);
    if (rc != ONVIF_OK)
        return rc;
    found = PtzPreset{};
    // Searches from the end, so the last of several presets with the same name wins. The name must
    // be the plain number: "3" matches 3, "03" does not.
    const auto named = std::find_if(presets.rbegin(), presets.rend(), [&](const PtzPreset& p) {
        return p.name == QString::number(number);
    });
    // Places count from 1: in a list of "P001" and "P002", number 2 takes "P002". Number 0 or one
    // past the end leaves found empty.
    if (named != presets.rend())
        found = *named;
    else if (orAtPlace && number >= 1 && number <= static_cast<int>(presets.size()))
        found = presets[static_cast<size_t>(number - 1)];
    return ONVIF_OK;
}

// Turns one command into a request to the PTZ service, or hands it to focus(). The movement branch
// relies on the numeric order of the command constants: directions first, then zoom. The stop flag
// matters for movement and focus, not for presets.
int OnvifSession::ptz(int channel, const ONVIF_PtzParam& param, bool stop)
{
    QString ptzUrl;
    {
        std::lock_guard lock(m_mutex);
        if (m_services.ptz.isEmpty())
            return ONVIF_ERR_NOT_SUPPORTED;
        ptzUrl = rebase(m_services.ptz, QStringLiteral("/onvif/ptz_service")).toString();
    }
    const std::vector<MediaProfile> profiles = profilesFor(channel);
    if (profiles.empty())
        return ONVIF_ERR_PARAM;
    // The profile that carries the PTZ configuration, else the main one.
    const auto withPtz = std::find_if(profiles.begin(), profiles.end(), [](const auto& p) {
        return !p.ptzConfigurationToken.isEmpty();
    });
    // Kept in both forms: findPreset() escapes its argument itself and gets the raw token, while
    // the bodies built here take the escaped one. As the list is sorted by size, the search above
    // finds the largest profile with a PTZ configuration.
    const QString rawProfile = (withPtz != profiles.end() ? *withPtz : profiles.front()).token;
    const QString profile = esc(rawProfile);
    SoapEnvelope answer;
    const int command = param.command;

    if (command >= ONVIF_PTZ_UP && command <= ONVIF_PTZ_ZOOM_OUT) {
        // Stops pan, tilt and zoom together, whichever movement command came with the stop.
        if (stop)
            return request(ptzUrl, kPtzAction + QStringLiteral("Stop"),
                           QStringLiteral("<tptz:Stop><tptz:ProfileToken>%1</tptz:ProfileToken>"
                                          "<tptz:PanTilt>true</tptz:PanTilt><tptz:Zoom>true"
                                          "</tptz:Zoom></tptz:Stop>")
                               .arg(profile),
                           answer);
        QString velocity;
        if (command <= ONVIF_PTZ_DOWN_RIGHT) {
            // Signs for pan and tilt, indexed by the command value itself, so the rows must keep
            // the order of the constants, starting at 0. The last row with param1 2 and param2 8
            // gives x 0.25 and y -1.
            static const int dirs[8][2] = {{0, 1},  {0, -1},  {-1, 0}, {1, 0},
                                           {-1, 1}, {-1, -1}, {1, 1},  {1, -1}};
            const double pan = dirs[command][0] * speedOf(param.param1);
            const double tilt = dirs[command][1] * speedOf(param.param2);
            velocity = QStringLiteral("<tt:PanTilt x=\"%1\" y=\"%2\"/>").arg(pan).arg(tilt);
        } else {
            // The zoom speed comes from param2, or from param1 when param2 is 0. With 0 and 8,
            // zooming out gives -1; with both 0 it gives -0.5.
            const double zoom = (command == ONVIF_PTZ_ZOOM_IN ? 1 : -1) *
                                speedOf(param.param2 ? param.param2 : param.param1);
            velocity = QStringLiteral("<tt:Zoom x=\"%1\"/>").arg(zoom);
        }
        // The move names no duration, so the caller ends it with a second call that sets stop.
        // Both texts go into one arg() call, which fills the places in a single pass and leaves a
        // percent sign inside a token alone.
        return request(ptzUrl, kPtzAction + QStringLiteral("ContinuousMove"),
                       QStringLiteral("<tptz:ContinuousMove><tptz:ProfileToken>%1"
                                      "</tptz:ProfileToken><tptz:Velocity>%2</tptz:Velocity>"
                                      "</tptz:ContinuousMove>")
                           .arg(profile, velocity),
                       answer);
    }
    if (command == ONVIF_PTZ_FOCUS_NEAR || command == ONVIF_PTZ_FOCUS_FAR)
        return focus(channel, command == ONVIF_PTZ_FOCUS_FAR, param, stop);
    // Beyond this check, a command that is neither set nor go-to is sent as RemovePreset, so a new
    // constant must not be numbered between these two.
    if (command < ONVIF_PTZ_SET_PRESET || command > ONVIF_PTZ_REMOVE_PRESET)
        return ONVIF_ERR_NOT_SUPPORTED;
    if (param.param1 < 0)
        return ONVIF_ERR_PARAM;
    // Presets set through us carry their number as name. Those a camera made itself or another
    // client set are named their own way ("P001"): going to a number no name matches takes the
    // preset at that place in the list, but setting or removing one never touches them.
    PtzPreset preset;
    if (int rc =
            findPreset(ptzUrl, rawProfile, param.param1, command == ONVIF_PTZ_GOTO_PRESET, preset);
        rc != ONVIF_OK)
        return rc;
    const QString& token = preset.token;
    if (command == ONVIF_PTZ_SET_PRESET) {
        // Sending the token of a preset that already has this number overwrites it. Without a
        // token the device is asked for a new preset, and repeated saves would pile up presets of
        // the same name.
        const QString tokenElement =
            token.isEmpty()
                ? QString()
                : QStringLiteral("<tptz:PresetToken>%1</tptz:PresetToken>").arg(esc(token));
        const QString name = QString::number(param.param1);
        int rc = request(ptzUrl, kPtzAction + QStringLiteral("SetPreset"),
                         QStringLiteral("<tptz:SetPreset><tptz:ProfileToken>%1</tptz:ProfileToken>"
                                        "<tptz:PresetName>%2</tptz:PresetName>%3"
                                        "</tptz:SetPreset>")
                             .arg(profile, esc(name), tokenElement),
                         answer);
        // The returned token is read only to check the answer and then dropped, because the preset
        // is found again by its name.
        QString created;
        return rc == ONVIF_OK ? OnvifParser::presetToken(answer, created) : rc;
    }
    // Nothing matched, so there is nothing to go to or remove, and no request is sent.
    if (token.isEmpty())
        return ONVIF_ERR_PARAM;
    const QString action = command == ONVIF_PTZ_GOTO_PRESET ? QStringLiteral("GotoPreset")
                                                            : QStringLiteral("RemovePreset");
    return request(ptzUrl, kPtzAction + action,
                   QStringLiteral("<tptz:%1><tptz:ProfileToken>%2</tptz:ProfileToken>"
                                  "<tptz:PresetToken>%3</tptz:PresetToken></tptz:%1>")
                       .arg(action, profile, esc(token)),
                   answer);
}

// Moves or stops the focus through the imaging service, which is addressed by video source token
// rather than by profile. The channel is therefore checked against m_sources here, and a source
// without H264 or H265 profiles would do as well.
int OnvifSession::focus(int channel, bool far, const ONVIF_PtzParam& param, bool stop)
{
    QString url, source;
    {
        std::lock_guard lock(m_mutex);
        if (m_services.imaging.isEmpty())
            return ONVIF_ERR_NOT_SUPPORTED;
        if (channel < 0 || channel >= static_cast<int>(m_sources.size()))
            return ONVIF_ERR_PARAM;
        url = rebase(m_services.imaging, QStringLiteral("/onvif/imaging_service")).toString();
        // Already escaped at this point, so the bodies below insert it as it is.
        source = esc(m_sources[static_cast<size_t>(channel)].token);
    }
    SoapEnvelope answer;
    if (stop)
        return request(url, kImagingAction + QStringLiteral("Stop"),
                       QStringLiteral("<timg:Stop><timg:VideoSourceToken>%1"
                                      "</timg:VideoSourceToken></timg:Stop>")
                           .arg(source),
                       answer);
    // Far is positive and near negative; the speed follows the same param2-then-param1 rule as
    // zoom.
    const double speed = (far ? 1 : -1) * speedOf(param.param2 ? param.param2 : param.param1);
    return request(url, kImagingAction + QStringLiteral("Move"),
                   QStringLiteral("<timg:Move><timg:VideoSourceToken>%1</timg:VideoSourceToken>"
                                  "<timg:Focus><tt:Continuous><tt:Speed>%2</tt:Speed>"
                                  "</tt:Continuous></timg:Focus></timg:Move>")
                       .arg(source)
                       .arg(speed),
                   answer);
}

// Sets the device's clock by hand. The date and time fields are sent as UTC without conversion,
// and the zone offset goes only into the time zone text.
int OnvifSession::setTime(const ONVIF_TimeInfo& time)
{
    // Impossible values such as 31 February or second 60 make these invalid and are refused before
    // anything is sent.
    const QDate date(time.year, time.month, time.day);
    const QTime clock(time.hour, time.minute, time.second);
    if (!date.isValid() || !clock.isValid() || time.zoneOffsetMinutes < -24 * 60 ||
        time.zoneOffsetMinutes > 24 * 60)
        return ONVIF_ERR_PARAM;
    // POSIX TZ counts hours west of Greenwich, the same sign as the record's offset.
    const int offset = std::abs(time.zoneOffsetMinutes);
    // The sign is written separately and the parts come from the absolute value, otherwise both
    // hours and minutes would carry a minus. An offset of -330 becomes "UTC-05:30", which in POSIX
    // terms lies east of Greenwich; 0 becomes "UTC+00:00".
    const QString tz = QStringLiteral("UTC%1%2:%3")
                           .arg(QLatin1Char(time.zoneOffsetMinutes < 0 ? '-' : '+'))
                           .arg(offset / 60, 2, 10, QLatin1Char('0'))
                           .arg(offset % 60, 2, 10, QLatin1Char('0'));
    SoapEnvelope answer;
    const int rc = request(
        m_deviceUrl, kDeviceAction + QStringLiteral("SetSystemDateAndTime"),
        QStringLiteral("<tds:SetSystemDateAndTime><tds:DateTimeType>Manual</tds:DateTimeType>"
                       "<tds:DaylightSavings>false</tds:DaylightSavings><tds:TimeZone><tt:TZ>%1"
                       "</tt:TZ></tds:TimeZone><tds:UTCDateTime><tt:Time><tt:Hour>%2</tt:Hour>"
                       "<tt:Minute>%3</tt:Minute><tt:Second>%4</tt:Second></tt:Time><tt:Date>"
                       "<tt:Year>%5</tt:Year><tt:Month>%6</tt:Month><tt:Day>%7</tt:Day></tt:Date>"
                       "</tds:UTCDateTime></tds:SetSystemDateAndTime>")
            .arg(tz)
            .arg(time.hour)
            .arg(time.minute)
            .arg(time.second)
            .arg(time.year)
            .arg(time.month)
            .arg(time.day),
        answer);
    // The device now runs on the new time, so the old offset no longer fits; it is replaced here
    // without another ping. After a refusal the device keeps its clock and the offset must stay
    // too.
    if (rc == ONVIF_OK)
        m_client.setClockOffsetMs(
            QDateTime::currentDateTimeUtc().msecsTo(QDateTime(date, clock, Qt::UTC)));
    return rc;
}

// Success means only that the device accepted the request. The stored addresses and lists are left
// as they are.
int OnvifSession::reboot()
{
    SoapEnvelope answer;
    return request(m_deviceUrl, kDeviceAction + QStringLiteral("SystemReboot"),
                   QStringLiteral("<tds:SystemReboot/>"), answer);
}

} // namespace onvif
