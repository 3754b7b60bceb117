// The device's PPPoE dial-up: on or off, account and address.
#pragma once

#include "cfieldlimits.h"
#include "crecordpage.h"
#include "morrow.h"

class QCheckBox;
class QLineEdit;

class CNetPPOEConfig : public CRecordPage<NET_PPPOE_CONFIG_INFO>
{
    Q_OBJECT

public:
    explicit CNetPPOEConfig(QWidget* parent = nullptr);

public slots:
    void onCheckEnabledChanged(int state);

protected:
    void load(const NET_PPPOE_CONFIG_INFO& record) override;
    // Needed beside the bindings because the address has none.
    void store(NET_PPPOE_CONFIG_INFO& record) override;
    bool inputAcceptable() override;

private:
    QCheckBox* m_enable;
    QLineEdit* m_userName;
    QLineEdit* m_password;
    // Filled by load() and read back by store().
    QLineEdit* m_ip;
    // Filled once by the constructor; inputAcceptable() only asks it.
    CFieldLimits m_limits;
};
