// The device tree panel: its parts by mode, the checked channels it answers with, the channel
// of the active window made current, and the list of view projects with its "Remove".
#include "cmylistview.h"
#include "treefixture.h"

#include <QSignalBlocker>
#include <QToolButton>

namespace {

// The tests open one panel per mode on models that all panels share, so a mark set in one panel is
// seen by the others. Signals are compared as text through SignalLog, and stored views are checked
// in both the model and the gateway.
class DeviceTreePanel : public DeviceTreeFixture
{
protected:
    // The title buttons share one object name and differ only in their text. The result is null if
    // no button has that text.
    static QToolButton* titleButton(CDeviceTreeWidget* p, const char* text)
    {
        for (auto* button : p->findChildren<QToolButton*>("DeviceTreeTitleButton"))
            if (button->text() == QLatin1String(text))
                return button;
        return nullptr;
    }

    static void uncheckAll()
    {
        QStandardItemModel* model = CModelManager::instance()->model(CM::CheckDeviceTree);
        // Starts at the top rows and goes down through each branch, so groups, devices and
        // channels all lose their marks.
        for (int row = 0; row < model->rowCount(); ++row)
            CModelManager::setCheckStateRecursive(model->item(row), false);
    }
};

TEST_F(DeviceTreePanel, EachModeShowsItsTreeAndParts)
{
    struct Row
    {
        int mode;
        CM::ModelType tree;
        bool titles;
    };
    // The last column tells whether the two title buttons are visible, which holds only for the
    // live view and the tour editor.
    const Row rows[] = {{0, CM::DeviceTree, true},
                        {1, CM::CheckDeviceTree, false},
                        {2, CM::CheckDeviceTree, false},
                        {6, CM::DeviceTree, true},
                        {7, CM::DeviceTree, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode);
        CDeviceTreeWidget* p = panel(row.mode);
        EXPECT_EQ(viewOf(p)->model(), model(row.tree));
        // The view list has its model in every mode, even where no visible button leads to it.
        EXPECT_EQ(p->viewList()->model(), model(CM::ViewProjects));
        QToolButton* devices = titleButton(p, "Devices");
        QToolButton* views = titleButton(p, "View");
        // The buttons exist in all modes and are merely hidden in some, so a missing one is an
        // error and not a matter of mode.
        ASSERT_NE(devices, nullptr);
        ASSERT_NE(views, nullptr);
        EXPECT_EQ(devices->isVisible(), row.titles);
        EXPECT_EQ(views->isVisible(), row.titles);
        EXPECT_TRUE(p->tree()->isVisible());
        EXPECT_FALSE(p->viewList()->isVisible());
        if (!row.titles)
            continue;
        // The tree and the list take turns in the same panel, so showing one must hide the other
        // in both directions.
        views->click();
        EXPECT_FALSE(p->tree()->isVisible());
        EXPECT_TRUE(p->viewList()->isVisible());
        devices->click();
        EXPECT_TRUE(p->tree()->isVisible());
        EXPECT_FALSE(p->viewList()->isVisible());
    }
}

TEST_F(DeviceTreePanel, CheckedChannelsAreAnsweredInTreeOrderWhateverTheMode)
{
    const int yard = addGroup("yard");
    // The camera is added before the recorder, so tree order puts it first in the answers below.
    const int gate = addConnected(yard, Camera, "gate");
    const int hall = addConnected(yard, Recorder, "hall");
    const CM::ModelType t = CM::CheckDeviceTree;
    // Mode 1 comes first in the list because the clicks are later made in panels.front(), which
    // must show the tree with check boxes.
    std::vector<CDeviceTreeWidget*> panels;
    for (int mode : {1, 0, 2, 6, 7})
        panels.push_back(panel(mode));
    // Checked as the operator does, in the search's tree.
    CDeviceTreeWidget* search = panels.front();
    for (QStandardItem* item : {device(t, gate), channel(t, hall, 1), channel(t, hall, 3)})
        click(search, pointOf(search, item, 6), Qt::LeftButton);
    ASSERT_EQ(device(t, gate)->checkState(), Qt::Checked);
    ASSERT_EQ(channel(t, hall, 3)->checkState(), Qt::Checked);
    // Two of four checked channels leave the recorder itself unchecked. The answer therefore
    // cannot skip the children of an unchecked device.
    ASSERT_EQ(device(t, hall)->checkState(), Qt::Unchecked);

    // Builds the expected log, one channelSelected for each pair and a single closing notice. The
    // pair (5, 1) becomes "channelSelected(5,1)".
    const auto answers = [&](const QList<std::pair<int, int>>& channels) {
        QStringList expected;
        for (const auto& [d, c] : channels)
            expected << QStringLiteral("channelSelected(%1,%2)").arg(d).arg(c);
        return expected << QStringLiteral("noticeHasSelectedChannels(true)");
    };
    // The live view, the tour editor and mode 7 show the other tree, yet they too answer from the
    // marks in the check tree.
    for (CDeviceTreeWidget* p : panels) {
        SignalLog log(p);
        p->onGetSelectedChannels();
        EXPECT_EQ(log.take(), answers({{gate, 0}, {hall, 1}, {hall, 3}}));
    }

    // A checked recorder stands for all its channels, whatever their own marks.
    uncheckAll();
    device(t, hall)->setCheckState(Qt::Checked);
    {
        const QSignalBlocker quiet(model(t));
        // Blocking the model's signals keeps the recorder checked although one channel is not, a
        // state that ordinary clicks would not be sure to produce. Channel 2 must still be in the
        // answer.
        channel(t, hall, 2)->setCheckState(Qt::Unchecked);
    }
    for (CDeviceTreeWidget* p : panels) {
        SignalLog log(p);
        p->onGetSelectedChannels();
        EXPECT_EQ(log.take(), answers({{hall, 0}, {hall, 1}, {hall, 2}, {hall, 3}}));
    }
    EXPECT_TRUE(tips().isEmpty());

    // Nothing checked: a tip and no answer.
    uncheckAll();
    for (CDeviceTreeWidget* p : panels) {
        SignalLog log(p);
        p->onGetSelectedChannels();
        EXPECT_EQ(log.take(), QStringList());
    }
    // Each panel shows its own tip, so five panels give five equal texts. Tips arrive with a
    // delay, hence the wait.
    EXPECT_TRUE(settle([&] {
        return tips() == QStringList(qsizetype(panels.size()), "Select Some Channels Please!");
    })) << tips().join(" | ").toStdString();
}

TEST_F(DeviceTreePanel, TheActiveWindowsChannelBecomesCurrent)
{
    const int yard = addGroup("yard");
    const int hall = addConnected(yard, Recorder, "hall");
    const int gate = addConnected(yard, Camera, "gate");
    CDeviceTreeWidget* live = panel(CDeviceTree::LiveMode);
    CDeviceTreeView* view = viewOf(live);
    live->onSelectDeviceChannel(hall, 2);
    const QModelIndex third = channel(CM::DeviceTree, hall, 2)->index();
    EXPECT_EQ(view->currentIndex(), third);
    EXPECT_TRUE(view->selectionModel()->isSelected(third));
    // A camera has no channel rows, so its channel 0 leads to the device's own row.
    live->onSelectDeviceChannel(gate, 0);
    EXPECT_EQ(view->currentIndex(), device(CM::DeviceTree, gate)->index());
    // A channel the tree does not hold changes nothing.
    live->onSelectDeviceChannel(hall, 9);
    // The sum is larger than either device id, so it can match neither of them.
    live->onSelectDeviceChannel(hall + gate + 100, 0);
    EXPECT_EQ(view->currentIndex(), device(CM::DeviceTree, gate)->index());
    // The searches show the other tree, which holds no such item.
    CDeviceTreeWidget* search = panel(CDeviceTree::DeviceRecordMode);
    const QModelIndex before = viewOf(search)->currentIndex();
    // The device and channel exist in the check tree too, but the current row there must stay as
    // it was.
    search->onSelectDeviceChannel(hall, 2);
    EXPECT_EQ(viewOf(search)->currentIndex(), before);
}

TEST_F(DeviceTreePanel, TheViewListPlaysAndRemovesViews)
{
    const int yard = addGroup("yard");
    const int hall = addConnected(yard, Recorder, "hall");
    play(hall, 0, 0, 0);
    const int north = m_gateway->createViewProject("north", 0, 4);
    const int south = m_gateway->createViewProject("south", 0, 4);
    ASSERT_GT(north, 0);
    ASSERT_GT(south, 0);
    QStandardItemModel* views = model(CM::ViewProjects);
    ASSERT_EQ(views->rowCount(), 2);

    CDeviceTreeWidget* live = panel(CDeviceTree::LiveMode);
    SignalLog log(live);
    // The list has to be visible before rows are located and clicked in it.
    titleButton(live, "View")->click();
    CMyListView* list = live->viewList();
    ASSERT_TRUE(list->isVisible());
    QWidget* viewport = list->viewport();
    const auto rowPoint = [&](int row) { return list->visualRect(views->index(row, 0)).center(); };
    // A real double click consists of press, release, double-click and release. All four are sent,
    // and only one report may result.
    sendMouse(viewport, QEvent::MouseButtonPress, rowPoint(1));
    sendMouse(viewport, QEvent::MouseButtonRelease, rowPoint(1));
    sendMouse(viewport, QEvent::MouseButtonDblClick, rowPoint(1));
    sendMouse(viewport, QEvent::MouseButtonRelease, rowPoint(1));
    EXPECT_EQ(log.take(), QStringList{QStringLiteral("doubleClickedView(%1)").arg(south)});
    // Only the remove command acts on the stored view.
    live->onViewCommand(1);
    // The "Remove" entry carries the command 0, so the 1 sent above must leave both views in
    // place.
    EXPECT_EQ(views->rowCount(), 2);

    const auto rightClick = [&](const QPoint& at, const char* choose) {
        // The choice is set before the click, because the menu opens and is answered while the
        // click is being handled.
        m_menus.choose(QString::fromLatin1(choose));
        sendMouse(viewport, QEvent::MouseButtonPress, at, Qt::RightButton);
        sendMouse(viewport, QEvent::MouseButtonRelease, at, Qt::RightButton);
        return m_menus.take();
    };
    const auto menu = rightClick(rowPoint(1), "Remove");
    ASSERT_TRUE(menu.has_value());
    EXPECT_EQ(*menu, QList<MenuEntry>{entry("Remove", 0)});
    ASSERT_EQ(views->rowCount(), 1);
    EXPECT_EQ(views->item(0)->text(), "north");
    // The view must be gone from the gateway's store as well as from the list, and its neighbour
    // must remain. A result above 0 means that the project was found.
    OVK_ViewProjectInfo project;
    EXPECT_LE(m_gateway->getViewProject(south, &project), 0);
    EXPECT_GT(m_gateway->getViewProject(north, &project), 0);

    // The empty part of the list offers nothing, though a view is still current.
    list->setCurrentIndex(views->index(0, 0));
    // With row 0 current, a menu that went by the current row instead of the clicked place would
    // remove "north" here.
    const QPoint empty(20, viewport->height() - 5);
    ASSERT_FALSE(list->indexAt(empty).isValid());
    EXPECT_FALSE(rightClick(empty, "Remove").has_value());
    EXPECT_EQ(views->rowCount(), 1);
    // Removing a view is done by the panel itself, so neither right click leaves a signal in the
    // log.
    EXPECT_EQ(log.take(), QStringList());
}

} // namespace
