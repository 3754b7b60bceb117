/*
 * Keeps one scene per loaded map, keyed by map id, and shows at most one of them. currentScene,
 * currentPicture and the scene set on the base view belong together: showScene sets them along
 * with the thumbnail, forgetShownScene clears them. Panning goes through moveCentre and zooming
 * through on_zoomChanged, and both finish in followView, which settles centerPoint. The scenes
 * work on XML elements of a document kept outside the view, so they must be deleted before those
 * elements are freed. Edits are announced by signals; the view itself saves just when edit mode is
 * left.
 */
#include "cemapview.h"

#include "ceditmapsources.h"
#include "cfiledialogs.h"
#include "cmapdocument.h"
#include "cmaplabelitem.h"
#include "cmapscene.h"
#include "cthumbnail.h"
#include "ctipname.h"
#include "fancymessagebox.h"
#include "skin.h"
#include "ui_contralpanel.h"

#include <QAction>
#include <QDebug>
#include <QDir>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QMenu>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QTime>
#include <QToolButton>
#include <QWheelEvent>
#include <cmath>
#include <tinyxml.h>
#include <utility>

namespace {

// Each zoom level multiplies the scale by this, with level 50 unscaled: level 52 shows the map at
// 1.125 * 1.125 = 1.265625, level 49 at 1 / 1.125, about 0.89.
constexpr double kZoomStep = 1.125;

} // namespace

CEMapView::CEMapView(bool editMode_, QWidget* parent)
    : QGraphicsView(parent), panelUi(std::make_unique<Ui::ContralPanel>()), editMode(editMode_)
{
    editButton = new QToolButton(this);
    editButton->setText(tr("Enter the edit mode"));
    editButton->setFixedSize(150, 25);
    editButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    editButton->setCheckable(true);
    editButton->setChecked(false);
    editButton->setObjectName("CommonToolButton");
    connect(editButton, &QToolButton::clicked, this, &CEMapView::onEdit);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 0, 0, 30);
    layout->addWidget(editButton, 0, Qt::AlignBottom | Qt::AlignLeft);

    setMouseTracking(true);
    setDragMode(QGraphicsView::ScrollHandDrag);
    setAcceptDrops(true);
    setStyleSheet("QGraphicsView{border-top:1px solid rgb(176, 176, 176);}");

    controlPanel = new QWidget(this);
    panelUi->setupUi(controlPanel);
    controlPanel->move(10, 10);
    // The pad's arrows and zoom buttons are pictures, in the skin's ink: their names are their
    // tips too.
    const std::pair<QToolButton*, const char*> pictures[] = {
        {panelUi->up, "up"},       {panelUi->down, "down"},     {panelUi->left, "left"},
        {panelUi->right, "right"}, {panelUi->larger, "larger"}, {panelUi->smaller, "smaller"}};
    for (const auto& [button, picture] : pictures) {
        button->setIcon(
            QIcon(skinPath() + QStringLiteral("/icons/map_%1.png").arg(QLatin1String(picture))));
        CTipName::apply(button, button->accessibleName());
    }

    thumbnail = new CThumbnail(this);
    // Set before the slider is connected, so no zoom runs here. The 50 has to match the starting
    // value of zoomLevel.
    panelUi->slider->setRange(1, 100);
    panelUi->slider->setValue(50);

    addMapAction = new QAction(tr("Add Map"), this);
    connect(addMapAction, &QAction::triggered, this, &CEMapView::onAddMap);

    connect(panelUi->up, &QToolButton::clicked, this, &CEMapView::on_moveCenterUp);
    connect(panelUi->down, &QToolButton::clicked, this, &CEMapView::on_moveCenterDown);
    connect(panelUi->left, &QToolButton::clicked, this, &CEMapView::on_moveCenterLeft);
    connect(panelUi->right, &QToolButton::clicked, this, &CEMapView::on_moveCenterRight);
    connect(panelUi->larger, &QToolButton::clicked, this, &CEMapView::on_zoomLarger);
    connect(panelUi->smaller, &QToolButton::clicked, this, &CEMapView::on_zoomSmaller);
    connect(panelUi->slider, &QSlider::valueChanged, this, &CEMapView::on_zoomChanged);
    connect(thumbnail, &CThumbnail::translateto, this, &CEMapView::translateto);
}

CEMapView::~CEMapView()
{
    // The scenes go before the view's members they call back into.
    clearScenes(false);
}

QPoint CEMapView::middleOf(const QPixmap* picture)
{
    return picture ? QPoint(picture->width() / 2, picture->height() / 2) : QPoint();
}

