// The function panel: which functions show for a device, a channel or a camera and its
// capabilities, and what binding a device does.
#include "cdevicetree.h"
#include "cdevicetreeview.h"
#include "cmodelmanager.h"
#include "configfixture.h"
#include "refusingport.h"

#include <QEnterEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPersistentModelIndex>
#include <QStandardItem>
#include <QTest>
#include <functional>

namespace {

struct VisibilityCase
{
    const char* what;
    FunctionVisibilityInput input;
    bool onRecord;
    // Per id 18 to 32: 'h' hidden, 's' shown, '-' left alone.
    const char* expected;
};

std::string render(const std::array<std::optional<bool>, kFunctionCount>& hidden)
{
    std::string out;
    for (const auto& value : hidden)
        out += !value ? '-' : (*value ? 'h' : 's');
    return out;
}

std::array<uint8_t, 131> capabilities(std::initializer_list<int> set)
{
    std::array<uint8_t, 131> record{};
    for (int index : set)
        record[size_t(index)] = 1;
    return record;
}

const auto kNone = capabilities({});
const auto kAlarms = capabilities({SDK_FUNC_ALARM_IN_OUT});
const auto kAll = capabilities({SDK_FUNC_SNAPSHOT_SCHEDULE, SDK_FUNC_MOTION_DETECT,
                                SDK_FUNC_ALARM_IN_OUT, SDK_FUNC_PTZ, SDK_FUNC_DIGITAL_ENCODE});
const auto kDetectOnly = capabilities({SDK_FUNC_OTHER_DETECT});

} // namespace

TEST(FunctionVisibility, RulesOnBindAndOnRecord)
{
    // Ids 18 to 32: Network, Encode, PTZ, Camera, Abnormality, Video Detect, Alarm Input,
    // Alarm Output, Disk, Record, Snap, System, Version, Tool Manager, Overlay.
    const VisibilityCase table[] = {
        {"whole recorder on bind, counts of none",
         {-1, false, 0, 0, 0, kAlarms.data()},
         false,
         "shhhshhhshhssss"},
        {"whole recorder, its record",
         {-1, false, 8, 4, 4, kAlarms.data()},
         true,
         "-hh--hhs--h---s"},
        {"recorder channel at the alarm-input count",
         {4, false, 4, 4, 4, kAlarms.data()},
         false,
         "hhshhshhhsshhhs"},
        {"recorder channel past the alarm inputs",
         {5, false, 4, 4, 4, kAlarms.data()},
         false,
         "hhshhsshhsshhhs"},
        {"recorder analog channel", {2, false, 4, 4, 4, kAlarms.data()}, false, "hsshhsshhsshhhs"},
        {"digital channel with digital encoding",
         {6, false, 4, 0, 0, kAll.data()},
         true,
         "-ss--ssh--s---s"},
        {"camera record without PTZ",
         {0, true, 1, 1, 1, kDetectOnly.data()},
         true,
         "-sh--shh--h---s"},
        {"camera on bind", {0, true, 1, 1, 1, kAll.data()}, false, "sssssssssssssss"},
        {"nothing capable, record", {-1, false, 8, 4, 4, kNone.data()}, true, "-hh--hhh--h---s"},
    };
    for (const VisibilityCase& c : table)
        EXPECT_EQ(render(functionButtonsHidden(c.input, c.onRecord)), c.expected) << c.what;
}

