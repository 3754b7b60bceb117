// The device tree: context menus by item, mode and state and what their entries ask for, the
// click and double-click requests, talk, the right to take a group away, check marks, drags
// and rows that arrive later.
#include "treefixture.h"

#include <QSignalBlocker>
#include <QSignalSpy>
#include <functional>
#include <map>

namespace {

using Menu = QList<MenuEntry>;

const MenuEntry kRemove = entry("Remove", CDeviceTree::RemoveGroup);
// An idle channel offers no "Close". The live variants add it and pass true for the stream that is
// playing, which puts the check mark there.
const Menu kIdle = {checkable("Main Stream", CDeviceTree::OpenMainStream),
                    checkable("Extra Stream", CDeviceTree::OpenSubStream)};
const Menu kLiveOnMain = {checkable("Main Stream", CDeviceTree::OpenMainStream, true),
                          checkable("Extra Stream", CDeviceTree::OpenSubStream),
                          entry("Close", CDeviceTree::CloseChannel)};
const Menu kLiveOnSub = {checkable("Main Stream", CDeviceTree::OpenMainStream),
                         checkable("Extra Stream", CDeviceTree::OpenSubStream, true),
                         entry("Close", CDeviceTree::CloseChannel)};
const Menu kOpenAll = {entry("OpenAll By Main Stream", CDeviceTree::OpenAllMainStream),
                       entry("OpenAll By Sub Stream", CDeviceTree::OpenAllSubStream),
                       entry("CloseAll Channels", CDeviceTree::CloseAllChannels)};
// Follows the "OpenAll" entries for a recorder and the stream entries for a camera, so it is kept
// apart and joined with + in the tables.
const Menu kDeviceTail = {entry("Reboot Device", CDeviceTree::RebootDevice),
                          entry("Sync The System Time", CDeviceTree::SyncTime)};
// Kept out of the device tail because the recorder of another vendor is expected to have the tail
// without this entry.
const MenuEntry kTalk = checkable("Talk", CDeviceTree::Talk);

// Builds the text that a SignalLog comparison expects. For example, call("realPlay", {7, 1, 0})
// gives "realPlay(7,1,0)".
QString call(const char* name, std::initializer_list<long> arguments)
{
    QStringList texts;
    for (long a : arguments)
        texts << QString::number(a);
    return QStringLiteral("%1(%2)").arg(QLatin1String(name), texts.join(QLatin1Char(',')));
}

// The requests of a log, without the click reports.
QStringList requests(SignalLog& log)
{
    // A double click begins with an ordinary press, which reports channelClicked as well. Dropping
    // those entries lets a test compare only what the double click asked for. Taking the log also
    // empties it, so the dropped entries cannot be read later.
    QStringList found;
    for (const QString& e : log.take())
        if (!e.startsWith(QLatin1String("channelClicked(")))
            found << e;
    return found;
}

// Every test starts with one group, "yard", that holds two recorders, a camera and a device that
// never connected. The tests fetch items from the shared models by these ids, act on a panel with
// the mouse, and compare the recorded signals or the menu that opened.
class DeviceTree : public DeviceTreeFixture
{
protected:
    void SetUp() override
    {
        DeviceTreeFixture::SetUp();
        // A fatal assertion in the base SetUp() ends only that function. Without this check the
        // lines below would run on a fixture that is not ready.
        if (HasFatalFailure())
            return;
        m_yard = addGroup("yard");
        m_hall = addConnected(m_yard, Recorder, "hall");
        m_gate = addConnected(m_yard, Camera, "gate");
        m_dahua = addConnected(m_yard, DahuaRecorder, "dh");
        // Added with add() instead of addConnected(), so the device is in the list without having
        // connected. The tables use it as "device never connected".
        m_lost = add(m_yard, Recorder, "lost", "wrong");
        ASSERT_GT(m_lost, 0);
        // Turns an earlier non-fatal failure into a fatal one, and googletest then skips the test
        // body instead of running it on incomplete devices.
        ASSERT_FALSE(HasFailure());
    }

    // Id 0 stands for the default group, which the tests look up like any other group.
    QStandardItem* group(CM::ModelType tree, int id) const
    {
        return m_manager->groupItem(tree, id);
    }

