// The device trees and the device list against emulated devices: logins, channel names (and
// channels left unnamed), live video, a lost connection and its relogin, a refused password, and
// more channels than the name record holds.
#include "modelfixture.h"
#include "morrow.h"

#include <memory>

namespace {

using CM = CModelManager;

// kFourChannels holds the texts made from the channel numbers, which rows have until a name reply
// arrives. kFourNames holds what the emulated native recorder reports.
const QStringList kFourChannels = {"Channel1", "Channel2", "Channel3", "Channel4"};
const QStringList kFourNames = {"CAM01", "CAM02", "CAM03", "CAM04"};

class ModelDevices : public ModelFixture
{
protected:
    // The values are indexes into config.devices and go to devicePort and dropConnections as they
    // are. Their order must follow the push_back calls in SetUp: 4, 1 and 40 channels, then the
    // Dahua recorder.
    enum Sim
    {
        Recorder,     // four channels
        Camera,       // one channel
        BigRecorder,  // forty channels
        DahuaRecorder // four channels, whose names the library cannot read
    };

    void SetUp() override
    {
        ModelFixture::SetUp();
        // A failed ASSERT leaves only the function it stands in, so the failure has to be looked
        // for here and again after logIn, or the set-up would carry on without its base.
        if (HasFatalFailure())
            return;
        DevSimConfig config;
        for (int channels : {4, 1, 40}) {
            DevSimDevice d;
            d.serial = "SN" + std::to_string(channels);
            // The channel count keeps serials and addresses distinct: 4 channels give SN4 and an
            // address ending in 14, 40 channels SN40 and 50. The Dahua recorder's 60 lies outside
            // that set.
            d.mac = "00:11:22:33:44:" + std::to_string(channels + 10);
            d.deviceType = channels == 1 ? 2 : 0;
            d.analogChannels = channels;
            d.users = {{"admin", "pw", false}};
            config.devices.push_back(d);
        }
        DevSimDevice dahua;
        dahua.vendor = DevSimDevice::kDahua;
        dahua.serial = "SND";
        dahua.mac = "00:11:22:33:44:60";
        dahua.deviceType = 0;
        dahua.users = {{"admin", "pw", false}};
        config.devices.push_back(dahua);
        m_sim = std::make_unique<DevSim>(config);
        std::string error;
        ASSERT_TRUE(m_sim->start(&error)) << error;
        logIn();
        if (HasFatalFailure())
            return;
        m_group = m_gateway->addGroup("yard");
        ASSERT_GT(m_group, 0);
    }

    // Puts the device into m_group and returns its id, which the tests require to be above zero.
    // The default password is the one the emulated devices accept, so a login fails only when a
    // test passes another.
    int add(Sim sim, const char* name, const char* password = "pw")
    {
        return m_gateway->addDevice(m_group, false, "127.0.0.1", m_sim->devicePort(sim), QString(),
                                    "admin", password, name,
                                    sim == DahuaRecorder ? OVK_VENDOR_DAHUA : OVK_VENDOR_NATIVE);
    }

    QStandardItem* item(CM::ModelType tree, int id) const
    {
        return m_manager->deviceItem(tree, id);
    }

    // Goes from the device's item to its row and reads column 5. A device that is not in the list
    // gives an empty string, so the waiting loops can call this at any time.
    QString status(int id) const
    {
        QStandardItem* first = m_manager->deviceItem(CM::DeviceList, id);
        return first ? model(CM::DeviceList)->item(first->row(), 5)->text() : QString();
    }

    // True only when both trees show exactly these names in this order, so waiting on it also
    // waits for the slower tree.
    bool namesShown(int id, const QStringList& names) const
    {
        return childTexts(item(CM::DeviceTree, id)) == names &&
               childTexts(item(CM::CheckDeviceTree, id)) == names;
    }

