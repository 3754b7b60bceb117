// Shows, as its tip, the whole text of an item that a tree, table or list shortens at its
// present width: two long names shortened alike can then be told apart. An item with a tip of
// its own keeps it, and a text shown whole gets none.
#pragma once

#include <QObject>

class QAbstractItemView;
class QModelIndex;

class CItemTextTip : public QObject
{
    Q_OBJECT

public:
    // Watches every item view of the application from now on; a second call adds nothing.
    static void install();
    // Whether the view shows less than the item's whole text where the item now stands.
    static bool isShortened(const QAbstractItemView* view, const QModelIndex& index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