TEST_F(ConfigFixture, RecorderShowsItsFunctionsAndAlarmOutputOnceItsRecordCame)
{
    const int id = startDevice(recorder());
    seedFunctions({SDK_FUNC_ALARM_IN_OUT});
    openWindow();
    EXPECT_FALSE(m_window->panel()->findChild<CButtonPanel*>()->isEnabled());
    // Alarm Output waits for the device's counts and capabilities.
    bind(id, -1, false);
    EXPECT_EQ(shownFunctions(),
              QStringList({"Network", "System Config", "Version Info", "Tool Manager", "Overlay",
                           "Abnormality", "Disk Manager"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_window->panel()->isEnabled(); }, 10000));
    EXPECT_EQ(shownFunctions(),
              QStringList({"Network", "System Config", "Version Info", "Tool Manager", "Overlay",
                           "Abnormality", "Alarm Output", "Disk Manager"}));
    for (CButtonPanel* group : m_window->panel()->findChildren<CButtonPanel*>())
        EXPECT_TRUE(group->isEnabled());
    EXPECT_EQ(BoundDevice.deviceId, id);
    EXPECT_EQ(BoundDevice.channel, -1);
    EXPECT_EQ(BoundDevice.analogChannels, 8);
    EXPECT_EQ(BoundDevice.alarmOutputs, 4);
    EXPECT_STREQ(BoundDevice.serial, "SNREC");

    // A device that is not logged in disables the functions and keeps the bound one.
    bind(0, -1, false);
    for (CButtonPanel* group : m_window->panel()->findChildren<CButtonPanel*>())
        EXPECT_FALSE(group->isEnabled());
    EXPECT_EQ(BoundDevice.deviceId, id);
}

TEST_F(ConfigFixture, DeviceOfAnotherDialectLeavesEveryFunctionDisabled)
{
    DevSimDevice dahua = recorder();
    dahua.vendor = DevSimDevice::kDahua;
    const int id = startDevice(dahua, OVK_VENDOR_DAHUA);
    openWindow();
    bind(id, -1);
    for (CButtonPanel* group : m_window->panel()->findChildren<CButtonPanel*>())
        EXPECT_FALSE(group->isEnabled());
}

namespace {

// The window over the shared device trees of this test's gateway: a tree model left by an earlier
// test follows a gateway gone since.
class ConfigTree : public ConfigFixture
{
protected:
    void SetUp() override
    {
        CModelManager::destroyInstance();
        ConfigFixture::SetUp();
    }

    void TearDown() override
    {
        ConfigFixture::TearDown();
        CModelManager::destroyInstance();
    }

    static QStandardItem* treeItem(long device, int channel)
    {
        return CModelManager::instance()->channelItem(CModelManager::DeviceTree, device, channel,
                                                      CModelManager::ChannelItem);
    }

    // Waits, handling events, until the condition holds.
    static bool settle(const std::function<bool()>& condition, int limitMs = 60000)
    {
        return waitFor(
            [&] {
                QCoreApplication::processEvents();
                return condition();
            },
            limitMs);
    }
};

} // namespace

// A reconnect fills the recorder's channels into the tree anew: the tree marks the channel the
// pages are still bound to, not the whole recorder.
TEST_F(ConfigTree, AReconnectKeepsTheBoundChannelMarkedInTheTree)
{
    openWindow();
    const long group = m_gateway->addGroup("yard");
    ASSERT_GT(group, 0);
    const int id = startDevice(recorder(4), OVK_VENDOR_NATIVE, int(group));
    ASSERT_TRUE(settle([&] { return treeItem(id, 3) != nullptr; }));

    CDeviceTreeView* view = m_window->deviceTree()->tree()->view();
    const QModelIndex camera = treeItem(id, 0)->index();
    // As a click on the channel: the view's current item, then the tree's signal.
    view->setCurrentIndex(camera);
    emit view->leftClicked(camera);
    ASSERT_EQ(m_window->boundChannel(), 0);
    ASSERT_TRUE(settle([&] { return m_window->panel()->isEnabled(); }));

    // The lost connection empties the recorder's row, and the tree's current item falls back
    // to the recorder.
    const QPersistentModelIndex recorderRow = treeItem(id, 0)->parent()->index();
    bool emptied = false;
    QModelIndex currentWhenEmptied;
    QObject receiver;
    QObject::connect(view->model(), &QAbstractItemModel::rowsRemoved, &receiver,
                     [&](const QModelIndex& parent) {
                         if (parent != recorderRow || view->model()->rowCount(parent) > 0)
                             return;
                         emptied = true;
                         currentWhenEmptied = view->currentIndex();
                     });
    m_sim->dropConnections(0);
    ASSERT_TRUE(settle([&] { return emptied && treeItem(id, 3) != nullptr; }));
    EXPECT_EQ(currentWhenEmptied, QModelIndex(recorderRow));

    EXPECT_EQ(m_window->boundDevice(), id);
    EXPECT_EQ(m_window->boundChannel(), 0);
    const QModelIndex again = treeItem(id, 0)->index();
    EXPECT_EQ(view->currentIndex(), again);
    EXPECT_TRUE(view->selectionModel()->isSelected(again));
}

