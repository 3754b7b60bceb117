/*
 * Column data changes, row insertions, row removals and model resets all lead to showRows, which
 * reads the rows anew through allTicked, so no count is kept that could drift.
 */
#include "cselectallbox.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QSignalBlocker>

CSelectAllBox::CSelectAllBox(QCheckBox* box, QAbstractItemModel* model, int column)
    : QObject(box), m_box(box), m_model(model), m_column(column)
{
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                // A change over columns 0 to 2 counts for column 1. An empty role list is Qt's way
                // to say that any role may have changed.
                if (from.column() <= m_column && to.column() >= m_column &&
                    (roles.isEmpty() || roles.contains(Qt::CheckStateRole)))
                    showRows();
            });
    connect(model, &QAbstractItemModel::rowsInserted, this, &CSelectAllBox::showRows);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &CSelectAllBox::showRows);
    connect(model, &QAbstractItemModel::modelReset, this, &CSelectAllBox::showRows);
    showRows();
}

void CSelectAllBox::follow(QCheckBox* box, QAbstractItemModel* model, int column)
{
    // The box is the QObject parent and deletes the follower with itself.
    new CSelectAllBox(box, model, column);
}

// An empty list has nothing to select.
bool CSelectAllBox::allTicked() const
{
    const int rows = m_model->rowCount();
    // A partly ticked row, or one without a check state (which reads as 0), leaves the box
    // unticked.
    for (int row = 0; row < rows; ++row)
        if (m_model->index(row, m_column).data(Qt::CheckStateRole).toInt() != Qt::Checked)
            return false;
    return rows > 0;
}

// Quietly: the owner hears the box only when the operator ticks or unticks it.
void CSelectAllBox::showRows()
{
    const QSignalBlocker quiet(m_box);
    m_box->setChecked(allTicked());
}
