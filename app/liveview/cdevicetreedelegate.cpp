/*
 * Puts the font on the view itself at construction and fixes just the height of each size hint.
 */
#include "cdevicetreedelegate.h"

#include <QAbstractItemView>

namespace {

constexpr int kPointSize = 10;

} // namespace

CDeviceTreeDelegate::CDeviceTreeDelegate(QAbstractItemView* view, QObject* parent)
    : QStyledItemDelegate(parent)
{
    QFont font = view->font();
    font.setPointSize(kPointSize);
    view->setFont(font);
}

QSize CDeviceTreeDelegate::sizeHint(const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // The width stays as the base class measured it; CDeviceTreeView::itemWidth() returns that
    // part.
    size.setHeight(kRowHeight);
    return size;
}
