// The map page over the real library: the map file made on a first start, maps and sub-maps
// added with their tree rows, cameras dropped and found again by a fresh page, the channel drag,
// alarms handed to the view, and removals that leave nothing behind.
#include "cdevicetreeview.h"
#include "ceditmapsources.h"
#include "cemapwidget.h"
#include "contrastratio.h"
#include "emapfixture.h"
#include "mymimedata.h"
#include "skin.h"
#include "tipplaces.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>

namespace {

// Holds one map page at a time. The tests call the page's slots or press its buttons, then check
// three things against each other: the rows of the map tree, the bytes of the map file, and the
// scene on show.
class EMapPage : public EMapFixture
{
protected:
    void TearDown() override
    {
        // The page goes before the base fixture tears down, so it never outlives what that
        // teardown takes away.
        m_page.reset();
        EMapFixture::TearDown();
    }

    CEMapWidget* openPage()
    {
        // The new page is built before the assignment destroys an old one, so a test that wants a
        // page reading a file left by another resets m_page first. The returned pointer stays
        // owned by m_page, and the views, scenes and markers reached through it end with it.
        m_page = std::make_unique<CEMapWidget>();
        m_page->resize(1000, 700);
        m_page->show();
        return m_page.get();
    }

    // The tree model belongs to the model manager rather than to the page, so rows can be compared
    // without going through the page's widgets.
    QStandardItemModel* tree() const { return m_manager->model(CModelManager::EMapTree); }
    // The trailing slash lets callers append a file name directly.
    QString folder() const { return m_home.filePath("data/users/admin/maps/"); }
    QString mapFile() const { return m_home.filePath("data/users/admin/map.xml"); }

    // Every row of the map tree as "text [id]", children indented.
    QStringList rows(const QModelIndex& parent = {}, const QString& indent = {}) const
    {
        // Each row is followed by its own subtree before its next sibling, two spaces deeper per
        // level: a camera on a sub-map reads "    :2 [7_1]". One list comparison therefore checks
        // order, nesting and ids together.
        QStringList all;
        for (int row = 0; row < tree()->rowCount(parent); ++row) {
            const QModelIndex index = tree()->index(row, 0, parent);
            all << QString("%1%2 [%3]")
                       .arg(indent, index.data().toString(),
                            index.data(CEMapWidget::MapIdRole).toString());
            all << rows(index, indent + "  ");
        }
        return all;
    }

