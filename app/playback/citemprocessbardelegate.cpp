/*
 * Paints a table cell as a progress bar with centred text over it. Both the bar and the text come
 * from the index's data roles, so whoever changes the progress or the note only has to set the
 * model's data.
 */
#include "citemprocessbardelegate.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

CItemProcessbarDelegate::CItemProcessbarDelegate(QObject* parent) : QAbstractItemDelegate(parent) {}

QString CItemProcessbarDelegate::cellText(const QString& text, int perMille)
{
    // The limit itself still counts as no progress: 10 per mille leaves the text alone, 11 adds
    // "(1%)".
    if (perMille / 1000.0 <= 0.01)
        return text;
    // Integer division rounds down, so 345 per mille reads 34%, and values above 1000 stay at
    // 100%.
    return text + QString("(%1%)").arg(qMin(perMille, 1000) / 10);
}

QString CItemProcessbarDelegate::cellText(const QModelIndex& index)
{
    const QString note = index.data(kNoteRole).toString();
    if (!note.isEmpty())
        return note;
    return cellText(index.data(Qt::DisplayRole).toString(), index.data(kProgressRole).toInt());
}

void CItemProcessbarDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    if (option.state & QStyle::State_Selected)
        painter->fillRect(option.rect, option.palette.highlight());
    const int perMille = index.data(kProgressRole).toInt();
    const double fraction = perMille / 1000.0;
    // The view's other cells are drawn with the same painter, so the brush, pen, font and opacity
    // changed below are put back at the end.
    painter->save();
    painter->setBrush(Qt::green);
    painter->setPen(Qt::transparent);
    // Half-seen, so the skin's text stays readable over the bar on light and dark tables.
    painter->setOpacity(0.5);
    const QRect& cell = option.rect;
    // The bar keeps a small margin inside the cell: 105 pixels wide at 500 per mille gives 50
    // pixels of bar.
    painter->drawRect(cell.x() + 2, cell.y() + 2, int((cell.width() - 5) * fraction),
                      cell.height() - 5);
    painter->setOpacity(1);
    const bool selected = option.state & QStyle::State_Selected;
    const bool noted = !index.data(kNoteRole).toString().isEmpty();
    // A note is red only while its row is not selected; on the highlight it takes the palette's
    // own text colour.
    painter->setPen(noted && !selected ? QColor(Qt::red)
                                       : option.palette.color(selected ? QPalette::HighlightedText
                                                                       : QPalette::Text));
    painter->setFont(option.font);
    // Ended with "…" where the column is narrower, as the table's other cells are.
    const QString text = cellText(index);
    painter->drawText(
        cell, Qt::AlignCenter,
        QFontMetrics(option.font).elidedText(text, option.textElideMode, cell.width()));
    painter->restore();
}

QSize CItemProcessbarDelegate::sizeHint(const QStyleOptionViewItem& option,
                                        const QModelIndex&) const
{
    return option.rect.size();
}
