#include "ccolumnfit.h"

#include <QEvent>
#include <QHeaderView>
#include <QLayout>
#include <QStyle>
#include <QStyleOptionHeader>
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

// The width a header section needs to show its text whole: the room for the sort mark only where
// the mark stands, unlike the section's size hint, which keeps it in every section.
int titleWidth(const QHeaderView* header, int column, const QString& title)
{
    QStyleOptionHeader option;
    option.initFrom(header);
    option.orientation = Qt::Horizontal;
    option.section = column;
    option.text = title;
    if (header->isSortIndicatorShown() && header->sortIndicatorSection() == column)
        option.sortIndicator = QStyleOptionHeader::SortDown;
    return header->style()
        ->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header)
        .width();
}

// Whether the layout, or one of the layouts it holds, places the widget.
bool holds(const QLayout* layout, const QWidget* widget)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget || (item->layout() && holds(item->layout(), widget)))
            return true;
    }
    return false;
}

bool placedByLayout(const QWidget* widget)
{
    const QWidget* parent = widget->parentWidget();
    return parent && parent->layout() && holds(parent->layout(), widget);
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
    // The first free text's column takes the room instead of the last one.
    table->horizontalHeader()->setStretchLastSection(false);
    // The sorted column needs room for its mark.
    connect(table->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            &CColumnFit::fitLater);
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

void CColumnFit::measure(QList<int>& wanted, QList<int>& least, QList<int>& uncut,
                         QList<int>& whole) const
{
    const QHeaderView* header = m_table->horizontalHeader();
    const QAbstractItemModel* model = m_table->model();
    for (int column = 0; column < header->count(); ++column) {
        const QString title = model->headerData(column, Qt::Horizontal).toString();
        // An empty header needs no room for a text or a sort mark.
        const int roomy = title.isEmpty() ? 0 : header->sectionSizeHint(column);
        const int bare =
            title.isEmpty() ? m_widths.value(column) : titleWidth(header, column, title);
        const int fixed = std::max(m_widths.value(column), roomy);
        const int cells = static_cast<const QAbstractItemView*>(m_table)->sizeHintForColumn(column);
        // Names may be shortened, whole in their tip; the program's own texts and buttons never.
        const bool name = m_names.contains(column);
        wanted << (name ? fixed : std::max(fixed, cells));
        least << (name ? bare : std::max(bare, cells));
        uncut << std::max(bare, cells);
        whole << std::max(fixed, cells);
    }
}

// A table its layout places is given at least the room its shown columns need, beside its frame
// and its scroll bar; one placed by hand keeps the size it was given.
void CColumnFit::askForLeast(const QList<int>& least, const QList<int>& shown)
{
    if (!m_table->isVisible() || !placedByLayout(m_table))
        return;
    int needed = m_table->width() - m_table->viewport()->width();
    for (int column : shown)
        needed += least.at(column);
    if (m_table->minimumWidth() != needed)
        m_table->setMinimumWidth(needed);
}

void CColumnFit::fit()
{
    QHeaderView* header = m_table->horizontalHeader();
    if (!m_table->model())
        return;
    QList<int> widths;
    QList<int> least;
    QList<int> uncut;
    QList<int> whole;
    measure(widths, least, uncut, whole);
    QList<int> names;
    QList<int> texts;
    int total = 0;
    for (int column = 0; column < widths.size(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        if (!m_names.contains(column))
            texts << column;
        total += widths.at(column);
    }
    for (int column : m_names)
        if (column < widths.size() && !header->isSectionHidden(column))
            names << column;
    askForLeast(least, texts + names);
    // A hidden view has not its real size yet: its columns keep what they ask for.
    const bool shown = m_table->isVisible();
    const int room = shown ? m_table->viewport()->width() : total;
    // In view, a name leaves the part of its width that its texts do not fill to another name
    // that needs it.
    for (int column : shown ? names : QList<int>()) {
        const int filled = std::min(widths.at(column), uncut.at(column));
        total -= widths.at(column) - filled;
        widths[column] = filled;
    }
    if (total > room) {
        // The program's texts give up the room they do not fill first; then names are shortened,
        // down to what their headers need.
        shrink(widths, least, names, shrink(widths, least, texts, total - room));
    } else if (!names.isEmpty()) {
        // The other names widen to show their texts whole; the first takes what is left.
        int spare = room - total;
        for (int column : names.mid(1)) {
            const int more = std::clamp(whole.at(column) - widths.at(column), 0, spare);
            widths[column] += more;
            spare -= more;
        }
        widths[names.first()] += spare;
    } else if (!texts.isEmpty()) {
        // The view is filled to its right edge, as by a last section that stretches.
        widths[texts.last()] += room - total;
    }
    for (int column = 0; column < widths.size(); ++column)
        if (!header->isSectionHidden(column) && header->sectionSize(column) != widths.at(column))
            header->resizeSection(column, widths.at(column));
}
