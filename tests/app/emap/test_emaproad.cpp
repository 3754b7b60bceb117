// The operator's road to the map page through the whole program: log in through the login
// dialog, open Map from the home page, place a camera of an emulated device and let the device
// raise and stop an alarm on its channel while another map is shown.
#include "apphome.h"
#include "capplifecycle.h"
#include "cappsettings.h"
#include "capptiming.h"
#include "cemapview.h"
#include "cemapwidget.h"
#include "cfuncwidgetmanager.h"
#include "cglobaldata.h"
#include "cgloballogic.h"
#include "chomewidget.h"
#include "clogindlg.h"
#include "cmaintabbar.h"
#include "cmaplabelitem.h"
#include "cmapscene.h"
#include "csqllogmanager.h"
#include "culpmainwidget.h"
#include "devsim.h"
#include "logintyper.h"
#include "mapfiles.h"
#include "queuedspy.h"
#include "quiethome.h"
#include "waitfor.h"

#include <QApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QSettings>
#include <QStackedLayout>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Finds a button by its visible text at any depth below parent. The match is exact, and the first
// hit wins if several buttons carry the same text. Null means no such button, so callers check the
// result before clicking.
QToolButton* withText(QWidget* parent, const QString& text)
{
    for (QToolButton* b : parent->findChildren<QToolButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// A drop on the view's viewport at this scene point, as a drag from the page delivers it.
void drop(CEMapView* view, const QString& key, QPointF scenePos)
{
    // mapFromScene rounds to whole viewport pixels, so a drop can land a fraction of a scene unit
    // away from scenePos.
    const QPoint at = view->mapFromScene(scenePos);
    QMimeData mime;
    mime.setData("id", key.toUtf8());
    // A drag reaches a widget as an enter followed by a drop. sendEvent handles each one before it
    // returns, so the mime data can live on the stack here.
    QDragEnterEvent enter(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &enter);
    QDropEvent event(QPointF(at), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &event);
}

// A video loss, let through once the alarm settings ask for it.
constexpr int kVideoLoss = 5;

// SetUp prepares only the surroundings: an empty home, reset settings and an emulated device. The
// program itself is started in the test body through m_run, and m_started tells TearDown whether
// there is anything to shut down.
class EMapRoad : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        quietProgramHome(m_home);
        // The temporary QSettings writes its value out when it is destroyed at the end of this
        // statement, so config.ini is complete before the settings are reset below.
        QSettings(m_home.filePath("config.ini"), QSettings::IniFormat)
            .setValue("GUI/showwizard", false);
        CAppSettings::resetForTest();
        CGlobalData::instance()->resetForTest();
        // Points PulseAudio clients at a socket that does not exist, so the run does not depend on
        // a sound server of the machine.
        qputenv("PULSE_SERVER", "unix:/nonexistent");

        DevSimConfig config;
        DevSimDevice device;
        // Channels are counted from 0 on the device side, so four of them cover the alarms raised
        // below on 2 and 3.
        device.analogChannels = 4;
        device.users = {{"admin", "pw", false}};
        config.devices = {device};
        m_sim = std::make_unique<DevSim>(config);
        std::string error;
        ASSERT_TRUE(m_sim->start(&error)) << error;
    }

    void TearDown() override
    {
        // The program goes down before its device does, and the shared settings are reset only
        // after both.
        if (m_started)
            m_run.shutDown(0);
        if (m_sim)
            m_sim->stop();
        CSqlLogManager::resetForTest();
        CAppSettings::resetForTest();
        qunsetenv("PULSE_SERVER");
        // A freshly built CAppTiming supplies the default, since the instance is shared with later
        // tests in the same process.
        CAppTiming::instance().lanSearchMs = CAppTiming().lanSearchMs;
    }

    QString picture(const QString& name)
    {
        const QString path = m_home.filePath(name);
        EXPECT_TRUE(writePicture(path, 800, 600));
        return path;
    }

    // Declared first and so destroyed last, after the simulator and the program object that may
    // still use files in it.
    AppHome m_home;
    std::unique_ptr<DevSim> m_sim;
    CAppLifecycle m_run;
    bool m_started = false;
};

