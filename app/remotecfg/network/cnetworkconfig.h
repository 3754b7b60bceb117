// The "Network" function: one tab per network service the bound device offers, TCP/IP always
// first, built anew each time it is shown and, while shown, when the bound device's capabilities
// in effect offer others, under one row of Apply, OK and Cancel.
#pragma once

#include "cconfigtabcontainer.h"

#include <array>

class CNetworkConfig : public CConfigTabContainer
{
    Q_OBJECT

public:
    explicit CNetworkConfig(QWidget* parent = nullptr);

signals:
    void updateNetEmailTestResult(long device, int channel, int result);

public slots:
    void onCancel();
    // The bound device's capability record came, or none is known any more.
    void onFunctionsChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The services beside TCP/IP, in tab order.
    using Offered = std::array<bool, 7>;
    static Offered offered();
    // The tabs the bound device offers now; keepTcpIp leaves the first tab's page as it is.
    void rebuildTabs(bool keepTcpIp);

    Offered m_built{};
};
