// Opens the address change form over a search row's address cell; the form lives in the page,
// not in the table, so it may be larger than the cell, and reports through ipSaved.
#pragma once

#include <QItemDelegate>
#include <QPointer>
#include <QString>

class CModifyIPWidget;

class CItemModifyIPDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    // The form's least size; it grows where its fields and labels need more.
    static constexpr int kFormWidth = 170;
    static constexpr int kFormHeight = 154;

    explicit CItemModifyIPDelegate(QWidget* page);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

    // Closes the open form as the table closes an editor; nothing when none is open.
    void closeForm();

signals:
    void ipSaved(int row, QString address, int port, QString mask, QString gateway);

private:
    QWidget* m_page;
    mutable QPointer<CModifyIPWidget> m_form;
};