    // A live-view and a tour-editor panel, each with the record of its signals.
    std::pair<CDeviceTreeWidget*, CDeviceTreeWidget*> liveAndTour()
    {
        // Both panels show the same device tree, so one item can be acted on in either and the two
        // answers compared.
        CDeviceTreeWidget* live = panel(CDeviceTree::LiveMode);
        CDeviceTreeWidget* tour = panel(CDeviceTree::TourMode);
        for (CDeviceTreeWidget* p : {live, tour})
            m_logs[p] = std::make_unique<SignalLog>(p);
        return {live, tour};
    }

    // Keyed by panel so that a table row can find the log of the panel it acts on. The logs are
    // held by pointer, so a reference to one stays valid while the map grows.
    std::map<CDeviceTreeWidget*, std::unique_ptr<SignalLog>> m_logs;

    int m_yard = 0;
    int m_hall = 0;
    int m_gate = 0;
    int m_dahua = 0;
    int m_lost = 0;
};

TEST_F(DeviceTree, MenusFollowTheItemTheModeAndTheState)
{
    // The last argument picks the stream, 0 for main and 1 for sub. Together the three calls give
    // a recorder channel on each stream and a camera on the sub stream.
    play(m_hall, 1, 0, 0);
    play(m_hall, 2, 1, 1);
    play(m_gate, 0, 2, 1);
    const CM::ModelType t = CM::DeviceTree;
    ASSERT_NE(group(t, 0), nullptr);
    struct Row
    {
        const char* what;
        int mode;
        QStandardItem* item;
        Menu menu;
    };
    // The same items appear under mode 0, the live view, and mode 6, the tour editor. In the tour
    // editor a live channel gets the plain idle menu without check mark or "Close", and a recorder
    // gets an empty one. A camera has no channel rows, so its own row takes the entries of a
    // channel, followed in the live view by those of a device.
    const Row rows[] = {
        {"default group", 0, group(t, 0), {}},
        {"group", 0, group(t, m_yard), {kRemove}},
        {"recorder", 0, device(t, m_hall), kOpenAll + kDeviceTail + Menu{kTalk}},
        {"idle channel", 0, channel(t, m_hall, 0), kIdle},
        {"channel live on the main stream", 0, channel(t, m_hall, 1), kLiveOnMain},
        {"channel live on the sub stream", 0, channel(t, m_hall, 2), kLiveOnSub},
        {"camera live on the sub stream", 0, device(t, m_gate),
         kLiveOnSub + kDeviceTail + Menu{kTalk}},
        {"recorder of another vendor", 0, device(t, m_dahua), kOpenAll + kDeviceTail},
        {"channel of another vendor", 0, channel(t, m_dahua, 3), kIdle},
        {"device never connected", 0, device(t, m_lost), {}},
        {"default group", 6, group(t, 0), {}},
        {"group", 6, group(t, m_yard), {kRemove}},
        {"recorder", 6, device(t, m_hall), {}},
        {"channel live on the main stream", 6, channel(t, m_hall, 1), kIdle},
        {"channel live on the sub stream", 6, channel(t, m_hall, 2), kIdle},
        {"camera live on the sub stream", 6, device(t, m_gate), kIdle},
        {"device never connected", 6, device(t, m_lost), {}},
    };
    CDeviceTreeWidget* panels[] = {panel(CDeviceTree::LiveMode), panel(CDeviceTree::TourMode)};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.what << ", mode " << row.mode);
        ASSERT_NE(row.item, nullptr);
        // Mode 0 selects the live panel and the other mode in the table the tour panel.
        const auto menu = menuOf(panels[row.mode == 0 ? 0 : 1], row.item);
        // A menu without entries and no menu at all are different results. The first is an empty
        // list inside the optional, the second an optional without a value, which the searches
        // give further down.
        ASSERT_TRUE(menu.has_value());
        EXPECT_EQ(*menu, row.menu);
    }

    // A recorder that lost its connection offers nothing.
    m_manager->onDeviceDisconnected(m_dahua);
    // The recorder offered entries to the live panel while connected, so there the empty menu
    // follows from the disconnection reported just before. The tour panel's menu for recorders was
    // empty already and must stay so.
    for (CDeviceTreeWidget* p : panels) {
        const auto menu = menuOf(p, device(t, m_dahua));
        ASSERT_TRUE(menu.has_value());
        EXPECT_EQ(*menu, Menu());
    }

    // The searches and the configuration window open no menu.
    for (int mode : {1, 2, 7}) {
        CDeviceTreeWidget* p = panel(mode);
        // The item has to come from the model that the panel shows, because its position on screen
        // is found from it. Modes 1 and 2 show the tree with check boxes, mode 7 the plain one.
        const CM::ModelType tree = mode == 7 ? CM::DeviceTree : CM::CheckDeviceTree;
        for (QStandardItem* item : {group(tree, m_yard), device(tree, m_hall),
                                    channel(tree, m_hall, 1), device(tree, m_gate)}) {
            ASSERT_NE(item, nullptr);
            EXPECT_FALSE(menuOf(p, item).has_value())
                << "mode " << mode << ", " << item->text().toStdString();
        }
    }
}

