// The map view and its overview: zoom steps from the slider, the buttons and the wheel, panning,
// the overview's ratios and frame, channels dropped in edit mode, and the alarm focus that
// brings a camera's map forward only while the shown map has no alarm of its own.
#include "emapfixture.h"
#include "picturebuttons.h"

#include <QSignalSpy>
#include <QSlider>
#include <QToolButton>
#include <QWheelEvent>
#include <cmath>
#include <functional>

namespace {

// Drives a shown CEMapView through its buttons, slider, wheel and mouse, then checks the zoom,
// centre, scenes, overview and XML tree that result. A test with maps hangs elements under m_maps,
// hands them to the view with setMaps or setMapScene, acts, and reads the state back. The tree is
// shared: a dropped channel is written into the test's own elements. In the on_emapAlarm calls the
// second argument is the kind of alarm, and the third is 1 for a start and 0 for a stop.
class MapView : public EMapFixture
{
protected:
    void SetUp() override
    {
        EMapFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be asked
        // for here before the view is built.
        if (HasFatalFailure())
            return;
        m_maps = new TiXmlElement("Maps");
        m_root.LinkEndChild(m_maps);
        m_view = std::make_unique<CEMapView>(false);
        m_view->resize(640, 480);
        m_view->show();
    }

    void TearDown() override
    {
        // The view goes before the fixture is torn down and while m_root still holds the elements
        // the view was given.
        m_view.reset();
        EMapFixture::TearDown();
    }

    QSlider* slider() const { return m_view->panel()->findChild<QSlider*>("slider"); }

    // Sends one wheel turn straight to the viewport; sendEvent returns after the event is handled,
    // so the zoom can be read at once. A delta of 120 is one notch.
    void wheel(int delta)
    {
        const QPointF at(100, 100);
        QWheelEvent event(at, m_view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(m_view->viewport(), &event);
    }

    // Three maps with a camera each; the first one shown.
    void threeMaps()
    {
        // Gives maps 1, 2 and 3 the cameras 7_1, 7_2 and 7_3, all at 300:200. The elements must be
        // complete before setMaps is called.
        for (const char* id : {"1", "2", "3"}) {
            TiXmlElement* map = mapElement(id, id, picture(QString("map%1.png").arg(id)), m_maps);
            camera(QByteArray("7_").append(id).constData(), "300:200", map);
        }
        m_view->setMaps(m_maps);
        // A failed ASSERT here leaves only this helper; the calling test runs on with the failure
        // recorded.
        ASSERT_TRUE(m_view->switchMapScene("1", QPointF()));
    }

    CMapLabelItem* marker(const char* map, const char* id)
    {
        // Neither the scene nor the item type is checked, so the map must have a scene and the id
        // must be that of a camera's marker.
        return static_cast<CMapLabelItem*>(m_view->scene(map)->itemById(id));
    }

    // Owns the whole tree; m_maps only points into it. It is declared before m_view and so
    // outlives it.
    TiXmlDocument m_root;
    TiXmlElement* m_maps = nullptr;
    std::unique_ptr<CEMapView> m_view;
};

TEST_F(MapView, ZoomStepsFromTheButtonsAndTheWheel)
{
    TiXmlElement* hall = mapElement("1", "Hall", picture("hall.png"), m_maps);
    ASSERT_EQ(m_view->setMapScene(hall, false, true), 0);
    EXPECT_EQ(slider()->value(), 50);

    struct Step
    {
        int delta;
        int expected;
    };
    // Away from the user is smaller; half a notch counts only away from the user.
    const Step steps[] = {{120, 49}, {-120, 50}, {60, 49}, {-60, 49}, {-240, 51}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.delta);
        wheel(step.delta);
        EXPECT_EQ(m_view->zoom(), step.expected);
        EXPECT_EQ(slider()->value(), step.expected);
        // Zoom 50 is scale 1 and each step is a factor of 1.125, so 51 gives 1.125 and 49 about
        // 0.889.
        EXPECT_NEAR(m_view->transform().m11(), std::pow(1.125, step.expected - 50), 1e-9);
    }

