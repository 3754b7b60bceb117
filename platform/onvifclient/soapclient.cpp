/*
 * Turns one SoapCall into an HTTP POST and its answer into an envelope or an error word. call()
 * serialises callers on the single curl handle and runs perform(), a second time if the device
 * answers with a digest challenge; perform() builds the envelope, transfers it and passes the
 * result through classify(). The libcurl callbacks run inside the transfer and leave their
 * findings in members that perform() clears before each attempt. The abort flag and clock offset
 * are atomic, so they can be set while a call holds the mutex.
 */
#include "soapclient.h"

#include "onvifclient.h"
#include "onvifnamespaces.h"
#include "onvifsettings.h"
#include "wsusernametoken.h"

#include <curl/curl.h>

namespace onvif {

SoapClient::SoapClient(QString user, QString password)
    : m_user(std::move(user)), m_password(std::move(password)), m_curl(curl_easy_init())
{}

SoapClient::~SoapClient()
{
    if (m_curl)
        curl_easy_cleanup(m_curl);
}

size_t SoapClient::onData(char* data, size_t size, size_t count, void* self)
{
    auto* client = static_cast<SoapClient*>(self);
    const size_t bytes = size * count;
    // An answer of exactly kMaxAnswer bytes still passes; one more byte sets the flag that
    // perform() turns into ONVIF_ERR_PROTOCOL.
    if (client->m_answer.size() + static_cast<qsizetype>(bytes) > kMaxAnswer) {
        client->m_tooLarge = true;
        return 0; // aborts the transfer
    }
    client->m_answer.append(data, static_cast<qsizetype>(bytes));
    return bytes;
}

int SoapClient::onProgress(void* self, long long, long long, long long, long long)
{
    // Nonzero stops the transfer, which perform() reports as ONVIF_ERR_TIMEOUT like a real
    // time-out.
    return static_cast<SoapClient*>(self)->m_abort.load() ? 1 : 0;
}

int SoapClient::call(const SoapCall& call, SoapEnvelope& answer)
{
    std::lock_guard lock(m_mutex);
    if (!m_curl)
        return ONVIF_ERR_NOT_INITIALISED;
    int rc = perform(call, m_httpDigest, answer);
    // Devices that want HTTP digest challenge the first request: answer the challenge once.
    if (rc == ONVIF_ERR_AUTH && !m_httpDigest && !m_user.isEmpty() && m_digestOffered) {
        // Kept for later calls, so they use digest from the start and a refusal then is final.
        m_httpDigest = true;
        rc = perform(call, true, answer);
    }
    return rc;
}

size_t SoapClient::onHeader(char* data, size_t size, size_t count, void* self)
{
    auto* client = static_cast<SoapClient*>(self);
    const size_t bytes = size * count;
    const QByteArray line(data, static_cast<qsizetype>(std::min<size_t>(bytes, 4096)));
    const qsizetype colon = line.indexOf(':');
    // A device may send one such line per scheme, so a Basic line after a Digest one must not undo
    // it.
    if (colon > 0 &&
        line.left(colon).trimmed().compare("WWW-Authenticate", Qt::CaseInsensitive) == 0)
        client->m_digestOffered = client->m_digestOffered || offersDigest(line.mid(colon + 1));
    return bytes;
}

bool SoapClient::offersDigest(const QByteArray& challenge)
{
    // "Digest realm=..., nonce=..."; a Basic-only challenge is refused: no password in clear.
    const QByteArray scheme = challenge.trimmed().split(' ').value(0);
    return scheme.compare("Digest", Qt::CaseInsensitive) == 0;
}

int SoapClient::perform(const SoapCall& call, bool httpDigest, SoapEnvelope& answer)
{
    const Settings settings = Settings::current();
    QString header = call.extraHeader;
    // Built in each perform(), so the digest repeat carries a newly made token. With a device
    // clock 90 s ahead, the offset of 90000 dates it 90 s after ours.
    if (call.secure && !m_user.isEmpty())
        header += WsUsernameToken::header(
            m_user, m_password, QDateTime::currentDateTimeUtc().addMSecs(m_clockOffsetMs.load()));
    // The values go in through one arg() call, so a percent sign with a digit in a body is not
    // taken for a placeholder.
    const QByteArray request =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                       "<s:Envelope xmlns:s=\"%1\" xmlns:tt=\"%2\" xmlns:tds=\"%3\" "
                       "xmlns:trt=\"%4\" xmlns:tptz=\"%5\" xmlns:tev=\"%6\" xmlns:wsnt=\"%7\" "
                       "xmlns:wsa=\"%8\" xmlns:timg=\"%9\"><s:Header>%10</s:Header><s:Body>%11"
                       "</s:Body></s:Envelope>")
            .arg(ns::kSoapEnv, ns::kSchema, ns::kDevice, ns::kMedia, ns::kPtz, ns::kEvents,
                 ns::kNotification, ns::kAddressing, ns::kImaging, header, call.body)
            .toUtf8();
    const QByteArray url = call.url.toUtf8();
    const QByteArray contentType = "Content-Type: application/soap+xml; charset=utf-8; action=\"" +
                                   call.action.toUtf8() + "\"";
    const QByteArray user = m_user.toUtf8();
    const QByteArray password = m_password.toUtf8();

