/*
 * Shows the wired network settings of its record and takes the edited ones back. The switches and
 * ports are bound in the constructor; the addresses and the transmission policy need a conversion,
 * so load() shows them and store() returns them. A field added without a binding has to be handled
 * in both. The interface and the MAC address are for display only.
 */
#include "cnettcpipconfig.h"

#include "netfields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// The policy that only devices of this type offer.
constexpr int kTransmissionDeviceType = 2;

} // namespace

CNetTCPIPConfig::CNetTCPIPConfig(QWidget* parent) : CRecordPage(OVK_CFG_NET_COMMON, parent)
{
    using NetFields::lineEdit;
    setObjectName(QStringLiteral("CNetTCPIPConfig"));
    auto* grid = new QGridLayout(this);
    m_interfaces = new QComboBox(this);
    m_interfaces->setObjectName(QStringLiteral("comboBoxInterfaces"));
    m_interfaces->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_dhcp = new QCheckBox(tr("Enable DHCP"), this);
    m_dhcp->setObjectName(QStringLiteral("checkBoxEnableDHCP"));
    m_ip = lineEdit(this, "lineEditIP");
    m_submask = lineEdit(this, "lineEditSubmask");
    m_gateway = lineEdit(this, "lineEditGateway");
    m_primaryDns = lineEdit(this, "lineEditPrimaryDNS");
    m_secondaryDns = lineEdit(this, "lineEditSecDNS");
    m_tcpPort = lineEdit(this, "lineEditTCPPort");
    m_httpPort = lineEdit(this, "lineEditHttpPort");
    m_mac = lineEdit(this, "lineEditMAC");
    // Read-only rather than disabled, so the text can still be selected.
    m_mac->setReadOnly(true);
    m_highSpeedDownload = new QCheckBox(tr("Enable High Speed Download"), this);
    m_highSpeedDownload->setObjectName(QStringLiteral("checkBoxEnableHSD"));
    m_transPolicy = new QComboBox(this);
    m_transPolicy->setObjectName(QStringLiteral("comboBoxTransPolicy"));
    m_transPolicy->setSizeAdjustPolicy(QComboBox::AdjustToContents);

    NetFields::addRow(grid, 0, new QLabel(tr("Interface"), this), m_interfaces);
    grid->addWidget(m_dhcp, 0, 2, 1, 2);
    auto* ip = new QLabel(tr("IP"), this);
    auto* submask = new QLabel(tr("Submask"), this);
    auto* gateway = new QLabel(tr("Gateway"), this);
    auto* primaryDns = new QLabel(tr("Primary DNS"), this);
    auto* secondaryDns = new QLabel(tr("Secondary DNS"), this);
    auto* tcpPort = new QLabel(tr("TCP Port"), this);
    auto* httpPort = new QLabel(tr("Http Port"), this);
    NetFields::addRow(grid, 1, ip, m_ip);
    NetFields::addRow(grid, 2, submask, m_submask);
    NetFields::addRow(grid, 3, gateway, m_gateway);
    NetFields::addRow(grid, 4, primaryDns, m_primaryDns);
    NetFields::addRow(grid, 5, secondaryDns, m_secondaryDns);
    NetFields::addRow(grid, 6, tcpPort, m_tcpPort);
    grid->addWidget(httpPort, 6, 2);
    grid->addWidget(m_httpPort, 6, 3);
    NetFields::addRow(grid, 7, new QLabel(tr("MAC Address"), this), m_mac);
    grid->addWidget(m_highSpeedDownload, 8, 0, 1, 4);
    NetFields::addRow(grid, 9, new QLabel(tr("Network Transmission Policy"), this), m_transPolicy);
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(10, 1);

    // Saved from their text also while DHCP disables them.
    m_limits.address(m_ip, ip);
    m_limits.address(m_submask, submask);
    m_limits.address(m_gateway, gateway);
    m_limits.address(m_primaryDns, primaryDns);
    m_limits.address(m_secondaryDns, secondaryDns);
    m_limits.port(m_tcpPort, tcpPort);
    m_limits.port(m_httpPort, httpPort);
    // The address fields and the policy are missing here on purpose: load() and store() carry
    // them.
    bindings().flag(m_dhcp, record().dhcpEnabled);
    bindings().integer(m_tcpPort, record().tcpPort);
    bindings().integer(m_httpPort, record().httpPort);
    bindings().flag(m_highSpeedDownload, record().highSpeedDownload);
    // load() does not enable or disable the address fields itself; they follow this signal.
    connect(m_dhcp, &QCheckBox::stateChanged, this, &CNetTCPIPConfig::onEnableDHCP);
}

void CNetTCPIPConfig::load(const NET_CONFIG_INFO& record)
{
    qDebug() << "updateTCPConfig";
    // load() runs for every record shown, so the list is emptied first or each record would add
    // another entry.
    m_interfaces->clear();
    // The one fixed entry. It comes from no record member, and store() does not read it back.
    m_interfaces->addItem(tr("Wired Interface"));
    m_interfaces->setEnabled(false);
    m_dhcp->setVisible(record.dhcpSupported != 0);
    NetFields::showIPv4(m_ip, record.hostIp);
    NetFields::showIPv4(m_submask, record.subnetMask);
    NetFields::showIPv4(m_gateway, record.gateway);
    NetFields::showIPv4(m_primaryDns, record.primaryDns);
    NetFields::showIPv4(m_secondaryDns, record.secondaryDns);
    m_mac->setText(CRecordBindings::readText(record.mac, sizeof record.mac));
    // Rebuilt for each record, because the last entry depends on the type of the device bound at
    // that moment.
    m_transPolicy->clear();
    // The policy travels as an index, so the order of the entries matters: Adaptive is 0,
    // QualityPre 1, FluencyPre 2 and TransMission, where offered, 3. A new entry belongs at the
    // end.
    m_transPolicy->addItems({tr("Adaptive"), tr("QualityPre"), tr("FluencyPre")});
    if (BoundDevice.deviceType == kTransmissionDeviceType)
        m_transPolicy->addItem(tr("TransMission"));
    // Has to follow the filling of the list, since an empty box has no entry to select.
    CRecordBindings::showIndex(m_transPolicy, record.transferPolicy);
}

// The DHCP flag is written while its box is hidden too; the MAC text never.
void CNetTCPIPConfig::store(NET_CONFIG_INFO& record)
{
    // Each address is turned back into the record's byte order, the reverse of what load() did
    // with showIPv4().
    record.hostIp = NetFields::ipv4(m_ip);
    record.subnetMask = NetFields::ipv4(m_submask);
    record.gateway = NetFields::ipv4(m_gateway);
    record.primaryDns = NetFields::ipv4(m_primaryDns);
    record.secondaryDns = NetFields::ipv4(m_secondaryDns);
    CRecordBindings::storeIndex(m_transPolicy, record.transferPolicy);
}

bool CNetTCPIPConfig::inputAcceptable()
{
    return m_limits.acceptable();
}

void CNetTCPIPConfig::onEnableDHCP(int state)
{
    // With DHCP on, the address, mask and gateway are locked. The DNS servers and both ports stay
    // editable in either state.
    const bool manual = state != Qt::Checked;
    for (QLineEdit* edit : {m_ip, m_submask, m_gateway})
        edit->setEnabled(manual);
}