TEST_F(DeviceTree, EveryEntryAsksForItsOperation)
{
    // Channel 1 and the camera must be live, or their menus would have no "Close" to choose.
    play(m_hall, 1, 0, 0);
    play(m_gate, 0, 1, 0);
    const CM::ModelType t = CM::DeviceTree;
    const auto [live, tour] = liveAndTour();
    struct Row
    {
        CDeviceTreeWidget* panel;
        QStandardItem* item;
        const char* entry;
        QString request;
    };
    // The final number of realPlay and playDevice is the stream, so "Main Stream" ends in 0 and
    // "Extra Stream" in 1. A camera is addressed as channel 0 of itself.
    const Row rows[] = {
        {live, channel(t, m_hall, 1), "Main Stream", call("realPlay", {m_hall, 1, 0})},
        {live, channel(t, m_hall, 1), "Extra Stream", call("realPlay", {m_hall, 1, 1})},
        {live, channel(t, m_hall, 1), "Close", call("stopRealPlay", {m_hall, 1})},
        {live, device(t, m_hall), "OpenAll By Main Stream", call("playDevice", {m_hall, 0})},
        {live, device(t, m_hall), "OpenAll By Sub Stream", call("playDevice", {m_hall, 1})},
        {live, device(t, m_hall), "CloseAll Channels", call("stopDevice", {m_hall})},
        {live, device(t, m_hall), "Reboot Device", call("rebootDevice", {m_hall})},
        {live, device(t, m_hall), "Sync The System Time", call("synDeviceTime", {m_hall})},
        {live, device(t, m_hall), "Talk", call("talk", {m_hall})},
        {live, device(t, m_gate), "Extra Stream", call("realPlay", {m_gate, 0, 1})},
        {live, device(t, m_gate), "Close", call("stopRealPlay", {m_gate, 0})},
        {live, device(t, m_gate), "Talk", call("talk", {m_gate})},
        {live, group(t, m_yard), "Remove", call("removeGroup", {m_yard})},
        {tour, channel(t, m_hall, 3), "Main Stream", call("realPlay", {m_hall, 3, 0})},
        {tour, device(t, m_gate), "Extra Stream", call("realPlay", {m_gate, 0, 1})},
        {tour, group(t, m_yard), "Remove", call("removeGroup", {m_yard})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.entry);
        ASSERT_NE(row.item, nullptr);
        // The third argument names the entry to choose while the menu is open, so the request has
        // already been made when menuOf() returns.
        ASSERT_TRUE(menuOf(row.panel, row.item, QString::fromLatin1(row.entry)).has_value());
        // The whole log must equal one request, so a right click that also reported channelClicked
        // would fail here.
        EXPECT_EQ(m_logs.at(row.panel)->take(), QStringList{row.request});
    }
    // Operations without an entry ask for nothing.
    for (int operation : {6, 7, 12, -1})
        live->tree()->onDeviceOperation(operation, m_hall, 0);
    // The values above went straight to the slot, since no menu entry in the tables carries them.
    // An unknown operation must fall through without a request and, as checked next, without a
    // tip.
    EXPECT_EQ(m_logs.at(live)->take(), QStringList());
    EXPECT_TRUE(tips().isEmpty());
}

