/*
 * Shows the cloud switch and the MTU of its record. Both values are bound to the record in the
 * constructor, so the page needs no store() of its own; load() only sets whether the MTU can be
 * edited, and onCheckEnabledChanged() does the same when the box changes.
 */
#include "cnetrqcloudconfig.h"

#include "netfields.h"

#include <QCheckBox>
#include <QDebug>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// The smallest datagram every IPv4 host takes, and the largest an Ethernet frame carries: the
// cloud is reached over the Internet, where larger frames do not pass.
constexpr int kSmallestMtu = 576;
constexpr int kLargestMtu = 1500;

} // namespace

CNetRQCloudConfig::CNetRQCloudConfig(QWidget* parent) : CRecordPage(OVK_CFG_NET_CLOUD, parent)
{
    setObjectName(QStringLiteral("CNetRQCloudConfig"));
    auto* grid = new QGridLayout(this);
    m_enable = new QCheckBox(tr("Enable"), this);
    m_enable->setObjectName(QStringLiteral("checkBoxEnabe"));
    m_mtu = NetFields::lineEdit(this, "lineEditMTU");
    grid->addWidget(m_enable, 0, 0, 1, 2);
    auto* mtu = new QLabel(tr("MTU"), this);
    NetFields::addRow(grid, 1, mtu, m_mtu);
    grid->addWidget(new QLabel(tr("Bytes"), this), 1, 2);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(2, 1);

    m_limits.number(m_mtu, mtu, kSmallestMtu, kLargestMtu);
    bindings().flag(m_enable, record().enable);
    bindings().integer(m_mtu, record().mtu);
    connect(m_enable, &QCheckBox::stateChanged, this, &CNetRQCloudConfig::onCheckEnabledChanged);
}

void CNetRQCloudConfig::load(const NET_CLOUD_CONFIG_INFO& record)
{
    qDebug() << "Update RQ Cloud Config";
    // QCheckBox reports only changes. If the first record has enable 0, the box is clear already
    // and no signal comes, so without this line the MTU would stay editable.
    m_mtu->setEnabled(record.enable != 0);
}

bool CNetRQCloudConfig::inputAcceptable()
{
    return m_limits.acceptable();
}

void CNetRQCloudConfig::onCheckEnabledChanged(int state)
{
    m_mtu->setEnabled(state != Qt::Unchecked);
}
