// The drawing area of the map page: one scene per map of the map file, one of them shown, with
// pan and zoom controls, edit mode, sub-maps added from a menu, channels dropped onto the map,
// and the alarm focus that brings a flashing camera's map forward.
#pragma once

#include <QGraphicsView>
#include <QHash>
#include <QMap>
#include <QPoint>
#include <QPointF>
#include <memory>

class CMapScene;
class CThumbnail;
class QAction;
class QToolButton;
class TiXmlElement;

namespace Ui {
class ContralPanel;
}

class CEMapView : public QGraphicsView
{
    Q_OBJECT

public:
    explicit CEMapView(bool editMode, QWidget* parent = nullptr);
    ~CEMapView() override;

    void setMaps(TiXmlElement* maps);
    void showMap(const QString& id);
    void centerMap(double x, double y);
    void centerMap(QPoint point);
    void removeMap(const QString& id);
    void removeItemEverywhere(const QString& id);
    void setEditMode(bool on);
    bool placeItem(TiXmlElement* element, QPoint point);
    void clearScenes(bool removeElements);
    // Drops the scenes of every map nested in the element, which is about to be freed.
    void dropNestedScenes(TiXmlElement* element);
    // Opens the "Add Map" menu for a release at this view position, on a top-level map only.
    void openMapMenu(QPoint viewPos);

    CMapScene* scene(const QString& id) const { return scenes.value(id); }
    CMapScene* shownScene() const { return currentScene; }
    QList<QString> sceneIds() const { return scenes.keys(); }
    CThumbnail* overview() const { return thumbnail; }
    QToolButton* editModeButton() const { return editButton; }
    double zoom() const { return zoomLevel; }
    bool isEditMode() const { return editMode; }
    QPoint center() const { return centerPoint; }
    QWidget* panel() const { return controlPanel; }

public slots:
    void on_moveCenterUp();
    void on_moveCenterDown();
    void on_moveCenterLeft();
    void on_moveCenterRight();
    void on_zoomLarger();
    void on_zoomSmaller();
    void on_zoomChanged(int value);
    void translateto(QPoint point);
    int on_emapAlarm(const QString& key, int type, int start);
    int setMapScene(TiXmlElement* element, bool link = true, bool show = true);
    bool switchMapScene(CMapScene* scene, QPointF point);
    bool switchMapScene(const QString& id, QPointF point);
    void onEdit(bool on);
    void onAddMap();
    void onMapAdded(const QString& picture, const QString& name);

signals:
    void itemDoubleClicked(QString id);
    void itemRemove(QString id);
    void addMap(QString parentId, QString picture, QString name, QPoint pos);
    void addItem(QString mapId, QString id, QPoint pos);
    void mapChanged();
    void itemClicked(QString id);
    void itemRClicked(QString id);
    void zoomChanged(int level);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    static QPoint middleOf(const QPixmap* picture);
    // Centres the view on a scene point; the centre kept is then what the view shows.
    void moveCentre(QPointF point);
    // Takes the centre from what the view shows, unless the view shows the kept one.
    void followView();
    void showScene(CMapScene* scene);
    void scaleOverview(int viewWidth);
    void forgetScene(const QString& id);
    // No map on screen any more, and so no edit mode.
    void forgetShownScene();
    void forgetAlarmsOf(const QString& id);

    std::unique_ptr<Ui::ContralPanel> panelUi;
    double zoomLevel = 50;
    QMap<QString, CMapScene*> scenes;
    QPixmap* currentPicture = nullptr;
    QWidget* controlPanel = nullptr;
    CThumbnail* thumbnail = nullptr;
    TiXmlElement* mapsElement = nullptr;
    bool editMode = false;
    QToolButton* editButton = nullptr;
    CMapScene* currentScene = nullptr;
    // The scene point in the middle of the viewport, whole units: what the operator sees.
    QPoint centerPoint;
    // Set while the view is centred, zoomed or resized: the places it passes on the way there
    // are not taken as the centre.
    bool centring = false;
    QPoint menuPoint;
    QAction* addMapAction = nullptr;
    // Each alarm ("<key>/<type>") whose start raised a map's counter, with that map's id.
    QHash<QString, QString> countedAlarms;
};
