// The device's RTSP service: on or off, and its port.
#pragma once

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
    void onCheckEnabledChanged(int state);
    void onPortChanged(int oldPosition, int newPosition);

protected:
    void load(const NET_RTSP_CONFIG_INFO& record) override;
    void store(NET_RTSP_CONFIG_INFO& record) override;

private:
    QCheckBox* m_enable;
    QLineEdit* m_port;
};