    QModelIndex rowOf(const QString& id) const
    {
        // Cameras carry their "device_channel" key in the same role as maps carry their number, so
        // this finds both kinds of row: "1" is a map, "7_2" a camera. The search starts at the
        // first row and goes down into children; an empty tree or an unknown id gives an invalid
        // index.
        const QModelIndexList found = tree()->match(tree()->index(0, 0), CEMapWidget::MapIdRole, id,
                                                    1, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? QModelIndex() : found.first();
    }

    std::unique_ptr<CEMapWidget> m_page;
};

TEST_F(EMapPage, AFirstStartWritesTheFileAndAMapIsAddedFromAPicture)
{
    CEMapWidget* page = openPage();
    // Compared byte for byte, so a change of indentation in the written file fails as well.
    EXPECT_EQ(readAll(mapFile()), kNewMapFile);
    EXPECT_TRUE(QDir(folder()).exists());
    EXPECT_EQ(tree()->rowCount(), 0);

    page->onMapAdded(picture("plan.png"), "Hall");
    // The picture is copied under the map's name and keeps its own extension: plan.png added as
    // "Hall" becomes Hall.png.
    EXPECT_TRUE(QFileInfo::exists(folder() + "Hall.png"));
    EXPECT_EQ(rows(), QStringList{"Hall [1]"});
    EXPECT_EQ(rowOf("1").data(CEMapWidget::MapTagRole).toString(), "Map");
    ASSERT_NE(page->mapView()->shownScene(), nullptr);
    EXPECT_EQ(page->mapView()->shownScene()->mapId, "1");
    const QByteArray saved = readAll(mapFile());
    EXPECT_TRUE(saved.contains("<Map id=\"1\" pos=\"0:0\" name=\"Hall\" image=\"" +
                               (folder() + "Hall.png").toUtf8() + "\" />"));
    // The id given out is the one NextMap held, 1 here, and the counter is saved one higher.
    EXPECT_TRUE(saved.contains("<NextMap id=\"2\" />"));

    const QString again = picture("again.png");
    // Listed after again.png is made, so a later difference can only come from the page. The whole
    // home folder is listed, so a copy that "../x" sent outside the maps folder would show too.
    const QStringList before = filesUnder(m_home.path());
    // "Hall" is refused because Hall.png is there already, the other two because they are paths
    // rather than plain file names.
    for (const char* name : {"Hall", "../x", "a/b"}) {
        SCOPED_TRACE(name);
        // Cleared in each round, or the tip of the round before would satisfy the wait.
        m_tips.clear();
        page->onMapAdded(again, name);
        ASSERT_TRUE(
            settle([&] { return tips().contains("FileName Error or File is Exist!"); }, 10000));
        EXPECT_EQ(readAll(mapFile()), saved);
    }
    EXPECT_EQ(filesUnder(m_home.path()), before);
    EXPECT_EQ(rows(), QStringList{"Hall [1]"});

    // Only the file name must be free, not the map's name: Hall.jpg does not clash with Hall.png,
    // and the ids tell the two maps apart. The id is 2, so the three refusals used none up.
    page->onMapAdded(picture("hall.jpg"), "Hall");
    EXPECT_EQ(rows(), (QStringList{"Hall [1]", "Hall [2]"}));
    EXPECT_TRUE(QFileInfo::exists(folder() + "Hall.jpg"));
}

// The dialog for a new map tells a missing picture or name by its field and stays open.
TEST_F(EMapPage, TheNewMapDialogTellsAMissingPictureOrNameByItsField)
{
    CEditMapSources dialog;
    dialog.show();
    // Watches both rounds: a refused OK must not send the new map on to the page.
    QSignalSpy added(&dialog, &CEditMapSources::addMap);
    auto* path = dialog.findChild<QLineEdit*>("filepath");
    auto* name = dialog.findChild<QLineEdit*>("mapName");
    ASSERT_TRUE(path && name);
    // Each case leaves one field empty and fills the other, so the tip and the field it stands by
    // can have only one cause.
    const struct
    {
        QString picture;
        const char* name;
        const char* tip;
        QLineEdit* field;
    } cases[] = {
        {QString(), "Hall", "The path of picture is empty!", path},
        {picture("plan.png"), "", "The name of picture is empty!", name},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tip);
        dialog.setPicture(c.picture);
        name->setText(c.name);
        m_tips.clear();
        TipPlaces places;
        dialog.findChild<QPushButton*>("ok")->click();
        EXPECT_EQ(tips(), QStringList{c.tip});
        EXPECT_TRUE(places.standsBy(c.tip, c.field));
        EXPECT_TRUE(dialog.isVisible());
    }
    EXPECT_TRUE(added.isEmpty());
}

TEST_F(EMapPage, ADamagedFileRefusesMapsWithAMessageAndCopiesNothing)
{
    // writeAll creates no folders, and no page has run yet to make this one.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(mapFile()).absolutePath()));
    // Well-formed XML, but without the NextMap element that holds the next id. The page must leave
    // such a file as it is rather than replace it with a new one.
    ASSERT_TRUE(writeAll(mapFile(), "<MapInfo><Maps /></MapInfo>\n"));
    CEMapWidget* page = openPage();
    page->onMapAdded(picture("plan.png"), "Hall");
    ASSERT_TRUE(settle(
        [&] { return tips().contains("The map file is damaged: no map can be added!"); }, 10000));
    EXPECT_TRUE(filesUnder(folder()).isEmpty());
    EXPECT_EQ(readAll(mapFile()), "<MapInfo><Maps /></MapInfo>\n");
}

TEST_F(EMapPage, ASubMapGetsALinkThatOpensIt)
{
    CEMapWidget* page = openPage();
    page->onMapAdded(picture("plan.png"), "Hall");
    page->onMapAdded(picture("yard.png"), "Yard");
    // The first argument is the parent map's id, the point is where the link stands on the parent.
    // The sub-map gets id 3 as the third map added, though its row comes second, under Hall.
    page->onMapAdded("1", picture("floor.png", 200, 100), "Floor 2", QPoint(-30, 45));
    EXPECT_EQ(rows(), (QStringList{"Hall [1]", "  Floor 2 [3]", "Yard [2]"}));
    EXPECT_TRUE(readAll(mapFile()).contains("<Map id=\"3\" pos=\"-30:45\" name=\"Floor 2\""));
    CEMapView* view = page->mapView();
    EXPECT_EQ(view->shownScene()->mapId, "3");
    EXPECT_TRUE(view->shownScene()->isSubMap());

    // On the parent's scene the link is stored under the sub-map's own id. The static_cast checks
    // nothing, so the assertion below catches a missing item but not one of another type.
    auto* link = static_cast<CMapLabelItem*>(view->scene("1")->itemById("3"));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->text(), "Map:Floor 2");
    EXPECT_EQ(link->pos(), QPointF(-30, 45));
    // Adding Floor 2 left it on screen. Going to Yard and then to Hall makes sure that map 3 can
    // only come back through the link's signal.
    page->onViewItemLClicked(rowOf("2"));
    ASSERT_EQ(view->shownScene()->mapId, "2");
    view->switchMapScene("1", QPointF());
    emit link->DoubleClicked(QString("3"));
    EXPECT_EQ(view->shownScene()->mapId, "3");
}

