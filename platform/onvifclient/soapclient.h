// Posts SOAP 1.2 requests to one device over HTTP with libcurl: WS-Security UsernameToken on the
// device's clock, HTTP digest when the device challenges, bounded answers and named time-outs.
#pragma once

#include "onvifparser.h"

#include <QString>
#include <atomic>
#include <mutex>

typedef void CURL;

namespace onvif {

struct SoapCall
{
    QString url;
    QString action;      // SOAP action URI
    QString body;        // the element inside Body
    bool secure = true;  // add the UsernameToken
    QString extraHeader; // further header elements (WS-Addressing for events)
    int timeoutMs = 0;   // 0: the layer's request time-out
};

class SoapClient
{
public:
    SoapClient(QString user, QString password);
    ~SoapClient();
    SoapClient(const SoapClient&) = delete;
    SoapClient& operator=(const SoapClient&) = delete;

    // ONVIF_OK with the envelope's payload, or an error word (faults are classified).
    int call(const SoapCall& call, SoapEnvelope& answer);

    // The error word for an HTTP answer: ONVIF_OK with the envelope, or why not.
    static int classify(long httpStatus, const QByteArray& body, SoapEnvelope& answer);
    // Whether a WWW-Authenticate value offers HTTP digest.
    static bool offersDigest(const QByteArray& challenge);

    // Device clock minus ours, added to the UsernameToken's creation time.
    void setClockOffsetMs(qint64 offset) { m_clockOffsetMs = offset; }
    qint64 clockOffsetMs() const { return m_clockOffsetMs; }
    // Makes running and later calls return ONVIF_ERR_TIMEOUT soon (stops long event pulls)
    // until clearAbort.
    void abort() { m_abort = true; }
    void clearAbort() { m_abort = false; }

    static constexpr qsizetype kMaxAnswer = 4 * 1024 * 1024;

private:
    int perform(const SoapCall& call, bool httpDigest, SoapEnvelope& answer);
    static size_t onHeader(char* data, size_t size, size_t count, void* self);
    static size_t onData(char* data, size_t size, size_t count, void* self);
    static int onProgress(void* self, long long, long long, long long, long long);

    QString m_user;
    QString m_password;
    std::atomic<qint64> m_clockOffsetMs{0};
    std::atomic<bool> m_abort{false};
    std::mutex m_mutex; // one transfer at a time on the handle
    CURL* m_curl = nullptr;
    QByteArray m_answer;
    bool m_tooLarge = false;
    bool m_digestOffered = false; // the last answer carried a digest challenge
    bool m_httpDigest = false;    // the device wants HTTP digest: answer its challenges
};

} // namespace onvif
