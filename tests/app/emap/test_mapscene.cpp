// A map's scene and its markers: the picture with its margin, one item per child element however
// often a map is loaded, cameras placed and removed in the document, labels, flashing and the
// mouse rules of edit mode.
#include "emapfixture.h"

#include <QGraphicsPixmapItem>
#include <QSignalSpy>

namespace {

// The tests build a tree of map and camera elements by hand, hand it to m_view and then look at
// the scenes made from it. Scenes and tree stay linked: placing, moving or removing a marker
// changes the elements, which the tests read back directly without any file. Elements linked into
// the tree belong to it, and removing a marker can delete them.
class MapScene : public EMapFixture
{
protected:
    void SetUp() override
    {
        EMapFixture::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function, so it has to be asked for
        // here before going on.
        if (HasFatalFailure())
            return;
        m_maps = new TiXmlElement("Maps");
        m_root.LinkEndChild(m_maps);
        m_view = std::make_unique<CEMapView>(false);
        m_view->resize(640, 480);
    }

    void TearDown() override
    {
        // The view goes before the base fixture is taken down, and before m_root, whose elements
        // its scenes refer to.
        m_view.reset();
        EMapFixture::TearDown();
    }

    // The cast is unchecked, so the id must belong to a label item. An unknown id gives null.
    CMapLabelItem* item(CMapScene* scene, const QString& id)
    {
        return static_cast<CMapLabelItem*>(scene->itemById(id));
    }

    TiXmlElement m_root{"MapInfo"};
    // Owned by m_root once linked; never deleted here.
    TiXmlElement* m_maps = nullptr;
    std::unique_ptr<CEMapView> m_view;
};

TEST_F(MapScene, ThePictureLiesUnderEverythingWithAMarginOf500)
{
    CMapScene scene(nullptr, false, false);
    ASSERT_NE(scene.setBackground(picture("hall.png")), nullptr);
    // The picture is 800 by 600 with its corner at 0:0, so 500 on each side gives 1800 by 1600
    // starting at -500.
    EXPECT_EQ(scene.sceneRect(), QRectF(-500, -500, 1800, 1600));
    // Qualified because CMapScene has its own items, which returns the markers by id and hides the
    // one of the base class. This one also counts the picture.
    const auto graphics = scene.QGraphicsScene::items();
    ASSERT_EQ(graphics.size(), 1);
    // Below 0, the default height of a graphics item, so markers lie above the picture without
    // setting anything.
    EXPECT_EQ(graphics.first()->zValue(), -1);

    CMapScene missing(nullptr, false, false);
    EXPECT_EQ(missing.setBackground(m_home.filePath("none.png")), nullptr);
    EXPECT_TRUE(missing.QGraphicsScene::items().isEmpty());
}

TEST_F(MapScene, LoadingAMapAgainAddsOnlyTheItemsOfNewChildren)
{
    TiXmlElement* hall = mapElement("1", "Hall", picture("hall.png"), m_maps);
    camera("7_1", nullptr, hall);
    // Without an id there is no key to file a marker under, so this child must be passed over.
    auto* noId = new TiXmlElement("Camera");
    hall->LinkEndChild(noId);
    mapElement("2", "Floor 2", picture("floor.png", 100, 80), hall);
    ASSERT_EQ(m_view->setMapScene(hall, false, true), 0);

    CMapScene* scene = m_view->scene("1");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->items().keys(), (QStringList{"2", "7_1"}));
    // The camera was made without a pos attribute, which reads as 0:0.
    EXPECT_EQ(scene->itemById("7_1")->pos(), QPointF(0, 0));
    EXPECT_EQ(item(scene, "2")->text(), "Map:Floor 2");
    EXPECT_NE(m_view->scene("2"), nullptr) << "the sub-map's own scene";
    EXPECT_TRUE(m_view->scene("2")->isSubMap());
    EXPECT_FALSE(scene->isSubMap());

