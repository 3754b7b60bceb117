/*
 * Shows and edits the DAS record as a form. The constructor lays out the fields, gives each one
 * its limit and binds it to its member of the record. The bindings carry the values, so loading
 * has only the enabled state of the fields left to set. A save is judged by the limits, which know
 * the "Enable" box as the switch of the server address.
 */
#include "cnetdasconfig.h"

#include "netfields.h"

#include <QCheckBox>
#include <QDebug>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

CNetDASConfig::CNetDASConfig(QWidget* parent) : CRecordPage(OVK_CFG_NET_DAS, parent)
{
    using NetFields::lineEdit;
    setObjectName(QStringLiteral("CNetDASConfig"));
    auto* grid = new QGridLayout(this);
    m_enable = new QCheckBox(tr("Enable"), this);
    m_enable->setObjectName(QStringLiteral("checkBoxEnable"));
    m_serialNo = lineEdit(this, "lineEditSerialNO");
    m_serverAddr = lineEdit(this, "lineEditServerAddr");
    m_serverPort = lineEdit(this, "lineEditServerPort");
    m_userName = lineEdit(this, "lineEditUserName");
    m_password = lineEdit(this, "lineEditPassword");
    m_password->setEchoMode(QLineEdit::Password);
    grid->addWidget(m_enable, 0, 0, 1, 2);
    auto* serialNo = new QLabel(tr("SerialNO"), this);
    auto* serverAddr = new QLabel(tr("Server Address"), this);
    auto* serverPort = new QLabel(tr("Server Port"), this);
    auto* userName = new QLabel(tr("UserName"), this);
    auto* password = new QLabel(tr("Password"), this);
    NetFields::addRow(grid, 1, serialNo, m_serialNo);
    NetFields::addRow(grid, 2, serverAddr, m_serverAddr);
    NetFields::addRow(grid, 3, serverPort, m_serverPort);
    NetFields::addRow(grid, 4, userName, m_userName);
    NetFields::addRow(grid, 5, password, m_password);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(6, 1);

    // The width comes from the type of the array passed, so the record's member itself must be
    // given here; a pointer to it would not match the template. The fields are registered from top
    // to bottom, so the first one refused is the topmost.
    m_limits.text(m_serialNo, serialNo, record().serialNumber);
    m_limits.server(m_serverAddr, serverAddr, record().serverAddress, m_enable);
    m_limits.port(m_serverPort, serverPort);
    m_limits.text(m_userName, userName, record().userName);
    m_limits.text(m_password, password, record().password);
    bindings().flag(m_enable, record().enable);
    bindings().integer(m_serverPort, record().serverPort);
    bindings().text(m_serialNo, record().serialNumber);
    bindings().text(m_userName, record().userName);
    bindings().text(m_serverAddr, record().serverAddress);
    bindings().text(m_password, record().password);
    connect(m_enable, &QCheckBox::stateChanged, this, &CNetDASConfig::onCheckEnabledChanged);
}

void CNetDASConfig::load(const NET_DAS_CONFIG_INFO& record)
{
    qDebug() << "Update DAS Config";
    // Called directly because stateChanged is emitted only on a change: a record with the same
    // setting as the box would leave the fields as they were.
    onCheckEnabledChanged(record.enable != 0 ? Qt::Checked : Qt::Unchecked);
}

bool CNetDASConfig::inputAcceptable()
{
    // "Enable" matters only for an empty server address. With the service off, a port out of range
    // is still refused.
    return m_limits.acceptable();
}

void CNetDASConfig::onCheckEnabledChanged(int state)
{
    // Only editing is switched; the texts stay and are there again when the box is checked.
    for (QLineEdit* edit : {m_serialNo, m_serverAddr, m_serverPort, m_userName, m_password})
        edit->setEnabled(state != Qt::Unchecked);
}
