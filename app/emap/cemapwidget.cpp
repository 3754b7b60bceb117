/*
 * Ties the map file, the tree of maps and the map view together on one page. Rows, scenes and XML
 * elements are matched by the element's id, and cameras use the key "<device>_<channel>" in the
 * file, in drags and in alarms. The document owns the elements that the scenes use, so closing
 * clears the view before the document. A removal goes to the view first and comes back as
 * itemRemove, which drops the tree row and saves; a new map goes to the document first, then to
 * the view and the tree.
 */
#include "cemapwidget.h"

#include "alarmstate.h"
#include "cdevicetreeview.h"
#include "ceditmapsources.h"
#include "cemapview.h"
#include "cfiledialogs.h"
#include "cgloballogic.h"
#include "cmapdocument.h"
#include "cmapscene.h"
#include "cmodelmanager.h"
#include "fancymessagebox.h"
#include "mymimedata.h"
#include "skin.h"

#include <QAction>
#include <QCursor>
#include <QDir>
#include <QDrag>
#include <QGridLayout>
#include <QHeaderView>
#include <QIcon>
#include <QMenu>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>
#include <tinyxml.h>

namespace {

// A missing attribute gives a null string instead of passing a null pointer on to be read as text.
QString attribute(const TiXmlElement* element, const char* name)
{
    const char* text = element->Attribute(name);
    return text ? QString::fromUtf8(text) : QString();
}

// "<device name>:<channel + 1>" of a camera key "<device>_<channel>".
QString cameraText(const QString& key)
{
    int device = 0;
    int channel = 0;
    // "12_3" gives device 12 and channel 3, shown as channel 4. Numbers that cannot be read stay
    // 0.
    std::sscanf(key.toLocal8Bit().constData(), "%d_%d", &device, &channel);
    OVK_DeviceInfo info;
    CGlobalLogic::instance()->getDeviceInfo(device, &info);
    return QStringLiteral("%1:%2").arg(QString::fromLocal8Bit(info.Name)).arg(channel + 1);
}

// Searches depth first, testing a row before the rows below it, and returns the first match. The
// parent passed in is not tested itself.
QStandardItem* findIn(QStandardItem* parent, const QString& id)
{
    for (int row = 0; row < parent->rowCount(); ++row) {
        QStandardItem* child = parent->child(row);
        if (child->data(CEMapWidget::MapIdRole).toString() == id)
            return child;
        if (QStandardItem* found = findIn(child, id))
            return found;
    }
    return nullptr;
}

} // namespace

