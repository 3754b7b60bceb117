// The device's outgoing mail: server, port, account, safe connection, sender, recipient and
// subject, and a test of the mail server with the settings shown.
#pragma once

#include "cfieldlimits.h"
#include "crecordpage.h"
#include "morrow.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CNetEmailConfig : public CRecordPage<NET_EMAIL_CONFIG_INFO>
{
    Q_OBJECT

public:
    explicit CNetEmailConfig(QWidget* parent = nullptr);

public slots:
    void onCheckEnabledChanged(int state);
    void onbtnTest();
    void onUpdateNetEmailTestResult(long device, int channel, int result);

protected:
    void load(const NET_EMAIL_CONFIG_INFO& record) override;
    void store(NET_EMAIL_CONFIG_INFO& record) override;
    bool inputAcceptable() override;

private:
    // Test sends the buffer as save would, so it waits for a record it may send, and for the
    // answer of a test that is out.
    void updateTestButton();

    QCheckBox* m_enable;
    QPushButton* m_test;
    QLabel* m_status;
    QLineEdit* m_smtpServer;
    QLineEdit* m_smtpPort;
    QCheckBox* m_safeConnection;
    QLineEdit* m_userName;
    QLineEdit* m_password;
    QLineEdit* m_sender;
    QLineEdit* m_recipient;
    QLineEdit* m_subject;
    // The device and channel of the record shown, which a test goes to.
    long m_device = 0;
    int m_channel = 0;
    bool m_checking = false;
    CFieldLimits m_limits;
};