// The bound device deleted lets the window go as when no device is picked: the functions
// disabled, the panel shown, nothing marked in the tree. Another device deleted changes nothing.
TEST_F(ConfigTree, TheDeletedBoundDeviceIsLetGo)
{
    openWindow();
    const long group = m_gateway->addGroup("gate");
    ASSERT_GT(group, 0);
    const int id = startDevice(recorder(4), OVK_VENDOR_NATIVE, int(group));
    const RefusingPort nowhere;
    const int other =
        m_gateway->addDevice(int(group), false, "127.0.0.1", nowhere.port(), QString(), "admin",
                             "pw", "gate-other", OVK_VENDOR_NATIVE);
    ASSERT_GT(other, 0);
    ASSERT_TRUE(settle([&] { return treeItem(id, 3) != nullptr; }));

    CDeviceTreeView* view = m_window->deviceTree()->tree()->view();
    const QModelIndex camera = treeItem(id, 1)->index();
    view->setCurrentIndex(camera);
    emit view->leftClicked(camera);
    ASSERT_TRUE(settle([&] { return m_window->panel()->isEnabled(); }));
    m_window->onFunctionSelected(SystemFunction);
    QWidget* page = m_window->currentPage();
    ASSERT_NE(page, m_window->panel());

    ASSERT_GT(m_gateway->removeDevice(other), 0);
    EXPECT_EQ(m_window->boundDevice(), id);
    EXPECT_EQ(m_window->boundChannel(), 1);
    EXPECT_EQ(m_window->currentPage(), page);
    EXPECT_EQ(view->currentIndex(), treeItem(id, 1)->index());

    ASSERT_GT(m_gateway->removeDevice(id), 0);
    EXPECT_EQ(m_window->boundDevice(), 0);
    EXPECT_EQ(m_window->boundChannel(), -1);
    EXPECT_EQ(m_window->currentPage(), m_window->panel());
    for (CButtonPanel* functions : m_window->panel()->findChildren<CButtonPanel*>())
        EXPECT_FALSE(functions->isEnabled());
    EXPECT_FALSE(view->currentIndex().isValid());
    EXPECT_FALSE(view->selectionModel()->hasSelection());
}