    curl_slist* headers = curl_slist_append(nullptr, contentType.constData());
    // An empty Expect header keeps libcurl from announcing a large post and waiting for a 100
    // Continue.
    headers = curl_slist_append(headers, "Expect:");
    CURL* c = m_curl;
    // Clears the options of the previous call, digest login included, but keeps open connections
    // for reuse.
    curl_easy_reset(c);
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    // libcurl doesn't copy the body, so request must live until the transfer is over; the header
    // list likewise is freed only after it.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.constData());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.size()));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &SoapClient::onData);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &SoapClient::onHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &SoapClient::onProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.connectTimeoutMs));
    curl_easy_setopt(
        c, CURLOPT_TIMEOUT_MS,
        static_cast<long>(call.timeoutMs > 0 ? call.timeoutMs : settings.values.requestTimeoutMs));
    if (httpDigest) {
        curl_easy_setopt(c, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_DIGEST));
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }

    CURLcode rc = CURLE_OK;
    // Only a failed connect is tried again: nothing had been sent, so this loop can't run a
    // command twice.
    for (int attempt = 0; attempt < std::max(1, settings.connectTries); ++attempt) {
        m_answer.clear();
        m_tooLarge = false;
        m_digestOffered = false;
        rc = curl_easy_perform(c);
        if (rc != CURLE_COULDNT_CONNECT || m_abort.load())
            break;
    }
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);

    if (m_tooLarge)
        return ONVIF_ERR_PROTOCOL;
    switch (rc) {
    case CURLE_OK:
        break;
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_ABORTED_BY_CALLBACK:
        return ONVIF_ERR_TIMEOUT;
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
        return ONVIF_ERR_UNREACHABLE;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return ONVIF_ERR_PARAM;
    default:
        return ONVIF_ERR_PROTOCOL;
    }
    return classify(status, m_answer, answer);
}

int SoapClient::classify(long status, const QByteArray& body, SoapEnvelope& answer)
{
    // A challenge still standing after the digest answer means the credentials are wrong.
    if (status == 401 || status == 403)
        return ONVIF_ERR_AUTH;
    // Parsed before the status is judged, because SOAP faults usually come with HTTP 400 or 500: a
    // 500 with a fault gives faultError()'s word, a 500 with a plain envelope ONVIF_ERR_PROTOCOL.
    const int parsed = OnvifParser::envelope(body, answer);
    if (parsed == ONVIF_ERR_FAULT)
        return OnvifParser::faultError(answer);
    if (parsed != ONVIF_OK)
        return parsed;
    return status == 200 ? ONVIF_OK : ONVIF_ERR_PROTOCOL;
}

} // namespace onvif
