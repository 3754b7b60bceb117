#include "clabelledfields.h"

#include <QLabel>
#include <QLineEdit>
#include <algorithm>

namespace {

// The columns Qt's line edit sizes itself by, in its widths of 'x'.
constexpr int kHintColumns = 17;
// The text cursor and the bearings of the first and last letter.
constexpr int kCursorAndBearings = 3;

} // namespace

CLabelledFields::CLabelledFields(const QString& typicalEntry) : m_typicalEntry(typicalEntry)
{
    setContentsMargins(0, 0, 0, 0);
    setHorizontalSpacing(4);
}

void CLabelledFields::addRow(QLabel* label, QWidget* field, QWidget* after)
{
    m_rows.push_back({label, field, after});
    const int row = int(m_rows.size()) - 1;
    if (m_above) {
        addWidget(label, 2 * row, 0, 1, 2);
        addWidget(field, 2 * row + 1, 0);
    } else {
        addWidget(label, row, 0);
        addWidget(field, row, 1);
    }
    if (after)
        addWidget(after, m_above ? 2 * row + 1 : row, m_above ? 1 : 2);
    setColumnStretch(m_above ? 0 : 1, 1);
}

// A line edit's frame and margins are what its own width hint holds beside its columns of 'x'.
int CLabelledFields::room(const QWidget* field) const
{
    const auto* edit = qobject_cast<const QLineEdit*>(field);
    if (!edit)
        return field->minimumSizeHint().width();
    const QFontMetrics metrics = edit->fontMetrics();
    const int frame = edit->sizeHint().width() - kHintColumns * metrics.horizontalAdvance(u'x');
    return frame + metrics.horizontalAdvance(m_typicalEntry) + kCursorAndBearings;
}

// Hidden labels and controls count: a form keeps its arrangement as its rows show and hide.
int CLabelledFields::besideWidth() const
{
    int labels = 0;
    int fields = 0;
    int after = 0;
    for (const Row& row : m_rows) {
        labels = std::max(labels, row.label->sizeHint().width());
        fields = std::max(fields, room(row.field));
        if (row.after)
            after = std::max(after, row.after->sizeHint().width() + horizontalSpacing());
    }
    return labels + horizontalSpacing() + fields + after;
}

// The width is the form's, whatever the arrangement: the choice cannot swing back.
void CLabelledFields::setGeometry(const QRect& rect)
{
    const bool above = rect.width() < besideWidth();
    if (above != m_above)
        arrange(above);
    QGridLayout::setGeometry(rect);
}

void CLabelledFields::arrange(bool above)
{
    for (const Row& row : m_rows)
        for (QWidget* widget : {static_cast<QWidget*>(row.label), row.field, row.after})
            if (widget)
                removeWidget(widget);
    for (int column = 0; column < columnCount(); ++column)
        setColumnStretch(column, 0);
    m_above = above;
    std::vector<Row> rows;
    rows.swap(m_rows);
    for (const Row& row : rows)
        addRow(row.label, row.field, row.after);
}
