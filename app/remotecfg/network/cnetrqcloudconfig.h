// The device's cloud service: on or off, and its MTU.
#pragma once

#include "cfieldlimits.h"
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
    // Takes a Qt::CheckState as an int, as QCheckBox::stateChanged sends it.
    void onCheckEnabledChanged(int state);

protected:
    void load(const NET_CLOUD_CONFIG_INFO& record) override;
    bool inputAcceptable() override;

private:
    QCheckBox* m_enable;
    // Editable only while the service is on.
    QLineEdit* m_mtu;
    // Holds the MTU range set by the constructor.
    CFieldLimits m_limits;
};
