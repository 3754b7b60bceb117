// The device tree's view: turns presses into click signals, toggles a check mark in the check
// area at the left of an item, and reports drag movements for whoever drags items out of it.
#pragma once

#include <QModelIndex>
#include <QPoint>
#include <QTreeView>

class CDeviceTreeView : public QTreeView
{
    Q_OBJECT

public:
    // Width of the area at the left of an item where a release toggles its check mark.
    static constexpr int kCheckAreaWidth = 25;

    explicit CDeviceTreeView(QWidget* parent = nullptr);

    // The width the view's delegate asks for an item, of this view's model or another.
    int itemWidth(const QModelIndex& index) const;

signals:
    void leftClicked(QModelIndex index);
    void rightClicked(QModelIndex index);
    void checkChanged(QModelIndex index);
    // The right button was released over no item.
    void triggerBackContext();
    // The left button moved past the start-drag distance; once per such move.
    void dragStart();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QPoint m_pressPoint;
};
