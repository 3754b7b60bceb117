// The name editor of both device tables: a line edit over the cell that carries its row, so
// the page can tell which device an in-place rename is for.
#pragma once

#include <QItemDelegate>

class CItemDeviceNameDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    explicit CItemDeviceNameDelegate(QObject* parent = nullptr);

    // The editor's placeholder text is its row number.
    static int editorRow(const QWidget* editor);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
};
