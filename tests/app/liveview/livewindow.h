// A gateway fixture with one emulated device logged in and playing in a live window, for the
// dialogs whose work needs a device: a capture from a window, a view saved from the windows.
#pragma once

#include "gatewayfixture.h"

template <class Fixture> class WithLiveWindow : public Fixture
{
protected:
    // Logs the administrator in, adds emulated device 0 under the name and plays the main stream
    // of its first channel in the window; the device id.
    int playInWindow(const QString& name, int window)
    {
        this->startSim({4});
        if (this->HasFatalFailure())
            return 0;
        this->loginAdmin();
        // The user's lists are loaded once the login row is written.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !this->rowsOf(0, 1).isEmpty(); }, 20000));
        CGlobalLogic* gateway = this->m_gateway;
        QueuedSpy connected(gateway, &CGlobalLogic::deviceConnected);
        const int device = gateway->addDevice(0, false, "127.0.0.1", this->m_sim->devicePort(0),
                                              QString(), "admin", "pw", name, OVK_VENDOR_NATIVE);
        EXPECT_GT(device, 0);
        EXPECT_TRUE(connected.waitFor(1));
        EXPECT_EQ(gateway->createPlayWindow(window, 0, 0), 0);
        QueuedSpy shown(gateway, &CGlobalLogic::showVideoRsp);
        EXPECT_EQ(gateway->startPreview(device, 0, window, 0), 1);
        EXPECT_TRUE(shown.waitFor(1));
        return device;
    }
};