TEST_F(DeviceTree, AChoiceForAnItemThatWentAwayIsIgnored)
{
    CDeviceTreeWidget* live = panel(CDeviceTree::LiveMode);
    SignalLog log(live);
    // The device leaves the list while its menu is open.
    m_menus.whileOpen([&] {
        // An assertion that fails in here leaves only the lambda, not the test, but the failure is
        // still recorded.
        ASSERT_EQ(m_gateway->removeDevice(m_dahua), 1);
        // The tree learns of the removal later than the gateway, so the callback waits until the
        // item is gone before the choice is made.
        ASSERT_TRUE(settle([&] { return device(CM::DeviceTree, m_dahua) == nullptr; }));
    });
    // The item is looked up before the menu opens and no longer exists when "Reboot Device" is
    // chosen. The menu itself still counts as shown, so the request must be stopped after the
    // choice.
    ASSERT_TRUE(menuOf(live, device(CM::DeviceTree, m_dahua), "Reboot Device").has_value());
    EXPECT_EQ(log.take(), QStringList());
}

TEST_F(DeviceTree, ALeftClickReportsTheChannelOutsideTheSearches)
{
    struct Row
    {
        const char* what;
        // A function instead of a pointer, because the searches hold their own items in another
        // model and the tree is known only inside the mode loop.
        std::function<QStandardItem*(CM::ModelType)> item;
        long device;
        int channel;
    };
    // The last two columns are the expected arguments of channelClicked. A channel gives its own
    // numbers, a connected camera its id with channel 0, a recorder its id with -1, and a group 0
    // with -1.
    const Row rows[] = {
        {"channel", [&](CM::ModelType t) { return channel(t, m_hall, 2); }, m_hall, 2},
        {"camera", [&](CM::ModelType t) { return device(t, m_gate); }, m_gate, 0},
        {"recorder", [&](CM::ModelType t) { return device(t, m_hall); }, m_hall, -1},
        // Taken for a camera until it first connects.
        {"device never connected", [&](CM::ModelType t) { return device(t, m_lost); }, 0, 0},
        {"group", [&](CM::ModelType t) { return group(t, m_yard); }, 0, -1},
        {"default group", [&](CM::ModelType t) { return group(t, 0); }, 0, -1},
    };
    for (int mode : {0, 6, 7, 1, 2}) {
        CDeviceTreeWidget* p = panel(mode);
        // Made anew for each panel, so nothing left from another mode can enter the comparison.
        SignalLog log(p);
        const bool searches = mode == 1 || mode == 2;
        const CM::ModelType tree = searches ? CM::CheckDeviceTree : CM::DeviceTree;
        for (const Row& row : rows) {
            SCOPED_TRACE(testing::Message() << row.what << ", mode " << mode);
            QStandardItem* item = row.item(tree);
            ASSERT_NE(item, nullptr);
            click(p, onText(p, item), Qt::LeftButton);
            // The row becomes current in every mode. In the searches this also shows that the
            // click reached the item, so the empty log is not the result of a missed click.
            EXPECT_EQ(viewOf(p)->currentIndex(), item->index());
            EXPECT_EQ(log.take(),
                      searches ? QStringList()
                               : QStringList{call("channelClicked", {row.device, row.channel})});
            // The click changes no check mark.
            if (searches) {
                EXPECT_EQ(item->checkState(), Qt::Unchecked);
            }
        }
    }

    // Devices that lost their connection are reported without their ids.
    m_manager->onDeviceDisconnected(m_gate);
    // The kind of device survives the loss of the connection. The camera is still reported with
    // channel 0 and the recorder with -1, while both device ids become 0.
    m_manager->onDeviceDisconnected(m_dahua);
    CDeviceTreeWidget* live = panel(CDeviceTree::LiveMode);
    SignalLog log(live);
    click(live, onText(live, device(CM::DeviceTree, m_gate)), Qt::LeftButton);
    click(live, onText(live, device(CM::DeviceTree, m_dahua)), Qt::LeftButton);
    EXPECT_EQ(log.take(),
              (QStringList{call("channelClicked", {0, 0}), call("channelClicked", {0, -1})}));
}

