// devsim's WS-Discovery side: answers Probe messages sent to its loopback UDP port with a
// ProbeMatch naming the device's service address and scopes.
#pragma once

#include "onvifdevicesim.h"

#include <QObject>

class QUdpSocket;

namespace devsim {

class OnvifDiscoveryResponder : public QObject
{
public:
    explicit OnvifDiscoveryResponder(std::shared_ptr<OnvifSimState> state);

    quint16 listen(quint16 httpPort); // 0 when it cannot

private:
    void onReadyRead();

    std::shared_ptr<OnvifSimState> m_state;
    QUdpSocket* m_socket = nullptr;
    quint16 m_httpPort = 0;
};

} // namespace devsim
