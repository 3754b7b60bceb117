// Draws a record's length cell with the download's progress as a bar and a percentage, or the
// note that the download failed.
#pragma once

#include <QAbstractItemDelegate>

class CItemProcessbarDelegate : public QAbstractItemDelegate
{
    Q_OBJECT

public:
    static constexpr int kProgressRole = 32;
    // A text the cell shows in place of its own, as a warning.
    static constexpr int kNoteRole = 69;

    explicit CItemProcessbarDelegate(QObject* parent = nullptr);

    // The cell's text followed by the percentage once the progress is above 10 per mille.
    static QString cellText(const QString& text, int perMille);
    // What the cell shows: its note when it has one, else its text with the percentage.
    static QString cellText(const QModelIndex& index);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