// Creates the scene for a map element, or reloads the one already kept under its id. Returns -1
// for an element without an id, otherwise 0, also for a null element. With link set the element is
// handed over to mapsElement, so one that is already in the document must come with link false.
int CEMapView::setMapScene(TiXmlElement* element, bool link, bool show)
{
    if (!element)
        return 0;
    const TiXmlNode* parentNode = element->Parent();
    const bool isSubMap = parentNode && QByteArray(parentNode->Value()) == "Map";
    const char* idText = element->Attribute("id");
    if (!idText)
        return -1;
    const QString id = QString::fromUtf8(idText);
    CMapScene* scene = scenes.value(id);
    const bool created = !scene;
    if (created)
        scene = new CMapScene(this, editMode, isSubMap);
    scene->mapId = id;
    const char* image = element->Attribute("image");
    // Replaced even when the scene is not shown, so code that loads several maps has to load the
    // one to show last.
    currentPicture = scene->setBackground(QString::fromUtf8(image ? image : ""));
    scene->loadItems(element);
    if (show) {
        setScene(scene);
        currentScene = scene;
    }
    scenes.insert(id, scene);
    if (currentPicture) {
        centerPoint = middleOf(currentPicture);
        centerMap(centerPoint);
    }
    if (link && mapsElement)
        mapsElement->LinkEndChild(element);
    // A reloaded scene still has its connections; connecting again would deliver each click and
    // change twice.
    if (created) {
        connect(scene, qOverload<QString>(&CMapScene::itemClicked), this, &CEMapView::itemClicked);
        connect(scene, qOverload<QString>(&CMapScene::itemDoubleClicked), this,
                &CEMapView::itemDoubleClicked);
        connect(scene, qOverload<QString>(&CMapScene::itemRClicked), this,
                &CEMapView::itemRClicked);
        connect(scene, &CMapScene::updateItems, thumbnail, &CThumbnail::updateItems);
        connect(scene, &CMapScene::itemChanged, this, &CEMapView::mapChanged);
        connect(scene, &CMapScene::itemRemove, this, &CEMapView::itemRemove);
    }
    return 0;
}

void CEMapView::setMaps(TiXmlElement* maps)
{
    // The old scenes refer to elements of the previous tree, so they go before the new one is
    // taken. With null the view is left empty.
    clearScenes(false);
    mapsElement = maps;
    if (!maps)
        return;
    for (TiXmlElement* map = maps->FirstChildElement("Map"); map; map = map->NextSiblingElement())
        setMapScene(map, false, false);
    if (currentPicture)
        thumbnail->setPicture(*currentPicture);
    if (currentScene)
        thumbnail->setItems(currentScene->items());
}

void CEMapView::clearScenes(bool removeElements)
{
    while (!scenes.isEmpty()) {
        // Taken out of the map before it is deleted, so that a lookup by id cannot return a scene
        // being destroyed.
        CMapScene* scene = scenes.take(scenes.firstKey());
        if (removeElements)
            scene->removeMapElement();
        // The base class has to be named: this class's own scene(id) hides scene().
        if (scene == QGraphicsView::scene())
            setScene(nullptr);
        delete scene;
    }
    currentPicture = nullptr;
    currentScene = nullptr;
    // The counters went with the scenes, so a later stop must find no record.
    countedAlarms.clear();
    thumbnail->setPicture(QPixmap());
}

void CEMapView::showScene(CMapScene* scene)
{
    setScene(scene);
    currentScene = scene;
    // A null pixmap becomes a null pointer, which middleOf, scaleOverview and on_zoomChanged take
    // as no picture.
    currentPicture = scene->picture()->isNull() ? nullptr : scene->picture();
    thumbnail->setPicture(currentPicture ? *currentPicture : QPixmap());
    thumbnail->setItems(scene->items());
}

void CEMapView::showMap(const QString& id)
{
    CMapScene* scene = scenes.value(id);
    if (!scene || scene == currentScene)
        return;
    // Comes before the switch because setEditMode works on currentScene: the outgoing map leaves
    // edit mode and the document is saved.
    setEditMode(false);
    showScene(scene);
    centerPoint = middleOf(currentPicture);
    centerMap(centerPoint);
}

// Unlike showMap, this leaves edit mode alone and recentres even a scene already shown. A point of
// exactly (0, 0) counts as not given, and the middle of the picture is used.
bool CEMapView::switchMapScene(CMapScene* scene, QPointF point)
{
    if (!scene)
        return false;
    showScene(scene);
    centerPoint = point.isNull() ? middleOf(currentPicture) : point.toPoint();
    centerMap(centerPoint);
    return true;
}

