// The log page's device tab over the real library and emulated devices: the list of logged-in
// devices, the search without a device, paging through a device's own log, and the search of a
// device whose log the program cannot read.
#include "logpagefixture.h"
#include "onvifdevicesim.h"
#include "ptzlog.h"

#include <string>
#include <vector>

namespace {

const QDate kLogDay(2014, 3, 5);

// 300 entries of one day from 07:08:09, a second apart, of five kinds in turn.
std::vector<DevSimLogEntry> mixedLog()
{
    std::vector<DevSimLogEntry> log;
    for (int i = 0; i < 300; ++i) {
        DevSimLogEntry e;
        switch (i % 5) {
        case 0:
            e = {"Reboot", "admin", "r" + std::to_string(i)};
            e.kind = 1;
            break;
        case 1:
            e = {"SaveConfig", "admin", "GUISet"};
            e.kind = 2;
            break;
        case 2:
            e = {"LogIn", "guest", "guest,207"};
            e.kind = 6;
            break;
        case 3:
            e = {"EventStop", "", "MotionDetect1"};
            e.kind = 4;
            break;
        default:
            e = {"Record", "", "Manual,x"};
            e.kind = 5;
            break;
        }
        const QTime t = QTime(7, 8, 9).addSecs(i);
        e.time = {kLogDay.year(), kLogDay.month(), kLogDay.day(), t.hour(), t.minute(), t.second()};
        log.push_back(e);
    }
    return log;
}

} // namespace

class DeviceLogTab : public LogPageFixture
{};

TEST_F(DeviceLogTab, WithoutALoggedInDeviceSearchSaysSo)
{
    startSim({4});
    ASSERT_FALSE(HasFatalFailure());
    // Known to the library but refused by the device: not logged in.
    QueuedSpy status(m_gateway, &CGlobalLogic::updateDeviceStatus);
    const int refused = addDevice(0, "cam0", "wrong");
    ASSERT_GT(refused, 0);
    ASSERT_TRUE(settle([&] { return heard(status, {QVariant::fromValue(long(refused)), -7}); }));

    EXPECT_EQ(device()->deviceList()->count(), 0);
    showDeviceTab();
    EXPECT_EQ(device()->deviceList()->count(), 0);
    device()->onDeviceLogInfoSearch(OVK_LogInfo());
    device()->searchButton()->click();
    EXPECT_EQ(tips(), QStringList{"There is no device!"});
    EXPECT_EQ(device()->model()->rowCount(), 0);
    device()->nextButton()->setEnabled(true);
    device()->nextButton()->click();
    EXPECT_EQ(tips(), QStringList({"There is no device!", "There is no device!"}));
    EXPECT_EQ(pageButtons(device()->previousButton(), device()->nextButton()),
              std::make_pair(false, false));
}

TEST_F(DeviceLogTab, ListsTheLoggedInDevicesByIdAtEachTabChange)
{
    startSim({4, 8, 16});
    ASSERT_FALSE(HasFatalFailure());
    // Added in id order, logged in the other way round.
    const int zulu = addDevice(0, "zulu", "wrong");
    const int alpha = addDevice(1, "alpha", "wrong");
    const int mike = addDevice(2, "mike", "wrong");
    ASSERT_GT(zulu, 0);
    ASSERT_LT(zulu, alpha);
    ASSERT_LT(alpha, mike);
    for (int id : {mike, alpha, zulu}) {
        edit(id, id == zulu ? "zulu" : id == alpha ? "alpha" : "mike", "pw");
        ASSERT_TRUE(settle([&] { return loggedIn(id); })) << id;
    }
    EXPECT_EQ(itemTexts(device()->deviceList()), QStringList());
    showDeviceTab();
    EXPECT_EQ(itemTexts(device()->deviceList()), QStringList({"zulu", "alpha", "mike"}));
    EXPECT_EQ(CLogInfoWidget::collectLoggedInDevices().keys(), QList<int>({zulu, alpha, mike}));

    // One logs out, one is renamed; the list follows at the next tab change, either way.
    edit(alpha, "alpha", "wrong");
    ASSERT_TRUE(settle([&] { return !loggedIn(alpha); }));
    edit(mike, "november", "pw");
    ASSERT_TRUE(settle([&] {
        OVK_DeviceInfo info;
        return m_gateway->getDeviceInfo(mike, &info) > 0 && QLatin1String(info.Name) == "november";
    }));
    EXPECT_EQ(itemTexts(device()->deviceList()), QStringList({"zulu", "alpha", "mike"}));
    page()->tabs()->setCurrentIndex(0);
    EXPECT_EQ(itemTexts(device()->deviceList()), QStringList({"zulu", "november"}));
    EXPECT_EQ(device()->deviceList()->currentIndex(), 0);
}

