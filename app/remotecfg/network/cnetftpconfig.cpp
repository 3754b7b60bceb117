#include "cnetftpconfig.h"

#include "netfields.h"

#include <QCheckBox>
#include <QDebug>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// Five digits: at most 99999 MB.
constexpr int kMaxFileLenDigits = 5;

} // namespace

CNetFTPConfig::CNetFTPConfig(QWidget* parent) : CRecordPage(OVK_CFG_NET_FTP, parent)
{
    using NetFields::lineEdit;
    setObjectName(QStringLiteral("CNetFTPConfig"));
    auto* grid = new QGridLayout(this);
    m_enable = new QCheckBox(tr("Enable"), this);
    m_enable->setObjectName(QStringLiteral("checkBoxEnable"));
    m_serverAddr = lineEdit(this, "lineEditServerAddr");
    m_serverPort = lineEdit(this, "lineEditServerPort");
    NetFields::setUpPort(m_serverPort);
    m_anonymous = new QCheckBox(tr("Anonymous"), this);
    m_anonymous->setObjectName(QStringLiteral("checkBoxAnonymous"));
    m_userName = lineEdit(this, "lineEditUserName");
    m_password = lineEdit(this, "lineEditPassword");
    m_password->setEchoMode(QLineEdit::Password);
    m_maxFileLen = lineEdit(this, "lineEditMaxFileLen");
    m_maxFileLen->setMaxLength(kMaxFileLenDigits);
    m_remotePath = lineEdit(this, "lineEditRemotePath");
    grid->addWidget(m_enable, 0, 0, 1, 2);
    NetFields::addRow(grid, 1, new QLabel(tr("Server Address"), this), m_serverAddr);
    NetFields::addRow(grid, 2, new QLabel(tr("Server Port"), this), m_serverPort);
    grid->addWidget(m_anonymous, 3, 0, 1, 2);
    NetFields::addRow(grid, 4, new QLabel(tr("UserName"), this), m_userName);
    NetFields::addRow(grid, 5, new QLabel(tr("Password"), this), m_password);
    NetFields::addRow(grid, 6, new QLabel(tr("Max File Len"), this), m_maxFileLen);
    grid->addWidget(new QLabel(tr("MB"), this), 6, 2);
    NetFields::addRow(grid, 7, new QLabel(tr("Remote Path"), this), m_remotePath);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(8, 1);

    bindings().flag(m_enable, record().enable);
    bindings().flag(m_anonymous, record().anonymous);
    bindings().text(m_serverAddr, record().serverAddress);
    bindings().text(m_userName, record().userName);
    bindings().text(m_password, record().password);
    bindings().text(m_remotePath, record().remotePath);
    connect(m_enable, &QCheckBox::stateChanged, this, &CNetFTPConfig::onCheckEnabledChanged);
    connect(m_serverPort, &QLineEdit::cursorPositionChanged, this,
            &CNetFTPConfig::onServerPortChanged);
}

// The port is corrected also when its new text leaves the cursor where it was.
void CNetFTPConfig::load(const NET_FTP_CONFIG_INFO& record)
{
    qDebug() << "Update FTP Config";
    m_serverPort->setText(QString::number(record.serverPort));
    NetFields::correctPort(m_serverPort);
    m_maxFileLen->setText(QString::number(record.maxFileLength));
    onCheckEnabledChanged(record.enable != 0 ? Qt::Checked : Qt::Unchecked);
}

void CNetFTPConfig::store(NET_FTP_CONFIG_INFO& record)
{
    record.serverPort = int32_t(NetFields::unsignedNumber(m_serverPort->text()));
    record.maxFileLength = int32_t(NetFields::unsignedNumber(m_maxFileLen->text()));
}

// "Anonymous" leaves the account editable: it is saved either way.
void CNetFTPConfig::onCheckEnabledChanged(int state)
{
    for (QWidget* widget :
         std::initializer_list<QWidget*>{m_anonymous, m_serverAddr, m_serverPort, m_userName,
                                         m_password, m_maxFileLen, m_remotePath})
        widget->setEnabled(state != Qt::Unchecked);
}

void CNetFTPConfig::onServerPortChanged(int, int)
{
    NetFields::correctPort(m_serverPort);
}
