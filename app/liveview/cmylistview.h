// The list of saved view projects: a list view that reports a right click on an item.
#pragma once

#include <QListView>
#include <QModelIndex>

class CMyListView : public QListView
{
    Q_OBJECT

public:
    explicit CMyListView(QWidget* parent = nullptr);

signals:
    void rightClicked(QModelIndex index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
