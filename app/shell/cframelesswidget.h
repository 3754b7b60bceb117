// A borderless rectangle the operator moves and resizes with the mouse inside fixed bounds
// (the privacy-mask rectangle over a picture), with an optional close button.
#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>

class QToolButton;

class CFramelessWidget : public QWidget
{
    Q_OBJECT

public:
    // Placed at the bounds' top-left corner, 100 x 100; bounds are in the parent's coordinates.
    explicit CFramelessWidget(const QRect& bounds, QWidget* parent = nullptr,
                              bool withCloseButton = false);

public slots:
    void onClose();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The edge or corner a resize drags.
    enum Edge
    {
        NoEdge = 0,
        LeftEdge = 1,
        RightEdge = 2,
        TopEdge = 3,
        BottomEdge = 4,
        BottomLeftCorner = 6,
        BottomRightCorner = 7,
        TopRightCorner = 8
    };

    void takeZone(const QPoint& position);
    void dragMove(const QPoint& delta);
    void dragResize(const QPoint& delta);

    QToolButton* m_closeButton = nullptr;
    bool m_pressed = false;
    Qt::CursorShape m_zoneCursor = Qt::ArrowCursor;
    Edge m_edge = NoEdge;
    QPoint m_pressGlobalPos;
    QPoint m_pressPos;
    QRect m_pressGeometry;
    QRect m_bounds;
};