    mapElement("3", "Floor 3", picture("floor3.png", 100, 80), hall);
    ASSERT_EQ(m_view->setMapScene(hall, false, false), 0);
    // The scene pointer from before the reload is still used here: a second load extends the
    // existing scene instead of replacing it.
    EXPECT_EQ(scene->items().keys(), (QStringList{"2", "3", "7_1"}));
    const auto graphics = scene->QGraphicsScene::items();
    EXPECT_EQ(graphics.size(), 4) << "three markers and one picture";
    for (QGraphicsWidget* marker : scene->items())
        EXPECT_GT(marker->zValue(), -1);
    // Indexing one of Qt's maps with brackets would insert an empty entry for an unknown key,
    // which a later walk over the items would trip on.
    EXPECT_EQ(scene->itemById("9_9"), nullptr);
    EXPECT_FALSE(scene->items().contains("9_9")) << "a lookup adds nothing";
}

TEST_F(MapScene, ACameraIsPlacedOnceAndWrittenInItsOrder)
{
    TiXmlElement* hall = mapElement("1", "Hall", picture("hall.png"), m_maps);
    ASSERT_EQ(m_view->setMapScene(hall, false, true), 0);
    CMapScene* scene = m_view->scene("1");
    QSignalSpy updated(scene, &CMapScene::updateItems);

    // On the heap because the tree adopts it when the camera is accepted.
    auto* element = new TiXmlElement("Camera");
    element->SetAttribute("id", "7_1");
    element->SetAttribute("type", "1");
    element->SetAttribute("direction", "0");
    ASSERT_TRUE(scene->addItemFromElement(element, -30, 45));
    // pos is added behind the attributes already there, so the order in which the caller sets them
    // is the order in the file.
    EXPECT_EQ(printed(*element),
              "<Camera id=\"7_1\" type=\"1\" direction=\"0\" pos=\"-30:45\" />\n");
    EXPECT_EQ(element->Parent(), hall);
    EXPECT_EQ(scene->itemById("7_1")->pos(), QPointF(-30, 45));
    EXPECT_EQ(updated.count(), 1);

    const QByteArray before = printed(m_root);
    // On the stack, because a refused element is not adopted and stays with its caller. The
    // unchanged printout shows that neither the tree nor the first camera's pos was touched.
    TiXmlElement again("Camera");
    again.SetAttribute("id", "7_1");
    EXPECT_FALSE(scene->addItemFromElement(&again, 5, 5));
    EXPECT_EQ(printed(m_root), before);
}

TEST_F(MapScene, RemovingAnUnknownIdStillReportsAChange)
{
    TiXmlElement* hall = mapElement("1", "Hall", picture("hall.png"), m_maps);
    camera("7_1", "10:10", hall);
    ASSERT_EQ(m_view->setMapScene(hall, false, true), 0);
    CMapScene* scene = m_view->scene("1");
    QSignalSpy changed(scene, &CMapScene::itemChanged);
    QSignalSpy updated(scene, &CMapScene::updateItems);
    QSignalSpy removed(scene, &CMapScene::itemRemove);

    // No marker has this id, yet all three signals go out, so itemRemove does not prove that
    // something was there.
    scene->removeItem(QString("4_4"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(updated.count(), 1);
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0).at(0).toString(), "4_4");
    EXPECT_NE(hall->FirstChildElement("Camera"), nullptr);

    // A direct call takes effect before it returns, both for the marker and for its element.
    scene->removeItem(QString("7_1"));
    EXPECT_EQ(scene->itemById("7_1"), nullptr);
    EXPECT_EQ(hall->FirstChildElement("Camera"), nullptr);
}

