// The desktop tip fed by the alarm list of the item models, as the program wires it, with
// alarms raised by an emulated device.
#include "cdesktopinfotipwidget.h"
#include "modelfixture.h"
#include "pixels.h"

#include <QLabel>
#include <QMovie>

namespace {

class DesktopTipAlarms : public ModelFixture
{
protected:
    void configure(QSettings& settings) override
    {
        settings.setValue("AlarmGlobal/MotionDetect", true);
        settings.setValue("AlarmGlobal/VideoLoss", true);
        settings.setValue("AlarmGlobal/IOAlarm", true);
    }
};

TEST_F(DesktopTipAlarms, ThreeDeviceAlarmsShowRedUntilAllAreProcessed)
{
    startSim({4});
    logIn();
    CDesktopInfoTipWidget tip;
    QObject::connect(m_manager, &CModelManager::updateUnprocessedAlarmNum, &tip,
                     &CDesktopInfoTipWidget::onUpdateUnprocessedInfoNum);
    tip.show();
    QueuedSpy connected(m_gateway, &CGlobalLogic::deviceConnected);
    ASSERT_GT(m_gateway->addDevice(0, false, "127.0.0.1", m_sim->devicePort(0), QString(), "admin",
                                   "pw", "porch", OVK_VENDOR_NATIVE),
              0);
    ASSERT_TRUE(connected.waitFor(1));
    ASSERT_TRUE(waitFor([&] { return m_sim->state(0).alarmListeners == 1; }));

    m_sim->raiseAlarm(0, 2, 4, 1);
    m_sim->raiseAlarm(0, 0, 5, 1);
    m_sim->raiseAlarm(0, 3, 1, 1);
    ASSERT_TRUE(settle([&] { return tip.countLabel()->text() == "3"; }))
        << tip.countLabel()->text().toStdString();
    EXPECT_EQ(tip.movie()->state(), QMovie::Running);
    EXPECT_TRUE(showsColour(tip.countLabel(), Qt::red));

    // One processed, one more raised: the count is of the unprocessed, not of the list.
    m_manager->onProcessSatusChanged(0, true);
    EXPECT_EQ(tip.countLabel()->text(), "2");
    m_sim->raiseAlarm(0, 2, 2, 1);
    ASSERT_TRUE(settle([&] { return tip.countLabel()->text() == "3"; }));
    EXPECT_EQ(model(CModelManager::AlarmList)->rowCount(), 4);

    m_manager->onProcessSatusChanged(-1, true);
    EXPECT_EQ(tip.countLabel()->text(), "0");
    EXPECT_TRUE(showsColour(tip.countLabel(), Qt::black));
    EXPECT_FALSE(showsColour(tip.countLabel(), Qt::red));
    EXPECT_EQ(tip.movie()->state(), QMovie::NotRunning);
}

} // namespace
