/*
 * Runs the subscription as a loop on one thread: subscribe when there is no pull-point address,
 * renew when due, otherwise pull, and sleep when neither is due. An empty m_subscription is the
 * state that asks for a new subscription, so a failed renew or pull clears it and waits retryMs
 * before the next pass. The address and due times carry no lock: start() sets them before the
 * thread exists and stop() touches the address only after the join.
 */
#include "pullpointlistener.h"

#include "onvifclient.h"
#include "onvifsettings.h"

#include <QUrl>
#include <chrono>

namespace onvif {

namespace {
const QString kEventsAction = QStringLiteral("http://www.onvif.org/ver10/events/wsdl/");
const QString kManagerAction = QStringLiteral("http://docs.oasis-open.org/wsn/bw-2/");

QString duration(int ms)
{
    // Seconds with three decimals: 60000 ms gives PT60.000S, and zero or less is raised to 1 ms,
    // PT0.001S.
    return QStringLiteral("PT%1S").arg(std::max(1, ms) / 1000.0, 0, 'f', 3);
}

qint64 nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

PullPointListener::PullPointListener(QString eventsUrl, const QString& user,
                                     const QString& password, qint64 clockOffsetMs, FailSink failed)
    : m_eventsUrl(std::move(eventsUrl)), m_failed(std::move(failed)), m_client(user, password)
{
    m_client.setClockOffsetMs(clockOffsetMs);
}

PullPointListener::~PullPointListener()
{
    stop();
}

int PullPointListener::call(const QString& url, const QString& action, const QString& body,
                            SoapEnvelope& answer, int timeoutMs)
{
    // Pull points are addressed with WS-Addressing; many devices route on wsa:To.
    SoapCall c;
    c.url = url;
    c.action = action;
    c.body = body;
    c.timeoutMs = timeoutMs;
    c.extraHeader = QStringLiteral("<wsa:Action s:mustUnderstand=\"1\">%1</wsa:Action>"
                                   "<wsa:To s:mustUnderstand=\"1\">%2</wsa:To>")
                        .arg(action.toHtmlEscaped(), url.toHtmlEscaped());
    return m_client.call(c, answer);
}

int PullPointListener::subscribe()
{
    const Settings s = Settings::current();
    SoapEnvelope answer;
    int rc =
        call(m_eventsUrl,
             kEventsAction + QStringLiteral("EventPortType/CreatePullPointSubscriptionRequest"),
             QStringLiteral("<tev:CreatePullPointSubscription><tev:InitialTerminationTime>%1"
                            "</tev:InitialTerminationTime></tev:CreatePullPointSubscription>")
                 .arg(duration(s.values.eventSubscriptionMs)),
             answer);
    PullPointSubscription sub;
    if (rc == ONVIF_OK)
        rc = OnvifParser::pullPoint(answer, sub);
    if (rc != ONVIF_OK)
        return rc;
    // The pull point lives at the events service's host, whatever address the device names.
    const QUrl given(sub.address);
    // Scheme, host and port stay those of m_eventsUrl; the path changes only when the device gave
    // one, while its query is taken over even when empty, since it may tell subscriptions apart.
    QUrl url(m_eventsUrl);
    if (given.isValid() && !given.path().isEmpty())
        url.setPath(given.path());
    url.setQuery(given.query());
    m_subscription = url.toString();
    // Half the lifetime leaves room for a late renewal: a subscription of 60000 ms is renewed
    // after 30000.
    m_renewAtMs = nowMs() + s.values.eventSubscriptionMs / 2;
    m_pullAtMs = 0;
    return ONVIF_OK;
}

int PullPointListener::pull()
{
    const Settings s = Settings::current();
    const qint64 started = nowMs();
    SoapEnvelope answer;
    // The transfer time-out covers the hold plus a normal request, 5000 + 10000 = 15000 ms by
    // default, so a pull the device holds for its full time isn't cut short here.
    int rc = call(m_subscription,
                  kEventsAction + QStringLiteral("PullPointSubscription/PullMessagesRequest"),
                  QStringLiteral("<tev:PullMessages><tev:Timeout>%1</tev:Timeout>"
                                 "<tev:MessageLimit>32</tev:MessageLimit></tev:PullMessages>")
                      .arg(duration(s.values.eventPullTimeoutMs)),
                  answer, s.values.eventPullTimeoutMs + s.values.requestTimeoutMs);
    int count = 0;
    if (rc == ONVIF_OK)
        rc = OnvifParser::pulledMessages(answer, count);
    // The time-out is the longest the device may hold a pull; one that answers empty before it
    // is asked again only once that time has passed, so it is not pulled in a tight loop.
    m_pullAtMs = count > 0 ? 0 : started + s.values.eventPullTimeoutMs;
    return rc;
}

int PullPointListener::renew()
{
    const Settings s = Settings::current();
    SoapEnvelope answer;
    const int rc =
        call(m_subscription, kManagerAction + QStringLiteral("SubscriptionManager/RenewRequest"),
             QStringLiteral("<wsnt:Renew><wsnt:TerminationTime>%1</wsnt:TerminationTime>"
                            "</wsnt:Renew>")
                 .arg(duration(s.values.eventSubscriptionMs)),
             answer);
    if (rc == ONVIF_OK)
        m_renewAtMs = nowMs() + s.values.eventSubscriptionMs / 2;
    return rc;
}

void PullPointListener::unsubscribe()
{
    if (m_subscription.isEmpty())
        return;
    // stop() leaves the client's abort flag raised, and with it set this request would end at once
    // as a time-out.
    m_client.clearAbort();
    SoapEnvelope answer;
    call(m_subscription, kManagerAction + QStringLiteral("SubscriptionManager/UnsubscribeRequest"),
         QStringLiteral("<wsnt:Unsubscribe/>"), answer);
    m_subscription.clear();
}

int PullPointListener::start()
{
    // A failed first subscription goes back to the caller, not to the sink, and starts no thread.
    const int rc = subscribe();
    if (rc == ONVIF_OK)
        m_thread = std::thread([this] { run(); });
    return rc;
}

bool PullPointListener::pause(int ms)
{
    std::unique_lock lock(m_mutex);
    // The predicate is tested before sleeping and again on each wake-up, so an earlier stop
    // returns at once and a spurious wake-up goes on waiting.
    return !m_wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_stop.load(); });
}