TEST_F(MapScene, RemovingASubMapsLinkTakesItsCamerasAndDropsItsScene)
{
    TiXmlElement* hall = mapElement("1", "Hall", picture("hall.png"), m_maps);
    TiXmlElement* floor = mapElement("2", "Floor", picture("floor.png", 100, 80), hall);
    camera("7_1", "10:10", floor);
    TiXmlElement* cellar = mapElement("3", "Cellar", picture("cellar.png", 50, 50), floor);
    camera("7_2", "5:5", cellar);
    m_view->setMaps(m_maps);
    ASSERT_TRUE(m_view->switchMapScene("2", QPointF()));
    // Cellar lies two levels below Hall and has a scene too, so the removal below has more than
    // one level to clear.
    ASSERT_NE(m_view->scene("3"), nullptr);

    m_view->scene("1")->removeItem(QString("2"));
    // The elements of Floor and Cellar went with the link, so floor and cellar must not be used
    // any more.
    EXPECT_EQ(hall->FirstChildElement(), nullptr);
    EXPECT_EQ(m_view->sceneIds(), QList<QString>{"1"});
    EXPECT_EQ(m_view->shownScene(), nullptr) << "the shown sub-map went with its link";
    // Alarms of the cameras that left find nothing and touch nothing freed.
    EXPECT_EQ(m_view->on_emapAlarm("7_1", 2, 1), -1);
    // With 0 as the last argument an unknown camera gives 0, where the call above gives -1.
    EXPECT_EQ(m_view->on_emapAlarm("7_2", 2, 0), 0);
}

TEST_F(MapScene, LabelsShowTheDeviceTheChannelAndTheSubMap)
{
    const int lobby = m_gateway->addDevice(0, 0, "127.0.0.1", 9, QString(), "admin", "pw", "Lobby",
                                           OVK_VENDOR_NATIVE);
    ASSERT_GT(lobby, 0);
    TiXmlElement* hall = mapElement("1", "Hall", picture("hall.png"), m_maps);
    // The part after the underscore is the channel counted from 0, so _3 is shown as Channel4.
    const QByteArray lobbyKey = QByteArray::number(lobby) + "_3";
    camera(lobbyKey.constData(), "0:0", hall);
    // No device has this id, so the label keeps an empty device name before the colon and still
    // shows the channel.
    camera("999_0", "0:0", hall);
    auto* alarmDevice = new TiXmlElement("AlarmDev");
    alarmDevice->SetAttribute("id", "a1");
    hall->LinkEndChild(alarmDevice);
    auto* unnamed = new TiXmlElement("Map");
    unnamed->SetAttribute("id", "5");
    hall->LinkEndChild(unnamed);
    ASSERT_EQ(m_view->setMapScene(hall, false, true), 0);
    CMapScene* scene = m_view->scene("1");

    EXPECT_EQ(item(scene, QString::fromLatin1(lobbyKey))->text(), "Lobby:Channel4");
    EXPECT_EQ(item(scene, "999_0")->text(), ":Channel1");
    // An element that is neither a camera nor a map gets a fixed text instead of one made from its
    // attributes.
    EXPECT_EQ(item(scene, "a1")->text(), "new item");
    EXPECT_EQ(item(scene, "5")->text(), "Map:");
}

TEST_F(MapScene, AMarkerFlashesGreenAndRedUntilItStops)
{
    TiXmlElement* hall = mapElement("1", "Hall", picture("hall.png"), m_maps);
    camera("7_1", "10:10", hall);
    ASSERT_EQ(m_view->setMapScene(hall, false, true), 0);
    CMapLabelItem* marker = item(m_view->scene("1"), "7_1");

    // Stopping a marker that never flashed must be harmless and leave it white.
    marker->stop();
    EXPECT_EQ(marker->color(), Qt::white);
    EXPECT_FALSE(marker->isFlashing());

    marker->start();
    // The second start must not add a second timer, since the single stop below could leave that
    // one running.
    marker->start();
    EXPECT_EQ(marker->color(), Qt::white) << "the first change comes with the first tick";
    // Waiting for green, red and green again proves the alternation; a marker that changed colour
    // just once would fail at the third wait.
    ASSERT_TRUE(settle([&] { return marker->color() == Qt::green; }, 10000));
    ASSERT_TRUE(settle([&] { return marker->color() == Qt::red; }, 10000));
    ASSERT_TRUE(settle([&] { return marker->color() == Qt::green; }, 10000));
    marker->stop();
    EXPECT_EQ(marker->color(), Qt::white);
    EXPECT_FALSE(marker->isFlashing());
    // Gives a timer left behind time to tick, which would colour the marker again.
    QTest::qWait(900);
    EXPECT_EQ(marker->color(), Qt::white) << "no timer left after two starts and one stop";
}

