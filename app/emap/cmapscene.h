// The scene of one map: its picture with a margin of 500 units around it and one item for each
// child element of its Map element, keyed by the element's id.
#pragma once

#include <QGraphicsScene>
#include <QMap>
#include <QPixmap>

class QGraphicsPixmapItem;
class QGraphicsWidget;
class TiXmlElement;

class CMapScene : public QGraphicsScene
{
    Q_OBJECT

public:
    CMapScene(QObject* view, bool editMode, bool isSubMap);

    // The picture, or null when it does not load (the scene then keeps no background).
    QPixmap* setBackground(const QString& path);
    // Adds an item for every child element with an id that has none yet; builds the scenes of
    // nested maps through the view.
    void loadItems(TiXmlElement* map);
    // Places a new Camera element at (x, y) and appends it to the map; false when the id is
    // missing or has an item already.
    bool addItemFromElement(TiXmlElement* element, int x, int y);
    void removeMapElement();
    void setEditMode(bool on);
    QGraphicsWidget* itemById(const QString& id) const { return m_items.value(id); }

    QPixmap* picture() { return &m_picture; }
    QMap<QString, QGraphicsWidget*>& items() { return m_items; }
    bool isSubMap() const { return m_isSubMap; }
    TiXmlElement* mapElement() const { return m_mapElement; }

    QString mapId;
    int alarmCount = 0;

public slots:
    void removeItem(const QString& id);
    void removeItem(QGraphicsItem* item);

signals:
    void itemClicked();
    void itemRClicked();
    void itemDoubleClicked();
    void itemClicked(QString id);
    void itemRClicked(QString id);
    void itemDoubleClicked(QString id);
    void itemChanged();
    void updateItems(QMap<QString, QGraphicsWidget*>& items);
    void itemRemove(QString id);

protected:
    void dragEnterEvent(QGraphicsSceneDragDropEvent* event) override;
    void dragMoveEvent(QGraphicsSceneDragDropEvent* event) override;

private:
    void addMapItem(QGraphicsWidget* item, const QString& id, QPointF pos);

    QPixmap m_picture;
    QGraphicsPixmapItem* m_backgroundItem = nullptr;
    TiXmlElement* m_mapElement = nullptr;
    QMap<QString, QGraphicsWidget*> m_items;
    QObject* m_view = nullptr;
    bool m_editMode = false;
    bool m_isSubMap = false;
};
