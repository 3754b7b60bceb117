#include "ccolumnfit.h"

#include <QEvent>
#include <QHeaderView>
#include <QTableView>
#include <QTimer>
#include <algorithm>

namespace {

// Takes up to `excess` px from the columns, each down to its floor, in proportion to what each
// can give; what could not be taken.
int shrink(QList<int>& widths, const QList<int>& floors, const QList<int>& columns, int excess)
{
    qint64 spare = 0;
    for (int column : columns)
        spare += std::max(0, widths.at(column) - floors.at(column));
    const int taken = int(std::min<qint64>(spare, std::max(excess, 0)));
    if (taken == 0)
        return excess;
    int left = taken;
    for (int column : columns) {
        const int cut = int(std::max(0, widths.at(column) - floors.at(column)) * taken / spare);
        widths[column] -= cut;
        left -= cut;
    }
    for (int column : columns) {
        const int cut = std::min(left, std::max(0, widths.at(column) - floors.at(column)));
        widths[column] -= cut;
        left -= cut;
    }
    return excess - taken;
}

} // namespace

void CColumnFit::apply(QTableView* table, const QList<int>& widths, const QList<int>& nameColumns)
{
    new CColumnFit(table, widths, nameColumns);
}

CColumnFit::CColumnFit(QTableView* table, const QList<int>& widths, const QList<int>& nameColumns)
    : QObject(table), m_table(table), m_viewport(table->viewport()), m_widths(widths),
      m_names(nameColumns)
{
    // The last column is stretched here, after the names have what they need.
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

void CColumnFit::measure(QList<int>& wanted, QList<int>& least, QList<int>& whole) const
{
    const QHeaderView* header = m_table->horizontalHeader();
    const QAbstractItemModel* model = m_table->model();
    for (int column = 0; column < header->count(); ++column) {
        // An empty header needs no room for a text or a sort mark.
        const int title = model->headerData(column, Qt::Horizontal).toString().isEmpty()
                              ? 0
                              : header->sectionSizeHint(column);
        const int fixed = std::max(m_widths.value(column), title);
        const int cells = static_cast<const QAbstractItemView*>(m_table)->sizeHintForColumn(column);
        const bool name = m_names.contains(column);
        wanted << (name ? fixed : std::max(fixed, cells));
        least << (title > 0 ? title : fixed);
        whole << std::max(fixed, cells);
    }
}

void CColumnFit::fit()
{
    QHeaderView* header = m_table->horizontalHeader();
    if (!m_table->model())
        return;
    QList<int> widths;
    QList<int> least;
    QList<int> whole;
    measure(widths, least, whole);
    QList<int> names;
    QList<int> texts;
    int last = -1;
    int total = 0;
    for (int column = 0; column < widths.size(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        last = column;
        total += widths.at(column);
    }
    if (last < 0)
        return;
    for (int column = 0; column < last; ++column)
        if (!header->isSectionHidden(column))
            (m_names.contains(column) ? names : texts) << column;
    // A hidden view has not its real size yet: its columns keep what they ask for.
    const int room = m_table->isVisible() ? m_table->viewport()->width() : total;
    if (total > room) {
        // Names first, then texts, and only then headers give up their room.
        int excess = shrink(widths, least, names, total - room);
        excess = shrink(widths, least, texts, excess);
        shrink(widths, QList<int>(widths.size(), header->minimumSectionSize()), names + texts,
               excess);
    } else {
        int spare = room - total;
        for (int column : names) {
            const int more = std::min(spare, whole.at(column) - widths.at(column));
            if (more > 0) {
                widths[column] += more;
                spare -= more;
            }
        }
        widths[last] += spare;
    }
    for (int column = 0; column <= last; ++column)
        if (!header->isSectionHidden(column) && header->sectionSize(column) != widths.at(column))
            header->resizeSection(column, widths.at(column));
}
