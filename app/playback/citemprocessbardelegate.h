// Draws a record's length cell with the download's progress as a bar and a percentage.
#pragma once

#include <QAbstractItemDelegate>

class CItemProcessbarDelegate : public QAbstractItemDelegate
{
    Q_OBJECT

public:
    static constexpr int kProgressRole = 32;

    explicit CItemProcessbarDelegate(QObject* parent = nullptr);

    // The cell's text followed by the percentage once the progress is above 10 per mille.
    static QString cellText(const QString& text, int perMille);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
