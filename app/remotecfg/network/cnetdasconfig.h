// The device's DAS server: on or off, address, port, account and serial number.
#pragma once

#include "cfieldlimits.h"
#include "crecordpage.h"
#include "morrow.h"

class QCheckBox;
class QLineEdit;

class CNetDASConfig : public CRecordPage<NET_DAS_CONFIG_INFO>
{
    Q_OBJECT

public:
    explicit CNetDASConfig(QWidget* parent = nullptr);

public slots:
    void onCheckEnabledChanged(int state);

protected:
    void load(const NET_DAS_CONFIG_INFO& record) override;
    bool inputAcceptable() override;

private:
    QCheckBox* m_enable;
    QLineEdit* m_serialNo;
    QLineEdit* m_serverAddr;
    QLineEdit* m_serverPort;
    QLineEdit* m_userName;
    QLineEdit* m_password;
    CFieldLimits m_limits;
};
