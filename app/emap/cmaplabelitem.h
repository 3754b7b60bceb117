// A marker on a map: a translucent plate with an icon and a label, built from one element of the
// map file. It flashes while its channel's alarm lasts and, in edit mode, moves (writing its new
// place into the element) or is removed through its close button.
#pragma once

#include <QFontMetrics>
#include <QGraphicsWidget>
#include <memory>

class TiXmlElement;

class CMapLabelItem : public QGraphicsWidget
{
    Q_OBJECT

public:
    explicit CMapLabelItem(TiXmlElement* element, bool editable, QGraphicsItem* parent = nullptr);
    ~CMapLabelItem() override;

    QString itemId;

    virtual TiXmlElement* xmlElement() const { return itemElement; }
    virtual void updateFromElement();
    virtual QPoint iconPos() const { return QPoint(-8, -18); }
    virtual QRect labelRect() const;
    virtual QRect closeRect() const;
    virtual void paintIcon(QPainter* painter);

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
               QWidget* widget = nullptr) override;

    void setEditable(bool on) { editable = on; }
    void connectToScene();
    // Takes the element out of the map document and frees it; the item then shows nothing of it.
    void removeElement();
    void moveTo(QPointF pos) { setPos(pos); }

    QString text() const { return labelText; }
    Qt::GlobalColor color() const { return textColor; }
    bool isFlashing() const { return flashTimer != 0; }

public slots:
    void start(int = 0);
    void stop(int = 1);

signals:
    void Clicked();
    void Clicked(QString id);
    void RClicked();
    void RClicked(QString id);
    void DoubleClicked();
    void DoubleClicked(QString id);
    void itemRmoved(QString id);
    void itemMoved();

protected:
    void timerEvent(QTimerEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

    int labelWidth() const;

    int iconKind = 1;
    TiXmlElement* itemElement = nullptr;
    std::unique_ptr<QFontMetrics> labelMetrics;
    QString labelText;
    bool dragging = false;
    bool editable = false;
    QPointF pressPos;
    QPointF pressScenePos;
    Qt::GlobalColor textColor = Qt::white;
    int flashTimer = 0;
};

// The link to a sub-map: "Map:<name>" with the map icon; a double click opens the sub-map.
class CMapImageItem : public CMapLabelItem
{
public:
    explicit CMapImageItem(TiXmlElement* element, bool editable, QGraphicsItem* parent = nullptr);

    void paintIcon(QPainter* painter) override;
};
