/*
 * Builds the PPPoE form and connects it to its record. The switch, user name and password go
 * through bindings set up once in the constructor, while the address has no binding and is
 * converted by hand in load() and store(). The limits registered beside the bindings give
 * inputAcceptable() its answer.
 */
#include "cnetppoeconfig.h"

#include "netfields.h"

#include <QCheckBox>
#include <QDebug>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

CNetPPOEConfig::CNetPPOEConfig(QWidget* parent) : CRecordPage(OVK_CFG_NET_PPPOE, parent)
{
    using NetFields::lineEdit;
    setObjectName(QStringLiteral("CNetPPOEConfig"));
    setWindowTitle(QStringLiteral("CNetPPOEConfig"));
    auto* grid = new QGridLayout(this);
    m_enable = new QCheckBox(tr("Enable"), this);
    m_enable->setObjectName(QStringLiteral("checkBoxEnable"));
    m_userName = lineEdit(this, "lineEditUserName");
    m_password = lineEdit(this, "lineEditPassword");
    m_password->setEchoMode(QLineEdit::Password);
    m_ip = lineEdit(this, "lineEditIP");
    grid->addWidget(m_enable, 0, 0, 1, 2);
    auto* userName = new QLabel(tr("UserName"), this);
    auto* password = new QLabel(tr("Password"), this);
    auto* ip = new QLabel(tr("IP"), this);
    NetFields::addRow(grid, 1, userName, m_userName);
    NetFields::addRow(grid, 2, password, m_password);
    NetFields::addRow(grid, 3, ip, m_ip);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(4, 1);

    // Each limit gets the label of its field. The two texts also get the record member they are
    // bound to, so a limit and its binding must name the same member.
    m_limits.text(m_userName, userName, record().userName);
    m_limits.text(m_password, password, record().password);
    m_limits.address(m_ip, ip);
    bindings().flag(m_enable, record().enable);
    bindings().text(m_userName, record().userName);
    bindings().text(m_password, record().password);
    connect(m_enable, &QCheckBox::stateChanged, this, &CNetPPOEConfig::onCheckEnabledChanged);
}

void CNetPPOEConfig::load(const NET_PPPOE_CONFIG_INFO& record)
{
    qDebug() << "Update PPOE Config";
    NetFields::showIPv4(m_ip, record.ipAddress);
    // Follows the record, not the box. This is the one place that can enable the address again
    // after onCheckEnabledChanged() has disabled it.
    for (QLineEdit* edit : {m_userName, m_password, m_ip})
        edit->setEnabled(record.enable != 0);
}

bool CNetPPOEConfig::inputAcceptable()
{
    return m_limits.acceptable();
}

// The address is written whether its field is enabled or not.
void CNetPPOEConfig::store(NET_PPPOE_CONFIG_INFO& record)
{
    record.ipAddress = NetFields::ipv4(m_ip);
}

// The address stays disabled until the next record is shown, whichever way the box went.
void CNetPPOEConfig::onCheckEnabledChanged(int state)
{
    m_userName->setEnabled(state != Qt::Unchecked);
    m_password->setEnabled(state != Qt::Unchecked);
    m_ip->setEnabled(false);
}