TEST_F(EMapPage, CamerasDroppedInEditModeAreThereForAFreshPage)
{
    const int gate = m_gateway->addDevice(0, 0, "127.0.0.1", 9, QString(), "admin", "pw",
                                          QString::fromUtf8("Tor Süd"), OVK_VENDOR_NATIVE);
    ASSERT_GT(gate, 0);
    // Channels count from zero in keys and from one in row texts, so the key ending in _1 appears
    // as "Tor Süd:2".
    const QString key = QString("%1_1").arg(gate);
    CEMapWidget* page = openPage();
    page->onMapAdded(picture("plan.png"), QString::fromUtf8("Халл"));
    CEMapView* view = page->mapView();
    view->editModeButton()->click();
    // The drop takes a point of the view, so the scene point is converted first; the view converts
    // it back, and -30:45 is what must reach the row and the file.
    drop(view, key, view->mapFromScene(QPointF(-30, 45)));
    EXPECT_EQ(rows(), (QStringList{QString::fromUtf8("Халл [1]"),
                                   QString::fromUtf8("  Tor Süd:2 [%1]").arg(key)}));
    EXPECT_EQ(rowOf(key).data(CEMapWidget::MapXRole).toInt(), -30);
    EXPECT_TRUE(readAll(mapFile()).contains("<Camera id=\"" + key.toUtf8() +
                                            "\" type=\"1\" direction=\"0\" pos=\"-30:45\" />"));

    // The same channel at another place on the same map is refused. The row list of the fresh page
    // further down shows that no second camera was added.
    drop(view, key, view->mapFromScene(QPointF(100, 100)));
    ASSERT_TRUE(settle([&] { return tips().contains("Channel has been placed!"); }, 10000));

    // Dragged in edit mode: the new place is written when it is let go.
    auto* marker = static_cast<CMapLabelItem*>(view->shownScene()->itemById(key));
    // Places are saved as whole numbers, rounded and not cut: 120.4 becomes 120 and 80.6 becomes
    // 81. The fresh page at the end therefore puts the camera at (120, 81), not at the exact point
    // it was moved to.
    marker->moveTo(QPointF(120.4, 80.6));
    sendMouse(marker, QEvent::GraphicsSceneMouseRelease, Qt::LeftButton, QPointF(0, -10));
    view->editModeButton()->click();
    EXPECT_TRUE(readAll(mapFile()).contains("pos=\"120:81\""));

    // The first page must be gone before the next is built, so that what the second one shows was
    // read from the file.
    m_page.reset();
    page = openPage();
    EXPECT_EQ(rows(), (QStringList{QString::fromUtf8("Халл [1]"),
                                   QString::fromUtf8("  Tor Süd:2 [%1]").arg(key)}));
    page->onViewItemLClicked(rowOf("1"));
    ASSERT_NE(page->mapView()->shownScene(), nullptr);
    EXPECT_EQ(page->mapView()->shownScene()->itemById(key)->pos(), QPointF(120, 81));
}

