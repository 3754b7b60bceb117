// The device's dynamic DNS: one entry per type the device offers (on or off, domain, account),
// the entry of the type picked shown and saved.
#pragma once

#include "cfieldlimits.h"
#include "crecordpage.h"
#include "morrow.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

class CNetDDNSConfig : public CRecordPage<NET_DDNS_CONFIG_INFO>
{
    Q_OBJECT

public:
    explicit CNetDDNSConfig(QWidget* parent = nullptr);

public slots:
    void onSelectDDNS(int index);
    void onCheckEnabledChanged(int state);

protected:
    void load(const NET_DDNS_CONFIG_INFO& record) override;
    void store(NET_DDNS_CONFIG_INFO& record) override;
    bool inputAcceptable() override;
    // With no type listed there is no entry to write, and nothing is sent.
    bool holdsEntry() override;

private:
    QComboBox* m_type;
    QCheckBox* m_enable;
    QLineEdit* m_domain;
    QLineEdit* m_userName;
    QLineEdit* m_password;
    CFieldLimits m_limits;
};