// A device chosen while it is offline: the window says so, the functions are not offered and
// describe nothing under the mouse. Once the device is back and its capability record has come,
// the functions open without another click.
TEST_F(ConfigTree, AnOfflineDeviceChosenIsToldAndOpensOnceBack)
{
    openWindow();
    const long group = m_gateway->addGroup("dock");
    ASSERT_GT(group, 0);
    DevSimDevice device = recorder(4);
    const int id = startDevice(device, OVK_VENDOR_NATIVE, int(group));
    ASSERT_TRUE(settle([&] { return treeItem(id, 3) != nullptr; }));
    OVK_DeviceInfo info{};
    ASSERT_GT(m_gateway->getDeviceInfo(id, &info), 0);

    // A channel of it first, as the operator works: "Record Config" stands in the panel.
    CDeviceTreeView* view = m_window->deviceTree()->tree()->view();
    const QModelIndex channel = treeItem(id, 0)->index();
    view->setCurrentIndex(channel);
    emit view->leftClicked(channel);
    ASSERT_TRUE(settle([&] { return m_window->panel()->isEnabled(); }));
    auto* note = m_window->findChild<QLabel*>(QStringLiteral("DeviceOfflineNote"));
    ASSERT_NE(note, nullptr);
    EXPECT_FALSE(note->isVisible());

    device.port = m_sim->devicePort(0);
    m_sim->stop();
    QStandardItem* item = CModelManager::instance()->deviceItem(CModelManager::DeviceTree, id);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(settle([&] { return item->data(CModelManager::ConnectedRole).toInt() == 0; }));
    view->setCurrentIndex(item->index());
    emit view->leftClicked(item->index());

    EXPECT_EQ(m_window->currentPage(), m_window->panel());
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(), QStringLiteral("\"%1\" is offline: its functions become available "
                                           "when it is back online")
                                .arg(QString::fromLocal8Bit(info.Name)));
    QToolButton* record = functionButton("Record Config");
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(record->isEnabled());
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(record, &enter);
    for (QLabel* tip : m_window->panel()->findChildren<QLabel*>(QStringLiteral("ButtonPannelTip")))
        EXPECT_EQ(tip->text(), QString());

    DevSimConfig config;
    config.devices.push_back(device);
    config.devices.back().users = {{"admin", "pw", false}};
    m_sim = std::make_unique<DevSim>(config);
    std::string error;
    ASSERT_TRUE(m_sim->start(&error)) << error;
    ASSERT_TRUE(
        settle([&] { return m_window->boundDevice() == id && m_window->panel()->isEnabled(); }));
    EXPECT_EQ(m_window->boundChannel(), -1);
    EXPECT_FALSE(note->isVisible());
    for (CButtonPanel* functions : m_window->panel()->findChildren<CButtonPanel*>())
        EXPECT_TRUE(functions->isEnabled());
    EXPECT_TRUE(shownFunctions().contains("Network"));
}

// A function's description goes with its button: after a function was opened from under the
// mouse and left, the panel describes nothing until the mouse is on a button again.
TEST_F(ConfigFixture, APanelBackFromAFunctionDescribesNothing)
{
    const int id = startDevice(recorder(4));
    openWindow();
    bind(id, 0);
    QToolButton* record = functionButton("Record Config");
    ASSERT_NE(record, nullptr);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(record, &enter);
    const auto tips = [&] {
        QStringList shown;
        for (QLabel* tip :
             m_window->panel()->findChildren<QLabel*>(QStringLiteral("ButtonPannelTip")))
            if (!tip->text().isEmpty())
                shown << tip->text();
        return shown;
    };
    ASSERT_EQ(tips(), QStringList{"Record Config"});
    QTest::mouseClick(record, Qt::LeftButton);
    ASSERT_NE(m_window->currentPage(), m_window->panel());
    m_window->onReturnMainPanel();
    EXPECT_EQ(tips(), QStringList());
}

namespace {

// A native recorder, a recorder of another dialect and a native camera on one emulator, each
// with its own counts and capability record.
class DeviceSequence : public ConfigFixture
{
protected:
    enum Device
    {
        NativeRecorder,
        DahuaRecorder,
        NativeCamera,
    };

    void SetUp() override
    {
        ConfigFixture::SetUp();
        DevSimDevice native = recorder();
        DevSimDevice dahua = recorder(4);
        dahua.vendor = DevSimDevice::kDahua;
        dahua.serial = "SNDAHUA";
        dahua.alarmInputs = 2;
        dahua.alarmOutputs = 0;
        DevSimDevice camera;
        camera.serial = "SNCAM";
        camera.analogChannels = 1;
        camera.alarmInputs = 1;
        camera.alarmOutputs = 1;
        DevSimConfig config;
        for (DevSimDevice* device : {&native, &dahua, &camera}) {
            device->users = {{"admin", "pw", false}};
            device->mac = "00:11:22:33:44:" + std::to_string(60 + config.devices.size());
            config.devices.push_back(*device);
        }
        m_sim = std::make_unique<DevSim>(config);
        std::string error;
        ASSERT_TRUE(m_sim->start(&error)) << error;
        seed(NativeRecorder, {SDK_FUNC_ALARM_IN_OUT});
        seed(NativeCamera,
             {SDK_FUNC_PTZ, SDK_FUNC_MOTION_DETECT, SDK_FUNC_ALARM_IN_OUT, SDK_FUNC_DDNS});
        const int vendors[] = {OVK_VENDOR_NATIVE, OVK_VENDOR_DAHUA, OVK_VENDOR_NATIVE};
        for (int i = 0; i < 3; ++i) {
            QueuedSpy connected(m_gateway, &CGlobalLogic::deviceConnected);
            m_ids[i] =
                m_gateway->addDevice(0, false, "127.0.0.1", m_sim->devicePort(i), QString(),
                                     "admin", "pw", QString("dev%1").arg(++s_added), vendors[i]);
            ASSERT_GT(m_ids[i], 0);
            ASSERT_TRUE(connected.wait());
        }
        openWindow();
    }