TEST_F(EMapPage, AlarmsReachTheViewKeyedByDeviceAndChannel)
{
    CEMapWidget* page = openPage();
    page->onMapAdded(picture("plan.png"), "Hall");
    page->onMapAdded(picture("yard.png"), "Yard");
    CEMapView* view = page->mapView();
    view->setEditMode(true);
    // Yard was added last and is on screen, so the camera lands on map 2. Switching to Hall
    // afterwards means the alarm has to bring Yard back by itself.
    drop(view, "7_1", view->mapFromScene(QPointF(50, 50)));
    page->onViewItemLClicked(rowOf("1"));
    ASSERT_EQ(view->shownScene()->mapId, "1");

    // The braces zero the fields not set below. Device 7 and channel 1 make the key "7_1" under
    // which the camera was dropped.
    OVK_LogInfo alarm{};
    alarm.LogType = 1;
    alarm.SubLogType = 2;
    alarm.DeviceID = 7;
    alarm.ChannelID = 1;
    alarm.Status = 0;
    emit m_gateway->alarmInfo(alarm);
    auto* marker = static_cast<CMapLabelItem*>(view->scene("2")->itemById("7_1"));
    ASSERT_NE(marker, nullptr);
    ASSERT_TRUE(settle([&] { return marker->isFlashing(); }, 10000));
    EXPECT_EQ(view->shownScene()->mapId, "2");
    alarm.Status = 1;
    emit m_gateway->alarmInfo(alarm);
    ASSERT_TRUE(settle([&] { return !marker->isFlashing(); }, 10000));
    // The flashing may stop at either of its colours, so the return to white is checked
    // separately.
    EXPECT_EQ(marker->color(), Qt::white);
}

// An external input reports 1 when it happens and 0 when it ends, every other kind the reverse:
// the map flashes a camera while the alarm list reads its alarm as happening.
TEST_F(EMapPage, ACameraFlashesWhileItsAlarmHappensWhateverTheKind)
{
    CEMapWidget* page = openPage();
    page->onMapAdded(picture("plan.png"), "Hall");
    CEMapView* view = page->mapView();
    view->setEditMode(true);
    drop(view, "7_1", view->mapFromScene(QPointF(50, 50)));
    view->setEditMode(false);
    auto* marker = static_cast<CMapLabelItem*>(view->scene("1")->itemById("7_1"));
    ASSERT_NE(marker, nullptr);

    const struct
    {
        int kind;
        int happens;
        int ends;
    } kinds[] = {{OVK_ALARM_VIDEO_LOSS, 0, 1},
                 {OVK_ALARM_EXTERNAL_INPUT, 1, 0},
                 {OVK_ALARM_MOTION, 0, 1},
                 {OVK_ALARM_VIDEO_ANALYSIS, 0, 1},
                 {OVK_ALARM_VIDEO_BLIND, 0, 1}};
    // Each round ends its own alarm, so the next kind starts from a camera at rest. The checks
    // inside are EXPECTs, so one failing kind does not keep the others from running.
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        OVK_LogInfo alarm{};
        alarm.LogType = 1;
        alarm.SubLogType = k.kind;
        alarm.DeviceID = 7;
        alarm.ChannelID = 1;
        alarm.Status = k.happens;
        emit m_gateway->alarmInfo(alarm);
        EXPECT_TRUE(settle([&] { return marker->isFlashing(); }, 10000));
        alarm.Status = k.ends;
        emit m_gateway->alarmInfo(alarm);
        EXPECT_TRUE(settle([&] { return !marker->isFlashing(); }, 10000));
        EXPECT_EQ(marker->color(), Qt::white);
    }
}

