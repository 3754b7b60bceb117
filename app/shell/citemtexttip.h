// Shows, as its tip, the whole text of an item that a tree, table or list shortens at its
// present width: two long names shortened alike can then be told apart. An item with a tip of
// its own keeps it, and a text shown whole gets none. A tip that is up follows its item: when the
// item's text changes under the resting pointer, the tip reads the new text.
#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPoint>
#include <QPointer>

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
    // The item's text as its delegate draws it with room enough: a delegate may add to the
    // item's own text (a progress, a unit).
    static QString wholeText(const QAbstractItemView* view, const QModelIndex& index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;

    // Shows the tip of the item at the viewport's point; false when that item gets none.
    bool showTip(QAbstractItemView* view, const QPoint& at, const QPoint& globalAt);
    // Watches the view's model while the tip is up, so that a change of the item shows.
    void follow(QAbstractItemView* view, const QPoint& at, const QPoint& globalAt);
    void unfollow();
    void onModelChanged();
    void refresh();

    QPointer<QAbstractItemView> m_view;
    QPoint m_at;
    QPoint m_globalAt;
    // The tip as shown, to know it from a tip another widget put up since.
    QString m_shown;
    QList<QMetaObject::Connection> m_watch;
    bool m_refreshQueued = false;
};
