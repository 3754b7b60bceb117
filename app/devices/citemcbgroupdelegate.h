// The group choice of a search row: a combo of the library's groups over the cell, whose
// choice becomes the cell's text and the row's group id.
#pragma once

#include <QItemDelegate>

class CItemCBGroupDelegate : public QItemDelegate
{
public:
    explicit CItemCBGroupDelegate(QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
};