    int m_group = 0;
};

TEST_F(ModelDevices, ARecorderLogsInNamesItsChannelsAndPlays)
{
    // What the trees hold the moment the models heard of the login, before any name reply.
    QStringList firstTexts;
    bool firstIcons = false;
    QObject::connect(m_gateway, &CGlobalLogic::deviceConnected, m_manager, [&](long device) {
        QStandardItem* dvr = item(CM::DeviceTree, int(device));
        firstTexts = childTexts(dvr);
        // Starting from the row count keeps a missing or empty recorder from passing as one whose
        // icons are all right, since the loop below would then check nothing.
        firstIcons = dvr && dvr->rowCount() == 4;
        for (int i = 0; dvr && i < dvr->rowCount(); ++i)
            firstIcons = firstIcons && showsIcon(dvr->child(i), "/icons/Channel_Disconnected.png");
    });
    char* request = nullptr;
    QObject::connect(m_manager, &CM::getChannelName, [&](long, char* buffer) { request = buffer; });
    const int id = add(Recorder, "hall");
    ASSERT_GT(id, 0);
    for (CM::ModelType tree : {CM::DeviceTree, CM::CheckDeviceTree}) {
        ASSERT_NE(item(tree, id), nullptr) << tree;
        EXPECT_EQ(item(tree, id)->parent(), m_manager->groupItem(tree, m_group));
    }
    ASSERT_NE(m_manager->deviceItem(CM::DeviceList, id), nullptr);
    // Read straight after add, before settle waits for anything, so the row still has its text
    // from before the login.
    EXPECT_EQ(status(id), "Not Connnected");
    EXPECT_EQ(model(CM::DeviceList)->item(0, 4)->text(), "yard");

    ASSERT_TRUE(settle([&] { return namesShown(id, kFourNames) && status(id) == "Connected"; }));
    EXPECT_EQ(firstTexts, kFourChannels);
    EXPECT_TRUE(firstIcons);
    // The reply released its buffer.
    ASSERT_NE(request, nullptr);
    // Where frees cannot be observed, kCanSeeFrees is false and the check passes without looking
    // at the buffer.
    EXPECT_TRUE(!kCanSeeFrees || isFreed(request));
    QStandardItem* dvr = item(CM::DeviceTree, id);
    EXPECT_TRUE(showsIcon(dvr, "/icons/DVR_Connected.png"));
    EXPECT_EQ(dvr->data(CM::ConnectedRole).toInt(), 1);
    // 2 is the StreamRole of a channel without live video. While video runs the role takes the
    // last argument of startPreview, 0 for this recorder and 1 in the camera test, and it returns
    // to 2 on stopPreview.
    EXPECT_EQ(dvr->child(1)->data(CM::StreamRole).toInt(), 2);
    EXPECT_EQ(dvr->child(1)->data(CM::VendorRole).toInt(), OVK_VENDOR_NATIVE);
    EXPECT_EQ(dvr->child(1)->data(CM::OwnerDeviceRole).toInt(), id);

    ASSERT_EQ(m_gateway->createPlayWindow(5, 0, 0), 0);
    ASSERT_EQ(m_gateway->startPreview(id, 2, 5, 0), 1);
    ASSERT_TRUE(settle([&] { return dvr->child(2)->data(CM::LiveRole).toInt() == 1; }));
    for (CM::ModelType tree : {CM::DeviceTree, CM::CheckDeviceTree}) {
        QStandardItem* channel = m_manager->channelItem(tree, id, 2, CM::ChannelItem);
        ASSERT_NE(channel, nullptr);
        // For a channel row the connected icon stands for running video. A channel that is merely
        // logged in has the disconnected one, as firstIcons and the check after stopPreview show.
        EXPECT_TRUE(showsIcon(channel, "/icons/Channel_Connected.png")) << tree;
        EXPECT_EQ(channel->data(CM::LiveRole).toInt(), 1) << tree;
        EXPECT_EQ(channel->data(CM::StreamRole).toInt(), 0) << tree;
    }
    EXPECT_EQ(dvr->child(1)->data(CM::LiveRole).toInt(), 0);

    // A second login report leaves the device tree as it is and rebuilds the check tree.
    item(CM::CheckDeviceTree, id)->child(0)->setCheckState(Qt::Checked);
    m_manager->onDeviceConnected(id);
    EXPECT_EQ(dvr->child(2)->data(CM::LiveRole).toInt(), 1);
    EXPECT_EQ(childTexts(dvr), kFourNames);
    // The check tree's rows start afresh: the tick is gone, the texts are numbers again and
    // channel 2 has lost its live mark although its preview still runs. Only the names return,
    // with the next reply.
    QStandardItem* rebuilt = item(CM::CheckDeviceTree, id);
    EXPECT_EQ(childTexts(rebuilt), kFourChannels);
    EXPECT_EQ(rebuilt->child(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(rebuilt->child(2)->data(CM::LiveRole).toInt(), 0);
    ASSERT_TRUE(settle([&] { return namesShown(id, kFourNames); }));

    ASSERT_EQ(m_gateway->stopPreview(id, 2), 1);
    ASSERT_TRUE(settle([&] { return dvr->child(2)->data(CM::LiveRole).toInt() == 0; }));
    EXPECT_TRUE(showsIcon(dvr->child(2), "/icons/Channel_Disconnected.png"));
    EXPECT_EQ(dvr->child(2)->data(CM::StreamRole).toInt(), 2);
}

// A device with one channel gets no child rows. Its own item carries the live and stream roles
// that a recorder keeps on its channels, so code that walks children finds nothing here.
TEST_F(ModelDevices, ACameraStandsForItsOneChannel)
{
    const int id = add(Camera, "gate");
    ASSERT_GT(id, 0);
    ASSERT_TRUE(settle([&] { return status(id) == "Connected"; }));
    ASSERT_TRUE(settle([&] { return item(CM::DeviceTree, id)->data(CM::ConnectedRole) == 1; }));
    QStandardItem* camera = item(CM::DeviceTree, id);
    EXPECT_EQ(camera->rowCount(), 0);
    EXPECT_EQ(item(CM::CheckDeviceTree, id)->rowCount(), 0);
    EXPECT_EQ(camera->data(CM::SingleChannelRole).toInt(), 1);
    EXPECT_EQ(camera->data(CM::StreamRole).toInt(), 2);
    EXPECT_TRUE(showsIcon(camera, "/icons/IPC_Connected.png"));

    ASSERT_EQ(m_gateway->createPlayWindow(6, 0, 0), 0);
    ASSERT_EQ(m_gateway->startPreview(id, 0, 6, 1), 1);
    ASSERT_TRUE(settle([&] { return camera->data(CM::LiveRole).toInt() == 1; }));
    EXPECT_TRUE(showsIcon(camera, "/icons/IPC_RealPlayed.png"));
    EXPECT_EQ(camera->data(CM::StreamRole).toInt(), 1);
    ASSERT_EQ(m_gateway->stopPreview(id, 0), 1);
    ASSERT_TRUE(settle([&] { return camera->data(CM::LiveRole).toInt() == 0; }));
    EXPECT_TRUE(showsIcon(camera, "/icons/IPC_Connected.png"));
    EXPECT_EQ(camera->data(CM::StreamRole).toInt(), 2);
    // The camera's names were asked for and left unapplied.
    EXPECT_EQ(camera->text(), "gate");
}

TEST_F(ModelDevices, ALostRecorderKeepsItsChecksUntilItComesBack)
{
    const int id = add(Recorder, "hall");
    ASSERT_GT(id, 0);
    ASSERT_TRUE(settle([&] { return namesShown(id, kFourNames); }));
    // This pointer is used until the end of the test, so the device's item has to survive both the
    // loss and the relogin. Only its channel rows are replaced.
    QStandardItem* checkDvr = item(CM::CheckDeviceTree, id);
    checkDvr->child(2)->setCheckState(Qt::Checked);
    ASSERT_EQ(checkDvr->checkState(), Qt::Unchecked);

    // The relogin may follow at once: the trees and the list are read as the loss reaches them.
    struct Seen
    {
        // Each field starts at a value other than the expected one, so one that the slots never
        // fill fails its check. For example, rows starts at -1 and must become 0.
        bool lost = false;
        int rows = -1;
        bool treeIcon = false;
        int connected = -1;
        QStringList checkNames;
        Qt::CheckState checked = Qt::Unchecked;
        Qt::CheckState other = Qt::Checked;
        bool checkIcon = false;
        bool offline = false;
    } seen;
    // Declared after seen and therefore destroyed before it, which ends both connections while the
    // data they write to still exists.
    QObject receiver;
    QObject::connect(
        m_gateway, &CGlobalLogic::deviceDisconected, &receiver,
        [&](long device) {
            // Only the first loss of this device is recorded. A later one would overwrite the
            // reading with the state after a relogin, when the ticks are already gone.
            if (device != id || seen.lost)
                return;
            seen.lost = true;
            QStandardItem* dvr = item(CM::DeviceTree, id);
            seen.rows = dvr->rowCount();
            seen.treeIcon = showsIcon(dvr, "/icons/DVR_Disconnected.png");
            seen.connected = dvr->data(CM::ConnectedRole).toInt();
            seen.checkNames = childTexts(checkDvr);
            seen.checked = checkDvr->child(2)->checkState();
            seen.other = checkDvr->child(1)->checkState();
            seen.checkIcon = showsIcon(checkDvr, "/icons/DVR_Disconnected.png");
        },
        Qt::QueuedConnection);
    QObject::connect(
        m_gateway, &CGlobalLogic::updateDeviceStatus, &receiver,
        [&](long device, int state) {
            // Once seen, Offline stays recorded, because the relogin may have changed the list
            // again before settle looks.
            if (device == id && state == 0)
                seen.offline = seen.offline || status(id) == "Offline";
        },
        Qt::QueuedConnection);
    m_sim->dropConnections(Recorder);
    ASSERT_TRUE(settle([&] { return seen.lost && seen.offline; }));
    EXPECT_EQ(seen.rows, 0);
    EXPECT_TRUE(seen.treeIcon);
    EXPECT_EQ(seen.connected, 0);
    EXPECT_EQ(seen.checkNames, kFourNames);
    EXPECT_EQ(seen.checked, Qt::Checked);
    EXPECT_EQ(seen.other, Qt::Unchecked);
    EXPECT_TRUE(seen.checkIcon);

    // The relogin rebuilds both trees.
    ASSERT_TRUE(
        settle([&] { return status(id) == "Connected" && namesShown(id, kFourNames); }, 60000));
    // The tick outlived the loss because the check tree kept its rows, and it ends here because
    // the relogin makes new ones.
    EXPECT_EQ(checkDvr->child(2)->checkState(), Qt::Unchecked);
    EXPECT_TRUE(showsIcon(item(CM::DeviceTree, id), "/icons/DVR_Connected.png"));
}

TEST_F(ModelDevices, ARefusedPasswordShowsUntilAnEditFixesIt)
{
    const int id = add(Recorder, "hall", "wrong");
    ASSERT_GT(id, 0);
    ASSERT_TRUE(settle([&] { return status(id) == "Invalid Password"; }));
    EXPECT_EQ(item(CM::DeviceTree, id)->rowCount(), 0);
    OVK_DeviceInfo info;
    // The stored record is read first and written back with one field changed, so the edit keeps
    // the device's other settings. No second add is needed: the edit itself has to bring the new
    // login.
    ASSERT_EQ(m_gateway->getDeviceInfo(id, &info), 1);
    std::strcpy(info.Password, "pw");
    ASSERT_EQ(m_gateway->editDevice(id, &info), 1);
    ASSERT_TRUE(settle([&] { return status(id) == "Connected"; }));
    ASSERT_TRUE(settle([&] { return namesShown(id, kFourNames); }));
}

TEST_F(ModelDevices, AnEditMovesTheRecorderWithItsChannels)
{
    const int id = add(Recorder, "hall");
    ASSERT_GT(id, 0);
    ASSERT_TRUE(settle([&] { return namesShown(id, kFourNames); }));
    item(CM::CheckDeviceTree, id)->child(0)->setCheckState(Qt::Checked);
    const int porch = m_gateway->addGroup("porch");
    ASSERT_GT(porch, 0);
    OVK_DeviceInfo info;
    ASSERT_EQ(m_gateway->getDeviceInfo(id, &info), 1);
    info.GroupID = porch;
    ASSERT_EQ(m_gateway->editDevice(id, &info), 1);
    ASSERT_TRUE(settle([&] {
        return item(CM::DeviceTree, id)->parent() == m_manager->groupItem(CM::DeviceTree, porch);
    }));
    // Only the device tree was waited for. The check tree and the list are read without a further
    // wait, so they must have followed by the time the device tree shows the move.
    for (CM::ModelType tree : {CM::DeviceTree, CM::CheckDeviceTree}) {
        EXPECT_EQ(item(tree, id)->parent(), m_manager->groupItem(tree, porch)) << tree;
        EXPECT_EQ(childTexts(item(tree, id)), kFourNames) << tree;
    }
    // Unlike a relogin, a change of group moves the existing rows, so the tick goes along.
    EXPECT_EQ(item(CM::CheckDeviceTree, id)->child(0)->checkState(), Qt::Checked);
    EXPECT_EQ(model(CM::DeviceList)->item(0, 4)->text(), "porch");
}

TEST_F(ModelDevices, AChannelWithoutANameKeepsItsNumber)
{
    const int id = add(Recorder, "hall");
    ASSERT_GT(id, 0);
    ASSERT_TRUE(settle([&] { return namesShown(id, kFourNames); }));
    // The operator clears the second channel's name on the device.
    auto display = std::make_unique<OUTPUT_MODE_CONFIG_INFO>();
    QueuedSpy read(m_gateway, &CGlobalLogic::deviceConfigUpdated);
    // The answer comes later, with deviceConfigUpdated, and is written into display, which
    // therefore has to live until the signal has arrived.
    m_gateway->getDeviceConfig(id, 0, OVK_CFG_OUTPUT_MODE, display.get(), sizeof *display, 0);
    ASSERT_TRUE(read.waitFor(1));
    ASSERT_EQ(read.first().at(5).toInt(), 1);
    // Confirms that index 1 is the second channel before its name is emptied.
    ASSERT_STREQ(display->channelNames[1], "CAM02");
    display->channelNames[1][0] = '\0';
    ASSERT_EQ(
        m_gateway->setDeviceConfig(id, 0, OVK_CFG_OUTPUT_MODE, display.get(), sizeof *display), 1);
    // Nothing here asks for the names again: the changed configuration itself has to lead to a new
    // request. The empty name at index 1 then shows as Channel2.
    EXPECT_TRUE(settle([&] {
        return namesShown(id, {"CAM01", "Channel2", "CAM03", "CAM04"});
    })) << childTexts(item(CM::DeviceTree, id)).join(",").toStdString();
}

// The rows read Channel1 to Channel4 both before and after the reply, so waiting for their texts
// would prove nothing. The test waits for the reply's signal instead.
TEST_F(ModelDevices, ADahuaRecordersChannelsKeepTheirNumbers)
{
    QueuedSpy names(m_gateway, &CGlobalLogic::updateChannelNames);
    const int id = add(DahuaRecorder, "dock");
    ASSERT_GT(id, 0);
    ASSERT_TRUE(names.waitFor(1));
    // The reply reached the models before the spy: both are queued, the models first.
    EXPECT_TRUE(namesShown(id, kFourChannels))
        << childTexts(item(CM::DeviceTree, id)).join(",").toStdString();
    EXPECT_EQ(item(CM::DeviceTree, id)->child(0)->data(CM::VendorRole).toInt(), OVK_VENDOR_DAHUA);
}

TEST_F(ModelDevices, NamesReachOnlyTheFirst32Channels)
{
    const int id = add(BigRecorder, "big");
    ASSERT_GT(id, 0);
    QStringList expected;
    // The count starts at one, so 32 gives CAM32 and 33 gives Channel33.
    for (int c = 1; c <= 40; ++c)
        expected << (c <= 32 ? QString::asprintf("CAM%02d", c) : QString("Channel%1").arg(c));
    ASSERT_TRUE(settle([&] { return namesShown(id, expected); }))
        << childTexts(item(CM::DeviceTree, id)).join(",").toStdString();

    // A request still open when the models go is released with them, after the library, as
    // at the program's exit.
    char* pending = nullptr;
    QObject::connect(m_manager, &CM::getChannelName, [&](long, char* buffer) { pending = buffer; });
    // The request is made within this emission, so pending is set when it returns. The test does
    // not wait for the reply, which leaves the request open for the teardown.
    emit m_gateway->outputModeConfigChanged(id, 0);
    ASSERT_NE(pending, nullptr);
    CSqlLogManager::shutdown();
    CGlobalLogic::destroyInstance();
    // The buffer has to outlast the library, which was handed it to fill. It is released only when
    // the models are destroyed.
    EXPECT_FALSE(isFreed(pending));
    CModelManager::destroyInstance();
    // The instance is gone, so the fixture's pointer must not be left referring to it.
    m_manager = nullptr;
    EXPECT_TRUE(!kCanSeeFrees || isFreed(pending));
}

} // namespace