    void seed(Device device, std::initializer_list<int> set)
    {
        std::vector<uint8_t> record(sizeof(SDK_SystemFunction), 0);
        for (int index : set)
            record[size_t(index)] = 1;
        ASSERT_TRUE(m_sim->configStore().setRecord(device, MORROW_CMD_SYSTEM_FUNCTION, -1, record));
    }

    static int channelOf(Device device) { return device == NativeCamera ? 0 : -1; }

    void pick(Device device)
    {
        emit m_window->deviceTree()->channelClicked(id(device), channelOf(device));
    }

    // Until every read of the panel's record has been answered.
    bool panelReadsAnswered()
    {
        const char* buffer = m_window->panel()->configBuffer();
        return waitFor([&] {
            QCoreApplication::processEvents();
            return CConfigRequests::instance().readsInFlight(buffer) == 0;
        });
    }

    bool groupsEnabled() const
    {
        bool enabled = true;
        for (CButtonPanel* group : m_window->panel()->findChildren<CButtonPanel*>())
            enabled = enabled && group->isEnabled();
        return enabled;
    }

    long id(Device device) const { return m_ids[device]; }

    // The shown functions as one line, for readable failures.
    std::string shown() const { return line(shownFunctions()); }
    static std::string line(const QStringList& texts) { return texts.join(", ").toStdString(); }

    long m_ids[3] = {};
};

// What a whole recorder shows before its capabilities are known.
const QStringList kRecorderOwn{"Network", "System Config", "Version Info", "Tool Manager",
                               "Overlay", "Abnormality",   "Disk Manager"};

} // namespace

// Each device's panel comes from its own counts at once and from its own capability record
// once that came; a record never comes from the device before.
TEST_F(DeviceSequence, EachDeviceShowsItsOwnFunctions)
{
    const QStringList recorderWithRecord{"Network",      "System Config", "Version Info",
                                         "Tool Manager", "Overlay",       "Abnormality",
                                         "Alarm Output", "Disk Manager"};
    const QStringList cameraOwn{"Network",       "Encode Config", "Camera Param", "PTZ Config",
                                "System Config", "Version Info",  "Tool Manager", "Overlay",
                                "Abnormality",   "Video Detect",  "Disk Manager", "Record Config",
                                "Snap Config"};
    const QStringList cameraWithRecord{
        "Network",      "Encode Config", "Camera Param", "PTZ Config",   "System Config",
        "Version Info", "Tool Manager",  "Overlay",      "Abnormality",  "Video Detect",
        "Alarm Input",  "Alarm Output",  "Disk Manager", "Record Config"};
    const struct
    {
        Device device;
        QStringList onBind;
        QStringList settled;
        bool enabled;
        bool record; // BoundDevice offers the device's record once settled
    } steps[] = {
        {NativeRecorder, kRecorderOwn, recorderWithRecord, true, true},
        {DahuaRecorder, kRecorderOwn, kRecorderOwn, false, false},
        {NativeCamera, cameraOwn, cameraWithRecord, true, true},
        {DahuaRecorder, kRecorderOwn, kRecorderOwn, false, false},
        {NativeRecorder, kRecorderOwn, recorderWithRecord, true, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << "device " << int(step.device));
        pick(step.device);
        EXPECT_EQ(shown(), line(step.onBind));
        EXPECT_EQ(BoundDevice.functions, nullptr);
        ASSERT_TRUE(panelReadsAnswered());
        EXPECT_EQ(shown(), line(step.settled));
        EXPECT_EQ(groupsEnabled(), step.enabled);
        EXPECT_EQ(BoundDevice.functions != nullptr, step.record);
        EXPECT_EQ(BoundDevice.deviceId, id(step.device));
    }
}

