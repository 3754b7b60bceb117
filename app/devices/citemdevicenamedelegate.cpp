/*
 * Edits a device name in its table cell and tags the editor with the row it was opened for.
 * createEditor() stores the row as placeholder text and editorRow() reads it back, so code holding
 * just the editor widget can find the row.
 */
#include "citemdevicenamedelegate.h"

#include "ctextfieldlimit.h"
#include "ovkclient.h"

#include <QLineEdit>

CItemDeviceNameDelegate::CItemDeviceNameDelegate(QObject* parent) : QItemDelegate(parent) {}

int CItemDeviceNameDelegate::editorRow(const QWidget* editor)
{
    const auto* line = qobject_cast<const QLineEdit*>(editor);
    // A widget that is not a line edit gives -1, which is no valid row.
    return line ? line->placeholderText().toInt() : -1;
}

QWidget* CItemDeviceNameDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                               const QModelIndex& index) const
{
    // The last limit is one below the size of the Name field, which leaves a byte for the
    // terminating NUL.
    auto* editor = new QLineEdit(parent);
    // As much as the device dialog's name field takes.
    CTextFieldLimit::apply(editor, tr("Device Name"), 31, int(sizeof(OVK_DeviceInfo::Name)) - 1);
    // The row is taken once, at creation: an editor opened on row 3 keeps "3" even if rows are
    // inserted above it.
    editor->setPlaceholderText(QStringLiteral("%1").arg(index.row()));
    return editor;
}

void CItemDeviceNameDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    static_cast<QLineEdit*>(editor)->setText(index.data(Qt::EditRole).toString());
}

void CItemDeviceNameDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                           const QModelIndex& index) const
{
    model->setData(index, static_cast<QLineEdit*>(editor)->text(), Qt::EditRole);
}

void CItemDeviceNameDelegate::updateEditorGeometry(QWidget* editor,
                                                   const QStyleOptionViewItem& option,
                                                   const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}