bool CEMapView::switchMapScene(const QString& id, QPointF point)
{
    return switchMapScene(scenes.value(id), point);
}

void CEMapView::centerMap(QPoint point)
{
    moveCentre(point);
}

void CEMapView::centerMap(double x, double y)
{
    moveCentre(QPointF(x, y));
}

// centerOn scrolls the view and so calls scrollContentsBy; the flag keeps those steps from
// overwriting centerPoint. followView then compares the wanted centre with the place the view
// reached.
void CEMapView::moveCentre(QPointF point)
{
    {
        const QScopedValueRollback<bool> own(centring, true);
        centerPoint = QPoint(int(point.x()), int(point.y()));
        centerOn(point);
    }
    followView();
}

// Near an edge the view cannot scroll far enough to centre a point. In an 800 wide viewport at
// level 50, a kept x of 100 that appears at pixel 250 is 150 short of the middle at 400, so the
// centre becomes x = 250. Within one pixel it is kept, which stops rounding from making it drift.
void CEMapView::followView()
{
    const QPointF middle = QRectF(viewport()->rect()).center();
    const QPointF kept = viewportTransform().map(QPointF(centerPoint));
    // The view scrolls by whole pixels: a centre it shows to the pixel stays as it was.
    if (qAbs(kept.x() - middle.x()) > 1 || qAbs(kept.y() - middle.y()) > 1)
        centerPoint = viewportTransform().inverted().map(middle).toPoint();
    thumbnail->translate(centerPoint);
    thumbnail->update();
}

void CEMapView::scrollContentsBy(int dx, int dy)
{
    QGraphicsView::scrollContentsBy(dx, dy);
    // Hand dragging and scroll bars get here with the flag clear. Code that sets the flag calls
    // followView itself afterwards.
    if (!centring)
        followView();
}

void CEMapView::on_moveCenterUp()
{
    // The pad moves in scene units, so the step on screen follows the zoom: 50 pixels at level 50,
    // about 63 at level 52.
    centerPoint.ry() -= 50;
    centerMap(centerPoint);
}

void CEMapView::on_moveCenterDown()
{
    centerPoint.ry() += 50;
    centerMap(centerPoint);
}

void CEMapView::on_moveCenterLeft()
{
    centerPoint.rx() += 50;
    centerMap(centerPoint);
}

void CEMapView::on_moveCenterRight()
{
    centerPoint.rx() -= 50;
    centerMap(centerPoint);
}

void CEMapView::translateto(QPoint point)
{
    centerPoint = point;
    centerMap(centerPoint);
}

void CEMapView::mouseReleaseEvent(QMouseEvent* event)
{
    QGraphicsView::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton)
        openMapMenu(event->position().toPoint());
}

void CEMapView::openMapMenu(QPoint viewPos)
{
    if (!currentScene || currentScene->isSubMap())
        return;
    // Kept for onMapAdded, which runs after the menu and two dialogs, when the cursor may be
    // elsewhere.
    menuPoint = viewPos;
    QMenu menu(this);
    menu.addAction(addMapAction);
    menu.exec(QCursor::pos());
}

// Passes on the zoomed picture's width over the view's width: a 1600 wide picture in an 800 wide
// view gives 2 at level 50 and about 2.53 at level 52.
void CEMapView::scaleOverview(int viewWidth)
{
    if (currentPicture && !currentPicture->isNull() && viewWidth > 0)
        thumbnail->scaled(currentPicture->width() * std::pow(kZoomStep, zoomLevel - 50) /
                          viewWidth);
}

void CEMapView::on_zoomChanged(int value)
{
    if (value == zoomLevel || value < 1 || value > 100 || !currentPicture)
        return;
    // scale() multiplies the transform already in place, so the factor covers just the difference:
    // from 50 to 53 it is 1.125 cubed, about 1.42.
    const double factor = std::pow(kZoomStep, value - zoomLevel);
    {
        const QScopedValueRollback<bool> own(centring, true);
        scale(factor, factor);
    }
    // Stored before scaleOverview, which reads it.
    zoomLevel = value;
    scaleOverview(width());
    followView();
    emit zoomChanged(int(zoomLevel));
}

void CEMapView::on_zoomLarger()
{
    panelUi->slider->setValue(int(zoomLevel + 1));
}

void CEMapView::on_zoomSmaller()
{
    panelUi->slider->setValue(int(zoomLevel - 1));
}

