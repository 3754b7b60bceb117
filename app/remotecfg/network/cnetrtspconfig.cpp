#include "cnetrtspconfig.h"

#include "netfields.h"

#include <QCheckBox>
#include <QDebug>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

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
    NetFields::setUpPort(m_port);
    grid->addWidget(m_enable, 0, 0, 1, 2);
    NetFields::addRow(grid, 1, new QLabel(tr("Port"), this), m_port);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(2, 1);

    bindings().flag(m_enable, record().enable);
    connect(m_enable, &QCheckBox::stateChanged, this, &CNetRTSPConfig::onCheckEnabledChanged);
    connect(m_port, &QLineEdit::cursorPositionChanged, this, &CNetRTSPConfig::onPortChanged);
}

// The port is corrected also when its new text leaves the cursor where it was.
void CNetRTSPConfig::load(const NET_RTSP_CONFIG_INFO& record)
{
    qDebug() << "Update RTSP Config";
    m_port->setText(QString::number(record.port));
    NetFields::correctPort(m_port);
    m_port->setEnabled(record.enable != 0);
}

void CNetRTSPConfig::store(NET_RTSP_CONFIG_INFO& record)
{
    record.port = int32_t(NetFields::unsignedNumber(m_port->text()));
}

void CNetRTSPConfig::onCheckEnabledChanged(int state)
{
    m_port->setEnabled(state != Qt::Unchecked);
}

void CNetRTSPConfig::onPortChanged(int, int)
{
    NetFields::correctPort(m_port);
}