CEMapWidget::CEMapWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName("CEMapWidget");
    resize(742, 513);
    auto* grid = new QGridLayout(this);
    grid->setObjectName("gridLayout");
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName("tabWidget");
    grid->addWidget(m_tabs, 0, 0);

    CModelManager* models = CModelManager::instance();
    m_channelTree = new CDeviceTreeView(m_tabs);
    m_channelTree->header()->hide();
    // The model comes from CModelManager, not from this page. The map tree below is filled here,
    // through m_mapModel.
    m_channelTree->setModel(models->model(CModelManager::DeviceTree));
    m_channelTree->expandAll();
    m_mapModel = models->model(CModelManager::EMapTree);
    m_mapTree = new CDeviceTreeView(m_tabs);
    m_mapTree->header()->hide();
    m_mapTree->setModel(m_mapModel);
    m_tabs->addTab(m_mapTree, tr("Maps"));
    m_tabs->addTab(m_channelTree, tr("All Channels"));
    m_tabs->setFixedWidth(180);

    m_removeAction = new QAction(tr("Remove"), this);
    connect(m_removeAction, &QAction::triggered, this, &CEMapWidget::onRemove);
    m_addMapAction = new QAction(tr("Add Map"), this);
    connect(m_addMapAction, &QAction::triggered, this, &CEMapWidget::onAddMap);

    m_view = new CEMapView(false, this);
    grid->addWidget(m_view, 0, 1, 2, 1);

    connect(m_mapTree, &CDeviceTreeView::leftClicked, this, &CEMapWidget::onViewItemLClicked);
    connect(m_mapTree, &CDeviceTreeView::rightClicked, this, &CEMapWidget::onViewItemRClicked);
    connect(m_mapTree, &CDeviceTreeView::triggerBackContext, this,
            &CEMapWidget::onTriggerTreeBackContex);
    connect(m_view, &CEMapView::itemDoubleClicked, this, &CEMapWidget::onViewItemDoubleClicked);
    connect(m_view, &CEMapView::itemRemove, this, &CEMapWidget::onItemRemove);
    connect(m_view, &CEMapView::addMap, this,
            qOverload<const QString&, const QString&, const QString&, QPoint>(
                &CEMapWidget::onMapAdded));
    connect(m_view, &CEMapView::addItem, this, &CEMapWidget::onItemAdded);
    connect(m_view, &CEMapView::mapChanged, this, &CEMapWidget::onMapChanged);
    connect(m_channelTree, &CDeviceTreeView::dragStart, this, &CEMapWidget::onChannelDraged);
    connect(m_channelTree, &CDeviceTreeView::leftClicked, this,
            &CEMapWidget::onChannelItemLClicked);
    // Right clicks are noted as well, since the row last pressed decides what channelMimeData puts
    // into a drag.
    connect(m_channelTree, &CDeviceTreeView::rightClicked, this,
            &CEMapWidget::onChannelItemLClicked);

    OVK_UserInfo user;
    CGlobalLogic::instance()->getLoginedUser(&user);
    m_picturesFolder = CMapDocument::picturesFolder(QString::fromLocal8Bit(user.Name));
    // The administrator's folder, where the map file lives, may not exist for this login.
    onUpdateMap(CMapDocument::defaultPath());
    m_mapTree->expandAll();

    // Connected after the map file is loaded, so the first alarm handled here already has scenes
    // to search.
    connect(CGlobalLogic::instance(), &CGlobalLogic::alarmInfo, this, &CEMapWidget::onEmapAlarm);
    if (!m_picturesFolder.isEmpty() && !QDir(m_picturesFolder).exists())
        QDir().mkpath(m_picturesFolder);
}

CEMapWidget::~CEMapWidget()
{
    // The scenes point into the document: they go first.
    m_view->clearScenes(false);
    // With the view already empty, this clears the tree and frees the document.
    closeMapFile();
}

void CEMapWidget::onUpdateMap(const QString& path)
{
    openMapFile(path);
}

void CEMapWidget::showEvent(QShowEvent* event)
{
    // Each show asks for a map again, but showCurrentMap does nothing while one is on screen.
    QWidget::showEvent(event);
    // Once laid out, so that the map and its overview take the view's real size.
    QTimer::singleShot(0, this, [this] { showCurrentMap(QString()); });
}

// If the file cannot be opened, the document object stays while the tree and view are empty, so a
// later attempt to add a map still gets its answer from addMap.
void CEMapWidget::openMapFile(const QString& path)
{
    closeMapFile();
    m_document = std::make_unique<CMapDocument>(path);
    if (m_document->open())
        loadMapTree();
}

void CEMapWidget::closeMapFile()
{
    m_mapModel->clear();
    // Deletes the scenes while the elements they refer to still exist; the document must be reset
    // after this.
    m_view->setMaps(nullptr);
    m_maps = nullptr;
    m_document.reset();
}

void CEMapWidget::loadMapTree()
{
    m_maps = m_document->maps();
    CMapScene* shown = m_view->shownScene();
    // The id and centre are copied out because setMaps deletes the shown scene and moves the
    // centre while it loads.
    const QString shownId = shown ? shown->mapId : QString();
    const QPoint shownCenter = m_view->center();
    m_view->setMaps(m_maps);
    m_mapModel->clear();
    if (!shownId.isEmpty())
        m_view->switchMapScene(shownId, shownCenter);
    if (!m_maps)
        return;
    for (TiXmlElement* map = m_maps->FirstChildElement("Map"); map;
         map = map->NextSiblingElement()) {
        // Without an id a row could not be matched to a scene, shown or removed; setMapScene turns
        // such an element down too.
        if (!map->Attribute("id"))
            continue;
        QStandardItem* row = rowFor(map, false);
        m_mapModel->appendRow(row);
        loadMapChildren(map, row);
    }
}

