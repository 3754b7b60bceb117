#include "ccolumnfit.h"

#include <QEvent>
#include <QHeaderView>
#include <QTableView>
#include <QTimer>
#include <algorithm>

void CColumnFit::apply(QTableView* table, const QList<int>& leastWidths, int roomColumn)
{
    new CColumnFit(table, leastWidths, roomColumn);
}

CColumnFit::CColumnFit(QTableView* table, const QList<int>& leastWidths, int roomColumn)
    : QObject(table), m_table(table), m_viewport(table->viewport()), m_least(leastWidths),
      m_roomColumn(roomColumn)
{
    // The chosen column takes the room instead of the last one.
    table->horizontalHeader()->setStretchLastSection(false);
    table->installEventFilter(this);
    m_viewport->installEventFilter(this);
    if (QAbstractItemModel* model = table->model()) {
        for (auto change : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
            connect(model, change, this, &CColumnFit::fitLater);
        connect(model, &QAbstractItemModel::dataChanged, this, &CColumnFit::fitLater);
        connect(model, &QAbstractItemModel::headerDataChanged, this, &CColumnFit::fitLater);
        connect(model, &QAbstractItemModel::modelReset, this, &CColumnFit::fitLater);
        connect(model, &QAbstractItemModel::layoutChanged, this, &CColumnFit::fitLater);
    }
    fit();
}

// A table is polished, in the skin's font, before it is shown. Rows get their cell widgets
// after they are inserted, so a change is measured once the events of the moment are done.
bool CColumnFit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_table &&
        (event->type() == QEvent::Show || event->type() == QEvent::FontChange ||
         event->type() == QEvent::StyleChange))
        fit();
    else if (watched == m_viewport && event->type() == QEvent::Resize)
        fitLater();
    return QObject::eventFilter(watched, event);
}

void CColumnFit::fitLater()
{
    if (m_pending)
        return;
    m_pending = true;
    QTimer::singleShot(0, this, [this] {
        m_pending = false;
        fit();
    });
}

void CColumnFit::fit()
{
    QHeaderView* header = m_table->horizontalHeader();
    const QAbstractItemModel* model = m_table->model();
    if (!model)
        return;
    QList<int> widths(header->count(), 0);
    int total = 0;
    for (int column = 0; column < widths.size(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        // An empty header needs no room for a text or a sort mark.
        const int title = model->headerData(column, Qt::Horizontal).toString().isEmpty()
                              ? 0
                              : header->sectionSizeHint(column);
        // The chosen column takes the room the others leave, down to its header: its texts are
        // shortened where that room is too little, so that they push no column out of view.
        const int width =
            column == m_roomColumn
                ? (title > 0 ? title : m_least.value(column))
                : std::max(
                      {m_least.value(column), title,
                       static_cast<const QAbstractItemView*>(m_table)->sizeHintForColumn(column)});
        widths[column] = width;
        total += width;
    }
    const int room = m_table->viewport()->width() - total;
    if (room > 0 && m_roomColumn >= 0 && m_roomColumn < widths.size() &&
        !header->isSectionHidden(m_roomColumn))
        widths[m_roomColumn] += room;
    for (int column = 0; column < widths.size(); ++column)
        if (!header->isSectionHidden(column) && header->sectionSize(column) != widths.at(column))
            header->resizeSection(column, widths.at(column));
}
