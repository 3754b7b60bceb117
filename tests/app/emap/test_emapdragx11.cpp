// Channels dragged from the page's channel tree onto its maps on a private X server, the pointer
// driven through XTest as an operator's mouse would: each drag places the row it starts on,
// whichever row was clicked before, and a channel is refused only while it stands on a map.
#include "cdevicetreeview.h"
#include "cemapwidget.h"
#include "emapfixture.h"
#include "xpointer.h"

#include <QDrag>
#include <QGraphicsScene>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTabWidget>

namespace {

using CM = CModelManager;

class EMapDragOnX : public EMapFixture
{
protected:
    void SetUp() override
    {
        if (!x())
            GTEST_SKIP() << "no X server";
        EMapFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The stored groups, the default one among them, as the main window loads them.
        m_gateway->loadDeviceList();
        DevSimDevice recorder;
        recorder.deviceType = 0;
        recorder.analogChannels = 16;
        m_device = startDevice(recorder);
        ASSERT_TRUE(settle([&] {
            QStandardItem* item = m_manager->deviceItem(CM::DeviceTree, m_device);
            return item && item->rowCount() == 16;
        }));

        m_page = std::make_unique<CEMapWidget>();
        m_page->setGeometry(0, 0, 1000, 700);
        m_page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_page.get()));
        m_page->findChild<QTabWidget*>("tabWidget")->setCurrentWidget(m_page->channelTree());
    }

    void TearDown() override
    {
        m_page.reset();
        EMapFixture::TearDown();
    }

    QString key(int channel) const { return QString("%1_%2").arg(m_device).arg(channel); }

    // The global point on the text of a channel's row in the channel tree.
    QPoint rowPoint(int channel) const
    {
        CDeviceTreeView* tree = m_page->channelTree();
        const QModelIndex index =
            m_manager->channelItem(CM::DeviceTree, m_device, channel, CM::ChannelItem)->index();
        tree->scrollTo(index);
        const QRect rect = tree->visualRect(index);
        return tree->viewport()->mapToGlobal(QPoint(rect.left() + 20, rect.center().y()));
    }

    QPoint mapPoint(QPointF scenePos) const
    {
        CEMapView* view = m_page->mapView();
        return view->viewport()->mapToGlobal(view->mapFromScene(scenePos));
    }

    bool dragging() const { return m_page->findChild<QDrag*>() != nullptr; }

    bool clickRow(int channel)
    {
        const QPoint at = rowPoint(channel);
        return runPointerSteps({[=] {
                                    pointerTo(at);
                                    return true;
                                },
                                [] {
                                    button(true);
                                    return true;
                                },
                                [] {
                                    button(false);
                                    return true;
                                }},
                               [] { return true; });
    }

    // Presses on the channel's row and lets go over the map at the scene point.
    bool dragRow(int channel, QPointF scenePos)
    {
        const QPoint from = rowPoint(channel);
        const QPoint to = mapPoint(scenePos);
        return xtestDrag(from, to, [this] { return dragging(); });
    }

    // The ids of the scenes whose items hold the channel's key.
    QStringList mapsHolding(int channel) const
    {
        QStringList maps;
        CEMapView* view = m_page->mapView();
        for (const QString& id : view->sceneIds())
            if (view->scene(id)->itemById(key(channel)))
                maps << id;
        return maps;
    }

    int m_device = 0;
    std::unique_ptr<CEMapWidget> m_page;
};

TEST_F(EMapDragOnX, EachDragPlacesTheRowItStartsOn)
{
    m_page->onMapAdded(picture("hall.png"), "Hall");
    CEMapView* view = m_page->mapView();
    view->setEditMode(true);

    ASSERT_TRUE(clickRow(0));
    ASSERT_TRUE(dragRow(0, QPointF(100, 100)));
    EXPECT_EQ(mapsHolding(0), QStringList{"1"});

    // Rows never clicked: each drag carries its own row.
    ASSERT_TRUE(dragRow(2, QPointF(200, 100)));
    ASSERT_TRUE(dragRow(5, QPointF(300, 100)));
    EXPECT_EQ(mapsHolding(2), QStringList{"1"});
    EXPECT_EQ(mapsHolding(5), QStringList{"1"});

    // Clicked one row, dragged another.
    ASSERT_TRUE(clickRow(9));
    ASSERT_TRUE(dragRow(7, QPointF(400, 100)));
    EXPECT_EQ(mapsHolding(7), QStringList{"1"});
    EXPECT_TRUE(mapsHolding(9).isEmpty());
    EXPECT_FALSE(tips().contains("Channel has been placed!"));
    EXPECT_EQ(view->shownScene()->items().size(), 4);
}

