// One login to an ONVIF device: its service addresses, clock offset, video sources and media
// profiles, and the device, media and PTZ requests made on its behalf.
#pragma once

#include "onvifclient.h"
#include "onvifparser.h"
#include "soapclient.h"

#include <QUrl>
#include <atomic>
#include <mutex>

namespace onvif {

// What a live stream needs to know about the profile it plays.
struct StreamTarget
{
    QUrl uri; // with the login's credentials
    MediaProfile profile;
};

class OnvifSession
{
public:
    OnvifSession(QString address, int port, QString user, QString password);

    int login();   // reads clock, services, identity and media; ONVIF_OK or an error word
    int refresh(); // reads identity and media again
    // Clock read (without login where the device allows), refreshing the offset; within timeoutMs
    // when given, else the layer's request time-out.
    int ping(int timeoutMs = 0);

    void deviceInfo(ONVIF_DeviceInfo& out) const;
    void ioInfo(ONVIF_IoInfo& out) const;
    void channelTable(ONVIF_ChannelTable& out) const;

    int streamTarget(int channel, int stream, StreamTarget& out);
    int synchronise(int channel, int stream);
    int ptz(int channel, const ONVIF_PtzParam& param, bool stop);
    int setTime(const ONVIF_TimeInfo& time);
    int reboot();

    QString eventsUrl() const;
    qint64 clockOffsetMs() const { return m_client.clockOffsetMs(); }
    QString user() const { return m_user; }
    QString password() const { return m_password; }

    // Places a service address of the device at the login's host, so answers naming an inside
    // address (devices behind address translation) or another host are not followed.
    QUrl rebase(const QString& xaddr, const QString& fallbackPath) const;
    // The media profiles of one video source that carry H.264 or H.265, largest first.
    std::vector<MediaProfile> profilesFor(int channel) const;

private:
    int request(const QString& url, const QString& action, const QString& body,
                SoapEnvelope& answer, bool secure = true, int timeoutMs = 0);
    int readServices();
    int readIdentity();
    int readMedia();
    int focus(int channel, bool far, const ONVIF_PtzParam& param, bool stop);
    // The device's preset for one of our preset numbers: the one named by the number, else, with
    // orAtPlace, the one at that place (from 1) in its list; an empty token when there is none.
    int findPreset(const QString& ptzUrl, const QString& profile, int number, bool orAtPlace,
                   PtzPreset& found);

    const QString m_address;
    const int m_port;
    const QString m_user;
    const QString m_password;
    SoapClient m_client;
    std::atomic<bool> m_clockNeedsLogin{false};
    mutable std::mutex m_mutex; // guards what follows
    QString m_deviceUrl;
    ServiceAddresses m_services;
    DeviceInformation m_identity;
    std::vector<VideoSource> m_sources;
    std::vector<MediaProfile> m_profiles;
};

} // namespace onvif
