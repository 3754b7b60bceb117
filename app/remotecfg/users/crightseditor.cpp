/*
 * The editor keeps two parallel lists: model rows that show a number, a check box and a readable
 * text, and m_names with the raw bytes of the same rights. Checking and reading back go by row
 * number into m_names, so the shown text never has to be turned back into a name. setRows must
 * come before checkRows, because it replaces the rows with unchecked ones.
 */
#include "crightseditor.h"

#include "accountfields.h"
#include "ccolumnfit.h"
#include "cselectallbox.h"
#include "rightnametable.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <cstring>

namespace {
constexpr int kNumberWidth = 70;
constexpr int kTextWidth = 300;
} // namespace

CRightsEditor::CRightsEditor(QTableView* view, QCheckBox* selectAll, const QStringList& headers)
    : QObject(view), m_model(new QStandardItemModel(0, 2, this))
{
    m_model->setHorizontalHeaderLabels(headers);
    view->setModel(m_model);
    // The indicator shows; the rows keep the device's order.
    view->horizontalHeader()->setSortIndicatorShown(true);
    view->verticalHeader()->hide();
    CColumnFit::apply(view, {kNumberWidth, kTextWidth}, {});
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    connect(selectAll, &QCheckBox::stateChanged, this, &CRightsEditor::onIsSelectAll);
    CSelectAllBox::follow(selectAll, m_model);
}

void CRightsEditor::setRows(const QList<QByteArray>& names, const RightNameTable* table)
{
    // Removing the rows, unlike clearing the model, keeps the header labels set in the
    // constructor.
    m_model->removeRows(0, m_model->rowCount());
    m_names = names;
    for (int row = 0; row < names.size(); ++row) {
        auto* number = new QStandardItem(QString::number(row + 1));
        number->setTextAlignment(Qt::AlignCenter);
        number->setCheckable(true);
        number->setCheckState(Qt::Unchecked);
        const QString name = QString::fromLocal8Bit(names.at(row));
        // The translated text is for display; the device's own bytes stay in m_names for readBack.
        auto* text = new QStandardItem(table ? table->text(name) : name);
        text->setTextAlignment(Qt::AlignCenter);
        m_model->appendRow({number, text});
    }
}

void CRightsEditor::checkRows(const std::function<bool(const QByteArray&)>& wanted)
{
    // Sets a state on each row, so checks from an earlier call do not remain.
    for (int row = 0; row < m_model->rowCount(); ++row)
        m_model->item(row, 0)->setCheckState(wanted(m_names.at(row)) ? Qt::Checked : Qt::Unchecked);
}

bool CRightsEditor::isChecked(int row) const
{
    return m_model->item(row, 0)->checkState() == Qt::Checked;
}

void CRightsEditor::readBack(int32_t& count, char (*rights)[32]) const
{
    // The whole list is zeroed first, so no names from an earlier, longer selection stay behind
    // the new ones. The array must have room for MORROW_MAX_RIGHTS entries.
    std::memset(rights, 0, size_t(MORROW_MAX_RIGHTS) * AccountFields::kTextBytes);
    count = 0;
    for (int row = 0; row < m_model->rowCount() && count < MORROW_MAX_RIGHTS; ++row) {
        // Checked names are packed without gaps: with rows 0 and 2 of three checked, they go to
        // entries 0 and 1 and the count ends at 2.
        if (isChecked(row))
            AccountFields::setBytes(rights[count++], m_names.at(row));
    }
}

void CRightsEditor::onIsSelectAll(int state)
{
    // A partly checked state is treated like an unchecked one and clears the rows.
    const auto checked = state == Qt::Checked ? Qt::Checked : Qt::Unchecked;
    for (int row = 0; row < m_model->rowCount(); ++row)
        m_model->item(row, 0)->setCheckState(checked);
}

QList<QByteArray> rightNames(int32_t count, const char (*rights)[32])
{
    QList<QByteArray> names;
    // The count comes from a device record, so it is clamped before it bounds the loop.
    const int valid = AccountFields::rightCount(count);
    for (int i = 0; i < valid; ++i)
        names.append(AccountFields::bytes(rights[i]));
    return names;
}
