// The "Tool Manager" function: tabs of device tools under one row of Apply, OK and Cancel; the
// pages are built anew each time it is shown.
#pragma once

#include "cconfigtabcontainer.h"

class CToolManagerConfig : public CConfigTabContainer
{
    Q_OBJECT

public:
    explicit CToolManagerConfig(QWidget* parent = nullptr);

signals:
    void updateUserManagerResult(long device, int channel, int code, int result);
    void updateUserManagerInfo(long device, int channel, int code, char* data, int result);

public slots:
    void onCancel();

protected:
    void showEvent(QShowEvent* event) override;
};
