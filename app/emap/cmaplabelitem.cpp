/*
 * Draws one marker and turns mouse input on it into signals for its scene. The constructor reads
 * the label from the element; connectToScene then wires the signals and needs the marker to be in
 * its scene already. In edit mode a drag moves the marker, and the release writes the new place
 * into the element. start and stop run a timer that switches the label colour, and while it runs
 * the plate is painted solid. The element belongs to the document; the marker holds a bare pointer
 * to it.
 */
#include "cmaplabelitem.h"

#include "cgloballogic.h"
#include "cmapdocument.h"
#include "cmapscene.h"
#include "skin.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionGraphicsItem>
#include <cstdio>
#include <tinyxml.h>

namespace {
// The plate lets the map show through while the marker rests.
constexpr qreal kRestingPlateOpacity = 0.6;
} // namespace

CMapLabelItem::CMapLabelItem(TiXmlElement* element, bool editable_, QGraphicsItem* parent)
    : QGraphicsWidget(parent), labelText(QStringLiteral("new item"))
{
    setAcceptHoverEvents(true);
    setCacheMode(QGraphicsItem::DeviceCoordinateCache);
    // The marker keeps its pixel size whatever the zoom; its place follows the map.
    setFlags(QGraphicsItem::ItemIgnoresTransformations);
    itemElement = element;
    editable = editable_;
    labelMetrics = std::make_unique<QFontMetrics>(font());
    CMapLabelItem::updateFromElement();
}

CMapLabelItem::~CMapLabelItem() = default;

void CMapLabelItem::updateFromElement()
{
    if (!itemElement)
        return;
    const QByteArray tag(itemElement->Value());
    if (tag == "AlarmDev") {
        iconKind = 0;
    } else if (tag == "Camera") {
        iconKind = 1;
        // Id 3_0 gives device 3 and channel 0, shown as channel 1 after the device's name because
        // ids count channels from 0. Parts that sscanf cannot read stay 0.
        const char* idText = itemElement->Attribute("id");
        const QByteArray id = QString::fromUtf8(idText ? idText : "").toLocal8Bit();
        int device = 0;
        int channel = 0;
        std::sscanf(id.constData(), "%d_%d", &device, &channel);
        OVK_DeviceInfo info;
        CGlobalLogic::instance()->getDeviceInfo(device, &info);
        labelText = QStringLiteral("%1:%2%3")
                        .arg(QString::fromLocal8Bit(info.Name), tr("Channel"))
                        .arg(channel + 1);
    } else if (tag == "Device") {
        iconKind = 1;
    }
}

int CMapLabelItem::labelWidth() const
{
    return labelMetrics->horizontalAdvance(labelText);
}

QRect CMapLabelItem::labelRect() const
{
    return QRect(12, -20, labelWidth(), 21);
}

QRect CMapLabelItem::closeRect() const
{
    // At a label width of 60 the button covers x 70 to 86, inside bounds that end at 90. Outside
    // edit mode the empty rectangle contains no point, so a press cannot hit it.
    return editable ? QRect(labelWidth() + 10, -20, 16, 16) : QRect(0, 0, 0, 0);
}

void CMapLabelItem::paintIcon(QPainter* painter)
{
    painter->drawPixmap(iconPos(),
                        QPixmap(iconKind != 0 ? QStringLiteral(":/images/map_camera.png")
                                              : QStringLiteral(":/images/map_Alarm.png")));
}

QRectF CMapLabelItem::boundingRect() const
{
    return QRectF(-10, -21, labelWidth() + 40, 26);
}

QPainterPath CMapLabelItem::shape() const
{
    QPainterPath path;
    path.addEllipse(boundingRect());
    return path;
}

void CMapLabelItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    const bool sunken = option->state & QStyle::State_Sunken;
    const bool over = option->state & QStyle::State_MouseOver;
    painter->setPen(Qt::black);
    painter->setBrush(QBrush(Qt::black, Qt::SolidPattern));
    // Red and green read on the solid plate over any picture and skin; on the translucent one
    // over a light picture the red label would stand on grey.
    painter->setOpacity(isFlashing() ? 1.0 : kRestingPlateOpacity);
    if (sunken)
        painter->translate(2, 2);
    else if (over)
        painter->translate(-2, -2);
    painter->drawRoundedRect(boundingRect().adjusted(1, 1, -4, -4), 3, 3);
    painter->setOpacity(1);
    paintIcon(painter);
    painter->setPen(textColor);
    painter->drawText(labelRect(), Qt::AlignLeft | Qt::AlignVCenter, labelText);
    if (editable && over)
        painter->drawPixmap(closeRect().topLeft(), QPixmap(skinPath() + "/buttons/tab_close.png"));
}

