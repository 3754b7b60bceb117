/*
 * Lets the operator pick a search row's group from a combo that is filled anew for each editor.
 * The cell's text selects the entry on opening, and the choice is written back as both text and
 * id.
 */
#include "citemcbgroupdelegate.h"

#include "cdevicerecords.h"
#include "cmodelmanager.h"

#include <QComboBox>

CItemCBGroupDelegate::CItemCBGroupDelegate(QObject* parent) : QItemDelegate(parent) {}

QWidget* CItemCBGroupDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                            const QModelIndex&) const
{
    auto* combo = new QComboBox(parent);
    CDeviceRecords::fillGroups(combo);
    return combo;
}

void CItemCBGroupDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* combo = static_cast<QComboBox*>(editor);
    // The match is on the shown text, so the default group is found by its translated name.
    // Without a match the index is -1 and nothing is selected.
    combo->setCurrentIndex(combo->findText(index.data(Qt::EditRole).toString(),
                                           Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void CItemCBGroupDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                        const QModelIndex& index) const
{
    auto* combo = static_cast<QComboBox*>(editor);
    model->setData(index, combo->currentText(), Qt::EditRole);
    // The id is the item data set by fillGroups(); writing it with the text keeps both on the same
    // group.
    model->setData(index, combo->currentData(), CModelManager::GroupIdRole);
}

void CItemCBGroupDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}