TEST_F(EMapPage, RemovingAMapTakesItsSubMapsAndCamerasWithoutAQuestion)
{
    CEMapWidget* page = openPage();
    page->onMapAdded(picture("plan.png"), "Hall");
    page->onMapAdded("1", picture("floor.png", 200, 100), "Floor", QPoint(10, 10));
    CEMapView* view = page->mapView();
    view->setEditMode(true);
    // Floor, just added, is the map on show, so 7_1 lands on the sub-map; 7_2 goes to Hall after
    // the switch. Removing Hall later has to reach a camera one level further down.
    drop(view, "7_1", view->mapFromScene(QPointF(50, 50)));
    view->switchMapScene("1", QPointF());
    view->setEditMode(true);
    drop(view, "7_2", view->mapFromScene(QPointF(60, 60)));
    page->onMapAdded(picture("yard.png"), "Yard");
    // No device 7 was added in this test, so the name before the colon is empty in the camera
    // rows.
    ASSERT_EQ(rows(),
              (QStringList{"Hall [1]", "  Floor [2]", "    :2 [7_1]", "  :3 [7_2]", "Yard [3]"}));

    // A camera's row first: gone from every map.
    page->onViewItemLClicked(rowOf("7_2"));
    page->onRemove();
    EXPECT_EQ(rows(), (QStringList{"Hall [1]", "  Floor [2]", "    :2 [7_1]", "Yard [3]"}));
    EXPECT_FALSE(readAll(mapFile()).contains("7_2"));

    page->onViewItemLClicked(rowOf("1"));
    page->onRemove();
    EXPECT_EQ(rows(), QStringList{"Yard [3]"});
    const QByteArray saved = readAll(mapFile());
    EXPECT_FALSE(saved.contains("Hall"));
    EXPECT_FALSE(saved.contains("7_1"));
    // Ids are not renumbered after a removal: Yard stays 3.
    EXPECT_EQ(view->sceneIds(), QList<QString>{"3"});
    // A key that no scene holds any more is answered with -1.
    EXPECT_EQ(view->on_emapAlarm("7_1", 2, 1), -1);
}

// Nothing leaves the view blank while there are maps: on opening, and after the shown map is
// removed, the current map (else the removed one's parent, else the first) comes on screen with
// its row current.
TEST_F(EMapPage, TheViewShowsTheCurrentMapOnOpeningAndAfterTheShownMapIsRemoved)
{
    openPage();
    m_page->onMapAdded(picture("hall.png"), "Hall");
    m_page->onMapAdded(picture("yard.png"), "Yard");
    m_page->onMapAdded("1", picture("floor.png", 200, 100), "Floor", QPoint(10, 10));
    // Floor was the last map shown by this page. The next page must open on Hall all the same,
    // with Hall's row current.
    m_page.reset();

    CEMapWidget* page = openPage();
    CEMapView* view = page->mapView();
    const auto shows = [&](const QString& id) {
        if (!view->shownScene() || view->shownScene()->mapId != id)
            return false;
        // The scene's id alone would not prove that anything is painted. The centre pixel must
        // have the blue that writePicture fills its pictures with, so a blank view fails.
        const QImage seen = view->viewport()->grab().toImage();
        return seen.pixelColor(seen.rect().center()) == QColor(40, 90, 160);
    };
    // Shown by the page itself, with its row made the current one.
    const auto chose = [&](const QString& id) {
        return shows(id) && page->mapTree()->currentIndex() == rowOf(id);
    };
    EXPECT_TRUE(settle([&] { return chose("1"); }, 10000)) << "on opening";

    // The sub-map shown in edit mode is removed: its parent comes back, not in edit mode.
    page->onViewItemLClicked(rowOf("3"));
    ASSERT_TRUE(shows("3"));
    view->editModeButton()->click();
    ASSERT_TRUE(view->isEditMode());
    // Leaving edit mode shows in three places that must agree: the view's flag, the button's
    // checked state and the button's text.
    page->onRemove();
    EXPECT_TRUE(chose("1")) << "after the sub-map";
    EXPECT_FALSE(view->isEditMode());
    EXPECT_FALSE(view->editModeButton()->isChecked());
    EXPECT_EQ(view->editModeButton()->text(), "Enter the edit mode");

    // The shown top-level map: the first map left.
    page->onViewItemLClicked(rowOf("1"));
    page->onRemove();
    EXPECT_TRUE(chose("2")) << "after the first map";
    page->onViewItemLClicked(rowOf("2"));
    // With the last map gone there is nothing to fall back to, so the shown scene becomes null.
    page->onRemove();
    EXPECT_EQ(view->shownScene(), nullptr);
    EXPECT_EQ(tree()->rowCount(), 0);
}