class DeviceLogPaging : public DeviceLogTab
{
protected:
    void SetUp() override
    {
        DeviceLogTab::SetUp();
        if (HasFatalFailure())
            return;
        startSim({4});
        if (HasFatalFailure())
            return;
        m_sim->ptzLog().setLog(0, mixedLog());
        const int id = addDevice(0, "cam0", "pw");
        ASSERT_GT(id, 0);
        ASSERT_TRUE(settle([&] { return loggedIn(id); }));
        showDeviceTab();
        tab()->beginEdit()->setDateTime(QDateTime(kLogDay, QTime(0, 0)));
        tab()->endEdit()->setDateTime(QDateTime(kLogDay, QTime(23, 59, 59)));
    }

    CLogInfoDevice* tab() { return device(); }

    std::pair<bool, bool> buttons()
    {
        return pageButtons(tab()->previousButton(), tab()->nextButton());
    }

    // Presses a button and waits for a page of `rows` rows with the buttons as given.
    bool turn(QToolButton* button, int rows, std::pair<bool, bool> expected)
    {
        button->click();
        // Until the library answers, neither page button can be pressed.
        EXPECT_EQ(buttons(), std::make_pair(false, false));
        return settle([&] { return tab()->model()->rowCount() == rows && buttons() == expected; });
    }

    QString firstTime() { return tab()->model()->item(0, 1)->text(); }
};

TEST_F(DeviceLogPaging, WalksThePagesTheLibraryKeeps)
{
    // The first search's answer sets the buttons; before it they are as they were.
    tab()->searchButton()->click();
    EXPECT_EQ(buttons(), std::make_pair(false, false));
    ASSERT_TRUE(settle([&] { return tab()->model()->rowCount() == 128 && buttons().second; }));
    EXPECT_EQ(buttons(), std::make_pair(false, true));
    EXPECT_EQ(rowTexts(tab()->model(), 0),
              QStringList({"1", "2014-03-05 07:08:09", "", "SystemManager", "[Reboot]r0"}));
    EXPECT_EQ(rowTexts(tab()->model(), 1).mid(3),
              QStringList({"ConfigOperation", "[Save Config]GUI"}));
    EXPECT_EQ(rowTexts(tab()->model(), 2).mid(2),
              QStringList({"guest", "UserManager", "[Login]haslanded!"}));
    EXPECT_EQ(rowTexts(tab()->model(), 3).mid(3),
              QStringList({"AlarmEvent", "[Event Stop]Motion Detect1 Channel"}));
    EXPECT_EQ(rowTexts(tab()->model(), 4).mid(3),
              QStringList({"RecordOperation", "[Record]Manual Record"}));
    EXPECT_EQ(tab()->model()->item(127, 0)->text(), "128");
    EXPECT_EQ(tab()->model()->item(4, 4)->textAlignment(), Qt::AlignCenter);

    ASSERT_TRUE(turn(tab()->nextButton(), 128, {true, true}));
    EXPECT_EQ(firstTime(), "2014-03-05 07:10:17");
    EXPECT_EQ(tab()->model()->item(0, 0)->text(), "1");
    ASSERT_TRUE(turn(tab()->nextButton(), 44, {true, false}));
    EXPECT_EQ(firstTime(), "2014-03-05 07:12:25");
    EXPECT_EQ(tab()->model()->item(43, 1)->text(), "2014-03-05 07:13:08");
    ASSERT_TRUE(turn(tab()->previousButton(), 128, {true, true}));
    EXPECT_EQ(firstTime(), "2014-03-05 07:10:17");
}

TEST_F(DeviceLogPaging, OtherCriteriaHoldThePageButtonsBack)
{
    tab()->searchButton()->click();
    ASSERT_TRUE(settle([&] { return buttons() == std::make_pair(false, true); }));

    tab()->typeList()->setCurrentIndex(4);
    EXPECT_EQ(tab()->typeList()->currentText(), "AlarmEvent");
    EXPECT_EQ(buttons(), std::make_pair(false, false));
    tab()->typeList()->setCurrentIndex(0);
    EXPECT_EQ(buttons(), std::make_pair(false, true));

    const QDateTime end = tab()->endEdit()->dateTime();
    tab()->endEdit()->setDateTime(end.addSecs(-1));
    EXPECT_EQ(buttons(), std::make_pair(false, false));
    tab()->endEdit()->setDateTime(end);
    EXPECT_EQ(buttons(), std::make_pair(false, true));
    tab()->beginEdit()->setDateTime(tab()->beginEdit()->dateTime().addDays(-1));
    EXPECT_EQ(buttons(), std::make_pair(false, false));

    // A state the library reports, for whichever device, is taken and kept for the criteria.
    deliver(1, 11, 999, 1, 0);
    ASSERT_TRUE(settle([&] { return buttons() == std::make_pair(true, false); }));
    tab()->beginEdit()->setDateTime(QDateTime(kLogDay, QTime(0, 0)));
    EXPECT_EQ(buttons(), std::make_pair(true, false));
}