TEST_F(DeviceTree, ADoubleClickClosesWhatIsLiveOnlyInTheLiveView)
{
    play(m_hall, 1, 0, 0);
    play(m_gate, 0, 1, 1);
    const CM::ModelType t = CM::DeviceTree;
    const auto [live, tour] = liveAndTour();
    SignalLog& liveLog = *m_logs.at(live);
    SignalLog& tourLog = *m_logs.at(tour);
    struct Row
    {
        const char* what;
        QStandardItem* item;
        QStringList live;
        QStringList tour;
    };
    // The camera's expectation depends on LiveRole at the moment the rows are built. If the
    // preview is marked there, a stop is expected, otherwise a request to play the main stream.
    const auto rowsNow = [&] {
        return std::vector<Row>{
            {"live channel",
             channel(t, m_hall, 1),
             {call("stopRealPlay", {m_hall, 1})},
             {call("realPlay", {m_hall, 1, 0})}},
            {"idle channel",
             channel(t, m_hall, 0),
             {call("realPlay", {m_hall, 0, 0})},
             {call("realPlay", {m_hall, 0, 0})}},
            {"camera",
             device(t, m_gate),
             {device(t, m_gate)->data(CM::LiveRole).toInt() ? call("stopRealPlay", {m_gate, 0})
                                                            : call("realPlay", {m_gate, 0, 0})},
             {call("realPlay", {m_gate, 0, 0})}},
            {"recorder", device(t, m_hall), {}, {}},
            {"device never connected", device(t, m_lost), {}, {call("realPlay", {m_lost, 0, 0})}},
            {"group", group(t, m_yard), {}, {call("realPlay", {0, 0, 0})}},
        };
    };
    // The rows are built once, before the first double click, so their expectations do not follow
    // later changes of state.
    for (const Row& row : rowsNow()) {
        SCOPED_TRACE(row.what);
        doubleClick(live, onText(live, row.item));
        // In the live view a double click on a live channel closes it and on an idle one opens the
        // main stream. Recorders, groups and unconnected devices ask for nothing.
        EXPECT_EQ(requests(liveLog), row.live);
        doubleClick(tour, onText(tour, row.item));
        // The tour editor takes no account of what is live and asks for the main stream each time.
        // Unlike a single click, the request for an unconnected device carries its real id, and a
        // group gives realPlay(0,0,0). Only the recorder asks for nothing.
        EXPECT_EQ(requests(tourLog), row.tour);
    }

    // The camera idle, then gone offline: the live view opens the one, ignores the other.
    ASSERT_EQ(m_gateway->stopPreview(m_gate, 0), 1);
    // The double clicks above only made requests. The preview is stopped through the gateway, and
    // the tree shows it only after the change has arrived, so the test waits for LiveRole to
    // become 0.
    ASSERT_TRUE(settle([&] { return device(t, m_gate)->data(CM::LiveRole).toInt() == 0; }));
    doubleClick(live, onText(live, device(t, m_gate)));
    EXPECT_EQ(requests(liveLog), QStringList{call("realPlay", {m_gate, 0, 0})});
    m_manager->onDeviceDisconnected(m_gate);
    doubleClick(live, onText(live, device(t, m_gate)));
    EXPECT_EQ(requests(liveLog), QStringList());
    // Being offline matters only to the live view. The tour editor still asks for the camera by
    // its id.
    doubleClick(tour, onText(tour, device(t, m_gate)));
    EXPECT_EQ(requests(tourLog), QStringList{call("realPlay", {m_gate, 0, 0})});

    // The others ask for nothing.
    for (int mode : {7, 1, 2}) {
        CDeviceTreeWidget* p = panel(mode);
        SignalLog log(p);
        const CM::ModelType tree = mode == 7 ? CM::DeviceTree : CM::CheckDeviceTree;
        // Channel 1 of the recorder is still live, so neither a request to stop nor one to play
        // may come from these modes.
        doubleClick(p, onText(p, channel(tree, m_hall, 1)));
        EXPECT_EQ(requests(log), QStringList()) << "mode " << mode;
    }
}