TEST_F(EMapPage, AChannelRowOrASingleCameraIsWhatADragCarries)
{
    using CM = CModelManager;
    // Rows as the device tree gives them: a group, a recorder with channels, a single camera.
    QStandardItemModel devices;
    // Each item belongs to the parent it is appended to, and the group to the model. The model has
    // to outlive the indexes kept in the cases below.
    auto* group = new QStandardItem("Default Group");
    group->setData(CM::GroupItem, CM::ItemTypeRole);
    auto* recorder = new QStandardItem("Recorder");
    recorder->setData(CM::DeviceItem, CM::ItemTypeRole);
    recorder->setData(7, CM::IdRole);
    // This role decides whether a device row can be dragged: at 0 the recorder's channels are
    // dragged instead, at 1 the device itself stands for its channel 0 and gives "9_0".
    recorder->setData(0, CM::SingleChannelRole);
    for (int channel = 0; channel < 2; ++channel) {
        auto* row = new QStandardItem(QString("Channel%1").arg(channel + 1));
        row->setData(CM::ChannelItem, CM::ItemTypeRole);
        row->setData(channel, CM::IdRole);
        row->setData(7, CM::OwnerDeviceRole);
        recorder->appendRow(row);
    }
    auto* single = new QStandardItem("Gate");
    single->setData(CM::DeviceItem, CM::ItemTypeRole);
    single->setData(9, CM::IdRole);
    single->setData(1, CM::SingleChannelRole);
    group->appendRow(recorder);
    group->appendRow(single);
    devices.appendRow(group);

    CEMapWidget* page = openPage();
    struct Case
    {
        const char* what;
        QModelIndex row;
        QString key;
    };
    // The order matters for the last case: it follows a row that could be dragged, so an invalid
    // index must clear the earlier choice and not leave "9_0" behind.
    const Case cases[] = {
        {"group", group->index(), QString()},
        {"device with channels", recorder->index(), QString()},
        {"second channel", recorder->child(1)->index(), "7_1"},
        {"single camera", single->index(), "9_0"},
        {"nothing clicked", QModelIndex(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        page->onChannelItemLClicked(c.row);
        // The caller owns the returned data, hence the unique_ptr; a row that cannot be dragged
        // gives null.
        std::unique_ptr<MyMimeData> mime(page->channelMimeData());
        if (c.key.isEmpty()) {
            EXPECT_EQ(mime, nullptr);
        } else {
            ASSERT_NE(mime, nullptr);
            EXPECT_TRUE(mime->hasFormat("id"));
            EXPECT_TRUE(mime->hasFormat("mydata"));
            EXPECT_EQ(QString::fromUtf8(mime->data("id")), c.key);
        }
    }
}

// Built on the plain model fixture, so the test logs in as its own user and writes its own
// picture.
class EMapPageOfAnotherUser : public ModelFixture
{
protected:
    void TearDown() override
    {
        m_page.reset();
        ModelFixture::TearDown();
    }
    std::unique_ptr<CEMapWidget> m_page;
};

TEST_F(EMapPageOfAnotherUser, ThePageMakesTheAdministratorsFolderAndTheFile)
{
    ASSERT_GT(m_gateway->addUser("ops", "secret", 0xffff), 0);
    ASSERT_EQ(m_gateway->userLogin("ops", "secret", OVK_PLATFORM_LOCAL, nullptr), 1);
    // Removed after the login and before the page is built, so the administrator's folder found
    // afterwards was made by the page.
    QDir(m_home.filePath("data/users/admin")).removeRecursively();
    m_page = std::make_unique<CEMapWidget>();
    EXPECT_EQ(readAll(m_home.filePath("data/users/admin/map.xml")), kNewMapFile);
    EXPECT_TRUE(QDir(m_home.filePath("data/users/ops/maps")).exists());
    const QString plan = m_home.filePath("plan.png");
    ASSERT_TRUE(writePicture(plan));
    m_page->onMapAdded(plan, "Hall");
    // The two places differ by user: pictures go to the folder of whoever is logged in, while the
    // map list stays in the administrator's file.
    EXPECT_TRUE(QFileInfo::exists(m_home.filePath("data/users/ops/maps/Hall.png")));
    EXPECT_TRUE(readAll(m_home.filePath("data/users/admin/map.xml")).contains("name=\"Hall\""));
}

TEST_F(EMapPage, AFailedSaveIsReported)
{
    CEMapWidget* page = openPage();
    page->onMapAdded(picture("plan.png"), "Hall");
    ASSERT_TRUE(QFile::remove(mapFile()));
    // With its folder gone the file cannot be opened for writing. The page already holds the map
    // list in memory, so onMapChanged still has something to save and must report the failure.
    ASSERT_TRUE(QDir(m_home.filePath("data/users/admin")).removeRecursively());
    page->onMapChanged();
    ASSERT_TRUE(settle([&] { return tips().contains("The map file could not be saved!"); }, 10000));
}

// In the dark skin the trees and the tab not chosen lie on dark colours under the skin's light
// text, not on the light defaults where that text cannot be read.
TEST_F(EMapPage, TheDarkSkinsTextIsReadableOnTheTreesAndTabs)
{
    CAppSettings::setTheme("midnight");
    loadSkin();
    // The sheet is set before the page is built and applies to the whole application, which is why
    // the test clears it at the end.
    qApp->setStyleSheet(skinStyleSheet());
    CEMapWidget* page = openPage();
    page->onMapAdded(picture("plan.png"), "Hall");
    const QColor text = skinColor(SkinColorKey::StaticText);
    auto readable = [&](const QColor& back) {
        // Lightness runs from 0 to 255, so text at 200 needs a ground below 100 to count as
        // readable.
        return std::abs(back.lightness() - text.lightness()) > 100;
    };
    auto* tabs = page->findChild<QTabWidget*>("tabWidget");
    ASSERT_NE(tabs, nullptr);
    for (int index = 0; index < tabs->count(); ++index) {
        SCOPED_TRACE(index);
        tabs->setCurrentIndex(index);
        auto* tree = qobject_cast<QTreeView*>(tabs->currentWidget());
        ASSERT_NE(tree, nullptr);
        const QImage rows = tree->viewport()->grab().toImage();
        // A point near the bottom right corner, away from the few rows, shows the tree's empty
        // ground and not text.
        EXPECT_TRUE(readable(rows.pixelColor(rows.width() - 4, rows.height() - 4)));
        // Picks the tab not chosen, which works for exactly two tabs: 1 for 0 and 0 for 1. The
        // pixel is taken close to the tab's left edge to stay off its caption.
        const QRect other = tabs->tabBar()->tabRect(1 - index);
        const QImage bar = tabs->tabBar()->grab().toImage();
        EXPECT_TRUE(readable(bar.pixelColor(other.left() + 3, other.center().y())));
    }

    // The frame around the trees is the skin's border, not a light line.
    const QImage frame = tabs->grab().toImage();
    EXPECT_LT(frame.pixelColor(frame.width() - 1, frame.height() - 1).lightness(), 128);

    // A map smaller than the view: the margin around it is the skin's, not a white field.
    page->onMapAdded(picture("kiosk.png", 40, 30), "Kiosk");
    ASSERT_EQ(page->mapView()->shownScene()->mapId, "2");
    const QImage view = page->mapView()->viewport()->grab().toImage();
    EXPECT_TRUE(readable(view.pixelColor(view.width() - 4, 4)));
    qApp->setStyleSheet(QString());
}

// The contrast a label's colour must have with the plate it is drawn on: the guidelines' level
// for text of a label's size.
constexpr double kReadableText = 4.5;

// The colour most of the rectangle shows besides the pen: the ground the text stands on.
QColor groundOf(const QImage& picture, const QRect& rect, const QColor& pen)
{
    // Smoothed glyph edges give many shades with few pixels each, so the plate's single colour
    // wins the count. With 700 pixels of plate, 120 of pure pen and edge shades of 20 or fewer,
    // the plate is returned.
    QHash<QRgb, int> counts;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (picture.pixelColor(x, y).rgb() != pen.rgb())
                ++counts[picture.pixel(x, y)];
    // Dereferencing a QHash iterator gives the value, so max_element compares the counts and key()
    // then yields the colour. If the rectangle holds nothing but the pen, the pen comes back, and
    // its contrast with itself fails the test.
    return counts.isEmpty()
               ? pen
               : QColor::fromRgb(std::max_element(counts.cbegin(), counts.cend()).key());
}

// An alarmed camera's label reads over any map in either skin: the red and the green it flashes
// stand out from the plate under them as text must, over a white, a grey, a dark or a black
// picture and over the skin's margin beside the map.
TEST_F(EMapPage, AnAlarmedLabelReadsOverAnyPictureInEitherSkin)
{
    const struct
    {
        const char* name;
        QColor colour;
    } pictures[] = {{"white", Qt::white},
                    {"light", QColor(200, 200, 200)},
                    {"grey", QColor(128, 128, 128)},
                    {"dark", QColor(40, 40, 40)},
                    {"black", Qt::black}};
    // The channels of one device, each placed once on the maps of both skins.
    int channel = 0;
    for (const char* theme : {"default", "midnight"}) {
        CAppSettings::setTheme(QLatin1String(theme));
        loadSkin();
        qApp->setStyleSheet(skinStyleSheet());
        CEMapWidget* page = openPage();
        CEMapView* view = page->mapView();
        for (const auto& p : pictures) {
            QImage image(400, 300, QImage::Format_RGB32);
            image.fill(p.colour);
            // The skin's name is part of the picture and map names, so the second skin's maps do
            // not clash with files copied under the first.
            const QString path = m_home.filePath(QStringLiteral("%1-%2.png").arg(theme, p.name));
            ASSERT_TRUE(image.save(path));
            page->onMapAdded(path, QStringLiteral("%1 %2").arg(theme, p.name));
            ASSERT_NE(view->shownScene(), nullptr);
            // One camera on the picture, one on the margin above it.
            for (const QPointF at : {QPointF(60, 150), QPointF(60, -100)}) {
                SCOPED_TRACE(testing::Message() << theme << ", " << p.name << " picture, at "
                                                << at.x() << "," << at.y());
                const QString id = QStringLiteral("7_%1").arg(channel++);
                view->setEditMode(true);
                drop(view, id, view->mapFromScene(at));
                view->setEditMode(false);
                auto* marker = static_cast<CMapLabelItem*>(view->shownScene()->itemById(id));
                ASSERT_NE(marker, nullptr);
                // The label's rectangle is relative to the marker, so it is moved to where the
                // marker stands in the viewport, the coordinates of the grabbed image.
                const QRect label =
                    marker->labelRect().translated(view->mapFromScene(marker->scenePos()));
                // groundOf reads every pixel of the rectangle, so all of it has to lie inside the
                // grabbed image.
                ASSERT_TRUE(view->viewport()->rect().contains(label));
                marker->start();
                for (const Qt::GlobalColor colour : {Qt::red, Qt::green}) {
                    // A tick between the look and the picture: looked at again.
                    QImage shown;
                    // The colour is checked before and after the grab, and the image is kept only
                    // if both agree. Otherwise a picture of the green phase could be measured as
                    // red. Five misses leave the image null, and the assertion below stops the
                    // test.
                    for (int tries = 0; tries < 5 && shown.isNull(); ++tries) {
                        ASSERT_TRUE(settle([&] { return marker->color() == colour; }, 10000));
                        const QImage grabbed = view->viewport()->grab().toImage();
                        if (marker->color() == colour)
                            shown = grabbed;
                    }
                    ASSERT_FALSE(shown.isNull());
                    const QColor pen(colour);
                    const QColor ground = groundOf(shown, label, pen);
                    // The plate is what makes this pass on light pictures: pure red straight on
                    // white has a contrast of only about 4.0, below the 4.5 asked for.
                    EXPECT_GE(contrastRatio(pen, ground), kReadableText)
                        << QColor(colour).name().toStdString() << " on "
                        << ground.name().toStdString();
                }
                marker->stop();
            }
        }
        // The page is dropped while its skin is still set, so the next one is built wholly under
        // the next skin.
        m_page.reset();
    }
    qApp->setStyleSheet(QString());
}

} // namespace
