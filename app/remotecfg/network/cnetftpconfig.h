// The device's FTP server: on or off, address and port, anonymous login, account, largest file
// and remote path.
#pragma once

#include "cfieldlimits.h"
#include "crecordpage.h"
#include "morrow.h"

class QCheckBox;
class QLineEdit;

class CNetFTPConfig : public CRecordPage<NET_FTP_CONFIG_INFO>
{
    Q_OBJECT

public:
    explicit CNetFTPConfig(QWidget* parent = nullptr);

public slots:
    void onCheckEnabledChanged(int state);

protected:
    void load(const NET_FTP_CONFIG_INFO& record) override;
    bool inputAcceptable() override;

private:
    QCheckBox* m_enable;
    QLineEdit* m_serverAddr;
    QLineEdit* m_serverPort;
    QCheckBox* m_anonymous;
    QLineEdit* m_userName;
    QLineEdit* m_password;
    QLineEdit* m_maxFileLen;
    QLineEdit* m_remotePath;
    CFieldLimits m_limits;
};