TEST_F(MapScene, TheHitAreaIsTheEllipseInTheBoundingRectangle)
{
    TiXmlElement* hall = mapElement("1", "Hall", picture("hall.png"), m_maps);
    camera("7_1", "10:10", hall);
    ASSERT_EQ(m_view->setMapScene(hall, false, true), 0);
    CMapLabelItem* marker = item(m_view->scene("1"), "7_1");
    // The label's width depends on the font in use, so the expected rectangles are worked out from
    // it instead of being fixed numbers.
    const int width = QFontMetrics(marker->font()).horizontalAdvance(marker->text());
    EXPECT_EQ(marker->boundingRect(), QRectF(-10, -21, width + 40, 26));
    EXPECT_TRUE(marker->shape().contains(marker->boundingRect().center()));
    // One unit inside the rectangle's corner, yet outside the ellipse, so a press there does not
    // hit the marker.
    EXPECT_FALSE(marker->shape().contains(QPointF(-9, -20)));
    // Empty outside edit mode, so there is no close button to hit.
    EXPECT_EQ(marker->closeRect(), QRect(0, 0, 0, 0));
    marker->setEditable(true);
    // The button spans width + 10 to width + 26 and -20 to -4, which lies within the bounding
    // rectangle ending at width + 30 and 5.
    EXPECT_EQ(marker->closeRect(), QRect(width + 10, -20, 16, 16));
}

TEST_F(MapScene, OutsideEditModeAPressOnlyClicks)
{
    TiXmlElement* hall = mapElement("1", "Hall", picture("hall.png"), m_maps);
    TiXmlElement* element = camera("7_1", "10:10", hall);
    ASSERT_EQ(m_view->setMapScene(hall, false, true), 0);
    CMapLabelItem* marker = item(m_view->scene("1"), "7_1");
    // Clicked exists with and without the id, so the overload has to be named.
    QSignalSpy clicked(marker, qOverload<QString>(&CMapLabelItem::Clicked));
    QSignalSpy moved(marker, &CMapLabelItem::itemMoved);
    QSignalSpy removed(marker, &CMapLabelItem::itemRmoved);

    sendMouse(marker, QEvent::GraphicsSceneMousePress, Qt::LeftButton, QPointF(0, -10));
    // The button is held during this move, which in edit mode would drag the marker.
    sendMouse(marker, QEvent::GraphicsSceneMouseMove, Qt::LeftButton, QPointF(40, 30));
    sendMouse(marker, QEvent::GraphicsSceneMouseRelease, Qt::LeftButton, QPointF(40, 30));
    // The whole press, move and release counts as one click, and neither the marker nor its pos
    // attribute follows the pointer.
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toString(), "7_1");
    EXPECT_EQ(moved.count(), 0);
    EXPECT_EQ(removed.count(), 0);
    EXPECT_EQ(marker->pos(), QPointF(10, 10));
    EXPECT_STREQ(element->Attribute("pos"), "10:10");
}

