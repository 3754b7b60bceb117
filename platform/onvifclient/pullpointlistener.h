// Keeps an ONVIF events pull-point subscription of one login alive: pulls its messages, renews it
// before it ends, makes it again after a failure and unsubscribes when stopped. Its pull is held
// open by the device almost all the time, so a failed call is the first sign of a device gone.
#pragma once

#include "soapclient.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace onvif {

class PullPointListener
{
public:
    using FailSink = std::function<void(int error)>; // told the error word of each failed call

    PullPointListener(QString eventsUrl, const QString& user, const QString& password,
                      qint64 clockOffsetMs, FailSink failed = {});
    ~PullPointListener();
    PullPointListener(const PullPointListener&) = delete;
    PullPointListener& operator=(const PullPointListener&) = delete;

    // Subscribes on the caller's thread, then keeps the subscription on its own; ONVIF_OK or an
    // error word.
    int start();
    void stop();

private:
    int subscribe();
    int pull();
    int renew();
    void unsubscribe();
    void run();
    bool pause(int ms); // false when stopped meanwhile
    int call(const QString& url, const QString& action, const QString& body, SoapEnvelope& answer,
             int timeoutMs = 0);

    const QString m_eventsUrl;
    const FailSink m_failed;
    SoapClient m_client;
    QString m_subscription;
    qint64 m_renewAtMs = 0; // steady clock
    qint64 m_pullAtMs = 0;  // the next pull not before this
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::thread m_thread;
};

} // namespace onvif