TEST_F(DeviceTree, TalkIsCheckedWhileTheDeviceTalks)
{
    CGlobalData* data = CGlobalData::instance();
    // CGlobalData is one instance shared by the whole program, so an entry for this device is
    // removed before the new one is added.
    data->removeDeviceTalkState(m_hall);
    data->addDeviceTalkState({OVK_VENDOR_NATIVE, m_hall, 1});
    data->setTalkingDevice(m_hall);
    CDeviceTreeWidget* live = panel(CDeviceTree::LiveMode);
    const auto talkEntry = [&](int id) {
        const auto menu = menuOf(live, device(CM::DeviceTree, id));
        // "Talk" is the last entry of both menus checked here. A missing or empty menu gives a
        // default entry, so the comparison fails instead of last() being called on an empty list.
        return menu && !menu->isEmpty() ? menu->last() : MenuEntry{};
    };
    EXPECT_EQ(talkEntry(m_hall), checkable("Talk", CDeviceTree::Talk, true));
    // The camera's mark stays off while the recorder talks, so the mark belongs to the device and
    // not to talking in general.
    EXPECT_EQ(talkEntry(m_gate), checkable("Talk", CDeviceTree::Talk, false));

    data->removeDeviceTalkState(m_hall);
    data->addDeviceTalkState({OVK_VENDOR_NATIVE, m_hall, 0});
    // The state is shared with later tests, so this also leaves no device marked as talking.
    data->setTalkingDevice(-1);
    EXPECT_EQ(talkEntry(m_hall), checkable("Talk", CDeviceTree::Talk, false));
}

TEST_F(DeviceTree, RemovingAGroupNeedsTheDeviceManagerRight)
{
    CDeviceTreeWidget* live = panel(CDeviceTree::LiveMode);
    SignalLog log(live);
    // The fixture's own user has the right, which shows first that the entry works and brings no
    // tip.
    ASSERT_TRUE(menuOf(live, group(CM::DeviceTree, m_yard), "Remove").has_value());
    EXPECT_EQ(log.take(), QStringList{call("removeGroup", {m_yard})});
    EXPECT_FALSE(tips().contains("No Power!"));

    // Every right but the device manager's.
    const int rights = 0x3ff & ~(1 << OVK_RIGHT_DEVICE_MANAGER);
    // The mask sets the ten low bits and clears the one at position OVK_RIGHT_DEVICE_MANAGER, so
    // the refusal below can come only from that right.
    ASSERT_GT(m_gateway->addUser("watcher", "secret", rights), 0);
    ASSERT_EQ(m_gateway->userLogin("watcher", "secret", OVK_PLATFORM_LOCAL, nullptr), 1);
    // The menu still opens for this user. The right is tested when "Remove" is chosen, and the
    // refusal shows as a tip in place of the request.
    ASSERT_TRUE(menuOf(live, group(CM::DeviceTree, m_yard), "Remove").has_value());
    EXPECT_EQ(log.take(), QStringList());
    EXPECT_TRUE(settle([&] { return tips().contains("No Power!"); }));
}