void CEMapView::wheelEvent(QWheelEvent* event)
{
    // A wheel notch of 120 units is one level: 120 / 8 / 15 = 1, negated, takes 50 to 49. The
    // slider's range keeps the result within 1 to 100.
    const double steps = (-event->angleDelta().y() / 8.0) / 15.0;
    panelUi->slider->setValue(int(zoomLevel + steps));
}

void CEMapView::resizeEvent(QResizeEvent* event)
{
    {
        // The base class scrolls as the viewport changes size: the centre seen before stays.
        const QScopedValueRollback<bool> own(centring, true);
        QGraphicsView::resizeEvent(event);
    }
    if (width() > 0)
        thumbnail->setAspectRatio(double(height()) / width());
    thumbnail->move(width() - thumbnail->width(), height() - thumbnail->height());
    // Puts the centre seen before the resize back in the middle of the new viewport.
    centerMap(centerPoint);
    scaleOverview(width());
    thumbnail->translate(centerPoint);
}

// With no map shown, just the button is reset, which undoes the toggle made by a click on it.
// Leaving edit mode saves the whole document that mapsElement belongs to.
void CEMapView::setEditMode(bool on)
{
    if (!currentScene) {
        editButton->setChecked(false);
        editButton->setText(tr("Enter the edit mode"));
        return;
    }
    editMode = on;
    if (on) {
        editButton->setText(tr("Cancel the editor"));
        editButton->setChecked(true);
    } else {
        editButton->setText(tr("Enter the edit mode"));
        editButton->setChecked(false);
        if (mapsElement)
            CMapDocument::saveOrReport(mapsElement->GetDocument());
    }
    currentScene->setEditMode(on);
}

void CEMapView::onEdit(bool on)
{
    setEditMode(on);
}

void CEMapView::onAddMap()
{
    const QString picture =
        CFileDialogs::openFile(this, tr("Browse"), QDir::currentPath(), "*.png *.xpm *.jpg *.bmp");
    if (picture.isEmpty())
        return;
    // With WA_DeleteOnClose the dialog is gone when exec() returns and must not be touched after
    // it. onMapAdded runs inside exec().
    auto* dialog = new CEditMapSources(nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &CEditMapSources::addMap, this, &CEMapView::onMapAdded);
    dialog->setPicture(picture);
    dialog->exec();
}

void CEMapView::onMapAdded(const QString& picture, const QString& name)
{
    if (currentScene)
        emit addMap(currentScene->mapId, picture, name, mapToScene(menuPoint).toPoint());
}

void CEMapView::dropEvent(QDropEvent* event)
{
    if (!editMode) {
        FancyMessageBox::showMessage(
            tr("Not edit mode are not allowed to drag and drop the device"));
        return;
    }
    const QMimeData* mime = event->mimeData();
    if (!mime)
        return;
    const QPoint place = mapToScene(event->position().toPoint()).toPoint();
    if (!mime->hasFormat("id"))
        return;
    const QString id = QString::fromUtf8(mime->data("id"));
    // A camera may stand on one map at a time, so the hidden scenes are searched too.
    for (CMapScene* scene : std::as_const(scenes)) {
        if (scene->itemById(id)) {
            FancyMessageBox::showMessage(tr("Channel has been placed!"));
            return;
        }
    }
    auto* element = new TiXmlElement("Camera");
    element->SetAttribute("id", id.toUtf8().constData());
    element->SetAttribute("type", "1");
    element->SetAttribute("direction", "0");
    // Once placed, the element is no longer this method's to free; when refused, it still is.
    // Success also means that currentScene is set.
    if (placeItem(element, place))
        emit addItem(currentScene->mapId, id, place);
    else
        delete element;
    // Accepts the drop but reports that nothing was moved, so the drag source has no cause to
    // remove its item.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
}

// Refuses an element without an id, a view with no map, and a link to a map that already holds the
// shown one: if A contains B, A cannot be placed on B. On false the caller still owns the element.
bool CEMapView::placeItem(TiXmlElement* element, QPoint point)
{
    const char* idText = element->Attribute("id");
    if (!idText || !currentScene)
        return false;
    if (CMapScene* linked = scenes.value(QString::fromUtf8(idText));
        linked && linked->items().contains(currentScene->mapId))
        return false;
    const bool placed = currentScene->addItemFromElement(element, point.x(), point.y());
    if (placed)
        emit mapChanged();
    return placed;
}

void CEMapView::forgetScene(const QString& id)
{
    CMapScene* scene = scenes.take(id);
    if (!scene)
        return;
    // The records name the map by id. Left behind, they would count down a later scene that took
    // the same id.
    forgetAlarmsOf(id);
    if (scene == currentScene)
        forgetShownScene();
    delete scene;
}

