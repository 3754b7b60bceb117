/*
 * Turns the children of a TinyXML Map element into graphics items and keeps both sides in step
 * when items are added or removed. loadItems has to run before addItemFromElement, because it sets
 * the element that new children are linked to. Both create their items through addMapItem, which
 * enters them in m_items by id, and an id already entered there is passed over.
 */
#include "cmapscene.h"

#include "cemapview.h"
#include "cmapdocument.h"
#include "cmaplabelitem.h"

#include <QDebug>
#include <QGraphicsPixmapItem>
#include <QGraphicsSceneDragDropEvent>
#include <tinyxml.h>

CMapScene::CMapScene(QObject* view, bool editMode, bool isSubMap)
    : QGraphicsScene(view), m_view(view), m_editMode(editMode), m_isSubMap(isSubMap)
{}

QPixmap* CMapScene::setBackground(const QString& path)
{
    m_picture.load(path);
    if (m_picture.isNull()) {
        qDebug() << tr("Load picture from %1 false!").arg(path);
        return nullptr;
    }
    delete m_backgroundItem;
    // The picture lies at (0, 0) inside the margin: one of 800 by 600 gives a scene from (-500,
    // -500) to (1300, 1100).
    setSceneRect(-500, -500, m_picture.width() + 1000, m_picture.height() + 1000);
    m_backgroundItem = addPixmap(m_picture);
    m_backgroundItem->setPos(0, 0);
    // Items start with the z value 0, so -1 keeps the picture under them.
    m_backgroundItem->setZValue(-1);
    return &m_picture;
}

void CMapScene::loadItems(TiXmlElement* map)
{
    for (TiXmlElement* child = map->FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        const char* idText = child->Attribute("id");
        if (!idText)
            continue;
        const QString id = QString::fromUtf8(idText);
        if (m_items.contains(id))
            continue;
        CMapLabelItem* item = nullptr;
        if (QByteArray(child->Value()) == "Map") {
            item = new CMapImageItem(child, m_editMode);
            if (auto* view = qobject_cast<CEMapView*>(m_view))
                view->setMapScene(child, false, false);
        } else {
            item = new CMapLabelItem(child, m_editMode);
        }
        addMapItem(item, id, CMapDocument::readPos(child));
    }
    m_mapElement = map;
}

bool CMapScene::addItemFromElement(TiXmlElement* element, int x, int y)
{
    const char* idText = element->Attribute("id");
    if (!idText)
        return false;
    const QString id = QString::fromUtf8(idText);
    if (m_items.contains(id) || !m_mapElement)
        return false;
    if (QByteArray(element->Value()) == "Camera") {
        CMapDocument::writePos(element, QPoint(x, y));
        // From here on the document owns the element and deletes it; after one of the false
        // returns above it still belongs to the caller.
        m_mapElement->LinkEndChild(element);
        addMapItem(new CMapLabelItem(element, m_editMode), id, QPointF(x, y));
    }
    emit updateItems(m_items);
    return true;
}

void CMapScene::addMapItem(QGraphicsWidget* item, const QString& id, QPointF pos)
{
    item->setPos(pos);
    addItem(item);
    // The cast is unchecked, so callers may pass only a CMapLabelItem or a class derived from it;
    // setEditMode relies on the same.
    auto* label = static_cast<CMapLabelItem*>(item);
    label->connectToScene();
    label->itemId = id;
    m_items.insert(id, item);
}

void CMapScene::removeMapElement()
{
    if (!m_mapElement)
        return;
    // RemoveChild deletes the element as well, so a direct delete is right only for an element
    // without a parent.
    if (TiXmlNode* parent = m_mapElement->Parent())
        parent->RemoveChild(m_mapElement);
    else
        delete m_mapElement;
    m_mapElement = nullptr;
}

void CMapScene::removeItem(QGraphicsItem* item)
{
    auto* label = dynamic_cast<CMapLabelItem*>(item);
    if (!label || label->scene() != this)
        return;
    // The scenes of maps nested in a removed link go first: their elements leave with it.
    if (auto* view = qobject_cast<CEMapView*>(m_view); view && label->xmlElement())
        view->dropNestedScenes(label->xmlElement());
    // The label is still read for its element and its id, so it is deleted last. The signals
    // follow, so that receivers find m_items without it.
    label->removeElement();
    m_items.remove(label->itemId);
    QGraphicsScene::removeItem(label);
    delete label;
    emit itemChanged();
    emit updateItems(m_items);
}

void CMapScene::removeItem(const QString& id)
{
    if (QGraphicsWidget* item = m_items.value(id)) {
        removeItem(static_cast<QGraphicsItem*>(item));
    } else {
        // An unknown id sends the same signals as a real removal, with itemRemove last in both
        // cases.
        emit itemChanged();
        emit updateItems(m_items);
    }
    emit itemRemove(id);
}

void CMapScene::setEditMode(bool on)
{
    for (QGraphicsWidget* item : std::as_const(m_items)) {
        static_cast<CMapLabelItem*>(item)->setEditable(on);
        item->update();
    }
    m_editMode = on;
}

void CMapScene::dragEnterEvent(QGraphicsSceneDragDropEvent* event)
{
    event->accept();
}

void CMapScene::dragMoveEvent(QGraphicsSceneDragDropEvent* event)
{
    event->accept();
}
