// The "Network" function: one tab per network service the bound device offers, TCP/IP always
// first, built anew each time it is shown, under one row of Apply, OK and Cancel.
#pragma once

#include "cconfigtabcontainer.h"

class CNetworkConfig : public CConfigTabContainer
{
    Q_OBJECT

public:
    explicit CNetworkConfig(QWidget* parent = nullptr);

signals:
    void updateNetEmailTestResult(long device, int channel, int result);

public slots:
    void onCancel();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuildTabs();
};
