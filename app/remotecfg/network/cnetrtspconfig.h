// The device's RTSP service: on or off, and its port.
#pragma once

#include "cfieldlimits.h"
#include "crecordpage.h"
#include "morrow.h"

class QCheckBox;
class QLineEdit;

class CNetRTSPConfig : public CRecordPage<NET_RTSP_CONFIG_INFO>
{
    Q_OBJECT

public:
    explicit CNetRTSPConfig(QWidget* parent = nullptr);

public slots:
    // Takes a Qt::CheckState as an int, as QCheckBox::stateChanged sends it.
    void onCheckEnabledChanged(int state);

protected:
    void load(const NET_RTSP_CONFIG_INFO& record) override;
    bool inputAcceptable() override;

private:
    QCheckBox* m_enable;
    // Editable only while the service is on.
    QLineEdit* m_port;
    // Holds the port's limit set by the constructor.
    CFieldLimits m_limits;
};
