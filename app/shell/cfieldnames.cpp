#include "cfieldnames.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <algorithm>

namespace {

// The controls an operator acts on that show no text of their own; the line edits of combo and
// spin boxes are parts, named by their box.
bool isField(const QWidget* widget)
{
    const QWidget* parent = widget->parentWidget();
    if (qobject_cast<const QLineEdit*>(widget))
        return !qobject_cast<const QComboBox*>(parent) &&
               !qobject_cast<const QAbstractSpinBox*>(parent);
    if (qobject_cast<const QAbstractSlider*>(widget))
        return !qobject_cast<const QScrollBar*>(widget);
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text().isEmpty();
    return qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget);
}

bool isBuddy(const QWidget* widget)
{
    const QWidget* parent = widget->parentWidget();
    if (!parent)
        return false;
    const QList<QLabel*> labels = parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    return std::any_of(labels.cbegin(), labels.cend(),
                       [widget](const QLabel* label) { return label->buddy() == widget; });
}

bool needsName(const QWidget* widget)
{
    return isField(widget) && widget->accessibleName().isEmpty() && !isBuddy(widget);
}

// The label of an item that names something: it shows a word or a number, not the dash
// between the two ends of a range.
QLabel* namingLabel(const QLayoutItem* item)
{
    auto* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
    if (!label)
        return nullptr;
    const QString text = label->text();
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetterOrNumber(); })
               ? label
               : nullptr;
}

// A label's text as it reads: a single ampersand marks the mnemonic, a double one shows one.
QString shownText(const QLabel* label)
{
    QString text = label->text();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&'))
            text.remove(i, 1);
    }
    return text;
}

bool isRow(const QLayout* layout)
{
    const auto* box = qobject_cast<const QBoxLayout*>(layout);
    return box && (box->direction() == QBoxLayout::LeftToRight ||
                   box->direction() == QBoxLayout::RightToLeft);
}

// The items before an item of a row, nearest first: the cells to its left in a grid, the items
// before it in a horizontal box.
QList<QLayoutItem*> before(QLayout* layout, int index)
{
    QList<QLayoutItem*> items;
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        int row = 0;
        int column = 0;
        int rowSpan = 0;
        int columnSpan = 0;
        grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        for (int c = column - 1; c >= 0; --c) {
            QLayoutItem* item = grid->itemAtPosition(row, c);
            if (item && !items.contains(item))
                items << item;
        }
    } else if (isRow(layout)) {
        for (int i = index - 1; i >= 0; --i)
            items << layout->itemAt(i);
    }
    return items;
}

// Names the field at an index of a layout by the last label before it in its row, or in the
// row its row sits in; a column of fields is no row, so the search ends there.
void nameByLabel(QWidget* field, QLayout* layout, int index)
{
    bool nearest = true;
    for (;;) {
        for (QLayoutItem* item : before(layout, index)) {
            if (QLabel* label = namingLabel(item)) {
                if (nearest && !label->buddy() && label->parentWidget() == field->parentWidget())
                    label->setBuddy(field);
                else
                    field->setAccessibleName(shownText(label));
                return;
            }
            if (item->widget())
                nearest = false;
        }
        auto* outer = qobject_cast<QLayout*>(layout->parent());
        if (!outer || !isRow(layout))
            return;
        index = outer->indexOf(layout);
        layout = outer;
        nearest = false;
    }
}

void collectWidgets(QLayoutItem* item, QList<QWidget*>& widgets)
{
    if (QWidget* widget = item->widget())
        widgets << widget;
    else if (QLayout* layout = item->layout())
        for (int i = 0; i < layout->count(); ++i)
            collectWidgets(layout->itemAt(i), widgets);
}

} // namespace

void CFieldNames::byLabels(QWidget* form)
{
    for (QLayout* layout : form->findChildren<QLayout*>()) {
        for (int i = 0; i < layout->count(); ++i) {
            QWidget* widget = layout->itemAt(i)->widget();
            if (widget && needsName(widget))
                nameByLabel(widget, layout, i);
        }
    }
}

void CFieldNames::byRowAndHeading(QGridLayout* table)
{
    for (int i = 0; i < table->count(); ++i) {
        int row = 0;
        int column = 0;
        int rowSpan = 0;
        int columnSpan = 0;
        table->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        const QLabel* heading = row > 0 ? namingLabel(table->itemAtPosition(0, column)) : nullptr;
        const QLabel* rowLabel = nullptr;
        for (int c = 0; c < column && !rowLabel; ++c)
            rowLabel = namingLabel(table->itemAtPosition(row, c));
        if (!heading || !rowLabel)
            continue;
        QList<QWidget*> widgets;
        collectWidgets(table->itemAt(i), widgets);
        for (QWidget* widget : widgets) {
            if (needsName(widget))
                widget->setAccessibleName(QCoreApplication::translate("CFieldNames", "%1, %2")
                                              .arg(shownText(rowLabel), shownText(heading)));
        }
    }
}

QString CFieldNames::labelName(const QLabel* label)
{
    QString name = shownText(label).trimmed();
    while (name.endsWith(QLatin1Char(':')) || name.endsWith(QChar(0xFF1A)))
        name.chop(1);
    return name;
}
