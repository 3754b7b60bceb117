// The overview in the map view's bottom-right corner: the shown map's picture, a green frame
// around the part the view shows and a red dot for every item. A click or a drag in it moves the
// view; it folds to its toggle button.
#pragma once

#include <QList>
#include <QMap>
#include <QPixmap>
#include <QPoint>
#include <QWidget>
#include <array>

class QGraphicsWidget;
class QToolButton;

class CThumbnail : public QWidget
{
    Q_OBJECT

public:
    explicit CThumbnail(QWidget* parent);

    void setPicture(const QPixmap& picture);
    void setItems(const QMap<QString, QGraphicsWidget*>& items);
    void setAspectRatio(double ratio);
    void reset();

    int thumbnailHeight() const { return thumbHeight; }
    double xScale() const { return xRatio; }
    double yScale() const { return yRatio; }
    QPoint frameTopLeft() const { return frameOffset; }
    QSize frameSize() const { return QSize(frameCorners[2].x(), frameCorners[2].y()); }
    QList<QPoint> dots() const { return itemPoints; }
    QToolButton* foldButton() const { return toggleButton; }

public slots:
    void scaled(double ratio);
    void translate(int x, int y);
    void translate(QPoint point) { translate(point.x(), point.y()); }
    void showHide(bool unfold);
    void updateItems(QMap<QString, QGraphicsWidget*>& items);

signals:
    void translateto(QPoint point);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setFrame(int width, int height);
    void moveViewTo(QPointF overviewPoint);

    int thumbWidth = 200;
    int thumbHeight = 150;
    QPixmap thumbPicture;
    double zoomRatio = 1;
    double xRatio = 1;
    double yRatio = 1;
    QPoint frameOffset;
    std::array<QPoint, 4> frameCorners;
    QList<QPoint> itemPoints;
    QToolButton* toggleButton = nullptr;
};
