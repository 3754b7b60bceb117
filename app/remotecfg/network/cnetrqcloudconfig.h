// The device's cloud service: on or off, and its MTU.
#pragma once

#include "crecordpage.h"
#include "morrow.h"

class QCheckBox;
class QLineEdit;

class CNetRQCloudConfig : public CRecordPage<NET_CLOUD_CONFIG_INFO>
{
    Q_OBJECT

public:
    explicit CNetRQCloudConfig(QWidget* parent = nullptr);

public slots:
    void onCheckEnabledChanged(int state);

protected:
    void load(const NET_CLOUD_CONFIG_INFO& record) override;
    void store(NET_CLOUD_CONFIG_INFO& record) override;

private:
    QCheckBox* m_enable;
    QLineEdit* m_mtu;
};