TEST_F(MapScene, InEditModeAReleaseWritesTheRoundedPlace)
{
    TiXmlElement* hall = mapElement("1", "Hall", picture("hall.png"), m_maps);
    TiXmlElement* element = camera("7_1", "10:10", hall);
    ASSERT_EQ(m_view->setMapScene(hall, false, true), 0);
    CMapScene* scene = m_view->scene("1");
    // Set on the scene, which passes the mode on to its markers.
    scene->setEditMode(true);
    CMapLabelItem* marker = item(scene, "7_1");
    QSignalSpy moved(marker, &CMapLabelItem::itemMoved);
    QSignalSpy changed(scene, &CMapScene::itemChanged);

    // Pressed and released in place: the same pos again.
    sendMouse(marker, QEvent::GraphicsSceneMousePress, Qt::LeftButton, QPointF(0, -10));
    sendMouse(marker, QEvent::GraphicsSceneMouseRelease, Qt::LeftButton, QPointF(0, -10));
    EXPECT_STREQ(element->Attribute("pos"), "10:10");
    // A release in edit mode reports a move even when the place is the same, so a listener cannot
    // take the signal as proof of a change.
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(changed.count(), 1);

    // moveTo changes only the marker; the attribute is written at the release, where -12.6 becomes
    // -13 and 40.4 becomes 40.
    marker->moveTo(QPointF(-12.6, 40.4));
    sendMouse(marker, QEvent::GraphicsSceneMouseRelease, Qt::LeftButton, QPointF(0, -10));
    EXPECT_STREQ(element->Attribute("pos"), "-13:40");
    EXPECT_EQ(printed(*element),
              "<Camera id=\"7_1\" type=\"1\" direction=\"0\" pos=\"-13:40\" />\n");

    sendMouse(marker, QEvent::GraphicsSceneMousePress, Qt::LeftButton, QPointF(0, -10));
    // The pressed point in scene units, from which the drag distance is measured.
    const QPointF start = marker->mapToScene(QPointF(0, -10));
    QGraphicsSceneMouseEvent move(QEvent::GraphicsSceneMouseMove);
    move.setButtons(Qt::LeftButton);
    move.setScenePos(start + QPointF(100, 50));
    // Goes straight to the marker, so the test does not depend on the scene choosing which item
    // gets the move.
    scene->sendEvent(marker, &move);
    // The drag of 100 and 50 starts from the rounded place: -13 + 100 is 87 and 40 + 50 is 90.
    EXPECT_EQ(marker->pos(), QPointF(87, 90));
}

TEST_F(MapScene, TheCloseButtonRemovesTheItemOnceItsPressIsOver)
{
    TiXmlElement* hall = mapElement("1", "Hall", picture("hall.png"), m_maps);
    camera("7_1", "10:10", hall);
    ASSERT_EQ(m_view->setMapScene(hall, false, true), 0);
    CMapScene* scene = m_view->scene("1");
    scene->setEditMode(true);
    CMapLabelItem* marker = item(scene, "7_1");
    // The overload without an argument: a press on the close button must not count as a click on
    // the marker.
    QSignalSpy clicked(marker, qOverload<>(&CMapLabelItem::Clicked));
    // Listens on the view, so the removal has to be passed on from the scene.
    QSignalSpy removed(m_view.get(), &CEMapView::itemRemove);

    sendMouse(marker, QEvent::GraphicsSceneMousePress, Qt::LeftButton,
              marker->closeRect().center());
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(scene->itemById("7_1"), marker) << "still there while its press is handled";
    // The removal waits for the event loop, because deleting the marker inside its own press
    // handler would leave that handler running on a freed object.
    ASSERT_TRUE(settle([&] { return scene->itemById("7_1") == nullptr; }, 10000));
    EXPECT_EQ(hall->FirstChildElement("Camera"), nullptr);
    ASSERT_TRUE(settle([&] { return !removed.isEmpty(); }, 10000));
    EXPECT_EQ(removed.at(0).at(0).toString(), "7_1");
}

TEST_F(MapScene, ZoomingKeepsAMarkersSizeOnScreen)
{
    TiXmlElement* hall = mapElement("1", "Hall", picture("hall.png"), m_maps);
    camera("7_1", "100:100", hall);
    ASSERT_EQ(m_view->setMapScene(hall, false, true), 0);
    CMapLabelItem* marker = item(m_view->scene("1"), "7_1");
    // Maps the marker's rectangle to viewport pixels through deviceTransform, which takes into
    // account an item that ignores the view's scaling.
    const auto onScreen = [&] {
        return marker->deviceTransform(m_view->viewportTransform())
            .mapRect(marker->boundingRect())
            .size();
    };
    const QSizeF before = onScreen();
    // Taken before the zoom: the size has to stay while the anchor moves, so a view that did not
    // zoom at all would fail the last check.
    const QPoint anchorBefore = m_view->mapFromScene(marker->pos());
    m_view->on_zoomChanged(60);
    EXPECT_EQ(onScreen(), before);
    EXPECT_NE(m_view->mapFromScene(marker->pos()), anchorBefore) << "its place follows the map";
}

} // namespace