void CMapLabelItem::connectToScene()
{
    // Outside a CMapScene the marker stays unconnected, and a second call would connect each
    // signal twice, so call this once, after adding the marker to its scene.
    auto* mapScene = qobject_cast<CMapScene*>(scene());
    if (!mapScene)
        return;
    connect(this, qOverload<>(&CMapLabelItem::Clicked), mapScene,
            qOverload<>(&CMapScene::itemClicked));
    connect(this, qOverload<QString>(&CMapLabelItem::Clicked), mapScene,
            qOverload<QString>(&CMapScene::itemClicked));
    connect(this, qOverload<>(&CMapLabelItem::DoubleClicked), mapScene,
            qOverload<>(&CMapScene::itemDoubleClicked));
    connect(this, qOverload<QString>(&CMapLabelItem::DoubleClicked), mapScene,
            qOverload<QString>(&CMapScene::itemDoubleClicked));
    connect(this, qOverload<>(&CMapLabelItem::RClicked), mapScene,
            qOverload<>(&CMapScene::itemRClicked));
    connect(this, qOverload<QString>(&CMapLabelItem::RClicked), mapScene,
            qOverload<QString>(&CMapScene::itemRClicked));
    // Queued: the close button's press must finish before the item is deleted.
    connect(this, &CMapLabelItem::itemRmoved, mapScene,
            qOverload<const QString&>(&CMapScene::removeItem), Qt::QueuedConnection);
    // Queued too, and connected second, so for one click the scene's removeItem runs before
    // itemRemove.
    connect(this, &CMapLabelItem::itemRmoved, mapScene, &CMapScene::itemRemove,
            Qt::QueuedConnection);
    connect(this, &CMapLabelItem::itemMoved, mapScene, &CMapScene::itemChanged);
}

void CMapLabelItem::removeElement()
{
    if (!itemElement)
        return;
    // RemoveChild also deletes the element with everything nested in it, so other pointers into
    // that subtree become invalid; only an element without a parent is deleted directly.
    if (TiXmlNode* parent = itemElement->Parent())
        parent->RemoveChild(itemElement);
    else
        delete itemElement;
    itemElement = nullptr;
}

void CMapLabelItem::start(int)
{
    // A repeated start keeps the running timer. The repaint turns the plate solid at once, before
    // the first tick 400 ms later.
    if (flashTimer == 0) {
        flashTimer = startTimer(400);
        update();
    }
}

void CMapLabelItem::stop(int)
{
    if (flashTimer > 0) {
        killTimer(flashTimer);
        flashTimer = 0;
    }
    textColor = Qt::white;
    update();
}

void CMapLabelItem::timerEvent(QTimerEvent*)
{
    // The label starts white, which is not green, so the ticks give green, red, green and so on.
    textColor = textColor == Qt::green ? Qt::red : Qt::green;
    update();
}

void CMapLabelItem::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    update();
    QGraphicsWidget::hoverLeaveEvent(event);
}

void CMapLabelItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // Tested first, so a press on the close button starts no drag and emits no Clicked.
        if (closeRect().contains(event->pos().toPoint())) {
            emit itemRmoved(itemId);
            return;
        }
        dragging = editable;
        pressPos = pos();
        pressScenePos = event->scenePos();
        emit Clicked();
        emit Clicked(itemId);
    } else if (event->button() == Qt::RightButton) {
        emit RClicked();
        emit RClicked(itemId);
    }
}

void CMapLabelItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // Scene coordinates are used because local ones move along with the marker: pressed at 105,52
    // with the marker at 100,50, a mouse at 125,42 puts it at 120,40.
    if (editable && dragging)
        setPos(pressPos + (event->scenePos() - pressScenePos));
}

void CMapLabelItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    dragging = false;
    if (editable && event->button() == Qt::LeftButton) {
        // The file stores whole numbers, so 120.6,39.2 becomes 121,39 both on screen and in the
        // element. A left click without movement gets here too and emits itemMoved.
        const QPoint place = pos().toPoint();
        setPos(place);
        if (itemElement)
            CMapDocument::writePos(itemElement, place);
        emit itemMoved();
    }
    update();
}

void CMapLabelItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        emit DoubleClicked();
        emit DoubleClicked(itemId);
    }
    update();
}

CMapImageItem::CMapImageItem(TiXmlElement* element, bool editable, QGraphicsItem* parent)
    : CMapLabelItem(element, editable, parent)
{
    // The base constructor has no branch for a Map element and leaves its placeholder text, which
    // is replaced here; without a name the label ends after the colon.
    const char* name = element ? element->Attribute("name") : nullptr;
    labelText =
        QStringLiteral("%1:%2").arg(QObject::tr("Map"), QString::fromUtf8(name ? name : ""));
}

void CMapImageItem::paintIcon(QPainter* painter)
{
    painter->drawPixmap(iconPos(), QPixmap(QStringLiteral(":/images/map.png")));
}