// A device whose record does not come offers what its counts allow and no capability, to the
// panel and to the function pages opened meanwhile.
TEST_F(DeviceSequence, ARecordThatNeverComesOffersNoCapability)
{
    pick(NativeCamera);
    ASSERT_TRUE(panelReadsAnswered());
    ASSERT_TRUE(m_window->panel()->isEnabled());

    m_sim->holdAnswers(NativeRecorder, true);
    pick(NativeRecorder);
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(), line(kRecorderOwn));
    EXPECT_EQ(BoundDevice.functions, nullptr);
    QToolButton* network = functionButton("Network");
    ASSERT_NE(network, nullptr);
    network->click();
    auto* tabs = m_window->currentPage()->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 1);
    EXPECT_EQ(tabs->tabText(0), "TCP/IP");
    // The waiting answers go before the device, which would otherwise wait out the logout.
    m_sim->holdAnswers(NativeRecorder, false);
    EXPECT_TRUE(panelReadsAnswered());
}

// The record of a device left before it came changes nothing for the device bound since.
TEST_F(DeviceSequence, ALateRecordOfTheDeviceBeforeIsNotTaken)
{
    pick(NativeCamera);
    ASSERT_TRUE(panelReadsAnswered());

    m_sim->holdAnswers(NativeRecorder, true);
    pick(NativeRecorder);
    pick(DahuaRecorder);
    m_sim->holdAnswers(NativeRecorder, false);
    ASSERT_TRUE(panelReadsAnswered());
    EXPECT_EQ(shown(), line(kRecorderOwn));
    EXPECT_FALSE(groupsEnabled());
    EXPECT_EQ(BoundDevice.functions, nullptr);
    EXPECT_EQ(BoundDevice.deviceId, id(DahuaRecorder));
}

// A channel picked while the video detection is open offers no detection until the channel's
// device tells its own, then those.
TEST_F(DeviceSequence, VideoDetectionFollowsTheRecordOfTheDevicePicked)
{
    seed(NativeRecorder, {SDK_FUNC_VIDEO_LOSS});
    pick(NativeCamera);
    ASSERT_TRUE(panelReadsAnswered());
    m_window->onFunctionSelected(VideoDetectFunction);
    auto* tabs = m_window->currentPage()->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    const auto titles = [&] {
        QStringList texts;
        for (int i = 0; i < tabs->count(); ++i)
            texts << tabs->tabText(i);
        return line(texts);
    };
    ASSERT_EQ(titles(), "Motion Detect");

    m_sim->holdAnswers(NativeRecorder, true);
    emit m_window->deviceTree()->channelClicked(id(NativeRecorder), 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(titles(), "");
    m_sim->holdAnswers(NativeRecorder, false);
    ASSERT_TRUE(panelReadsAnswered());
    EXPECT_EQ(titles(), "Video Loss");
}

// A read of the record that fails takes the record read before out of effect: the device may
// have changed since.
TEST_F(DeviceSequence, AFailedReadLeavesNoRecordInEffect)
{
    pick(NativeRecorder);
    ASSERT_TRUE(panelReadsAnswered());
    ASSERT_NE(BoundDevice.functions, nullptr);
    ASSERT_TRUE(shownFunctions().contains("Alarm Output"));

    m_sim->configStore().answerCommand(MORROW_CMD_SYSTEM_FUNCTION, -10002);
    pick(NativeRecorder);
    ASSERT_TRUE(panelReadsAnswered());
    EXPECT_EQ(shown(), line(kRecorderOwn));
    EXPECT_EQ(BoundDevice.functions, nullptr);
    EXPECT_TRUE(m_window->panel()->isEnabled());
}
