/*
 * Shows and edits the FTP record as a form. The constructor builds the fields, limits what they
 * accept and binds each to its member of the record, so the values need no copying in this class.
 * Loading only brings the enabled state of the fields in line with the record. Before a save the
 * limits are checked in the order they were registered, which is the order on the form.
 */
#include "cnetftpconfig.h"

#include "netfields.h"

#include <QCheckBox>
#include <QDebug>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// Five digits. The range, not a length, keeps the field within them: a longer number from the
// record is shown whole, not cut into another.
constexpr int kLongestFileMB = 99999;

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
    m_anonymous = new QCheckBox(tr("Anonymous"), this);
    m_anonymous->setObjectName(QStringLiteral("checkBoxAnonymous"));
    m_userName = lineEdit(this, "lineEditUserName");
    m_password = lineEdit(this, "lineEditPassword");
    m_password->setEchoMode(QLineEdit::Password);
    m_maxFileLen = lineEdit(this, "lineEditMaxFileLen");
    m_remotePath = lineEdit(this, "lineEditRemotePath");
    grid->addWidget(m_enable, 0, 0, 1, 2);
    auto* serverAddr = new QLabel(tr("Server Address"), this);
    auto* serverPort = new QLabel(tr("Server Port"), this);
    auto* userName = new QLabel(tr("UserName"), this);
    auto* password = new QLabel(tr("Password"), this);
    auto* maxFileLen = new QLabel(tr("Max File Len"), this);
    auto* remotePath = new QLabel(tr("Remote Path"), this);
    NetFields::addRow(grid, 1, serverAddr, m_serverAddr);
    NetFields::addRow(grid, 2, serverPort, m_serverPort);
    grid->addWidget(m_anonymous, 3, 0, 1, 2);
    NetFields::addRow(grid, 4, userName, m_userName);
    NetFields::addRow(grid, 5, password, m_password);
    NetFields::addRow(grid, 6, maxFileLen, m_maxFileLen);
    // The unit stands in a column of its own beside the field, so the stretch goes to column 3 and
    // keeps the two together.
    grid->addWidget(new QLabel(tr("MB"), this), 6, 2);
    NetFields::addRow(grid, 7, remotePath, m_remotePath);
    grid->setColumnStretch(3, 1);
    // The empty row under the last field takes the spare height, which holds the form at the top.
    grid->setRowStretch(8, 1);

    // Passing the "Enable" box makes the address required only while the service is on; unchecked,
    // the address may be empty.
    m_limits.server(m_serverAddr, serverAddr, record().serverAddress, m_enable);
    m_limits.port(m_serverPort, serverPort);
    m_limits.text(m_userName, userName, record().userName);
    m_limits.text(m_password, password, record().password);
    // Zero is accepted. A length of 100000 from the record is one above the top, so it stops a
    // save until it is changed.
    m_limits.number(m_maxFileLen, maxFileLen, 0, kLongestFileMB);
    m_limits.text(m_remotePath, remotePath, record().remotePath);
    bindings().flag(m_enable, record().enable);
    bindings().integer(m_serverPort, record().serverPort);
    bindings().integer(m_maxFileLen, record().maxFileLength);
    // The box is only a stored flag on this page: no slot follows it, and the limits do not ask
    // for it.
    bindings().flag(m_anonymous, record().anonymous);
    bindings().text(m_serverAddr, record().serverAddress);
    bindings().text(m_userName, record().userName);
    bindings().text(m_password, record().password);
    bindings().text(m_remotePath, record().remotePath);
    connect(m_enable, &QCheckBox::stateChanged, this, &CNetFTPConfig::onCheckEnabledChanged);
}

void CNetFTPConfig::load(const NET_FTP_CONFIG_INFO& record)
{
    qDebug() << "Update FTP Config";
    // The signal alone would not do: it stays silent when the record's setting equals the box's
    // present state, as with a first record that is switched off.
    onCheckEnabledChanged(record.enable != 0 ? Qt::Checked : Qt::Unchecked);
}

bool CNetFTPConfig::inputAcceptable()
{
    // Fields disabled by "Enable" are checked as well, so a port or file length out of range stops
    // a save even with the service off.
    return m_limits.acceptable();
}

// "Anonymous" leaves the account editable: it is saved either way.
void CNetFTPConfig::onCheckEnabledChanged(int state)
{
    // Disabled fields keep their contents. The "Enable" box itself is left out so that the service
    // can be switched on again, and the list names QWidget because its members are of two classes.
    for (QWidget* widget :
         std::initializer_list<QWidget*>{m_anonymous, m_serverAddr, m_serverPort, m_userName,
                                         m_password, m_maxFileLen, m_remotePath})
        widget->setEnabled(state != Qt::Unchecked);
}
