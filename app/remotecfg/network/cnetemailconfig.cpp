/*
 * Edits the outgoing mail record and tests the mail server with the values on the form. Most
 * fields travel through bindings; the recipient is copied by load() and store(), since the device
 * has a word for an empty one. A test writes the form into the record buffer, sends it under a
 * configuration number of its own and blocks further tests until a result arrives. The device and
 * channel kept by load() decide where the test goes and whether the result belongs to it.
 */
#include "cnetemailconfig.h"

#include "cgloballogic.h"
#include "netfields.h"

#include <QCheckBox>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstring>

namespace {

// The device's word for no recipient.
constexpr char kNoRecipient[] = "none";

} // namespace

CNetEmailConfig::CNetEmailConfig(QWidget* parent) : CRecordPage(OVK_CFG_NET_EMAIL, parent)
{
    using NetFields::lineEdit;
    setObjectName(QStringLiteral("CNetEmailConfig"));
    auto* grid = new QGridLayout(this);
    m_enable = new QCheckBox(tr("Enable"), this);
    m_enable->setObjectName(QStringLiteral("checkBoxEnable"));
    m_test = new QPushButton(tr("Test"), this);
    m_test->setObjectName(QStringLiteral("CommonToolButton"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("labelStatus"));
    m_smtpServer = lineEdit(this, "lineEditSMTPServerAddr");
    m_smtpPort = lineEdit(this, "lineEditSMTPPort");
    m_safeConnection = new QCheckBox(tr("This Server Need Safe Connection"), this);
    m_safeConnection->setObjectName(QStringLiteral("checkBoxSafeConnection"));
    m_userName = lineEdit(this, "lineEditUserName");
    m_password = lineEdit(this, "lineEditPassword");
    m_password->setEchoMode(QLineEdit::Password);
    m_sender = lineEdit(this, "lineEditSendor");
    m_recipient = lineEdit(this, "lineEditRecipient");
    m_subject = lineEdit(this, "lineEditSubject");

    grid->addWidget(m_enable, 0, 0);
    auto* test = new QHBoxLayout;
    test->addWidget(m_test);
    test->addWidget(m_status, 1);
    grid->addLayout(test, 0, 1);
    auto* smtpServer = new QLabel(tr("SMTP Server"), this);
    auto* smtpPort = new QLabel(tr("Port"), this);
    auto* userName = new QLabel(tr("UserName"), this);
    auto* password = new QLabel(tr("Password"), this);
    auto* sender = new QLabel(tr("Sendor"), this);
    auto* recipient = new QLabel(tr("Recipient"), this);
    auto* subject = new QLabel(tr("Subject"), this);
    NetFields::addRow(grid, 1, smtpServer, m_smtpServer);
    NetFields::addRow(grid, 2, smtpPort, m_smtpPort);
    grid->addWidget(m_safeConnection, 3, 0, 1, 2);
    NetFields::addRow(grid, 4, userName, m_userName);
    NetFields::addRow(grid, 5, password, m_password);
    NetFields::addRow(grid, 6, sender, m_sender);
    NetFields::addRow(grid, 7, recipient, m_recipient);
    NetFields::addRow(grid, 8, subject, m_subject);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(9, 1);

    // The mail server may not be empty while "Enable" is checked; the other texts here have only
    // their length limited.
    m_limits.server(m_smtpServer, smtpServer, record().smtpServer, m_enable);
    m_limits.port(m_smtpPort, smtpPort);
    m_limits.text(m_userName, userName, record().userName);
    m_limits.text(m_password, password, record().password);
    m_limits.text(m_sender, sender, record().sender);
    m_limits.text(m_recipient, recipient, record().recipient);
    m_limits.text(m_subject, subject, record().subject);
    // The recipient is left out of the bindings on purpose: a plain copy would show the device's
    // "none" as if it were an address.
    bindings().flag(m_enable, record().enable);
    bindings().integer(m_smtpPort, record().smtpPort);
    bindings().text(m_smtpServer, record().smtpServer);
    bindings().text(m_sender, record().sender);
    bindings().text(m_subject, record().subject);
    bindings().text(m_userName, record().userName);
    bindings().text(m_password, record().password);
    bindings().flag(m_safeConnection, record().safeConnection);
    connect(m_enable, &QCheckBox::stateChanged, this, &CNetEmailConfig::onCheckEnabledChanged);
    connect(m_test, &QPushButton::clicked, this, &CNetEmailConfig::onbtnTest);
    // A new buffer holds no record to test with.
    m_test->setEnabled(false);
}

void CNetEmailConfig::load(const NET_EMAIL_CONFIG_INFO& record)
{
    // A test and its answer use these copies, so they stay with the record shown even if
    // BoundDevice changes afterwards.
    m_device = BoundDevice.deviceId;
    m_channel = BoundDevice.channel;
    qDebug() << "Update Email Config";
    // The comparison takes in the closing NUL, so "nonesuch" differs at its fifth character and is
    // shown as text. The field's width bounds the read where the record has no NUL. Case counts:
    // "None" is shown too.
    const bool none = std::strncmp(record.recipient, kNoRecipient, sizeof record.recipient) == 0;
    m_recipient->setText(
        none ? QString() : CRecordBindings::readText(record.recipient, sizeof record.recipient));
    // Runs even when the box did not change, and brings the Test button up to date along with the
    // fields.
    onCheckEnabledChanged(record.enable != 0 ? Qt::Checked : Qt::Unchecked);
}

// An empty recipient is written as zeros, not as the device's "none".
void CNetEmailConfig::store(NET_EMAIL_CONFIG_INFO& record)
{
    CRecordBindings::writeText(m_recipient->text(), record.recipient, sizeof record.recipient);
}

bool CNetEmailConfig::inputAcceptable()
{
    return m_limits.acceptable();
}

void CNetEmailConfig::onCheckEnabledChanged(int state)
{
    const bool on = state != Qt::Unchecked;
    // The list's type is written out because check boxes and line edits give no common type to
    // deduce. "Enable" is not in it, or it could not be checked again.
    for (QWidget* widget :
         std::initializer_list<QWidget*>{m_safeConnection, m_password, m_recipient, m_sender,
                                         m_smtpPort, m_smtpServer, m_subject, m_userName})
        widget->setEnabled(on);
    updateTestButton();
}

void CNetEmailConfig::updateTestButton()
{
    // Needs all three: the service on, no test waiting for its answer, and a record that may be
    // sent.
    m_test->setEnabled(m_enable->isChecked() && !m_checking && saveAllowed());
}

// The shown settings go into the buffer, as a save writes them, but only the test sends them.
void CNetEmailConfig::onbtnTest()
{
    // The input check stands last because it can show a message; a test that may not run anyway
    // ends without one.
    if (m_checking || !saveAllowed() || !inputAcceptable())
        return;
    // Both steps are needed: the bindings write every field but the recipient, and store() adds
    // that one.
    bindings().store();
    store(record());
    // Set before the request goes out, so that an answer arriving during the call would clear it;
    // set afterwards, it would stay on and block later tests.
    m_checking = true;
    m_test->setEnabled(false);
    m_status->setText(tr("Checking..."));
    CGlobalLogic::instance()->setDeviceConfig(m_device, m_channel, OVK_CFG_NET_EMAIL_TEST,
                                              configBuffer(), configSize());
}

// Any result ends the check, "Enable" unchecked meanwhile or not.
void CNetEmailConfig::onUpdateNetEmailTestResult(long device, int channel, int result)
{
    m_checking = false;
    m_test->setEnabled(saveAllowed());
    // A result for another device or channel says nothing about the server tried here, so it is
    // shown as a failed check, not as a failed connection.
    if (device != m_device || channel != m_channel)
        m_status->setText(tr("Checking Failed!"));
    else if (result == 1)
        m_status->setText(tr("Test Success!"));
    else
        m_status->setText(tr("Connect Server Failed!"));
}
