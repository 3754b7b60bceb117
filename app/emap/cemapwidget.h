// The electronic map page: the "Maps" tree of the map file and the "All Channels" tree on the
// left, the map view on the right. It owns the map document for the program's life, keeps the
// tree in step with it, adds maps, saves after every change and hands every alarm to the view.
#pragma once

#include "ovkclient.h"

#include <QPersistentModelIndex>
#include <QPoint>
#include <QWidget>
#include <memory>

class CDeviceTreeView;
class CEMapView;
class CMapDocument;
class MyMimeData;
class QAction;
class QStandardItem;
class QStandardItemModel;
class QTabWidget;
class TiXmlElement;

class CEMapWidget : public QWidget
{
    Q_OBJECT

public:
    // Roles of the "Maps" tree's rows.
    enum MapRole
    {
        MapIdRole = Qt::UserRole + 2,
        MapTagRole = Qt::UserRole + 4,
        MapXRole = Qt::UserRole + 37,
        MapYRole = Qt::UserRole + 38,
    };

    explicit CEMapWidget(QWidget* parent = nullptr);
    ~CEMapWidget() override;

    CEMapView* mapView() const { return m_view; }
    CDeviceTreeView* mapTree() const { return m_mapTree; }
    CDeviceTreeView* channelTree() const { return m_channelTree; }
    CMapDocument* mapDocument() const { return m_document.get(); }
    // What a drag of the remembered channel row carries; null for a row that is not dragged.
    MyMimeData* channelMimeData() const;

public slots:
    void onViewItemLClicked(const QModelIndex& index);
    void onViewItemRClicked(const QModelIndex& index);
    void onTriggerTreeBackContex();
    void onChannelItemLClicked(const QModelIndex& index);
    void onChannelDraged();
    void onViewItemDoubleClicked(const QString& id);
    void onUpdateMap(const QString& path);
    void onItemRemove(const QString& id);
    void onMapChanged();
    void onRemove();
    void onAddMap();
    void onMapAdded(const QString& picture, const QString& name);
    void onMapAdded(const QString& parentId, const QString& picture, const QString& name,
                    QPoint pos);
    void onItemAdded(const QString& mapId, const QString& id, QPoint pos);
    void onEmapAlarm(OVK_LogInfo alarm);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void openMapFile(const QString& path);
    void closeMapFile();
    void loadMapTree();
    void loadMapChildren(TiXmlElement* element, QStandardItem* row);
    QStandardItem* rowFor(TiXmlElement* element, bool nested) const;
    QStandardItem* mapRow(const QString& name, const QString& id) const;
    QStandardItem* cameraRow(const QString& id, QPoint pos) const;
    QStandardItem* findRow(const QString& id) const;
    void removeMapRow(const QString& id);
    // With no map on screen, shows the current map row's map, else the fallback's, else the
    // first map's, and makes its row the current one.
    void showCurrentMap(const QString& fallbackId);

    QTabWidget* m_tabs = nullptr;
    CDeviceTreeView* m_mapTree = nullptr;
    CDeviceTreeView* m_channelTree = nullptr;
    QStandardItemModel* m_mapModel = nullptr;
    CEMapView* m_view = nullptr;
    std::unique_ptr<CMapDocument> m_document;
    TiXmlElement* m_maps = nullptr;
    QAction* m_addMapAction = nullptr;
    QAction* m_removeAction = nullptr;
    QPersistentModelIndex m_currentMapRow;
    QPersistentModelIndex m_clickedRow;
    QPersistentModelIndex m_channelRow;
    QString m_picturesFolder;
};
