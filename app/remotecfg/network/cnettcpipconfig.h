// The device's wired network: DHCP, address, mask, gateway, DNS servers, ports, high-speed
// download and transmission policy; the MAC address is shown only.
#pragma once

#include "cfieldlimits.h"
#include "crecordpage.h"
#include "morrow.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

class CNetTCPIPConfig : public CRecordPage<NET_CONFIG_INFO>
{
    Q_OBJECT

public:
    explicit CNetTCPIPConfig(QWidget* parent = nullptr);

public slots:
    void onEnableDHCP(int state);

protected:
    void load(const NET_CONFIG_INFO& record) override;
    void store(NET_CONFIG_INFO& record) override;
    bool inputAcceptable() override;

private:
    QComboBox* m_interfaces;
    QCheckBox* m_dhcp;
    QLineEdit* m_ip;
    QLineEdit* m_submask;
    QLineEdit* m_gateway;
    QLineEdit* m_primaryDns;
    QLineEdit* m_secondaryDns;
    QLineEdit* m_tcpPort;
    QLineEdit* m_httpPort;
    QLineEdit* m_mac;
    QCheckBox* m_highSpeedDownload;
    QComboBox* m_transPolicy;
    CFieldLimits m_limits;
};