TEST_F(DeviceTree, TheCheckAreaTogglesOnceAndTheRestOfTheRowOnlySelects)
{
    CDeviceTreeWidget* search = panel(CDeviceTree::DeviceRecordMode);
    CDeviceTreeView* view = viewOf(search);
    QStandardItem* item = channel(CM::CheckDeviceTree, m_hall, 1);
    ASSERT_NE(item, nullptr);
    // This spy counts the view's own signal, while the counter below counts changes in the model.
    // Both must be exactly one for a click in the check area.
    QSignalSpy changed(view, &CDeviceTreeView::checkChanged);
    int toggles = 0;
    // Only changes of the clicked item are counted, because a check mark may also change parents
    // or children. A mark toggled twice would end where it began, and only this count would show
    // it.
    QObject::connect(item->model(), &QStandardItemModel::itemChanged, view,
                     [&](QStandardItem* changedItem) { toggles += changedItem == item; });
    struct Row
    {
        int x; // from the row's left edge
        bool toggles;
    };
    // The first two lie on the check box that Qt's delegate would toggle as well.
    const Row rows[] = {{4, true}, {10, true}, {24, true}, {26, false}, {40, false}, {120, false}};
    // The border lies between 24 and 26 pixels from the row's left edge. The state carries over
    // from row to row, so 4 checks the item, 10 unchecks it and 24 checks it again.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.x);
        const Qt::CheckState before = item->checkState();
        // Clearing the current item first makes the later comparison prove that this click
        // selected the row, not an earlier one.
        view->setCurrentIndex(QModelIndex());
        click(search, pointOf(search, item, row.x), Qt::LeftButton);
        if (row.toggles) {
            EXPECT_NE(item->checkState(), before);
            EXPECT_EQ(toggles, 1);
            ASSERT_EQ(changed.size(), 1);
            EXPECT_EQ(changed.at(0).at(0).toModelIndex(), item->index());
        } else {
            EXPECT_EQ(item->checkState(), before);
            EXPECT_EQ(toggles, 0);
            EXPECT_EQ(changed.size(), 0);
            EXPECT_EQ(view->currentIndex(), item->index());
        }
        toggles = 0;
        changed.clear();
    }

    // A partly checked device is unchecked by one click, then checked with its channels.
    QStandardItem* hall = device(CM::CheckDeviceTree, m_hall);
    {
        // With the model's signals blocked, nothing that listens to itemChanged can replace the
        // partial mark before the click.
        const QSignalBlocker quiet(hall->model());
        hall->setCheckState(Qt::PartiallyChecked);
    }
    click(search, pointOf(search, hall, 8), Qt::LeftButton);
    EXPECT_EQ(hall->checkState(), Qt::Unchecked);
    click(search, pointOf(search, hall, 8), Qt::LeftButton);
    EXPECT_EQ(hall->checkState(), Qt::Checked);
    // Checking the device must pass on to its channels, whatever marks the clicks above left on
    // them.
    for (int c = 0; c < hall->rowCount(); ++c)
        EXPECT_EQ(hall->child(c)->checkState(), Qt::Checked) << c;
}

TEST_F(DeviceTree, TheRightButtonOverEmptySpaceAsksForTheBackgroundMenu)
{
    for (int mode : {CDeviceTree::LiveMode, CDeviceTree::DeviceRecordMode}) {
        SCOPED_TRACE(mode);
        CDeviceTreeWidget* p = panel(mode);
        CDeviceTreeView* view = viewOf(p);
        QSignalSpy back(view, &CDeviceTreeView::triggerBackContext);
        const QPoint empty(40, view->viewport()->height() - 5);
        // The point must lie below the last row. If the tree filled the viewport, the clicks would
        // hit an item and the counts below would mean nothing.
        ASSERT_FALSE(view->indexAt(empty).isValid());
        const CM::ModelType tree = mode == 0 ? CM::DeviceTree : CM::CheckDeviceTree;
        QStandardItem* item = device(tree, m_hall);
        // Over an item the release asks for nothing, and no menu opens over empty space.
        menuOf(p, item);
        // menuOf() has just right-clicked an item, which opens the item's menu and must not count
        // as a click on the background.
        EXPECT_EQ(back.size(), 0);
        click(p, empty, Qt::RightButton);
        EXPECT_EQ(back.size(), 1);
        // The view only signals that a background menu is wanted. The panel opens none by itself
        // in either mode.
        EXPECT_FALSE(m_menus.take().has_value());
        click(p, empty, Qt::LeftButton);
        EXPECT_EQ(back.size(), 1);
    }
}

