#include "cnetrqcloudconfig.h"

#include "netfields.h"

#include <QCheckBox>
#include <QDebug>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

CNetRQCloudConfig::CNetRQCloudConfig(QWidget* parent) : CRecordPage(OVK_CFG_NET_CLOUD, parent)
{
    setObjectName(QStringLiteral("CNetRQCloudConfig"));
    auto* grid = new QGridLayout(this);
    m_enable = new QCheckBox(tr("Enable"), this);
    m_enable->setObjectName(QStringLiteral("checkBoxEnabe"));
    m_mtu = NetFields::lineEdit(this, "lineEditMTU");
    grid->addWidget(m_enable, 0, 0, 1, 2);
    NetFields::addRow(grid, 1, new QLabel(tr("MTU"), this), m_mtu);
    grid->addWidget(new QLabel(tr("Bytes"), this), 1, 2);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(2, 1);

    bindings().flag(m_enable, record().enable);
    connect(m_enable, &QCheckBox::stateChanged, this, &CNetRQCloudConfig::onCheckEnabledChanged);
}

void CNetRQCloudConfig::load(const NET_CLOUD_CONFIG_INFO& record)
{
    qDebug() << "Update RQ Cloud Config";
    m_mtu->setEnabled(record.enable != 0);
    m_mtu->setText(QString::number(record.mtu));
}

void CNetRQCloudConfig::store(NET_CLOUD_CONFIG_INFO& record)
{
    record.mtu = int32_t(NetFields::unsignedNumber(m_mtu->text()));
}

void CNetRQCloudConfig::onCheckEnabledChanged(int state)
{
    m_mtu->setEnabled(state != Qt::Unchecked);
}