void PullPointListener::run()
{
    while (!m_stop.load()) {
        if (m_subscription.isEmpty()) {
            if (const int rc = subscribe(); rc != ONVIF_OK) {
                if (!m_stop.load() && m_failed)
                    m_failed(rc);
                if (!pause(Settings::current().values.retryMs))
                    break;
                continue;
            }
        }
        const qint64 now = nowMs();
        int rc = ONVIF_OK;
        // Renewal goes before a pull that is also due. With neither due, the sleep runs to the
        // earlier time: a pull due in 3000 ms and a renewal in 1000 sleep 1000.
        if (now >= m_renewAtMs)
            rc = renew();
        else if (now >= m_pullAtMs)
            rc = pull();
        else if (!pause(static_cast<int>(std::min(m_pullAtMs, m_renewAtMs) - now)))
            break;
        if (rc != ONVIF_OK && !m_stop.load()) {
            if (m_failed)
                m_failed(rc);
            m_subscription.clear();
            if (!pause(Settings::current().values.retryMs))
                break;
        }
    }
}

void PullPointListener::stop()
{
    {
        // Setting the flag under the mutex keeps the notify from falling between a waiter's test
        // and its sleep, which would leave it asleep for the whole pause.
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) {
        m_client.abort();
        m_thread.join();
    }
    // Only once the thread is gone: the abort that cuts its pull short would cut this too.
    unsubscribe();
}

} // namespace onvif