TEST_F(DeviceTree, EveryMovePastTheDragDistanceReportsADrag)
{
    CDeviceTreeWidget* live = panel(CDeviceTree::LiveMode);
    CDeviceTreeView* view = viewOf(live);
    // Qt's own dragging is off, so dragStart is the signal by which a drag is noticed here.
    EXPECT_EQ(view->dragDropMode(), QAbstractItemView::NoDragDrop);
    QSignalSpy drags(view, &CDeviceTreeView::dragStart);
    const int distance = QApplication::startDragDistance();
    const QPoint from = onText(live, channel(CM::DeviceTree, m_hall, 1));
    QWidget* viewport = view->viewport();
    sendMouse(viewport, QEvent::MouseButtonPress, from);
    // One pixel short of the platform's drag distance must not count yet.
    sendMouse(viewport, QEvent::MouseMove, from + QPoint(distance - 1, 0));
    EXPECT_EQ(drags.size(), 0);
    // The distance is split over both axes, so only their sum reaches the limit. With a distance
    // of 10 the move is (5, 5), and neither part would be enough alone.
    sendMouse(viewport, QEvent::MouseMove, from + QPoint(distance / 2, distance - distance / 2));
    EXPECT_EQ(drags.size(), 1);
    sendMouse(viewport, QEvent::MouseMove, from + QPoint(distance + 6, 3));
    sendMouse(viewport, QEvent::MouseMove, from + QPoint(distance + 9, 0));
    // Each further move reports again, not just the first after the press, so whoever receives the
    // signal has to expect repeats.
    EXPECT_EQ(drags.size(), 3);
    sendMouse(viewport, QEvent::MouseButtonRelease, from + QPoint(distance + 9, 0));
    // Without the button held the pointer only moves.
    QMouseEvent hover(QEvent::MouseMove, QPointF(from + QPoint(3 * distance, 0)),
                      viewport->mapToGlobal(QPointF(from + QPoint(3 * distance, 0))), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    // The point is three drag distances from the press, far enough to count, so only the missing
    // button keeps the number at 3.
    QCoreApplication::sendEvent(viewport, &hover);
    EXPECT_EQ(drags.size(), 3);
}

TEST_F(DeviceTree, RowsThatArriveLaterAreShownExpanded)
{
    CDeviceTreeWidget* panels[] = {panel(CDeviceTree::LiveMode),
                                   panel(CDeviceTree::DeviceRecordMode)};
    // Everything is collapsed first, so a row found expanded later was expanded because it
    // arrived.
    for (CDeviceTreeWidget* p : panels)
        viewOf(p)->collapseAll();
    const int annex = addGroup("annex");
    const int store = addConnected(annex, Recorder, "store");
    const auto expanded = [&](CDeviceTreeWidget* p, QStandardItem* item) {
        // The null check turns a missing row into a plain test failure, since the lookups may find
        // nothing.
        return item && viewOf(p)->isExpanded(item->index());
    };
    for (int i : {0, 1}) {
        SCOPED_TRACE(i);
        const CM::ModelType tree = i == 0 ? CM::DeviceTree : CM::CheckDeviceTree;
        EXPECT_TRUE(expanded(panels[i], group(tree, annex)));
        EXPECT_TRUE(expanded(panels[i], device(tree, store)));
        // The old group has to stay collapsed. Expanding the whole tree on each arrival would undo
        // what the operator had closed.
        EXPECT_FALSE(expanded(panels[i], group(tree, m_yard)));
    }

    // A device moved to another group arrives there with its channels shown.
    for (CDeviceTreeWidget* p : panels)
        viewOf(p)->collapseAll();
    OVK_DeviceInfo info;
    // The stored record is read first and only its group changed, so the edit keeps the other
    // fields as they were.
    ASSERT_GT(m_gateway->getDeviceInfo(m_hall, &info), 0);
    info.GroupID = annex;
    ASSERT_GT(m_gateway->editDevice(m_hall, &info), 0);
    // The move reaches the two models separately from the edit, so both must show the new parent
    // before the rows are examined.
    ASSERT_TRUE(settle([&] {
        return device(CM::DeviceTree, m_hall)->parent() == group(CM::DeviceTree, annex) &&
               device(CM::CheckDeviceTree, m_hall)->parent() == group(CM::CheckDeviceTree, annex);
    }));
    for (int i : {0, 1}) {
        SCOPED_TRACE(i);
        const CM::ModelType tree = i == 0 ? CM::DeviceTree : CM::CheckDeviceTree;
        EXPECT_TRUE(expanded(panels[i], group(tree, annex)));
        // The device was collapsed just before the move, so its expansion comes from arriving in
        // the new group. The row count below shows that its channels moved with it.
        EXPECT_TRUE(expanded(panels[i], device(tree, m_hall)));
        EXPECT_EQ(device(tree, m_hall)->rowCount(), 4);
    }
}

} // namespace
