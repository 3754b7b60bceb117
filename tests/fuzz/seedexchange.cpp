/*
 * Gives the seed makers a Qt application object and a blocking HTTP request made with libcurl.
 */
#include "seedexchange.h"

#include <QCoreApplication>
#include <curl/curl.h>

namespace seedexchange {

namespace {

// curl may deliver a body in several parts, hence the append; returning any other number than it
// passed would abort the transfer.
size_t collect(char* data, size_t size, size_t count, void* user)
{
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

} // namespace

void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    // Qt keeps referring to argc and argv, so they are static, and the object is left to live
    // until the process ends.
    new QCoreApplication(argc, argv);
}

Reply exchange(const QByteArray& url, const char* contentType, const QByteArray* body)
{
    Reply reply;
    CURL* c = curl_easy_init();
    const std::string header = std::string("Content-Type: ") + contentType;
    curl_slist* headers = curl_slist_append(nullptr, header.c_str());
    // Removes curl's own Expect header, so a larger POST does not wait for a go-ahead.
    headers = curl_slist_append(headers, "Expect:");
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    if (body) {
        // curl does not copy the body, which must outlive the transfer.
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, body->constData());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, static_cast<long>(body->size()));
    }
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &reply.body);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, 5000L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_PROXY, "");
    if (curl_easy_perform(c) == CURLE_OK)
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &reply.status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(c);
    return reply;
}

} // namespace seedexchange