// Adds a row for each child with an id, whatever its tag, and goes deeper only into nested maps.
void CEMapWidget::loadMapChildren(TiXmlElement* element, QStandardItem* row)
{
    for (TiXmlElement* child = element->FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        if (!child->Attribute("id"))
            continue;
        QStandardItem* childRow = rowFor(child, true);
        if (QByteArray(child->Value()) == "Map")
            loadMapChildren(child, childRow);
        row->appendRow(childRow);
    }
}

// The row belongs to the caller until it is appended to a model.
QStandardItem* CEMapWidget::mapRow(const QString& name, const QString& id) const
{
    auto* row = new QStandardItem(QIcon(skinPath() + "/icons/map.png"), name);
    row->setData(id, MapIdRole);
    row->setData(QStringLiteral("Map"), MapTagRole);
    row->setEditable(false);
    return row;
}

QStandardItem* CEMapWidget::cameraRow(const QString& id, QPoint pos) const
{
    auto* row = new QStandardItem(QIcon(skinPath() + "/icons/IPC_Connected.png"), cameraText(id));
    row->setData(id, MapIdRole);
    row->setData(QStringLiteral("Camera"), MapTagRole);
    // onViewItemLClicked reads the position back from these roles to centre the view on the
    // camera.
    row->setData(pos.x(), MapXRole);
    row->setData(pos.y(), MapYRole);
    row->setEditable(false);
    return row;
}

QStandardItem* CEMapWidget::rowFor(TiXmlElement* element, bool nested) const
{
    const QString tag = QString::fromUtf8(element->Value());
    const QString id = attribute(element, "id");
    const QPoint pos = CMapDocument::readPos(element);
    // A camera row has its position already, whether nested or not; the other rows get theirs
    // below, and only when nested, since a top-level map lies on no other map.
    if (tag == QLatin1String("Camera"))
        return cameraRow(id, pos);
    QStandardItem* row = nullptr;
    if (tag == QLatin1String("Map")) {
        row = mapRow(attribute(element, "name"), id);
    } else {
        // Any other tag is shown by its id and keeps its tag in MapTagRole. Such rows can be
        // edited, except for Device and AlarmDev.
        row = new QStandardItem(id);
        row->setData(id, MapIdRole);
        row->setData(tag, MapTagRole);
        if (tag == QLatin1String("Device"))
            row->setIcon(QIcon(skinPath() + "/icons/DVR_Connected.png"));
        row->setEditable(tag != QLatin1String("Device") && tag != QLatin1String("AlarmDev"));
    }
    if (nested) {
        row->setData(pos.x(), MapXRole);
        row->setData(pos.y(), MapYRole);
    }
    return row;
}

QStandardItem* CEMapWidget::findRow(const QString& id) const
{
    return findIn(m_mapModel->invisibleRootItem(), id);
}

void CEMapWidget::removeMapRow(const QString& id)
{
    if (QStandardItem* row = findRow(id)) {
        // QStandardItem gives no parent for a top-level row, so the invisible root stands in for
        // it. The rows below the removed one go with it.
        QStandardItem* parent = row->parent() ? row->parent() : m_mapModel->invisibleRootItem();
        parent->removeRow(row->row());
    }
}

