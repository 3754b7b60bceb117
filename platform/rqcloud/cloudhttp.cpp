/*
 * Normalises a server text into a base address and carries out single GET or POST exchanges
 * against such a base with libcurl. baseUrl lets libcurl's URL parser take the text apart, refuses
 * what a base must not contain and fills in a missing port; exchange later appends the path by
 * plain concatenation. Each exchange has its own handle and header list, so calls share only the
 * one-time libcurl start. Any HTTP status counts as an answer here, and judging it is left to the
 * reader of the reply.
 */
#include "cloudhttp.h"

#include "rqcloud.h"
#include "rqcloudwire.h"

#include <cstring>
#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace {

// Called before libcurl is used in baseUrl and in exchange. A second thread waits in call_once
// until the start has finished, which matters because curl_global_init is not thread-safe in every
// build.
void initCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct UrlDeleter
{
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
struct EasyDeleter
{
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct ListDeleter
{
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
// Owns one string allocated by curl_url_get. Take a new object for each query: a second result
// would overwrite the pointer and leak the first string.
struct CurlText
{
    char* text = nullptr;
    ~CurlText() { curl_free(text); }
};

// A part that is there but empty counts as missing.
bool hasPart(CURLU* url, CURLUPart part)
{
    CurlText value;
    return curl_url_get(url, part, &value.text, 0) == CURLUE_OK && value.text && *value.text;
}

// libcurl hands over the body in pieces, without a terminating zero. The sum is checked before
// appending, so the body never grows past the limit.
size_t collect(char* data, size_t size, size_t count, void* user)
{
    auto* body = static_cast<std::string*>(user);
    const size_t bytes = size * count;
    if (body->size() + bytes > rqwire::kMaxAnswerBytes)
        return 0; // ends the transfer with a write error
    body->append(data, bytes);
    return bytes;
}

int mapCurlResult(CURLcode code)
{
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        return RQCLOUD_ERR_TIMEOUT;
    case CURLE_COULDNT_CONNECT:
        return RQCLOUD_ERR_CONNECT;
    case CURLE_COULDNT_RESOLVE_HOST:
        return RQCLOUD_ERR_RESOLVE;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
        return RQCLOUD_ERR_BAD_ADDRESS;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
        return RQCLOUD_ERR_CONNECTION_LOST;
    // This is also how an answer too large for collect ends.
    case CURLE_WRITE_ERROR:
    case CURLE_WEIRD_SERVER_REPLY:
        return RQCLOUD_ERR_BAD_ANSWER;
    default:
        return RQCLOUD_ERR_INVALID_ARGUMENT;
    }
}

} // namespace

std::optional<std::string> CloudHttp::baseUrl(const char* server, int port)
{
    if (!server || port < 1 || port > 65535)
        return std::nullopt;
    // Looking one byte past the limit tells a text that is too long from one that just fits,
    // without reading on to its end.
    const size_t length = strnlen(server, RQCLOUD_MAX_SERVER_TEXT + 1);
    if (length == 0 || length > RQCLOUD_MAX_SERVER_TEXT)
        return std::nullopt;
    std::string text(server, length);
    // Two different colon positions mean an IPv6 literal: ::1 becomes [::1]. In host:9000 the
    // first colon is also the last, so the text stays as it is and keeps its port.
    if (text.find("://") == std::string::npos) {
        // A bare IPv6 literal needs its brackets before it can stand in an address.
        if (text.find(':') != text.rfind(':') && text.front() != '[')
            text = "[" + text + "]";
        text = "http://" + text;
    }

    initCurlOnce();
    std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK)
        return std::nullopt;
    CurlText scheme;
    if (curl_url_get(url.get(), CURLUPART_SCHEME, &scheme.text, 0) != CURLUE_OK ||
        (std::strcmp(scheme.text, "http") != 0 && std::strcmp(scheme.text, "https") != 0))
        return std::nullopt;
    // A query or fragment in the base would swallow the path that exchange appends.
    if (!hasPart(url.get(), CURLUPART_HOST) || hasPart(url.get(), CURLUPART_USER) ||
        hasPart(url.get(), CURLUPART_PASSWORD) || hasPart(url.get(), CURLUPART_QUERY) ||
        hasPart(url.get(), CURLUPART_FRAGMENT))
        return std::nullopt;
    // libcurl reports a single slash for an address without a path, so that one must pass.
    CurlText path;
    if (curl_url_get(url.get(), CURLUPART_PATH, &path.text, 0) == CURLUE_OK && path.text &&
        std::strcmp(path.text, "/") != 0 && *path.text)
        return std::nullopt;

    CurlText ownPort;
    // Without a flag asking for it, libcurl does not report the scheme's default port. An https
    // text without a port therefore gets the given port, not 443.
    if (curl_url_get(url.get(), CURLUPART_PORT, &ownPort.text, 0) == CURLUE_NO_PORT) {
        const std::string portText = std::to_string(port);
        if (curl_url_set(url.get(), CURLUPART_PORT, portText.c_str(), 0) != CURLUE_OK)
            return std::nullopt;
    }
    CurlText full;
    if (curl_url_get(url.get(), CURLUPART_URL, &full.text, 0) != CURLUE_OK)
        return std::nullopt;
    std::string result(full.text);
    while (!result.empty() && result.back() == '/')
        result.pop_back();
    return result;
}

CloudReply CloudHttp::get(const CloudTarget& target, const char* path)
{
    return exchange(target, path, nullptr);
}

CloudReply CloudHttp::post(const CloudTarget& target, const char* path, const std::string& json)
{
    return exchange(target, path, &json);
}

CloudReply CloudHttp::exchange(const CloudTarget& target, const char* path, const std::string* json)
{
    CloudReply reply;
    initCurlOnce();
    std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
    if (!curl) {
        reply.error = RQCLOUD_ERR_INVALID_ARGUMENT;
        return reply;
    }
    std::unique_ptr<curl_slist, ListDeleter> headers;
    // The bare Expect: removes the header libcurl may add to larger posts, and with it the wait
    // for a 100 Continue.
    for (const char* header :
         {"Content-Type: application/json", "Accept: application/json", "Expect:"}) {
        curl_slist* grown = curl_slist_append(headers.get(), header);
        if (!grown) {
            reply.error = RQCLOUD_ERR_INVALID_ARGUMENT;
            return reply;
        }
        // Appending to a non-empty list returns the same head, so a reset without the release
        // would free the list just grown. On failure the old list is still owned and gets freed.
        headers.release();
        headers.reset(grown);
    }
    const std::string url = target.baseUrl + path;
    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // The first limit covers the whole exchange, connecting included. Zero would switch it off, so
    // timeoutMs must be positive.
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(target.timeoutMs));
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(target.timeoutMs));
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect comes back as its 3xx status instead of sending the request body to another
    // place.
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    // The service is reached directly, as its address setting says.
    curl_easy_setopt(h, CURLOPT_PROXY, "");
    curl_easy_setopt(h, CURLOPT_USERAGENT, "rqcloud/1");
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &reply.body);
    // libcurl does not copy the post data, so json must live until curl_easy_perform returns. The
    // explicit size keeps it from measuring the text itself.
    if (json) {
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, json->data());
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(json->size()));
    }

    const CURLcode code = curl_easy_perform(h);
    if (code != CURLE_OK) {
        reply.error = mapCurlResult(code);
        // Part of the body may have arrived before the failure.
        reply.body.clear();
        return reply;
    }
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &reply.status);
    return reply;
}