    // The zoom is held between 1 and 100, and a press at either end changes nothing. The last
    // press, from 1 to 2, shows that the ignored one left no step behind to be made up.
    slider()->setValue(100);
    m_view->on_zoomLarger();
    EXPECT_EQ(m_view->zoom(), 100);
    slider()->setValue(1);
    m_view->on_zoomSmaller();
    EXPECT_EQ(m_view->zoom(), 1);
    m_view->on_zoomLarger();
    EXPECT_EQ(m_view->zoom(), 2);
}

// The pad's arrows and zoom buttons and the overview's toggle are pictures that say what they
// are.
TEST_F(MapView, ThePadAndOverviewButtonsSayWhatTheyAre)
{
    EXPECT_EQ(m_view->panel()->findChild<QToolButton*>("larger")->toolTip(), "Zoom In");
    // The list names the buttons at fault, so it is joined into the failure message.
    const QStringList mute = mutePictureButtons(m_view.get());
    EXPECT_TRUE(mute.isEmpty()) << qPrintable(mute.join('\n'));
}

TEST_F(MapView, WithoutAMapTheSliderMovesButTheZoomStays)
{
    slider()->setValue(60);
    // No map was set, so the zoom keeps its starting value of 50, which goes with the identity
    // transform.
    EXPECT_EQ(m_view->zoom(), 50);
    EXPECT_TRUE(m_view->transform().isIdentity());
}

TEST_F(MapView, ThePanButtonsMoveTheStoredCentreBy50)
{
    TiXmlElement* hall = mapElement("1", "Hall", picture("hall.png"), m_maps);
    ASSERT_EQ(m_view->setMapScene(hall, false, true), 0);
    ASSERT_EQ(m_view->center(), QPoint(400, 300));
    struct Pan
    {
        const char* button;
        QPoint expected;
    };
    // Each row starts from the centre the row before left, so the order matters: up takes y from
    // 300 to 250, and down brings it back before right takes x from 400 to 350.
    const Pan pans[] = {
        {"up", {400, 250}}, {"down", {400, 300}}, {"right", {350, 300}}, {"left", {400, 300}}};
    for (const Pan& pan : pans) {
        SCOPED_TRACE(pan.button);
        m_view->panel()->findChild<QToolButton*>(pan.button)->click();
        EXPECT_EQ(m_view->center(), pan.expected);
    }
}

// Whichever way the view came to show what it shows, the pad then moves that by 50 scene units
// and a resize keeps it in the middle: the view never jumps back to a centre it left.
TEST_F(MapView, ThePadAndAResizeGoOnFromWhatTheViewShows)
{
    // The picture is large enough to overflow the 640 x 480 view even at zoom 44, where the scale
    // is about 0.493 and it still measures about 1184 x 888, so there is room to pan.
    TiXmlElement* hall = mapElement("1", "Hall", picture("hall.png", 2400, 1800), m_maps);
    camera("7_1", "1200:900", hall);
    m_view->setMaps(m_maps);
    QWidget* port = m_view->viewport();
    const auto drag = [&](QPoint from, QPoint by) {
        QTest::mousePress(port, Qt::LeftButton, {}, from);
        // Multiplying before dividing keeps the rounding of one step out of the next, and step 6
        // lands exactly on from + by.
        for (int i = 1; i <= 6; ++i)
            QTest::mouseMove(port, from + by * i / 6);
        QTest::mouseRelease(port, Qt::LeftButton, {}, from + by);
    };
    // Worked out at each call, because the scroll position and zoom differ from row to row. The
    // offset that puts the press on the marker is in view pixels, so it is added after the
    // mapping.
    const auto markerAt = [&] { return m_view->mapFromScene(QPointF(1200, 900)) + QPoint(20, -8); };
    struct Way
    {
        const char* name;
        int zoom;
        std::function<void()> move;
    };
    const Way ways[] = {
        {"a marker dragged in edit mode", 50,
         [&] {
             m_view->setEditMode(true);
             drag(markerAt(), {90, 40});
             m_view->setEditMode(false);
         }},
        {"a marker dragged while zoomed out", 44,
         [&] {
             drag(markerAt(), {-90, 30});
         }},
        {"the map dragged while zoomed in", 56,
         [&] {
             drag({300, 200}, {-150, 90});
         }},
        {"the map dragged past its bottom edge", 50,
         [&] {
             drag({300, 400}, {0, -3000});
         }},
        {"the pad pressed past the bottom edge", 50,
         [&] {
             // Thirty presses of 50 ask for 1500 units below the starting 700, which is 2200 in a
             // picture 1800 high.
             for (int i = 0; i < 30; ++i)
                 m_view->on_moveCenterDown();
         }},
        {"an alarm's camera brought to the middle", 50,
         [&] {
             m_view->on_emapAlarm("7_1", 2, 1);
             // The stop follows at once so that no alarm stays counted on the map for the next
             // row, as all rows share one view.
             m_view->on_emapAlarm("7_1", 2, 0);
         }},
        {"a camera's row in the map tree", 53, [&] { m_view->centerMap(700.0, 1300.0); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // The end of the loop body leaves the view at 700 x 520, so the size, the centre and then
        // the zoom are set again before each way is tried.
        m_view->resize(640, 480);
        ASSERT_TRUE(m_view->switchMapScene("1", QPointF(900, 700)));
        slider()->setValue(way.zoom);
        way.move();
        const auto shown = [&] { return m_view->mapToScene(port->rect().center()); };
        // One pixel of the view, in scene units, and the rounding to whole units.
        const double slack = 1 / m_view->transform().m11() + 1;
        const QPointF seen = shown();
        // The Manhattan length adds the errors in x and y, hence twice the slack.
        EXPECT_LE((QPointF(m_view->center()) - seen).manhattanLength(), 2 * slack);

        // The press is measured from what was seen. After a move past the bottom edge, one press
        // up must therefore shift the view at once, without first using up the overshoot.
        m_view->on_moveCenterUp();
        const QPointF up = shown();
        EXPECT_NEAR(up.x(), seen.x(), slack);
        EXPECT_NEAR(up.y(), seen.y() - 50, slack);

        m_view->resize(700, 520);
        EXPECT_NEAR(shown().x(), up.x(), slack);
        EXPECT_NEAR(shown().y(), up.y(), slack);
    }
}

TEST_F(MapView, TheOverviewScalesToThePictureAndMovesTheView)
{
    TiXmlElement* hall = mapElement("1", "Hall", picture("hall.png"), m_maps);
    ASSERT_EQ(m_view->setMapScene(hall, false, true), 0);
    m_view->showMap("1");
    ASSERT_TRUE(m_view->switchMapScene("1", QPointF()));
    CThumbnail* overview = m_view->overview();
    EXPECT_EQ(overview->size(), QSize(15, 15)) << "folded at first";
    overview->setAspectRatio(0.75);
    overview->setPicture(*m_view->shownScene()->picture());
    EXPECT_DOUBLE_EQ(overview->xScale(), 0.25);
    EXPECT_DOUBLE_EQ(overview->yScale(), 0.25);

    overview->foldButton()->click();
    EXPECT_EQ(overview->size(), QSize(201, 151));
    // A click is divided by the scale of 0.25 to get the scene point: (50, 30) becomes (200, 120).
    QTest::mouseClick(overview, Qt::LeftButton, {}, QPoint(50, 30));
    EXPECT_EQ(m_view->center(), QPoint(200, 120));

    struct Frame
    {
        double ratio;
        QPoint centre;
        QSize size;
        QPoint topLeft;
    };
    // The frame is 200 x 150 divided by the ratio, but no larger than that: 0.8 would give 250 and
    // stays at 200. Its top left is the scaled centre less half the size, with 75 / 2 taken as 37:
    // for (400, 300) at ratio 2 that is 100 - 50 and 75 - 37, so (50, 38).
    const Frame frames[] = {{0.8, {400, 300}, {200, 150}, {0, 0}},
                            {2, {400, 300}, {100, 75}, {50, 38}},
                            {2, {0, 0}, {100, 75}, {-50, -37}}};
    for (const Frame& frame : frames) {
        SCOPED_TRACE(frame.ratio);
        overview->scaled(frame.ratio);
        overview->translate(frame.centre);
        EXPECT_EQ(overview->frameSize(), frame.size);
        EXPECT_EQ(overview->frameTopLeft(), frame.topLeft);
    }

    CThumbnail empty(nullptr);
    // The same ratio gave 100 x 75 above, where a picture was set.
    empty.scaled(2);
    EXPECT_EQ(empty.frameSize(), QSize(200, 150)) << "no picture, no frame change";
}

TEST_F(MapView, TheOverviewDotsTheItemsAndKeepsToTheCorner)
{
    TiXmlElement* hall = mapElement("1", "Hall", picture("hall.png"), m_maps);
    camera("7_1", "400:300", hall);
    // This camera lies outside the picture. Its dot is still listed, unclipped, at 1200 * 0.25 =
    // 300 and -40 * 0.25 = -10.
    camera("7_2", "1200:-40", hall);
    m_view->setMaps(m_maps);
    ASSERT_TRUE(m_view->switchMapScene("1", QPointF()));
    CThumbnail* overview = m_view->overview();
    EXPECT_EQ(overview->dots(), (QList<QPoint>{{100, 75}, {300, -10}}));
    overview->foldButton()->click();
    const QSize room = m_view->viewport()->size();
    // QRect::bottomRight is the last point inside the rectangle, hence the -1. Unfolding changes
    // the size, so the overview has to be placed again to stay in the corner.
    EXPECT_EQ(overview->geometry().bottomRight(), QPoint(room.width() - 1, room.height() - 1));
}

TEST_F(MapView, AChannelIsDroppedOnlyInEditModeAndOnlyOnce)
{
    threeMaps();
    QSignalSpy added(m_view.get(), &CEMapView::addItem);
    QSignalSpy changed(m_view.get(), &CEMapView::mapChanged);
    const auto at = [&] { return m_view->mapFromScene(QPointF(-30, 45)); };

    drop(m_view.get(), "9_1", at());
    // Waiting for the tip shows that the drop arrived and was refused; a count of 0 alone would
    // also fit a drop that never got there.
    ASSERT_TRUE(settle(
        [&] {
            return tips().contains("Not edit mode are not allowed to drag and drop the device");
        },
        10000));
    EXPECT_EQ(added.count(), 0);

    m_view->editModeButton()->click();
    ASSERT_TRUE(m_view->isEditMode());
    EXPECT_EQ(m_view->editModeButton()->text(), "Cancel the editor");
    drop(m_view.get(), "9_1", at());
    // Has to be an ASSERT, as the lines below read the first entry of the spy.
    ASSERT_EQ(added.count(), 1);
    EXPECT_EQ(added.at(0).at(0).toString(), "1");
    EXPECT_EQ(added.at(0).at(1).toString(), "9_1");
    EXPECT_EQ(added.at(0).at(2).toPoint(), QPoint(-30, 45));
    EXPECT_EQ(changed.count(), 1);
    // The new camera is appended after 7_1 in the shown map's element, so it is the last child of
    // the first map.
    const TiXmlElement* placed = m_maps->FirstChildElement("Map")->LastChild()->ToElement();
    EXPECT_EQ(printed(*placed),
              "<Camera id=\"9_1\" type=\"1\" direction=\"0\" pos=\"-30:45\" />\n");

    // A channel already on another map, not shown, is refused.
    drop(m_view.get(), "7_3", at());
    ASSERT_TRUE(settle([&] { return tips().contains("Channel has been placed!"); }, 10000));
    EXPECT_EQ(added.count(), 1);
}

TEST_F(MapView, AnAlarmBringsItsMapForwardWhileTheShownMapHasNone)
{
    threeMaps();
    EXPECT_EQ(m_view->on_emapAlarm("7_2", 2, 1), 0);
    // The start switched from map 1 to map 2, since map 1 had no alarm.
    ASSERT_EQ(m_view->shownScene(), m_view->scene("2"));
    EXPECT_EQ(m_view->scene("2")->alarmCount, 1);
    EXPECT_TRUE(marker("2", "7_2")->isFlashing());
    const QPointF centre = m_view->mapToScene(m_view->viewport()->rect().center());
    EXPECT_LE((centre - QPointF(300, 200)).manhattanLength(), 2) << "centred on the camera";
    // The marker counts as flashing at once, but its colour may turn later, so the colour is
    // waited for.
    ASSERT_TRUE(settle([&] { return marker("2", "7_2")->color() == Qt::green; }, 10000));

    // The shown map has an alarm: another map's alarm neither switches nor flashes.
    EXPECT_EQ(m_view->on_emapAlarm("7_3", 2, 1), -1);
    EXPECT_EQ(m_view->shownScene(), m_view->scene("2"));
    EXPECT_FALSE(marker("3", "7_3")->isFlashing());

    EXPECT_EQ(m_view->on_emapAlarm("7_2", 2, 0), 0);
    EXPECT_FALSE(marker("2", "7_2")->isFlashing());
    EXPECT_EQ(marker("2", "7_2")->color(), Qt::white);
    EXPECT_EQ(m_view->scene("2")->alarmCount, 0);

    // A stop for a camera of a map not shown counted nothing and lowers nothing.
    EXPECT_EQ(m_view->on_emapAlarm("7_1", 2, 0), 0);
    EXPECT_EQ(m_view->scene("2")->alarmCount, 0);
    // Map 2 has no alarm left here, so an ordinary start for 7_1 would bring map 1 forward; a kind
    // of -1 must leave the shown map alone.
    EXPECT_EQ(m_view->on_emapAlarm("7_1", -1, 1), 0);
    EXPECT_EQ(m_view->shownScene(), m_view->scene("2"));
}

TEST_F(MapView, AStopCountsDownOnlyTheStartItsMapCounted)
{
    threeMaps();
    // The refused alarm of map 3's camera, then its stop: map 2's own alarm still holds it.
    ASSERT_EQ(m_view->on_emapAlarm("7_2", 2, 1), 0);
    EXPECT_EQ(m_view->on_emapAlarm("7_3", 2, 1), -1);
    EXPECT_EQ(m_view->on_emapAlarm("7_3", 2, 0), 0);
    EXPECT_EQ(m_view->scene("2")->alarmCount, 1);
    // Had the stop lowered map 2's count to 0, this start would switch to map 3 instead of being
    // refused.
    EXPECT_EQ(m_view->on_emapAlarm("7_3", 2, 1), -1);
    EXPECT_EQ(m_view->shownScene(), m_view->scene("2"));

    // A start repeated while the alarm lasts is counted once; a second kind counts apart.
    ASSERT_EQ(m_view->on_emapAlarm("7_2", 2, 1), 0);
    EXPECT_EQ(m_view->scene("2")->alarmCount, 1);
    ASSERT_EQ(m_view->on_emapAlarm("7_2", 3, 1), 0);
    EXPECT_EQ(m_view->scene("2")->alarmCount, 2);
    ASSERT_EQ(m_view->on_emapAlarm("7_2", 3, 0), 0);
    EXPECT_EQ(m_view->scene("2")->alarmCount, 1);

    // The operator shows another map: the stop counts down the map that counted the start.
    m_view->showMap("1");
    ASSERT_EQ(m_view->shownScene(), m_view->scene("1"));
    EXPECT_EQ(m_view->on_emapAlarm("7_2", 2, 0), 0);
    // Map 1 is on screen when the stop comes but counted no start, so it stays at 0 while map 2
    // goes from 1 to 0.
    EXPECT_EQ(m_view->scene("1")->alarmCount, 0);
    EXPECT_EQ(m_view->scene("2")->alarmCount, 0);
    EXPECT_FALSE(marker("2", "7_2")->isFlashing());
    // A second stop finds no start to match and must not take the count below 0.
    EXPECT_EQ(m_view->on_emapAlarm("7_2", 2, 0), 0);
    EXPECT_EQ(m_view->scene("2")->alarmCount, 0);
}

TEST_F(MapView, RemovingAMapDropsItsSubMapsScenesAndItsAlarmsFindNothing)
{
    threeMaps();
    TiXmlElement* first = m_maps->FirstChildElement("Map");
    TiXmlElement* floor = mapElement("4", "Floor", picture("floor.png", 100, 80), first);
    camera("8_0", "10:10", floor);
    // The tree is handed over again so that the view takes in the map just nested in map 1.
    m_view->setMaps(m_maps);
    ASSERT_TRUE(m_view->switchMapScene("4", QPointF()));
    QSignalSpy removed(m_view.get(), &CEMapView::itemRemove);

    m_view->removeMap("1");
    // Map 4 goes along with its parent, and as it was the one shown, no scene is left on screen.
    // The signal comes once, for map 1 only.
    EXPECT_EQ(m_view->sceneIds(), (QList<QString>{"2", "3"}));
    EXPECT_EQ(m_view->shownScene(), nullptr);
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0).at(0).toString(), "1");
    // The element has left the tree, so the first map is looked up anew instead of using the
    // earlier pointers.
    EXPECT_STREQ(m_maps->FirstChildElement("Map")->Attribute("id"), "2");
    EXPECT_EQ(m_view->on_emapAlarm("8_0", 2, 1), -1);
    EXPECT_EQ(m_view->on_emapAlarm("7_1", 2, 1), -1);
}

TEST_F(MapView, ShowingAMapLeavesEditModeAndSavesTheFile)
{
    const QString path = m_home.filePath("map.xml");
    // TinyXML keeps a document's file name as its value, and saving without a name writes there,
    // so it must be set before showMap.
    m_root.SetValue(path.toLocal8Bit().constData());
    threeMaps();
    m_view->setEditMode(true);
    ASSERT_TRUE(m_view->isEditMode());
    m_view->showMap("2");
    EXPECT_FALSE(m_view->isEditMode());
    EXPECT_FALSE(m_view->editModeButton()->isChecked());
    EXPECT_EQ(m_view->editModeButton()->text(), "Enter the edit mode");
    // Map 3 was neither shown nor edited, so finding it proves that the whole tree was written.
    EXPECT_TRUE(readAll(path).contains("<Map id=\"3\""));

    CEMapView empty(false);
    // With no map there is nothing to edit: the mode is refused and the button must not stay
    // pressed.
    empty.setEditMode(true);
    EXPECT_FALSE(empty.isEditMode());
    EXPECT_FALSE(empty.editModeButton()->isChecked());
}

} // namespace
