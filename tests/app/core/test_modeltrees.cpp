// The device trees and view projects of the item models, driven through the manager's slots
// with records as the gateway hands them: items, roles, icons and the check-box rules.
#include "modelfixture.h"

#include <QSignalSpy>

namespace {

using CM = CModelManager;

// Gives each case the groups 0 and 5 before any device is added, because a device gets a tree item
// only under a group that already has one.
class ModelTrees : public ModelFixture
{
protected:
    void SetUp() override
    {
        // A failed ASSERT in the base only leaves the base's own SetUp, so the failure has to be
        // asked for before the manager is used.
        ModelFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Group 0 comes with an empty name and its item reads "Default Group". It is added first,
        // so it is row 0 of both trees and "yard" is row 1.
        m_manager->onGroupAdded(groupRecord(0, ""));
        m_manager->onGroupAdded(groupRecord(5, "yard"));
    }

    // Gives null when the tree has no item for the id, so callers check the result before they use
    // it.
    QStandardItem* device(CM::ModelType tree, long id) const
    {
        return m_manager->deviceItem(tree, id);
    }
};

TEST_F(ModelTrees, ModelTypesHaveTheirFixedNumbers)
{
    // Collects the models seen so far, so that two numbers giving the same model would fail.
    QList<QStandardItemModel*> models;
    for (int type : {0, 1, 3, 4, 5, 6, 7}) {
        ASSERT_NE(m_manager->model(type), nullptr) << type;
        EXPECT_FALSE(models.contains(m_manager->model(type))) << type;
        models << m_manager->model(type);
    }
    for (int type : {-1, 2, 8, 9})
        EXPECT_EQ(m_manager->model(type), nullptr) << type;
    EXPECT_EQ(model(CM::EMapTree)->rowCount(), 0);
    EXPECT_EQ(model(CM::EMapTree)->columnCount(), 0);
    // The roles keep their numbers, counted from the first user role.
    EXPECT_EQ(CM::ViewIdRole, Qt::UserRole + 1);
    // Shares its number with ViewIdRole, so what the value means depends on the item it is read
    // from.
    EXPECT_EQ(CM::ProcessedRole, Qt::UserRole + 1);
    EXPECT_EQ(CM::IdRole, Qt::UserRole + 3);
    // One number with two meanings: on a device item it is the connection state, on a channel item
    // the id of the device it belongs to. Code that reads it has to know the kind of item first.
    EXPECT_EQ(CM::OwnerDeviceRole, CM::ConnectedRole);
    EXPECT_EQ(CM::VendorRole, Qt::UserRole + 12);
    EXPECT_EQ(CM::GroupIdRole, Qt::UserRole + 18);
    EXPECT_EQ(CM::StreamRole, Qt::UserRole + 28);
    EXPECT_EQ(CM::GatewayRole, Qt::UserRole + 32);
}

TEST_F(ModelTrees, GroupsAndDevicesFillBothTrees)
{
    // Four channels make this a recorder with channel items, while the one channel of the next
    // device makes it a single item without children.
    m_manager->onDeviceAdded(deviceRecord(7, 5, "hall", 4));
    m_manager->onDeviceAdded(deviceRecord(8, 0, "gate", 1, 2, OVK_VENDOR_DAHUA));
    // A device whose group has no item is in neither tree.
    m_manager->onDeviceAdded(deviceRecord(9, 42, "lost", 4));

    for (CM::ModelType tree : {CM::DeviceTree, CM::CheckDeviceTree}) {
        SCOPED_TRACE(tree);
        // The two trees differ in two ways here: only this one has check boxes, and only this one
        // has channel items before the device connects.
        const bool check = tree == CM::CheckDeviceTree;
        QStandardItemModel* m = model(tree);
        ASSERT_EQ(m->rowCount(), 2);
        EXPECT_EQ(m->item(0)->text(), "Default Group");
        EXPECT_EQ(m->item(1)->text(), "yard");
        for (int row : {0, 1}) {
            EXPECT_TRUE(showsIcon(m->item(row), "/icons/Group.png"));
            EXPECT_EQ(m->item(row)->data(CM::ItemTypeRole).toInt(), CM::GroupItem);
            EXPECT_EQ(m->item(row)->isCheckable(), check);
            EXPECT_FALSE(m->item(row)->isEditable());
        }
        EXPECT_EQ(m_manager->groupItem(tree, 5), m->item(1));
        EXPECT_EQ(m_manager->groupItem(tree, 6), nullptr);

        QStandardItem* hall = device(tree, 7);
        ASSERT_NE(hall, nullptr);
        EXPECT_EQ(hall->parent(), m->item(1));
        EXPECT_EQ(hall->text(), "hall");
        EXPECT_TRUE(showsIcon(hall, "/icons/DVR_Disconnected.png"));
        EXPECT_EQ(hall->data(CM::ItemTypeRole).toInt(), CM::DeviceItem);
        // 0 for the device with four channels; the single-channel one below has 1.
        EXPECT_EQ(hall->data(CM::SingleChannelRole).toInt(), 0);
        EXPECT_EQ(hall->data(CM::ConnectedRole).toInt(), 0);
        EXPECT_EQ(hall->data(CM::GroupIdRole).toInt(), 5);
        EXPECT_EQ(hall->isCheckable(), check);
        // The device tree gets channels only when the device connects.
        EXPECT_EQ(childTexts(hall),
                  check ? QStringList({"Channel1", "Channel2", "Channel3", "Channel4"})
                        : QStringList());
        if (check) {
            // Channels count from 0, so channel 2 is the third child and reads "Channel3".
            QStandardItem* third = m_manager->channelItem(tree, 7, 2, CM::ChannelItem);
            ASSERT_EQ(third, hall->child(2));
            EXPECT_TRUE(showsIcon(third, "/icons/Channel_Disconnected.png"));
            EXPECT_EQ(third->data(CM::IdRole).toInt(), 2);
            EXPECT_EQ(third->data(CM::OwnerDeviceRole).toInt(), 7);
            EXPECT_EQ(third->data(CM::SingleChannelRole).toInt(), 0);
            EXPECT_TRUE(third->isCheckable());
        }

        QStandardItem* gate = device(tree, 8);
        ASSERT_NE(gate, nullptr);
        EXPECT_EQ(gate->parent(), m->item(0));
        EXPECT_TRUE(showsIcon(gate, "/icons/IPC_Disconnected.png"));
        EXPECT_EQ(gate->data(CM::SingleChannelRole).toInt(), 1);
        EXPECT_EQ(gate->data(CM::VendorRole).toInt(), OVK_VENDOR_DAHUA);
        EXPECT_EQ(gate->rowCount(), 0);
        // A single-channel device stands for its one channel.
        EXPECT_EQ(m_manager->channelItem(tree, 8, 0, CM::ChannelItem), gate);
        EXPECT_EQ(device(tree, 9), nullptr);
    }
    // The list does not need a group item: device 9, missing from both trees, still has its row
    // here.
    EXPECT_EQ(model(CM::DeviceList)->rowCount(), 3);
    EXPECT_NE(m_manager->deviceItem(CM::DeviceList, 9), nullptr);
    // The search results hold found devices, so an added one cannot be looked up there.
    EXPECT_EQ(m_manager->deviceItem(CM::SearchResult, 7), nullptr);
    for (int id : {7, 8, 9})
        ASSERT_NE(CGlobalData::instance()->deviceTalkState(id), nullptr) << id;
    // The talk state is made for each added device, in a tree or not, and starts idle with the
    // vendor of the record. It goes away with the device, as checked for device 7 below.
    EXPECT_EQ(CGlobalData::instance()->deviceTalkState(8)->vendor, OVK_VENDOR_DAHUA);
    EXPECT_EQ(CGlobalData::instance()->deviceTalkState(8)->talking, 0);

    // Takes the device out of both trees, the list and the talk states at once. The group item
    // stays, now without children.
    m_manager->onDeviceRemoved(deviceRecord(7, 5, "hall", 4));
    for (CM::ModelType tree : {CM::DeviceTree, CM::CheckDeviceTree}) {
        EXPECT_EQ(device(tree, 7), nullptr);
        EXPECT_EQ(m_manager->groupItem(tree, 5)->rowCount(), 0);
    }
    EXPECT_EQ(m_manager->deviceItem(CM::DeviceList, 7), nullptr);
    EXPECT_EQ(model(CM::DeviceList)->rowCount(), 2);
    EXPECT_EQ(CGlobalData::instance()->deviceTalkState(7), nullptr);

    // Group 5 is empty by now, so each tree goes from two rows to one.
    m_manager->onGroupRemoved(5);
    for (CM::ModelType tree : {CM::DeviceTree, CM::CheckDeviceTree}) {
        EXPECT_EQ(m_manager->groupItem(tree, 5), nullptr);
        EXPECT_EQ(model(tree)->rowCount(), 1);
    }
}

TEST_F(ModelTrees, CheckBoxesFollowTheRules)
{
    // Targets: -1 the group, -2 the device, 0-3 its channels.
    struct Step
    {
        int target;
        Qt::CheckState state;
    };
    struct CheckCase
    {
        const char* what;
        // The order matters, since each step starts from the states the one before it left behind.
        std::vector<Step> steps;
        Qt::CheckState group;
        Qt::CheckState device;
        std::vector<Qt::CheckState> channels;
    };
    constexpr auto U = Qt::Unchecked;
    constexpr auto C = Qt::Checked;
    // A device takes over the state of its channels only once all four agree. In the third case it
    // stays checked while channel 3 is still checked, and the fourth uncheck clears it. Nothing
    // goes on up to the group. Downwards a state reaches everything below, with "partly checked"
    // passed on as unchecked; the channels then all agree, so the device ends unchecked as well.
    const CheckCase table[] = {
        {"a device checks its channels", {{-2, C}}, U, C, {C, C, C, C}},
        {"one channel unchecked leaves the device checked", {{-2, C}, {1, U}}, U, C, {C, U, C, C}},
        {"the last checked channel unchecks the device",
         {{-2, C}, {0, U}, {1, U}, {2, U}, {3, U}},
         U,
         U,
         {U, U, U, U}},
        {"the last unchecked channel checks the device, not the group",
         {{0, C}, {1, C}, {2, C}, {3, C}},
         U,
         C,
         {C, C, C, C}},
        {"a mix leaves the device as it was", {{2, C}}, U, U, {U, U, C, U}},
        {"the group checks everything under it", {{-1, C}}, C, C, {C, C, C, C}},
        {"the group unchecks everything under it", {{-1, C}, {-1, U}}, U, U, {U, U, U, U}},
        {"a partly checked device pushes unchecked down",
         {{-2, C}, {-2, Qt::PartiallyChecked}},
         U,
         U,
         {U, U, U, U}},
    };
    // Each case gets a new group and device, both with this number (100 for the first, 107 for the
    // last), so it starts unchecked and without traces of the case before.
    int id = 100;
    for (const CheckCase& c : table) {
        SCOPED_TRACE(c.what);
        m_manager->onGroupAdded(groupRecord(id, "case"));
        m_manager->onDeviceAdded(deviceRecord(id, id, "dvr", 4));
        QStandardItem* group = m_manager->groupItem(CM::CheckDeviceTree, id);
        QStandardItem* dvr = device(CM::CheckDeviceTree, id);
        ASSERT_NE(dvr, nullptr);
        for (const Step& step : c.steps) {
            QStandardItem* target = step.target == -1   ? group
                                    : step.target == -2 ? dvr
                                                        : dvr->child(step.target);
            // The checks below follow with no event loop in between, so the rules must have done
            // their work by the time this call returns.
            target->setCheckState(step.state);
        }
        EXPECT_EQ(group->checkState(), c.group);
        EXPECT_EQ(dvr->checkState(), c.device);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(dvr->child(i)->checkState(), c.channels[size_t(i)]) << i;
        ++id;
    }
}

TEST_F(ModelTrees, ChildCheckStateReadsTheSiblings)
{
    // Three channels are enough to tell none, some and all apart.
    m_manager->onDeviceAdded(deviceRecord(7, 5, "hall", 3));
    QStandardItem* dvr = device(CM::CheckDeviceTree, 7);
    ASSERT_NE(dvr, nullptr);
    // A top-level item answers its own state.
    QStandardItem* group = m_manager->groupItem(CM::CheckDeviceTree, 5);
    EXPECT_EQ(CM::childCheckState(group), Qt::Unchecked);
    EXPECT_EQ(CM::childCheckState(dvr->child(0)), Qt::Unchecked);
    // Asked through child 0, which is itself unchecked, the answer turns to partly checked: the
    // function sums up the whole row of siblings, not the item it is given.
    dvr->child(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(CM::childCheckState(dvr->child(0)), Qt::PartiallyChecked);
    dvr->child(0)->setCheckState(Qt::Checked);
    dvr->child(2)->setCheckState(Qt::Checked);
    EXPECT_EQ(CM::childCheckState(dvr->child(0)), Qt::Checked);
    // All three channels agree now, so the device followed them without being set itself.
    EXPECT_EQ(dvr->checkState(), Qt::Checked);
}

// A QStandardItemModel reports a change of text, icon or role through the same itemChanged signal
// as a change of check state. If such a report pushed the device's unchecked state down, the tick
// on channel 1 would be lost, so each change below is followed by a look at the ticks.
TEST_F(ModelTrees, TextsAndRolesKeepAMixedSelection)
{
    m_manager->onDeviceAdded(deviceRecord(7, 0, "hall", 4));
    QStandardItem* dvr = device(CM::CheckDeviceTree, 7);
    ASSERT_NE(dvr, nullptr);
    // One tick out of four leaves the device unchecked, so parent and child differ from here on.
    dvr->child(1)->setCheckState(Qt::Checked);
    ASSERT_EQ(dvr->checkState(), Qt::Unchecked);
    const auto checks = [&] {
        QList<Qt::CheckState> states;
        for (int i = 0; i < dvr->rowCount(); ++i)
            states << dvr->child(i)->checkState();
        return states;
    };
    const QList<Qt::CheckState> mixed = {Qt::Unchecked, Qt::Checked, Qt::Unchecked, Qt::Unchecked};

    // An edit moves the device with its channels and their checks.
    m_manager->onUpdateDeviceInfo(deviceRecord(7, 5, "hall east", 4));
    // The item has to be the same object, moved and not made anew. The lines below go on using
    // this pointer, so the case stops here if it is another one.
    ASSERT_EQ(device(CM::CheckDeviceTree, 7), dvr);
    EXPECT_EQ(dvr->parent(), m_manager->groupItem(CM::CheckDeviceTree, 5));
    EXPECT_EQ(dvr->text(), "hall east");
    EXPECT_EQ(dvr->data(CM::GroupIdRole).toInt(), 5);
    EXPECT_EQ(childTexts(dvr), QStringList({"Channel1", "Channel2", "Channel3", "Channel4"}));
    EXPECT_EQ(checks(), mixed);
    // The old group has lost the item, so it was moved and not copied.
    EXPECT_EQ(m_manager->groupItem(CM::CheckDeviceTree, 0)->rowCount(), 0);
    EXPECT_EQ(device(CM::DeviceTree, 7)->parent(), m_manager->groupItem(CM::DeviceTree, 5));

    // An edit to a group without an item leaves it where it is.
    m_manager->onUpdateDeviceInfo(deviceRecord(7, 42, "hall west", 4));
    EXPECT_EQ(dvr->parent(), m_manager->groupItem(CM::CheckDeviceTree, 5));
    // The role stays with the group the item really sits under, while the new name is taken over
    // all the same.
    EXPECT_EQ(dvr->data(CM::GroupIdRole).toInt(), 5);
    EXPECT_EQ(dvr->text(), "hall west");

    // A disconnect keeps the check tree's channels and their checks.
    m_manager->onDeviceDisconnected(7);
    EXPECT_EQ(checks(), mixed);
    EXPECT_TRUE(showsIcon(dvr, "/icons/DVR_Disconnected.png"));
    // Starting video sets an icon and roles on the one ticked channel, which must not touch any
    // tick either.
    m_manager->onRealPlayStarted(7, 1, 1);
    EXPECT_EQ(checks(), mixed);
}

TEST_F(ModelTrees, LiveVideoMarksTheChannelOrTheCamera)
{
    m_manager->onDeviceAdded(deviceRecord(7, 5, "hall", 4));
    m_manager->onDeviceAdded(deviceRecord(8, 0, "gate", 1, 2));
    QStandardItem* dvr = device(CM::CheckDeviceTree, 7);
    QStandardItem* camera = device(CM::CheckDeviceTree, 8);
    // The table below calls child() on the recorder while it is being built, so both items must
    // exist before that.
    ASSERT_TRUE(dvr && camera);
    struct LiveCase
    {
        const char* what;
        long device;
        int channel;
        int stream;
        // The item that should show the video: the channel's own one for the recorder, the device
        // item for the camera, which has no channel items.
        QStandardItem* item;
        const char* liveIcon;
        const char* idleIcon;
    };
    const LiveCase table[] = {
        {"channel, main stream", 7, 2, 0, dvr->child(2), "/icons/Channel_Connected.png",
         "/icons/Channel_Disconnected.png"},
        {"channel, sub stream", 7, 0, 1, dvr->child(0), "/icons/Channel_Connected.png",
         "/icons/Channel_Disconnected.png"},
        {"camera", 8, 0, 1, camera, "/icons/IPC_RealPlayed.png", "/icons/IPC_Connected.png"},
    };
    for (const LiveCase& c : table) {
        SCOPED_TRACE(c.what);
        // Neither device has been reported as connected. Even so, the camera ends with its
        // connected icon after the video stops, while a channel goes back to the disconnected one.
        m_manager->onRealPlayStarted(c.device, c.channel, c.stream);
        EXPECT_TRUE(showsIcon(c.item, c.liveIcon));
        EXPECT_EQ(c.item->data(CM::LiveRole).toInt(), 1);
        EXPECT_EQ(c.item->data(CM::StreamRole).toInt(), c.stream);
        m_manager->onRealPlayStoped(c.device, c.channel);
        EXPECT_TRUE(showsIcon(c.item, c.idleIcon));
        EXPECT_EQ(c.item->data(CM::LiveRole).toInt(), 0);
        // After a stop the role holds 2, which is neither the main stream (0) nor the sub stream
        // (1), so an idle item cannot be taken for one playing the main stream.
        EXPECT_EQ(c.item->data(CM::StreamRole).toInt(), 2);
    }
    // A channel without a row and a device without an item change nothing.
    m_manager->onRealPlayStarted(7, 9, 0);
    m_manager->onRealPlayStarted(99, 0, 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(dvr->child(i)->data(CM::LiveRole).toInt(), 0) << i;
}

TEST_F(ModelTrees, ViewProjectsAreListed)
{
    // The ids 3 and 4 differ from the rows 0 and 1, so a row number stored in place of the id
    // would be noticed.
    m_manager->onViewProjectAdded(3, "front");
    m_manager->onViewProjectAdded(4, "back");
    QStandardItemModel* views = model(CM::ViewProjects);
    ASSERT_EQ(views->rowCount(), 2);
    QStandardItem* front = views->item(0);
    EXPECT_EQ(front->text(), "front");
    EXPECT_TRUE(showsIcon(front, "/icons/View.png"));
    EXPECT_EQ(front->data(CM::ViewIdRole).toInt(), 3);
    EXPECT_EQ(front->textAlignment(), Qt::AlignHCenter);
    EXPECT_FALSE(front->isEditable());
    EXPECT_EQ(views->item(1)->data(CM::ViewIdRole).toInt(), 4);
}

TEST_F(ModelTrees, AChannelNameReplyOnlyTakesTheManagersOwnBuffer)
{
    m_manager->onDeviceAdded(deviceRecord(7, 5, "hall", 4));
    // A buffer it did not hand out is neither read nor released.
    char foreign[2048] = "stranger";
    m_manager->onUpdateChannelName(7, foreign, 0);
    EXPECT_EQ(childTexts(device(CM::CheckDeviceTree, 7)),
              QStringList({"Channel1", "Channel2", "Channel3", "Channel4"}));
    EXPECT_STREQ(foreign, "stranger");
}

} // namespace
