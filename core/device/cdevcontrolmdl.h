// The device-control module: talk with a device, device reboot and the device clock set from
// the PC, on the module's own thread. Keeps one talk channel per device for the module's life.
#pragma once

#include "cprocessbase.h"

#include <QByteArray>
#include <QMutex>
#include <map>

class CTalkChannel;

class CDevControlMdl : public CProcessBase
{
public:
    explicit CDevControlMdl(CLogicMdl* hub);
    ~CDevControlMdl() override;

    // The device's channel, made on first use.
    CTalkChannel* talkChannel(int deviceId);

protected:
    int onRequest(const ProcessMessage& message) override;
    void onNotify(const ProcessMessage& message) override;
    void onReply(const ProcessMessage&, const ProcessMessage&) override {}

private:
    void reply(const ProcessMessage& request, int result);
    void notifyApplication(int code, int deviceId, int result);

    QMutex m_mutex; // guards the map's lookup and insertion
    std::map<QByteArray, CTalkChannel*> m_channels;
};
