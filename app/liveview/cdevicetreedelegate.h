// Draws the device tree's rows in a 10-point font and 20 pixels high.
#pragma once

#include <QStyledItemDelegate>

class QAbstractItemView;

class CDeviceTreeDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int kRowHeight = 20;

    CDeviceTreeDelegate(QAbstractItemView* view, QObject* parent);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
