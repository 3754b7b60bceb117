/*
 * Shows the RTSP switch and port of its record. Both are bound in the constructor, which leaves
 * load() and onCheckEnabledChanged() with one task: the port is editable only while the service is
 * on.
 */
#include "cnetrtspconfig.h"

#include "netfields.h"

#include <QCheckBox>
#include <QDebug>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// Replaces the default minimum of 200 that lineEdit() uses.
constexpr int kPortWidth = 100;

} // namespace

CNetRTSPConfig::CNetRTSPConfig(QWidget* parent) : CRecordPage(OVK_CFG_NET_RTSP, parent)
{
    setObjectName(QStringLiteral("CNetRTSPConfig"));
    auto* grid = new QGridLayout(this);
    m_enable = new QCheckBox(tr("Enable"), this);
    m_enable->setObjectName(QStringLiteral("checkBoxEnable"));
    m_enable->setLayoutDirection(Qt::LeftToRight);
    m_port = NetFields::lineEdit(this, "lineEditPort", kPortWidth);
    auto* port = new QLabel(tr("Port"), this);
    grid->addWidget(m_enable, 0, 0, 1, 2);
    NetFields::addRow(grid, 1, port, m_port);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(2, 1);

    m_limits.port(m_port, port);
    bindings().flag(m_enable, record().enable);
    bindings().integer(m_port, record().port);
    connect(m_enable, &QCheckBox::stateChanged, this, &CNetRTSPConfig::onCheckEnabledChanged);
}

void CNetRTSPConfig::load(const NET_RTSP_CONFIG_INFO& record)
{
    qDebug() << "Update RTSP Config";
    // Set here as well as in the slot, because a box that already agrees with the record sends no
    // stateChanged.
    m_port->setEnabled(record.enable != 0);
}

bool CNetRTSPConfig::inputAcceptable()
{
    return m_limits.acceptable();
}

void CNetRTSPConfig::onCheckEnabledChanged(int state)
{
    m_port->setEnabled(state != Qt::Unchecked);
}