// Unlike setEditMode(false), this does not save the document.
void CEMapView::forgetShownScene()
{
    // Edit mode belongs to the map on screen: none is left to edit.
    editMode = false;
    editButton->setChecked(false);
    editButton->setText(tr("Enter the edit mode"));
    setScene(nullptr);
    currentScene = nullptr;
    currentPicture = nullptr;
    thumbnail->setPicture(QPixmap());
}

// Works from the innermost maps outwards and ends with the element itself if it is a map. The
// elements must still be alive, as the ids are read from them.
void CEMapView::dropNestedScenes(TiXmlElement* element)
{
    for (TiXmlElement* child = element->FirstChildElement("Map"); child;
         child = child->NextSiblingElement("Map"))
        dropNestedScenes(child);
    const char* idText = element->Attribute("id");
    if (QByteArray(element->Value()) == "Map" && idText)
        forgetScene(QString::fromUtf8(idText));
}

// The nested scenes go first, while their elements can still be walked; removeMapElement comes
// after that. The id is read again once the scene is deleted, so callers must pass a string of
// their own, not the scene's mapId. The signal goes out even when no scene has this id, so that
// listeners can drop their entry.
void CEMapView::removeMap(const QString& id)
{
    if (CMapScene* scene = scenes.value(id)) {
        if (TiXmlElement* element = scene->mapElement()) {
            for (TiXmlElement* child = element->FirstChildElement("Map"); child;
                 child = child->NextSiblingElement("Map"))
                dropNestedScenes(child);
        }
        if (scene == currentScene)
            forgetShownScene();
        scene->removeMapElement();
        scenes.remove(id);
        forgetAlarmsOf(id);
        if (scene == QGraphicsView::scene())
            setScene(nullptr);
        delete scene;
    }
    emit itemRemove(id);
}

void CEMapView::removeItemEverywhere(const QString& id)
{
    // A removed link takes the scenes nested in it along: look each scene up again.
    const QList<QString> ids = scenes.keys();
    for (const QString& sceneId : ids) {
        if (CMapScene* scene = scenes.value(sceneId))
            scene->removeItem(id);
    }
}

// Returns -1 for a start whose camera was not found, otherwise 0. Say A is shown with no alarm
// counted and a camera on B starts: B comes forward, its counter becomes 1 and the alarm is
// recorded under B. A start for a camera found just on A then gets -1, and B stays on screen until
// its counter is back at 0.
int CEMapView::on_emapAlarm(const QString& key, int type, int start)
{
    if (type == -1)
        return 0;
    auto* item = currentScene ? static_cast<CMapLabelItem*>(currentScene->itemById(key)) : nullptr;
    if (!item && (!currentScene || currentScene->alarmCount <= 0)) {
        for (CMapScene* scene : std::as_const(scenes)) {
            if (QGraphicsWidget* found = scene->itemById(key)) {
                item = static_cast<CMapLabelItem*>(found);
                // Only a start brings another map forward; a stop reaches its item without a
                // switch.
                if (start == 1)
                    switchMapScene(scene, item->pos());
                break;
            }
        }
    }
    const QString alarm = key + QLatin1Char('/') + QString::number(type);
    if (start != 1) {
        // Only a counted start is counted down, on the map that counted it: the stop of a
        // refused start changes no counter, and one of an alarm begun elsewhere not the shown map.
        if (CMapScene* counted = scenes.value(countedAlarms.take(alarm)))
            --counted->alarmCount;
    }
    if (!item)
        return start == 1 ? -1 : 0;
    if (start == 1) {
        item->start();
        qDebug().noquote() << QTime::currentTime().toString("mm:ss") + "Alarm accept";
        if (currentScene) {
            // A start repeated while the alarm lasts is the same alarm.
            if (!countedAlarms.contains(alarm)) {
                // By now currentScene is the map holding the camera, switched to above if need be.
                // Its id is recorded rather than a pointer, so a stop after the scene is gone
                // finds nothing.
                ++currentScene->alarmCount;
                countedAlarms.insert(alarm, currentScene->mapId);
            }
            // Needed after a switch as well: for a camera at (0, 0) switchMapScene went to the
            // middle of the picture.
            centerMap(item->pos().toPoint());
        }
    } else {
        item->stop(1);
        qDebug().noquote() << QTime::currentTime().toString("mm:ss") + "Alarm miss";
    }
    return 0;
}

void CEMapView::forgetAlarmsOf(const QString& id)
{
    countedAlarms.removeIf([&](const auto& counted) { return counted.value() == id; });
}