// Remembers the row for onRemove and, if it is a map, for showCurrentMap. For anything else the
// map is that of the parent row.
void CEMapWidget::onViewItemLClicked(const QModelIndex& index)
{
    m_clickedRow = index;
    if (index.data(MapTagRole).toString() == QLatin1String("Map")) {
        m_view->showMap(index.data(MapIdRole).toString());
        m_currentMapRow = index;
    } else {
        m_view->showMap(index.parent().data(MapIdRole).toString());
        // Follows showMap, which centres a newly shown map on the middle of its picture. If the
        // map was already on screen, just this move happens.
        m_view->centerMap(index.data(MapXRole).toDouble(), index.data(MapYRole).toDouble());
    }
}

void CEMapWidget::onViewItemRClicked(const QModelIndex& index)
{
    // Acts as a left click first, so that Remove applies to the row under the cursor.
    onViewItemLClicked(index);
    QMenu menu(this);
    menu.addAction(m_removeAction);
    menu.exec(QCursor::pos());
}

// A menu for the tree as a whole: the map added from here becomes a top-level one.
void CEMapWidget::onTriggerTreeBackContex()
{
    QMenu menu(this);
    menu.addAction(m_addMapAction);
    menu.exec(QCursor::pos());
}

void CEMapWidget::onViewItemDoubleClicked(const QString& id)
{
    m_view->showMap(id);
}

void CEMapWidget::onRemove()
{
    if (!m_clickedRow.isValid())
        return;
    // Both ids are copied before the removal, which takes the row away. A top-level row has an
    // invalid parent index and so an empty parent id: its whole map goes. For a nested row, the id
    // is removed from each scene that holds it.
    const QString id = m_clickedRow.data(MapIdRole).toString();
    const QString parentId = m_clickedRow.parent().data(MapIdRole).toString();
    if (parentId.isEmpty())
        m_view->removeMap(id);
    else
        m_view->removeItemEverywhere(id);
    showCurrentMap(parentId);
}

// Picks a map when none is on screen: the map row last clicked if it still exists, then the row of
// fallbackId, then the first top-level map. After the shown nested map is removed, the fallback is
// the map it lay on.
void CEMapWidget::showCurrentMap(const QString& fallbackId)
{
    if (m_view->shownScene())
        return;
    QModelIndex row = m_currentMapRow;
    if (!row.isValid() && !fallbackId.isEmpty())
        if (QStandardItem* item = findRow(fallbackId))
            row = item->index();
    for (int top = 0; !row.isValid() && top < m_mapModel->rowCount(); ++top)
        if (m_mapModel->item(top)->data(MapTagRole).toString() == QLatin1String("Map"))
            row = m_mapModel->index(top, 0);
    if (!row.isValid())
        return;
    m_view->showMap(row.data(MapIdRole).toString());
    m_currentMapRow = row;
    m_mapTree->setCurrentIndex(row);
}

// The row goes and the file is saved, also when the removal began in the view.
void CEMapWidget::onItemRemove(const QString& id)
{
    removeMapRow(id);
    onMapChanged();
}

void CEMapWidget::onMapChanged()
{
    // No document is held once the file is closed. Each reported change writes the document at
    // once.
    if (m_document)
        m_document->saveOrReport(m_document->document());
}