TEST_F(EMapRoad, ADevicesAlarmBringsItsCamerasMapForwardUntilItStops)
{
    // Must exist before startUp, which goes through the login dialog. These are the program's own
    // credentials; the device has its separate password.
    LoginTyper typer("admin", "watch");
    ASSERT_EQ(m_run.startUp(), CAppLifecycle::Start::Running);
    // Set before the next assertion, so a failure from here on still shuts the program down.
    m_started = true;
    ASSERT_TRUE(typer.shown);
    CAppSettings::setVideoLoss(true);

    // Created before addDevice so that a quick connection cannot be missed.
    QueuedSpy connected(CGlobalLogic::instance(), &CGlobalLogic::deviceConnected);
    const int device = CGlobalLogic::instance()->addDevice(
        0, false, "127.0.0.1", m_sim->devicePort(0), QString(), "admin", "pw", "porch", 0);
    ASSERT_GT(device, 0);
    ASSERT_TRUE(connected.waitFor(1));
    // Being connected is not yet listening: an alarm raised before the device counts a listener
    // would reach nobody.
    ASSERT_TRUE(waitFor([&] { return m_sim->state(0).alarmListeners == 1; }));

    CULPMainWidget* window = m_run.mainWindow();
    QToolButton* open = withText(window->homeWidget(), "Map");
    ASSERT_NE(open, nullptr);
    QTest::mouseClick(open, Qt::LeftButton);
    EXPECT_EQ(window->tabBar()->currentId(), CFuncWidgetManager::EMapPage);
    auto* page = qobject_cast<CEMapWidget*>(window->pageStack()->currentWidget());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->isVisible());
    EXPECT_EQ(readAll(m_home.filePath("data/users/admin/map.xml")), kNewMapFile);

    // A camera of channel 3 on "Hall", one of channel 4 on "Yard".
    const QString hallKey = QString("%1_2").arg(device);
    // A key joins the device id and the channel counted from 0, while labels count from 1: with
    // device 1, 1_2 is shown as Channel3 and 1_3 as Channel4.
    const QString yardKey = QString("%1_3").arg(device);
    CEMapView* view = page->mapView();
    page->onMapAdded(picture("hall.png"), "Hall");
    view->setEditMode(true);
    drop(view, hallKey, QPointF(-30, 45));
    view->setEditMode(false);
    page->onMapAdded(picture("yard.png"), "Yard");
    view->setEditMode(true);
    drop(view, yardKey, QPointF(200, 100));
    view->setEditMode(false);
    auto* hallMarker = static_cast<CMapLabelItem*>(view->scene("1")->itemById(hallKey));
    auto* yardMarker = static_cast<CMapLabelItem*>(view->scene("2")->itemById(yardKey));
    ASSERT_NE(hallMarker, nullptr);
    ASSERT_NE(yardMarker, nullptr);
    EXPECT_EQ(hallMarker->text(), "porch:Channel3");
    // Yard, added last, is the shown map, so the later change to map 1 can only be the alarm's
    // doing.
    ASSERT_EQ(view->shownScene()->mapId, "2");

    // The last argument is 0 when the alarm begins and 1 when it ends.
    m_sim->raiseAlarm(0, 2, kVideoLoss, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return hallMarker->isFlashing(); }, 30000));
    EXPECT_EQ(view->shownScene()->mapId, "1");
    EXPECT_EQ(view->shownScene()->alarmCount, 1);
    // The alarm also centres the view on the camera. The two units of tolerance allow for rounding
    // to pixels.
    const QPointF centre = view->mapToScene(view->viewport()->rect().center());
    EXPECT_NEAR(centre.x(), -30, 2);
    EXPECT_NEAR(centre.y(), 45, 2);
    // Each poll sees one colour at most, so both are remembered until each has been seen once, in
    // either order.
    bool green = false;
    bool red = false;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            green = green || hallMarker->color() == Qt::green;
            red = red || hallMarker->color() == Qt::red;
            return green && red;
        },
        30000));

    // Yard's alarm while Hall's lasts: the shown map stays and Yard's camera does not flash.
    m_sim->raiseAlarm(0, 3, kVideoLoss, 0);
    // Hall's end is sent after Yard's alarm, so waiting for it gives Yard's alarm time to arrive.
    // Checked any earlier, an unmoved map would prove little.
    m_sim->raiseAlarm(0, 2, kVideoLoss, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !hallMarker->isFlashing(); }, 30000));
    EXPECT_EQ(hallMarker->color(), Qt::white);
    EXPECT_EQ(view->shownScene()->mapId, "1");
    EXPECT_EQ(view->shownScene()->alarmCount, 0);
    EXPECT_FALSE(yardMarker->isFlashing());

    // Yard's refused alarm ends, then Hall's begins again: Hall counts exactly its own one.
    m_sim->raiseAlarm(0, 3, kVideoLoss, 1);
    m_sim->raiseAlarm(0, 2, kVideoLoss, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return hallMarker->isFlashing(); }, 30000));
    EXPECT_EQ(view->shownScene()->mapId, "1");
    // Had Yard's end been taken off Hall's count, 0 would have become -1 and this new alarm would
    // give 0 instead of 1.
    EXPECT_EQ(view->shownScene()->alarmCount, 1);
}

} // namespace