TEST_F(DeviceLogPaging, ASearchOfOneTypeFindsOnlyThatType)
{
    tab()->typeList()->setCurrentIndex(4);
    tab()->searchButton()->click();
    ASSERT_TRUE(settle([&] { return tab()->model()->rowCount() == 60; }));
    EXPECT_EQ(columnTexts(tab()->model(), 3), QStringList(60, "AlarmEvent"));
    // A first page short of 128 reports no page state after its rows: the buttons stay as they
    // were.
    QCoreApplication::processEvents();
    EXPECT_EQ(buttons(), std::make_pair(false, false));
}

namespace {

struct LogDeviceCase
{
    const char* name;
    int vendor;
    // What the search shows: a page of the device's log, or the tip alone.
    int rows;
    QStringList tips;
};

std::ostream& operator<<(std::ostream& out, const LogDeviceCase& c)
{
    return out << c.name;
}

const LogDeviceCase LOG_DEVICES[] = {
    {"native", OVK_VENDOR_NATIVE, 60, {}},
    {"dahua", OVK_VENDOR_DAHUA, 0, {"dahua: Function is not supported"}},
    {"onvif", OVK_VENDOR_ONVIF, 0, {"onvif: Function is not supported"}},
};

} // namespace

// A native recorder, a Dahua recorder and an ONVIF camera, all logged in; Search on the device tab
// with each chosen. Only the native protocol reads a device's log: the others say so at once
// instead of leaving the table empty as if the device had logged nothing.
class DeviceLogByDevice : public DeviceLogTab, public testing::WithParamInterface<LogDeviceCase>
{
protected:
    void TearDown() override
    {
        DeviceLogTab::TearDown();
        m_camera.reset();
    }

    std::unique_ptr<devsim::OnvifDeviceSim> m_camera;
};

TEST_P(DeviceLogByDevice, SearchShowsTheLogOrSaysItCannotBeRead)
{
    const LogDeviceCase& c = GetParam();
    DevSimConfig config;
    for (int vendor : {DevSimDevice::kNative, DevSimDevice::kDahua}) {
        DevSimDevice d;
        d.vendor = vendor;
        d.serial = vendor == DevSimDevice::kNative ? "SNNATIVE" : "SNDAHUA";
        d.mac = vendor == DevSimDevice::kNative ? "00:11:22:33:44:31" : "00:11:22:33:44:32";
        d.users = {{"admin", "pw", false}};
        config.devices.push_back(d);
    }
    m_sim = std::make_unique<DevSim>(config);
    std::string error;
    ASSERT_TRUE(m_sim->start(&error)) << error;
    m_sim->ptzLog().setLog(0, mixedLog());
    m_camera = std::make_unique<devsim::OnvifDeviceSim>();
    ASSERT_TRUE(m_camera->start());
    const int ids[] = {m_gateway->addDevice(0, false, "127.0.0.1", m_sim->devicePort(0), QString(),
                                            "admin", "pw", "native", OVK_VENDOR_NATIVE),
                       m_gateway->addDevice(0, false, "127.0.0.1", m_sim->devicePort(1), QString(),
                                            "admin", "pw", "dahua", OVK_VENDOR_DAHUA),
                       m_gateway->addDevice(0, false, "127.0.0.1", m_camera->httpPort(), QString(),
                                            "admin", "admin", "onvif", OVK_VENDOR_ONVIF)};
    for (int id : ids) {
        ASSERT_GT(id, 0);
        ASSERT_TRUE(settle([&] { return loggedIn(id); })) << id;
    }
    showDeviceTab();
    ASSERT_EQ(itemTexts(device()->deviceList()), QStringList({"native", "dahua", "onvif"}));
    device()->deviceList()->setCurrentText(c.name);
    device()->typeList()->setCurrentIndex(4);
    device()->beginEdit()->setDateTime(QDateTime(kLogDay, QTime(0, 0)));
    device()->endEdit()->setDateTime(QDateTime(kLogDay, QTime(23, 59, 59)));

    device()->searchButton()->click();
    QCoreApplication::processEvents();
    const QStringList said = tips();
    // Whatever the search asked of the library is answered once a later request is.
    waitForLibraryToCatchUp();
    ASSERT_TRUE(settle([&] { return device()->model()->rowCount() >= c.rows; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(device()->model()->rowCount(), c.rows);
    EXPECT_EQ(said, c.tips);
    EXPECT_EQ(pageButtons(device()->previousButton(), device()->nextButton()),
              std::make_pair(false, false));
}

INSTANTIATE_TEST_SUITE_P(Kinds, DeviceLogByDevice, testing::ValuesIn(LOG_DEVICES),
                         [](const testing::TestParamInfo<LogDeviceCase>& info) {
                             return std::string(info.param.name);
                         });