// A channel is refused only while it stands on some map: on its own map, on a sub-map, and
// welcome again once the map holding it is gone.
TEST_F(EMapDragOnX, AChannelIsRefusedOnlyWhileItStandsOnAMap)
{
    m_page->onMapAdded(picture("hall.png"), "Hall");
    m_page->onMapAdded(picture("yard.png"), "Yard");
    m_page->onMapAdded("1", picture("floor.png", 400, 300), "Floor", QPoint(20, 20));
    CEMapView* view = m_page->mapView();
    const auto open = [&](const QString& id) {
        QStandardItemModel* tree = m_manager->model(CM::EMapTree);
        const QModelIndexList rows = tree->match(tree->index(0, 0), CEMapWidget::MapIdRole, id, 1,
                                                 Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(rows.size(), 1);
        m_page->onViewItemLClicked(rows.first());
        ASSERT_EQ(view->shownScene()->mapId, id);
        view->setEditMode(true);
    };

    open("1");
    ASSERT_TRUE(clickRow(0));
    ASSERT_TRUE(dragRow(0, QPointF(100, 100)));
    open("3");
    ASSERT_TRUE(dragRow(1, QPointF(100, 100)));
    EXPECT_EQ(mapsHolding(1), QStringList{"3"});
    EXPECT_FALSE(tips().contains("Channel has been placed!"));

    ASSERT_TRUE(dragRow(0, QPointF(200, 100)));
    ASSERT_TRUE(settle([&] { return tips().contains("Channel has been placed!"); }, 10000));
    EXPECT_EQ(mapsHolding(0), QStringList{"1"});

    // Hall goes, with Floor and both cameras: both channels may stand on Yard.
    open("1");
    m_page->onRemove();
    open("2");
    m_tips.clear();
    ASSERT_TRUE(dragRow(1, QPointF(100, 100)));
    ASSERT_TRUE(dragRow(0, QPointF(200, 100)));
    EXPECT_EQ(mapsHolding(0), QStringList{"2"});
    EXPECT_EQ(mapsHolding(1), QStringList{"2"});
    EXPECT_FALSE(tips().contains("Channel has been placed!"));
    EXPECT_EQ(readAll(m_home.filePath("data/users/admin/map.xml")).count("<Camera "), 2);
}

// A double click on a camera's label, as a hand gives it, moves nothing: the label is drawn where
// it was with the pointer over it, its place stays, and the map file stays byte for byte; in edit
// mode too, where a double click without a drag is no move.
TEST_F(EMapDragOnX, ADoubleClickOnALabelMovesNothing)
{
    m_page->onMapAdded(picture("hall.png"), "Hall");
    CEMapView* view = m_page->mapView();
    view->setEditMode(true);
    ASSERT_TRUE(dragRow(3, QPointF(150, 120)));
    auto* marker = static_cast<CMapLabelItem*>(view->shownScene()->itemById(key(3)));
    ASSERT_NE(marker, nullptr);
    const QString file = m_home.filePath("data/users/admin/map.xml");
    for (const bool edit : {false, true}) {
        SCOPED_TRACE(edit ? "in edit mode" : "outside edit mode");
        view->setEditMode(edit);
        m_page->onMapChanged();
        const QByteArray saved = readAll(file);
        ASSERT_TRUE(saved.contains("<Camera "));
        const QPointF place = marker->pos();
        const QPoint anchor = view->mapFromScene(marker->scenePos());
        const QRect drawn =
            marker->boundingRect().toAlignedRect().adjusted(-4, -4, 4, 4).translated(anchor);
        const QPoint on = view->viewport()->mapToGlobal(anchor + marker->labelRect().center());
        // The label as the pointer resting on it shows it.
        ASSERT_TRUE(runPointerSteps({[=] {
                                        pointerTo(on);
                                        return true;
                                    }},
                                    [&] { return marker->isUnderMouse(); }));
        QTest::qWait(100);
        const auto seen = [&] {
            return view->screen()
                ->grabWindow(view->viewport()->winId(), drawn.x(), drawn.y(), drawn.width(),
                             drawn.height())
                .toImage();
        };
        const QImage before = seen();

        QSignalSpy doubles(view, &CEMapView::itemDoubleClicked);
        ASSERT_TRUE(runPointerSteps(clickSteps(on, 1, 2), [&] { return doubles.count() == 1; }));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !marker->scene()->mouseGrabberItem(); }, 5000));
        QTest::qWait(100);
        EXPECT_EQ(marker->pos(), place);
        m_page->onMapChanged();
        EXPECT_EQ(readAll(file), saved);
        const QImage after = seen();
        EXPECT_EQ(after, before) << "the label is drawn elsewhere after the double click";
    }
}

} // namespace