void CEMapWidget::onAddMap()
{
    const QString picture =
        CFileDialogs::openFile(this, tr("Browse"), QDir::currentPath(), "*.png *.xpm *.jpg *.bmp");
    if (picture.isEmpty())
        return;
    auto* dialog = new CEditMapSources(nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The two-argument signal needs the matching overload, which adds the map at the top level.
    // The slot runs inside exec(), after which the dialog is gone.
    connect(dialog, &CEditMapSources::addMap, this,
            qOverload<const QString&, const QString&>(&CEMapWidget::onMapAdded));
    dialog->setPicture(picture);
    dialog->exec();
}

void CEMapWidget::onMapAdded(const QString& picture, const QString& name)
{
    onMapAdded(QString(), picture, name, QPoint(0, 0));
}

void CEMapWidget::onMapAdded(const QString& parentId, const QString& picture, const QString& name,
                             QPoint pos)
{
    if (!m_document)
        return;
    TiXmlElement* map = nullptr;
    // A refusal leaves tree and view as they were. After Added, map points to an element that is
    // already in the document, which is why setMapScene is called below with link false.
    switch (m_document->addMap(parentId, picture, name, pos, m_picturesFolder, &map)) {
    case CMapDocument::AddResult::Damaged:
        FancyMessageBox::showMessage(tr("The map file is damaged: no map can be added!"));
        return;
    case CMapDocument::AddResult::PictureRefused:
        FancyMessageBox::showMessage(tr("FileName Error or File is Exist!"));
        return;
    case CMapDocument::AddResult::Added:
        break;
    }
    if (parentId.isEmpty()) {
        m_view->setMapScene(map, false, true);
    } else {
        // The parent's scene is reloaded from its element, which now contains the new map. It has
        // to come before the new map, because setMapScene sets currentPicture on each call and the
        // last one must be the map shown.
        m_view->setMapScene(map->Parent()->ToElement(), false, false);
        m_view->setMapScene(map, false, true);
    }
    onMapChanged();
    QStandardItem* row = mapRow(name, attribute(map, "id"));
    if (parentId.isEmpty()) {
        m_mapModel->appendRow(row);
    } else if (QStandardItem* parentRow = findRow(parentId)) {
        // Under the parent's own row, wherever the tree was last clicked.
        parentRow->appendRow(row);
    } else {
        // No model has taken the row, so it is freed here.
        delete row;
    }
}

// Adds just the row: placeItem has already reported the change, and that saved the file.
void CEMapWidget::onItemAdded(const QString& mapId, const QString& id, QPoint pos)
{
    // Under the row of the map the camera went onto, which the view may have switched to
    // without a click in the tree.
    if (QStandardItem* mapRowItem = findRow(mapId))
        mapRowItem->appendRow(cameraRow(id, pos));
}

void CEMapWidget::onChannelItemLClicked(const QModelIndex& index)
{
    m_channelRow = index;
}

// Builds the "id" data that the view's dropEvent looks for, or returns null if the row cannot be
// dragged. Channel 3 of device 12 gives "12_3". A device with a single channel may be dragged by
// its own row and stands for channel 0, "12_0"; one with more is refused. The caller owns the
// result.
MyMimeData* CEMapWidget::channelMimeData() const
{
    if (!m_channelRow.isValid())
        return nullptr;
    const int type = m_channelRow.data(CModelManager::ItemTypeRole).toInt();
    QString key;
    if (type == CModelManager::ChannelItem) {
        key = QStringLiteral("%1_%2")
                  .arg(m_channelRow.data(CModelManager::OwnerDeviceRole).toInt())
                  .arg(m_channelRow.data(CModelManager::IdRole).toInt());
    } else if (type == CModelManager::DeviceItem &&
               m_channelRow.data(CModelManager::SingleChannelRole).toInt() == 1) {
        key = QStringLiteral("%1_0").arg(m_channelRow.data(CModelManager::IdRole).toInt());
    } else {
        return nullptr;
    }
    auto* mime = new MyMimeData;
    mime->setData(QStringLiteral("id"), key.toUtf8());
    return mime;
}

void CEMapWidget::onChannelDraged()
{
    MyMimeData* mime = channelMimeData();
    if (!mime)
        return;
    auto* drag = new QDrag(this);
    // QDrag takes over the mime data. exec() then runs until the button is released, and a drop on
    // the map is handled within it.
    drag->setMimeData(mime);
    drag->exec(Qt::MoveAction);
}

void CEMapWidget::onEmapAlarm(OVK_LogInfo alarm)
{
    if (!m_view)
        return;
    // Builds the same key as the drags do, so device 12 and channel 3 find the camera stored as
    // "12_3". The last argument is 1 for a start and 0 for a stop.
    m_view->on_emapAlarm(QStringLiteral("%1_%2").arg(alarm.DeviceID).arg(alarm.ChannelID),
                         alarm.SubLogType, alarmHappened(alarm) ? 1 : 0);
}
